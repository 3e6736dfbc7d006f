#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <variant>

namespace kdb {

// A date-time as the enterprise database keeps it: days since 30/12/1899 00:00, the
// fraction being the time of day. Oracle date arithmetic (date + 0.5, date - date,
// TRUNC(date)) holds on it as written.
struct DateTime
{
    double days = 0;
    bool operator==(const DateTime &) const = default;

    static DateTime fromQDateTime(const QDateTime &dt);
    static DateTime fromDate(const QDate &d);
    QDateTime toQDateTime() const;
    // The same date and time of day taken in another kind of time: in Qt::UTC they read back as
    // stored without the local zone's rules, sparing the look at the zone's files that
    // each local date-time costs (what a grid showing many dates wants).
    QDateTime toQDateTime(Qt::TimeSpec kind) const;
};

// The one variant type of the engine. Conversions between kinds live here and nowhere
// else, so a field, a parameter and a screen agree on what "1,5" or a null means.
class Value
{
public:
    enum class Kind { Null, Float, Integer, Text, DateTime, Bytes, Boolean };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(double v) : m_v(v) {}
    Value(int v) : m_v(qint64(v)) {}
    Value(qint64 v) : m_v(v) {}
    Value(bool v) : m_v(v) {}
    Value(const QString &v) : m_v(v) {}
    Value(QString &&v) : m_v(std::move(v)) {}
    Value(const char *v) : m_v(QString::fromUtf8(v)) {}
    Value(const QByteArray &v) : m_v(v) {}
    Value(DateTime v) : m_v(v) {}
    // Text as the database delivers it, decoded only when read as text: a result of many
    // rows holds its texts without converting each one, the short ones (codes, plates,
    // dates) inside the value itself, without an allocation of their own.
    static Value fromUtf8(const char *data, qsizetype size) { return Value(Utf8, data, size); }
    struct Utf8Tag
    {
    };
    static constexpr Utf8Tag Utf8{};
    Value(Utf8Tag, const char *data, qsizetype size);
    Value(const QDateTime &v);
    Value(const QDate &v);

    Kind kind() const { return m_v.index() >= utf8Index ? Kind::Text : Kind(m_v.index()); }
    bool isNull() const { return m_v.index() == 0; }
    bool isNumeric() const { return kind() == Kind::Float || kind() == Kind::Integer; }

    // Conversions. A null converts to 0, empty text, an invalid date-time, empty bytes,
    // false. Text that does not read as a number throws ConversionError.
    double toDouble() const;
    qint64 toInteger() const;
    QString toString() const;
    DateTime toDateTime() const;
    QDateTime toQDateTime() const;
    QByteArray toBytes() const;
    bool toBool() const;

    bool operator==(const Value &o) const;
    bool operator!=(const Value &o) const { return !(*this == o); }

private:
    struct Utf8Text
    {
        QByteArray bytes;
        bool operator==(const Utf8Text &) const = default;
    };
    // Up to 23 bytes, the rest zero, so that equal texts compare equal whole.
    struct ShortUtf8
    {
        char bytes[23];
        quint8 size;
        bool operator==(const ShortUtf8 &) const = default;
    };
    static constexpr std::size_t utf8Index = 7;
    static constexpr std::size_t shortUtf8Index = 8;
    QString text() const;

    std::variant<std::monostate, double, qint64, QString, DateTime, QByteArray, bool, Utf8Text, ShortUtf8> m_v;
};

// The process-wide short date format ("dd/mm/yyyy" style: d, m, y letters), used wherever a
// date becomes text or is read from text without an explicit format.
void setShortDateFormat(const QString &format);
QString shortDateFormat();

// Parses a date in the short date format, optionally followed by "hh:mm" or "hh:mm:ss"; throws
// ConversionError on anything else.
DateTime parseShortDateTime(const QString &text);
QString formatShortDateTime(DateTime dt, bool withTime);

// A bound text as both databases receive it, UTF-8. Throws ConversionError, before anything
// is sent, for what a database would not keep as written: a NUL (one stores it, the other
// refuses it) and half of a UTF-16 surrogate pair (UTF-8 has no form for it).
QByteArray storableUtf8(const QString &text);

} // namespace kdb
