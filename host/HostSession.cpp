/*
 * Logs on to the enterprise database, prepares the session there and drives the gatehouse library
 * over that same connection. The order is connect, loadLibrary, dbSync, openGatehouse, libExit.
 * dbSync and openGatehouse call the function pointers unchecked, so loadLibrary must have
 * succeeded before them.
 */
#include "HostSession.h"

#include "db/ConnectionParameters.h"
#include "db/DbError.h"
#include "db/Drivers.h"
#include "db/EnterpriseRole.h"
#include "db/Query.h"
#include "db/Secret.h"

#include <dlfcn.h>

HostSession::HostSession(HostOptions options) : m_options(std::move(options))
{
    // The queries below find this connection by its name.
    m_db.setDatabaseName(QStringLiteral("KERVO_HOST"));
}

HostSession::~HostSession()
{
    // The destructor body runs before the members are destroyed, so the library is unloaded while
    // m_db still exists.
    unloadLibrary();
}

void HostSession::connect()
{
    kdb::ConnectionParameters params{m_options.settings};
    // On a server the database is one of its databases; on SQLite it is the file.
    if (!m_options.database.isEmpty())
        params.set(QLatin1String(kdb::driverFor(params).databaseKey), m_options.database);
    // User and password are replaced together, so a user given in the options is not paired with
    // the password of the settings.
    if (!m_options.user.isEmpty()) {
        params.set(QStringLiteral("USER NAME"), m_options.user);
        params.set(QStringLiteral("PASSWORD"), m_options.password);
    }
    // Each holder of the settings lets the password lines go; the last one wipes them.
    QString rolePassword = kdb::takeParameter(params.lines, QLatin1String(kdb::kRolePasswordKey));
    // params holds its own copy of the lines, so taking the role password from it leaves the one
    // in m_options to be dropped here.
    kdb::dropParameter(m_options.settings, QLatin1String(kdb::kRolePasswordKey));
    kdb::dropParameter(m_options.settings, QStringLiteral("PASSWORD"));
    kdb::wipe(m_options.password);
    m_db.setParams(params.lines);
    kdb::wipe(params.lines);
    try {
        m_db.open();
    } catch (...) {
        // A failed logon skips the lines after the try, so both passwords are cleared here before
        // the error goes on.
        kdb::wipe(rolePassword);
        m_db.forgetPassword();
        throw;
    }
    m_db.forgetPassword();
    kdb::enableEnterpriseRole(m_db, rolePassword);
    kdb::Query q(m_db.databaseName());
    q.setSql(QStringLiteral("BEGIN KERVO.SET_NLS_PARAMETERS; END;"));
    q.execSql();
    writeSessionRows();
    setCompanyAndRights();
}

void HostSession::writeSessionRows()
{
    // The library adopts this connection and needs no password: none is left in the table.
    QStringList rows;
    // Names are compared trimmed and without regard to case, so "Password = x" is left out too.
    for (const QString &line : m_db.params().lines) {
        const QString name = line.section(QLatin1Char('='), 0, 0).trimmed();
        if (name.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) != 0)
            rows << line;
    }
    rows << QStringLiteral("LANGUAGE=") + m_options.language
         << QStringLiteral("DEFAULT COMPANY=") + QString::number(m_options.company);
    kdb::Query q(m_db.databaseName());
    q.setSql(QStringLiteral("insert into kervo.kervo_session (name, c_value, n_value) values (:name, :value, :n)"));
    int n = 0;
    for (const QString &line : rows) {
        // Only the first equals sign separates, so a value may contain others. "LANGUAGE=1" is
        // stored as name "*BDE*LANGUAGE" and value "1", with n counting the rows from 1.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        q.setParam(QStringLiteral("name"), QStringLiteral("*BDE*") + line.left(eq).trimmed());
        q.setParam(QStringLiteral("value"), line.mid(eq + 1).trimmed());
        q.setParam(QStringLiteral("n"), double(++n));
        q.execSql();
    }
}

void HostSession::setCompanyAndRights()
{
    kdb::Query q(m_db.databaseName());
    q.setSql(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_EMPRESA(:empresa); KERVO.PKG_KERVO.SET_NO_INSERT(:i); "
                            "KERVO.PKG_KERVO.SET_NO_UPDATE(:u); KERVO.PKG_KERVO.SET_NO_DELETE(:d); END;"));
    q.setParam(QStringLiteral("empresa"), m_options.company);
    // The flags are negative: 1 takes the right away and 0 leaves it.
    q.setParam(QStringLiteral("i"), m_options.noInsert ? 1.0 : 0.0);
    q.setParam(QStringLiteral("u"), m_options.noUpdate ? 1.0 : 0.0);
    q.setParam(QStringLiteral("d"), m_options.noDelete ? 1.0 : 0.0);
    q.execSql();
}

void HostSession::loadLibrary()
{
    // RTLD_NOW resolves the library's undefined functions at once, so a missing one fails here
    // with a message and not in the middle of a later call.
    m_library = dlopen(m_options.libraryPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library)
        throw kdb::UsageError(
            QStringLiteral("Não foi possível carregar a biblioteca: %1").arg(QString::fromLocal8Bit(dlerror())));
    m_dbSync = reinterpret_cast<DBSyncFn>(dlsym(m_library, "DBSync"));
    m_exPortaria = reinterpret_cast<ExFn>(dlsym(m_library, "Ex_F_Portaria"));
    m_libExit = reinterpret_cast<ExitFn>(dlsym(m_library, "LibExit"));
    if (!m_dbSync || !m_exPortaria || !m_libExit)
        throw kdb::UsageError(
            QStringLiteral("A biblioteca %1 não exporta DBSync, Ex_F_Portaria e LibExit").arg(m_options.libraryPath));
    // Only a host asked for the yard board needs it: an older library without it still opens
    // the gatehouse list.
    if (m_options.yardBoard) {
        // openGatehouse chooses by the same option, so it does not reach for m_exPatio when this
        // lookup was skipped.
        m_exPatio = reinterpret_cast<ExFn>(dlsym(m_library, "Ex_F_Patio"));
        if (!m_exPatio)
            throw kdb::UsageError(
                QStringLiteral("A biblioteca %1 não tem o Pátio (Ex_F_Patio)").arg(m_options.libraryPath));
    }
}

void HostSession::dbSync()
{
    // The library receives the handle of the open connection, so connect has to come first.
    m_dbSync(0, m_db.handle(), 0);
}

void HostSession::openGatehouse()
{
    (m_options.yardBoard ? m_exPatio : m_exPortaria)(0, m_options.modal ? 1 : 0);
}

void HostSession::libExit()
{
    // The pointer is null before a load and after the first call, so LibExit runs at most once per
    // load. It must run while the library is still mapped.
    if (m_libExit)
        m_libExit();
    m_libExit = nullptr;
}

void HostSession::unloadLibrary()
{
    // Lets the destructor run whether or not a library was loaded or has already been unloaded.
    if (!m_library)
        return;
    dlclose(m_library);
    m_library = nullptr;
    m_dbSync = nullptr;
    m_exPortaria = nullptr;
    m_exPatio = nullptr;
}
