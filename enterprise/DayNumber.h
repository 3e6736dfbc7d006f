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
    const double days = std::floor(value);
    const qint64 msecs = std::llround((value - days) * 86400000.0);
    return QDateTime(dayNumberEpoch().addDays(qint64(days)), QTime(0, 0)).addMSecs(msecs);
}

} // namespace enterprise
