#pragma once

#include "db/OracleDialect.h"
#include "db/oracle/OracleToken.h"
#include "db/oracle/SqlAst.h"
#include "db/oracle/SqlTypes.h"

#include <QHash>

#include <vector>

namespace kdb {

// Prints a parsed Oracle statement in a target's SQL following the conventions of
// DIALECT.md. What every target shares (statements, outer joins, DECODE, NVL, select-item
// names, date hints) is here; each target supplies its spelling of names, parameters,
// runtime calls and the few operators that differ. The statement is rewritten in place
// (outer joins). Throws TranslationError for what it cannot carry over safely.
class SqlWriter
{
public:
    SqlWriter(const QString &source, const std::vector<OracleToken> &tokens) : m_source(source), m_tokens(tokens) {}
    virtual ~SqlWriter() = default;

    // first/end: the statement's tokens, which number the bind variables by first use.
    TranslatedStatement write(SqlStatement &statement, int first, int end);

protected:
    static QString quoteName(const QString &name);
    static QString sqlText(const QString &text);
    // Whether an expression certainly yields a date.
    static bool isDate(const SqlExpr &e);

    // ---- what each target spells its own way
    virtual QString ident(const QString &name, bool quoted) const = 0;
    virtual QString tableName(const SqlName &name) const = 0;
    virtual QString routineName(const SqlName &name) const = 0;
    virtual QString sequenceCall(const SqlName &sequence, bool next) const = 0;
    // The runtime's function for an Oracle one: "to_char" -> ora_to_char / ora.to_char.
    virtual QString runtimeFunction(QLatin1String name) const = 0;
    virtual QString placeholder(int number) const = 0;
    virtual QLatin1String chrFunction() const = 0;
    // LENGTH of a text; the writer hands it a number or a date as its text.
    virtual QLatin1String lengthFunction() const = 0;
    // The comparison under which two nulls are equal, with blanks around it.
    virtual QLatin1String nullSafeEquals() const = 0;
    // Written after a LIKE without ESCAPE, so that no character escapes (Oracle's rule).
    virtual QLatin1String noEscape() const = 0;
    // The comma between tables of a FROM that also has joins: the joins the outer-join
    // rewriter writes may name any table before them.
    virtual QLatin1String commaBeforeJoins() const = 0;
    // Whether a result column with one value for every row is worked out once, in a scalar
    // subquery: where the target calls a function for each row and each call costs.
    virtual bool hoistsRowConstants() const { return false; }
    // An alias for a subquery in FROM that has none ("" where none is needed).
    virtual QString derivedAlias() = 0;
    virtual void writeDivision(const SqlExpr &e) = 0;
    // The divisor of a division, which the runtime refuses when it is zero (ORA-01476) where
    // the target would give null or its own error; a literal other than zero as it is.
    void writeDivisor(const SqlExpr &e);
    virtual void writeConcat(const std::vector<const SqlExpr *> &operands) = 0;
    virtual void writeExtreme(const SqlExpr &e) = 0;
    // Oracle's implicit conversions where a text meets a number or a date (DIALECT.md,
    // "Numbers and dates as text"). A value where a text is expected (UPPER, LOWER, the
    // left side of LIKE); by default as it is.
    virtual void writeAsText(const SqlExpr &e, const SqlType &type, int minLevel);
    // A text literal compared with a value of the type given (never Text or Bind).
    virtual void writeTextAs(const SqlExpr &text, const SqlType &type) = 0;
    // value op 'text' (or 'text' op value when textFirst): by default the value and the
    // text as writeTextAs converts it.
    virtual void writeComparedWithText(const SqlExpr &value, const QString &op, const SqlExpr &text, bool textFirst,
                                       const SqlType &type);
    // Oracle's ROWID of a table (DIALECT.md, "ROWID"): the target's identifier of the row, the
    // table named by its qualifier as the statement writes it.
    virtual QString rowIdOf(const QString &qualifier) const = 0;
    // The identifier as a value, as the driver delivers it (a select item, an argument); by
    // default as the target keeps it.
    virtual void writeRowIdValue(const QString &rowId) { m_out += rowId; }
    // A value compared with a table's ROWID, made an identifier; by default as it is.
    virtual void writeAsRowId(const SqlExpr &e) { writeOperand(e, 5); }
    // Whether NVL(column, :p) = :p is written as the comparisons it stands for, which a
    // planner can serve from an index on the column; by default as written.
    virtual bool splitsNvlEquality() const { return false; }
    // SUBSTR in the target's own spelling where that gives Oracle's answer; false: the
    // runtime's function is written.
    virtual bool writeOwnSubstr(const SqlExpr &) { return false; }

