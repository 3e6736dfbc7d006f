#pragma once

#include "enterprise/EnterpriseDb.h"

#include <QList>
#include <QString>

namespace enterprise {

// Builds the enterprise database on a PostgreSQL server: a new database of the given name
// (refused when it exists), every schema, table, view, sequence and function of the
// enterprise script, the users as log-in roles with SCRAM passwords (a user that exists on
// the server already gets the password given here), the enterprise role KERVO_USER as a
// NOLOGIN role of this database holding the rights, and the key its password is proved
// with (made here, on the client: the server never sees the role's password).
// server is a libpq conninfo of a role that may create databases and roles (its own
// database name is only used to log on); no password is stored in the clear or sent as
// statement text. Throws PgError; a half-built database is dropped.
// With schemaTemplate (a name from postgresSchemaTemplate()), the database is a copy of that one
// rather than built by the scripts again; roles, rights, keys and rows are made as above.
void createPostgresDatabase(const QString &server, const QString &database, const QList<Account> &users,
                            const QString &rolePassword, const QString &schemaTemplate = {});

// A database of the server holding the engine's runtime and the enterprise script, without
// roles, rights or rows, for createPostgresDatabase to copy: a copy costs a fraction of
// running the scripts, which matters where many databases are made (the tests make one per
// case). Made on first use, once for each version of the scripts (the name carries their
// digest), and safe when several processes ask at once. server as for createPostgresDatabase.
QString postgresSchemaTemplate(const QString &server);

// Drops the database (closing its sessions) and its enterprise role; users stay.
void dropPostgresDatabase(const QString &server, const QString &database);

// Sets the offset in seconds that SYSDATE adds to the server's clock. conninfo reaches the
// enterprise database as its owner.
void setPostgresClockOffset(const QString &conninfo, qint64 seconds);

// The PostgreSQL role that holds the rights of the enterprise role KERVO_USER in database:
// roles are shared by every database of a server, so its name carries the database's.
QString postgresRoleName(const QString &database);

// The enterprise script for PostgreSQL (without roles and grants).
QString postgresSchemaSql();

} // namespace enterprise
