// kervo-demo: builds an enterprise database with a demo plant for the run command, the
// tests and the benchmarks: a SQLite file, or with --postgres a database on a PostgreSQL
// server. Passwords come from the installation settings file, which is created with random
// ones when missing; none is ever printed or taken from the command line.
#include "enterprise/demo/DemoGenerator.h"
#include "enterprise/EnterpriseDb.h"
#include "enterprise/demo/DemoSettings.h"
#include "enterprise/SqliteConnection.h"
#include "enterprise/demo/PostgresDemoTarget.h"
#include "enterprise/postgres/PgConnection.h"
#include "enterprise/postgres/PostgresDb.h"

#include <libpq-fe.h>

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTime>

#include <cstdio>
#include <cstdlib>
#include <exception>

using namespace enterprise;

namespace {

// What the command line asked for, after its checks. It is filled once by parseCommandLine and
// then read as const by the rest of the program.
struct CommandLine
{
    // Empty when --output was not given; databasePath then falls back to the settings and after
    // that to a fixed name.
    QString output;
    QString settings;
    // Has an effect when the settings file is created. The name used for the database is read back
    // from the settings, so a file that already exists keeps its own.
    QString user;
    QString server;   // conninfo of the PostgreSQL server; empty: a SQLite file
    QString database; // the database's name on that server
    // The parser leaves options.user unset; both generate functions copy the options and fill it
    // in from the settings.
    demo::DemoOptions options;
    bool force = false;
};

// Exits with status 2, while a refused or failed build returns 1, so a script can tell them apart.
// It runs before any settings file or database is touched.
[[noreturn]] void usageError(const QCommandLineParser &parser, const QString &message)
{
    std::fprintf(stderr, "kervo-demo: %s\n\n%s", qPrintable(message), qPrintable(parser.helpText()));
    std::exit(2);
}

CommandLine parseCommandLine(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds an enterprise database with a demo plant."));
    parser.addHelpOption();
    const QCommandLineOption output(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Database file to write (default: SERVER NAME of the settings, else kervo-demo.db)."),
        QStringLiteral("file"));
    const QCommandLineOption settings(
        QStringLiteral("settings"),
        QStringLiteral("Installation settings file; created with random passwords when missing."),
        QStringLiteral("file"), QStringLiteral("kervo-demo.ini"));
    const QCommandLineOption user(QStringLiteral("user"),
                                  QStringLiteral("Database user name written into a new settings file."),
                                  QStringLiteral("name"), QStringLiteral("KERVO_DEMO"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the generator."), QStringLiteral("n"),
                                  QStringLiteral("1"));
    const QCommandLineOption movements(QStringLiteral("movements"), QStringLiteral("Number of vehicle movements."),
                                       QStringLiteral("n"), QStringLiteral("1000"));
    const QCommandLineOption endDate(QStringLiteral("end-date"),
                                     QStringLiteral("The plant's today, yyyy-MM-dd (default: today)."),
                                     QStringLiteral("date"));
    const QCommandLineOption endTime(
        QStringLiteral("end-time"),
        QStringLiteral("The time of that day the movements run up to, HH:mm (default: 17:00)."),
        QStringLiteral("time"));
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Replace an existing database file."));
    const QCommandLineOption postgres(
        QStringLiteral("postgres"),
        QStringLiteral("Build the database on this PostgreSQL server instead (a libpq conninfo of a "
                       "role that may create databases and roles, e.g. \"host=db port=5432 "
                       "user=admin dbname=postgres\"; its password from PGPASSFILE or PGPASSWORD)."),
        QStringLiteral("conninfo"));
    const QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("Name of the database on the server (default: DATABASE NAME of the settings, "
                       "else kervo)."),
        QStringLiteral("name"));
    parser.addOptions({output, settings, user, seed, movements, endDate, endTime, force, postgres, database});
    // process() ends the program itself for --help and for options it does not know, so the code
    // below runs with known options.
    parser.process(app);

    CommandLine line;
    line.output = parser.value(output);
    line.settings = parser.value(settings);
    line.user = parser.value(user);
    line.force = parser.isSet(force);
    line.server = parser.value(postgres);
    line.database = parser.value(database);
    if (!line.server.isEmpty()) {
        char *error = nullptr;
        // Parsed here for its checks and then freed; the connections are opened later from the
        // text in line.server. A null result means the text is malformed or memory ran out.
        PQconninfoOption *options = PQconninfoParse(line.server.toUtf8().constData(), &error);
        if (!options) {
            const QString why = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("out of memory");
            PQfreemem(error);
            usageError(parser, QStringLiteral("--postgres: ") + why);
        }
        bool password = false;
        // PQconninfoParse fills in just what the text contains, so a password in PGPASSWORD does
        // not trip this check. An empty "password=" does not count as one either.
        for (PQconninfoOption *o = options; o->keyword; ++o)
            password = password || (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val);
        PQconninfoFree(options);
        if (password)
            usageError(parser, QStringLiteral("--postgres: no password on the command line; "
                                              "give it in PGPASSFILE or PGPASSWORD"));
    }
    bool ok = false;
    line.options.seed = parser.value(seed).toULongLong(&ok);
    if (!ok)
        usageError(parser, QStringLiteral("--seed wants a number"));
    line.options.movements = parser.value(movements).toLongLong(&ok);
    // Zero is accepted; text that is no number and negative counts are refused.
    if (!ok || line.options.movements < 0)
        usageError(parser, QStringLiteral("--movements wants a number"));
    // Without the option the plant's today is this machine's local date. A day that does not
    // exist, such as 30 February, gives an invalid QDate and ends in the usage error below.
    line.options.endDate =
        parser.isSet(endDate) ? QDate::fromString(parser.value(endDate), Qt::ISODate) : QDate::currentDate();
    if (!line.options.endDate.isValid())
        usageError(parser, QStringLiteral("--end-date wants a date as yyyy-MM-dd"));
    // Without --end-time the value that DemoOptions starts with is left alone.
    if (parser.isSet(endTime)) {
        const QTime t = QTime::fromString(parser.value(endTime), QStringLiteral("HH:mm"));
        if (!t.isValid())
            usageError(parser, QStringLiteral("--end-time wants a time as HH:mm"));
        // Minutes since midnight: 16:30 becomes 16 * 60 + 30 = 990.
        line.options.endMinute = t.hour() * 60 + t.minute();
    }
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

// Goes to stderr like the error messages, so that stdout carries just the closing summary.
void reportProgress(qint64 done, qint64 total)
{
    std::fprintf(stderr, "kervo-demo: movements %lld/%lld\n", done, total);
}

// The conninfo's value of a keyword, as libpq reads it (environment and defaults apply).
QString conninfoValue(const QString &conninfo, const char *keyword)
{
    // The returned array lists the keywords libpq knows, with val set for those in the text. If
    // the text cannot be parsed the result is null, the loop does not run and the caller gets an
    // empty string.
    PQconninfoOption *options = PQconninfoParse(conninfo.toUtf8().constData(), nullptr);
    QString value;
    for (PQconninfoOption *o = options; o && o->keyword; ++o) {
        if (qstrcmp(o->keyword, keyword) != 0)
            continue;
        // The order is the text, then the environment variable, then the built-in default. With
        // "host=db" and PGPORT=5433, "port" gives 5433; with "port=5434" in the text it gives
        // 5434. A variable that is set but empty still wins and yields an empty value.
        if (o->val)
            value = QString::fromUtf8(o->val);
        else if (o->envvar && qEnvironmentVariableIsSet(o->envvar))
            value = qEnvironmentVariable(o->envvar);
        else if (o->compiled)
            value = QString::fromUtf8(o->compiled);
    }
    PQconninfoFree(options);
    return value;
}

void printSummary(const QString &where, const demo::DemoSummary &summary)
{
    std::printf("kervo-demo: wrote %s: %d companies, %d vehicles, %d employees (%d drivers), "
                "%lld movements (%lld pending), %lld weighings\n",
                qPrintable(where), summary.companies, summary.vehicles, summary.employees, summary.drivers,
                summary.movements, summary.pending, summary.weighings);
}

// Builds the demo plant in a PostgreSQL database: load the settings, refuse or drop an existing
// database, create the new one with its user, fill it. Returns 1 when the database exists and
// --force is absent; other failures leave as exceptions that main reports.
int generateOnServer(const CommandLine &line)
{
    // Needed for the settings and the summary; the connections themselves use line.server. When
    // neither the text nor the environment names a host, localhost stands in.
    QString host = conninfoValue(line.server, "host");
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    // Entries for the settings, each as KEY=value. Fallbacks are filled in here, so the port and
    // the database name are never empty.
    QStringList extra{
        QStringLiteral("DRIVER=POSTGRES"),
        QStringLiteral("PORT=") + (conninfoValue(line.server, "port").isEmpty() ? QStringLiteral("5432")
                                                                                : conninfoValue(line.server, "port")),
        QStringLiteral("DATABASE NAME=") + (line.database.isEmpty() ? QStringLiteral("kervo") : line.database)};
    if (const QString ssl = conninfoValue(line.server, "sslmode"); !ssl.isEmpty())
        extra.append(QStringLiteral("SSL MODE=") + ssl);
    // Must come before the existence check, because the database name may come from the settings.
    // A run that is refused below can therefore already have created the settings file.
    const auto settings = demo::DemoSettings::loadOrCreate(line.settings, line.user, host, extra);
    // The command line wins over the settings, and "kervo" is the last resort. This name, not the
    // one in extra, is used from here on.
    const QString database = !line.database.isEmpty()             ? line.database
                             : !settings.databaseName().isEmpty() ? settings.databaseName()
                                                                  : QStringLiteral("kervo");
    {
        // The braces end this connection's life before the drop and the create, since PostgreSQL
        // refuses to drop a database that still has sessions on it.
        PgConnection admin(line.server);
        // The name is bound as a parameter and needs no quoting. It is compared exactly, so
        // "Kervo" and "kervo" are two databases.
        const bool exists =
            admin.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), {database}).isValid();
        if (exists && !line.force) {
            std::fprintf(stderr, "kervo-demo: the database %s exists on the server; use --force to replace it\n",
                         qPrintable(database));
            return 1;
        }
    }
    if (line.force)
        dropPostgresDatabase(line.server, database);
    // Stands outside the try block: an error here goes straight to main, without the drop that
    // follows a failed fill.
    createPostgresDatabase(line.server, database, {{settings.userName(), settings.password()}},
                           settings.rolePassword());
    demo::DemoOptions options = line.options;
    options.user = settings.userName();
    demo::DemoSummary summary;
    try {
        // The same server and login as before, but connected to the database just created.
        PgConnection db(line.server, database);
        const auto target = demo::postgresDemoTarget(db);
        demo::DemoGenerator generator(*target, options);
        // Progress is reported from 100000 movements up; the default of 1000 runs silently.
        if (options.movements >= 100000)
            generator.setProgress(reportProgress);
        summary = generator.run();
    } catch (...) {
        // A half-filled database is not left behind. Leaving the try block has already destroyed
        // the generator, the target and the connection, in that order, so no session of this
        // function stands in the way of the drop.
        dropPostgresDatabase(line.server, database);
        throw;
    }
    printSummary(QStringLiteral("database %1 on %2").arg(database, host), summary);
    std::printf("kervo-demo: settings %s%s; database user %s\n", qPrintable(line.settings),
                settings.created() ? " (created, readable by its owner only)" : "", qPrintable(settings.userName()));
    return 0;
}

