// Translating the gatehouse list query for SQLite, uncached and through the process-wide
// cache, against the time of the query itself over a day's window (hand-written, raw C API).
#include "DemoPlant.h"
#include "HandWrittenList.h"

#include "BenchUtil.h"
#include "gatehouse/MovementStatements.h"

#include "db/OracleDialect.h"

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// Seconds per call of work, over a batch long enough for the clock.
double perCall(const std::function<void()> &work, int batch)
{
    return bench::bestSeconds([&] {
               for (int i = 0; i < batch; ++i)
                   work();
           }) /
           batch;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv); // the generator draws its pictures off screen
    QTemporaryDir dir;
    const QString path = bench::buildDemoPlant(dir.path(), 10000);
    const QString text = MovementStatements::listQuery().join(QLatin1Char('\n'));

    std::size_t statements = 0;
    const double uncached =
        perCall([&] { statements += kdb::translate(text, kdb::Dialect::Sqlite).statements.size(); }, 50);
    const double cached =
        perCall([&] { statements += kdb::translateCached(text, kdb::Dialect::Sqlite)->statements.size(); }, 20000);

    sqlite3 *raw = nullptr;
    sqlite3_stmt *st = nullptr;
    if (!bench::prepareHandWrittenList(path, &raw, &st)) {
        sqlite3_close(raw);
        return 2;
    }
    std::size_t rows = 0;
    const double query = bench::bestSeconds([&] { rows = bench::rawList(st, "T"); }, 15);
    sqlite3_finalize(st);
    sqlite3_close(raw);
    if (rows == 0 || statements == 0) {
        std::fprintf(stderr, "nothing was translated or listed\n");
        return 2;
    }

    std::printf("translate %.1f us, cached %.3f us, query %.1f us (%zu rows)\n", uncached * 1e6, cached * 1e6,
                query * 1e6, rows);
    std::printf("translate_uncached_vs_query: ratio %.3f (information)\n", uncached / query);
    // Four decimals: the cached lookup is far below the three that report() prints.
    const double ratio = cached / query;
    std::printf("translate_cached_vs_query: ratio %.4f (goal: ≤ 0.01)\n", ratio);
    return ratio <= 0.01 ? 0 : 1;
}
