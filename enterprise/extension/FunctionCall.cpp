/*
 * Converts between SQLite's argument and result values and the types the SQL functions work with.
 * Arguments are read by index, and a missing one reads as null. Results go to the call's context,
 * with null standing for an absent text or number.
 */
#include "enterprise/extension/FunctionCall.h"

#include "enterprise/extension/FunctionError.h"

#include <cmath>

namespace enterprise::ext {

bool FunctionCall::isNull(int index) const
{
    return index >= m_argc || sqlite3_value_type(m_argv[index]) == SQLITE_NULL;
}

// Null gives a null QString, an empty text an empty one. The text is fetched before its length so
// that the length is that of the UTF-8 form.
QString FunctionCall::text(int index) const
{
    if (isNull(index))
        return QString();
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(m_argv[index]));
    return QString::fromUtf8(data, sqlite3_value_bytes(m_argv[index]));
}

// The view points into SQLite's own memory: use it within the call and before the argument is
// converted again. utf8() gives a copy that lasts.
QByteArrayView FunctionCall::bytesInPlace(int index) const
{
    if (isNull(index))
        return {};
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(m_argv[index]));
    return QByteArrayView(data, sqlite3_value_bytes(m_argv[index]));
}

QByteArray FunctionCall::utf8(int index) const
{
    if (isNull(index))
        return QByteArray();
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(m_argv[index]));
    return QByteArray(data, sqlite3_value_bytes(m_argv[index]));
}

std::optional<double> FunctionCall::number(int index) const
{
    if (isNull(index))
        return std::nullopt;
    sqlite3_value *v = m_argv[index];
    // Text that reads as a number counts as that number, as Oracle converts it.
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    default:
        throw FunctionError(QStringLiteral("ORA-06502: PL/SQL: numeric or value error: "
                                           "character to number conversion error"));
    }
}

void FunctionCall::returnNull()
{
    sqlite3_result_null(m_context);
}

void FunctionCall::returnText(const QString &text)
{
    if (text.isNull()) {
        returnNull();
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which die with this function.
    sqlite3_result_text(m_context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void FunctionCall::returnNumber(std::optional<double> value)
{
    if (!value) {
        returnNull();
        return;
    }
    const double v = *value;
    // Whole numbers go back as integers: 3.0 becomes 3, 2.5 stays a real. The limit lies below
    // 2^53, up to which a double holds every integer exactly; infinity and NaN fail the test and
    // stay reals.
    if (std::trunc(v) == v && std::fabs(v) < 9.0e15)
        sqlite3_result_int64(m_context, sqlite3_int64(v));
    else
        sqlite3_result_double(m_context, v);
}

} // namespace enterprise::ext
