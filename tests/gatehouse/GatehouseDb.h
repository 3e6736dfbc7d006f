#pragma once

#include "tests/support/TestEnterprise.h"

#include "db/Database.h"
#include "db/EnterpriseRole.h"
#include "db/Query.h"

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

using QueryParams = std::vector<std::pair<QString, kdb::Value>>;

// A fresh enterprise database (the engine KERVO_TEST_DATABASE chooses) with the connection
// "Data_Base" logged on to it as the test user and the enterprise role enabled, the way the
// library finds the host's connection.
class GatehouseDb
{
public:
    GatehouseDb() : m_fixture(makeTestEnterprise()), m_connection(connect(QStringLiteral("Data_Base"))) {}

    TestEnterprise &fixture() { return *m_fixture; }
    kdb::Database &database() { return *m_connection; }

    // Another connection component of the same session, logged on to the same database.
    std::unique_ptr<kdb::Database> connect(const QString &name) const
    {
        auto db = std::make_unique<kdb::Database>();
        db->setDatabaseName(name);
        db->setParams(m_fixture->logOnParams());
        db->open();
        QString rolePassword = m_fixture->rolePassword();
        kdb::enableEnterpriseRole(*db, rolePassword);
        return db;
    }

    // A statement opened with its parameters on the named connection.
    static std::unique_ptr<kdb::Query> open(const QStringList &sql, const QueryParams &params,
                                            const QString &database = QStringLiteral("Data_Base"))
    {
        auto q = std::make_unique<kdb::Query>(database);
        q->setSql(sql);
        for (const auto &[name, value] : params)
            q->setParam(name, value);
        q->open();
        return q;
    }

    static void exec(const QStringList &sql, const QueryParams &params)
    {
        kdb::Query q;
        q.setSql(sql);
        for (const auto &[name, value] : params)
            q.setParam(name, value);
        q.execSql();
    }

private:
    std::unique_ptr<TestEnterprise> m_fixture;
    std::unique_ptr<kdb::Database> m_connection;
};
