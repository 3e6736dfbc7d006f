// The gatehouse's statements on a PostgreSQL server (KERVO_TEST_PG): the list query and the
// checks through the engine against raw libpq running the same translated text with the
// same values, and the list query on a plant of 1 000 000 movements against one of 10 000.
#include "BenchUtil.h"
#include "PgPlant.h"

#include "enterprise/postgres/PostgresDb.h"
#include "gatehouse/MovementStatements.h"

#include "db/Database.h"
#include "db/OracleDialect.h"
#include "db/Query.h"

#include <QGuiApplication>
#include <QScopeGuard>

#include <libpq-fe.h>

#include <cstdio>
#include <vector>

namespace {

using bench::conninfoFor;
using bench::engineConnection;
using bench::kRolePassword;

// A statement of the gatehouse with the values a gate gives it.
struct Statement
{
    const char *name;
    QStringList sql;
    std::vector<std::pair<QString, kdb::Value>> params;
};

// A movement of the plant, so the checks look up what a gate would.
struct Sample
{
    QString plate;
    double vehicle = 0;
    double driver = 0;
};

Sample sampleOf(const QString &database)
{
    kdb::Query q(database);
    q.setSql(QStringLiteral("select placa_veiculo, codigo_veiculo, codigo_motorista from kervo_pec.controle_veiculo "
                            "where codigo_veiculo is not null and codigo_motorista is not null and data_saida is null "
                            "order by sequencial_controle_veiculo desc"));
    q.open();
    if (q.isEmpty())
        throw std::runtime_error("the plant has no pending movement of a fleet vehicle");
    return {q.field(0).asString(), q.field(1).asFloat(), q.field(2).asFloat()};
}

std::vector<Statement> gateStatements(const Sample &sample)
{
    const QDateTime today(bench::kPlantToday, QTime(0, 0));
    return {
        {"list",
         MovementStatements::listQuery(),
         {{QStringLiteral("FILTRA_DATA"), QStringLiteral("C")},
          {QStringLiteral("DATA_INICIAL"), kdb::Value(today.addDays(-6))},
          {QStringLiteral("DATA_FINAL"), kdb::Value(today)},
          {QStringLiteral("TIPO_FILTRO"), QStringLiteral("T")},
          {QStringLiteral("PLACA_VEICULO"), kdb::Value()},
          {QStringLiteral("CODIGO_EMPRESA"), 1.0}}},
        {"pending plate",
         MovementStatements::movimentoAberto(),
         {{QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), 0.0}, {QStringLiteral("PLACA_VEICULO"), sample.plate}}},
        {"vehicle by plate",
         MovementStatements::consultaVeiculoPlaca(),
         {{QStringLiteral("NUMERO_PLACA"), sample.plate}}},
        {"vehicle", MovementStatements::consultaVeiculo(), {{QStringLiteral("VEICULO"), sample.vehicle}}},
        {"driver", MovementStatements::consultaMotorista(), {{QStringLiteral("CODIGO_FUNCIONARIO"), sample.driver}}},
    };
}

// Through the engine: set the values, open, fetch every row.
int runEngine(kdb::Query &q, const Statement &s)
{
    q.close();
    for (const auto &[name, value] : s.params)
        q.setParam(name, value);
    q.open();
    return q.recordCount();
}

// The text of a value as the engine sends it to the server.
QByteArray textOf(const kdb::Value &v)
{
    if (v.isNull())
        return {};
    if (v.kind() == kdb::Value::Kind::DateTime)
        return v.toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    if (v.isNumeric())
        return QByteArray::number(v.toDouble(), 'g', 17);
    return v.toString().toUtf8();
}

// The type a value is sent with: numbers as numeric, dates as timestamp, text left for the
// server to read from its place (as Oracle reads '12' where a number is compared).
Oid typeOf(const kdb::Value &v)
{
    if (v.isNumeric())
        return 1700;
    if (v.kind() == kdb::Value::Kind::DateTime)
        return 1114;
    return 0;
}

// The same translated text through raw libpq, prepared once, values as text, every cell read.
struct RawStatement
{
    PGconn *conn;
    QByteArray name;
    std::vector<QByteArray> values;
    std::vector<Oid> types;
    std::vector<const char *> pointers;

    RawStatement(PGconn *c, const char *label, const kdb::TranslatedStatement &st, const Statement &s) : conn(c)
    {
        name = QByteArray("bench_") + QByteArray(label).replace(' ', '_');
        for (const QString &param : st.params) {
            kdb::Value value;
            for (const auto &[n, v] : s.params)
                if (n.compare(param, Qt::CaseInsensitive) == 0)
                    value = v;
            values.push_back(textOf(value));
            types.push_back(typeOf(value));
        }
        PGresult *r = PQprepare(conn, name.constData(), st.sql.toUtf8().constData(), int(types.size()), types.data());
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            std::fprintf(stderr, "raw prepare of %s failed: %s\n", label, PQerrorMessage(conn));
        PQclear(r);
        for (std::size_t i = 0; i < values.size(); ++i)
            pointers.push_back(values[i].isEmpty() ? nullptr : values[i].constData()); // '' is null
    }

    int run() const
    {
        PGresult *r =
            PQexecPrepared(conn, name.constData(), int(pointers.size()), pointers.data(), nullptr, nullptr, 0);
        int rows = -1;
        if (PQresultStatus(r) == PGRES_TUPLES_OK) {
            rows = PQntuples(r);
            const int columns = PQnfields(r);
            volatile std::size_t touched = 0;
            for (int i = 0; i < rows; ++i)
                for (int c = 0; c < columns; ++c)
                    touched += PQgetlength(r, i, c) + (PQgetisnull(r, i, c) ? 0 : 1);
        }
        PQclear(r);
        return rows;
    }
};

