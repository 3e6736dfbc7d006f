#pragma once

#include <QString>

namespace kfmt {

// The fixed-point text of a number with `decimals` digits after a '.' separator, rounded
// the way the enterprise system's number formatting rounds: on the number's 18 significant
// decimal digits, halves away from zero (2.5 -> "3", -0.125 -> "-0.13" with two). No
// thousands separators; no minus sign when the rounded text is zero. Numbers of 1e20 or
// more in magnitude, infinities and NaN come back as the exponent text.
QString fixedHalfAway(long double value, int decimals);

} // namespace kfmt
