/*
 * Converts between day numbers (a double whose fraction is the time of day) and Oracle date text,
 * and truncates or rounds day numbers to a calendar unit. A format mask is first split into a list
 * of items. format() and formatDigits() walk that list to write text, while parse() walks it with
 * a reader that fills a set of fields and turns them into a date only at the end. The writing side
 * takes its item lists from a per-thread cache. Truncation and rounding use their own table of
 * unit names instead of masks. Bad input of any kind raises an error carrying Oracle's message
 * text.
 */
#include "db/sqlite/OracleDates.h"

#include "db/DayNumber.h"
#include "db/DbError.h"

#include <QHash>

#include <algorithm>

#include <cmath>
#include <utility>
#include <vector>

namespace kdb::OracleDates {

namespace {

// Indexed by month minus 1. Writing and reading both use these names, and an abbreviation is the
// first three letters, so the full names are the only table to keep.
const char *const MonthNames[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                  "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Sunday comes first because Qt numbers days from Monday 1 to Sunday 7: dayOfWeek() % 7 gives 0
// for Sunday and 6 for Saturday, which is the index here.
const char *const DayNames[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

// FillMode and Exact are modifiers that stand for no part of a date. A new value needs a case in
// appendItem() and in DateReader::read(); formatDigits() turns down what it does not list.
enum class Element {
    Literal,
    FillMode,
    Exact,
    SignedYear,
    Year4,
    Year3,
    Year2,
    Year1,
    RoundYear4,
    RoundYear2,
    Month,
    MonthName,
    MonthAbbrev,
    DayOfYear,
    Day,
    DayName,
    DayAbbrev,
    DayOfWeek,
    Hour24,
    Hour12,
    Minute,
    SecondsOfDay,
    Second,
    Meridian,
    MeridianDots,
    Quarter,
    Julian,
    WeekOfYear,
    WeekOfMonth,
    Century
};

// One step of a parsed mask. "DD.MM.YYYY" becomes five of these: day, ".", month, ".", year.
struct MaskItem
{
    Element element = Element::Literal;
    QString text; // the literal, or the element as written (its letter case matters)
};

struct ElementName
{
    const char *name;
    Element element;
};

// Longest names first so that a prefix never hides a longer element.
const ElementName ElementNames[] = {{"SYYYY", Element::SignedYear},
                                    {"SSSSS", Element::SecondsOfDay},
                                    {"MONTH", Element::MonthName},
                                    {"A.M.", Element::MeridianDots},
                                    {"P.M.", Element::MeridianDots},
                                    {"YYYY", Element::Year4},
                                    {"RRRR", Element::RoundYear4},
                                    {"HH24", Element::Hour24},
                                    {"HH12", Element::Hour12},
                                    {"YYY", Element::Year3},
                                    {"MON", Element::MonthAbbrev},
                                    {"DDD", Element::DayOfYear},
                                    {"DAY", Element::DayName},
                                    {"YY", Element::Year2},
                                    {"RR", Element::RoundYear2},
                                    {"MM", Element::Month},
                                    {"DD", Element::Day},
                                    {"DY", Element::DayAbbrev},
                                    {"HH", Element::Hour12},
                                    {"MI", Element::Minute},
                                    {"SS", Element::Second},
                                    {"AM", Element::Meridian},
                                    {"PM", Element::Meridian},
                                    {"FM", Element::FillMode},
                                    {"FX", Element::Exact},
                                    {"WW", Element::WeekOfYear},
                                    {"CC", Element::Century},
                                    {"Y", Element::Year1},
                                    {"D", Element::DayOfWeek},
                                    {"Q", Element::Quarter},
                                    {"J", Element::Julian},
                                    {"W", Element::WeekOfMonth}};

[[noreturn]] void fail(const char *message)
{
    throw Error(QString::fromLatin1(message));
}

// Splits a mask from left to right into items, and raises ORA-01821 for a letter that starts no
// known element. An empty mask gives an empty list.
std::vector<MaskItem> parseMask(const QString &mask)
{
    std::vector<MaskItem> items;
    for (int i = 0; i < mask.size();) {
        const QChar c = mask.at(i);
        if (c == u'"') {
            // Quoted text is taken as it stands, so letters inside it are not read as elements.
            // The quotes themselves are dropped, and a quote without its partner is an error.
            const int end = int(mask.indexOf(u'"', i + 1));
            if (end < 0)
                fail("ORA-01821: date format not recognized");
            items.push_back({Element::Literal, mask.mid(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        // Digits, blanks and punctuation stand for themselves, one item per character: ", " gives
        // two literals, which matters to how DateReader::literal() skips separators.
        if (!c.isLetter()) {
            items.push_back({Element::Literal, QString(c)});
            ++i;
            continue;
        }
        bool found = false;
        // The first match wins, so the table's order decides. In "HH24MI", HH24 is tried before
        // HH; the other way round, "24" would be left over as two literal digits.
        for (const ElementName &e : ElementNames) {
            const QLatin1String name(e.name);
            if (QStringView(mask).mid(i, name.size()).compare(name, Qt::CaseInsensitive) == 0) {
                // The text is kept as written, because cased() reads the wanted letter case from
                // it and meridian() its length.
                items.push_back({e.element, mask.mid(i, name.size())});
                i += int(name.size());
                found = true;
                break;
            }
        }
        if (!found)
            fail("ORA-01821: date format not recognized");
    }
    return items;
}

// A name in the letter case of its mask element: MONTH, Month or month.
QString cased(const QString &name, const QString &sample)
{
    // Two leading capitals ask for capitals throughout: "MONTH" gives MARCH, "Month" gives March
    // and "month" gives march.
    if (sample.size() > 1 && sample.at(0).isUpper() && sample.at(1).isUpper())
        return name.toUpper();
    if (sample.at(0).isUpper())
        return name.left(1).toUpper() + name.mid(1).toLower();
    return name.toLower();
}

// Writes a number not below zero, zero-filled to its width; the end of what it wrote.
char *putNumber(char *at, qint64 v, int width)
{
    // Digits come out lowest first, so they are collected here and copied in reverse. A qint64 has
    // at most 19 of them, and the do-while makes zero write one digit.
    char digits[20];
    int n = 0;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    // Pads 7 at width 4 to "0007". A number longer than its width is written whole, never cut, so
    // callers reduce it first, as with year % 100.
    for (int i = n; i < width; ++i)
        *at++ = '0';
    while (n)
        *at++ = digits[--n];
    return at;
}

// Appends a number, zero-filled to its width unless in fill mode; dates are formatted on
// every row of a list, so the common case builds no temporary text.
void appendNumber(QString &out, qint64 v, int width, bool fill)
{
    // putNumber() cannot take a sign, so years before Christ go through Qt's own formatting.
    if (v < 0) {
        out += fill ? QString::number(v) : QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
        return;
    }
    char digits[40];
    // Width 0 turns the padding off: 7 at width 2 is "07", and "7" in fill mode. The cap of 20
    // keeps the zeros inside the buffer.
    const char *end = putNumber(digits, v, fill ? 0 : std::min(width, 20));
    out += QLatin1StringView(digits, end - digits);
}

// Writes a month or day name. A full name is padded to nine characters, the length of SEPTEMBER
// and WEDNESDAY, so that columns line up; fill mode drops the padding. An abbreviation is cut to
// its length and not padded.
QString name(const char *full, int abbrev, const QString &sample, bool fill)
{
    QString n = QString::fromLatin1(full);
    if (abbrev)
        n = n.left(abbrev);
    else if (!fill)
        n = n.leftJustified(9);
    return cased(n, sample);
}

// The date's parts, read once for all the elements of a mask.
struct Moment
{
    QDate date;
    int year = 0;
    int month = 0;
    int day = 0;
    QTime time;
};

// Appends what one item stands for. FM and FX write nothing here; format() keeps the fill state
// and passes it in.
void appendItem(QString &out, const MaskItem &item, const Moment &m, bool fill)
{
    const QDate &d = m.date;
    const QTime &t = m.time;
    // On a 12-hour clock midnight and noon are both 12, and 13:00 is 1.
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    switch (item.element) {
    case Element::Literal: out += item.text; return;
    case Element::FillMode:
    case Element::Exact: return;
    case Element::SignedYear:
    case Element::Year4:
    case Element::RoundYear4: return appendNumber(out, m.year, 4, fill);
    case Element::Year3: return appendNumber(out, m.year % 1000, 3, fill);
    case Element::Year2:
    case Element::RoundYear2: return appendNumber(out, m.year % 100, 2, fill);
    case Element::Year1: return appendNumber(out, m.year % 10, 1, fill);
    case Element::Month: return appendNumber(out, m.month, 2, fill);
    case Element::MonthName: out += name(MonthNames[m.month - 1], 0, item.text, fill); return;
    case Element::MonthAbbrev: out += name(MonthNames[m.month - 1], 3, item.text, fill); return;
    case Element::DayOfYear: return appendNumber(out, d.dayOfYear(), 3, fill);
    case Element::Day: return appendNumber(out, m.day, 2, fill);
    case Element::DayName: out += name(DayNames[d.dayOfWeek() % 7], 0, item.text, fill); return;
    case Element::DayAbbrev: out += name(DayNames[d.dayOfWeek() % 7], 3, item.text, fill); return;
    // Sunday is day 1 and Saturday day 7, whatever the locale.
    case Element::DayOfWeek: out += QString::number(d.dayOfWeek() % 7 + 1); return;
    case Element::Hour24: return appendNumber(out, t.hour(), 2, fill);
    case Element::Hour12: return appendNumber(out, hour12, 2, fill);
    case Element::Minute: return appendNumber(out, t.minute(), 2, fill);
    case Element::SecondsOfDay: return appendNumber(out, t.msecsSinceStartOfDay() / 1000, 5, fill);
    case Element::Second: return appendNumber(out, t.second(), 2, fill);
    case Element::Meridian: out += cased(t.hour() < 12 ? "AM" : "PM", item.text); return;
    case Element::MeridianDots: out += cased(t.hour() < 12 ? "A.M." : "P.M.", item.text); return;
    case Element::Quarter: out += QString::number((m.month - 1) / 3 + 1); return;
    case Element::Julian: return appendNumber(out, d.toJulianDay(), 7, fill);
    // Weeks count in sevens from 1 January, not from a weekday: days 1 to 7 are week 1, and day 8
    // gives 7 / 7 + 1 = 2. The week of the month below counts the same way from the 1st.
    case Element::WeekOfYear: return appendNumber(out, (d.dayOfYear() - 1) / 7 + 1, 2, fill);
    case Element::WeekOfMonth: out += QString::number((m.day - 1) / 7 + 1); return;
    // A century ends with its hundredth year: 2000 gives 2099 / 100 = 20, and 2001 gives 21.
    case Element::Century: return appendNumber(out, (m.year + 99) / 100, 2, fill);
    }
    return;
}

} // namespace

double fromDateTime(const QDateTime &dt)
{
    return dayNumberToTheSecond(dt);
}

namespace {

// Day and time of a day number, without a time zone: formatting a list's dates must not pay
// for local-time conversions it does not need.
std::pair<QDate, QTime> dayAndTime(double days)
{
    // Oracle's dates run from 1 January 4712 BC to 31 December 9999; a number outside
    // (1e300, an infinity) names no date at all.
    static const double first = dayNumberOf(QDate(-4712, 1, 1));
    // The upper bound is exclusive, so every time on 31 December 9999 still passes.
    static const double end = dayNumberOf(QDate(10000, 1, 1));
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(days >= first && days < end))
        fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    // Asks for the time in units of 1/86400 day, that is whole seconds, which QTime needs as
    // milliseconds.
    const DayAndTime split = splitDayNumber(days, 86400);
    return {split.date, QTime::fromMSecsSinceStartOfDay(int(split.units) * 1000)};
}

// Masks come from a handful of statement texts; parsing one per row was most of the cost.
const std::vector<MaskItem> &parsedMask(const QString &mask)
{
    // One cache per thread needs no lock. The reference returned points into it and holds only
    // until this thread asks for another mask, so use it at once and do not store it.
    thread_local QHash<QString, std::vector<MaskItem>> cache;
    if (const auto found = cache.constFind(mask); found != cache.constEnd())
        return *found;
    // Bounds the memory when statements build many different masks: at 256 entries the whole cache
    // is dropped and fills again.
    if (cache.size() >= 256)
        cache.clear();
    // A mask that does not parse throws before it is stored, so it raises its error on every use.
    return *cache.insert(mask, parseMask(mask));
}

} // namespace

// Goes through a local QDateTime, which trunc() and round() work on; the formatting functions take
// the date and time directly instead.
QDateTime toDateTime(double days)
{
    const auto [date, time] = dayAndTime(days);
    return QDateTime(date, time);
}

double now()
{
    return fromDateTime(QDateTime::currentDateTime());
}

// Writes a day number by its mask, and raises an error when the number lies outside Oracle's range
// or the mask is not understood.
QString format(double days, const QString &mask)
{
    Moment moment;
    std::tie(moment.date, moment.time) = dayAndTime(days);
    moment.date.getDate(&moment.year, &moment.month, &moment.day);
    bool fill = false;
    QString out;
    out.reserve(mask.size() + 16);
    for (const MaskItem &item : parsedMask(mask)) {
        // Each FM switches the mode for what follows, so a second one brings padding back. For 5
        // March 2024, "FMDD MonthFM YYYY" writes "5 March 2024": the day and month are unpadded,
        // the year is full width again.
        if (item.element == Element::FillMode)
            fill = !fill;
        appendItem(out, item, moment, fill);
    }
    return out;
}

namespace {

// An element format() writes as a number alone, without names or signs.
bool isDigitElement(Element e)
{
    // Keep this list in step with the cases of formatDigits(). Exact belongs here because it
    // writes nothing; FillMode does not, because formatDigits() writes fixed widths.
    switch (e) {
    case Element::Exact:
    case Element::SignedYear:
    case Element::Year4:
    case Element::RoundYear4:
    case Element::Year3:
    case Element::Year2:
    case Element::RoundYear2:
    case Element::Year1:
    case Element::Month:
    case Element::Day:
    case Element::Hour24:
    case Element::Hour12:
    case Element::Minute:
    case Element::Second: return true;
    default: return false;
    }
}

bool isDigitItem(const MaskItem &item)
{
    if (item.element != Element::Literal)
        return isDigitElement(item.element);
    // Limited to ASCII because formatDigits() stores each character as one char.
    return std::all_of(item.text.cbegin(), item.text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

// Tells from the mask alone whether formatDigits() can handle it. A given date may still be turned
// down there, for its year or for lack of room.
bool isDigitMask(const QString &mask)
{
    const std::vector<MaskItem> &items = parsedMask(mask);
    return std::all_of(items.cbegin(), items.cend(), isDigitItem);
}

// The counterpart of format() for plain numeric masks: writes into the caller's buffer without
// building a QString. Returns the number of characters written, with no terminating zero, or -1
// when the mask, the year or the room does not suit it; the buffer may then be partly filled. A
// day number out of range still throws.
int formatDigits(double days, const QString &mask, char *out, int capacity)
{
    const std::vector<MaskItem> &items = parsedMask(mask);
    const auto [date, time] = dayAndTime(days);
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // putNumber() takes no negative number, so years before Christ are left to format().
    if (year < 0)
        return -1;
    char *at = out;
    // The room is checked before each item with a margin of 20 plus the item's text, so the buffer
    // must be larger than the result. "DD.MM.YYYY" writes 10 characters but needs a capacity of
    // 30: at YYYY 6 are written, and 20 + 4 must still be free.
    const char *const end = out + capacity;
    for (const MaskItem &item : items) {
        // Every element writes at most 20 characters.
        if (end - at < 20 + item.text.size())
            return -1;
        switch (item.element) {
        case Element::Literal:
            if (!isDigitItem(item))
                return -1;
            for (const QChar c : item.text)
                *at++ = char(c.unicode());
            break;
        case Element::Exact: break;
        case Element::SignedYear:
        case Element::Year4:
        case Element::RoundYear4: at = putNumber(at, year, 4); break;
        case Element::Year3: at = putNumber(at, year % 1000, 3); break;
        case Element::Year2:
        case Element::RoundYear2: at = putNumber(at, year % 100, 2); break;
        case Element::Year1: at = putNumber(at, year % 10, 1); break;
        case Element::Month: at = putNumber(at, month, 2); break;
        case Element::Day: at = putNumber(at, day, 2); break;
        case Element::Hour24: at = putNumber(at, time.hour(), 2); break;
        case Element::Hour12: at = putNumber(at, time.hour() % 12 == 0 ? 12 : time.hour() % 12, 2); break;
        case Element::Minute: at = putNumber(at, time.minute(), 2); break;
        case Element::Second: at = putNumber(at, time.second(), 2); break;
        default: return -1;
        }
    }
    return int(at - out);
}

namespace {

// The fields TO_DATE reads, with Oracle's defaults for those the mask leaves out.
struct DateFields
{
    // A mask without a year or month means the current one, while a missing day is the 1st:
    // "14:30" read with HH24:MI falls on the first of this month.
    int year = QDate::currentDate().year();
    int month = QDate::currentDate().month();
    int day = 1;
    int dayOfYear = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // -1 means not given, since 0 is a real value here, midnight. For dayOfYear and julian, 0
    // itself means not given.
    int secondsOfDay = -1;
    bool hour12 = false;
    bool pm = false;
    qint64 julian = 0;

    double toDays() const;
};

// Checks the fields together and builds the day number. A Julian day outranks a day of the year,
// which outranks year, month and day. The fields come from unsigned digits, so the time checks
// need only upper limits.
double DateFields::toDays() const
{
    QDate date;
    if (julian) {
        date = QDate::fromJulianDay(julian);
    } else if (dayOfYear) {
        // Counting past the year's end shows as a changed year: day 366 of 2023 lands on 1 January
        // 2024 and is refused, while in 2024 it is 31 December.
        date = QDate(year, 1, 1).addDays(dayOfYear - 1);
        if (date.year() != year)
            fail("ORA-01848: day of year must be between 1 and 365 (366 for leap year)");
    } else {
        // Qt has no year 0 either. Year and month are checked before the day, because the length
        // of the month can be asked only of a valid date.
        if (year == 0)
            fail("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
        if (month < 1 || month > 12)
            fail("ORA-01843: not a valid month");
        if (day < 1 || day > QDate(year, month, 1).daysInMonth())
            fail("ORA-01847: day of month must be between 1 and last day of month");
        date = QDate(year, month, day);
    }
    int h = hour;
    if (hour12) {
        if (h < 1 || h > 12)
            fail("ORA-01849: hour must be between 1 and 12");
        // 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes 15.
        h = h % 12 + (pm ? 12 : 0);
    }
    if (h > 23)
        fail("ORA-01850: hour must be between 0 and 23");
    if (minute > 59)
        fail("ORA-01851: minutes must be between 0 and 59");
    if (second > 59)
        fail("ORA-01852: seconds must be between 0 and 59");
    // Seconds since midnight, when given, replace hour, minute and second, though those have still
    // passed their checks.
    const int secs = secondsOfDay >= 0 ? secondsOfDay : h * 3600 + minute * 60 + second;
    return fromDateTime(QDateTime(date, QTime(0, 0).addSecs(secs)));
}

// Reads text item by item, in mask order, with a position that only moves forward. It keeps a
// reference to the text, which must outlive it.
class DateReader
{
public:
    explicit DateReader(const QString &text) : m_text(text) {}
    void read(const MaskItem &item, DateFields &f);
    // Not a plain query: it moves past blanks first, which read() and roundYear4() rely on.
    // Trailing blanks therefore count as the end.
    bool atEnd()
    {
        skipBlanks();
        return m_pos >= m_text.size();
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    int digits(int maxDigits);
    int monthName();
    void skipDayName(bool abbreviated);
    void literal(const QString &text);
    int roundYear4();
    void meridian(qsizetype length, DateFields &f);

    const QString &m_text;
    int m_pos = 0;
};

// Takes up to maxDigits digits and is content with fewer, but not with none. So "05032024" splits
// under DDMMYYYY into 5, 3 and 2024, and "5.3.2024" is read by DD.MM.YYYY as well.
int DateReader::digits(int maxDigits)
{
    skipBlanks();
    const int start = m_pos;
    while (m_pos < m_text.size() && m_pos - start < maxDigits && m_text.at(m_pos).isDigit())
        ++m_pos;
    if (m_pos == start)
        fail("ORA-01858: a non-numeric character was found where a numeric was expected");
    return m_text.mid(start, m_pos - start).toInt();
}

int DateReader::monthName()
{
    skipBlanks();
    // Either element reads the full name as well as the abbreviation.
    for (int m = 0; m < 12; ++m) {
        const QString n = QString::fromLatin1(MonthNames[m]);
        // The full name must be tried first; with MAR first, "MARCH" would leave "CH" behind for
        // the next item to stumble over.
        for (const QString &candidate : {n, n.left(3)}) {
            if (QStringView(m_text).mid(m_pos, candidate.size()).compare(candidate, Qt::CaseInsensitive) == 0) {
                m_pos += int(candidate.size());
                return m + 1;
            }
        }
    }
    fail("ORA-01843: not a valid month");
}

// Moves past a day name without comparing it with the date. Unlike monthName(), it accepts only
// the form the mask asks for, full or abbreviated.
void DateReader::skipDayName(bool abbreviated)
{
    skipBlanks();
    for (const char *day : DayNames) {
        const QString n = QString::fromLatin1(day);
        const QString candidate = abbreviated ? n.left(3) : n;
        if (QStringView(m_text).mid(m_pos, candidate.size()).compare(candidate, Qt::CaseInsensitive) == 0) {
            m_pos += int(candidate.size());
            return;
        }
    }
    fail("ORA-01846: not a valid day of the week");
}

// Oracle does not insist on the mask's punctuation: any run of separators will do.
void DateReader::literal(const QString &text)
{
    // An exact match comes first because quoted text may contain letters, at which the loop below
    // stops.
    if (QStringView(m_text).mid(m_pos, text.size()) == text) {
        m_pos += int(text.size());
        return;
    }
    // May skip nothing at all, so "05032024" also fits DD.MM.YYYY. With the mask "DD, MM" and the
    // text "05 - 03", the comma takes all of " - " and the blank then takes nothing.
    while (m_pos < m_text.size() && !m_text.at(m_pos).isLetterOrNumber())
        ++m_pos;
}

// RR: a two-digit year falls in the half century around the current year.
int roundYear(int yy)
{
    const int current = QDate::currentDate().year();
    const int century = current / 100 * 100;
    // In 2024, 49 gives 2049 and 50 gives 1950. In the second half of a century, say 2060, 49
    // gives 2149 and 50 gives 2050.
    if (current % 100 < 50)
        return yy < 50 ? century + yy : century - 100 + yy;
    return yy < 50 ? century + 100 + yy : century + yy;
}

// RRRR takes four digits as written and two digits as RR does.
int DateReader::roundYear4()
{
    // read() has already skipped the blanks, so the distance moved is the number of digits. The
    // count decides, not the value: "24" is rounded to a century, "0024" stays the year 24.
    const int start = m_pos;
    const int y = digits(4);
    return m_pos - start <= 2 ? roundYear(y) : y;
}

void DateReader::meridian(qsizetype length, DateFields &f)
{
    // Only the first letter decides, so a mask with AM also reads PM. The length comes from the
    // mask element: two characters for AM, four for A.M.
    const QString word = m_text.mid(m_pos, length).toUpper();
    if (!word.startsWith(u'A') && !word.startsWith(u'P'))
        fail("ORA-01855: AM/A.M. or PM/P.M. required");
    f.pm = word.startsWith(u'P');
    // Marks the hour as 12-hour even if the mask said HH24, so toDays() then insists on 1 to 12.
    f.hour12 = true;
    m_pos += int(length);
}

// Stores one item's value without checking its range; toDays() does that once all are known, since
// the day may be read before its month.
void DateReader::read(const MaskItem &item, DateFields &f)
{
    // Literals are tested first so that atEnd() does not swallow blanks they may have to match.
    if (item.element != Element::Literal && atEnd())
        return; // the text ended: the remaining fields keep their defaults
    const int century = QDate::currentDate().year() / 100 * 100;
    switch (item.element) {
    case Element::Literal: literal(item.text); break;
    case Element::FillMode:
    case Element::Exact: break;
    case Element::SignedYear:
    case Element::Year4: f.year = digits(4); break;
    case Element::RoundYear4: f.year = roundYear4(); break;
    case Element::Year3: f.year = QDate::currentDate().year() / 1000 * 1000 + digits(3); break;
    // YY stays in the current century, where RR may choose a neighbour: in 2024, 99 is 2099 by YY
    // and 1999 by RR.
    case Element::Year2: f.year = century + digits(2); break;
    case Element::RoundYear2: f.year = roundYear(digits(2)); break;
    case Element::Year1: f.year = QDate::currentDate().year() / 10 * 10 + digits(1); break;
    case Element::Month: f.month = digits(2); break;
    case Element::MonthName:
    case Element::MonthAbbrev: f.month = monthName(); break;
    case Element::DayOfYear: f.dayOfYear = digits(3); break;
    case Element::Day: f.day = digits(2); break;
    case Element::DayName: skipDayName(false); break;
    case Element::DayAbbrev: skipDayName(true); break;
    // These do not settle a date, so their digits are read only to move past them.
    case Element::DayOfWeek:
    case Element::Quarter:
    case Element::WeekOfYear:
    case Element::WeekOfMonth:
    case Element::Century: digits(2); break;
    case Element::Hour24: f.hour = digits(2); break;
    // Without AM or PM in the mask the hour counts as morning, and 12 becomes midnight.
    case Element::Hour12:
        f.hour = digits(2);
        f.hour12 = true;
        break;
    case Element::Minute: f.minute = digits(2); break;
    case Element::SecondsOfDay: f.secondsOfDay = digits(5); break;
    case Element::Second: f.second = digits(2); break;
    case Element::Meridian:
    case Element::MeridianDots: meridian(item.text.size(), f); break;
    case Element::Julian: f.julian = digits(7); break;
    }
}

} // namespace

// Reads text by its mask into a day number: "05-03-2024 14:30" with "DD.MM.YYYY HH24:MI" is half
// past two in the afternoon of 5 March 2024. Text may end before the mask does, but not the other
// way round.
double parse(const QString &text, const QString &mask)
{
    DateFields fields;
    DateReader reader(text);
    for (const MaskItem &item : parseMask(mask))
        reader.read(item, fields);
    if (!reader.atEnd())
        fail("ORA-01830: date format picture ends before converting entire input string");
    return fields.toDays();
}

namespace {

// Reduces the many spellings of a unit to one letter for trunc() and round(), ignoring case and
// outer blanks. Minutes are N, because M is the month. An unknown name yields an empty unit, which
// is the error case.
QString unitOf(const QString &fmt)
{
    const QString f = fmt.trimmed().toUpper();
    static const QHash<QString, QString> units = {
        {"DD", "D"},   {"DDD", "D"},   {"J", "D"},    {"MM", "M"},    {"MON", "M"},  {"MONTH", "M"}, {"RM", "M"},
        {"YYYY", "Y"}, {"SYYYY", "Y"}, {"YEAR", "Y"}, {"SYEAR", "Y"}, {"YYY", "Y"},  {"YY", "Y"},    {"Y", "Y"},
        {"RRRR", "Y"}, {"RR", "Y"},    {"Q", "Q"},    {"HH", "H"},    {"HH12", "H"}, {"HH24", "H"},  {"MI", "N"},
        {"DAY", "W"},  {"DY", "W"},    {"D", "W"},    {"CC", "C"},    {"SCC", "C"}};
    QString unit = units.value(f);
    if (unit.isEmpty())
        fail("ORA-01821: date format not recognized");
    return unit;
}

// The first day of the period that contains d. The day unit matches no branch and returns d
// unchanged.
QDate startOf(const QDate &d, const QString &unit)
{
    if (unit == u"M")
        return QDate(d.year(), d.month(), 1);
    if (unit == u"Y")
        return QDate(d.year(), 1, 1);
    // Integer division finds the quarter's first month: May gives 4 / 3 * 3 + 1 = 4, April.
    if (unit == u"Q")
        return QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1);
    // Weeks start on Sunday: a Wednesday goes back three days, a Sunday none.
    if (unit == u"W")
        return d.addDays(-(d.dayOfWeek() % 7));
    // Centuries start with year 1: 2000 belongs to 1901, and 2001 starts its own.
    if (unit == u"C")
        return QDate((d.year() - 1) / 100 * 100 + 1, 1, 1);
    return d;
}

} // namespace

// Hours and minutes keep the date and cut the time; the other units go to midnight of the period's
// first day.
double trunc(double days, const QString &fmt)
{
    const QString unit = unitOf(fmt);
    const QDateTime dt = toDateTime(days);
    if (unit == u"H")
        return fromDateTime(QDateTime(dt.date(), QTime(dt.time().hour(), 0)));
    if (unit == u"N")
        return fromDateTime(QDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute())));
    return fromDateTime(QDateTime(startOf(dt.date(), unit), QTime(0, 0)));
}

// Rounds to the nearer start of a period, with the midpoint going up.
double round(double days, const QString &fmt)
{
    const QString unit = unitOf(fmt);
    // Also needed for the day unit, which does not use the result: it refuses a number outside
    // Oracle's range before the arithmetic below.
    const QDateTime dt = toDateTime(days);
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Adding to the day number carries over midnight by itself: 23:40 becomes 23:00 plus one hour,
    // the start of the next day.
    if (unit == u"H")
        return trunc(days, fmt) + (t.minute() >= 30 ? 1.0 / 24 : 0);
    if (unit == u"N")
        return trunc(days, fmt) + (t.second() >= 30 ? 1.0 / 1440 : 0);
    // Midnight is a whole number, so noon and later move to the next day.
    if (unit == u"D")
        return std::floor(days + 0.5);
    QDate start = startOf(d, unit);
    // The turning points are the 16th of a month, 1 July, the 16th of a quarter's middle month,
    // Wednesday noon, and a century's 51st year. So 15 May goes back to 1 April and 16 May on to 1
    // July; 2050 goes to 2001 and 2051 to 2101.
    if (unit == u"M" && d.day() >= 16)
        start = start.addMonths(1);
    else if (unit == u"Y" && d.month() >= 7)
        start = start.addYears(1);
    else if (unit == u"Q" && (d.month() - start.month() >= 2 || (d.month() - start.month() == 1 && d.day() >= 16)))
        start = start.addMonths(3);
    else if (unit == u"W" && days - fromDateTime(QDateTime(start, QTime(0, 0))) >= 3.5)
        start = start.addDays(7);
    else if (unit == u"C" && d.year() - start.year() >= 50)
        start = start.addYears(100);
    return fromDateTime(QDateTime(start, QTime(0, 0)));
}

} // namespace kdb::OracleDates
