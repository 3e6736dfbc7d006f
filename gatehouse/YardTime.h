#pragma once

#include "db/ConnectionParameters.h"

#include <QString>

// The yard board's reading of time: how long a vehicle has been inside (or how late it is),
// written for the gate staff, and the colour class that time earns. Widget-free, so that
// the rules are tested by themselves; the board's statements write the same text in SQL
// for the listing.
namespace yard {

// The installation settings that set the colour classes, in minutes inside.
inline constexpr QLatin1String amberSetting{"PATIO AMARELO MINUTOS"};
inline constexpr QLatin1String redSetting{"PATIO VERMELHO MINUTOS"};
inline constexpr int defaultAmberMinutes = 120;
inline constexpr int defaultRedMinutes = 240;

struct Thresholds
{
    int amber = defaultAmberMinutes;
    int red = defaultRedMinutes;
    bool operator==(const Thresholds &) const = default;
};

// The thresholds as typed in the settings. A value that is not a whole number of minutes
// above zero takes its default. A red threshold not above the amber one takes its default
// too; when even that is not above the amber one, both take theirs.
Thresholds thresholdsFrom(const QString &amberText, const QString &redText);
Thresholds thresholdsFrom(const kdb::ConnectionParameters &params);

enum class Level { Normal, Amber, Red };

// Normal below the amber threshold, amber from it, red from the red one.
Level levelOf(qint64 minutes, const Thresholds &thresholds);

// Whole minutes from one day number to a later one (days since 30/12/1899, the fraction the
// time of day); zero when the second is not later.
qint64 minutesBetween(double fromDays, double toDays);

// "45 min", "2 h 15 min", "2 h", "3 d 4 h", "3 d": the two largest units, the second left
// out when it is zero. A negative time is written as "0 min".
QString durationText(qint64 minutes);

} // namespace yard
