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
#include "db/RoleProof.h"

#include <QGuiApplication>
#include <QScopeGuard>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <optional>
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

// The list query as one would write it for PostgreSQL by hand, for the same values ($1 date
// filter, $2 and $3 first and last day, $4 pending or all, $5 plate, $6 company): the
// vehicle's description and the type of an old movement's plate joined, not looked up row
// by row, and the server's own functions.
const char *const kNativeList = R"(
WITH descricao AS (
  SELECT E."CODIGO_EQUIPAMENTO",
         nullif(concat_ws(' - ', nullif(btrim(concat_ws(' ', MA."DESCRICAO_MARCA", MO."DESCRICAO_MODELO")), ''),
                          nullif(btrim(T."DESCRICAO_TIPO"), '')), '') AS descricao,
         T."DESCRICAO_TIPO"
    FROM "KERVO_FRO"."EQUIPAMENTO" E
    LEFT JOIN "KERVO_FRO"."MODELO" MO ON MO."CODIGO_MODELO" = E."CODIGO_MODELO"
    LEFT JOIN "KERVO_FRO"."MARCA" MA ON MA."CODIGO_MARCA" = MO."CODIGO_MARCA"
    LEFT JOIN "KERVO_FRO"."TIPO_EQUIPAMENTO" T ON T."CODIGO_TIPO_EQUIPAMENTO" = E."CODIGO_TIPO_EQUIPAMENTO"),
tipo_placa AS (
  SELECT replace(replace(E."NUMERO_PLACA", ' ', ''), '-', '') AS placa,
         coalesce(max(T."DESCRICAO_TIPO") FILTER (WHERE E."ATIVO_INATIVO" = 'A'), max(T."DESCRICAO_TIPO")) AS tipo
    FROM "KERVO_FRO"."EQUIPAMENTO" E
    LEFT JOIN "KERVO_FRO"."TIPO_EQUIPAMENTO" T ON T."CODIGO_TIPO_EQUIPAMENTO" = E."CODIGO_TIPO_EQUIPAMENTO"
   GROUP BY 1),
escolhido AS (
  SELECT C.* FROM "KERVO_PEC"."CONTROLE_VEICULO" C
   WHERE C."CODIGO_VEICULO" IS NOT NULL AND C."CODIGO_EMPRESA" = $6::numeric
     AND EXISTS (SELECT 1 FROM "KERVO_FIS"."EMPRESA" EMP WHERE EMP."CODIGO_EMPRESA" = C."CODIGO_EMPRESA")
  UNION ALL
  SELECT C.* FROM "KERVO_PEC"."CONTROLE_VEICULO" C
   WHERE C."CODIGO_VEICULO" IS NULL AND (C."CODIGO_EMPRESA" = $6::numeric OR C."CODIGO_EMPRESA" IS NULL)),
movimento AS (
  SELECT C.*, D.descricao, D."DESCRICAO_TIPO" AS tipo, F."CODIGO_FUNCIONARIO", F."NOME",
         EMP."CODIGO_EMPRESA" AS empresa, EMP."RAZAO_SOCIAL", P."ID_PESAGEM"
    FROM escolhido C
    LEFT JOIN descricao D ON D."CODIGO_EQUIPAMENTO" = C."CODIGO_VEICULO"
    LEFT JOIN "KERVO_RH"."FUNCIONARIO" F ON F."CODIGO_FUNCIONARIO" = C."CODIGO_MOTORISTA"
    LEFT JOIN "KERVO_FIS"."EMPRESA" EMP ON EMP."CODIGO_EMPRESA" = C."CODIGO_EMPRESA"
    LEFT JOIN "KERVO_PEC"."PESAGEM" P ON P."SEQUENCIAL_CONTROLE_VEICULO" = C."SEQUENCIAL_CONTROLE_VEICULO"
   WHERE replace(replace(C."PLACA_VEICULO", ' ', ''), '-', '') =
         CASE WHEN coalesce($5::text, 'X') = 'X' THEN replace(replace(C."PLACA_VEICULO", ' ', ''), '-', '')
              ELSE $5::text END
     AND (($1::text = 'E' AND C."DATA_ENTRADA" BETWEEN date_trunc('day', $2::timestamp)
                                                    AND date_trunc('day', $3::timestamp) + interval '23:59:59')
          OR ($1::text = 'C' AND C."DATA_CHEGADA" BETWEEN date_trunc('day', $2::timestamp)
                                                      AND date_trunc('day', $3::timestamp) + interval '23:59:59')
          OR ($1::text = 'S' AND C."DATA_SAIDA" BETWEEN date_trunc('day', $2::timestamp)
                                                    AND date_trunc('day', $3::timestamp) + interval '23:59:59'))
     AND ($4::text = 'T' OR ($4::text = 'P' AND C."DATA_SAIDA" IS NULL)))