// Chooses the target: a server given with --postgres takes over entirely, and --output is then not
// looked at. Otherwise it builds the SQLite file with the same steps as generateOnServer.
int generate(const CommandLine &line)
{
    if (!line.server.isEmpty())
        return generateOnServer(line);
    // Made absolute so that the path handed to the settings names the same file whatever directory
    // a later run starts in.
    const QString defaultPath =
        QFileInfo(line.output.isEmpty() ? QStringLiteral("kervo-demo.db") : line.output).absoluteFilePath();
    const auto settings = demo::DemoSettings::loadOrCreate(line.settings, line.user, defaultPath);
    const QString path = databasePath(line, settings);
    // Checked before anything is deleted: without --force an existing file stays untouched.
    if (QFile::exists(path) && !line.force) {
        std::fprintf(stderr, "kervo-demo: %s exists; use --force to replace it\n", qPrintable(path));
        return 1;
    }
    // An existing file gets this far just with --force. Without a file the call does nothing, so
    // its result is not needed.
    QFile::remove(path);
    createDatabase(path, {{settings.userName(), settings.password()}}, settings.rolePassword());
    demo::DemoOptions options = line.options;
    options.user = settings.userName();
    demo::DemoSummary summary;
    try {
        // Declared inside the try block so that an exception destroys the connection before the
        // handler removes the file.
        SqliteConnection db(path);
        demo::DemoGenerator generator(db, options);
        if (options.movements >= 100000)
            generator.setProgress(reportProgress);
        summary = generator.run();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    printSummary(path, summary);
    std::printf("kervo-demo: settings %s%s; database user %s\n", qPrintable(line.settings),
                settings.created() ? " (created, readable by its owner only)" : "", qPrintable(settings.userName()));
    return 0;
}

} // namespace

// Returns 0 for a finished build and 1 for a refused or failed one; bad option values leave
// through usageError instead.
int main(int argc, char **argv)
{
    // The pictures are drawn off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin in this constructor, so the variable has to be set before it.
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
