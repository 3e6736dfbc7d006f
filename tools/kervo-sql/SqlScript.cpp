/*
 * Cuts a script into statements in one pass, copying it piece by piece into the current statement.
 * Quoted runs and comments are copied whole, so a semicolon or slash inside them ends nothing.
 * Elsewhere a ';' ends a plain statement, and a line with only '/' ends whatever is current,
 * blocks included.
 */
#include "SqlScript.h"

#include <QRegularExpression>

namespace {

// BEGIN or DECLARE after any blanks and comments.
bool startsBlock(const QString &text)
{
    // The word boundary keeps a name such as BEGIN_DATE from counting as a block.
    static const QRegularExpression re(QStringLiteral(R"(^(\s+|--[^\n]*(\n|$)|/\*.*?\*/)*(BEGIN|DECLARE)\b)"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    return re.match(text).hasMatch();
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

// q'[…]' (also with N before it): the text runs to the closing delimiter and a quote, and
// may hold quotes and semicolons of its own. Index just past it, or i when none starts here.
qsizetype skipAlternativeQuote(const QString &s, qsizetype i)
{
    qsizetype q = i;
    if ((s.at(q) == QLatin1Char('n') || s.at(q) == QLatin1Char('N')) && q + 1 < s.size())
        ++q;
    // A letter, digit or other name character just before means the q ends a longer name and opens
    // no quote.
    if ((s.at(q) != QLatin1Char('q') && s.at(q) != QLatin1Char('Q')) || q + 2 >= s.size() ||
        s.at(q + 1) != QLatin1Char('\'') || (i > 0 && isWordChar(s.at(i - 1))))
        return i;
    const QChar open = s.at(q + 2);
    if (open.isSpace())
        return i;
    const QChar close = open == QLatin1Char('[')   ? QLatin1Char(']')
                        : open == QLatin1Char('{') ? QLatin1Char('}')
                        : open == QLatin1Char('<') ? QLatin1Char('>')
                        : open == QLatin1Char('(') ? QLatin1Char(')')
                                                   : open;
    // Only the closing delimiter with a quote right after it ends the run: in q'[it's; ok]' the
    // quote after "it" is passed over. A run never closed takes the rest of the script.
    for (qsizetype j = q + 3; j + 1 < s.size(); ++j) {
        if (s.at(j) == close && s.at(j + 1) == QLatin1Char('\''))
            return j + 2;
    }
    return s.size();
}

// Index just past a quoted run or a comment starting at i, or i when none starts there.
qsizetype skipQuotedOrComment(const QString &s, qsizetype i)
{
    if (const qsizetype j = skipAlternativeQuote(s, i); j > i)
        return j;
    const QChar c = s.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < s.size()) {
            if (s.at(j) == c) {
                // A doubled quote stands for one inside the run, so 'it''s' is a single run.
                if (j + 1 < s.size() && s.at(j + 1) == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return s.size();
    }
    if (c == QLatin1Char('-') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('-')) {
        const qsizetype nl = s.indexOf(QLatin1Char('\n'), i);
        // Stops before the line break, so that the main loop sees it and can recognise a '/' on
        // the next line.
        return nl < 0 ? s.size() : nl;
    }
    if (c == QLatin1Char('/') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? s.size() : end + 2;
    }
    return i;
}

// Blanks around the '/' are allowed, including the carriage return of a Windows line end. Sets
// lineEnd to the line break, or to the script's end, whatever the answer.
bool isSlashLine(const QString &s, qsizetype lineStart, qsizetype *lineEnd)
{
    qsizetype e = s.indexOf(QLatin1Char('\n'), lineStart);
    if (e < 0)
        e = s.size();
    *lineEnd = e;
    return QStringView(s).mid(lineStart, e - lineStart).trimmed() == QLatin1String("/");
}

} // namespace

QStringList splitSqlScript(const QString &script)
{
    QStringList out;
    QString current;
    const auto flush = [&] {
        const QString t = current.trimmed();
        // Blank text is dropped, so the '/' after a finished statement or a doubled ';' adds no
        // empty one.
        if (!t.isEmpty())
            out << t;
        current.clear();
    };
    qsizetype i = 0;
    bool atLineStart = true;
    while (i < script.size()) {
        qsizetype lineEnd = 0;
        if (atLineStart && isSlashLine(script, i, &lineEnd)) {
            flush();
            // The slash line is left out of the text. atLineStart stays true, as the next index
            // begins a line; past the last line the index only ends the loop.
            i = lineEnd + 1;
            continue;
        }
        const qsizetype j = skipQuotedOrComment(script, i);
        if (j > i) {
            current += QStringView(script).mid(i, j - i);
            atLineStart = false;
            i = j;
            continue;
        }
        const QChar c = script.at(i);
        // A plain statement loses its ';', a block keeps its own: "SELECT 1 FROM DUAL; BEGIN p;
        // END;" and then a '/' line give "SELECT 1 FROM DUAL" and "BEGIN p; END;".
        if (c == QLatin1Char(';') && !startsBlock(current)) {
            flush();
        } else {
            current += c;
        }
        atLineStart = c == QLatin1Char('\n');
        ++i;
    }
    // The last statement may come without a ';' or '/'.
    flush();
    return out;
}
