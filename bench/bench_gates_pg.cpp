// Several gates on one PostgreSQL server (KERVO_TEST_PG): a gate storing movements alone
// against 8 gates storing at once while 2 yard boards and 2 gatehouse lists read again and
// again, each gate and reader its own process (a copy of this program, "--gate" or
// "--reader") with its own connection, on a demo plant of 100 000 movements. Each store is
// made as the gatehouse makes it and timed; the 95th percentiles are compared. A gate stores
// ten movements a second (a busy real one stores some tens an hour) and a board or list reads again
// every second, so the figure is the contention a plant meets, not the two processors of the
// machine running out; KERVO_BENCH_GATE_PACE_MS=0 makes every gate and reader go flat out. Then the
// run's movements are checked: every store a gate reported committed is in the table, no
// plate is pending twice, no key was handed out twice.
#include "BenchUtil.h"
#include "PgPlant.h"

#include "tests/gatehouse/GateStores.h"

#include "enterprise/postgres/PostgresDb.h"
#include "gatehouse/MovementStatements.h"
#include "gatehouse/YardStatements.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QGuiApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr qint64 kMovements = 100000;
constexpr int kSeconds = 8;
constexpr int kGates = 8;
// Time for every process to start and log on before the measured window opens.
constexpr qint64 kStartDelayMs = 5000;

// Every plate of the run starts with this: the demo plant's plates start with three letters.
const QString kMarker = QStringLiteral("Z9");
// Each gate cycles through plates of its own, so conflicts are rare; a vehicle leaves some
// stores after it came in (mostly: now and then one is still inside when its plate comes round)...
constexpr int kOwnPlates = 400;
constexpr int kStayStores = 20;
// A gate's pause between stores, and a reader's between readings.
constexpr int kGatePaceMs = 100;
constexpr int kReaderPaceMs = 1000;

int paceMs(int standard)
{
    return qEnvironmentVariableIsSet("KERVO_BENCH_GATE_PACE_MS")
               ? qEnvironmentVariableIntValue("KERVO_BENCH_GATE_PACE_MS")
               : standard;
}
// ...and now and then comes to one of a few plates every gate sees, written in the ways a
// guard may write them; the pending-plate index ignores blanks and hyphens.
const QStringList kSharedPlates = {QStringLiteral("Z9S0001"), QStringLiteral("Z9S 0001"), QStringLiteral("Z9S-0002"),
                                   QStringLiteral("Z9S0002"), QStringLiteral("Z9S0003")};

QString ownPlate(int gate, int n)
{
    return kMarker + QChar(u'A' + gate) + QStringLiteral("%1").arg(n % kOwnPlates, 4, 10, QLatin1Char('0'));
}

std::unique_ptr<kdb::Database> connectToPlant(const QString &database)
{
    return bench::engineConnection(bench::conninfoFor(qEnvironmentVariable("KERVO_TEST_PG"), database),
                                   QStringLiteral("Data_Base"));
}

void waitUntil(qint64 epochMs)
{
    const qint64 wait = epochMs - QDateTime::currentMSecsSinceEpoch();
    if (wait > 0)
        QThread::msleep(quint64(wait));
}

