// kervo-sql exporting three columns of every movement as CSV, against the sqlite3 shell
// exporting the same columns of the same file, side by side in one run; and kervo-sql's
// peak memory, which must not grow with the rows. The plant has 1 000 000 movements
// (KERVO_BENCH_MOVEMENTS to change it).
#include "BenchUtil.h"
#include "DemoPlant.h"

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

extern char **environ;

namespace {

struct Outcome
{
    double seconds = 0;
    double peakMegabytes = 0;
    qint64 outputBytes = 0;
};

// Runs a program with its standard output in a file; times it and reads its peak memory.
Outcome runTo(const QStringList &command, const QString &outputFile)
{
    std::vector<QByteArray> args;
    for (const QString &a : command)
        args.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    argv.reserve(args.size() + 1);
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, QFile::encodeName(outputFile).constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        qFatal("cannot start %s", argv[0]);
    posix_spawn_file_actions_destroy(&actions);
    // The kernel's peak for a child started from this process counts this process's own
    // memory too; the program's own peak (VmHWM) is read while it runs instead.
    int status = 0;
    Outcome o;
    const QString statusFile = QStringLiteral("/proc/%1/status").arg(pid);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        QFile f(statusFile);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : f.readAll().split('\n')) {
                if (line.startsWith("VmHWM:"))
                    o.peakMegabytes =
                        std::max(o.peakMegabytes, line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0);
            }
        }
        usleep(2000);
    }
    o.seconds = clock.nsecsElapsed() / 1e9;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("%s failed", argv[0]);
    o.outputBytes = QFileInfo(outputFile).size();
    return o;
}

} // namespace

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
    Outcome best[2];
    best[0].seconds = best[1].seconds = 1e300;
    runTo(shell, out); // warm the page cache for both
    for (int run = 0; run < 3; ++run) {
        const Outcome k = runTo(kervo, out);
        const Outcome s = runTo(shell, out);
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
