#pragma once

#include "db/OracleDialect.h"
#include "db/oracle/OracleToken.h"
#include "db/oracle/SqlAst.h"

#include <QHash>

#include <vector>

namespace kdb {

// Prints a parsed Oracle statement as SQLite SQL following the conventions of DIALECT.md.
// The statement is rewritten in place (outer joins). Throws TranslationError for what it
// cannot carry over safely.
class SqliteWriter
{
public:
    SqliteWriter(const QString &source, const std::vector<OracleToken> &tokens)
        : m_source(source), m_tokens(tokens)
    {
    }

    // first/end: the statement's tokens, which number the bind variables by first use.
    TranslatedStatement write(SqlStatement &statement, int first, int end);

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

    void writeExpr(const SqlExpr &e);
    void writeOperand(const SqlExpr &e, int minLevel);
    void writeBinary(const SqlExpr &e);
    void writePredicate(const SqlExpr &e);
    void writeList(const std::vector<SqlExpr> &args, int from = 0);
    void writeColumn(const SqlExpr &e);
    void writeStar(const SqlExpr &e);
    void writeCall(const SqlExpr &e);
    bool writeBuiltin(const QString &fn, const SqlExpr &e);
    void writeConcat(const std::vector<const SqlExpr *> &operands);
    void writeConcatCall(const SqlExpr &e);
    void writeToChar(const SqlExpr &e);
    void writeNvl2(const SqlExpr &e);
    void writeTrim(const SqlExpr &e);
    void writeExtreme(const SqlExpr &e);
    void writeDecode(const SqlExpr &e);
    void writeReplace(const SqlExpr &e);
    void writeCase(const SqlExpr &e);
    void writeBind(const QString &name);

    const SqlFromItem *resolve(const SqlName &qualifier) const;
    QString qualifierText(const SqlFromItem &item) const;
    bool isPlainColumn(const SqlExpr &e) const;
    QString oracleColumnName(const SqlExpr &e) const;

    std::vector<ColumnHint> hintsOf(const SqlQuery &q) const;
    std::vector<ColumnHint> hintsOf(const SqlSelect &s) const;

    const QString &m_source;
    const std::vector<OracleToken> &m_tokens;
    QString m_out;
    std::vector<Scope> m_scopes;
    std::vector<SqlFromItem> m_targetScope;
    QStringList m_params;
    bool m_drawsSequence = false;
};

} // namespace kdb
