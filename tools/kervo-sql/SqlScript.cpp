#include "SqlScript.h"

#include <QRegularExpression>

namespace {

bool startsBlock(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(BEGIN|DECLARE)\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

// Index just past a quoted run or a comment starting at i, or i when none starts there.
qsizetype skipQuotedOrComment(const QString &s, qsizetype i)
{
    const QChar c = s.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < s.size()) {
            if (s.at(j) == c) {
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
        return nl < 0 ? s.size() : nl;
    }
    if (c == QLatin1Char('/') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? s.size() : end + 2;
    }
    return i;
}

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
        if (c == QLatin1Char(';') && !startsBlock(current)) {
            flush();
        } else {
            current += c;
        }
        atLineStart = c == QLatin1Char('\n');
        ++i;
    }
    flush();
    return out;
}
