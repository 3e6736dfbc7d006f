#pragma once

#include "FixtureRows.h"
#include "TestEnterprise.h"
#include "enterprise/SqliteConnection.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fresh enterprise database in a temporary folder, with a test user and a role password
// that only this fixture knows, and small named fixtures to fill it:
//
//     EnterpriseFixture db;
//     db.company(1, "Frigorífico Sul");
//     db.vehicle({.code = 10, .plate = "ABC 1234"});
//     db.movement({.plate = "ABC1234", .vehicle = 10, .entry = QDateTime::currentDateTime()});
//
// Rows are written through the fixture's own raw connection with the enterprise extension
// loaded, so foreign keys and the extension's functions apply. Every failure throws
// enterprise::SqliteError carrying the database's message. The folder and the database go
// with the fixture.
class EnterpriseFixture : public TestEnterprise
{
public:
    EnterpriseFixture();

    QString engine() const override { return QStringLiteral("sqlite"); }
    QString path() const { return m_path; }
    QString user() const override { return m_user; }
    QString password() const override { return m_password; }
    QString rolePassword() const override { return m_rolePassword; }
    QStringList logOnParams() const override;
    // The extension: $KERVO_BUILD_BIN/kervo_enterprise.so, else the build's bin folder.
    static QString extensionPath();

    // The fixture's connection (extension loaded, not logged on).
    enterprise::SqliteConnection &db() { return *m_db; }
    // A new connection with the extension loaded, not logged on.
    std::unique_ptr<enterprise::SqliteConnection> openConnection() const;
    // A new connection logged on as the test user.
    std::unique_ptr<enterprise::SqliteConnection> logOn() const;

    void addUser(const QString &user, const QString &password) override;
    void permit(const QString &user, qint64 company) override;
    void setClockOffset(qint64 seconds) override;

    void company(qint64 code, const QString &name, const QByteArray &logo = QByteArray()) override;
    void owner(qint64 code, const QString &name, const QString &document) override;
    void carrier(qint64 code, const QString &name, const QString &cgc) override;
    void vehicle(const VehicleRow &row) override;
    void employee(const EmployeeRow &row) override;
    void driver(const EmployeeRow &row) override;     // an employee in the driver role
    qint64 movement(const MovementRow &row) override; // returns the key
    void weighing(const WeighingRow &row) override;
    void setLogo(qint64 company, const QByteArray &logo) override;
    void removeCompany(qint64 code) override;
    void removeMovement(qint64 key) override;

private:
    qint64 ensureNamed(const char *table, const char *keyColumn, const char *nameColumn, const QString &name);
    qint64 ensureModel(const QString &brand, const QString &model);
    void ensureEntityType(int code, const QString &description);
    qint64 writeEmployee(const EmployeeRow &row);
    void writeRole(qint64 entity, int typeCode);
    qint64 nextMovementKey(const std::optional<qint64> &key);

    QTemporaryDir m_dir;
    QString m_path;
    QString m_user;
    QString m_password;
    QString m_rolePassword;
    std::unique_ptr<enterprise::SqliteConnection> m_db;
};
