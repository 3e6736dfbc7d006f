// The gatehouse's statements on a PostgreSQL server (KERVO_TEST_PG): the list query and the
// checks through the engine against raw libpq running the same translated text with the
// same values, the translated list and checks against statements written for PostgreSQL by
// hand, and the list query on a plant of 1 000 000 movements against one of 10 000.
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

// The latest pending movements of fleet vehicles with a driver, as many as asked for.
std::vector<Sample> samplesOf(const QString &database, int count)
{
    kdb::Query q(database);
    q.setSql(QStringLiteral("select placa_veiculo, codigo_veiculo, codigo_motorista from kervo_pec.controle_veiculo "
                            "where codigo_veiculo is not null and codigo_motorista is not null and data_saida is null "
                            "order by sequencial_controle_veiculo desc"));
    q.open();
    std::vector<Sample> samples;
    for (; !q.eof() && int(samples.size()) < count; q.next())
        samples.push_back({q.field(0).asString(), q.field(1).asFloat(), q.field(2).asFloat()});
    if (samples.empty())
        throw std::runtime_error("the plant has no pending movement of a fleet vehicle");
    return samples;
}

// The checks a gate runs before it stores a movement: the plate's pending movement, the
// vehicle by its plate and by its code, the driver.
std::vector<Statement> checkStatements(const Sample &sample)
{
    return {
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

std::vector<Statement> gateStatements(const Sample &sample)
{
    const QDateTime today(bench::kPlantToday, QTime(0, 0));
    std::vector<Statement> statements = {
        {"list",
         MovementStatements::listQuery(),
         {{QStringLiteral("FILTRA_DATA"), QStringLiteral("C")},
          {QStringLiteral("DATA_INICIAL"), kdb::Value(today.addDays(-6))},
          {QStringLiteral("DATA_FINAL"), kdb::Value(today)},
          {QStringLiteral("TIPO_FILTRO"), QStringLiteral("T")},
          {QStringLiteral("PLACA_VEICULO"), kdb::Value()},
          {QStringLiteral("CODIGO_EMPRESA"), 1.0}}},
    };
    for (Statement &check : checkStatements(sample))
        statements.push_back(std::move(check));
    return statements;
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

// The checks as one would write them for PostgreSQL by hand, each with its values in the
// order of the translated statement's: the equipment's description joined, not looked up
// by a function, and the views read as their tables.
const char *const kNativeDescription = R"(
  nullif(concat_ws(' - ', nullif(btrim(concat_ws(' ', MA."DESCRICAO_MARCA", MO."DESCRICAO_MODELO")), ''),
                   nullif(btrim(T."DESCRICAO_TIPO"), '')), '')
)";
const char *const kNativeVehicleSources = R"(
  FROM "KERVO_FRO"."EQUIPAMENTO" E
  JOIN "KERVO_FRO"."PROPRIETARIO" P ON P."CODIGO_PROPRIETARIO" = E."CODIGO_PROPRIETARIO"
  LEFT JOIN "KERVO_VEN"."TRANSPORTADORA" TR ON TR."CGC" = P."CNPJ_CPF"
  LEFT JOIN "KERVO_FRO"."MODELO" MO ON MO."CODIGO_MODELO" = E."CODIGO_MODELO"
  LEFT JOIN "KERVO_FRO"."MARCA" MA ON MA."CODIGO_MARCA" = MO."CODIGO_MARCA"
  LEFT JOIN "KERVO_FRO"."TIPO_EQUIPAMENTO" T ON T."CODIGO_TIPO_EQUIPAMENTO" = E."CODIGO_TIPO_EQUIPAMENTO"
)";

QString nativeCheck(const char *name)
{
    const QString description = QString::fromUtf8(kNativeDescription).trimmed();
    const QString sources = QString::fromUtf8(kNativeVehicleSources);
    if (qstrcmp(name, "pending plate") == 0)
        return QStringLiteral(R"(SELECT C."CODIGO_EMPRESA" FROM "KERVO_PEC"."CONTROLE_VEICULO" C
 WHERE C."DATA_SAIDA" IS NULL AND C."SEQUENCIAL_CONTROLE_VEICULO" <> $1::numeric
   AND replace(replace(C."PLACA_VEICULO", ' ', ''), '-', '') = replace(replace($2::text, ' ', ''), '-', ''))");
    if (qstrcmp(name, "vehicle by plate") == 0)
        return QStringLiteral(
                   R"(SELECT E."CODIGO_EQUIPAMENTO", substr(%1, 1, 30), E."SITUACAO_BLOQUEIO", E."DATA_BAIXA",
       T."DESCRICAO_TIPO", E."NUMERO_PLACA", E."ATIVO_INATIVO" %2
 WHERE replace(replace(E."NUMERO_PLACA", ' ', ''), '-', '') = replace(replace($1::text, ' ', ''), '-', '')
 ORDER BY E."ATIVO_INATIVO")")
            .arg(description, sources);
    if (qstrcmp(name, "vehicle") == 0)
        return QStringLiteral(R"(SELECT E."CODIGO_EQUIPAMENTO", substr(%1, 1, 30), E."SITUACAO_BLOQUEIO",
       T."DESCRICAO_TIPO", E."NUMERO_PLACA", E."ATIVO_INATIVO", E."DATA_BAIXA" %2
 WHERE E."CODIGO_EQUIPAMENTO" = $1::numeric
 ORDER BY E."ATIVO_INATIVO")")
            .arg(description, sources);
    return QStringLiteral(R"(SELECT E."NOME", F."FOTO", F."NOME_ARQUIVO_FOTO"
  FROM "KERVO_RH"."FUNCIONARIO" F
  JOIN "KERVO_VEN"."ENTIDADE" E ON E."ID_ENTIDADE" = F."ID_ENTIDADE"
  JOIN "KERVO_VEN"."RELACIONAMENTO_ENTIDADE" R ON R."ID_ENTIDADE" = E."ID_ENTIDADE"
  JOIN "KERVO_VEN"."TIPO_ENTIDADE" T ON T."ID_TIPO_ENTIDADE" = R."ID_TIPO_ENTIDADE"
 WHERE F."CODIGO_FUNCIONARIO" = $1::numeric AND F."DATA_DEMISSAO" IS NULL AND T."CODIGO_TIPO_ENTIDADE" = 7)");
}

// The server's type of binary strings, as its catalogue numbers it.
constexpr Oid kByteaOid = 17;

// A result's rows, each cell as the server's text (nullopt for null).
using Rows = std::vector<std::vector<std::optional<QByteArray>>>;

// The same translated text through raw libpq, prepared once, values as text, every cell read.
struct RawStatement
{
    PGconn *conn;
    QStringList names;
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
        : conn(c), names(params)
    {
        name = QByteArray("bench_") + QByteArray(label).replace(' ', '_');
        bind(s);
        PGresult *r = PQprepare(conn, name.constData(), sql.toUtf8().constData(), int(types.size()), types.data());
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            std::fprintf(stderr, "raw prepare of %s failed: %s\n", label, PQerrorMessage(conn));
        PQclear(r);
    }

    // The values of s for the next runs (of the types the statement was prepared with).
    void bind(const Statement &s)
    {
        values.clear();
        types.clear();
        pointers.clear();
        for (const QString &param : names) {
            kdb::Value value;
            for (const auto &[n, v] : s.params)
                if (n.compare(param, Qt::CaseInsensitive) == 0)
                    value = v;
            values.push_back(textOf(value));
            types.push_back(typeOf(value));
        }
        for (const QByteArray &v : values)
            pointers.push_back(v.isEmpty() ? nullptr : v.constData()); // '' is null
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
                for (int c = 0; c < columns; ++c) {
                    touched += PQgetlength(r, i, c) + (PQgetisnull(r, i, c) ? 0 : 1);
                    // A program uses a photograph's bytes, not their text: it decodes them as
                    // the engine does.
                    if (PQftype(r, c) == kByteaOid && !PQgetisnull(r, i, c)) {
                        std::size_t length = 0;
                        unsigned char *bytes =
                            PQunescapeBytea(reinterpret_cast<const unsigned char *>(PQgetvalue(r, i, c)), &length);
                        touched += length;
                        PQfreemem(bytes);
                    }
                }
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

// The checks of a batch of movements, translated as the gatehouse runs them and native, the
// best time of each side, and whether the two gave the same answers.
struct CheckTimes
{
    double translated = 0;
    double native = 0;
    bool same = false;
};

CheckTimes timeChecks(const QString &conninfo, const std::vector<Sample> &batch)
{
    // The checks, translated as the gatehouse runs them, against native ones, both through
    // raw libpq: the same answers for every movement of the batch, then a batch of each in turn.
    PGconn *checkConn = rawConnection(conninfo);
    bool same = true;
    std::vector<std::vector<Statement>> checksOf; // per movement of the batch, the four checks
    checksOf.reserve(batch.size());
    for (const Sample &one : batch)
        checksOf.push_back(checkStatements(one));
    std::vector<RawStatement> translatedChecks;
    std::vector<RawStatement> nativeChecks;
    for (const Statement &check : checksOf.front()) {
        const kdb::TranslatedStatement st =
            kdb::translate(check.sql.join(u'\n'), kdb::Dialect::Postgres).statements.front();
        translatedChecks.emplace_back(checkConn, (QByteArray("translated ") + check.name).constData(), st, check);
        nativeChecks.emplace_back(checkConn, (QByteArray("native ") + check.name).constData(), nativeCheck(check.name),
                                  st.params, check);
    }
    const auto runBatch = [&](std::vector<RawStatement> &statements) {
        int rows = 0;
        for (const std::vector<Statement> &checks : checksOf)
            for (std::size_t c = 0; c < checks.size(); ++c) {
                statements[c].bind(checks[c]);
                rows += statements[c].run();
            }
        return rows;
    };
    for (const std::vector<Statement> &checks : checksOf)
        for (std::size_t c = 0; c < checks.size(); ++c) {
            translatedChecks[c].bind(checks[c]);
            nativeChecks[c].bind(checks[c]);
            Rows a = translatedChecks[c].rows();
            Rows b = nativeChecks[c].rows();
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            // Only the driver may be missing (one no longer employed); the others find the movement's.
            if (a != b || (a.empty() && c + 1 < checks.size())) {
                std::fprintf(stderr, "%s: the translated and the native statement disagree for %s\n", checks[c].name,
                             qPrintable(checks[c].params.back().second.toString()));
                same = false;
            }
        }
    int translatedCheckRows = 0;
    int nativeCheckRows = 0;
    const auto [tTranslatedChecks, tNativeChecks] =
        bench::bestOfBoth([&] { translatedCheckRows = runBatch(translatedChecks); },
                          [&] { nativeCheckRows = runBatch(nativeChecks); }, 20);
    std::printf("checks of %zu movements: translated %d rows in %.3f ms, native %d rows in %.3f ms\n", batch.size(),
                translatedCheckRows, tTranslatedChecks * 1e3, nativeCheckRows, tNativeChecks * 1e3);
    PQfinish(checkConn);
    return {tTranslatedChecks, tNativeChecks, same};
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
    const std::vector<Sample> batch = samplesOf(QStringLiteral("Data_Base"), 25);
    const Sample &sample = batch.front();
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
        // Some 15 ms each: the best of many turns, so that a burst of the machine's other work
        // in a few of them does not decide the figure.
        bench::bestOfBoth([&] { translatedRows = translated.run(); }, [&] { nativeRows = native.run(); }, 60);
    std::printf("list: translated %d rows in %.3f ms, native %d rows in %.3f ms\n", translatedRows, tTranslated * 1e3,
                nativeRows, tNative * 1e3);
    PQfinish(listConn);

    const CheckTimes checks = timeChecks(largeInfo, batch);
    ok = checks.same && ok;
    PQfinish(raw);
    ok = bench::report("pg_list_query_translated_vs_native", tTranslated / tNative, 1.5) && ok;
    ok = bench::report("pg_checks_translated_vs_native", checks.translated / checks.native, 1.3) && ok;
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
