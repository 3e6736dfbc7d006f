// The grids' display formats in the spreadsheet's own terms. Number formats read alike in
// both, apart from quoting; date-time formats differ in the minutes (n), the milliseconds
// (z) and the twelve-hour marker.
#include "export/SheetExport.h"

namespace kexp {

namespace {

int letterRun(const QString &format, qsizetype i)
{
    int n = 1;
    while (i + n < format.size() && format[i + n].toLower() == format[i].toLower())
        ++n;
    return n;
}

// Quoted text from position i (either quote), appended in double quotes; returns the position
// after it.
qsizetype copyQuoted(const QString &format, qsizetype i, QString &out)
{
    const QChar quote = format[i];
    qsizetype end = format.indexOf(quote, i + 1);
    if (end < 0)
        end = format.size();
    QString text = format.mid(i + 1, end - i - 1);
    out += QLatin1Char('"') + text.remove(QLatin1Char('"')) + QLatin1Char('"');
    return std::min(end + 1, format.size());
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// A character the spreadsheet shows as itself outside quotes; any other is escaped.
bool isPlainLiteral(QChar c)
{
    return QStringView(u" $-+/():!^&'~{}<>=,.").contains(c);
}

void appendLiteral(QChar c, QString &out)
{
    if (!isPlainLiteral(c))
        out += QLatin1Char('\\');
    out += c;
}

// Whether the format places digits (outside quotes): then it is a number format.
bool isNumberFormat(const QString &format)
{
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (isQuote(format[i])) {
            const qsizetype end = format.indexOf(format[i], i + 1);
            if (end < 0)
                return false;
            i = end;
        } else if (format[i] == QLatin1Char('0') || format[i] == QLatin1Char('#')) {
            return true;
        }
    }
    return false;
}

QString numberFormat(const QString &format)
{
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (isQuote(c)) {
            i = copyQuoted(format, i, out);
            continue;
        }
        const bool exponent = (c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < format.size() &&
                              (format[i + 1] == QLatin1Char('+') || format[i + 1] == QLatin1Char('-'));
        if (exponent) {
            out += format.mid(i, 2);
            i += 2;
            continue;
        }
        if (QStringView(u"0#.,;%").contains(c))
            out += c;
        else
            appendLiteral(c, out);
        ++i;
    }
    return out;
}

// One run of a date-time letter in the spreadsheet's terms; null when the letter is none.
QString dateToken(QChar letter, int n, bool afterHour, bool afterSecondsPoint)
{
    switch (letter.toLower().unicode()) {
    case 'd': return n <= 4 ? QString(n, QLatin1Char('d')) : QStringLiteral("dd/mm/yyyy");
    case 'm':
        if (afterHour && n <= 2)
            return QString(n, QLatin1Char('m'));
        return QString(std::min(n, 4), QLatin1Char('m'));
    case 'n': return n == 1 ? QStringLiteral("m") : QStringLiteral("mm");
    case 'y': return n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case 'h': return n == 1 ? QStringLiteral("h") : QStringLiteral("hh");
    case 's': return n == 1 ? QStringLiteral("s") : QStringLiteral("ss");
    // Milliseconds exist only as decimals of the seconds.
    case 'z': return afterSecondsPoint ? QStringLiteral("000") : QStringLiteral("");
    default: return {};
    }
}

QString dateTimeFormat(const QString &format)
{
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (isQuote(c)) {
            i = copyQuoted(format, i, out);
        } else if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += QLatin1String("AM/PM");
            i += 5;
        } else if (c.isLetter() && c.unicode() < 128) {
            const int n = letterRun(format, i);
            const QString token = dateToken(c, n, afterHour, out.endsWith(QLatin1String("s.")));
            if (token.isNull()) {
                for (int k = 0; k < n; ++k)
                    appendLiteral(format[i + k], out);
            } else {
                out += token;
            }
            afterHour = c.toLower() == QLatin1Char('h');
            i += n;
        } else {
            appendLiteral(c, out);
            ++i;
        }
    }
    return out;
}

} // namespace

QString spreadsheetFormat(const QString &displayFormat)
{
    if (displayFormat.isEmpty())
        return {};
    return isNumberFormat(displayFormat) ? numberFormat(displayFormat) : dateTimeFormat(displayFormat);
}

} // namespace kexp
