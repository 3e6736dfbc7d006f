#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// How a program the test ran came to its end, and what it wrote.
struct ProgramRun
{
    // It started and ended by itself within its time, without crashing. When not, err ends
    // with a line that says what happened.
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

struct RunOptions
{
    QByteArray input{}; // its standard input, closed after this
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    int timeoutMs = 60000; // after this it is killed
};

// Runs a program to its end:
//
//     const ProgramRun r = runProgram(builtProgram("kervo-sql"), {"--csv", "select 1 x from dual;"});
//     QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
ProgramRun runProgram(const QString &program, const QStringList &arguments, const RunOptions &options = {});

// A program of this build, in the folder KERVO_BUILD_BIN names.
QString builtProgram(const QString &name);

// The standard output of a program that succeeds (pdfinfo, pdftotext…); of one that fails,
// a line that says so, which no expected text matches.
QString programOutput(const QString &program, const QStringList &arguments);
