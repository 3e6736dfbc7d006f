/*
 * Gives a test its own PostgreSQL database for as long as one object lives. The constructor
 * creates it through the server's own database, then connects to the new one to install the
 * runtime and the test's SQL; the destructor drops it. Each piece of work opens a connection and
 * closes it again, so only the name is kept between calls.
 */
#include "PgTestDatabase.h"

#include "db/DbError.h"
#include "db/PostgresRuntime.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QRandomGenerator>

#include <memory>
#include <utility>

#include <libpq-fe.h>

namespace {

using Connection = std::unique_ptr<PGconn, void (*)(PGconn *)>;

// The server's conninfo pointed at the database; the server's own database when empty.
Connection connectTo(const QString &database)
{
    QString conninfo = testServer();
    // The last dbname in a conninfo wins, so the one appended here overrides any the server's
    // string already holds.
    if (!database.isEmpty())
        conninfo += QStringLiteral(" dbname=") + database;
    else if (testServerOption("dbname").isEmpty())
        conninfo += QStringLiteral(" dbname=postgres");
    Connection c(PQconnectdb(conninfo.toUtf8().constData()), PQfinish);
    if (PQstatus(c.get()) != CONNECTION_OK)
        throw kdb::Error(QStringLiteral("KERVO_TEST_PG: ") + QString::fromUtf8(PQerrorMessage(c.get())));
    PQsetNoticeProcessor(
        c.get(), [](void *, const char *) {}, nullptr);
    return c;
}

void run(PGconn *c, const QString &sql)
{
    PGresult *res = PQexec(c, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(res);
    // The message belongs to the result, so it is copied before PQclear frees it.
    const QString message = QString::fromUtf8(PQresultErrorMessage(res));
    PQclear(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw kdb::DatabaseError(message, -1);
}

} // namespace

PgTestDatabase::PgTestDatabase(const QString &setupSql)
{
    static QAtomicInt counter;
    // The process id keeps parallel test programs apart and the counter the objects within one, as
    // in kdb_test_4242_0_53817. Lower-case letters, digits and underscores need no quoting in SQL
    // or in a conninfo.
    m_name = QStringLiteral("kdb_test_%1_%2_%3")
                 .arg(QCoreApplication::applicationPid())
                 .arg(counter.fetchAndAddRelaxed(1))
                 .arg(QRandomGenerator::global()->bounded(1000000));
    Connection admin = connectTo(QString());
    // template0 accepts an encoding that differs from the cluster's default, which template1 may
    // refuse.
    run(admin.get(), QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(m_name));
    try {
        Connection own = connectTo(m_name);
        run(own.get(), kdb::postgresRuntimeSql());
        if (!setupSql.isEmpty())
            run(own.get(), setupSql);
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the half-made
        // database is dropped here.
        run(admin.get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        throw;
    }
}

PgTestDatabase::~PgTestDatabase()
{
    try {
        Connection admin = connectTo(QString());
        run(admin.get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    } catch (...) {
        // A database left behind on a throw-away server goes with the server.
    }
}

void PgTestDatabase::exec(const QString &sql) const
{
    Connection own = connectTo(m_name);
    run(own.get(), sql);
}

kdb::ConnectionParameters PgTestDatabase::params() const
{
    kdb::ConnectionParameters p;
    p.lines = testServerParams(m_name);
    for (const auto &[keyword, name] : {std::pair{"user", "USER NAME"}, std::pair{"password", "PASSWORD"}}) {
        const QString value = testServerOption(keyword);
        if (!value.isEmpty())
            p.set(QString::fromLatin1(name), value);
    }
    return p;
}
