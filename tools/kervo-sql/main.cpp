// kervo-sql: the administrator's console for an enterprise database. It logs on through
// the engine with the installation's settings and runs Oracle SQL from an argument, a file
// or standard input.
#include "format/InstallationSettings.h"
#include "PersonData.h"
#include "PhotoPurge.h"
#include "ResultPrinter.h"
#include "SheetOutput.h"
#include "SqlScript.h"

#include "db/Cursor.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Drivers.h"
#include "db/EnterpriseRole.h"
#include "db/OracleDialect.h"
#include "db/Query.h"
#include "db/Secret.h"
#include "export/SheetExport.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A --param value: a date as dates are typed; a number only when it is written as the number
// prints (so "0012", "1.50" or "+3" stay the text typed, and the database converts such text
// where the statement compares it with a number); anything else is text.
kdb::Value paramValue(const QString &name, const QString &typed)
{
    static const QRegularExpression date(QStringLiteral(R"(^\d{1,2}/\d{1,2}/\d{4}(\s+\d{1,2}:\d{2}(:\d{2})?)?$)"));
    static const QRegularExpression number(QStringLiteral(R"(^-?(0|[1-9]\d{0,14})([.,]\d{0,14}[1-9])?$)"));
    const QString text = typed.trimmed();
    if (date.match(text).hasMatch()) {
        try {
            return kdb::parseShortDateTime(text);
        } catch (const kdb::Error &) {
            throw kdb::UsageError(
                QStringLiteral("parâmetro %1: '%2' não é uma data válida (use dd/mm/aaaa [hh:mm[:ss]])")
                    .arg(name, text));
        }
    }
    if (number.match(text).hasMatch() && text != QLatin1String("-0"))
        return kdb::Value(text).toDouble();
    return typed;
}

// A script holds statements, not data dumps of any size: reading stops at a bound, so a
// device that never ends (/dev/zero, a stuck pipe of random bytes) is an error, not a hang.
constexpr qint64 MaxScriptBytes = qint64(64) * 1024 * 1024;

