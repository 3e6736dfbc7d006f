// The demo plant of 100 000 movements written into PostgreSQL (KERVO_TEST_PG) by COPY,
// against the same plant written into a SQLite file: the generator's own time both ways.
#include "BenchUtil.h"

#include "enterprise/EnterpriseDb.h"
#include "enterprise/SqliteConnection.h"
#include "enterprise/demo/DemoGenerator.h"
#include "enterprise/demo/PostgresDemoTarget.h"
#include "enterprise/postgres/PgConnection.h"
#include "enterprise/postgres/PostgresDb.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr qint64 kMovements = 100000;
// One fixed seed and end date for both targets, so the two timings cover the same generated plant.
const enterprise::demo::DemoOptions kOptions{.seed = 5, .movements = kMovements, .endDate = QDate(2024, 6, 28)};

double sqliteSeconds(const QTemporaryDir &dir, int run)
{
    const QString path = dir.filePath(QStringLiteral("plant-%1.db").arg(run));
    // Creating the schema and roles stays outside the clock, and the run number in the path gives
    // each run a new file.
    enterprise::createDatabase(path, {}, QStringLiteral("ROLEPASSWORD"), enterprise::HashStrength::Minimal);
    enterprise::SqliteConnection db(path);
    QElapsedTimer t;
    t.start();
    enterprise::demo::DemoGenerator(db, kOptions).run();
    return t.nsecsElapsed() / 1e9;
}

double postgresSeconds(const QString &server, int run)
{
    // The process id keeps benchmarks running at the same time on one machine from choosing the
    // same name.
    const QString database = QStringLiteral("kervo_bench_demo_%1_%2").arg(QCoreApplication::applicationPid()).arg(run);
    enterprise::createPostgresDatabase(server, database, {}, QStringLiteral("ROLEPASSWORD"));
    double seconds = 0;
    {
        // The block closes the target and then its connection before the drop below, as PostgreSQL
        // normally refuses to drop a database with open sessions.
        enterprise::PgConnection db(server, database);
        const auto target = enterprise::demo::postgresDemoTarget(db);
        QElapsedTimer t;
        t.start();
        enterprise::demo::DemoGenerator(*target, kOptions).run();
        seconds = t.nsecsElapsed() / 1e9;
    }
    enterprise::dropPostgresDatabase(server, database);
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // the demo's pictures are drawn off screen
    const QString server = qEnvironmentVariable("KERVO_TEST_PG");
    if (server.isEmpty()) {
        std::printf("demo_plant_postgres_vs_sqlite: skipped (KERVO_TEST_PG names no server)\n");
        // Without a server the benchmark counts as passed.
        return 0;
    }
    QTemporaryDir dir;
    double lite = 1e300;
    double pg = 1e300;
    try {
        // The two sides alternate, and the faster of two runs is kept for each.
        for (int run = 0; run < 2; ++run) {
            lite = std::min(lite, sqliteSeconds(dir, run));
            pg = std::min(pg, postgresSeconds(server, run));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_demo_postgres: %s\n", e.what());
        return 1;
    }
    std::printf("demo plant of %lld movements: PostgreSQL %.1f s, SQLite %.1f s\n", kMovements, pg, lite);
    // PostgreSQL may take up to eight times as long: 12 s against 2 s is a ratio of 6 and exits 0,
    // while 17 s gives 8.5 and exits 1.
    return bench::report("demo_plant_postgres_vs_sqlite", pg / lite, 8) ? 0 : 1;
}
