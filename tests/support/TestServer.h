#pragma once

#include <QString>
#include <QStringList>

// The PostgreSQL server the tests may use: KERVO_TEST_PG, a libpq conninfo of a superuser
// whose password PGPASSFILE holds (tools/pg-throwaway exports both). PgTestDatabase and
// PostgresFixture make their databases on it.

// The conninfo; empty when no server is configured.
QString testServer();
// KERVO_TEST_PG_REQUIRED=1: a missing server is a failure, not a skip.
bool testServerRequired();
// A keyword of the conninfo as libpq reads it ("host", "port", "user"…); empty when not given.
QString testServerOption(const char *keyword);
// The engine's parameters for a database of the server: DRIVER=POSTGRES, the server's
// SERVER NAME, PORT and SSL MODE, and DATABASE NAME. The user's are the caller's to add.
QStringList testServerParams(const QString &database);

// In initTestCase or a test: skips without a server, or fails when one is required.
#define KERVO_REQUIRE_POSTGRES()                                                                                       \
    do {                                                                                                               \
        if (testServer().isEmpty()) {                                                                                  \
            if (testServerRequired())                                                                                  \
                QFAIL("KERVO_TEST_PG is not set, and KERVO_TEST_PG_REQUIRED=1 requires it");                           \
            QSKIP("KERVO_TEST_PG is not set: no PostgreSQL server to test against");                                   \
        }                                                                                                              \
    } while (false)
