#include "PgTestDatabase.h"

#include "db/DbError.h"
#include "db/PostgresRuntime.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QMap>
#include <QRandomGenerator>

#include <memory>
#include <vector>

#include <libpq-fe.h>

namespace {

QMap<QByteArray, QByteArray> serverOptions()
{
    QMap<QByteArray, QByteArray> options;
    char *error = nullptr;
    PQconninfoOption *parsed = PQconninfoParse(qgetenv("KERVO_TEST_PG").constData(), &error);
    if (!parsed) {
        const QString message = QString::fromUtf8(error ? error : "out of memory");
        PQfreemem(error);
        throw kdb::Error(QStringLiteral("KERVO_TEST_PG: ") + message);
    }
    for (PQconninfoOption *o = parsed; o->keyword; ++o) {
        if (o->val && *o->val)
            options.insert(o->keyword, o->val);
    }
    PQconninfoFree(parsed);
    return options;
}

using Connection = std::unique_ptr<PGconn, void (*)(PGconn *)>;

Connection connectTo(const QByteArray &database)
{
    QMap<QByteArray, QByteArray> options = serverOptions();
    options.insert("dbname", database);
    std::vector<const char *> keys, values;
    for (auto it = options.constBegin(); it != options.constEnd(); ++it) {
        keys.push_back(it.key().constData());
        values.push_back(it.value().constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    Connection c(PQconnectdbParams(keys.data(), values.data(), 0), PQfinish);
    if (PQstatus(c.get()) != CONNECTION_OK)
        throw kdb::Error(QStringLiteral("KERVO_TEST_PG: ") + QString::fromUtf8(PQerrorMessage(c.get())));
    PQsetNoticeProcessor(c.get(), [](void *, const char *) {}, nullptr);
    return c;
}

void run(PGconn *c, const QString &sql)
{
    PGresult *res = PQexec(c, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(res);
    const QString message = QString::fromUtf8(PQresultErrorMessage(res));
    PQclear(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw kdb::DatabaseError(message, -1);
}

QByteArray maintenanceDatabase()
{
    const QByteArray db = serverOptions().value("dbname");
    return db.isEmpty() ? QByteArray("postgres") : db;
}

} // namespace

bool PgTestDatabase::configured()
{
    return !qEnvironmentVariableIsEmpty("KERVO_TEST_PG");
}

bool PgTestDatabase::required()
{
    return qgetenv("KERVO_TEST_PG_REQUIRED") == "1";
}

PgTestDatabase::PgTestDatabase(const QString &setupSql)
{
    static QAtomicInt counter;
    m_name = QStringLiteral("kdb_test_%1_%2_%3")
                 .arg(QCoreApplication::applicationPid())
                 .arg(counter.fetchAndAddRelaxed(1))
                 .arg(QRandomGenerator::global()->bounded(1000000));
    Connection admin = connectTo(maintenanceDatabase());
    run(admin.get(), QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(m_name));
    try {
        Connection own = connectTo(m_name.toUtf8());
        run(own.get(), kdb::postgresRuntimeSql());
        if (!setupSql.isEmpty())
            run(own.get(), setupSql);
    } catch (...) {
        run(admin.get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        throw;
    }
}

PgTestDatabase::~PgTestDatabase()
{
    try {
        Connection admin = connectTo(maintenanceDatabase());
        run(admin.get(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    } catch (...) {
        // A database left behind on a throw-away server goes with the server.
    }
}

void PgTestDatabase::exec(const QString &sql) const
{
    Connection own = connectTo(m_name.toUtf8());
    run(own.get(), sql);
}

kdb::ConnectionParameters PgTestDatabase::params() const
{
    const QMap<QByteArray, QByteArray> o = serverOptions();
    kdb::ConnectionParameters p;
    p.set(QStringLiteral("DRIVER"), QStringLiteral("POSTGRES"));
    p.set(QStringLiteral("SERVER NAME"), QString::fromUtf8(o.value("host", o.value("hostaddr", "127.0.0.1"))));
    if (o.contains("port"))
        p.set(QStringLiteral("PORT"), QString::fromUtf8(o.value("port")));
    p.set(QStringLiteral("DATABASE NAME"), m_name);
    if (o.contains("user"))
        p.set(QStringLiteral("USER NAME"), QString::fromUtf8(o.value("user")));
    if (o.contains("password"))
        p.set(QStringLiteral("PASSWORD"), QString::fromUtf8(o.value("password")));
    if (o.contains("sslmode"))
        p.set(QStringLiteral("SSL MODE"), QString::fromUtf8(o.value("sslmode")));
    return p;
}
