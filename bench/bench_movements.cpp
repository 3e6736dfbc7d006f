// The gatehouse's hot statements on a plant of a million movements against one of ten
// thousand (both at some 300 a day), and the list query through the engine against the same
// query hand-written for SQLite through the raw C API.
#include "BenchUtil.h"
#include "DemoPlant.h"
#include "HandWrittenList.h"

#include "enterprise/EnterpriseNames.h"
#include "gatehouse/MovementStatements.h"

#include "db/Query.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <string>
#include <variant>
#include <vector>

namespace {

// The connection names main gives the two plants. Every helper below takes one of them and hands
// it to kdb::Query, which is how it picks its plant.
const QString kSmall = QStringLiteral("PLANT_10K");
const QString kLarge = QStringLiteral("PLANT_1M");

// Closes the query first, so that each timed call runs the statement again with its parameters set
// anew. The date is the fixed kPlantToday, not the clock's.
int openList(kdb::Query &q, const QString &kind)
{
    q.close();
    bench::setListParams(q, bench::kPlantToday, kind);
    q.open();
    return q.recordCount();
}

// A check as the screens run it: its own short-lived query, read at the first row.
struct Check
{
    // One statement and the parameter sets it runs with: each entry of calls is one execution,
    // given as name and value pairs.
    QStringList sql;
    std::vector<std::vector<std::pair<QString, kdb::Value>>> calls;
};

// The query is built inside the loop, so its setup counts in the measured time. The result is the
// number of calls that found a row, not the number of rows: 100 calls give at most 100.
int runCheck(const QString &database, const Check &check)
{
    int found = 0;
    for (const auto &params : check.calls) {
        kdb::Query q(database);
        q.setSql(check.sql);
        for (const auto &[name, value] : params)
            q.setParam(name, value);
        q.open();
        found += q.isEmpty() ? 0 : 1;
        q.close();
    }
    return found;
}

// Keeps the first two columns of each row, so the statement must select at least two. checksOf
// relies on their order: key first, plate second.
std::vector<std::vector<kdb::Value>> sample(const QString &database, const QString &sql)
{
    kdb::Query q(database);
    q.setSql(sql);
    q.open();
    std::vector<std::vector<kdb::Value>> rows;
    for (q.first(); !q.eof(); q.next())
        rows.push_back({q.field(0).value(), q.field(1).value()});
    return rows;
}

// 100 calls of each check over real fleet vehicles and recent movements of the plant.
std::vector<std::pair<const char *, Check>> checksOf(const QString &database)
{
    const auto fleet = sample(database, QStringLiteral("select codigo_equipamento, numero_placa from "
                                                       "kervo_fro.equipamento order by codigo_equipamento"));
    // Counting back from the highest key takes the same span in either plant: with a highest key
    // of 10 000, the keys above 9 900.
    const auto recent = sample(
        database, QStringLiteral("select sequencial_controle_veiculo, placa_veiculo from kervo_pec.controle_veiculo"
                                 " where sequencial_controle_veiculo > (select max(sequencial_controle_veiculo) - 100"
                                 " from kervo_pec.controle_veiculo)"));
    Check confere{MovementStatements::confereVeiculo(), {}};
    Check aberto{MovementStatements::movimentoAberto(), {}};
    Check placa{MovementStatements::consultaVeiculoPlaca(), {}};
    // The modulo reuses rows when a sample is shorter than 100: with 40 vehicles, call 40 takes
    // vehicle 0 again. Both samples must hold at least one row.
    for (std::size_t i = 0; i < 100; ++i) {
        const auto &vehicle = fleet.at(i % fleet.size());
        const auto &movement = recent.at(i % recent.size());
        confere.calls.push_back(
            {{QStringLiteral("codigo_veiculo"), vehicle[0]}, {QStringLiteral("numero_placa"), vehicle[1]}});
        aberto.calls.push_back({{QStringLiteral("sequencial_controle_veiculo"), movement[0]},
                                {QStringLiteral("placa_veiculo"), movement[1]}});
        placa.calls.push_back({{QStringLiteral("numero_placa"), vehicle[1]}});
    }
    // main pairs the checks of the two plants by position and builds the ratio names from these
    // texts, so the order must not depend on the plant.
    return {{"movimento_aberto", aberto}, {"confere_veiculo", confere}, {"consulta_veiculo_placa", placa}};
}

// path and database must lead to the same plant: the raw side opens the file itself, the engine
// goes through the named connection.
bool engineAgainstRaw(const QString &path, const QString &database)
{
    sqlite3 *raw = nullptr;
    sqlite3_stmt *st = nullptr;
    if (!bench::prepareHandWrittenList(path, &raw, &st)) {
        // sqlite3_close accepts a null handle, so this also holds when no connection was made.
        sqlite3_close(raw);
        return false;
    }
    bool ok = true;
    for (const char *kind : {"P", "T"}) {
        kdb::Query q(database);
        q.setSql(MovementStatements::listQuery());
        int engineRows = 0;
        std::size_t rawRows = 0;
        const auto [tEngine, tRaw] = bench::bestOfBoth([&] { engineRows = openList(q, QLatin1String(kind)); },
                                                       [&] { rawRows = bench::rawList(st, kind); });
        std::printf("list %s at 1M: engine %d rows in %.3f ms, raw %zu rows in %.3f ms\n", kind, engineRows,
                    tEngine * 1e3, rawRows, tRaw * 1e3);
        // Different counts mean the two sides did different work and their times don't compare.
        // The failure is only noted, so the other kind is still measured.
        if (std::size_t(engineRows) != rawRows) {
            std::fprintf(stderr, "row counts differ\n");
            ok = false;
        }
        const std::string name = std::string(kind[0] == 'P' ? "list_pending" : "list_all") + "_engine_vs_raw";
        // With &= the report is made even after an earlier failure; && with ok on the left would
        // skip it. An engine time of 12 ms against 10 ms raw gives 1.2, above the 1.15 passed
        // here.
        ok &= bench::report(name.c_str(), tEngine / tRaw, 1.15);
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv); // the generator draws its pictures off screen
    QTemporaryDir dir;
    const QString smallPath = bench::buildDemoPlant(dir.path(), 10000);
    const QString largePath = bench::buildDemoPlant(dir.path(), 1000000);
    auto smallDb = bench::connectTo(smallPath, kSmall);
    auto largeDb = bench::connectTo(largePath, kLarge);
    bool ok = true;

    for (const QString &kind : {QStringLiteral("P"), QStringLiteral("T")}) {
        kdb::Query small(kSmall);
        kdb::Query large(kLarge);
        small.setSql(MovementStatements::listQuery());
        large.setSql(MovementStatements::listQuery());
        int smallRows = 0;
        int largeRows = 0;
        const auto [tSmall, tLarge] =
            bench::bestOfBoth([&] { smallRows = openList(small, kind); }, [&] { largeRows = openList(large, kind); });
        std::printf("list %s: 10k %d rows in %.3f ms, 1M %d rows in %.3f ms\n", qPrintable(kind), smallRows,
                    tSmall * 1e3, largeRows, tLarge * 1e3);
        // A ratio of empty lists would say nothing about growth, so the run ends with 2, apart
        // from the 1 of a failed comparison.
        if (smallRows == 0 || largeRows == 0) {
            std::fprintf(stderr, "the list of today is empty\n");
            return 2;
        }
        const QString name = kind == QLatin1String("P") ? QStringLiteral("list_pending_1m_vs_10k")
                                                        : QStringLiteral("list_all_1m_vs_10k");
        // The plant grows 100 times, the ratio may not follow: 2 ms on the small plant and 3 ms on
        // the large one give 1.5.
        ok &= bench::report(qPrintable(name), tLarge / tSmall, 1.5);
    }

    const auto smallChecks = checksOf(kSmall);
    const auto largeChecks = checksOf(kLarge);
    for (std::size_t i = 0; i < smallChecks.size(); ++i) {
        int smallFound = 0;
        int largeFound = 0;
        // Each side runs with parameters sampled from its own plant, so the found counts may
        // differ; they are printed, not compared.
        const auto [tSmall, tLarge] = bench::bestOfBoth([&] { smallFound = runCheck(kSmall, smallChecks[i].second); },
                                                        [&] { largeFound = runCheck(kLarge, largeChecks[i].second); });
        std::printf("%s: 100 calls, 10k %.3f ms (%d found), 1M %.3f ms (%d found)\n", smallChecks[i].first,
                    tSmall * 1e3, smallFound, tLarge * 1e3, largeFound);
        // The joined name is a temporary that lives until the end of this statement, so its
        // c_str() stays valid during the call.
        ok &= bench::report((std::string(smallChecks[i].first) + "_1m_vs_10k").c_str(), tLarge / tSmall, 1.5);
    }
    ok &= engineAgainstRaw(largePath, kLarge);
    return ok ? 0 : 1;
}
