// kervo-sql exporting three columns of every movement as CSV, against the sqlite3 shell
// exporting the same columns of the same file, side by side in one run; and kervo-sql's
// peak memory, which must not grow with the rows. The plant has 1 000 000 movements
// (KERVO_BENCH_MOVEMENTS to change it).
#include "BenchUtil.h"
#include "ChildRun.h"
#include "DemoPlant.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv); // the demo draws its pictures
    const qint64 movements = qEnvironmentVariableIsSet("KERVO_BENCH_MOVEMENTS")
                                 ? qEnvironmentVariable("KERVO_BENCH_MOVEMENTS").toLongLong()
                                 : 1000000;
    QTemporaryDir dir;
    const QString db = bench::buildDemoPlant(dir.path(), movements);
    const QString settings = dir.filePath(QStringLiteral("portaria.conf"));
    {
        QFile f(settings);
        f.open(QIODevice::WriteOnly);
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write(QStringLiteral("SERVER NAME=%1\nUSER NAME=%2\nPASSWORD=%3\n")
                    .arg(db, bench::kPlantUser, bench::kPlantPassword)
                    .toUtf8());
    }
    const QString bin = QCoreApplication::applicationDirPath();
    const QStringList kervo = {QDir(bin).filePath(QStringLiteral("kervo-sql")), QStringLiteral("--settings"), settings,
                               QStringLiteral("--csv"),
                               QStringLiteral("select sequencial_controle_veiculo, placa_veiculo, data_entrada "
                                              "from kervo_pec.controle_veiculo;")};
    const QStringList shell = {QStringLiteral("sqlite3"), QStringLiteral("-csv"), QStringLiteral("-header"), db,
                               QStringLiteral("select SEQUENCIAL_CONTROLE_VEICULO, PLACA_VEICULO, DATA_ENTRADA "
                                              "from \"KERVO_PEC.CONTROLE_VEICULO\";")};
    const QString out = dir.filePath(QStringLiteral("out.csv"));
    bench::ChildRun best[2];
    best[0].seconds = best[1].seconds = 1e300;
    bench::runChild(shell, out); // warm the page cache for both
    for (int run = 0; run < 3; ++run) {
        const bench::ChildRun k = bench::runChild(kervo, out);
        const bench::ChildRun s = bench::runChild(shell, out);
        if (k.seconds < best[0].seconds)
            best[0] = k;
        if (s.seconds < best[1].seconds)
            best[1] = s;
        best[0].peakMegabytes = std::max(best[0].peakMegabytes, k.peakMegabytes);
    }
    std::printf("kervo-sql --csv %.2f s (%.1f MB out, peak %.1f MB), sqlite3 -csv %.2f s (%.1f MB out, peak %.1f MB)\n",
                best[0].seconds, best[0].outputBytes / 1e6, best[0].peakMegabytes, best[1].seconds,
                best[1].outputBytes / 1e6, best[1].peakMegabytes);
    bool ok = bench::report("kervo_sql_csv_vs_sqlite3_shell", best[0].seconds / best[1].seconds, 2);
    // Not a ratio but a bound in megabytes, whatever the number of rows.
    ok = bench::report("kervo_sql_csv_peak_megabytes", best[0].peakMegabytes, 50) && ok;
    return ok ? 0 : 1;
}
