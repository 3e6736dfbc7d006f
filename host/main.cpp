// kervo-host: stands in for the enterprise desktop shell. It opens its own connection to
// the enterprise database, leaves its connection parameters in the session table, makes
// the company and the user's rights current, loads the gatehouse library and drives it
// through its three functions.
#include "HostSession.h"
#include "WindowSystem.h"

#include "format/InstallationSettings.h"

#include "db/DbError.h"
#include "db/Secret.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace {

// The options of the command line. They are known before the application object exists,
// so that the choice of a window system can depend on them.
struct HostCommandLine
{
    HostCommandLine();

    // Whether these arguments open the gatehouse screen: help, a mistyped option and a
    // synchronisation only need no window.
    bool opensWindow(const QStringList &arguments);

    QCommandLineParser parser;
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption settings{QStringLiteral("settings"),
                                      QStringLiteral("Arquivo de configuração da instalação."),
                                      QStringLiteral("arquivo"), InstallationSettings::defaultPath()};
    const QCommandLineOption database{
        {QStringLiteral("d"), QStringLiteral("database")},
        QStringLiteral("Banco de dados (substitui SERVER NAME; com DRIVER=POSTGRES, DATABASE NAME)."),
        QStringLiteral("caminho")};
    const QCommandLineOption user{{QStringLiteral("u"), QStringLiteral("user")},
                                  QStringLiteral("Usuário (a senha vem de KERVO_PASSWORD)."),
                                  QStringLiteral("nome")};
    const QCommandLineOption company{QStringLiteral("company"), QStringLiteral("Empresa atual."),
                                     QStringLiteral("código"), QStringLiteral("1")};
    const QCommandLineOption language{QStringLiteral("language"),
                                      QStringLiteral("Idioma: 1 português, 2 espanhol, 3 inglês."), QStringLiteral("n"),
                                      QStringLiteral("1")};
    const QCommandLineOption noInsert{QStringLiteral("no-insert"), QStringLiteral("Retira o direito de incluir.")};
    const QCommandLineOption noUpdate{QStringLiteral("no-update"), QStringLiteral("Retira o direito de alterar.")};
    const QCommandLineOption noDelete{QStringLiteral("no-delete"), QStringLiteral("Retira o direito de excluir.")};
    const QCommandLineOption modeless{QStringLiteral("modeless"), QStringLiteral("Abre a tela sem bloquear o KERVO.")};
    const QCommandLineOption yardBoard{
        QStringLiteral("patio"),
        QStringLiteral("Abre só o Pátio (os veículos dentro da planta), sem a lista da Portaria.")};
    const QCommandLineOption syncOnly{
        QStringLiteral("sync-only"),
        QStringLiteral("Carrega a biblioteca, sincroniza e encerra sem abrir a tela (diagnóstico da instalação).")};
    // The program's folder as Qt finds it, without an application object yet.
    const QCommandLineOption library{QStringLiteral("library"), QStringLiteral("Caminho da biblioteca da Portaria."),
                                     QStringLiteral("arquivo"),
                                     QDir(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath())
                                         .filePath(QStringLiteral("R40317_QX52284.so"))};
};

HostCommandLine::HostCommandLine()
{
    parser.setApplicationDescription(QStringLiteral("KERVO — abre a Portaria sobre o banco da empresa."));
    parser.addOptions({settings, database, user, company, language, noInsert, noUpdate, noDelete, modeless, yardBoard,
                       syncOnly, library});
}

bool HostCommandLine::opensWindow(const QStringList &arguments)
{
    // A mistake is reported by process() once the application object exists.
    if (!parser.parse(arguments))
        return false;
    return !parser.isSet(help) && !parser.optionNames().contains(QLatin1String("help-all")) && !parser.isSet(syncOnly);
}

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int report(const QString &message, bool gui)
{
    std::fprintf(stderr, "kervo-host: %s\n", message.toUtf8().constData());
    if (gui)
        QMessageBox::critical(nullptr, QStringLiteral("KERVO"), message);
    return 1;
}

