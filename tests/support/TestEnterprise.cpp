/*
 * Picks the engine for a test run from the environment and builds the fixture that goes with it.
 */
#include "TestEnterprise.h"

#include "EnterpriseFixture.h"
#include "PostgresFixture.h"

QString testDatabaseEngine()
{
    // The match is exact: "Postgres" or any other unknown text gives SQLite.
    return qEnvironmentVariable("KERVO_TEST_DATABASE") == QLatin1String("postgres") ? QStringLiteral("postgres")
                                                                                    : QStringLiteral("sqlite");
}

std::unique_ptr<TestEnterprise> makeTestEnterprise()
{
    if (testDatabaseEngine() == QLatin1String("postgres"))
        return std::make_unique<PostgresFixture>();
    return std::make_unique<EnterpriseFixture>();
}

bool testDatabaseAvailable(QString *why)
{
    // SQLite needs no server, so it passes with the message left untouched.
    if (testDatabaseEngine() == QLatin1String("postgres") && testServer().isEmpty()) {
        if (why)
            *why = QStringLiteral("KERVO_TEST_PG is not set: no PostgreSQL server to test against");
        return false;
    }
    return true;
}

bool testDatabaseRequired()
{
    return testServerRequired();
}
