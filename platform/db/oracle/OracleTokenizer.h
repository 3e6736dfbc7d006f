#pragma once

#include "db/oracle/OracleToken.h"

#include <vector>

namespace kdb {

// Splits Oracle SQL into tokens. Throws TranslationError on an unterminated literal,
// quoted name or comment.
class OracleTokenizer
{
public:
    explicit OracleTokenizer(const QString &sql) : m_sql(sql) {}
    std::vector<OracleToken> tokenize();

private:
    bool skipBlankOrComment();
    OracleToken next();
    OracleToken readString(int start, int quoteAt);
    OracleToken readAlternativeQuote(int tokenStart);
    OracleToken readQuotedName();
    OracleToken readNumber();
    OracleToken readWord();
    OracleToken readBind();
    OracleToken readSymbol();
    bool atOuterJoinMark(int *end) const;
    QChar at(int i) const { return i < m_sql.size() ? m_sql.at(i) : QChar(); }
    OracleToken make(OracleToken::Type type, QString text, int start) const;

    const QString &m_sql;
    int m_pos = 0;
};

} // namespace kdb