// The screen is a window: without a window system Qt could only end the process.
int reportNoWindowSystem(const QString &missing)
{
    std::fprintf(stderr,
                 "kervo-host: não há tela para abrir a Portaria: %s.\n"
                 "  Rode em uma sessão gráfica, defina DISPLAY com uma tela que responda, ou use uma tela virtual:\n"
                 "      xvfb-run -a kervo-host …\n"
                 "  Para só verificar a instalação, sem tela:  kervo-host --sync-only\n",
                 missing.toUtf8().constData());
    return 3;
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

// What the command line asks for; throws with the message that refuses it.
HostOptions hostOptions(const HostCommandLine &cli)
{
    const QCommandLineParser &p = cli.parser;
    HostOptions options;
    const auto company = companyCode(p.value(cli.company));
    if (!company)
        throw std::runtime_error(
            QStringLiteral("--company: '%1' não é um código de empresa (um número inteiro maior que zero)")
                .arg(p.value(cli.company))
                .toStdString());
    const auto language = languageCode(p.value(cli.language));
    if (!language)
        throw std::runtime_error(QStringLiteral("--language: '%1' não é um idioma (1 português, 2 espanhol, 3 inglês)")
                                     .arg(p.value(cli.language))
                                     .toStdString());
    const InstallationSettings settings = InstallationSettings::load(p.value(cli.settings));
    for (const QString &warning : settings.warnings())
        std::fprintf(stderr, "kervo-host: aviso: %s\n", warning.toUtf8().constData());
    options.settings = settings.lines();
    if (p.isSet(cli.database))
        options.database = p.value(cli.database).trimmed();
    if (p.isSet(cli.user)) {
        options.user = p.value(cli.user).trimmed();
        options.password = kdb::takeEnvironmentSecret("KERVO_PASSWORD");
    }
    options.company = *company;
    options.language = *language;
    options.noInsert = p.isSet(cli.noInsert);
    options.noUpdate = p.isSet(cli.noUpdate);
    options.noDelete = p.isSet(cli.noDelete);
    options.modal = !p.isSet(cli.modeless);
    options.yardBoard = p.isSet(cli.yardBoard);
    options.libraryPath = p.value(cli.library);
    return options;
}

int runHost(HostOptions options, bool syncOnly, bool gui)
{
    // The session outlives the error report: it unloads the library, and the library's code
    // must stay mapped until the exception it threw is gone.
    const bool modal = options.modal;
    // The session holds the only copy of the settings: it wipes the passwords once used.
    HostSession session(std::move(options));
    try {
        session.connect();
        session.loadLibrary();
        session.dbSync();
        if (syncOnly) {
            std::printf("Portaria sincronizada com %s.\n",
                        qPrintable(session.database().params().value(QStringLiteral("SERVER NAME"))));
        } else {
            session.openGatehouse();
            if (!modal)
                QApplication::exec();
        }
        session.libExit();
    } catch (const kdb::Error &e) {
        return report(e.message(), gui);
    } catch (const std::exception &e) {
        return report(QString::fromUtf8(e.what()), gui);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    HostCommandLine cli;
    // What opens no window runs without a display; a platform asked for explicitly stays.
    if (!cli.opensWindow(argumentsOf(argc, argv)) && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const QString missing = missingWindowSystem(); !missing.isEmpty())
        return reportNoWindowSystem(missing);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kervo-host"));
    cli.parser.process(app);
    const bool gui = QGuiApplication::platformName() != QLatin1String("offscreen");
    HostOptions options;
    try {
        options = hostOptions(cli);
    } catch (const std::exception &e) {
        return report(QString::fromUtf8(e.what()), gui);
    }
    return runHost(std::move(options), cli.parser.isSet(cli.syncOnly), gui);
}
