/*
 * Keeps an installation's user name, server name and two passwords in a text file of NAME=value
 * lines. The first call of loadOrCreate makes up the passwords and saves them; later calls find
 * the file and parse it here, so the same passwords come back. Reading and writing share the name
 * constants, which keeps the two formats in step.
 */
#include "InstallationSettings.h"

#include "Secrets.h"

#include <QFile>
#include <QTextStream>

#include <stdexcept>

namespace enterprise::demo {

namespace {

const QString kUserName = QStringLiteral("USER NAME");
const QString kPassword = QStringLiteral("PASSWORD");
const QString kRolePassword = QStringLiteral("ROLE PASSWORD");
const QString kServerName = QStringLiteral("SERVER NAME");

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

} // namespace

InstallationSettings InstallationSettings::loadOrCreate(const QString &file, const QString &user,
                                                        const QString &serverName)
{
    // Once the file exists, the user and server name passed in have no effect.
    if (QFile::exists(file))
        return load(file);
    InstallationSettings settings;
    settings.m_userName = user.trimmed().toUpper();
    settings.m_password = randomSecret(20);
    // The role password has the installed system's shape: 29 upper-case letters and digits.
    settings.m_rolePassword = randomSecret(29);
    settings.m_serverName = serverName;
    settings.save(file);
    settings.m_created = true;
    return settings;
}

// Names match in any letter case and in any order, and a repeated name takes its last value. Lines
// without '=' and unknown names are skipped, so the file may hold other settings too.
InstallationSettings InstallationSettings::load(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("cannot read the settings file %1: %2").arg(file, in.errorString()));
    InstallationSettings settings;
    QTextStream stream(&in);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        // Only the first '=' separates, so a value may contain more of them: "password = a=b"
        // gives PASSWORD and "a=b".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString name = line.left(equals).trimmed().toUpper();
        const QString value = line.mid(equals + 1).trimmed();
        if (name == kUserName)
            settings.m_userName = value.toUpper();
        else if (name == kPassword)
            settings.m_password = value;
        else if (name == kRolePassword)
            settings.m_rolePassword = value;
        else if (name == kServerName)
            settings.m_serverName = value;
    }
    // Tested after the whole file is read, since the lines may come in any order. A missing server
    // name is accepted.
    if (settings.m_userName.isEmpty() || settings.m_password.isEmpty() ||
        settings.m_rolePassword.isEmpty())
        fail(QStringLiteral("the settings file %1 lacks USER NAME, PASSWORD or ROLE PASSWORD")
                 .arg(file));
    return settings;
}

// Values are written without escaping, so none may contain a line break, and load would trim
// blanks at their ends.
void InstallationSettings::save(const QString &file) const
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
    stream.flush();
    // Both layers are checked: the stream for its own errors, the file for what fails when its
    // buffer is written out.
    if (stream.status() != QTextStream::Ok || !out.flush())
        fail(QStringLiteral("cannot write the settings file %1").arg(file));
}

} // namespace enterprise::demo
