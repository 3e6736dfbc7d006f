#pragma once

#include "db/Value.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace kui {

struct FormatSettings;

// Display formats of grids and data controls, with the application's separators.
//
// Numbers: "0" is a digit always shown, "#" a digit shown when significant, the first "."
// places the decimal separator, a "," before it turns thousands separators on; text in
// quotes and any other character before or after the digits is copied. Up to three sections split by ";" format
// positive, negative and zero values; without a negative section the sign is written
// before the number. Examples: "##,###,##0.0", "0.00", "#,##0;(#,##0);-".
QString formatFloat(double value, const QString &format);
QString formatFloat(double value, const QString &format, const FormatSettings &settings);

// Date-times: d dd ddd dddd, m mm mmm mmmm (minutes right after an hour), yy yyyy, h hh,
// n nn, s ss, z zzz, am/pm, "/" and ":" as the separators, quoted text copied.
// Example: "dd/mm/yyyy hh:mm".
QString formatDateTime(const QDateTime &value, const QString &format);
QString formatDateTime(const QDateTime &value, const QString &format, const FormatSettings &settings);

// A field value as a control or grid shows it: null is empty; numbers and date-times use
// the format when one is given, else their plain text with the application's decimal
// separator and dates as dd/mm/yyyy (with the time when there is one).
QString displayText(const kdb::Value &value, const QString &format = {});

// The text an edit control shows for editing: as displayText without a format.
QString editText(const kdb::Value &value);

// A number typed with the settings' separators: an optional leading minus, the integer digits,
// then the decimal separator and the decimals. Thousands separators are optional, but where
// they stand every group after the first has three digits, so "1.23" with a decimal comma is
// no number rather than a number a thousand times smaller. Blanks around the text are ignored;
// anything else malformed, or a text without digits, reads as no number.
std::optional<double> readFloat(const QString &text, const FormatSettings &settings);

} // namespace kui
