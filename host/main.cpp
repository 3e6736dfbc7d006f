// kervo-host: stands in for the enterprise desktop shell. It opens its own connection to
// the enterprise database, leaves its connection parameters in the session table, makes
// the company and the user's rights current, loads the gatehouse library and drives it
// through its three functions.
#include "HostSession.h"

#include "format/InstallationSettings.h"

#include "db/DbError.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMessageBox>

#include <cstdio>
#include <optional>

namespace {

int report(const QString &message, bool gui)
{
    std::fprintf(stderr, "kervo-host: %s\n", message.toUtf8().constData());
    if (gui)
        QMessageBox::critical(nullptr, QStringLiteral("KERVO"), message);
    return 1;
}

// A company code as the enterprise system numbers its companies: a whole number above zero.
std::optional<double> companyCode(const QString &typed)
{
    bool ok = false;
    const qlonglong code = typed.trimmed().toLongLong(&ok);
    if (!ok || code <= 0 || code > 2147483647)
        return std::nullopt;
    return double(code);
}

// The language of the forms: 1 Portuguese, 2 Spanish, 3 English.
std::optional<QString> languageCode(const QString &typed)
{
    const QString t = typed.trimmed();
    if (t != QLatin1String("1") && t != QLatin1String("2") && t != QLatin1String("3"))
        return std::nullopt;
    return t;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kervo-host"));
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("KERVO — abre a Portaria sobre o banco da empresa."));
    cli.addHelpOption();
    const QCommandLineOption settingsOpt(QStringLiteral("settings"), QStringLiteral("Arquivo de configuração da instalação."), QStringLiteral("arquivo"), InstallationSettings::defaultPath());
    const QCommandLineOption dbOpt({QStringLiteral("d"), QStringLiteral("database")}, QStringLiteral("Banco de dados (substitui SERVER NAME; com DRIVER=POSTGRES, DATABASE NAME)."), QStringLiteral("caminho"));
    const QCommandLineOption userOpt({QStringLiteral("u"), QStringLiteral("user")}, QStringLiteral("Usuário (a senha vem de KERVO_PASSWORD)."), QStringLiteral("nome"));
    const QCommandLineOption companyOpt(QStringLiteral("company"), QStringLiteral("Empresa atual."), QStringLiteral("código"), QStringLiteral("1"));
    const QCommandLineOption languageOpt(QStringLiteral("language"), QStringLiteral("Idioma: 1 português, 2 espanhol, 3 inglês."), QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption noInsertOpt(QStringLiteral("no-insert"), QStringLiteral("Retira o direito de incluir."));
    const QCommandLineOption noUpdateOpt(QStringLiteral("no-update"), QStringLiteral("Retira o direito de alterar."));
    const QCommandLineOption noDeleteOpt(QStringLiteral("no-delete"), QStringLiteral("Retira o direito de excluir."));
    const QCommandLineOption modelessOpt(QStringLiteral("modeless"), QStringLiteral("Abre a tela sem bloquear o KERVO."));
    const QCommandLineOption syncOnlyOpt(QStringLiteral("sync-only"), QStringLiteral("Carrega a biblioteca, sincroniza e encerra sem abrir a tela (diagnóstico da instalação)."));
    const QCommandLineOption libraryOpt(QStringLiteral("library"), QStringLiteral("Caminho da biblioteca da Portaria."), QStringLiteral("arquivo"),
                                        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("R40317_QX52284.so")));
    cli.addOptions({settingsOpt, dbOpt, userOpt, companyOpt, languageOpt, noInsertOpt, noUpdateOpt, noDeleteOpt, modelessOpt, syncOnlyOpt, libraryOpt});
    cli.process(app);
    const bool gui = QGuiApplication::platformName() != QLatin1String("offscreen");

    HostOptions options;
    const auto company = companyCode(cli.value(companyOpt));
    if (!company)
        return report(QStringLiteral("--company: '%1' não é um código de empresa (um número inteiro maior que zero)")
                          .arg(cli.value(companyOpt)),
                      gui);
    const auto language = languageCode(cli.value(languageOpt));
    if (!language)
        return report(QStringLiteral("--language: '%1' não é um idioma (1 português, 2 espanhol, 3 inglês)")
                          .arg(cli.value(languageOpt)),
                      gui);
    try {
        const InstallationSettings settings = InstallationSettings::load(cli.value(settingsOpt));
        for (const QString &warning : settings.warnings())
            std::fprintf(stderr, "kervo-host: aviso: %s\n", warning.toUtf8().constData());
        options.settings = settings.lines();
    } catch (const std::exception &e) {
        return report(QString::fromUtf8(e.what()), gui);
    }
    if (cli.isSet(dbOpt))
        options.database = cli.value(dbOpt).trimmed();
    if (cli.isSet(userOpt)) {
        options.user = cli.value(userOpt).trimmed();
        options.password = qEnvironmentVariable("KERVO_PASSWORD");
    }
    options.company = *company;
    options.language = *language;
    options.noInsert = cli.isSet(noInsertOpt);
    options.noUpdate = cli.isSet(noUpdateOpt);
    options.noDelete = cli.isSet(noDeleteOpt);
    options.modal = !cli.isSet(modelessOpt);
    options.libraryPath = cli.value(libraryOpt);

    // The session outlives the error report: it unloads the library, and the library's code
    // must stay mapped until the exception it threw is gone.
    HostSession session(options);
    try {
        session.connect();
        session.loadLibrary();
        session.dbSync();
        if (cli.isSet(syncOnlyOpt)) {
            std::printf("Portaria sincronizada com %s.\n", qPrintable(session.database().params().value(QStringLiteral("SERVER NAME"))));
        } else {
            session.openGatehouse();
            if (!options.modal)
                app.exec();
        }
        session.libExit();
    } catch (const kdb::Error &e) {
        return report(e.message(), gui);
    } catch (const std::exception &e) {
        return report(QString::fromUtf8(e.what()), gui);
    }
    return 0;
}
