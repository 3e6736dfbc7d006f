/*
 * Owns one SQLite handle and turns the engine's error codes into SqliteError. The constructor
 * opens and configures the handle; after that, SQL runs either directly through exec or through
 * statements that borrow the handle.
 */
#include "enterprise/SqliteConnection.h"

#include "enterprise/SqliteError.h"

#include <sqlite3.h>

namespace enterprise {

void SqliteConnection::Closer::operator()(sqlite3 *db) const
{
    // Unlike sqlite3_close, the v2 call accepts statements that are not yet finalized and puts off
    // the real close until the last one goes.
    sqlite3_close_v2(db);
}

SqliteConnection::SqliteConnection(const QString &path, OpenMode mode)
{
    // NOMUTEX drops SQLite's lock on the connection, so two threads must not use it at the same
    // time. Without the CREATE flag a missing file is an error.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::Create)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    // SQLite usually hands back a handle even when the open fails. Taking ownership before the
    // check lets the message be read from it and still closes it on the throw.
    m_db.reset(db);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        throw SqliteError(message + QStringLiteral(": ") + path, rc);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

SqliteConnection::~SqliteConnection() = default;

void SqliteConnection::exec(const QString &sql)
{
    char *error = nullptr;
    // Execution stops at the first failing statement; earlier ones keep their effect, and a
    // transaction begun by the caller may still be open.
    const int rc = sqlite3_exec(m_db.get(), sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw SqliteError(message, sqlite3_extended_errcode(m_db.get()));
    }
}

SqliteStatement SqliteConnection::prepare(const QString &sql)
{
    return SqliteStatement(m_db.get(), sql);
}

QVariant SqliteConnection::scalar(const QString &sql, const QVariantList &binds)
{
    SqliteStatement stmt(m_db.get(), sql);
    // The list counts from 0 but SQLite parameters count from 1, so binds.at(0) fills ?1.
    for (int i = 0; i < binds.size(); ++i)
        stmt.bind(i + 1, binds.at(i));
    // A null result can mean either no row or a NULL in the first column.
    return stmt.step() ? stmt.column(0) : QVariant();
}

void SqliteConnection::loadExtension(const QString &file, const char *entryPoint)
{
    sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
    char *error = nullptr;
    const int rc = sqlite3_load_extension(m_db.get(), file.toUtf8().constData(), entryPoint, &error);
    // Loading is switched off again before the result is checked, so it does not stay enabled
    // after a failure.
    sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw SqliteError(message, rc);
    }
}

void SqliteConnection::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(m_db.get(), milliseconds);
}

} // namespace enterprise
