#pragma once

#include "enterprise/Secrets.h"

#include <QList>
#include <QString>

namespace enterprise {

// A database user and the password it logs on with.
struct Account
{
    QString user;
    QString password;
};

// Builds a fresh enterprise database file at path from the schema: every table, view and
// sequence, the users with their password hashes (names in upper case) and the hash of the
// KERVO_USER role's password. No password is stored in the clear. Throws SqliteError when
// the file exists already or cannot be written; a half-built file is removed. The file is
// left in write-ahead-log mode.
void createDatabase(const QString &path, const QList<Account> &users, const QString &rolePassword,
                    HashStrength strength = HashStrength::Interactive);

// Sets the offset in seconds that the database's SYSDATE adds to the local clock. Open
// connections see it at their next SYSDATE. Throws SqliteError.
void setClockOffset(const QString &path, qint64 seconds);

// The schema script the database is built from.
QString schemaSql();

} // namespace enterprise
