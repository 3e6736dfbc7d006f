// The movements' audit trail: a gate's store (arrival and exit, as the gatehouse makes them)
// on a plant with the audit triggers against a copy of the same plant without them; and
// kervo-sql --purge-photos over 100 000 photographs, its time and what it makes a gate that
// stores meanwhile wait (95th percentile) against the same stores alone.
#include "BenchUtil.h"
#include "DemoPlant.h"

#include "tests/gatehouse/GateStores.h"

#include "enterprise/SqliteConnection.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

constexpr int kStoresPerRun = 150;
constexpr qint64 kPurgePhotos = 100000;

// The plant's audit triggers: their statements, and the plant without them.
QStringList dropAuditTriggers(const QString &path)
{
    enterprise::SqliteConnection db(path);
    enterprise::SqliteStatement list = db.prepare(QStringLiteral(
        R"(SELECT name, sql FROM sqlite_schema WHERE type = 'trigger' AND name LIKE 'KERVO_PEC.TR_AUDITA_%')"));
    QStringList names;
    QStringList statements;
    while (list.step()) {
        names << list.column(0).toString();
        statements << list.column(1).toString();
    }
    for (const QString &name : names)
        db.exec(QStringLiteral(R"(DROP TRIGGER "%1")").arg(name));
    return statements;
}

// A gate's store: the arrival, then its exit; milliseconds.
double storeOnce(kdb::Database &db, const QString &plate)
{
    QElapsedTimer t;
    t.start();
    GateStores::storeArrival(db, plate, 1);
    GateStores::storeExit(db, plate);
    return t.nsecsElapsed() / 1e6;
}

std::vector<double> storeRun(const QString &plant, int run, int count)
{
    auto db = bench::connectTo(plant, QStringLiteral("Data_Base"));
    std::vector<double> ms;
    ms.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        ms.push_back(storeOnce(*db, QStringLiteral("AUD%1").arg(run * 1000 + i, 6, 10, QLatin1Char('0'))));
    return ms;
}

double total(const std::vector<double> &ms)
{
    double sum = 0;
    for (const double m : ms)
        sum += m;
    return sum;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile95(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * 0.95))];
}

bool storeWithAndWithout(const QString &folder)
{
    const QString with = bench::buildDemoPlant(folder, 10000);
    const QString without = QDir(folder).filePath(QStringLiteral("sem-auditoria.db"));
    QFile::copy(with, without);
    dropAuditTriggers(without);
    // In turns, so a burst of load hits both alike. Each store ends in a commit that waits for
    // the disk, whose stalls come and go: the typical store (the median of all) is compared,
    // not the sum, which a few stalls decide.
    std::vector<double> withAudit;
    std::vector<double> withoutAudit;
    for (int run = 0; run < 7; ++run) {
        const std::vector<double> a = storeRun(with, run, kStoresPerRun);
        const std::vector<double> b = storeRun(without, run, kStoresPerRun);
        withAudit.insert(withAudit.end(), a.begin(), a.end());
        withoutAudit.insert(withoutAudit.end(), b.begin(), b.end());
    }
    const double medianWith = median(withAudit);
    const double medianWithout = median(withoutAudit);
    std::printf("%zu stores each: median %.3f ms with the audit triggers, %.3f ms without (all of them: %.1f ms "
                "and %.1f ms)\n",
                withAudit.size(), medianWith, medianWithout, total(withAudit), total(withoutAudit));
    return bench::report("audit_store_with_vs_without", medianWith / medianWithout, 1.3);
}

// Every movement of the plant gets a photograph of 10 kB, written without the audit (the
// triggers are dropped and made again).
void givePhotos(const QString &plant)
{
    const QStringList triggers = dropAuditTriggers(plant);
    enterprise::SqliteConnection db(plant);
    db.exec(QStringLiteral(R"(UPDATE "KERVO_PEC.CONTROLE_VEICULO" SET FOTO = randomblob(10000),
                                     NOME_ARQUIVO_FOTO = 'foto.jpg')"));
    for (const QString &trigger : triggers)
        db.exec(trigger);
}

void purgeWhileStoring(const QString &folder)
{
    QDir(folder).mkpath(QStringLiteral("purge"));
    const QString sub = QDir(folder).filePath(QStringLiteral("purge"));
    const QString plant = bench::buildDemoPlant(sub, kPurgePhotos);
    givePhotos(plant);
    const QString settings = bench::writePlantSettings(sub, plant);
    QFile f(settings);
    f.open(QIODevice::Append);
    f.write("FOTO RETENCAO DIAS=30\n");
    f.close();
    const std::vector<double> alone = storeRun(plant, 100, 200);

    auto db = bench::connectTo(plant, QStringLiteral("Data_Base"));
    QProcess purge;
    QElapsedTimer t;
    t.start();
    purge.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kervo-sql"),
                {QStringLiteral("--settings"), settings, QStringLiteral("--purge-photos")});
    purge.waitForStarted();
    std::vector<double> during;
    while (!purge.waitForFinished(0) && purge.state() != QProcess::NotRunning)
        during.push_back(storeOnce(*db, QStringLiteral("PUR%1").arg(during.size(), 6, 10, QLatin1Char('0'))));
    const double seconds = t.nsecsElapsed() / 1e9;
    const QString summary = QString::fromUtf8(purge.readAllStandardOutput()).trimmed().section(QLatin1Char('\n'), -1);
    std::printf("purge of %lld photographs: %.1f s (%s); exit code %d\n", kPurgePhotos, seconds, qPrintable(summary),
                purge.exitCode());
    std::printf("gate store p95: %.2f ms alone, %.2f ms during the purge (%zu stores)\n", percentile95(alone),
                percentile95(during), during.size());
    std::printf("purge_store_p95_during_vs_alone: ratio %.3f\n", percentile95(during) / percentile95(alone));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    const bool ok = storeWithAndWithout(folder.path());
    purgeWhileStoring(folder.path());
    return ok ? 0 : 1;
}
