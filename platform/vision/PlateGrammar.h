#pragma once

#include <QString>

#include <optional>

namespace kvis {

// The two plate formats of Brazilian vehicles: the old one, three letters and four digits
// (ABC1234), and the Mercosul one, three letters, a digit, a letter or digit and two digits
// (ABC1D23).
enum class PlateFormat { Old, Mercosul };

// What a reading of a plate's characters makes of them: the plate in upper case without
// separators, with the characters that look alike (O/0, I/1, B/8, S/5, Z/2, G/6) put right
// where its position wants a letter or a digit, and its format.
struct PlatePattern
{
    QString plate;
    PlateFormat format = PlateFormat::Old;
    // How many characters were swapped for their look-alike.
    int corrections = 0;
};

// The plate a text spells, or nothing when it fits neither format (or not the format given,
// when the plate's look told it). Blanks, hyphens and dots between the characters are dropped
// first; anything else that is not a letter or digit makes it no plate.
std::optional<PlatePattern> parsePlate(const QString &text, std::optional<PlateFormat> format = std::nullopt);

// The corrected plate alone.
std::optional<QString> correctPlate(const QString &text);

} // namespace kvis
