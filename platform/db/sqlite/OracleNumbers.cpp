/*
 * Turns doubles into decimal digits and back, so that rounding, truncation and number masks act on
 * decimal places instead of binary fractions. Decimal carries that work: of() splits a finite
 * double into sign, digits and point position, roundAt() cuts the digits in place, and its other
 * methods read the result out as a double or as the text on either side of the point. format()
 * lays those parts out by the NumberMask that parseMask() reads. NaN and the infinities have to be
 * dealt with before of(), which relies on finding an exponent.
 */
#include "db/sqlite/OracleNumbers.h"

#include "db/DbError.h"
#include "db/sqlite/OracleNls.h"

#include <QRegularExpression>

#include <cmath>

namespace kdb::OracleNumbers {

namespace {

// A decimal number: digits with the point after intDigits of them (intDigits may be
// negative or exceed the digits; missing positions are zeros).
struct Decimal
{
    bool negative = false;
    QByteArray digits;
    // 0.05 is digits "5" with -1 here, 1300 is "13" with 4.
    int intDigits = 1;

    static Decimal of(double v);
    void roundAt(int places, bool truncate);
    double toDouble() const;
    QByteArray integerPart() const;
    QByteArray fractionPart(int places) const;
};

Decimal Decimal::of(double v)
{
    Decimal d;
    d.negative = v < 0;
    if (v == 0) {
        d.digits = "0";
        d.negative = false;
        return d;
    }
    // One digit before the point and 14 after make the 15 significant ones: 123.45 gives
    // "1.23450000000000e+02", so digits "12345" and intDigits 3.
    const QByteArray s = QByteArray::number(std::fabs(v), 'e', 14);
    const qsizetype e = s.indexOf('e');
    d.digits = s.left(1) + s.mid(2, e - 2);
    d.intDigits = s.mid(e + 1).toInt() + 1;
    while (d.digits.size() > 1 && d.digits.endsWith('0'))
        d.digits.chop(1);
    return d;
}

void Decimal::roundAt(int places, bool truncate)
{
    // The index of the first digit dropped. Negative places reach left of the point: 1250 at -2 is
    // "125" with 4 integer digits, so two digits stay and the 5 rounds them up to 1300.
    const int keep = intDigits + places;
    if (keep >= digits.size())
        return;
    // A negative keep means the value lies below a tenth of the last place kept, so it cannot
    // round up and ends as zero.
    const bool up = !truncate && keep >= 0 && digits.at(keep) >= '5';
    digits.truncate(std::max(keep, 0));
    if (up) {
        int i = int(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            // The carry ran out of digits: 9.96 to one place goes from "99" to "00" to "100" and
            // gains an integer digit. It also serves an empty list, as when 0.05 to one place
            // becomes 0.1.
            digits.prepend('1');
            ++intDigits;
        }
    }
    // Zero has one form and no sign, so -0.4 rounded to a whole number is not shown as "-0".
    if (digits.isEmpty() || digits.count('0') == digits.size()) {
        digits = "0";
        intDigits = 1;
        negative = false;
    }
}

double Decimal::toDouble() const
{
    // The digits are read as a whole number with an exponent, "268e-2" for 2.68, which gives the
    // double nearest to the decimal.
    const QByteArray s = (negative ? "-" : "") + digits + 'e' + QByteArray::number(intDigits - int(digits.size()));
    return s.toDouble();
}

QByteArray Decimal::integerPart() const
{
    // Empty for any value below 1, zero included: text() relies on this to write ".5", and
    // format() to leave the mask to decide whether a 0 is shown.
    if (intDigits <= 0)
        return QByteArray();
    QByteArray r = digits.left(intDigits);
    r.append(QByteArray(std::max(0, intDigits - int(digits.size())), '0'));
    while (r.size() > 1 && r.startsWith('0'))
        r.remove(0, 1);
    return r == "0" ? QByteArray() : r;
}

// The first places digits after the point, zero-padded.
QByteArray Decimal::fractionPart(int places) const
{
    QByteArray r;
    for (int i = 0; i < places; ++i) {
        // Negative while still in the zeros between the point and the first digit: 0.05 gives
        // "05".
        const int at = intDigits + i;
        r.append(at >= 0 && at < digits.size() ? digits.at(at) : '0');
    }
    return r;
}

} // namespace

QString text(qint64 value)
{
    return QString::number(value);
}

QString text(double value)
{
    // A whole number of up to 15 digits is its own decimal digits.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    if (std::isnan(value))
        return QStringLiteral("Nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    const Decimal d = Decimal::of(value);
    // Outside this range the plain form would be mostly zeros, so the exponent form is used with
    // just the digits held: 1e45 gives "1E+45".
    if (d.intDigits > 40 || d.intDigits < -38)
        return QString::number(value, 'E', int(d.digits.size()) - 1).replace(QLatin1String("E+0"), QLatin1String("E+"));
    QByteArray frac = d.fractionPart(std::max(0, int(d.digits.size()) - d.intDigits));
    while (frac.endsWith('0'))
        frac.chop(1);
    QByteArray out = d.integerPart();
    if (!frac.isEmpty())
        out += nls::DecimalSeparator + frac;
    if (out.isEmpty())
        return QStringLiteral("0");
    return QString::fromLatin1((d.negative ? "-" : "") + out);
}

double round(double value, int places)
{
    if (!std::isfinite(value))
        return value;
    // 1.005 is stored slightly below itself, but its 15 digits end in the 5, so two places give
    // 1.01.
    Decimal d = Decimal::of(value);
    d.roundAt(places, false);
    return d.toDouble();
}

double trunc(double value, int places)
{
    if (!std::isfinite(value))
        return value;
    // Below a thousand million the 15 digits keep at least six decimals: only a value within
    // a millionth of the next whole number can read as that number, and any other truncates
    // to the whole number it holds (+ 0.0 turns -0 into 0).
    const double whole = std::trunc(value);
    if (places == 0 && std::fabs(value) < 1e9 && std::fabs(value - whole) < 1 - 1e-5)
        return whole + 0.0;
    // (0.1 + 0.7) * 10 is held as 7.999999999999999; its 15 digits read 8, so the result is 8
    // where std::trunc gives 7.
    Decimal d = Decimal::of(value);
    d.roundAt(places, true);
    return d.toDouble();
}

double parse(const QString &text, const QString &mask)
{
    QString t = text.trimmed();
    // The mask decides nothing else here: without a G or comma in it, "1,234" is refused below.
    if (mask.contains(u'G', Qt::CaseInsensitive) || mask.contains(u','))
        t.remove(QLatin1Char(nls::GroupSeparator));
    if (nls::DecimalSeparator != '.')
        t.replace(QLatin1Char(nls::DecimalSeparator), u'.');
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(t).hasMatch())
        throw Error(QStringLiteral("ORA-01722: invalid number"));
    return t.toDouble();
}

namespace {

struct NumberMask
{
    bool fillMode = false;
    enum class Sign { Leading, LeadingS, TrailingS, TrailingMinus } sign = Sign::Leading;
    QString integerPart; // 9 0 and group separators
    int decimals = 0;
    QString fraction; // 9 and 0
    bool hasPoint = false;
    int width = 0; // characters the mask takes
};

NumberMask parseMask(const QString &mask)
{
    NumberMask m;
    QString s = mask.toUpper();
    m.width = int(s.size());
    if (s.startsWith(QLatin1String("FM"))) {
        m.fillMode = true;
        s.remove(0, 2);
        m.width -= 2;
    }
    if (s.startsWith(u'S')) {
        m.sign = NumberMask::Sign::LeadingS;
        s.remove(0, 1);
    } else if (s.endsWith(u'S')) {
        m.sign = NumberMask::Sign::TrailingS;
        s.chop(1);
    } else if (s.endsWith(QLatin1String("MI"))) {
        // MI is two letters in the mask but one sign character in the output, hence the width
        // correction.
        m.sign = NumberMask::Sign::TrailingMinus;
        s.chop(2);
        m.width -= 1;
    }
    for (QChar c : s) {
        const bool digit = c == u'9' || c == u'0';
        if (!m.hasPoint && (digit || c == u',' || c == u'G')) {
            m.integerPart += c == u'G' ? u',' : c;
        } else if (!m.hasPoint && (c == u'.' || c == u'D')) {
            m.hasPoint = true;
        } else if (m.hasPoint && digit) {
            m.fraction += c;
        } else {
            // Also reached by a second point, a group separator after the point, or a sign element
            // left over inside the mask.
            throw Error(QStringLiteral("ORA-01481: invalid number format model"));
        }
    }
    m.decimals = int(m.fraction.size());
    return m;
}

// Digits right-aligned into the 9 and 0 positions; positions before the first digit and
// before the first 0 stay blank, and so does a separator with nothing shown before it.
QString fillInteger(const QString &pattern, const QByteArray &digits, bool showZero)
{
    // Separators take no digit. The caller must have checked that the digits fit these positions,
    // or the last ones would be lost.
    int positions = 0;
    for (QChar c : pattern)
        positions += c != u',';
    const qsizetype firstZero = pattern.indexOf(u'0');
    QByteArray padded = QByteArray(std::max(0, positions - int(digits.size())), ' ') + digits;
    // A zero value has no integer digits, so a mask of 9s alone would come out blank without this.
    if (showZero && digits.isEmpty() && positions > 0 && firstZero < 0)
        padded[positions - 1] = '0';
    QString out;
    int slot = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u',') {
            out += out.isEmpty() || out.back() == u' ' ? u' ' : QChar(nls::GroupSeparator);
            continue;
        }
        const char d = padded.at(slot++);
        // firstZero is an index into the pattern, separators included, so it is compared with i
        // and not with slot. "0,000" with 42 gives "0,042"; "999,999" gives five blanks and "42".
        out += d == ' ' && firstZero >= 0 && i >= firstZero ? u'0' : QChar(d);
    }
    return out;
}

} // namespace

