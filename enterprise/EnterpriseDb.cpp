/*
 * Builds a new enterprise database file and can later change its clock offset. createDatabase
 * refuses an existing path, then buildDatabase creates the empty file, runs the schema script and
 * writes the accounts and parameters in one transaction. The schema has to come first because the
 * rows go into tables it makes. If the build fails, the file is removed and the exception passed
 * on.
 */
#include "enterprise/EnterpriseDb.h"

#include "enterprise/EnterpriseNames.h"
#include "SchemaSql.h"
#include "enterprise/SqliteConnection.h"
#include "enterprise/SqliteError.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace enterprise {

namespace {

void writeAccounts(SqliteConnection &db, const QList<Account> &users, HashStrength strength)
{
    SqliteStatement insert =
        db.prepare(QStringLiteral(R"(INSERT INTO "KERVO.USUARIO" (NOME_USUARIO, SENHA_HASH) VALUES (?1, ?2))"));
    for (const Account &account : users) {
        // The name is stored trimmed and in upper case, so " ana " becomes "ANA"; the password is
        // hashed exactly as given.
        insert.bindText(1, account.user.trimmed().toUpper());
        insert.bindText(2, hashPassword(account.password, strength));
        insert.execute();
    }
}

void writeParameter(SqliteConnection &db, const QString &name, const QString &value)
{
    SqliteStatement stmt = db.prepare(
        QStringLiteral(R"(INSERT OR REPLACE INTO "KERVO.PARAMETRO" (NOME_PARAMETRO, VALOR) VALUES (?1, ?2))"));
    stmt.bindText(1, name);
    stmt.bindText(2, value);
    stmt.execute();
}

// The file holds the password hashes and the whole plant: readable by its owner only. The
// engine gives its journal and write-ahead log the main file's permissions.
void createOwnerOnlyFile(const QString &path)
{
    // O_EXCL makes the open fail if the path exists, so mode 0600 is sure to apply to a file made
    // here. SQLite then opens this empty file as a new database.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw SqliteError(QStringLiteral("cannot create the database file ") + path + QStringLiteral(": ") +
                              QString::fromLocal8Bit(std::strerror(errno)),
                          0);
    ::close(fd);
}

void buildDatabase(const QString &path, const QList<Account> &users, const QString &rolePassword, HashStrength strength)
{
    createOwnerOnlyFile(path);
    SqliteConnection db(path, SqliteConnection::OpenMode::Create);
    // One transaction covers the schema and all rows. It must be committed before the journal mode
    // changes, since SQLite cannot switch to WAL inside a transaction.
    db.exec(QStringLiteral("BEGIN"));
    db.exec(schemaSql());
    writeAccounts(db, users, strength);
    writeParameter(db, QLatin1String(kRolePasswordPrefix) + QLatin1String(kRoleName),
                   hashPassword(rolePassword, strength));
    writeParameter(db, QLatin1String(kClockOffsetParameter), QStringLiteral("0"));
    db.exec(QStringLiteral("COMMIT"));
    // Readers never block a gate's save, and several writers queue for the lock in turn.
    db.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
}

} // namespace

QString schemaSql()
{
    return QString::fromUtf8(kSchemaSql);
}

void createDatabase(const QString &path, const QList<Account> &users, const QString &rolePassword,
                    HashStrength strength)
{
    if (QFile::exists(path))
        throw SqliteError(QStringLiteral("database file exists already: ") + path, 0);
    try {
        buildDatabase(path, users, rolePassword, strength);
    } catch (...) {
        // Unwinding has already closed the connection by the time the file is removed.
        QFile::remove(path);
        throw;
    }
}

void setClockOffset(const QString &path, qint64 seconds)
{
    // The default mode does not create files, so a wrong path throws instead of leaving an empty
    // database behind.
    SqliteConnection db(path);
    // Waits up to five seconds for another connection's write lock before giving up.
    db.setBusyTimeout(5000);
    writeParameter(db, QLatin1String(kClockOffsetParameter), QString::number(seconds));
}

} // namespace enterprise
