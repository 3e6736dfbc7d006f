/*
 * Holds the number edit's rules as functions on plain values, without a widget. applyKey takes the
 * text with its selection and answers with a new state, a refusal or the wish that the edit handle
 * the key itself. Parsing and formatting share one decimal separator, which the caller must pass
 * alike to both, or a formatted text will not read back as its value.
 */
#include "framework/NumEditRules.h"

#include "format/DecimalText.h"

#include <cmath>
#include <cstdio>

namespace numedit {

namespace {

bool isAccepted(QChar k)
{
    return k == QChar(ctrlC) || k == QChar(backspace) || k == QChar(ctrlV) || k == QChar(ctrlX) ||
           k == QLatin1Char(',') || k == QLatin1Char('-') || k == QLatin1Char('.') ||
           (k >= QLatin1Char('0') && k <= QLatin1Char('9'));
}

bool isControlKey(QChar k)
{
    return k == QChar(ctrlC) || k == QChar(backspace) || k == QChar(ctrlV) || k == QChar(ctrlX);
}

// An empty text counts as fully selected (0 equals 0), so a minus or a separator can be typed into
// an empty field.
bool allSelected(const EditState &s)
{
    return s.selLength == s.text.size();
}

// What the edit itself does with a typed character: it replaces the selection.
EditState typed(EditState s, QChar k)
{
    s.text.replace(s.selStart, s.selLength, QString(k));
    s.selStart += 1;
    s.selLength = 0;
    return s;
}

// Turns 5 into -5 and back, moving the cursor along with its digit. A zero value is left
// unchanged.
EditState toggledSign(EditState s, QChar sep)
{
    const long double v = textToValue(s.text, sep);
    if (v > 0) {
        s.text.prepend(QLatin1Char('-'));
        s.selStart += 1;
    } else if (v < 0) {
        s.text.remove(0, 1);
        s.selStart = std::max(0, s.selStart - 1);
    }
    return s;
}

KeyResult separatorKey(EditState s, QChar sep, int decimals)
{
    const qsizetype at = s.text.indexOf(sep);
    if (at >= 0) {
        // A second separator is not inserted; the cursor jumps behind the present one. In "12.50"
        // it goes from 1 to 3.
        s.selStart = int(at) + 1;
        s.selLength = 0;
        return {s};
    }
    // A separator typed inside the digits leaves at most `decimals` of them behind it.
    if (s.text.size() > s.selStart + decimals) {
        // With 2 decimals and the cursor at 1, "12345" is cut to "123" and then becomes "1.23".
        s.text.truncate(s.selStart + decimals);
        // The cut may have removed part of the selection, so its length is limited to what
        // remains.
        s.selLength = std::min<int>(s.selLength, int(s.text.size()) - s.selStart);
    }
    return {typed(s, sep)};
}

KeyResult refuse(const EditState &s)
{
    return {s, true, false};
}

} // namespace

long double textToValue(const QString &text, QChar decimalSeparator)
{
    // The leading zero makes an empty text read as 0. Other characters are skipped, so with a
    // point as separator "1,234.5" reads as 1234.5.
    QString digits = QStringLiteral("0");
    bool separatorSeen = false;
    for (const QChar c : text) {
        if (c.isDigit() && c.unicode() < 128) {
            digits.append(c);
        } else if (c == decimalSeparator && !separatorSeen) {
            digits.append(QLatin1Char('.'));
            separatorSeen = true;
        }
    }
    const long double value = std::strtold(digits.toLatin1().constData(), nullptr);
    // A lone "-" has added no digit, so it stays a plain zero.
    const bool negative = digits.size() > 1 && text.indexOf(QLatin1Char('-')) == 0;
    return negative ? -value : value;
}

QString formatFixed(long double value, int decimals, QChar decimalSeparator)
{
    return kfmt::fixedHalfAway(value, decimals).replace(QLatin1Char('.'), decimalSeparator);
}

QString plainTextKeeping(long double value, int decimals, QChar decimalSeparator)
{
    QString text = formatFixed(value, decimals, decimalSeparator);
    // Adds decimals until the text reads back as the same value, up to 18: with 2 decimals, a
    // value read from "1.2345" is shown with 4.
    for (int more = decimals + 1; more <= 18 && textToValue(text, decimalSeparator) != value; ++more)
        text = formatFixed(value, more, decimalSeparator);
    return text;
}

QString formatNumber(long double value, int decimals, QChar decimalSeparator, QChar thousandSeparator)
{
    QString fixed = formatFixed(value, decimals, decimalSeparator);
    // A text with an exponent is returned without grouping.
    if (fixed.contains(QLatin1Char('e')))
        return fixed;
    const int sign = fixed.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype sepAt = fixed.indexOf(decimalSeparator);
    const int intEnd = sepAt < 0 ? int(fixed.size()) : int(sepAt);
    QString out = fixed.left(sign);
    for (int i = sign; i < intEnd; ++i) {
        // In 1234567.89 separators go before the digits at 1 and 4, giving 1,234,567.89. The test
        // against sign prevents "-,123".
        if (i > sign && (intEnd - i) % 3 == 0)
            out.append(thousandSeparator);
        out.append(fixed[i]);
    }
    return out + fixed.mid(intEnd);
}

KeyResult applyKey(const EditState &state, QChar key, int decimals, QChar sep)
{
    QChar k = key;
    // Either key stands for the separator in use, so the keypad's point works with a decimal
    // comma.
    if (k == QLatin1Char(',') || k == QLatin1Char('.'))
        k = sep;
    if (!isAccepted(k))
        return refuse(state);
    const bool negative = textToValue(state.text, sep) < 0;
    // With the cursor before the minus sign, a typed digit would land in front of it, as in "5-3".
    if (negative && state.selStart == 0 && state.selLength == 0 && k != QLatin1Char('-'))
        return refuse(state);
    if (k == sep && decimals == 0)
        return refuse(state);
    if (isControlKey(k))
        return {state, false, true};
    // Over a full selection the minus starts a new number; otherwise it changes the sign of the
    // present one.
    if (k == QLatin1Char('-'))
        return {allSelected(state) ? typed(state, k) : toggledSign(state, sep)};
    if (k == sep && !allSelected(state))
        return separatorKey(state, sep, decimals);
    const qsizetype sepAt = state.text.indexOf(sep);
    // The decimals are full. At the end of the text the digit is refused; further left the last
    // digit makes room: "1.23" with the cursor at 2 and a typed 9 becomes "1.92".
    if (k.isDigit() && sepAt >= 0 && state.selStart > sepAt && state.selLength == 0 &&
        state.text.size() - sepAt - 1 >= decimals) {
        if (state.selStart >= state.text.size())
            return refuse(state);
        EditState s = state;
        s.text.chop(1);
        return {typed(s, k)};
    }
    return {typed(state, k)};
}

// right is the first pixel past the area. From 0 to 100 with a text of 30 and a margin of 2, x is
// 67 on the right, 35 centred and 2 on the left.
int paintedTextX(Qt::Alignment alignment, int left, int right, int textWidth, int margin)
{
    if (alignment & Qt::AlignRight)
        return right - textWidth - margin - 1;
    if (alignment & Qt::AlignHCenter)
        return (left + right - textWidth) / 2;
    return left + margin;
}

bool inRange(long double value, long double minValue, long double maxValue)
{
    // Two zeros mean that no range is set. Setting just a maximum of 10 gives the range 0 to 10,
    // both ends included.
    if (minValue == 0 && maxValue == 0)
        return true;
    return minValue <= value && value <= maxValue;
}

} // namespace numedit
