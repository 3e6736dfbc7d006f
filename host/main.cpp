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

namespace {

int report(const QString &message, bool gui)
{
    std::fprintf(stderr, "kervo-host: %s\n", message.toUtf8().constData());
    if (gui)
        QMessageBox::critical(nullptr, QStringLiteral("KERVO"), message);
    return 1;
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
    const QCommandLineOption dbOpt({QStringLiteral("d"), QStringLiteral("database")}, QStringLiteral("Banco de dados (substitui SERVER NAME)."), QStringLiteral("caminho"));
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
    try {
        options.settings = InstallationSettings::load(cli.value(settingsOpt)).lines();
    } catch (const std::exception &e) {
        return report(QString::fromUtf8(e.what()), gui);
    }
    if (cli.isSet(dbOpt))
        options.database = cli.value(dbOpt);
    if (cli.isSet(userOpt)) {
        options.user = cli.value(userOpt);
        options.password = qEnvironmentVariable("KERVO_PASSWORD");
    }
    options.company = cli.value(companyOpt).toDouble();
    options.language = cli.value(languageOpt);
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
