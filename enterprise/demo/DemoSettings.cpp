/*
 * Supplies the demo installation's names and passwords from a settings file, which is made on
 * first use. loadOrCreate either reads an existing file through the global InstallationSettings
 * parser or fills a new object and saves it. The checks made here throw, so a caller never gets an
 * object without its user name or passwords from an existing file.
 */
#include "enterprise/demo/DemoSettings.h"

#include "format/InstallationSettings.h"
#include "enterprise/Secrets.h"

#include <QFile>
#include <QTextStream>

#include <stdexcept>

namespace enterprise::demo {

namespace {

const QString kUserName = QStringLiteral("USER NAME");
const QString kPassword = QStringLiteral("PASSWORD");
const QString kRolePassword = QStringLiteral("ROLE PASSWORD");
const QString kServerName = QStringLiteral("SERVER NAME");
const QString kDatabaseName = QStringLiteral("DATABASE NAME");

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

} // namespace

DemoSettings DemoSettings::loadOrCreate(const QString &file, const QString &user, const QString &serverName,
                                        const QStringList &extraLines)
{
    // An existing file wins: the user, server name and extra lines passed in are then ignored.
    if (QFile::exists(file))
        return load(file);
    DemoSettings settings;
    settings.m_userName = user.trimmed().toUpper();
    settings.m_password = randomSecret(20);
    // The role password has the installed system's shape: 29 upper-case letters and digits.
    settings.m_rolePassword = randomSecret(29);
    settings.m_serverName = serverName;
    settings.m_extraLines = extraLines;
    // Picks the database name out of the extra lines, so databaseName() answers without reading
    // the new file back. Only the first '=' splits, so "Database Name = a=b" gives "a=b"; of
    // several such lines the last one counts.
    for (const QString &line : extraLines)
        if (line.section(QLatin1Char('='), 0, 0).trimmed().compare(kDatabaseName, Qt::CaseInsensitive) == 0)
            settings.m_databaseName = line.section(QLatin1Char('='), 1).trimmed();
    settings.save(file);
    // Set only once save has succeeded; an object from load keeps it false.
    settings.m_created = true;
    return settings;
}

DemoSettings DemoSettings::load(const QString &file)
{
    const ::InstallationSettings read = ::InstallationSettings::load(file);
    DemoSettings settings;
    settings.m_userName = read.value(kUserName).toUpper();
    settings.m_password = read.value(kPassword);
    settings.m_rolePassword = read.value(kRolePassword);
    settings.m_serverName = read.value(kServerName);
    settings.m_databaseName = read.value(kDatabaseName);
    // The server and database names may be empty; these three values may not.
    if (settings.m_userName.isEmpty() || settings.m_password.isEmpty() || settings.m_rolePassword.isEmpty())
        fail(QStringLiteral("the settings file %1 lacks USER NAME, PASSWORD or ROLE PASSWORD").arg(file));
    return settings;
}

// NewOnly makes the open fail if the file has appeared since loadOrCreate looked for it, so
// existing passwords are not overwritten.
void DemoSettings::save(const QString &file) const
{
    QFile out(file);
    // Created with owner-only permissions from the start: the passwords are never readable
    // by anyone else, not even for a moment.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        fail(QStringLiteral("cannot create the settings file %1: %2").arg(file, out.errorString()));
    QTextStream stream(&out);
    stream << kUserName << '=' << m_userName << '\n'
           << kPassword << '=' << m_password << '\n'
           << kRolePassword << '=' << m_rolePassword << '\n'
           << kServerName << '=' << m_serverName << '\n';
    for (const QString &line : m_extraLines)
        stream << line << '\n';
    // Buffered text can fail as late as the flush, on a full disk for example, so the result is
    // tested only afterwards.
    stream.flush();
    if (stream.status() != QTextStream::Ok || !out.flush())
        fail(QStringLiteral("cannot write the settings file %1").arg(file));
}

} // namespace enterprise::demo
