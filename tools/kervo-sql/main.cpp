// kervo-sql: the administrator's console for an enterprise database. It logs on through
// the engine with the installation's settings and runs Oracle SQL from an argument, a file
// or standard input.
#include "format/InstallationSettings.h"
#include "ResultPrinter.h"
#include "SqlScript.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

kdb::Value paramValue(const QString &text)
{
    static const QRegularExpression date(QStringLiteral(R"(^\d{1,2}/\d{1,2}/\d{4}(\s+\d{1,2}:\d{2}(:\d{2})?)?$)"));
    static const QRegularExpression number(QStringLiteral(R"(^-?\d+([.,]\d+)?$)"));
    if (date.match(text.trimmed()).hasMatch())
        return kdb::parseShortDateTime(text);
    if (number.match(text.trimmed()).hasMatch())
        return kdb::Value(text).toDouble();
    return text;
}

bool returnsRows(const QString &statement)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\(\s*)*(SELECT|WITH)\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

QString readAll(FILE *in)
{
    QFile f;
    if (!f.open(in, QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

int fail(const QString &message)
{
    std::fprintf(stderr, "kervo-sql: %s\n", message.toUtf8().constData());
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kervo-sql"));
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral(
        "Executa SQL Oracle num banco da empresa. Comandos terminam com ';'; blocos BEGIN … END; "
        "terminam com uma linha contendo apenas '/'."));
    cli.addHelpOption();
    cli.addPositionalArgument(QStringLiteral("sql"), QStringLiteral("Comandos a executar (senão: --file ou a entrada padrão)."));
    const QCommandLineOption settingsOpt(QStringLiteral("settings"), QStringLiteral("Arquivo de configuração da instalação."), QStringLiteral("arquivo"), InstallationSettings::defaultPath());
    const QCommandLineOption dbOpt({QStringLiteral("d"), QStringLiteral("database")}, QStringLiteral("Banco de dados (substitui SERVER NAME)."), QStringLiteral("caminho"));
    const QCommandLineOption userOpt({QStringLiteral("u"), QStringLiteral("user")}, QStringLiteral("Usuário (substitui USER NAME; a senha vem de KERVO_PASSWORD)."), QStringLiteral("nome"));
    const QCommandLineOption fileOpt({QStringLiteral("f"), QStringLiteral("file")}, QStringLiteral("Lê os comandos de um arquivo."), QStringLiteral("arquivo"));
    const QCommandLineOption csvOpt(QStringLiteral("csv"), QStringLiteral("Resultados em CSV."));
    const QCommandLineOption paramOpt(QStringLiteral("param"), QStringLiteral("Parâmetro NOME=valor (datas dd/mm/aaaa [hh:mm:ss])."), QStringLiteral("NOME=valor"));
    cli.addOptions({settingsOpt, dbOpt, userOpt, fileOpt, csvOpt, paramOpt});
    cli.process(app);

    QStringList params;
    try {
        const bool explicitConnection = cli.isSet(dbOpt) && cli.isSet(userOpt);
        if (!explicitConnection || cli.isSet(settingsOpt))
            params = InstallationSettings::load(cli.value(settingsOpt)).lines();
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    kdb::Database db;
    db.setDatabaseName(QStringLiteral("Data_Base"));
    kdb::ConnectionParameters cp{params};
    if (cli.isSet(dbOpt))
        cp.set(QStringLiteral("SERVER NAME"), cli.value(dbOpt));
    if (cli.isSet(userOpt)) {
        cp.set(QStringLiteral("USER NAME"), cli.value(userOpt));
        cp.set(QStringLiteral("PASSWORD"), qEnvironmentVariable("KERVO_PASSWORD"));
    }

    QString script;
    if (!cli.positionalArguments().isEmpty()) {
        script = cli.positionalArguments().join(QLatin1Char(' '));
    } else if (cli.isSet(fileOpt)) {
        QFile f(cli.value(fileOpt));
        if (!f.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("não foi possível ler %1: %2").arg(f.fileName(), f.errorString()));
        script = QString::fromUtf8(f.readAll());
    } else {
        script = readAll(stdin);
    }

    kdb::Query q;
    for (const QString &p : cli.values(paramOpt)) {
        const int eq = p.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return fail(QStringLiteral("parâmetro inválido '%1': use NOME=valor").arg(p));
        q.setParam(p.left(eq).trimmed(), paramValue(p.mid(eq + 1)));
    }
    try {
        db.setParams(cp.lines);
        db.open();
        for (const QString &statement : splitSqlScript(script)) {
            q.setSql(statement);
            if (returnsRows(statement)) {
                q.open();
                cli.isSet(csvOpt) ? printCsv(q, stdout) : printTable(q, stdout);
                q.close();
            } else {
                q.execSql();
                if (!cli.isSet(csvOpt))
                    std::printf("%lld linha(s) afetada(s)\n", static_cast<long long>(q.rowsAffected()));
            }
        }
    } catch (const kdb::DatabaseError &e) {
        return fail(e.code() != -1 ? QStringLiteral("%1 (código %2)").arg(e.message()).arg(e.code()) : e.message());
    } catch (const kdb::Error &e) {
        return fail(e.message());
    }
    return 0;
}
