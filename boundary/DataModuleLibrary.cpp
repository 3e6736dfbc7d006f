/*
 * Sets up the shared database connection and drives its log-on through two hooks. The constructor
 * fills the grid styles, gives Database1 a parameter list without installation settings and hangs
 * the hooks on it, but does not connect. At log-on the before-hook reads the settings file and
 * completes the list, and the after-hook drops the password, enables the enterprise role and sets
 * the session's company. m_designParams links the two: only a list equal to it counts as the
 * module's own, so each hook must leave it matching what Database1 holds.
 */
#include "boundary/DataModuleLibrary.h"

#include "db/ConnectionParameters.h"
#include "db/DbError.h"
#include "db/EnterpriseRole.h"
#include "db/Secret.h"
#include "ui/GridLocalizer.h"
#include "format/InstallationSettings.h"
#include "db/Query.h"
#include "ui/TranslationDispatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Both sheets share every style except the band header, which stays default-constructed when
// banded is false.
StyleRepository::Sheet windowsStandard(bool banded)
{
    const QFont verdana(QStringLiteral("Verdana"), 8);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(10);
    const QColor navy(0x0A, 0x24, 0x6A), face(0xD4, 0xD0, 0xC8);
    StyleRepository::Sheet s;
    s.caption = QStringLiteral("Windows Standard");
    s.content = {Qt::white, Qt::black, verdana};
    s.evenRows = {QColor(0xF1, 0xF0, 0xED), Qt::black, verdana};
    s.oddRows = {Qt::white, Qt::black, verdana};
    s.inactiveSelection = {navy, Qt::white, verdana};
    s.selection = {navy, Qt::white, verdana};
    s.footer = {face, Qt::black, verdana};
    s.group = {Qt::gray, face, verdana};
    s.groupByBox = {QColor(0x3A, 0x6E, 0xA5), Qt::white, verdana};
    s.header = {QColor(0xDE, 0xDE, 0xBC), QColor(Qt::black), verdana};
    s.indicator = {face, Qt::black, verdana};
    s.preview = {Qt::white, navy, verdana};
    if (banded)
        s.bandHeader = {face, Qt::black, tahoma};
    return s;
}

} // namespace

