/*
 * Wraps one prepared SQLite statement from preparation to finalizing. Parameters are bound by
 * index from 1, then step() moves to a row whose columns are read by index from 0. Each failing
 * prepare, bind or step throws at once, because the message and code are read from the connection,
 * where a later call could replace them.
 */
#include "enterprise/extension/Statement.h"

#include "enterprise/extension/FunctionError.h"

namespace enterprise::ext {

void Statement::Finalizer::operator()(sqlite3_stmt *stmt) const
{
    sqlite3_finalize(stmt);
}

Statement::Statement(sqlite3 *db, const char *sql) : m_db(db)
{
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    m_stmt.reset(stmt);
    if (rc != SQLITE_OK)
        fail();
}

void Statement::fail() const
{
    throw FunctionError(QString::fromUtf8(sqlite3_errmsg(m_db)), sqlite3_extended_errcode(m_db));
}

void Statement::bindText(int index, const QString &value)
{
    int rc;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_stmt.get(), index);
    } else {
        const QByteArray utf8 = value.toUtf8();
        // The UTF-8 buffer dies at the end of this block, so SQLITE_TRANSIENT makes SQLite take
        // its own copy.
        rc = sqlite3_bind_text(m_stmt.get(), index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        fail();
}

void Statement::bindNumber(int index, std::optional<double> value)
{
    const int rc = value ? sqlite3_bind_double(m_stmt.get(), index, *value) : sqlite3_bind_null(m_stmt.get(), index);
    if (rc != SQLITE_OK)
        fail();
}

void Statement::bindValue(int index, sqlite3_value *value)
{
    if (sqlite3_bind_value(m_stmt.get(), index, value) != SQLITE_OK)
        fail();
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Everything but a row or the end is an error, a busy or locked database included.
    fail();
}

void Statement::finish()
{
    while (step()) {
    }
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt.get(), column) == SQLITE_NULL;
}

double Statement::number(int column) const
{
    return sqlite3_column_double(m_stmt.get(), column);
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt.get(), column);
}

QString Statement::text(int column) const
{
    // Text is fetched before its length: sqlite3_column_text may convert the value, and the byte
    // count must be that of the converted UTF-8.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt.get(), column));
    if (!data)
        return QString();
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt.get(), column));
}

} // namespace enterprise::ext
