// kervo-demo: builds an enterprise database with a demo plant for the run command, the
// tests and the benchmarks. Passwords come from the installation settings file, which is
// created with random ones when missing; none is ever printed.
#include "enterprise/demo/DemoGenerator.h"
#include "enterprise/EnterpriseDb.h"
#include "enterprise/demo/DemoSettings.h"
#include "enterprise/SqliteConnection.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>

using namespace enterprise;

namespace {

struct CommandLine
{
    QString output;
    QString settings;
    QString user;
    demo::DemoOptions options;
    bool force = false;
};

[[noreturn]] void usageError(const QCommandLineParser &parser, const QString &message)
{
    std::fprintf(stderr, "kervo-demo: %s\n\n%s", qPrintable(message),
                 qPrintable(parser.helpText()));
    std::exit(2);
}

CommandLine parseCommandLine(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds an enterprise database with a demo plant."));
    parser.addHelpOption();
    const QCommandLineOption output(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral(
            "Database file to write (default: SERVER NAME of the settings, else kervo-demo.db)."),
        QStringLiteral("file"));
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral("Installation settings file; created with random passwords when missing."),
        QStringLiteral("file"), QStringLiteral("kervo-demo.ini"));
    const QCommandLineOption user(
        QStringLiteral("user"),
        QStringLiteral("Database user name written into a new settings file."),
        QStringLiteral("name"), QStringLiteral("KERVO_DEMO"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the generator."),
                                  QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption movements(QStringLiteral("movements"),
                                       QStringLiteral("Number of vehicle movements."),
                                       QStringLiteral("n"), QStringLiteral("1000"));
    const QCommandLineOption endDate(
        QStringLiteral("end-date"),
        QStringLiteral("The plant's today, yyyy-MM-dd (default: today)."), QStringLiteral("date"));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Replace an existing database file."));
    parser.addOptions({output, settings, user, seed, movements, endDate, force});
    parser.process(app);

    CommandLine line;
    line.output = parser.value(output);
    line.settings = parser.value(settings);
    line.user = parser.value(user);
    line.force = parser.isSet(force);
    bool ok = false;
    line.options.seed = parser.value(seed).toULongLong(&ok);
    if (!ok)
        usageError(parser, QStringLiteral("--seed wants a number"));
    line.options.movements = parser.value(movements).toLongLong(&ok);
    if (!ok || line.options.movements < 0)
        usageError(parser, QStringLiteral("--movements wants a number"));
    line.options.endDate = parser.isSet(endDate)
                               ? QDate::fromString(parser.value(endDate), Qt::ISODate)
                               : QDate::currentDate();
    if (!line.options.endDate.isValid())
        usageError(parser, QStringLiteral("--end-date wants a date as yyyy-MM-dd"));
    return line;
}

QString databasePath(const CommandLine &line, const demo::DemoSettings &settings)
{
    if (!line.output.isEmpty())
        return line.output;
    if (!settings.serverName().isEmpty())
        return settings.serverName();
    return QStringLiteral("kervo-demo.db");
}

void reportProgress(qint64 done, qint64 total)
{
    std::fprintf(stderr, "kervo-demo: movements %lld/%lld\n", done, total);
}

int generate(const CommandLine &line)
{
    const QString defaultPath =
        QFileInfo(line.output.isEmpty() ? QStringLiteral("kervo-demo.db") : line.output)
            .absoluteFilePath();
    const auto settings =
        demo::DemoSettings::loadOrCreate(line.settings, line.user, defaultPath);
    const QString path = databasePath(line, settings);
    if (QFile::exists(path) && !line.force) {
        std::fprintf(stderr, "kervo-demo: %s exists; use --force to replace it\n",
                     qPrintable(path));
        return 1;
    }
    QFile::remove(path);
    createDatabase(path, {{settings.userName(), settings.password()}}, settings.rolePassword());
    demo::DemoOptions options = line.options;
    options.user = settings.userName();
    demo::DemoSummary summary;
    try {
        SqliteConnection db(path);
        demo::DemoGenerator generator(db, options);
        if (options.movements >= 100000)
            generator.setProgress(reportProgress);
        summary = generator.run();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    std::printf("kervo-demo: wrote %s: %d companies, %d vehicles, %d employees (%d drivers), "
                "%lld movements (%lld pending), %lld weighings\n",
                qPrintable(path), summary.companies, summary.vehicles, summary.employees,
                summary.drivers, summary.movements, summary.pending, summary.weighings);
    std::printf("kervo-demo: settings %s%s; database user %s\n", qPrintable(line.settings),
                settings.created() ? " (created, readable by its owner only)" : "",
                qPrintable(settings.userName()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The pictures are drawn off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kervo-demo"));
    const CommandLine line = parseCommandLine(app);
    try {
        return generate(line);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kervo-demo: %s\n", e.what());
        return 1;
    }
}
