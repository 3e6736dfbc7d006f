#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

extern char **environ;

namespace bench {

// One run of a program: how long it took, its peak memory and what it wrote.
struct ChildRun
{
    double seconds = 0;
    double peakMegabytes = 0;
    qint64 outputBytes = 0;
};

// A running process's peak memory (VmHWM) in megabytes; 0 once it is gone.
inline double peakMegabytesOf(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// Runs a program with its standard output in a file; times it and reads its peak memory
// while it runs (the kernel's figure for a child counts this process's memory too), and the
// size of the file it makes (product; the output file when empty). A failing run ends the
// benchmark.
inline ChildRun runChild(const QStringList &command, const QString &outputFile, const QString &product = {})
{
    std::vector<QByteArray> args;
    args.reserve(command.size());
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
    int status = 0;
    ChildRun run;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        run.peakMegabytes = std::max(run.peakMegabytes, peakMegabytesOf(pid));
        usleep(2000);
    }
    run.seconds = clock.nsecsElapsed() / 1e9;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("%s failed", argv[0]);
    run.outputBytes = QFileInfo(product.isEmpty() ? outputFile : product).size();
    return run;
}

} // namespace bench