SELECT M."SEQUENCIAL_CONTROLE_VEICULO", M."PLACA_VEICULO",
       to_char(M."DATA_SAIDA", 'DD/MM/YYYY HH24:MI'), M."DATA_SAIDA", M."DATA_SAIDA", M."KM_SAIDA",
       to_char(M."DATA_CHEGADA", 'DD/MM/YYYY HH24:MI'), M."DATA_CHEGADA", M."DATA_CHEGADA",
       M."PREVISAO_RETORNO", M."KM_CHEGADA", M."MOTORISTA", M."DESTINO", M."MOTIVO", M."CODIGO_OBJETO_CUSTO",
       M."CODIGO_EMPRESA", to_char(M."DATA_ENTRADA", 'DD/MM/YYYY HH24:MI'), M."DATA_ENTRADA", M."CODIGO_VEICULO",
       coalesce(M."MOTORISTA", M."NOME"), M."PLACA_CAVALO", M."CODIGO_MOTORISTA", substr(M.descricao, 1, 30),
       CASE WHEN M."CODIGO_VEICULO" IS NOT NULL THEN M.tipo ELSE TP.tipo END,
       CASE WHEN coalesce(M."CODIGO_FUNCIONARIO", 0) = 0 THEN M."MOTORISTA"
            ELSE M."CODIGO_FUNCIONARIO" || ' - ' || coalesce(M."MOTORISTA", '') END,
       concat(M.empresa, ' - ', M."RAZAO_SOCIAL"),
       CASE $1::text WHEN 'E' THEN 'Período por Entrada:' WHEN 'C' THEN 'Período por Chegada:'
                     WHEN 'S' THEN 'Período por Saída:' END,
       to_char($2::timestamp, 'DD/MM/YYYY') || ' à ' || to_char($3::timestamp, 'DD/MM/YYYY'),
       $4::text, CASE WHEN coalesce($5::text, 'X') = 'X' THEN '<Todos>' ELSE $5::text END, M."ID_PESAGEM", M."DATA_CRIACAO", M."USUARIO_CRIACAO",
       abs(M."KM_CHEGADA" - M."KM_SAIDA"), nullif(btrim(upper(session_user::text)), '')
  FROM movimento M
  LEFT JOIN tipo_placa TP
         ON M."CODIGO_VEICULO" IS NULL AND TP.placa = replace(replace(M."PLACA_VEICULO", ' ', ''), '-', '')
 ORDER BY M."PLACA_VEICULO")";

// A result's rows, each cell as the server's text (nullopt for null).
using Rows = std::vector<std::vector<std::optional<QByteArray>>>;

// The same translated text through raw libpq, prepared once, values as text, every cell read.
struct RawStatement
{
    PGconn *conn;
    QByteArray name;
    std::vector<QByteArray> values;
    std::vector<Oid> types;
    std::vector<const char *> pointers;

    RawStatement(PGconn *c, const char *label, const kdb::TranslatedStatement &st, const Statement &s)
        : RawStatement(c, label, st.sql, st.params, s)
    {
    }