    void writeExpr(const SqlExpr &e);
    void writeOperand(const SqlExpr &e, int minLevel);
    void writeList(const std::vector<SqlExpr> &args, int from = 0);
    // The type of an expression of the statement being written, in the tables in scope.
    SqlType typeOf(const SqlExpr &e) const;

    QString m_out;

private:
    using Scope = const std::vector<SqlFromItem> *;

    void writeStatement(SqlStatement &st);
    void writeInsert(SqlStatement &st);
    void writeUpdate(SqlStatement &st);
    void writeDelete(SqlStatement &st);
    void writeTarget(const SqlFromItem &target);
    void writeProcedureCall(const SqlExpr &call);
    void writeQuery(SqlQuery &q);
    void writeTerm(SqlQueryTerm &term, bool compound, bool outerOrderBy);
    void writeSelect(SqlSelect &s);
    void writeSelectItem(const SqlSelectItem &item);
    void writeFrom(std::vector<SqlFromItem> &from);
    void writeOrderBy(const std::vector<SqlOrderItem> &items);
    void writeRaw(int first, int end);

    void writeBinary(const SqlExpr &e);
    bool writeTextComparison(const SqlExpr &e, const QString &op);
    bool writeNvlEquality(const SqlExpr &e);
    bool writeRowIdComparison(const SqlExpr &e, const QString &op);
    bool writeRowIdIn(const SqlExpr &e);
    bool writeComparisonWithDecode(const SqlExpr &e);
    void writeComparedOperand(const SqlExpr &e, const SqlType &type);
    void writePredicate(const SqlExpr &e);
    void writeCaseChange(const SqlExpr &e);
    void writeLength(const SqlExpr &e);
    void writeColumn(const SqlExpr &e);
    void writeStar(const SqlExpr &e);
    void writeCall(const SqlExpr &e);
    bool writeBuiltin(const QString &fn, const SqlExpr &e);
    void writeConcatCall(const SqlExpr &e);
    void writeToChar(const SqlExpr &e);
    void writeNvl2(const SqlExpr &e);
    void writeTrim(const SqlExpr &e);
    void writeDecode(const SqlExpr &e);
    void writeReplace(const SqlExpr &e);
    void writeCase(const SqlExpr &e);
    void writeBind(const QString &name);

    const SqlFromItem *resolve(const SqlName &qualifier) const;
    QString qualifierText(const SqlFromItem &item) const;
    const SqlFromItem *rowIdTable(const SqlExpr &e) const;
    const SqlFromItem *blockOfBareRowId() const;
    QString rowIdText(const SqlFromItem &table) const;
    bool isPlainColumn(const SqlExpr &e) const;
    bool isRepeatable(const SqlExpr &e) const;
    bool isRowConstant(const SqlExpr &e) const;
    QString oracleColumnName(const SqlExpr &e) const;

    std::vector<ColumnHint> hintsOf(const SqlQuery &q) const;
    std::vector<ColumnHint> hintsOf(const SqlSelect &s) const;

    const QString &m_source;
    const std::vector<OracleToken> &m_tokens;
    std::vector<Scope> m_scopes;
    std::vector<SqlFromItem> m_targetScope;
    QStringList m_params;
    bool m_drawsSequence = false;
};

} // namespace kdb
