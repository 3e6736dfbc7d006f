// Fetching 100 000 rows of a 20-column select through the engine (translation, prepare,
// bind, fetch into fields) against the same statement through the raw sqlite3 C API.
#include "BenchUtil.h"

#include "enterprise/EnterpriseDb.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <malloc.h>

#include <string>
#include <variant>
#include <vector>

namespace {

// Fixes how many rows fill() inserts and how many both readers must return, or main exits with 2.
// The result name in main has 100k written into it, so a new count needs a new name there.
constexpr int rowCount = 100000;
const char *user = "BENCH";
const char *password = "bench-password-not-a-secret";

// Writes through the raw API in one transaction, so that the inserts don't each pay for a commit
// of their own.
void fill(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // The BEGIN at the end stays open past this call; the COMMIT after the loop closes it.
    sqlite3_exec(db,
                 "CREATE TABLE BENCH_ROWS (N1 NUMBER, N2 NUMBER, N3 NUMBER, N4 NUMBER, N5 NUMBER, N6 NUMBER,"
                 " T1 VARCHAR2(30), T2 VARCHAR2(30), T3 VARCHAR2(60), T4 VARCHAR2(10), T5 VARCHAR2(40),"
                 " T6 VARCHAR2(20), T7 VARCHAR2(20), T8 VARCHAR2(80), D1 DATE, D2 DATE, D3 DATE, D4 DATE,"
                 " N7 NUMBER, N8 NUMBER);"
                 "BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT INTO BENCH_ROWS VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18,?19,?20)",
        -1, &ins, nullptr);
    for (int i = 0; i < rowCount; ++i) {
        for (int c = 1; c <= 6; ++c)
            sqlite3_bind_int64(ins, c, sqlite3_int64(i) * c);
        // Repeats after 9000 rows: row 8999 gets ABC-9999 and row 9000 gets ABC-1000 again.
        const std::string a = "ABC-" + std::to_string(1000 + i % 9000);
        const std::string b = "Motorista número " + std::to_string(i % 700);
        // Odd parameters take a, even ones b. SQLITE_TRANSIENT makes SQLite copy the text, which
        // it needs because both strings die at the end of each turn.
        for (int c = 7; c <= 14; ++c)
            sqlite3_bind_text(ins, c, (c % 2 ? a : b).c_str(), -1, SQLITE_TRANSIENT);
        // The values rise by one every 300 rows: row 300 puts 45001.15 in D1, parameter 15.
        for (int c = 15; c <= 18; ++c)
            sqlite3_bind_double(ins, c, 45000.0 + i / 300.0 + c * 0.01);
        sqlite3_bind_double(ins, 19, i * 1.5);
        // Rows 0, 5, 10 and so on hold null. It must be bound explicitly, since a reset keeps old
        // bindings: row 5 would otherwise repeat the 1.0 of row 4.
        i % 5 ? sqlite3_bind_double(ins, 20, i * 0.25) : sqlite3_bind_null(ins, 20);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    // Must come before sqlite3_close, which refuses to close a connection with unfinalized
    // statements.
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Both readers run this same text. rawFetch loops over exactly 20 columns, so a change to the list
// must change that bound too.
const char *selectAll =
    "SELECT N1, N2, N3, N4, N5, N6, T1, T2, T3, T4, T5, T6, T7, T8, D1, D2, D3, D4, N7, N8 FROM BENCH_ROWS";

using RawCell = std::variant<std::monostate, double, std::string>;

// Prepares, steps, copies and finalizes in one call, so the caller's timing covers them all, and
// the freeing of the cells on return as well.
std::size_t rawFetch(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, selectAll, -1, &st, nullptr);
    // One flat table of cells, the leanest a hand-written reader would keep.
    std::vector<RawCell> cells;
    std::size_t rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < 20; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: cells.emplace_back(sqlite3_column_double(st, c)); break;
            case SQLITE_TEXT:
                // Copied at once with its byte length, because SQLite's pointer is good only until
                // the next step.
                cells.emplace_back(std::in_place_type<std::string>,
                                   reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                   size_t(sqlite3_column_bytes(st, c)));
                break;
            // Nulls, such as every fifth N8, become an empty monostate cell, so each row still
            // takes 20 cells.
            default: cells.emplace_back(); break;
            }
        }
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Keep freed memory in the process: otherwise each run pays for the kernel handing the
    // pages back, which measures glibc, not the two readers.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    // Declared before the database and query, so it is destroyed after them and the folder
    // outlives their use of the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    enterprise::createDatabase(path, {{QString::fromLatin1(user), QString::fromLatin1(password)}},
                               QStringLiteral("ROLEPASSWORD"), enterprise::HashStrength::Minimal);
    fill(path);

    kdb::Database db;
    db.setDatabaseName(QStringLiteral("Data_Base"));
    db.setParams({QStringLiteral("SERVER NAME=") + path, QStringLiteral("USER NAME=") + QString::fromLatin1(user),
                  QStringLiteral("PASSWORD=") + QString::fromLatin1(password)});
    db.open();
    kdb::Query q;
    q.setSql(QString::fromLatin1(selectAll));
    sqlite3 *raw = nullptr;
    // NOMUTEX drops the connection's locking, which is fine while only this thread uses it.
    // Without the CREATE flag, a missing file is an error and not a new empty database.
    sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The two readers take turns, so a burst of load elsewhere hits both alike.
    int engineRows = 0;
    std::size_t rawRows = 0;
    // Starts above any real time, so the first round always replaces it.
    double engine = 1e300, rawTime = 1e300;
    for (int i = 0; i < 7; ++i) {
        engine = std::min(engine, bench::bestSeconds(
                                      [&] {
                                          // Closing the previous round's result counts in the
                                          // engine's time; in the first round nothing has been
                                          // opened yet.
                                          q.close();
                                          q.open();
                                          engineRows = q.recordCount();
                                      },
                                      1));
        rawTime = std::min(rawTime, bench::bestSeconds([&] { rawRows = rawFetch(raw); }, 1));
    }
    // The cost of stepping with no column read, which rawFetch also pays. It is printed for
    // comparison and has no part in the verdict.
    const double stepOnly = bench::bestSeconds([&] {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(raw, selectAll, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_finalize(st);
    });
    sqlite3_close(raw);
    std::printf("stepping alone %.1f ms\n", stepOnly * 1e3);

    // Times mean nothing unless both read every row, so this exits with 2, apart from the 1 of a
    // failed ratio.
    if (engineRows != rowCount || rawRows != std::size_t(rowCount)) {
        std::fprintf(stderr, "row counts differ: engine %d, raw %zu\n", engineRows, rawRows);
        return 2;
    }
    std::printf("engine %.1f ms, raw %.1f ms for %d rows\n", engine * 1e3, rawTime * 1e3, rowCount);
    // The ratio of best times: 110 ms against 100 ms gives 1.10, reported with the limit 1.15.
    return bench::report("engine_fetch_100k_vs_raw", engine / rawTime, 1.15) ? 0 : 1;
}
