/*
 * Gives the boundary tests two ways to the fixture's database: a settings file to load from and an
 * open connection playing the host.
 */
#pragma once

#include "tests/support/EnterpriseFixture.h"

#include "db/Database.h"

#include <QFile>
#include <QString>

#include <memory>

// An installation settings file for the fixture's database.
inline QString writeSettings(const EnterpriseFixture &db, const QString &path, const QString &rolePassword)
{
    QFile f(path);
    // An unwritable path gives an empty string, the only sign of failure.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    // Narrowed to the owner before the passwords are written.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    f.write(QStringLiteral("SERVER NAME=%1\nUSER NAME=%2\nPASSWORD=%3\nROLE PASSWORD=%4\nEXTENSION=%5\n")
                .arg(db.path(), db.user(), db.password(), rolePassword, EnterpriseFixture::extensionPath())
                .toUtf8());
    return path;
}

// The host's own connection, as the desktop shell holds it.
inline std::unique_ptr<kdb::Database> hostConnection(const EnterpriseFixture &db, const QString &name = QStringLiteral("HOST"))
{
    auto host = std::make_unique<kdb::Database>();
    host->setDatabaseName(name);
    // The role password is left out here; only the settings file carries it.
    host->setParams({QStringLiteral("SERVER NAME=") + db.path(), QStringLiteral("USER NAME=") + db.user(),
                     QStringLiteral("PASSWORD=") + db.password(),
                     QStringLiteral("EXTENSION=") + EnterpriseFixture::extensionPath()});
    host->open();
    return host;
}
