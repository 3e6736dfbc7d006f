#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The plant's shifts as the installation setting TURNOS lists them:
// "06:00-14:00;14:00-22:00;22:00-06:00", start and end of each shift in hours and minutes.
// A shift whose end is not after its start ends on the next day (22:00-06:00; 06:00-06:00
// lasts a whole day). Widget-free: the shift dialog and the tests read it.
namespace shifts {

struct Shift
{
    QTime start;
    QTime end;
    bool operator==(const Shift &) const = default;
};

// A shift of one day: from its start to its end, the end always after the start.
struct Period
{
    QDateTime start;
    QDateTime end;
    bool operator==(const Period &) const = default;
};

struct Setting
{
    QList<Shift> shifts;
    // Why the text was not taken (the default shifts stand in); empty when it was, or when
    // there was no text at all.
    QString problem;
};

QString defaultText();

// The shifts a setting's text lists, or the default ones with the reason (in the active
// language) when the text does not read: an item not in the form HH:MM-HH:MM, an hour past
// 23 or a minute past 59, no shift at all. Blanks around the items and an empty item (a
// trailing ";") are allowed.
Setting readSetting(const QString &text);

// The shift on the day it starts.
Period periodOf(const Shift &shift, const QDate &day);

// The shift that holds the moment (from its start, up to but not including its end) and
// the day it started: at 03:00 the night shift 22:00-06:00 of the day before. Without one
// that holds it, the first shift of that day.
struct Current
{
    int index = 0;
    QDate day;
};
Current currentShift(const QList<Shift> &shifts, const QDateTime &moment);

// "06:00 às 14:00", in the active language.
QString caption(const Shift &shift);

} // namespace shifts

// What the shift dialog chose: the period, the shift it came from and the companies.
struct ShiftChoice
{
    shifts::Period period;
    // "06:00 às 14:00"; empty for a period typed freely.
    QString shiftCaption;
    // The gatehouse list's company, as its list of companies names it.
    double company = 0;
    QString companyName;
    // Every company the user may work with instead of the list's one.
    bool allCompanies = false;
};
