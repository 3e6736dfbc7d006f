/*
 * Cuts the statement text into tokens in one pass from left to right. tokenize() skips blanks and
 * comments, then next() picks a reader from the first few characters. Each reader moves m_pos past
 * its token before calling make(), which takes the length from m_pos. Unterminated literals, names
 * and comments, and control characters outside a literal, raise a TranslationError, so no partial
 * token list is returned.
 */
#include "db/oracle/OracleTokenizer.h"

#include "db/DbError.h"

namespace kdb {

namespace {

bool isWordStart(QChar c)
{
    // Digits, "$" and "#" are allowed inside a word but cannot start one.
    return c.isLetter() || c == u'_';
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// A NUL or another control character ends the statement early for some drivers (the rest
// would be dropped unseen), so one outside a literal is refused wherever it stands.
void refuseControl(QChar c)
{
    // Tabs and line breaks are control characters too but count as space, so they pass. The code
    // is padded to four digits: character 7 is reported as U+0007.
    if (c.category() == QChar::Other_Control && !c.isSpace())
        throw TranslationError(QStringLiteral("control character U+%1 outside a text literal")
                                   .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0')));
}

void refuseControls(QStringView text)
{
    for (QChar c : text)
        refuseControl(c);
}

} // namespace

std::vector<OracleToken> OracleTokenizer::tokenize()
{
    std::vector<OracleToken> tokens;
    while (true) {
        // Each call skips one blank or one comment, so the loop runs until neither is left. The
        // end is tested after it because the text may finish with a comment.
        while (skipBlankOrComment()) {
        }
        if (m_pos >= m_sql.size())
            break;
        tokens.push_back(next());
    }
    return tokens;
}

bool OracleTokenizer::skipBlankOrComment()
{
    if (m_pos >= m_sql.size())
        return false;
    if (at(m_pos).isSpace()) {
        ++m_pos;
        return true;
    }
    if (at(m_pos) == u'-' && at(m_pos + 1) == u'-') {
        const int end = int(m_sql.indexOf(u'\n', m_pos));
        // Without a line break the comment runs to the end of the text; otherwise the break is
        // skipped with it.
        const int stop = end < 0 ? int(m_sql.size()) : end + 1;
        refuseControls(QStringView(m_sql).mid(m_pos, stop - m_pos));
        m_pos = stop;
        return true;
    }
    if (at(m_pos) == u'/' && at(m_pos + 1) == u'*') {
        const int end = int(m_sql.indexOf(QLatin1String("*/"), m_pos + 2));
        if (end < 0)
            throw TranslationError(QStringLiteral("unterminated comment /* … */"));
        refuseControls(QStringView(m_sql).mid(m_pos, end - m_pos));
        m_pos = end + 2;
        return true;
    }
    return false;
}

OracleToken OracleTokenizer::next()
{
    const QChar c = at(m_pos);
    const QChar n = at(m_pos + 1);
    // Checks the first character only: words and numbers cannot contain control characters, and
    // text literals may.
    refuseControl(c);
    if (c == u'\'')
        return readString(m_pos, m_pos);
    // The literal prefixes must be tested before isWordStart(), or the N of N'…' and the q of q'…'
    // would be read as words.
    if ((c == u'n' || c == u'N') && n == u'\'')
        return readString(m_pos, m_pos + 1);
    if (((c == u'q' || c == u'Q') && n == u'\'') ||
        ((c == u'n' || c == u'N') && (n == u'q' || n == u'Q') && at(m_pos + 2) == u'\''))
        return readAlternativeQuote(m_pos);
    if (c == u'"')
        return readQuotedName();
    if (c.isDigit() || (c == u'.' && n.isDigit()))
        return readNumber();
    if (isWordStart(c))
        return readWord();
    // A colon is a bind only when a name follows, so ":=" still reaches readSymbol().
    if (c == u':' && (isWordChar(n) || n == u'"'))
        return readBind();
    return readSymbol();
}

OracleToken OracleTokenizer::make(OracleToken::Type type, QString text, int start) const
{
    OracleToken t;
    t.type = type;
    t.text = std::move(text);
    t.offset = start;
    t.length = m_pos - start;
    return t;
}

// start is where the token begins and quoteAt where its quote stands; they differ by one for N'…',
// whose prefix counts in the token's length.
OracleToken OracleTokenizer::readString(int start, int quoteAt)
{
    QString value;
    int i = quoteAt + 1;
    while (true) {
        if (i >= m_sql.size())
            throw TranslationError(QStringLiteral("unterminated text literal '…'"));
        if (m_sql.at(i) == u'\'') {
            // A doubled quote stands for one: the first is skipped and the second added, so
            // 'it''s' yields it's. A single quote ends the literal.
            if (at(i + 1) != u'\'')
                break;
            ++i;
        }
        value += m_sql.at(i);
        ++i;
    }
    m_pos = i + 1;
    return make(OracleToken::Type::String, value, start);
}

// q'[text]' and friends (also nq'…'): the text runs to the closing delimiter followed by a
// quote.
OracleToken OracleTokenizer::readAlternativeQuote(int tokenStart)
{
    // Points at the q, behind an optional n, so the delimiter is always two further on and the
    // text three.
    const int start = at(tokenStart) == u'n' || at(tokenStart) == u'N' ? tokenStart + 1 : tokenStart;
    const QChar open = at(start + 2);
    // The four brackets close with their partner, any other delimiter with itself.
    QChar close = open;
    if (open == u'[')
        close = u']';
    else if (open == u'{')
        close = u'}';
    else if (open == u'<')
        close = u'>';
    else if (open == u'(')
        close = u')';
    int i = start + 3;
    // A delimiter or a quote alone does not end the text. For q'[it's]' the loop passes the inner
    // quote and stops at index 7, giving four characters from index 3.
    while (i < m_sql.size() && !(m_sql.at(i) == close && at(i + 1) == u'\''))
        ++i;
    if (open.isNull() || open.isSpace() || i >= m_sql.size())
        throw TranslationError(QStringLiteral("unterminated text literal q'…'"));
    m_pos = i + 2;
    return make(OracleToken::Type::String, m_sql.mid(start + 3, i - start - 3), tokenStart);
}

OracleToken OracleTokenizer::readQuotedName()
{
    const int start = m_pos;
    const int end = int(m_sql.indexOf(u'"', start + 1));
    if (end < 0)
        throw TranslationError(QStringLiteral("unterminated quoted name \"…\""));
    refuseControls(QStringView(m_sql).mid(start + 1, end - start - 1));
    m_pos = end + 1;
    // The case is kept, unlike in readWord().
    return make(OracleToken::Type::QuotedName, m_sql.mid(start + 1, end - start - 1), start);
}

OracleToken OracleTokenizer::readNumber()
{
    const int start = m_pos;
    while (at(m_pos).isDigit())
        ++m_pos;
    // A dot followed by another dot is left alone, so "1..10" gives 1, ".." and 10.
    if (at(m_pos) == u'.' && at(m_pos + 1) != u'.') {
        ++m_pos;
        while (at(m_pos).isDigit())
            ++m_pos;
    }
    const QChar e = at(m_pos);
    // Taken as an exponent only when a digit follows, directly or after a sign; otherwise the
    // letter starts the next token.
    if ((e == u'e' || e == u'E') &&
        (at(m_pos + 1).isDigit() || ((at(m_pos + 1) == u'+' || at(m_pos + 1) == u'-') && at(m_pos + 2).isDigit()))) {
        // Skips the letter plus the sign or first digit; the loop reads the rest.
        m_pos += 2;
        while (at(m_pos).isDigit())
            ++m_pos;
    }
    return make(OracleToken::Type::Number, m_sql.mid(start, m_pos - start), start);
}

OracleToken OracleTokenizer::readWord()
{
    const int start = m_pos;
    while (isWordChar(at(m_pos)))
        ++m_pos;
    return make(OracleToken::Type::Word, m_sql.mid(start, m_pos - start).toUpper(), start);
}

OracleToken OracleTokenizer::readBind()
{
    const int start = m_pos;
    ++m_pos;
    if (at(m_pos) == u'"') {
        const int end = int(m_sql.indexOf(u'"', m_pos + 1));
        if (end < 0)
            throw TranslationError(QStringLiteral("unterminated quoted bind name :\"…\""));
        const QString name = m_sql.mid(m_pos + 1, end - m_pos - 1);
        refuseControls(name);
        m_pos = end + 1;
        // Upper-cased even when quoted, so :"abc" and :abc name the same bind.
        return make(OracleToken::Type::Bind, name.toUpper(), start);
    }
    while (isWordChar(at(m_pos)))
        ++m_pos;
    return make(OracleToken::Type::Bind, m_sql.mid(start + 1, m_pos - start - 1).toUpper(), start);
}

bool OracleTokenizer::atOuterJoinMark(int *end) const
{
    // Expects m_pos on the opening parenthesis. Blanks are allowed inside, as in "( + )", and end
    // is written only on success. "(+1)" is no mark, because the closing parenthesis is missing.
    int i = m_pos + 1;
    while (at(i).isSpace())
        ++i;
    if (at(i) != u'+')
        return false;
    ++i;
    while (at(i).isSpace())
        ++i;
    if (at(i) != u')')
        return false;
    *end = i + 1;
    return true;
}

OracleToken OracleTokenizer::readSymbol()
{
    const int start = m_pos;
    int end = 0;
    if (at(m_pos) == u'(' && atOuterJoinMark(&end)) {
        m_pos = end;
        return make(OracleToken::Type::OuterJoinMark, QStringLiteral("(+)"), start);
    }
    // Tried before the single character, so "<=" is not split in two. At the last character mid()
    // returns just one, which matches no pair.
    static const char *const twoChar[] = {"||", "<>", "!=", "^=", "~=", "<=", ">=", ":=", "=>", "..", "**"};
    const QString two = m_sql.mid(m_pos, 2);
    for (const char *s : twoChar) {
        if (two == QLatin1String(s)) {
            m_pos += 2;
            return make(OracleToken::Type::Symbol, two, start);
        }
    }
    ++m_pos;
    // Any character no other reader took becomes a symbol of its own; whether it makes sense is
    // left to the parser.
    return make(OracleToken::Type::Symbol, QString(m_sql.at(start)), start);
}

} // namespace kdb
