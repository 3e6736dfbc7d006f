#pragma once

#include <QDateTime>

#include <cmath>

// Dates are kept as days since 30/12/1899 00:00 in local time, the fraction being the time
// of day, so Oracle date arithmetic holds on the stored numbers as written.
namespace enterprise {

inline QDate dayNumberEpoch()
{
    return QDate(1899, 12, 30);
}

inline double toDayNumber(const QDateTime &dt)
{
    const qint64 days = dayNumberEpoch().daysTo(dt.date());
    return double(days) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

inline double toDayNumber(const QDate &d)
{
    return double(dayNumberEpoch().daysTo(d));
}

// Whole seconds, as the server clock gives them.
inline double toDayNumberSeconds(const QDateTime &dt)
{
    const qint64 days = dayNumberEpoch().daysTo(dt.date());
    return double(days) + (dt.time().msecsSinceStartOfDay() / 1000) / 86400.0;
}

inline QDateTime fromDayNumber(double value)
{
    // Wall-clock time of the stored day, not elapsed time: a day with a clock change still
    // reads back the time that was stored.
    qint64 days = qint64(std::floor(value));
    qint64 msecs = std::llround((value - double(days)) * 86400000.0);
    if (msecs >= 86400000) {
        ++days;
        msecs -= 86400000;
    }
    return QDateTime(dayNumberEpoch().addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

} // namespace enterprise
