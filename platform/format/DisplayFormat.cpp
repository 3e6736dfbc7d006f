/*
 * Turns values into the text the screens show and reads typed numbers back. displayText picks the
 * path by the value's kind: numbers with a format go through formatFloat, which chooses a section
 * of the format, parses it into a pattern and fills in the digits; date-times go through
 * formatDateTime, which walks the format run by run. readFloat goes the other way and is strict
 * about where separators may stand. The overloads without settings use those of formatSettings().
 */
#include "format/DisplayFormat.h"

#include "format/DecimalText.h"
#include "format/FormatSettings.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace kui {

namespace {

// Splits at the separator character outside quoted text.
QStringList splitSections(const QString &format)
{
    // There is at least one section, even for an empty format. The quotes stay in the text,
    // because parseSection needs them to tell literals from digit places.
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

// One section of a number format, reduced to what the digits need.
struct NumberPattern
{
    QString prefix;
    QString suffix;
    int integerZeros = 0;
    int decimalZeros = 0;
    int decimalDigits = 0;
    bool thousands = false;
    bool hasDigits = false;
};

// Literals go to the prefix until the first digit place and to the suffix after it. "R$ #,##0.00"
// gives the prefix "R$ ", one integer zero, two decimal digits, both of them zeros, and thousands
// groups.
NumberPattern parseSection(const QString &section)
{
    NumberPattern p;
    bool afterPoint = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (p.hasDigits ? p.suffix : p.prefix).append(c);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            p.hasDigits = true;
            // Only what follows the last digit place is the suffix, so literals standing between
            // digit places are dropped.
            p.suffix.clear();
            if (afterPoint) {
                ++p.decimalDigits;
                p.decimalZeros += c == QLatin1Char('0') ? 1 : 0;
            } else if (c == QLatin1Char('0')) {
                ++p.integerZeros;
            }
        } else if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            p.thousands = true;
        } else {
            (p.hasDigits ? p.suffix : p.prefix).append(c);
        }
    }
    return p;
}

QString groupThousands(const QString &digits, QChar separator)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes where the digits left are a multiple of three: for 1234567, before the
        // 2 and before the 5.
        if (i > 0 && (n - i) % 3 == 0)
            out.append(separator);
        out.append(digits[i]);
    }
    return out;
}

QString formatDigits(double magnitude, const NumberPattern &p, const FormatSettings &s)
{
    const QString fixed = kfmt::fixedHalfAway(magnitude, p.decimalDigits);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? fixed : fixed.left(point);
    QString fraction = point < 0 ? QString() : fixed.mid(point + 1);
    // The number was rounded to the most decimals the pattern allows; zeros beyond the required
    // ones now go. With "0.0#", 2.50 becomes 2.5 and 2.00 becomes 2.0.
    while (fraction.size() > p.decimalZeros && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Without a required integer digit the lone zero is left out: 0.5 with "#.##" shows as the
    // separator and a 5.
    if (integer == QLatin1String("0") && p.integerZeros == 0)
        integer.clear();
    // Padding comes before grouping so that the added zeros are grouped too: 7 with "0,000" is
    // padded to 0007 and then split after the first zero.
    while (integer.size() < p.integerZeros)
        integer.prepend(QLatin1Char('0'));
    if (p.thousands)
        integer = groupThousands(integer, s.thousandSeparator);
    return fraction.isEmpty() ? integer : integer + s.decimalSeparator + fraction;
}

bool allZero(const QString &digits)
{
    for (const QChar c : digits)
        if (c.isDigit() && c != QLatin1Char('0'))
            return false;
    return true;
}

} // namespace

QString formatFloat(double value, const QString &format)
{
    return formatFloat(value, format, formatSettings());
}

QString formatFloat(double value, const QString &format, const FormatSettings &settings)
{
    const QStringList sections = splitSections(format);
    int chosen = 0;
    // Sections are for positive, negative and zero values, in this order; an empty or absent one
    // falls back to the first. The choice goes by the value itself, before rounding.
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty())
        chosen = 1;
    else if (value == 0 && sections.size() > 2 && !sections[2].isEmpty())
        chosen = 2;
    const NumberPattern p = parseSection(sections[chosen]);
    // A section of literals alone shows just those: with "0.00;;'-'" a zero appears as a dash.
    if (!p.hasDigits)
        return p.prefix + p.suffix;
    const QString digits = formatDigits(std::fabs(value), p, settings);
    // The negative section brings its own marks, so -1.5 with "0.00;(0.00)" is (1.50) without a
    // minus. In the first section the minus is left out when the digits round to zero, as for
    // -0.001 with "0.00".
    const bool sign = value < 0 && chosen == 0 && !allZero(digits);
    return (sign ? QStringLiteral("-") : QString()) + p.prefix + digits + p.suffix;
}