// --gate DATABASE GATE START_MS SECONDS: stores from START_MS for SECONDS. Prints per store
// "K key microseconds" when committed, "D microseconds" when the pending-plate index refused it
// (with the readable message), "P microseconds" when the pending check did, "E message" for
// anything else; at the end "X exits".
int gateChild(const QString &database, int gate, qint64 startMs, int seconds)
{
    auto db = connectToPlant(database);
    QRandomGenerator random(quint32(gate + 1));
    waitUntil(startMs);
    const qint64 endMs = startMs + seconds * 1000LL;
    int exits = 0;
    const int pace = paceMs(kGatePaceMs);
    for (int n = 0; QDateTime::currentMSecsSinceEpoch() < endMs; ++n) {
        if (n > 0 && pace > 0)
            QThread::msleep(quint64(pace));
        const bool shared = random.bounded(10) == 0;
        const QString plate = shared ? kSharedPlates.at(random.bounded(int(kSharedPlates.size()))) : ownPlate(gate, n);
        QElapsedTimer t;
        try {
            // ...and a shared plate leaves before it comes again, half the time.
            const QString leaving = shared ? plate : ownPlate(gate, n + kOwnPlates - kStayStores);
            if (random.bounded(shared ? 2 : 20) != 0 && (shared || n >= kStayStores)) {
                GateStores::storeExit(*db, leaving);
                ++exits;
            }
            t.start();
            const double key = GateStores::storeArrival(*db, plate, gate);
            std::printf("K %.0f %lld\n", key, t.nsecsElapsed() / 1000);
        } catch (const kdb::UniqueViolation &e) {
            const qint64 us = t.nsecsElapsed() / 1000;
            const QString readable = GateStores::readableMessage(e.message());
            if (readable == GateStores::pendingPlateMessage())
                std::printf("D %lld\n", us);
            else
                std::printf("E duplicate read as: %s\n", qPrintable(readable));
        } catch (const GateStores::PendingPlate &) {
            std::printf("P %lld\n", t.nsecsElapsed() / 1000);
        } catch (const std::exception &e) {
            if (db->inTransaction())
                db->rollback();
            std::printf("E %s\n", QString::fromUtf8(e.what()).simplified().toUtf8().constData());
        }
    }
    std::printf("X %d\n", exits);
    std::fflush(stdout);
    return 0;
}

// The yard board's reading or the list's, with the values the forms give them.
void prepareReading(kdb::Query &q, const QString &kind)
{
    if (kind == QLatin1String("yard")) {
        q.setSql(YardStatements::yardQuery());
        q.setParam(QStringLiteral("CODIGO_EMPRESA"), 1.0);
        q.setParam(QStringLiteral("BUSCA"), kdb::Value());
        return;
    }
    // The plant's last day and the run's own arrivals, which come after it.
    q.setSql(MovementStatements::listQuery());
    q.setParam(QStringLiteral("FILTRA_DATA"), QStringLiteral("C"));
    q.setParam(QStringLiteral("DATA_INICIAL"), kdb::Value(QDateTime(bench::kPlantToday, QTime(0, 0))));
    q.setParam(QStringLiteral("DATA_FINAL"), kdb::Value(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0))));
    q.setParam(QStringLiteral("TIPO_FILTRO"), QStringLiteral("T"));
    q.setParam(QStringLiteral("PLACA_VEICULO"), kdb::Value());
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), 1.0);
}

// --reader DATABASE yard|list START_MS SECONDS: reads every row again and again; prints
// "R kind reads rows milliseconds" (the rows of the last reading, the time of all of them).
int readerChild(const QString &database, const QString &kind, qint64 startMs, int seconds)
{
    auto db = connectToPlant(database);
    kdb::Query q;
    prepareReading(q, kind);
    waitUntil(startMs);
    const qint64 endMs = startMs + seconds * 1000LL;
    int reads = 0;
    int rows = 0;
    qint64 readingMs = 0;
    const int pace = paceMs(kReaderPaceMs);
    while (QDateTime::currentMSecsSinceEpoch() < endMs) {
        if (reads > 0 && pace > 0)
            QThread::msleep(quint64(pace));
        QElapsedTimer reading;
        reading.start();
        q.close();
        q.open();
        rows = q.recordCount();
        ++reads;
        readingMs += reading.elapsed();
    }
    const qint64 ms = readingMs;
    q.close();
    std::printf("R %s %d %d %lld\n", qPrintable(kind), reads, rows, ms);
    std::fflush(stdout);
    return 0;
}

// What the gates of one part of the run reported.
struct GateResults
{
    std::vector<double> storeMs; // the committed stores' times
    std::vector<double> keys;    // the keys committed
    int indexRefusals = 0;
    int checkRefusals = 0;
    int exits = 0;
    std::map<QString, std::pair<int, double>> reads; // by kind: how many, the time of all
    std::map<QString, int> rows;                     // by kind: the rows of the last reading
    QStringList errors;
};

