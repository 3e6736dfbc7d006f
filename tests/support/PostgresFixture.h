#pragma once

#include "FixtureRows.h"
#include "TestEnterprise.h"
#include "TestServer.h"
#include "enterprise/postgres/PgConnection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// The PostgreSQL variant of EnterpriseFixture: a fresh enterprise database of a unique name
// on the test server (TestServer.h), with a test user of a unique name and a role password
// only this fixture knows. The database and the users it made are dropped when it goes.
//
//     KERVO_REQUIRE_POSTGRES();   // in initTestCase or a test: skip, or fail when required
//     PostgresFixture db;
//     db.company(1, "Frigorífico Sul");
//     auto session = db.logOnWithRole();
//
// Fixture rows are written by the database's owner, so constraints apply but rights do not.
class PostgresFixture : public TestEnterprise
{
public:
    PostgresFixture();
    ~PostgresFixture() override;
    PostgresFixture(const PostgresFixture &) = delete;
    PostgresFixture &operator=(const PostgresFixture &) = delete;

    // The superuser's conninfo, empty when no server is configured (testServer()).
    static QString server() { return testServer(); }

    QString engine() const override { return QStringLiteral("postgres"); }
    QString database() const { return m_database; }
    QString user() const override { return m_user; }
    QString password() const override { return m_password; }
    QString rolePassword() const override { return m_rolePassword; }
    // The engine's parameters (DRIVER=POSTGRES) of conninfo() and the test user.
    QStringList logOnParams() const override;
    // server() pointed at this database.
    QString conninfo() const;

    // The owner's connection to the database.
    enterprise::PgConnection &db() { return *m_db; }
    std::unique_ptr<enterprise::PgConnection> logOn() const;
    std::unique_ptr<enterprise::PgConnection> logOn(const QString &user, const QString &password) const;
    // Logged on, with the enterprise role enabled by its password.
    std::unique_ptr<enterprise::PgConnection> logOnWithRole() const;

    void addUser(const QString &user, const QString &password) override;
    void permit(const QString &user, qint64 company) override;
    void setClockOffset(qint64 seconds) override;

    void company(qint64 code, const QString &name, const QByteArray &logo = QByteArray()) override;
    void owner(qint64 code, const QString &name, const QString &document) override;
    void carrier(qint64 code, const QString &name, const QString &cgc) override;
    void vehicle(const VehicleRow &row) override;
    void employee(const EmployeeRow &row) override;
    void driver(const EmployeeRow &row) override;
    qint64 movement(const MovementRow &row) override; // returns the key
    void weighing(const WeighingRow &row) override;
    void setLogo(qint64 company, const QByteArray &logo) override;
    void removeCompany(qint64 code) override;
    void removeMovement(qint64 key) override;

private:
    qint64 ensureNamed(const QString &table, const QString &keyColumn, const QString &nameColumn, const QString &name);
    qint64 writeEmployee(const EmployeeRow &row);
    void writeRole(qint64 entity, int typeCode, const QString &description);

    QString m_database;
    QString m_user;
    QString m_password;
    QString m_rolePassword;
    QStringList m_extraUsers;
    std::unique_ptr<enterprise::PgConnection> m_db;
};
