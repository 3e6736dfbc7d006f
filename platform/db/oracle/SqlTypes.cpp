#include "db/oracle/SqlTypes.h"

#include "db/oracle/RowId.h"

#include <QSet>

#include <optional>

namespace kdb {

namespace {

using Kind = SqlExpr::Kind;
using Type = SqlType::Kind;

SqlType of(Type kind)
{
    SqlType t;
    t.kind = kind;
    return t;
}

SqlType tableColumn(const SqlName &table, const QString &column)
{
    SqlType t = of(Type::Column);
    t.table = table;
    t.column = column;
    return t;
}

// A column may be declared a date.
bool mayBeDate(const SqlType &t)
{
    return t.is(Type::Date) || t.is(Type::Column);
}

class Typer
{
public:
    explicit Typer(SqlScopes scopes) : m_scopes(std::move(scopes)) {}

    SqlType type(const SqlExpr &e) const;

private:
    SqlType column(const SqlExpr &e) const;
    SqlType call(const SqlExpr &e) const;
    SqlType arithmetic(const SqlExpr &e) const;
    SqlType firstTyped(const std::vector<SqlExpr> &args, size_t from, size_t step) const;
    std::optional<SqlType> columnOf(const SqlQuery &q, const QString &name) const;
    std::optional<SqlType> columnOf(const SqlFromItem &item, const QString &name, bool only) const;

