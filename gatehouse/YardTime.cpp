/*
 * Turns day numbers into whole minutes, and minutes into a colour level or a short text. Settings
 * are first read one by one and then checked as a pair, so thresholdsFrom always returns a red
 * above the amber. durationText uses the same limits and units as durationColumn in the SQL, and
 * the two must change together.
 */
#include "gatehouse/YardTime.h"

#include <cmath>

namespace yard {

namespace {

constexpr qint64 minutesPerHour = 60;
constexpr qint64 minutesPerDay = 1440;
// Dates travel as day numbers: a few milliseconds absorb the rounding of their fractions,
// as the statements' "+ 0.0001" minute does.
constexpr double roundingMinutes = 0.0001;

int minutesSetting(const QString &text, int fallback)
{
    bool ok = false;
    const int minutes = text.trimmed().toInt(&ok);
    return ok && minutes > 0 ? minutes : fallback;
}

} // namespace

Thresholds thresholdsFrom(const QString &amberText, const QString &redText)
{
    Thresholds t{minutesSetting(amberText, defaultAmberMinutes), minutesSetting(redText, defaultRedMinutes)};
    // Amber 60 with red 50 becomes 60 and 240. Amber 300 with red 200 still fails after red takes
    // 240, so the pair becomes 120 and 240.
    if (t.red <= t.amber)
        t.red = defaultRedMinutes;
    if (t.red <= t.amber)
        t = Thresholds{};
    return t;
}

Thresholds thresholdsFrom(const kdb::ConnectionParameters &params)
{
    return thresholdsFrom(params.value(amberSetting), params.value(redSetting));
}

Level levelOf(qint64 minutes, const Thresholds &thresholds)
{
    // Red is tested first because such minutes also pass the amber test.
    if (minutes >= thresholds.red)
        return Level::Red;
    if (minutes >= thresholds.amber)
        return Level::Amber;
    return Level::Normal;
}

qint64 minutesBetween(double fromDays, double toDays)
{
    const double minutes = std::floor((toDays - fromDays) * double(minutesPerDay) + roundingMinutes);
    return minutes > 0 ? qint64(minutes) : 0;
}

QString durationText(qint64 minutes)
{
    if (minutes < minutesPerHour)
        return QStringLiteral("%1 min").arg(std::max<qint64>(minutes, 0));
    if (minutes < minutesPerDay) {
        const qint64 rest = minutes % minutesPerHour;
        const QString hours = QStringLiteral("%1 h").arg(minutes / minutesPerHour);
        return rest == 0 ? hours : hours + QStringLiteral(" %1 min").arg(rest);
    }
    // The operators run left to right: 4560 % 1440 is 240, and 240 / 60 gives 4 hours.
    const qint64 hours = minutes % minutesPerDay / minutesPerHour;
    const QString days = QStringLiteral("%1 d").arg(minutes / minutesPerDay);
    return hours == 0 ? days : days + QStringLiteral(" %1 h").arg(hours);
}

} // namespace yard
