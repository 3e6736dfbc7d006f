#pragma once

#include "db/Database.h"
#include "db/Query.h"

#include <QTemporaryDir>

#include <memory>

// A throw-away enterprise database with a few gate movements and companies, so the forms
// and grids render with realistic rows.
class SampleData
{
public:
    SampleData();
    ~SampleData();

    // Gate movements as the list shows them, newest arrival first.
    std::unique_ptr<kdb::Query> movements();
    std::unique_ptr<kdb::Query> companies();
    // Filter criteria rows: CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2.
    std::unique_ptr<kdb::Query> criteria();

private:
    void fill();

    QTemporaryDir m_dir;
    kdb::Database m_database;
};
