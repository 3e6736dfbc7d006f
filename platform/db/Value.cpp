/*
 * Holds a database value of one of several kinds in a variant and converts it between numbers,
 * text, dates, bytes and booleans. The kind is read off the variant's index, so the order of the
 * alternatives must follow Kind, with the two UTF-8 forms last. Dates pass through DateTime, a day
 * count, and their text form follows one short date format shared by the whole process.
 */
#include "db/Value.h"

#include "db/DayNumber.h"

#include "db/DbError.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace kdb {

namespace {

QString numberText(double d)
{
    // Whole numbers below 1e15 print without point or exponent, and the finite and size tests keep
    // the cast to qint64 within range. Others get 15 significant digits, which hides binary
    // residue: 0.1 + 0.2 prints as 0.3.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

double textToDouble(const QString &text)
{
    // The point is tried first and the comma only if that fails: "1,5" becomes 1.5. "1.234,5"
    // turns into "1.234.5" and throws, so thousands separators are not accepted.
    const QString t = text.trimmed();
    bool ok = false;
    double d = t.toDouble(&ok);
    if (!ok) {
        // The enterprise system's users write decimals with a comma.
        QString c = t;
        c.replace(QLatin1Char(','), QLatin1Char('.'));
        d = c.toDouble(&ok);
    }
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
    return d;
}

} // namespace

// Before the epoch the platform counts the day backwards and the time forwards: -1.25 is
// 29/12/1899 06:00, which the day number with a forward time (db/DayNumber.h) writes -0.75.
DateTime DateTime::fromQDateTime(const QDateTime &dt)
{
    // Local wall-clock time: a date-time is what the clock on the wall said, with no zone.
    const double forward = dayNumberOf(dt);
    // floor, not trunc, finds the day of a negative number: -0.75 has day -1 and time 0.25, which
    // is stored as -1 - 0.25 = -1.25.
    const double whole = std::floor(forward);
    return DateTime{whole >= 0 ? forward : whole - (forward - whole)};
}

DateTime DateTime::fromDate(const QDate &d)
{
    return DateTime{dayNumberOf(d)};
}

QDateTime DateTime::toQDateTime() const
{
    return toQDateTime(Qt::LocalTime);
}

QDateTime DateTime::toQDateTime(Qt::TimeSpec kind) const
{
    // The reverse of fromQDateTime: trunc splits -1.25 into day -1 and time 0.25, giving -0.75
    // again. Between -1 and 0 the day part is zero, so -0.25 and 0.25 both read as 06:00 on
    // 30/12/1899.
    const double whole = std::trunc(days);
    const double forward = days >= 0 ? days : whole + std::fabs(days - whole);
    const DayAndTime split = splitDayNumber(forward, 86400000);
    return QDateTime(split.date, QTime::fromMSecsSinceStartOfDay(int(split.units)), kind);
}

Value::Value(const QDateTime &v)
{
    // An invalid date-time leaves the value null.
    if (v.isValid())
        m_v = DateTime::fromQDateTime(v);
}

Value::Value(const QDate &v)
{
    if (v.isValid())
        m_v = DateTime::fromDate(v);
}

Value::Value(Utf8Tag, const char *data, qsizetype size)
{
    // Up to 23 bytes fit inside the value. The braces zero the unused bytes, which the defaulted
    // comparison also looks at, and the copy is skipped for size 0 because data may then be null.
    // A negative size goes to QByteArray, which reads up to the terminating NUL.
    if (size >= 0 && size <= qsizetype(sizeof(ShortUtf8::bytes))) {
        ShortUtf8 inlined{};
        if (size > 0)
            std::memcpy(inlined.bytes, data, size_t(size));
        inlined.size = quint8(size);
        m_v = inlined;
    } else {
        m_v = Utf8Text{QByteArray(data, size)};
    }
}

QString Value::text() const
{
    if (m_v.index() == shortUtf8Index) {
        const ShortUtf8 &inlined = std::get<ShortUtf8>(m_v);
        return QString::fromUtf8(inlined.bytes, inlined.size);
    }
    if (m_v.index() == utf8Index)
        return QString::fromUtf8(std::get<Utf8Text>(m_v).bytes);
    return std::get<QString>(m_v);
}

bool Value::operator==(const Value &o) const
{
    if (kind() == Kind::Text && o.kind() == Kind::Text) {
        // Text may be held in three forms. Equal forms compare as stored; different ones are
        // decoded first, so a QString equals the same text that came as UTF-8.
        if (m_v.index() == o.m_v.index())
            return m_v == o.m_v;
        return text() == o.text();
    }
    // Kinds are not converted here: the integer 1 and the float 1.0 are unequal, while two nulls
    // are equal.
    return m_v == o.m_v;
}

double Value::toDouble() const
{
    switch (kind()) {
    case Kind::Null: return 0;
    case Kind::Float: return std::get<double>(m_v);
    case Kind::Integer: return double(std::get<qint64>(m_v));
    case Kind::Text: {
        const QString t = text();
        return t.trimmed().isEmpty() ? 0 : textToDouble(t);
    }
    case Kind::DateTime: return std::get<DateTime>(m_v).days;
    case Kind::Bytes: throw ConversionError(QStringLiteral("Um valor binário não pode ser lido como número"));
    case Kind::Boolean: return std::get<bool>(m_v) ? 1 : 0;
    }
    return 0;
}

qint64 Value::toInteger() const
{
    // Returned directly because a double cannot hold every integer above 2^53. Other kinds round
    // halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (kind() == Kind::Integer)
        return std::get<qint64>(m_v);
    return qint64(std::llround(toDouble()));
}

QString Value::toString() const
{
    switch (kind()) {
    case Kind::Null: return {};
    case Kind::Float: return numberText(std::get<double>(m_v));
    case Kind::Integer: return QString::number(std::get<qint64>(m_v));
    case Kind::Text: return text();
    case Kind::DateTime: {
        const DateTime dt = std::get<DateTime>(m_v);
        // The time is written only when there is a fraction: in the default format 36526 gives
        // 01/01/2000 and 36526.5 gives 01/01/2000 12:00:00.
        return formatShortDateTime(dt, dt.days != std::trunc(dt.days));
    }
    case Kind::Bytes: return QString::fromUtf8(std::get<QByteArray>(m_v));
    case Kind::Boolean: return std::get<bool>(m_v) ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

DateTime Value::toDateTime() const
{
    switch (kind()) {
    case Kind::Null: return DateTime{0};
    case Kind::DateTime: return std::get<DateTime>(m_v);
    case Kind::Text: return parseShortDateTime(text());
    default: return DateTime{toDouble()};
    }
}

QDateTime Value::toQDateTime() const
{
    if (isNull())
        return {};
    return toDateTime().toQDateTime();
}

QByteArray Value::toBytes() const
{
    switch (kind()) {
    case Kind::Null: return {};
    case Kind::Bytes: return std::get<QByteArray>(m_v);
    default: return toString().toUtf8();
    }
}

bool Value::toBool() const
{
    switch (kind()) {
    case Kind::Null: return false;
    case Kind::Boolean: return std::get<bool>(m_v);
    case Kind::Text: {
        const QString t = text().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        return textToDouble(t) != 0;
    }
    case Kind::Bytes: throw ConversionError(QStringLiteral("Um valor binário não pode ser lido como lógico"));
    default: return toDouble() != 0;
    }
}

namespace {

QString &shortDateFormatSlot()
{
    // Built on first use, so it is ready even for code that runs during static initialisation.
    static QString format = QStringLiteral("dd/mm/yyyy");
    return format;
}

// The order of day, month and year in the short date format, and its separator.
struct DateOrder
{
    int day, month, year;
    QChar separator;
};

DateOrder dateOrder()
{
    const QString f = shortDateFormatSlot().toLower();
    DateOrder o{0, 1, 2, QLatin1Char('/')};
    for (QChar c : f)
        if (!c.isLetter()) {
            o.separator = c;
            break;
        }
    const qsizetype d = f.indexOf(QLatin1Char('d')), m = f.indexOf(QLatin1Char('m')), y = f.indexOf(QLatin1Char('y'));
    // Each place is the number of other letters that come before it: in mm/dd/yyyy the month is 0,
    // the day 1 and the year 2.
    o.day = int((d > m) + (d > y));
    o.month = int((m > d) + (m > y));
    o.year = int((y > d) + (y > m));
    return o;
}

} // namespace

void setShortDateFormat(const QString &format)
{
    shortDateFormatSlot() = format;
}

QString shortDateFormat()
{
    return shortDateFormatSlot();
}

DateTime parseShortDateTime(const QString &text)
{
    const DateOrder o = dateOrder();
    // Compiled once for each separator (and thread): the edit controls read their dates on
    // every change of their record.
    thread_local QChar compiledFor;
    thread_local QRegularExpression re;
    // The empty pattern marks a thread's first call. The separator is escaped because a point
    // would otherwise match any character.
    if (compiledFor != o.separator || !re.isValid() || re.pattern().isEmpty()) {
        const QString sep = QRegularExpression::escape(QString(o.separator));
        re.setPattern(QStringLiteral(R"(^\s*(\d{1,4})%1(\d{1,2})%1(\d{1,4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)")
                          .arg(sep));
        compiledFor = o.separator;
    }
    const auto m = re.match(text);
    if (!m.hasMatch())
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(text));
    // The places count from 0 and the capture groups from 1, hence the + 1.
    const QDate d(m.captured(o.year + 1).toInt(), m.captured(o.month + 1).toInt(), m.captured(o.day + 1).toInt());
    const QTime t = m.captured(4).isEmpty()
                        ? QTime(0, 0)
                        : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern lets 31/02/2024 or 25:00 through; they are refused here. Seconds left out read
    // as 0.
    if (!d.isValid() || !t.isValid())
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(text));
    return DateTime::fromQDateTime(QDateTime(d, t));
}

QString formatShortDateTime(DateTime dt, bool withTime)
{
    const QDateTime q = dt.toQDateTime();
    QString format = shortDateFormatSlot();
    // Qt reads M as month and m as minute, so this replacement must come before the time part is
    // appended.
    format.replace(QLatin1Char('m'), QLatin1Char('M'));
    if (withTime)
        format += QStringLiteral(" HH:mm:ss");
    return q.toString(format);
}

} // namespace kdb

namespace kdb {
// Anchors the error classes' type information in the engine library.
Error::~Error() = default;

RecordChangedError::RecordChangedError()
    : ConflictError(QStringLiteral("Falha na atualização: o registro foi alterado ou excluído por outro usuário"), -1)
{
}

QByteArray storableUtf8(const QString &text)
{
    if (text.contains(QChar(0)))
        throw ConversionError(QStringLiteral("Texto com caractere nulo não pode ser gravado"));
    // Checked before the conversion because toUtf8 reports no error for half a pair and would put
    // a substitute character in its place.
    if (!QStringView(text).isValidUtf16())
        throw ConversionError(
            QStringLiteral("Texto com caractere Unicode inválido (metade de um par substituto) não pode ser gravado"));
    return text.toUtf8();
}

} // namespace kdb
