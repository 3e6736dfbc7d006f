/*
 * Turns a number into fixed-point text by rounding its decimal digits as characters and not by
 * binary arithmetic. fixedHalfAway has decompose split the magnitude into digits and a power of
 * ten, roundTo cut them at the wanted place, and then lays them out around the point and adds the
 * sign last.
 */
#include "format/DecimalText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kfmt {

namespace {

constexpr int significantDigits = 18;

// The magnitude's significant digits and the power of ten of the first of them.
struct Digits
{
    std::string digits;
    int exponent = 0;
};

// 1234.5 prints as 1.2345...e+03 and gives the digits 12345 followed by zeros, with exponent 3.
// Skipping whatever is no digit also skips the decimal point, whichever character the C locale
// uses.
Digits decompose(long double magnitude)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", significantDigits - 1, magnitude);
    Digits d;
    for (const char *p = buffer; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            d.digits.push_back(*p);
    }
    const char *e = std::strchr(buffer, 'e');
    d.exponent = e ? std::atoi(e + 1) : 0;
    return d;
}

// Keeps the first `keep` digits, rounding the rest half away from zero.
void roundTo(Digits &d, int keep)
{
    // 9.96 with one decimal becomes 0996..., is cut to 099 and carries to 100; the exponent, now
    // 1, makes that 10.0.
    d.digits.insert(d.digits.begin(), '0'); // room for a carry
    ++d.exponent;
    ++keep;
    if (keep >= int(d.digits.size()))
        return;
    const bool up = keep >= 0 && d.digits[keep] >= '5';
    d.digits.resize(std::max(keep, 0));
    for (int i = keep - 1; up && i >= 0; --i) {
        if (d.digits[i] == '9') {
            d.digits[i] = '0';
        } else {
            ++d.digits[i];
            break;
        }
    }
}

} // namespace

QString fixedHalfAway(long double value, int decimals)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e20L) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.19Le", value);
        return QString::fromLatin1(buffer);
    }
    decimals = std::max(decimals, 0);
    Digits d = decompose(std::fabs(value));
    // The digits to keep are those before the point plus the decimals. For 0.004 with one decimal
    // this is -1, so no digit is left and the text is 0.0.
    roundTo(d, d.exponent + 1 + decimals);
    // d.digits[i] stands for 10^(exponent - i).
    const auto digitAt = [&](int power) {
        const int i = d.exponent - power;
        return i >= 0 && i < int(d.digits.size()) ? d.digits[i] : '0';
    };
    std::string text;
    for (int power = std::max(d.exponent, 0); power >= 0; --power) {
        if (!text.empty() || digitAt(power) != '0' || power == 0)
            text.push_back(digitAt(power));
    }
    if (decimals > 0) {
        text.push_back('.');
        for (int power = -1; power >= -decimals; --power)
            text.push_back(digitAt(power));
    }
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    if (value < 0 && !zero)
        text.insert(text.begin(), '-');
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace kfmt
