#pragma once

#include <QDate>
#include <QDateTime>

#include <cmath>

// The enterprise's dates: days since 30/12/1899 00:00 of the local wall clock, the fraction
// being the time of day, so that Oracle's date arithmetic holds on the stored numbers. The
// one conversion between such numbers and dates; every reader and writer goes through it.
namespace kdb {

inline QDate dayNumberEpoch()
{
    return QDate(1899, 12, 30);
}

// The day number of a date and a time of day given in units (unitsPerDay of them a day).
inline double dayNumberOf(const QDate &date, qint64 units = 0, qint64 unitsPerDay = 86400000)
{
    return double(dayNumberEpoch().daysTo(date)) + double(units) / double(unitsPerDay);
}

inline double dayNumberOf(const QDateTime &dt)
{
    return dayNumberOf(dt.date(), dt.time().isValid() ? dt.time().msecsSinceStartOfDay() : 0);
}

// Whole seconds, as the server's clock gives them.
inline double dayNumberToTheSecond(const QDateTime &dt)
{
    return dayNumberOf(dt.date(), dt.time().msecsSinceStartOfDay() / 1000, 86400);
}

// A day number as its date and its time of day in whole units, rounded; a time that rounds
// to midnight belongs to the next day. The time always counts forward from the day's start.
struct DayAndTime
{
    QDate date;
    qint64 units = 0;
};

inline DayAndTime splitDayNumber(double days, qint64 unitsPerDay)
{
    const double whole = std::floor(days);
    qint64 units = std::llround((days - whole) * double(unitsPerDay));
    qint64 day = qint64(whole);
    if (units >= unitsPerDay) {
        ++day;
        units -= unitsPerDay;
    }
    return {dayNumberEpoch().addDays(day), units};
}

// Wall-clock time of the stored day, not elapsed time: a day with a clock change still
// reads back the time that was stored.
inline QDateTime dateTimeOfDayNumber(double days)
{
    const DayAndTime split = splitDayNumber(days, 86400000);
    return QDateTime(split.date, QTime::fromMSecsSinceStartOfDay(int(split.units)));
}

} // namespace kdb
