/*
 * Sets up an enterprise fixture with one table, logs a named connection on to it, and gives tests
 * rows and an editable query. The table and its rows are written straight through the fixture's
 * handle; edits come back through the update objects made in openItems. Those objects belong to
 * this class, so a query from openItems must be destroyed before the TestDatabase.
 */
#include "TestDatabase.h"

#include <QDateTime>

TestDatabase::TestDatabase()
{
    m_fixture.db().exec(QStringLiteral(
        "CREATE TABLE TESTE_UI (CODIGO NUMBER PRIMARY KEY, NOME VARCHAR2(40), DATA DATE, VALOR NUMBER,"
        " MOTIVO VARCHAR2(250), ATIVO NUMBER)"));
    m_database.setDatabaseName(QStringLiteral("Data_Base"));
    m_database.setParams({QStringLiteral("SERVER NAME=") + m_fixture.path(),
                          QStringLiteral("USER NAME=") + m_fixture.user(),
                          QStringLiteral("PASSWORD=") + m_fixture.password(),
                          QStringLiteral("EXTENSION=") + EnterpriseFixture::extensionPath()});
    m_database.open();
}

TestDatabase::~TestDatabase()
{
    m_database.close();
}

void TestDatabase::addItems(int count)
{
    m_fixture.db().exec(QStringLiteral("BEGIN"));
    auto stmt = m_fixture.db().prepare(
        QStringLiteral("INSERT INTO TESTE_UI (CODIGO, NOME, DATA, VALOR, ATIVO) VALUES (?1, ?2, ?3, ?4, ?5)"));
    const double base = kdb::DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0))).days;
    // Codes start at 1 on each call, so a second call on the same table would break the primary
    // key.
    for (int n = 1; n <= count; ++n) {
        stmt.bind(1, n);
        stmt.bind(2, QStringLiteral("ITEM %1").arg(n));
        // DATA counts in days, so n hours are n / 24.0: row 1 gets 01:00, row 5 gets 05:00.
        stmt.bind(3, base + n / 24.0);
        stmt.bind(4, n * 1000.5);
        stmt.bind(5, n % 2);
        stmt.step();
        stmt.reset();
    }
    m_fixture.db().exec(QStringLiteral("COMMIT"));
}

std::unique_ptr<kdb::Query> TestDatabase::openItems()
{
    auto update = std::make_unique<kdb::UpdateSql>();
    // CODIGO is missing from the SET list, so an update never writes a changed code.
    update->modifySql = {QStringLiteral("UPDATE TESTE_UI SET NOME = :NOME, DATA = :DATA, VALOR = :VALOR,"
                                        " MOTIVO = :MOTIVO, ATIVO = :ATIVO WHERE CODIGO = :OLD_CODIGO")};
    update->insertSql = {QStringLiteral("INSERT INTO TESTE_UI (CODIGO, NOME, DATA, VALOR, MOTIVO, ATIVO)"
                                        " VALUES (:CODIGO, :NOME, :DATA, :VALOR, :MOTIVO, :ATIVO)")};
    update->deleteSql = {QStringLiteral("DELETE FROM TESTE_UI WHERE CODIGO = :OLD_CODIGO")};
    auto q = std::make_unique<kdb::Query>();
    q->setSql(QStringLiteral("SELECT CODIGO, NOME, DATA, VALOR, MOTIVO, ATIVO FROM TESTE_UI ORDER BY CODIGO"));
    q->setCachedUpdates(true);
    q->setUpdateObject(update.get());
    // The query was given the raw pointer above; moving the unique_ptr leaves the object at the
    // same address.
    m_updates.push_back(std::move(update));
    q->open();
    return q;
}

QVariant TestDatabase::stored(const QString &sql)
{
    return m_fixture.logOn()->scalar(sql);
}
