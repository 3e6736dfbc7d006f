#pragma once

namespace krep {

// Reports are designed either in screen pixels at 96 dots per inch (the banded writer's
// unit) or in millimetres; pages are laid out in millimetres.
enum class Unit { Pixels, Millimetres };

inline constexpr double mmPerInch = 25.4;
inline constexpr double designDpi = 96.0;
inline constexpr double mmPerPixel = mmPerInch / designDpi;

constexpr double toMm(double value, Unit unit)
{
    return unit == Unit::Pixels ? value * mmPerPixel : value;
}

constexpr double fromMm(double mm, Unit unit)
{
    return unit == Unit::Pixels ? mm / mmPerPixel : mm;
}

} // namespace krep