PGconn *rawConnection(const QString &conninfo)
{
    const QByteArray user = bench::kPlantUser.toUtf8();
    const QByteArray password = bench::kPlantPassword.toUtf8();
    const QByteArray dsn = conninfo.toUtf8();
    const char *keys[] = {"dbname", "user", "password", nullptr};
    const char *values[] = {dsn.constData(), user.constData(), password.constData(), nullptr};
    PGconn *conn = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "raw connection failed: %s\n", PQerrorMessage(conn));
        std::exit(2);
    }
    // The session as the engine's log-on leaves it: the Oracle runtime's operators found
    // first, dates read day first.
    PQclear(PQexec(conn, "SELECT set_config('search_path', 'ora, pg_catalog, public', false),"
                         " set_config('DateStyle', 'ISO, DMY', false)"));
    // The enterprise role's rights, as the engine's log-on gets them.
    const kdb::Translation role =
        kdb::translate(QStringLiteral("SET ROLE KERVO_USER IDENTIFIED BY ") + kRolePassword, kdb::Dialect::Postgres);
    for (const auto &st : role.statements) {
        PGresult *r = PQexec(conn, st.sql.toUtf8().constData());
        PQclear(r);
    }
    return conn;
}

} // namespace

int run();

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    try {
        return run();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_pg: %s\n", e.what());
        return 2;
    }
}

int run()
{
    const QString server = qEnvironmentVariable("KERVO_TEST_PG");
    if (server.isEmpty()) {
        std::fprintf(stderr, "KERVO_TEST_PG names no PostgreSQL server: run through ./portaria bench\n");
        return 2;
    }
    bool ok = true;
    QStringList plants;
    // The plants go when the run ends, whatever happened (after every connection to them).
    const auto dropPlants = qScopeGuard([&] {
        for (const QString &plant : plants) {
            try {
                enterprise::dropPostgresDatabase(server, plant);
            } catch (const std::exception &e) {
                std::fprintf(stderr, "bench_pg: %s left on the server: %s\n", qPrintable(plant), e.what());
            }
        }
    });
    const QString small = plants.emplace_back(bench::buildPgPlant(server, 10000));
    const QString large = plants.emplace_back(bench::buildPgPlant(server, 1000000));
    const QString largeInfo = conninfoFor(server, large);

    // The engine against raw libpq, statement by statement, on the large plant.
    auto engineDb = engineConnection(largeInfo, QStringLiteral("Data_Base"));
    PGconn *raw = rawConnection(largeInfo);
    // The list on its own; the checks a store runs, together.
    double listEngine = 0;
    double listRaw = 0;
    double checksEngine = 0;
    double checksRaw = 0;
    const Sample sample = sampleOf(QStringLiteral("Data_Base"));
    const std::vector<Statement> statements = gateStatements(sample);
    for (const Statement &s : statements) {
        kdb::Query q(QStringLiteral("Data_Base"));
        q.setSql(s.sql);
        const kdb::Translation tr = kdb::translate(s.sql.join(u'\n'), kdb::Dialect::Postgres);
        RawStatement rawSt(raw, s.name, tr.statements.front(), s);
        int engineRows = 0;
        int rawRows = 0;
        const auto [tEngine, tRaw] =
            bench::bestOfBoth([&] { engineRows = runEngine(q, s); }, [&] { rawRows = rawSt.run(); },
                              &s == &statements.front() ? 15 : 60); // the checks are short: more turns
        std::printf("%s: engine %d rows in %.3f ms, raw libpq %d rows in %.3f ms\n", s.name, engineRows, tEngine * 1e3,
                    rawRows, tRaw * 1e3);
        if (engineRows != rawRows) {
            std::fprintf(stderr, "%s: the engine and raw libpq disagree on the rows\n", s.name);
            ok = false;
        }
        const bool isList = &s == &statements.front();
        (isList ? listEngine : checksEngine) += tEngine;
        (isList ? listRaw : checksRaw) += tRaw;
    }
    PQfinish(raw);
    ok = bench::report("pg_list_query_engine_vs_libpq", listEngine / listRaw, 1.3) && ok;
    ok = bench::report("pg_checks_engine_vs_libpq", checksEngine / checksRaw, 1.3) && ok;

    // The list query at 1 000 000 movements against 10 000, both through the engine.
    auto smallDb = engineConnection(conninfoFor(server, small), QStringLiteral("Small"));
    const Statement list = gateStatements(sample).front();
    kdb::Query onLarge(QStringLiteral("Data_Base"));
    onLarge.setSql(list.sql);
    kdb::Query onSmall(QStringLiteral("Small"));
    onSmall.setSql(list.sql);
    int largeRows = 0;
    int smallRows = 0;
    const auto [tLarge, tSmall] = bench::bestOfBoth([&] { largeRows = runEngine(onLarge, list); },
                                                    [&] { smallRows = runEngine(onSmall, list); }, 15);
    std::printf("list query: %d rows of 1000000 movements in %.3f ms, %d rows of 10000 in %.3f ms\n", largeRows,
                tLarge * 1e3, smallRows, tSmall * 1e3);
    ok = bench::report("pg_list_query_1m_vs_10k", tLarge / tSmall, 1.5) && ok;

    onLarge.close();
    onSmall.close();
    return ok ? 0 : 1;
}
