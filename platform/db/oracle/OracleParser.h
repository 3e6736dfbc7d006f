#pragma once

#include "db/oracle/OracleToken.h"
#include "db/oracle/SqlAst.h"

#include <vector>

namespace kdb {

// Recursive-descent parser for the Oracle statements the system runs: queries with set
// operators, INSERT, UPDATE, DELETE, and procedure calls inside blocks. An expression it
// does not understand becomes a Raw node holding the original tokens; a statement it does
// not understand becomes a Raw statement. Works on tokens [begin, end).
//
// Nesting is bounded: parentheses, subqueries, NOT, signs, function calls and the operators
// of a chain (a + b + c is two levels) count one level each, and a statement deeper than
// MaxDepth levels is a TranslationError, so that no input can exhaust the stack of the
// parser or of the writers that walk its tree.
class OracleParser
{
public:
    static constexpr int MaxDepth = 200;

    OracleParser(const std::vector<OracleToken> &tokens, int begin, int end);

    SqlStatement parseStatement();
    SqlStatement parseProcedureCall();

private:
    struct Failure
    {
    };
    class Nesting;

    SqlStatement parseStructuredStatement();
    std::shared_ptr<SqlQuery> parseQuery();
    SqlQueryTerm parseQueryTerm();
    std::shared_ptr<SqlSelect> parseSelect();
    void parseSelectTail(SqlSelect &s);
    SqlSelectItem parseSelectItem();
    void parseAlias(QString *alias, bool *quoted, bool allowAs);
    void parseFrom(SqlSelect &s);
    SqlFromItem parseFromItem();
    QString parseJoinKeyword();
    void parseJoinCondition(SqlFromItem &item);
    void parseOrderBy(std::vector<SqlOrderItem> &items);
    std::vector<SqlExpr> parseExprList();

    SqlStatement parseInsert();
    SqlStatement parseUpdate();
    SqlAssignment parseAssignment();
    SqlStatement parseDelete();
    SqlFromItem parseTarget();

    SqlExpr parseCondition();
    SqlExpr parseExpr();
    SqlExpr parseAnd();
    SqlExpr parseNot();
    SqlExpr parsePredicate();
    bool parsePredicateTail(SqlExpr &left, int first);
    void parseMatchTail(SqlExpr &e);
    SqlExpr parseAdditive();
    SqlExpr parseMultiplicative();
    SqlExpr parseUnary();
    SqlExpr parsePrimary();
    SqlExpr parseDateLiteral();
    SqlExpr parseParenthesized();
    SqlExpr parseCase();
    SqlExpr parseNameExpr();
    void parseCallArguments(SqlExpr &call);
    SqlName parseName();
    SqlExpr parseRaw();

    const OracleToken *peek(int ahead = 0) const;
    bool atWord(const char *upper, int ahead = 0) const;
    bool atSymbol(const char *s, int ahead = 0) const;
    bool atEnd() const { return m_pos >= m_end; }
    bool atClauseEnd() const;
    bool acceptWord(const char *upper);
    bool acceptSymbol(const char *s);
    void expectWord(const char *upper);
    void expectSymbol(const char *s);
    bool startsQuery() const;
    bool atAliasWord() const;
    SqlExpr node(SqlExpr::Kind kind, int first) const;
    [[noreturn]] void fail() const;

    const std::vector<OracleToken> &m_tokens;
    int m_pos;
    int m_end;
    int m_depth = 0;
};

} // namespace kdb