double percentile95(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = std::size_t(std::ceil(0.95 * double(values.size()))) - 1;
    return values[std::min(at, values.size() - 1)];
}

void readOutput(const QString &path, GateResults &results)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        results.errors << QStringLiteral("no output in %1").arg(path);
        return;
    }
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        const char kind = line.isEmpty() ? ' ' : line.at(0);
        if (kind == 'K' && parts.size() == 3) {
            results.keys.push_back(parts[1].toDouble());
            results.storeMs.push_back(parts[2].toDouble() / 1e3);
        } else if (kind == 'D' && parts.size() == 2) {
            ++results.indexRefusals;
        } else if (kind == 'P' && parts.size() == 2) {
            ++results.checkRefusals;
        } else if (kind == 'X' && parts.size() == 2) {
            results.exits += parts[1].toInt();
        } else if (kind == 'R' && parts.size() == 5) {
            auto &[reads, ms] = results.reads[QString::fromLatin1(parts[1])];
            reads += parts[2].toInt();
            ms += parts[4].toDouble();
            results.rows[QString::fromLatin1(parts[1])] = parts[3].toInt();
        } else if (!line.isEmpty()) {
            results.errors << QString::fromUtf8(line);
        }
    }
}

// Runs the gates (numbered from firstGate) and readers for kSeconds, all starting together.
GateResults runPart(const QString &database, const QString &folder, int firstGate, int gates, int yardReaders,
                    int listReaders)
{
    const qint64 startMs = QDateTime::currentMSecsSinceEpoch() + kStartDelayMs;
    const QString self = QCoreApplication::applicationFilePath();
    QObject owner;
    std::vector<std::pair<QProcess *, QString>> children;
    const auto start = [&](const QStringList &args, const QString &name) {
        auto *p = new QProcess(&owner);
        const QString out = folder + u'/' + name;
        p->setStandardOutputFile(out);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(self, args);
        children.emplace_back(p, out);
    };
    const QString startText = QString::number(startMs);
    const QString seconds = QString::number(kSeconds);
    for (int g = firstGate; g < firstGate + gates; ++g)
        start({QStringLiteral("--gate"), database, QString::number(g), startText, seconds},
              QStringLiteral("gate-%1").arg(g));
    for (int r = 0; r < yardReaders + listReaders; ++r)
        start({QStringLiteral("--reader"), database, r < yardReaders ? QStringLiteral("yard") : QStringLiteral("list"),
               startText, seconds},
              QStringLiteral("reader-%1-%2").arg(firstGate).arg(r));
    GateResults results;
    for (const auto &[p, out] : children) {
        if (!p->waitForFinished(int(kStartDelayMs) + kSeconds * 1000 + 120000) ||
            p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            results.errors << QStringLiteral("%1 did not end well").arg(out);
            continue;
        }
        readOutput(out, results);
    }
    return results;
}

// The checks of the run's movements; false, with a message, when one is violated.
bool checkMovements(const QString &database, const std::vector<double> &committed)
{
    bool ok = true;
    const std::set<double> distinct(committed.begin(), committed.end());
    if (distinct.size() != committed.size()) {
        std::fprintf(stderr, "bench_gates_pg: %zu keys handed out more than once\n",
                     committed.size() - distinct.size());
        ok = false;
    }
    auto db = connectToPlant(database);
    kdb::Query all;
    all.setSql(QStringLiteral("select sequencial_controle_veiculo from kervo_pec.controle_veiculo "
                              "where placa_veiculo like :marcador"));
    all.setParam(QStringLiteral("MARCADOR"), kMarker + u'%');
    all.open();
    std::set<double> present;
    for (int r = 0; r < all.recordCount(); ++r)
        present.insert(all.cell(r, 0).toDouble());
    all.close();
    std::vector<double> lost;
    std::set_difference(distinct.begin(), distinct.end(), present.begin(), present.end(), std::back_inserter(lost));
    if (!lost.empty() || present.size() != distinct.size()) {
        std::fprintf(stderr,
                     "bench_gates_pg: %zu movements reported committed, %zu in the table, %zu committed missing\n",
                     distinct.size(), present.size(), lost.size());
        ok = false;
    }
    kdb::Query twice;
    twice.setSql(QStringLiteral("select replace(replace(placa_veiculo, ' ', ''), '-', '') placa, count(*) n "
                                "from kervo_pec.controle_veiculo where data_saida is null "
                                "group by replace(replace(placa_veiculo, ' ', ''), '-', '') having count(*) > 1"));
    twice.open();
    if (!twice.isEmpty()) {
        std::fprintf(stderr, "bench_gates_pg: %d plates pending twice, %s the first\n", twice.recordCount(),
                     qPrintable(twice.field(0).asString()));
        ok = false;
    }
    twice.close();
    return ok;
}