// Runs once per TO_CHAR call, so it scans the mask instead of building a pattern.
bool isNumberMask(const QString &mask)
{
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == u'"') {
            const qsizetype close = mask.indexOf(u'"', i + 1);
            // A quote that is never closed counts as an ordinary character, and the scan goes on
            // behind it.
            if (close >= 0) {
                i = close; // quoted text is a literal
                continue;
            }
        }
        if (c == u'9' || c == u'0')
            return true;
    }
    return false;
}

QString format(double value, const QString &mask)
{
    const NumberMask m = parseMask(mask);
    if (!std::isfinite(value)) // no mask has room for it: overflow, as for a large number
        return QString(m.width + 1, u'#');
    Decimal d = Decimal::of(value);
    // Rounding comes before the width check because a carry can add a digit: 99.6 under "99"
    // becomes 100 and overflows to "###".
    d.roundAt(m.decimals, false);
    const QByteArray intDigits = d.integerPart();
    int positions = 0;
    for (QChar c : m.integerPart)
        positions += c != u',';
    if (intDigits.size() > positions)
        return QString(m.width + 1, u'#');
    QString body = fillInteger(m.integerPart, intDigits, m.decimals == 0);
    if (m.hasPoint) {
        QString frac = QString::fromLatin1(d.fractionPart(m.decimals));
        if (m.fillMode) {
            // Fill mode drops trailing zeros at 9 positions only: 1.5 gives "1.5" under "FM990.99"
            // but "1.50" under "FM990.00". The point stays even when no decimals are left.
            while (!frac.isEmpty() && frac.endsWith(u'0') && m.fraction.at(frac.size() - 1) == u'9')
                frac.chop(1);
        }
        body += QChar(nls::DecimalSeparator) + frac;
    }
    const bool negative = d.negative;
    if (m.sign == NumberMask::Sign::TrailingS)
        body += negative ? u'-' : u'+';
    else if (m.sign == NumberMask::Sign::TrailingMinus)
        body += negative ? u'-' : u' ';
    else {
        // The added blank guarantees a place for the sign, even when digits fill the mask, so
        // first is at least 1. The sign then goes right before the first character shown: -42
        // under "9999" gives "  -42".
        body.prepend(u' ');
        int first = 0;
        while (first < body.size() && body.at(first) == u' ')
            ++first;
        const QChar sign = negative ? u'-' : m.sign == NumberMask::Sign::LeadingS ? u'+' : u' ';
        body[first - 1] = sign;
    }
    return m.fillMode ? body.trimmed() : body;
}

} // namespace kdb::OracleNumbers