    // sql names its values $1, $2 … in the order of params.
    RawStatement(PGconn *c, const char *label, const QString &sql, const QStringList &params, const Statement &s)
        : conn(c)
    {
        name = QByteArray("bench_") + QByteArray(label).replace(' ', '_');
        for (const QString &param : params) {
            kdb::Value value;
            for (const auto &[n, v] : s.params)
                if (n.compare(param, Qt::CaseInsensitive) == 0)
                    value = v;
            values.push_back(textOf(value));
            types.push_back(typeOf(value));
        }
        PGresult *r = PQprepare(conn, name.constData(), sql.toUtf8().constData(), int(types.size()), types.data());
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

    // Every row of the result.
    Rows rows() const
    {
        PGresult *r =
            PQexecPrepared(conn, name.constData(), int(pointers.size()), pointers.data(), nullptr, nullptr, 0);
        Rows all;
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            std::fprintf(stderr, "%s failed: %s\n", name.constData(), PQerrorMessage(conn));
        else
            for (int i = 0; i < PQntuples(r); ++i) {
                auto &row = all.emplace_back();
                for (int c = 0; c < PQnfields(r); ++c)
                    row.push_back(PQgetisnull(r, i, c) ? std::nullopt : std::optional(QByteArray(PQgetvalue(r, i, c))));
            }
        PQclear(r);
        return all;
    }
};

// The same rows in the same order of plates (the second column); within a plate in any order.
bool sameListRows(Rows a, Rows b)
{
    if (a.empty() || a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].size() != b[i].size() || a[i].at(1) != b[i].at(1))
            return false;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            for (std::size_t c = 0; c < a[i].size(); ++c)
                if (a[i][c] != b[i][c])
                    std::fprintf(stderr, "list: column %zu of a row: \"%s\" against \"%s\"\n", c + 1,
                                 a[i][c] ? a[i][c]->constData() : "(null)", b[i][c] ? b[i][c]->constData() : "(null)");
            return false;
        }
    return true;
}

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
    // The enterprise role's rights, taken as the engine's log-on takes them: the server's
    // challenge answered with a proof of the role's password.
    const QByteArray role = QByteArrayLiteral("KERVO_USER");
    const char *challengeArgs[] = {role.constData()};
    PGresult *r = PQexecParams(conn, "SELECT ora.desafio_papel($1)", 1, nullptr, challengeArgs, nullptr, nullptr, 0);
    const QStringList parts =
        PQresultStatus(r) == PGRES_TUPLES_OK ? QString::fromUtf8(PQgetvalue(r, 0, 0)).split(u':') : QStringList();
    PQclear(r);
    if (parts.size() != 3) {
        std::fprintf(stderr, "raw connection: no challenge for the role: %s\n", PQerrorMessage(conn));
        std::exit(2);
    }
    const QByteArray proof = kdb::roleproof::proof(kRolePassword, QByteArray::fromHex(parts.at(0).toLatin1()),
                                                   parts.at(1).toInt(), QString::fromLatin1(role), parts.at(2))
                                 .toHex();
    const char *answerArgs[] = {role.constData(), proof.constData()};
    r = PQexecParams(conn, "SELECT ora.set_role_prova($1, $2)", 2, nullptr, answerArgs, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "raw connection: the role was refused: %s\n", PQerrorMessage(conn));
        std::exit(2);
    }
    PQclear(r);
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

    // The translated list query against the native one, both through raw libpq: the same
    // rows in the same order (rows of one plate in any order, as the query sorts by plate
    // alone), then the time of each.
    const Statement &listSt = statements.front();
    const kdb::Translation listTr = kdb::translate(listSt.sql.join(u'\n'), kdb::Dialect::Postgres);
    // A session of its own, without parallel workers: on a loaded machine of few cores the
    // workers' start costs more than the few thousand index entries either statement reads.
    PGconn *listConn = rawConnection(largeInfo);
    PQclear(PQexec(listConn, "SET max_parallel_workers_per_gather = 0"));
    RawStatement translated(listConn, "translated list", listTr.statements.front(), listSt);
    RawStatement native(listConn, "native list", QString::fromUtf8(kNativeList),
                        {QStringLiteral("FILTRA_DATA"), QStringLiteral("DATA_INICIAL"), QStringLiteral("DATA_FINAL"),
                         QStringLiteral("TIPO_FILTRO"), QStringLiteral("PLACA_VEICULO"),
                         QStringLiteral("CODIGO_EMPRESA")},
                        listSt);
    if (!sameListRows(translated.rows(), native.rows())) {
        std::fprintf(stderr, "list: the translated and the native statement disagree on the rows\n");
        ok = false;
    }
    int translatedRows = 0;
    int nativeRows = 0;
    const auto [tTranslated, tNative] =
        bench::bestOfBoth([&] { translatedRows = translated.run(); }, [&] { nativeRows = native.run(); }, 15);
    std::printf("list: translated %d rows in %.3f ms, native %d rows in %.3f ms\n", translatedRows, tTranslated * 1e3,
                nativeRows, tNative * 1e3);
    PQfinish(listConn);
    PQfinish(raw);
    ok = bench::report("pg_list_query_translated_vs_native", tTranslated / tNative, 1.5) && ok;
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