bool reportErrors(const char *part, const GateResults &results)
{
    for (const QString &e : results.errors)
        std::fprintf(stderr, "bench_gates_pg: %s: %s\n", part, qPrintable(e));
    return results.errors.isEmpty();
}

int run()
{
    const QString server = qEnvironmentVariable("KERVO_TEST_PG");
    if (server.isEmpty()) {
        std::fprintf(stderr, "KERVO_TEST_PG names no PostgreSQL server: run through bench/run\n");
        return 2;
    }
    QTemporaryDir folder;
    if (!folder.isValid())
        throw std::runtime_error("no temporary folder");
    QString plant;
    const auto dropPlant = qScopeGuard([&] {
        if (plant.isEmpty())
            return;
        try {
            enterprise::dropPostgresDatabase(server, plant);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "bench_gates_pg: %s left on the server: %s\n", qPrintable(plant), e.what());
        }
    });
    plant = bench::buildPgPlant(server, kMovements);

    const GateResults alone = runPart(plant, folder.path(), 0, 1, 0, 0);
    const GateResults together = runPart(plant, folder.path(), 1, kGates, 2, 2);
    bool ok = reportErrors("alone", alone);
    ok = reportErrors("together", together) && ok;

    const double p95Alone = percentile95(alone.storeMs);
    const double p95Together = percentile95(together.storeMs);
    std::printf("store p95: %.2f ms alone, %.2f ms with %d gates and 4 readers\n", p95Alone, p95Together, kGates);
    std::printf("committed stores per second: %.1f alone, %.1f with %d gates (%zu and %zu in %d s); refused by the "
                "pending check %d, by the pending-plate index %d; exits %d\n",
                double(alone.storeMs.size()) / kSeconds, double(together.storeMs.size()) / kSeconds, kGates,
                alone.keys.size(), together.keys.size(), kSeconds, alone.checkRefusals + together.checkRefusals,
                alone.indexRefusals + together.indexRefusals, alone.exits + together.exits);
    for (const auto &[kind, done] : together.reads)
        std::printf("reads done beside the gates: %s %d (%d rows, %.1f ms each)\n", qPrintable(kind), done.first,
                    together.rows.at(kind), done.first > 0 ? done.second / done.first : 0.0);
    std::fflush(stdout);
    if (alone.storeMs.empty() || together.storeMs.empty()) {
        std::fprintf(stderr, "bench_gates_pg: a part of the run stored nothing\n");
        return 1;
    }
    std::vector<double> committed = alone.keys;
    committed.insert(committed.end(), together.keys.begin(), together.keys.end());
    ok = checkMovements(plant, committed) && ok;
    ok = bench::report("gates_8_store_p95_vs_alone", p95Together / p95Alone, 2) && ok;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 6 && args[1] == QLatin1String("--gate"))
            return gateChild(args[2], args[3].toInt(), args[4].toLongLong(), args[5].toInt());
        if (args.size() == 6 && args[1] == QLatin1String("--reader"))
            return readerChild(args[2], args[3], args[4].toLongLong(), args[5].toInt());
        return run();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_gates_pg: %s\n", e.what());
        return 2;
    }
}
