#pragma once

#include "tests/support/EnterpriseFixture.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/UpdateSql.h"

#include <memory>

// A fresh enterprise database with the connection "Data_Base" logged on to it, and a small
// table of items (TESTE_UI: CODIGO, NOME, DATA, VALOR, MOTIVO, ATIVO) for the widgets to
// show and edit.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();

    EnterpriseFixture &fixture() { return m_fixture; }
    kdb::Database &database() { return m_database; }

    // Rows 1..count: NOME "ITEM n", DATA 01/03/2024 plus n hours, VALOR n * 1000.5,
    // ATIVO 1 for odd codes.
    void addItems(int count);
    // The items ordered by CODIGO, cached updates written by its own update object.
    std::unique_ptr<kdb::Query> openItems();
    // A value as stored in the database, read through a separate connection.
    QVariant stored(const QString &sql);

private:
    EnterpriseFixture m_fixture;
    kdb::Database m_database;
    std::vector<std::unique_ptr<kdb::UpdateSql>> m_updates;
};
