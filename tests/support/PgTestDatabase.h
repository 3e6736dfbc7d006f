#pragma once

#include "db/ConnectionParameters.h"

#include <QString>
#include <QtTest>

// A fresh database on the throw-away PostgreSQL server named by KERVO_TEST_PG (a libpq
// conninfo of a superuser), with the engine's runtime installed; dropped when the object
// goes. Tests that need one start with KDB_NEED_POSTGRES().
class PgTestDatabase
{
public:
    static bool configured();
    static bool required();

    // Creates the database and runs the runtime script, then setupSql.
    explicit PgTestDatabase(const QString &setupSql = QString());
    ~PgTestDatabase();
    PgTestDatabase(const PgTestDatabase &) = delete;
    PgTestDatabase &operator=(const PgTestDatabase &) = delete;

    // The engine's parameters for it: DRIVER=POSTGRES and the server's.
    kdb::ConnectionParameters params() const;
    const QString &name() const { return m_name; }
    // Runs SQL as the superuser in this database; throws kdb::DatabaseError on failure.
    void exec(const QString &sql) const;

private:
    QString m_name;
};

#define KDB_NEED_POSTGRES()                                                                        \
    do {                                                                                           \
        if (!PgTestDatabase::configured()) {                                                       \
            if (PgTestDatabase::required())                                                        \
                QFAIL("KERVO_TEST_PG is not set, but KERVO_TEST_PG_REQUIRED=1 asks for PostgreSQL"); \
            QSKIP("KERVO_TEST_PG is not set: no PostgreSQL server for this test");                \
        }                                                                                          \
    } while (false)
