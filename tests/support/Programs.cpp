/*
 * Runs a child process to its end and gathers its output, exit code and any failure text in one
 * result, which programOutput() reduces to a single string.
 */
#include "Programs.h"

#include <QProcess>

ProgramRun runProgram(const QString &program, const QStringList &arguments, const RunOptions &options)
{
    QProcess p;
    p.setProcessEnvironment(options.environment);
    p.start(program, arguments);
    if (!options.input.isEmpty())
        p.write(options.input);
    // Without this, a program that reads its input to the end would wait until the timeout.
    p.closeWriteChannel();
    ProgramRun run;
    const bool ended = p.waitForFinished(options.timeoutMs);
    // waitForFinished() also returns false when the program never started; the state tells that
    // case from a timeout.
    const bool outlasted = !ended && p.state() != QProcess::NotRunning;
    if (outlasted) {
        p.kill();
        // Waits for the killed process to end, so the output read below is complete.
        p.waitForFinished();
    }
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    run.finished = ended && p.exitStatus() == QProcess::NormalExit;
    if (run.finished)
        run.exitCode = p.exitCode();
    else
        run.err += QStringLiteral("\n%1: %2\n")
                       .arg(program, outlasted ? QStringLiteral("did not finish within %1 ms").arg(options.timeoutMs)
                                               : p.errorString());
    return run;
}

QString builtProgram(const QString &name)
{
    return qEnvironmentVariable("KERVO_BUILD_BIN") + u'/' + name;
}

QString programOutput(const QString &program, const QStringList &arguments)
{
    const ProgramRun run = runProgram(program, arguments);
    if (!run.finished || run.exitCode != 0)
        return QStringLiteral("<%1 failed (%2): %3>").arg(program).arg(run.exitCode).arg(run.err);
    return run.out;
}
