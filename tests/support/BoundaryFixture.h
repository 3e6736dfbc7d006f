#pragma once

#include "tests/support/EnterpriseFixture.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QFile>
#include <QString>

#include <memory>

// A file only its owner may read, as the programs want their settings: its path, or empty
// (after a warning) when it could not be written.
inline QString writeOwnerOnlyFile(const QString &path, const QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || f.write(text.toUtf8()) < 0) {
        qWarning("cannot write %s", qPrintable(path));
        return {};
    }
    return path;
}

// An installation settings file for the fixture's database: its log-on parameters and the
// role password given.
inline QString writeSettings(const TestEnterprise &db, const QString &path, const QString &rolePassword)
{
    return writeOwnerOnlyFile(path, (db.logOnParams() << QStringLiteral("ROLE PASSWORD=") + rolePassword).join(u'\n') +
                                        u'\n');
}

// The host's own connection, as the desktop shell holds it: logged on, the role enabled.
inline std::unique_ptr<kdb::Database> hostConnection(const TestEnterprise &db,
                                                     const QString &name = QStringLiteral("HOST"))
{
    auto host = std::make_unique<kdb::Database>();
    host->setDatabaseName(name);
    host->setParams(db.logOnParams());
    host->open();
    kdb::Query role(name);
    // The fixture's own role password: letters and digits only.
    role.setSql(QStringLiteral("set role kervo_user identified by %1").arg(db.rolePassword()));
    role.execSql();
    return host;
}