    SqlScopes m_scopes;
};

SqlType Typer::type(const SqlExpr &e) const
{
    switch (e.kind) {
    case Kind::Number: return of(Type::Number);
    case Kind::Text: return of(e.text.isEmpty() ? Type::Unknown : Type::Text);
    case Kind::Bind: return of(Type::Bind);
    case Kind::Column: return column(e);
    case Kind::Call: return call(e);
    case Kind::Unary: return of(Type::Number);
    case Kind::Binary: return arithmetic(e);
    case Kind::Paren: return type(e.args.front());
    case Kind::Case: {
        const size_t first = e.hasOperand ? 2 : 1;
        SqlType t = firstTyped(e.args, first, 2);
        return t.is(Type::Unknown) && e.hasElse ? type(e.args.back()) : t;
    }
    case Kind::Subquery: {
        const SqlQuery *q = e.query.get();
        while (q->terms.front().nested)
            q = q->terms.front().nested.get();
        const SqlSelect &s = *q->terms.front().select;
        if (s.items.empty() || s.items.front().expr.kind == Kind::Star)
            return of(Type::Unknown);
        SqlScopes inner = m_scopes;
        inner.push_back(&s.from);
        return Typer(inner).type(s.items.front().expr);
    }
    default: return of(Type::Unknown);
    }
}

// The first argument, from `from` on every `step`, whose type is known: Oracle gives NVL,
// DECODE and CASE the type of their first result.
SqlType Typer::firstTyped(const std::vector<SqlExpr> &args, size_t from, size_t step) const
{
    for (size_t i = from; i < args.size(); i += step) {
        if (args[i].kind == Kind::Null || (args[i].kind == Kind::Text && args[i].text.isEmpty()))
            continue;
        return type(args[i]);
    }
    return of(Type::Unknown);
}

SqlType Typer::arithmetic(const SqlExpr &e) const
{
    const QString &op = e.text;
    if (op == u"||")
        return of(Type::Text);
    if (op == u"*" || op == u"/")
        return of(Type::Number);
    if (op != u"+" && op != u"-")
        return of(Type::Unknown); // a comparison
    const SqlType a = type(e.args[0]);
    const SqlType b = type(e.args[1]);
    const bool numbers = a.is(Type::Number) && b.is(Type::Number);
    if (op == u"+") {
        // date + n is a date, and a column plus a number is what the column is.
        if (a.is(Type::Date) || b.is(Type::Date))
            return of(Type::Date);
        if (a.is(Type::Column) || b.is(Type::Column))
            return a.is(Type::Column) ? a : b;
        return of(numbers ? Type::Number : Type::Unknown);
    }
    // date - date is a number, date - n a date; two columns are two dates or two numbers.
    if (b.is(Type::Date))
        return of(mayBeDate(a) ? Type::Number : Type::Unknown);
    if (b.is(Type::Column))
        return of(a.is(Type::Column) || a.is(Type::Number) ? Type::Number : Type::Unknown);
    if (a.is(Type::Date) || a.is(Type::Column))
        return b.is(Type::Number) || a.is(Type::Date) ? a : of(Type::Unknown);
    return of(numbers ? Type::Number : Type::Unknown);
}

SqlType Typer::call(const SqlExpr &e) const
{
    if (e.name.size() != 1 || !e.name.isPlain(0))
        return of(Type::Unknown); // a routine of the enterprise database
    static const QSet<QString> text = {"UPPER", "LOWER", "INITCAP", "SUBSTR",  "REPLACE", "TRIM", "LTRIM",
                                       "RTRIM", "LPAD",  "RPAD",    "TO_CHAR", "CONCAT",  "CHR",  "TRANSLATE"};
    static const QSet<QString> number = {"LENGTH", "INSTR", "TO_NUMBER", "COUNT", "SUM",   "AVG", "ABS",
                                         "MOD",    "SIGN",  "FLOOR",     "CEIL",  "POWER", "SQRT"};
    static const QSet<QString> date = {"TO_DATE", "ADD_MONTHS", "LAST_DAY", "NEXT_DAY"};
    static const QSet<QString> likeFirst = {"NVL", "COALESCE", "GREATEST", "LEAST", "MAX", "MIN"};
    const QString &fn = e.name.parts.at(0);
    if (text.contains(fn))
        return of(Type::Text);
    if (number.contains(fn))
        return of(Type::Number);
    if (date.contains(fn))
        return of(Type::Date);
    if (likeFirst.contains(fn))
        return firstTyped(e.args, 0, 1);
    if (fn == u"NVL2")
        return firstTyped(e.args, 1, 1);
    if (fn == u"DECODE")
        return firstTyped(e.args, 2, 2);
    if ((fn == u"TRUNC" || fn == u"ROUND") && !e.args.empty()) {
        if (e.args.size() == 2 && e.args[1].kind == Kind::Text)
            return of(Type::Date);
        const SqlType t = type(e.args[0]);
        return t.is(Type::Number) || mayBeDate(t) ? t : of(Type::Unknown);
    }
    return of(Type::Unknown);
}

SqlType Typer::column(const SqlExpr &e) const
{
    const SqlName &n = e.name;
    const QString &last = n.parts.last();
    if (isRowIdPseudoColumn(e))
        return of(Type::Text); // Oracle compares a text with it as a ROWID, never as a number
    if (n.size() == 1 && n.isPlain(0)) {
        if (last == u"SYSDATE")
            return of(Type::Date);
        if (last == u"USER")
            return of(Type::Text);
    }
    if (n.size() > 1 && n.isPlain(n.size() - 1) && (last == u"NEXTVAL" || last == u"CURRVAL"))
        return of(Type::Number);
    for (auto scope = m_scopes.rbegin(); scope != m_scopes.rend(); ++scope) {
        const std::vector<SqlFromItem> &from = **scope;
        if (n.size() > 1) {
            for (const SqlFromItem &item : from) {
                if (item.isNamedBy(n.left(n.size() - 1)))
                    return columnOf(item, last, true).value_or(of(Type::UnplacedColumn));
            }
            continue;
        }
        // A bare name: a subquery's column of that name, else the one table of the block.
        int tables = 0;
        for (const SqlFromItem &item : from) {
            if (item.kind == SqlFromItem::Kind::Table)
                ++tables;
            else if (const auto t = columnOf(item, last, false))
                return *t;
        }
        if (tables == 1) {
            for (const SqlFromItem &item : from) {
                if (item.kind == SqlFromItem::Kind::Table)
                    return tableColumn(item.table, last);
            }
        }
        if (tables > 1)
            return of(Type::UnplacedColumn);
    }
    // A dotted name that is no column: a package function called without parentheses.
    return of(n.size() > 1 ? Type::Unknown : Type::UnplacedColumn);
}

// A column of a FROM item: a table's by its name (when it is the only candidate), a
// subquery's by the select item that gives it.
std::optional<SqlType> Typer::columnOf(const SqlFromItem &item, const QString &name, bool only) const
{
    if (item.kind == SqlFromItem::Kind::Derived)
        return columnOf(*item.query, name);
    if (!only)
        return std::nullopt;
    if (item.table.size() <= 2 && item.table.isPlain(item.table.size() - 1) && item.table.parts.last() == u"DUAL")
        return of(Type::Text); // DUMMY
    return tableColumn(item.table, name);
}

// The column a query gives under a name: Oracle names it by the first block of a set
// operation, by the alias, or by the column without one; a * gives its tables' columns.
std::optional<SqlType> Typer::columnOf(const SqlQuery &q, const QString &name) const
{
    const SqlQueryTerm &term = q.terms.front();
    if (term.nested)
        return columnOf(*term.nested, name);
    const SqlSelect &s = *term.select;
    for (const SqlSelectItem &item : s.items) {
        const SqlExpr &e = item.expr;
        const bool named =
            !item.alias.isEmpty() ? item.alias == name : e.kind == Kind::Column && e.name.parts.last() == name;
        if (named && e.kind != Kind::Star)
            return Typer({&s.from}).type(e);
    }
    bool tables = false;
    for (const SqlSelectItem &item : s.items) {
        const SqlExpr &e = item.expr;
        if (e.kind != Kind::Star)
            continue;
        for (const SqlFromItem &f : s.from) {
            if (!e.name.isEmpty() && !f.isNamedBy(e.name))
                continue;
            if (auto t = columnOf(f, name, !e.name.isEmpty() || s.from.size() == 1))
                return t;
            tables = tables || f.kind == SqlFromItem::Kind::Table;
        }
    }
    if (tables)
        return of(Type::UnplacedColumn);
    return std::nullopt;
}

} // namespace

SqlType typeOf(const SqlExpr &e, const SqlScopes &scopes)
{
    return Typer(scopes).type(e);
}

} // namespace kdb
