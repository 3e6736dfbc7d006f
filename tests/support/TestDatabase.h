#pragma once

#include "tests/support/EnterpriseFixture.h"
#include "tests/support/TestEnterprise.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/UpdateSql.h"

#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

// A fresh enterprise database (the engine KERVO_TEST_DATABASE chooses, SQLite by default)
// with the connection "Data_Base" logged on to it as the test user with the enterprise
// role, and a small table of items (TESTE_UI: CODIGO, NOME, DATA, VALOR, MOTIVO, ATIVO) for
// the widgets to show and edit. Rows are written and read through the engine, in the
// enterprise's own SQL, so one test body runs on either database.
class TestDatabase
{
public:
    using Params = std::vector<std::pair<QString, kdb::Value>>;

    TestDatabase();
    ~TestDatabase();

    TestEnterprise &fixture() { return *m_fixture; }
    // The SQLite file behind a test that runs on SQLite alone.
    EnterpriseFixture &sqliteFixture() { return dynamic_cast<EnterpriseFixture &>(*m_fixture); }
    kdb::Database &database() { return m_database; }

    // Rows 1..count: NOME "ITEM n", DATA 01/03/2024 plus n hours, VALOR n * 1000.5,
    // ATIVO 1 for odd codes.
    void addItems(int count);
    void addItem(int code, const QString &name, int active);
    // A statement of the enterprise SQL, run on "Data_Base".
    void exec(const QString &sql, const Params &params = {});
    // What the enterprise SQL cannot state (triggers): the statement in the engine's own
    // dialect, run by the database's owner.
    void execAsOwner(const QString &sqlite, const QString &postgres);
    // The items ordered by CODIGO, cached updates written by its own update object.
    std::unique_ptr<kdb::Query> openItems();
    // A value as stored in the database, read through a separate connection.
    QVariant stored(const QString &sql);

private:
    void createItems();
    void logOn(kdb::Database &db, const QString &name);

    std::unique_ptr<TestEnterprise> m_fixture;
    kdb::Database m_database;
    kdb::Database m_reader;
    std::vector<std::unique_ptr<kdb::UpdateSql>> m_updates;
};