QString readScript(QFile &f)
{
    QByteArray bytes;
    while (bytes.size() <= MaxScriptBytes) {
        const QByteArray chunk = f.read(std::min<qint64>(1 << 20, MaxScriptBytes + 1 - bytes.size()));
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (bytes.size() > MaxScriptBytes)
        throw kdb::UsageError(QStringLiteral("o script de %1 passa de %2 MiB: divida-o em partes")
                                  .arg(f.fileName().isEmpty() ? QStringLiteral("entrada padrão") : f.fileName())
                                  .arg(MaxScriptBytes / (qint64(1024) * 1024)));
    return QString::fromUtf8(bytes);
}

using Binds = std::vector<std::pair<QString, kdb::Value>>;

// The --param options: each name once (names compare as binds do, without regard to case),
// none blank.
Binds readParams(const QStringList &typed)
{
    Binds binds;
    for (const QString &p : typed) {
        const qsizetype eq = p.indexOf(QLatin1Char('='));
        const QString name = p.left(eq).trimmed().toUpper();
        if (eq < 0 || name.isEmpty())
            throw kdb::UsageError(QStringLiteral("parâmetro inválido '%1': use NOME=valor").arg(p));
        for (const auto &b : binds)
            if (b.first == name)
                throw kdb::UsageError(QStringLiteral("parâmetro %1 repetido: dê cada nome uma só vez").arg(name));
        binds.emplace_back(name, paramValue(name, p.mid(eq + 1)));
    }
    return binds;
}

// A bind name without a --param would be bound to null, so a mistyped name would empty a
// column and report success: every name must have its value before anything runs.
void requireValues(const QStringList &statements, const Binds &binds)
{
    const auto bound = [&](const QString &name) {
        return std::any_of(binds.begin(), binds.end(), [&](const auto &b) { return b.first == name; });
    };
    QStringList missing;
    for (const QString &statement : statements)
        for (const QString &name : kdb::translate(statement, kdb::Dialect::Oracle).params)
            if (!bound(name) && !missing.contains(name))
                missing << name;
    if (!missing.isEmpty())
        throw kdb::UsageError(QStringLiteral("sem valor para :%1 (passe --param NOME=valor); nada foi executado")
                                  .arg(missing.join(QLatin1String(", :"))));
}

// The commands: those of the command line, else the file's, else the standard input's.
QString readCommands(const QCommandLineParser &cli, const QCommandLineOption &fileOpt)
{
    if (!cli.positionalArguments().isEmpty())
        return cli.positionalArguments().join(QLatin1Char(' '));
    QFile f;
    if (cli.isSet(fileOpt)) {
        f.setFileName(cli.value(fileOpt));
        if (!f.open(QIODevice::ReadOnly))
            throw kdb::Error(QStringLiteral("não foi possível ler %1: %2").arg(f.fileName(), f.errorString()));
    } else if (!f.open(stdin, QIODevice::ReadOnly)) {
        throw kdb::Error(QStringLiteral("não foi possível ler a entrada padrão"));
    }
    return readScript(f);
}

// --xlsx writes one result to one file: the script must hold exactly one statement with rows.
void requireOneResult(const QStringList &statements)
{
    const auto results = std::count_if(statements.begin(), statements.end(), [](const QString &statement) {
        return kdb::translate(statement, kdb::Dialect::Oracle).returnsRows;
    });
    if (results != 1)
        throw kdb::UsageError(
            QStringLiteral("--xlsx grava o resultado de um único comando que retorne linhas, e o script tem %1; "
                           "nada foi executado")
                .arg(results));
}

// Where the rows go: an aligned table or CSV on the standard output, or a workbook.
struct ResultsTo
{
    enum Mode { Table, Csv, Xlsx } mode = Table;
    QString xlsxFile;
};

// Runs the statements in turn; the rows of each go out as they are fetched.
void runStatements(kdb::Database &db, const QStringList &statements, const Binds &binds, const ResultsTo &output)
{
    const auto param = [&](const QString &upperName) {
        for (const auto &p : binds)
            if (p.first == upperName)
                return p.second;
        return kdb::Value();
    };
    kdb::Query q;
    for (const auto &p : binds)
        q.setParam(p.first, p.second);
    ExportProgress progress;
    const kdb::Dialect dialect = db.connection().connection().dialect();
    for (const QString &statement : statements) {
        if (kdb::translateCached(statement, dialect)->returnsRows) {
            kdb::Cursor cursor(db, statement, param);
            if (output.mode == ResultsTo::Xlsx)
                writeXlsx(cursor, output.xlsxFile, progress);
            else
                output.mode == ResultsTo::Csv ? printCsv(cursor, stdout, progress)
                                              : printTable(cursor, stdout, progress);
        } else {
            q.setSql(statement);
            q.execSql();
            if (output.mode == ResultsTo::Table)
                std::printf("%lld linha(s) afetada(s)\n", static_cast<long long>(q.rowsAffected()));
        }
        std::fflush(stdout);
    }
}

int fail(const QString &message)
{
    std::fprintf(stderr, "kervo-sql: %s\n", message.toUtf8().constData());
    return 1;
}

// The command line: the connection, the statements and how their rows go out, and the
// administrator's tasks on the movements that run instead of statements.
struct Options
{
    QCommandLineOption settings{QStringLiteral("settings"), QStringLiteral("Arquivo de configuração da instalação."),
                                QStringLiteral("arquivo"), InstallationSettings::defaultPath()};
    QCommandLineOption db{{QStringLiteral("d"), QStringLiteral("database")},
                          QStringLiteral("Banco de dados (substitui SERVER NAME; com DRIVER=POSTGRES, DATABASE NAME)."),
                          QStringLiteral("caminho")};
    QCommandLineOption user{{QStringLiteral("u"), QStringLiteral("user")},
                            QStringLiteral("Usuário (substitui USER NAME; a senha vem de KERVO_PASSWORD)."),
                            QStringLiteral("nome")};
    QCommandLineOption file{{QStringLiteral("f"), QStringLiteral("file")},
                            QStringLiteral("Lê os comandos de um arquivo."),
                            QStringLiteral("arquivo")};
    QCommandLineOption csv{QStringLiteral("csv"), QStringLiteral("Resultados em CSV.")};
    QCommandLineOption xlsx{QStringLiteral("xlsx"),
                            QStringLiteral("Grava as linhas do único comando que as retorna numa planilha XLSX."),
                            QStringLiteral("arquivo")};
    QCommandLineOption param{
        QStringLiteral("param"),
        QStringLiteral("Parâmetro NOME=valor: uma data dd/mm/aaaa [hh:mm[:ss]], um número escrito como se imprime (12, "
                       "-0.5) ou texto (0012 fica texto)."),
        QStringLiteral("NOME=valor")};
    QCommandLineOption purgePhotos{
        QStringLiteral("purge-photos"),
        QStringLiteral("Remove as fotografias dos movimentos com saída há mais dias que FOTO RETENCAO DIAS (180 sem a "
                       "configuração), em lotes; os movimentos ficam.")};
    QCommandLineOption dryRun{QStringLiteral("dry-run"),
                              QStringLiteral("Com --purge-photos: só conta o que seria removido.")};
    QCommandLineOption batch{QStringLiteral("batch"),
                             QStringLiteral("Com --purge-photos: fotografias por transação (500)."),
                             QStringLiteral("n"), QStringLiteral("500")};

    QCommandLineOption personData{
        QStringLiteral("person-data"),
        QStringLiteral(
            "Lista o que está guardado de um motorista (código do funcionário ou nome digitado): movimentos, "
            "fotografias e registros da auditoria."),
        QStringLiteral("motorista")};
    QCommandLineOption erasePerson{
        QStringLiteral("erase-person"),
        QStringLiteral("Remove as fotografias e o nome digitado dos movimentos do motorista, e o nome da auditoria "
                       "(exige --confirm); os movimentos ficam."),
        QStringLiteral("motorista")};
    QCommandLineOption confirm{QStringLiteral("confirm"), QStringLiteral("Confirma --erase-person.")};

    void addTo(QCommandLineParser &cli) const
    {
        cli.addOptions(
            {settings, db, user, file, csv, xlsx, param, purgePhotos, dryRun, batch, personData, erasePerson, confirm});
    }

    bool maintenance(const QCommandLineParser &cli) const
    {
        return cli.isSet(purgePhotos) || cli.isSet(personData) || cli.isSet(erasePerson);
    }
};

// The statements to run and their binds, every name bound; nothing has run yet.
void readStatements(const QCommandLineParser &cli, const Options &o, const ResultsTo &output, Binds &binds,
                    QStringList &statements)
{
    binds = readParams(cli.values(o.param));
    statements = splitSqlScript(readCommands(cli, o.file));
    requireValues(statements, binds);
    if (output.mode == ResultsTo::Xlsx)
        requireOneResult(statements);
}

QStringList settingsLines(const QCommandLineParser &cli, const Options &o)
{
    const bool explicitConnection = cli.isSet(o.db) && cli.isSet(o.user);
    if (explicitConnection && !cli.isSet(o.settings))
        return {};
    const InstallationSettings settings = InstallationSettings::load(cli.value(o.settings));
    for (const QString &warning : settings.warnings())
        std::fprintf(stderr, "kervo-sql: aviso: %s\n", warning.toUtf8().constData());
    return settings.lines();
}

void purgePhotos(kdb::Database &db, const QCommandLineParser &cli, const Options &o)
{
    PhotoPurge purge;
    purge.days = photoRetentionDays(db.params().value(QLatin1String(kPhotoRetentionSetting)));
    purge.dryRun = cli.isSet(o.dryRun);
    bool ok = false;
    purge.batchSize = cli.value(o.batch).toInt(&ok);
    if (!ok || purge.batchSize <= 0)
        throw kdb::UsageError(QStringLiteral("--batch: informe um número de fotografias maior que zero"));
    purgeOldPhotos(db, purge, stdout);
}

void runMaintenance(kdb::Database &db, const QCommandLineParser &cli, const Options &o)
{
    if (cli.isSet(o.purgePhotos))
        purgePhotos(db, cli, o);
    else if (cli.isSet(o.personData))
        listPersonData(db, Driver::fromArgument(cli.value(o.personData)), stdout);
    else
        erasePersonData(db, Driver::fromArgument(cli.value(o.erasePerson)), stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kervo-sql"));
    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Executa SQL Oracle num banco da empresa. Comandos terminam com ';'; blocos BEGIN … END; "
                       "terminam com uma linha contendo apenas '/'."));
    cli.addHelpOption();
    cli.addPositionalArgument(QStringLiteral("sql"),
                              QStringLiteral("Comandos a executar (senão: --file ou a entrada padrão)."));
    const Options o;
    o.addTo(cli);
    cli.process(app);
    if (cli.isSet(o.csv) && cli.isSet(o.xlsx))
        return fail(QStringLiteral("use --csv ou --xlsx, não os dois"));
    const ResultsTo output{cli.isSet(o.xlsx)  ? ResultsTo::Xlsx
                           : cli.isSet(o.csv) ? ResultsTo::Csv
                                              : ResultsTo::Table,
                           cli.value(o.xlsx)};
    const bool maintenance = o.maintenance(cli);
    if (cli.isSet(o.erasePerson) && !cli.isSet(o.confirm))
        return fail(QStringLiteral("--erase-person apaga dados de uma pessoa: confirme com --confirm; nada foi feito"));

    QStringList params;
    try {
        params = settingsLines(cli, o);
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    kdb::Database db;
    db.setDatabaseName(QStringLiteral("Data_Base"));
    kdb::ConnectionParameters cp{params};
    kdb::wipe(params); // cp holds the lines now, and wipes the passwords once used
    // On a server the database is one of its databases; on SQLite it is the file.
    const kdb::DriverEntry *driver = nullptr;
    try {
        driver = &kdb::driverFor(cp);
    } catch (const kdb::Error &e) {
        return fail(e.message());
    }
    if (cli.isSet(o.db))
        cp.set(QLatin1String(driver->databaseKey), cli.value(o.db));
    if (cli.isSet(o.user)) {
        cp.set(QStringLiteral("USER NAME"), cli.value(o.user));
        QString password = kdb::takeEnvironmentSecret("KERVO_PASSWORD");
        cp.set(QStringLiteral("PASSWORD"), password);
        kdb::wipe(password);
    }
    // The role password stays in no list: on a server it is taken out for the role, and
    // where the role is not needed it is wiped unread.
    QString rolePassword = kdb::takeParameter(cp.lines, QLatin1String(kdb::kRolePasswordKey));
    if (!driver->needsRole)
        kdb::wipe(rolePassword);

    Binds binds;
    QStringList statements;
    try {
        if (!maintenance)
            readStatements(cli, o, output, binds, statements);
    } catch (const kdb::Error &e) {
        return fail(e.message());
    }
    try {
        db.setParams(cp.lines);
        kdb::wipe(cp.lines);
        db.open();
        db.forgetPassword();
        // On a server the user's rights come only with the enterprise role and its password.
        if (!rolePassword.isEmpty())
            kdb::enableEnterpriseRole(db, rolePassword);
        if (maintenance)
            runMaintenance(db, cli, o);
        else
            runStatements(db, statements, binds, output);
    } catch (const kdb::DatabaseError &e) {
        return fail(e.code() != -1 ? QStringLiteral("%1 (código %2)").arg(e.message()).arg(e.code()) : e.message());
    } catch (const kdb::Error &e) {
        return fail(e.message());
    }
    return 0;
}
