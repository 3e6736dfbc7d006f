#pragma once

#include "TestServer.h"

#include "db/ConnectionParameters.h"

#include <QString>
#include <QtTest>

// A fresh database on the test server (TestServer.h) with the engine's runtime installed and
// no enterprise schema; dropped when the object goes. Tests that need one start with
// KERVO_REQUIRE_POSTGRES().
class PgTestDatabase
{
public:
    // Creates the database and runs the runtime script, then setupSql.
    explicit PgTestDatabase(const QString &setupSql = QString());
    ~PgTestDatabase();
    PgTestDatabase(const PgTestDatabase &) = delete;
    PgTestDatabase &operator=(const PgTestDatabase &) = delete;

    // The engine's parameters for it: DRIVER=POSTGRES and the server's, its superuser's among them.
    kdb::ConnectionParameters params() const;
    const QString &name() const { return m_name; }
    // Runs SQL as the superuser in this database; throws kdb::DatabaseError on failure.
    void exec(const QString &sql) const;

private:
    QString m_name;
};
