#pragma once

#include <QChar>
#include <QString>

#include <Qt>

// The text rules of the numeric edit, apart from any widget.
namespace numedit {

// The edit's text and selection; with nothing selected selStart is the caret.
struct EditState
{
    QString text;
    int selStart = 0;
    int selLength = 0;

    bool operator==(const EditState &) const = default;
};

struct KeyResult
{
    EditState state;         // the text and caret after the key
    bool refused = false;    // dropped with a beep
    bool passToEdit = false; // a control key the edit handles itself (copy, paste, cut, backspace)
};

// The characters of the control keys the filter lets through.
inline constexpr char16_t ctrlC = 3;
inline constexpr char16_t backspace = 8;
inline constexpr char16_t ctrlV = 22;
inline constexpr char16_t ctrlX = 24;

// The number in a text: its digits and the first decimal separator; every other character
// is dropped. Negative when the text starts with a minus sign and holds more than "0".
long double textToValue(const QString &text, QChar decimalSeparator);

// Exactly `decimals` digits after the separator, a leading minus when negative, no
// thousands separators; at most 20 significant digits before falling back to an exponent.
QString formatFixed(long double value, int decimals, QChar decimalSeparator);
// The fixed format for editing, with more decimals than `decimals` only where fewer would
// change the value (a text set with more of them): entering the edit never alters the number.
QString plainTextKeeping(long double value, int decimals, QChar decimalSeparator);
// The fixed format with thousands separators.
QString formatNumber(long double value, int decimals, QChar decimalSeparator, QChar thousandSeparator);

// The key filter: what typing one character does to the edit.
KeyResult applyKey(const EditState &state, QChar key, int decimals, QChar decimalSeparator);

// Where the painted text starts: left at the margin, right ending a pixel and the margin
// before the right edge (exclusive), centred by integer division.
int paintedTextX(Qt::Alignment alignment, int left, int right, int textWidth, int margin);

// Whether the value lies in the range; both limits 0 means no range.
bool inRange(long double value, long double minValue, long double maxValue);

} // namespace numedit
