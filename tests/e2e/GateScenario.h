#pragma once

#include "GateDesktop.h"

#include "tests/support/BoundaryFixture.h"
#include "tests/support/TestEnterprise.h"

#include "db/Value.h"

#include <QTemporaryDir>

#include <memory>

// One scenario at the gate: a small plant in a fresh database of the chosen engine, its
// settings file, an X display with a window manager, and kervo-host loading the real
// library on it. The checks read the database through the engine, as the host's own
// connection.
//
// The plant: companies 1 "Frigorífico Sul" (current) and 2; fleet vehicles 10 ABC1234 and
// 12 DEF5678, 11 BLK0001 blocked; drivers 501 VALDIR SOUZA (with a photograph) and 502
// MARIA LIMA (without).
class GateScenario
{
public:
    explicit GateScenario(const QString &name);
    ~GateScenario();

    TestEnterprise &db() { return *m_db; }
    GateHost &host() { return *m_host; }
    // Starts the host and waits for the gatehouse list, focused on its grid.
    bool openGatehouse(const QStringList &arguments = {});
    // Starts the host on the yard board alone (--patio) and waits for it.
    bool openYardBoard(const QStringList &arguments = {});
    // One more line of the settings file, before the host starts.
    void addSetting(const QString &line);
    // A picture file of the given kind ("JPG", "BMP") in the scenario's folder.
    QString pictureFile(const QString &fileName, const char *format);
    QString folder() const { return m_dir.path(); }

    // A value read through the engine: the first column of the first row, null without rows.
    kdb::Value scalar(const QString &sql, const QList<std::pair<QString, kdb::Value>> &params = {});
    double count(const QString &sql, const QList<std::pair<QString, kdb::Value>> &params = {});

    // On a failed scenario: keeps the screenshot and the host's output and names them.
    void keepEvidenceOnFailure();

private:
    QString m_name;
    std::unique_ptr<TestEnterprise> m_db;
    QTemporaryDir m_dir;
    QString m_settings;
    std::unique_ptr<kdb::Database> m_check;
    std::unique_ptr<GateDesktop> m_desktop;
    std::unique_ptr<GateHost> m_host;
};