namespace {

// The run of one letter at position i, case-insensitive.
int runLength(const QString &f, int i)
{
    const QChar c = f[i].toLower();
    int n = 1;
    while (i + n < f.size() && f[i + n].toLower() == c)
        ++n;
    return n;
}

QString pad(int v, int width)
{
    return QString::number(v).rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString formatDateTime(const QDateTime &value, const QString &format)
{
    return formatDateTime(value, format, formatSettings());
}

namespace {

// One run of a letter (dd, mmmm, hh ...) of a date-time format, or a null text when the
// letter is no format letter.
QString dateTimeToken(QChar letter, int n, const QDateTime &value, bool minutes, bool twelveHour)
{
    // Day and month names are in Brazilian Portuguese whatever the settings say.
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    const QDate d = value.date();
    const QTime t = value.time();
    const auto pick = [n](const QString &one, const QString &two, const QString &three, const QString &four) {
        return n == 1 ? one : n == 2 ? two : n == 3 ? three : four;
    };
    switch (letter.toLower().unicode()) {
    case 'd':
        return pick(QString::number(d.day()), pad(d.day(), 2), locale.dayName(d.dayOfWeek(), QLocale::ShortFormat),
                    locale.dayName(d.dayOfWeek(), QLocale::LongFormat));
    case 'm':
        // One or two letters right after the hours mean minutes; three or more are a month name
        // even there.
        if (minutes && n <= 2)
            return n == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
        return pick(QString::number(d.month()), pad(d.month(), 2), locale.monthName(d.month(), QLocale::ShortFormat),
                    locale.monthName(d.month(), QLocale::LongFormat));
    case 'y': return n <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
    case 'h': {
        // Maps 0 to 12, 12 to 12 and 13 to 1.
        const int h = twelveHour ? (t.hour() + 11) % 12 + 1 : t.hour();
        return n == 1 ? QString::number(h) : pad(h, 2);
    }
    case 'n': return n == 1 ? QString::number(t.minute()) : pad(t.minute(), 2);
    case 's': return n == 1 ? QString::number(t.second()) : pad(t.second(), 2);
    case 'z': return n == 1 ? QString::number(t.msec()) : pad(t.msec(), 3);
    // The null text tells formatDateTime to copy the letters as they stand, which an empty but
    // non-null text would not.
    default: return {};
    }
}

} // namespace

QString formatDateTime(const QDateTime &value, const QString &format, const FormatSettings &settings)
{
    if (!value.isValid())
        return {};
    // Looked up beforehand, because the hours usually come before the marker that makes them
    // twelve-hour.
    const bool twelveHour = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive);
    QString out;
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(c, i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            // A quote that is not closed runs to the end of the format.
            i = end < 0 ? int(format.size()) : int(end) + 1;
        } else if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += value.time().hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            // The marker is tested before single letters; otherwise its m would be read as a
            // month.
            i += 5;
        } else if (c.isLetter()) {
            const int n = runLength(format, i);
            const QString token = dateTimeToken(c, n, value, afterHour, twelveHour);
            out += token.isNull() ? format.mid(i, n) : token;
            // Only letter runs change this, so the separator in "hh:mm" does not part the minutes
            // from the hour. In "hh:mm dd/mm" the second mm follows a day and is the month.
            afterHour = c.toLower() == QLatin1Char('h');
            i += n;
        } else {
            out += c == QLatin1Char('/') ? settings.dateSeparator : c == QLatin1Char(':') ? settings.timeSeparator : c;
            ++i;
        }
    }
    return out;
}

QString displayText(const kdb::Value &value, const QString &format)
{
    switch (value.kind()) {
    case kdb::Value::Kind::Null: return {};
    case kdb::Value::Kind::Float:
    case kdb::Value::Kind::Integer: {
        if (!format.isEmpty())
            return formatFloat(value.toDouble(), format);
        QString text = value.toString();
        // Without a format the number keeps the digits toString gives it; only the decimal point
        // is changed.
        return text.replace(QLatin1Char('.'), formatSettings().decimalSeparator);
    }
    case kdb::Value::Kind::DateTime:
        // The stored date and time, as the wall clock said them.
        return format.isEmpty() ? value.toString() : formatDateTime(value.toDateTime().toQDateTime(Qt::UTC), format);
    case kdb::Value::Kind::Bytes: return QStringLiteral("(BLOB)");
    default: return value.toString();
    }
}

QString editText(const kdb::Value &value)
{
    return displayText(value);
}

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Copies the integer digits from position i up to the decimal separator into plain, checking
// the thousands groups; false when they are malformed.
bool readIntegerPart(const QString &t, qsizetype &i, QString &plain, const FormatSettings &s)
{
    int group = 0;
    bool grouped = false;
    // Stops at the decimal separator and leaves i there for readFloat.
    for (; i < t.size() && t[i] != s.decimalSeparator; ++i) {
        if (isAsciiDigit(t[i])) {
            plain.append(t[i]);
            // The first group may have one to three digits and the later ones exactly three:
            // 1.234.567 passes with "." as the separator, while 1234.567 and 12.34 are refused.
            ++group;
        } else if (t[i] == s.thousandSeparator && group > 0 && group <= 3 && (!grouped || group == 3)) {
            grouped = true;
            group = 0;
        } else {
            return false;
        }
    }
    return !grouped || group == 3;
}

} // namespace

std::optional<double> readFloat(const QString &text, const FormatSettings &settings)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    QString plain;
    // Only a minus is taken as a sign; a leading plus is refused as a character that is no digit.
    if (i < t.size() && t[i] == QLatin1Char('-'))
        plain.append(t[i++]);
    if (!readIntegerPart(t, i, plain, settings))
        return std::nullopt;
    // False for an empty text or a lone minus. Digits after the decimal separator make up for
    // missing integer ones, so ",5" reads as 0.5 where the comma is the separator.
    bool hasDigits = plain.size() > (plain.startsWith(QLatin1Char('-')) ? 1 : 0);
    if (i < t.size()) {
        plain.append(QLatin1Char('.'));
        // A decimal separator with nothing after it is refused.
        if (++i == t.size())
            return std::nullopt;
        for (; i < t.size(); ++i) {
            if (!isAsciiDigit(t[i]))
                return std::nullopt;
            plain.append(t[i]);
        }
        hasDigits = true;
    }
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!hasDigits || !ok)
        return std::nullopt;
    return value == 0 ? 0.0 : value; // no "-0"
}

} // namespace kui
