#pragma once

#include "FixtureRows.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// What a test needs of a fresh enterprise database, whichever engine holds it: the rows it
// states, and how the engine logs on to it as the test user. EnterpriseFixture (a SQLite
// file) and PostgresFixture (a database on the KERVO_TEST_PG server) implement it, so one
// test body runs on both:
//
//     KERVO_REQUIRE_TEST_DATABASE();   // in initTestCase: skip (or fail) without a server
//     auto db = makeTestEnterprise();  // KERVO_TEST_DATABASE=sqlite|postgres, sqlite by default
//     db->company(1, "Frigorífico Sul");
class TestEnterprise
{
public:
    virtual ~TestEnterprise() = default;

    // "sqlite" or "postgres".
    virtual QString engine() const = 0;
    virtual QString user() const = 0;
    virtual QString password() const = 0;
    virtual QString rolePassword() const = 0;
    // The engine's parameter list to log on as the test user (USER NAME and PASSWORD
    // included); the enterprise role is then enabled with the role password.
    virtual QStringList logOnParams() const = 0;

    virtual void addUser(const QString &user, const QString &password) = 0;
    virtual void permit(const QString &user, qint64 company) = 0;
    virtual void setClockOffset(qint64 seconds) = 0;

    virtual void company(qint64 code, const QString &name, const QByteArray &logo = QByteArray()) = 0;
    virtual void owner(qint64 code, const QString &name, const QString &document) = 0;
    virtual void carrier(qint64 code, const QString &name, const QString &cgc) = 0;
    virtual void vehicle(const VehicleRow &row) = 0;
    virtual void employee(const EmployeeRow &row) = 0;
    virtual void driver(const EmployeeRow &row) = 0;     // an employee in the driver role
    virtual qint64 movement(const MovementRow &row) = 0; // returns the key
    virtual void weighing(const WeighingRow &row) = 0;

    // Changes a test makes between its cases.
    virtual void setLogo(qint64 company, const QByteArray &logo) = 0; // empty: none
    virtual void removeCompany(qint64 code) = 0;
    virtual void removeMovement(qint64 key) = 0;
};

// The database KERVO_TEST_DATABASE names: "postgres", or "sqlite" (also when unset).
QString testDatabaseEngine();
// A fresh enterprise database on that engine.
std::unique_ptr<TestEnterprise> makeTestEnterprise();
// Whether the chosen engine can run here: SQLite always; PostgreSQL when KERVO_TEST_PG names
// a server. Without one, the message says why.
bool testDatabaseAvailable(QString *why);
// KERVO_TEST_PG_REQUIRED=1: a missing server is a failure, not a skip.
bool testDatabaseRequired();

#define KERVO_REQUIRE_TEST_DATABASE()                                                                                  \
    do {                                                                                                               \
        QString why_;                                                                                                  \
        if (!testDatabaseAvailable(&why_)) {                                                                           \
            if (testDatabaseRequired())                                                                                \
                QFAIL(qPrintable(why_ + QStringLiteral(", and KERVO_TEST_PG_REQUIRED=1 requires it")));                \
            QSKIP(qPrintable(why_));                                                                                   \
        }                                                                                                              \
    } while (false)
