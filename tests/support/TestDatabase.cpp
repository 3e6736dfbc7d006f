/*
 * Gives a test a fresh enterprise database with a small table of items, on SQLite or PostgreSQL.
 * The constructor makes the fixture, creates the table as the owner and then logs two connections
 * on. exec and the methods that add rows write through the first connection, while stored reads
 * through the second, so a test sees what reached the database and not what the writing connection
 * holds. Engine differences stay in createItems and execAsOwner, which ask the fixture for its
 * engine.
 */
#include "TestDatabase.h"

#include "tests/support/EnterpriseFixture.h"
#include "tests/support/PostgresFixture.h"

#include "db/Transaction.h"
#include "enterprise/postgres/PostgresDb.h"

#include <QDateTime>

namespace {

// Text leaves the switch for the common return at the end. Null becomes an invalid QVariant, the
// same answer stored gives when there is no row.
QVariant toVariant(const kdb::Value &v)
{
    switch (v.kind()) {
    case kdb::Value::Kind::Null: return {};
    case kdb::Value::Kind::Float: return v.toDouble();
    case kdb::Value::Kind::Integer: return v.toInteger();
    case kdb::Value::Kind::DateTime: return v.toQDateTime();
    case kdb::Value::Kind::Bytes: return v.toBytes();
    case kdb::Value::Kind::Boolean: return v.toBool();
    case kdb::Value::Kind::Text: break;
    }
    return v.toString();
}

} // namespace

TestDatabase::TestDatabase() : m_fixture(makeTestEnterprise())
{
    createItems();
    logOn(m_database, QStringLiteral("Data_Base"));
    logOn(m_reader, QStringLiteral("Data_Base_Leitura"));
}

// Both connections close while the fixture still exists: it is the first member declared, so it is
// destroyed last.
TestDatabase::~TestDatabase()
{
    m_reader.close();
    m_database.close();
}

// The table as the enterprise schema of each engine declares its own: on the server a
// quoted upper-case name where unqualified names are found, numeric columns, dates to the
// second, and the rights given to the enterprise role alone.
void TestDatabase::createItems()
{
    // The cast holds because the engine name was tested first. On SQLite the role stays empty, and
    // the PostgreSQL text filled with it below goes unused.
    const QString role = m_fixture->engine() == QLatin1String("postgres")
                             ? enterprise::postgresRoleName(static_cast<PostgresFixture &>(*m_fixture).database())
                             : QString();
    execAsOwner(QStringLiteral("CREATE TABLE TESTE_UI (CODIGO NUMBER PRIMARY KEY, NOME VARCHAR2(40), DATA DATE,"
                               " VALOR NUMBER, MOTIVO VARCHAR2(250), ATIVO NUMBER)"),
                QStringLiteral(R"(CREATE TABLE public."TESTE_UI" ("CODIGO" numeric NOT NULL PRIMARY KEY,
                                      "NOME" varchar(40), "DATA" timestamp(0), "VALOR" numeric,
                                      "MOTIVO" varchar(250), "ATIVO" numeric);
                                  GRANT USAGE ON SCHEMA public TO "%1";
                                  GRANT SELECT, INSERT, UPDATE, DELETE ON public."TESTE_UI" TO "%1";)")
                    .arg(role));
}

// The name and the parameters must be set before open, and the query then finds the connection by
// that name. The role is enabled on each connection separately.
void TestDatabase::logOn(kdb::Database &db, const QString &name)
{
    db.setDatabaseName(name);
    db.setParams(m_fixture->logOnParams());
    db.open();
    kdb::Query role(name);
    // The fixture's own role password: letters and digits only.
    role.setSql(QStringLiteral("set role kervo_user identified by %1").arg(m_fixture->rolePassword()));
    role.execSql();
}

// Adds the rows in one transaction. For n = 3 the row is "ITEM 3" at 03:00 on the first day, VALOR
// 3001.5 and ATIVO 1; MOTIVO stays null. A count of 0 adds nothing.
void TestDatabase::addItems(int count)
{
    const QDateTime base(QDate(2024, 3, 1), QTime(0, 0));
    kdb::Transaction transaction(m_database);
    for (int n = 1; n <= count; ++n)
        exec(QStringLiteral("INSERT INTO TESTE_UI (CODIGO, NOME, DATA, VALOR, ATIVO) VALUES (:C, :N, :D, :V, :A)"),
             {{QStringLiteral("C"), n},
              {QStringLiteral("N"), QStringLiteral("ITEM %1").arg(n)},
              {QStringLiteral("D"), base.addSecs(qint64(n) * 3600)},
              {QStringLiteral("V"), n * 1000.5},
              {QStringLiteral("A"), n % 2}});
    transaction.commit();
}

// DATA, VALOR and MOTIVO stay null; a code already in the table breaks the primary key.
void TestDatabase::addItem(int code, const QString &name, int active)
{
    exec(QStringLiteral("INSERT INTO TESTE_UI (CODIGO, NOME, ATIVO) VALUES (:C, :N, :A)"),
         {{QStringLiteral("C"), code}, {QStringLiteral("N"), name}, {QStringLiteral("A"), active}});
}

// Parameter names are given without the colon that marks them in the SQL.
void TestDatabase::exec(const QString &sql, const Params &params)
{
    kdb::Query q(m_database.databaseName());
    q.setSql(sql);
    for (const auto &[name, value] : params)
        q.setParam(name, value);
    q.execSql();
}

void TestDatabase::execAsOwner(const QString &sqlite, const QString &postgres)
{
    if (m_fixture->engine() == QLatin1String("postgres"))
        static_cast<PostgresFixture &>(*m_fixture).db().exec(postgres);
    else
        static_cast<EnterpriseFixture &>(*m_fixture).db().exec(sqlite);
}

// The query gets a bare pointer to its update object, which m_updates owns, so the query must not
// be used after this TestDatabase is gone. The UPDATE finds its row by :OLD_CODIGO and does not
// set CODIGO.
std::unique_ptr<kdb::Query> TestDatabase::openItems()
{
    auto update = std::make_unique<kdb::UpdateSql>();
    update->modifySql = {QStringLiteral("UPDATE TESTE_UI SET NOME = :NOME, DATA = :DATA, VALOR = :VALOR,"
                                        " MOTIVO = :MOTIVO, ATIVO = :ATIVO WHERE CODIGO = :OLD_CODIGO")};
    update->insertSql = {QStringLiteral("INSERT INTO TESTE_UI (CODIGO, NOME, DATA, VALOR, MOTIVO, ATIVO)"
                                        " VALUES (:CODIGO, :NOME, :DATA, :VALOR, :MOTIVO, :ATIVO)")};
    update->deleteSql = {QStringLiteral("DELETE FROM TESTE_UI WHERE CODIGO = :OLD_CODIGO")};
    auto q = std::make_unique<kdb::Query>();
    q->setSql(QStringLiteral("SELECT CODIGO, NOME, DATA, VALOR, MOTIVO, ATIVO FROM TESTE_UI ORDER BY CODIGO"));
    q->setCachedUpdates(true);
    q->setUpdateObject(update.get());
    // Moving the unique_ptr leaves the object where it is, so the pointer given to the query stays
    // good.
    m_updates.push_back(std::move(update));
    q->open();
    return q;
}

// Returns the first column of the first row.
QVariant TestDatabase::stored(const QString &sql)
{
    kdb::Query q(m_reader.databaseName());
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QVariant() : toVariant(q.field(0).value());
}