QString hostExecutableFolder()
{
    // The link resolves to the running executable, so code loaded as a library still gets the
    // host's folder. It needs no application object, unlike QCoreApplication::applicationDirPath.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// The constructor passes an empty list, so no settings file is needed until a log-on;
// Database1BeforeConnect then builds the list again from the real settings.
QStringList TDataModule_Library::designTimeParams(const QStringList &installationSettings)
{
    const kdb::ConnectionParameters settings{installationSettings};
    QString password = settings.value(QStringLiteral("PASSWORD"));
    QStringList params{
        QStringLiteral("SERVER NAME=") + settings.value(QStringLiteral("SERVER NAME")),
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + settings.value(QStringLiteral("USER NAME")),
        QStringLiteral("PASSWORD=") + password,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
    // Where the installation runs another engine driver or keeps the enterprise extension
    // elsewhere, the settings say so; a server also needs its port, database and SSL mode.
    for (const char *extra : {"DRIVER", "EXTENSION", "PORT", "DATABASE NAME", "SSL MODE"})
        if (settings.contains(QLatin1String(extra)))
            params << QLatin1String(extra) + QLatin1Char('=') + settings.value(QLatin1String(extra));
    // Only this local copy is wiped: the returned list holds the password in a string of its own,
    // because the log-on needs it.
    kdb::wipe(password);
    return params;
}

TDataModule_Library::TDataModule_Library(QObject *owner, const QString &settingsPath)
    : QObject(owner), siLangDispatcher_Main(kui::TranslationDispatcher::instance()),
      cxLocalizer(kui::GridLocalizer::instance()),
      m_settingsPath(settingsPath.isEmpty() ? InstallationSettings::defaultPath() : settingsPath),
      m_designParams(designTimeParams({}))
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Main_StyleRepository.Default = windowsStandard(false);
    Main_StyleRepository.Default2 = windowsStandard(true);

    Database1.setDatabaseName(QStringLiteral("Data_Base"));
    Database1.setDriverName(QStringLiteral("ORACLE"));
    Database1.setParams(m_designParams);
    // The hooks capture this, so they are valid only while the module lives.
    Database1.beforeConnect = [this](kdb::Database &db) { Database1BeforeConnect(db); };
    Database1.afterConnect = [this](kdb::Database &db) { Database1AfterConnect(db); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() = default;

// The translation file is optional: when it is absent or does not load, the localizer is left
// neither switched to another language nor activated. The language is chosen before activation, so
// the localizer does not go active on its earlier one.
void TDataModule_Library::DataModuleCreate()
{
    const QString file = QDir(hostExecutableFolder()).filePath(QStringLiteral("traducaodevexpress.ini"));
    if (!QFileInfo::exists(file))
        return;
    if (!cxLocalizer.loadFile(file))
        return;
    cxLocalizer.setLanguageIndex(1);
    cxLocalizer.setActive(true);
}

void TDataModule_Library::Database1BeforeConnect(kdb::Database &sender)
{
    InstallationSettings settings;
    try {
        settings = InstallationSettings::load(m_settingsPath);
    } catch (const std::exception &e) {
        // The reason from the loader takes the place of %1, and the error leaves the hook before
        // any password or parameter has changed.
        throw kdb::UsageError(QStringLiteral("%1. A Portaria entra no banco por conta própria somente com esse arquivo "
                                             "(indicado por KERVO_SETTINGS); aberta pelo KERVO, usa a conexão dele.")
                                  .arg(QString::fromUtf8(e.what())));
    }
    // The role password of an earlier log-on is wiped before the new one replaces it;
    // Database1AfterConnect uses it once the session exists.
    kdb::wipe(m_rolePassword);
    m_rolePassword = settings.value(QLatin1String(kdb::kRolePasswordKey));
    // The design-time list takes the installation's server, user and password; after
    // DBSync the list is the host's and stays as it is.
    if (sender.params().lines == m_designParams) {
        m_designParams = designTimeParams(settings.lines());
        sender.setParams(m_designParams);
    }
    // This comes last because the role password and the parameter list are both taken from these
    // settings.
    settings.wipeSecrets();
}

void TDataModule_Library::Database1AfterConnect(kdb::Database &sender)
{
    // The log-on has used the password; the next log-on reads the settings again.
    m_designParams.clear();
    sender.forgetPassword();
    // Taken back after the password is forgotten, so the stored copy equals the connection's list
    // and the comparison in Database1BeforeConnect succeeds at the next log-on.
    m_designParams = sender.params().lines;
    kdb::enableEnterpriseRole(sender, m_rolePassword);
    kdb::Query q(sender.databaseName());
    q.setSql(QStringLiteral("BEGIN KERVO.SET_NLS_PARAMETERS; END;"));
    q.execSql();
    q.setSql(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_EMPRESA(:empresa); END;"));
    double company = 1;
    try {
        // A list with DEFAULT COMPANY=3 selects company 3; text that is not a number falls back to
        // company 1.
        company = kdb::Value(sender.params().value(QStringLiteral("DEFAULT COMPANY"))).toDouble();
    } catch (const kdb::ConversionError &) {
        company = 1;
    }
    // A missing or blank entry is settled here, whatever the conversion above made of it.
    if (!sender.params().contains(QStringLiteral("DEFAULT COMPANY")) ||
        sender.params().value(QStringLiteral("DEFAULT COMPANY")).trimmed().isEmpty())
        company = 1;
    q.setParam(QStringLiteral("empresa"), company);
    q.execSql();
}

// Changes the company of the session only. The parameter list is not touched, so a new log-on
// starts again from DEFAULT COMPANY.
void TDataModule_Library::SetEmpresa(double codigoEmpresa)
{
    kdb::Query q;
    q.setSql(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_EMPRESA(:empresa); END;"));
    q.setParam(QStringLiteral("empresa"), codigoEmpresa);
    q.execSql();
}
