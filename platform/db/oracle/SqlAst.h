#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The parsed form of an Oracle statement that the dialect translator rewrites. Plain data:
// the parser builds it, the outer-join rewriter reshapes it, the writer prints it.
namespace kdb {

struct SqlQuery;

// A dotted name as written. Unquoted parts are folded to upper case.
struct SqlName
{
    QStringList parts;
    std::vector<bool> quoted;

    bool isEmpty() const { return parts.isEmpty(); }
    int size() const { return int(parts.size()); }
    bool isPlain(int i) const { return !quoted.at(i); }
    bool isPlainWord(QLatin1String upper) const { return parts.size() == 1 && !quoted.at(0) && parts.at(0) == upper; }
    SqlName left(int n) const;
    QString display() const { return parts.join(u'.'); }
    bool sameAs(const SqlName &o) const;
};

struct SqlExpr
{
    enum class Kind {
        Number, // text as written
        Text,   // text: the value
        Null,
        Bind,     // text: the name
        Column,   // name; may carry the (+) mark
        Star,     // name: the qualifier, empty for a bare *
        Call,     // name(args); distinct
        Unary,    // text: "-" or "+"; args[0]
        Binary,   // text: the operator; args[0], args[1]
        And,      // args
        Or,       // args
        Not,      // args[0]
        IsNull,   // args[0]; negated
        Like,     // args: value, pattern [, escape]; negated
        Between,  // args: value, low, high; negated
        In,       // args[0] IN (args[1..]) or IN (query); negated
        Exists,   // query
        Case,     // args: [operand] when, then, … [else]; hasOperand, hasElse
        Paren,    // args[0]
        List,     // (args)
        Subquery, // query
        Raw,      // tokens [firstToken, endToken) the parser does not understand
    };

    Kind kind = Kind::Null;
    QString text;
    SqlName name;
    bool outerJoin = false;
    bool negated = false;
    bool distinct = false;
    bool hasOperand = false;
    bool hasElse = false;
    std::vector<SqlExpr> args;
    std::shared_ptr<SqlQuery> query;
    int firstToken = 0;
    int endToken = 0;
};

struct SqlSelectItem
{
    SqlExpr expr;
    QString alias; // empty: none
    bool aliasQuoted = false;
};

struct SqlFromItem
{
    enum class Kind { Table, Derived };

    Kind kind = Kind::Table;
    SqlName table;
    std::shared_ptr<SqlQuery> query;
    QString alias;
    bool aliasQuoted = false;
    QString join; // empty for the first item or one after a comma; else "LEFT JOIN", "JOIN" …
    std::optional<SqlExpr> on;
    QStringList usingColumns;

    // Whether the qualifier of a column names this item (letter case does not matter).
    bool isNamedBy(const SqlName &qualifier) const;
    QString displayName() const;
};

struct SqlSelect
{
    bool distinct = false;
    std::vector<SqlSelectItem> items;
    std::vector<SqlFromItem> from;
    std::optional<SqlExpr> where;
    std::vector<SqlExpr> groupBy;
    std::optional<SqlExpr> having;
};

struct SqlOrderItem
{
    SqlExpr expr;
    QString direction; // "", "ASC" or "DESC"
    QString nulls;     // "", "FIRST" or "LAST"
};

// One operand of a set operation: a query block or a parenthesized query.
struct SqlQueryTerm
{
    std::shared_ptr<SqlSelect> select;
    std::shared_ptr<SqlQuery> nested;
};

struct SqlQuery
{
    std::vector<SqlQueryTerm> terms;
    QStringList setOperators; // between terms: "UNION", "UNION ALL", "INTERSECT", "EXCEPT"
    std::vector<SqlOrderItem> orderBy;
};

struct SqlAssignment
{
    std::vector<SqlName> columns;
    SqlExpr value;
};

struct SqlStatement
{
    enum class Kind { Query, Insert, Update, Delete, Call, Raw };

    Kind kind = Kind::Raw;
    std::shared_ptr<SqlQuery> query; // Query; INSERT … SELECT
    SqlFromItem target;              // Insert, Update, Delete
    std::vector<SqlName> columns;    // INSERT column list
    std::vector<SqlExpr> values;     // INSERT VALUES; Call: the procedure call
    std::vector<SqlAssignment> assignments;
    std::optional<SqlExpr> where;
    int firstToken = 0;
    int endToken = 0;
};

} // namespace kdb
