#include "vision/PlateGrammar.h"

#include <array>
#include <utility>

namespace kvis {

namespace {

enum class Slot { Letter, Digit, Either };

constexpr int plateLength = 7;

// The look-alike pairs: the letter and the digit it is taken for.
constexpr std::array<std::pair<char, char>, 6> lookAlikes{{
    {'O', '0'},
    {'I', '1'},
    {'B', '8'},
    {'S', '5'},
    {'Z', '2'},
    {'G', '6'},
}};

char asDigit(char c)
{
    for (const auto &[letter, digit] : lookAlikes)
        if (c == letter)
            return digit;
    return 0;
}

char asLetter(char c)
{
    for (const auto &[letter, digit] : lookAlikes)
        if (c == digit)
            return letter;
    return 0;
}

bool isLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text fitted to one format's slots; nothing when a character fits its slot in no way.
std::optional<PlatePattern> fit(const QByteArray &chars, const std::array<Slot, plateLength> &shape, PlateFormat format)
{
    PlatePattern pattern;
    pattern.format = format;
    pattern.plate.reserve(plateLength);
    for (int i = 0; i < plateLength; ++i) {
        char c = chars[i];
        const Slot slot = shape[std::size_t(i)];
        if (slot == Slot::Letter && !isLetter(c)) {
            c = asLetter(c);
            ++pattern.corrections;
        } else if (slot == Slot::Digit && !isDigit(c)) {
            c = asDigit(c);
            ++pattern.corrections;
        }
        if (c == 0)
            return std::nullopt;
        pattern.plate.append(QLatin1Char(c));
    }
    return pattern;
}

} // namespace

std::optional<PlatePattern> parsePlate(const QString &text, std::optional<PlateFormat> format)
{
    QByteArray chars;
    for (const QChar ch : text) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('-') || ch == QLatin1Char('.') || ch == QLatin1Char('\t'))
            continue;
        const QChar up = ch.toUpper();
        if (up.unicode() > 127 || !(isLetter(char(up.unicode())) || isDigit(char(up.unicode()))))
            return std::nullopt;
        chars.append(char(up.unicode()));
    }
    if (chars.size() != plateLength)
        return std::nullopt;

    using enum Slot;
    static constexpr std::array<Slot, plateLength> oldSlots{Letter, Letter, Letter, Digit, Digit, Digit, Digit};
    static constexpr std::array<Slot, plateLength> mercosulSlots{Letter, Letter, Letter, Digit, Letter, Digit, Digit};
    if (format)
        return fit(chars, *format == PlateFormat::Old ? oldSlots : mercosulSlots, *format);
    // The fifth character tells the formats apart: a letter is Mercosul, a digit the old
    // format. A look-alike there is read as what it shows.
    const char fifth = chars[4];
    if (isLetter(fifth) && asDigit(fifth) == 0)
        return fit(chars, mercosulSlots, PlateFormat::Mercosul);
    if (isDigit(fifth))
        return fit(chars, oldSlots, PlateFormat::Old);
    // A letter that looks like a digit: whichever format needs fewer corrections, the
    // Mercosul one (which takes the letter as it is) on a tie.
    auto mercosul = fit(chars, mercosulSlots, PlateFormat::Mercosul);
    auto old = fit(chars, oldSlots, PlateFormat::Old);
    if (mercosul && (!old || mercosul->corrections <= old->corrections))
        return mercosul;
    return old;
}

std::optional<QString> correctPlate(const QString &text)
{
    if (auto pattern = parsePlate(text))
        return pattern->plate;
    return std::nullopt;
}

} // namespace kvis
