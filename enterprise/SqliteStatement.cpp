/*
 * Wraps one prepared statement: bind values, step through the rows and read columns, or call
 * execute when no rows are wanted. Errors from preparing, binding and stepping go through fail,
 * which throws SqliteError. Parameters are numbered from 1 and result columns from 0. Dates are
 * bound as day numbers and come back from column as plain numbers, so the caller must convert
 * them.
 */
#include "enterprise/SqliteStatement.h"

#include "db/DayNumber.h"
#include "enterprise/SqliteError.h"

#include <sqlite3.h>

namespace enterprise {

void SqliteStatement::Finalizer::operator()(sqlite3_stmt *stmt) const
{
    sqlite3_finalize(stmt);
}

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // Only the first statement in the text is compiled; with no tail pointer passed, anything
    // after it is ignored without an error.
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr);
    m_stmt.reset(stmt);
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqliteStatement::fail(int rc) const
{
    // The message and code are read first because later calls on the connection can overwrite
    // them. If the connection records no error, the caller's rc is used instead.
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    const int code = sqlite3_extended_errcode(m_db);
    // A failed step leaves the statement to be reset before it can run again.
    if (m_stmt)
        sqlite3_reset(m_stmt.get());
    throw SqliteError(message, code != SQLITE_OK ? code : rc);
}

void SqliteStatement::bind(int index, const QVariant &value)
{
    // An empty variant becomes NULL here. In Qt 6 a variant that holds a null string or byte array
    // is not itself null, so bindText and bindBlob test for that again.
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    // Booleans and integers share SQLite's 64-bit integer storage, so true is stored as 1.
    case QMetaType::ULongLong: bindInt(index, value.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: bindDouble(index, value.toDouble()); break;
    case QMetaType::QDate:
        if (value.toDate().isValid())
            bindDouble(index, kdb::dayNumberOf(value.toDate()));
        else
            bindNull(index);
        break;
    case QMetaType::QDateTime:
        if (value.toDateTime().isValid())
            bindDouble(index, kdb::dayNumberOf(value.toDateTime()));
        else
            bindNull(index);
        break;
    case QMetaType::QByteArray: bindBlob(index, value.toByteArray()); break;
    // Types not listed above are stored as whatever text QVariant converts them to.
    default: bindText(index, value.toString()); break;
    }
}

void SqliteStatement::bindNull(int index)
{
    if (const int rc = sqlite3_bind_null(m_stmt.get(), index); rc != SQLITE_OK)
        fail(rc);
}

void SqliteStatement::bindInt(int index, qint64 value)
{
    if (const int rc = sqlite3_bind_int64(m_stmt.get(), index, value); rc != SQLITE_OK)
        fail(rc);
}

void SqliteStatement::bindDouble(int index, double value)
{
    if (const int rc = sqlite3_bind_double(m_stmt.get(), index, value); rc != SQLITE_OK)
        fail(rc);
}

void SqliteStatement::bindText(int index, const QString &value)
{
    // A null string is stored as NULL, while an empty but non-null string is stored as zero-length
    // text.
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because utf8 is destroyed
    // on return, before the statement runs.
    const int rc = sqlite3_bind_text64(m_stmt.get(), index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqliteStatement::bindBlob(int index, const QByteArray &value)
{
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    const int rc =
        sqlite3_bind_blob64(m_stmt.get(), index, value.constData(), sqlite3_uint64(value.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        fail(rc);
}

// True means a row is ready to read, false that the statement has finished; any other result
// throws.
bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(rc);
}

void SqliteStatement::execute()
{
    // Any rows are stepped over and dropped, so the statement runs to its end.
    while (step()) {
    }
    // Clears the bindings as well, so every parameter must be bound again before the next run; one
    // left out would be NULL, not its previous value.
    reset();
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt.get());
    sqlite3_clear_bindings(m_stmt.get());
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt.get());
}

QVariant SqliteStatement::column(int index) const
{
    sqlite3_stmt *stmt = m_stmt.get();
    // SQLite types each value, not the column, so the same column can return different QVariant
    // types from row to row.
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(stmt, index));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt, index);
    case SQLITE_TEXT:
        // The text is copied, because SQLite's pointer is valid only until the next step, reset or
        // finalize.
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, index)),
                                 sqlite3_column_bytes(stmt, index));
    case SQLITE_BLOB: {
        const char *data = static_cast<const char *>(sqlite3_column_blob(stmt, index));
        return QByteArray(data, sqlite3_column_bytes(stmt, index));
    }
    // NULL gives an invalid QVariant, which isNull() reports as null.
    default: return QVariant();
    }
}

} // namespace enterprise
