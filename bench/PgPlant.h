#pragma once

// A demo plant in a new database of a PostgreSQL server (KERVO_TEST_PG) and the engine's
// connections to it, logged on as a gate logs on.
#include "DemoPlant.h"

#include "enterprise/demo/PostgresDemoTarget.h"
#include "enterprise/postgres/PgConnection.h"
#include "enterprise/postgres/PostgresDb.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <map>
#include <memory>

namespace bench {

inline const QString kRolePassword = QStringLiteral("ROLEPASSWORD");

inline QString conninfoFor(const QString &server, const QString &database)
{
    return server + QStringLiteral(" dbname=") + database;
}

// A plant of the given size in a new database of the server; its name.
inline QString buildPgPlant(const QString &server, qint64 movements)
{
    QString database =
        QStringLiteral("kervo_bench_%1_%2").arg(movements).arg(QRandomGenerator::global()->generate() % 100000);
    enterprise::createPostgresDatabase(server, database, {{kPlantUser, kPlantPassword}}, kRolePassword);
    enterprise::PgConnection owner(conninfoFor(server, database));
    QElapsedTimer t;
    t.start();
    auto target = enterprise::demo::postgresDemoTarget(owner);
    enterprise::demo::DemoGenerator(*target,
                                    {.seed = 11, .movements = movements, .endDate = kPlantToday, .user = kPlantUser})
        .run();
    owner.exec(QStringLiteral("ANALYZE"));
    std::printf("built a plant of %lld movements on the server in %.1f s\n", movements, t.elapsed() / 1e3);
    std::fflush(stdout);
    return database;
}

// The engine's parameter list of a libpq conninfo.
inline QStringList engineParams(const QString &conninfo)
{
    QStringList params{QStringLiteral("DRIVER=POSTGRES"), QStringLiteral("USER NAME=") + kPlantUser,
                       QStringLiteral("PASSWORD=") + kPlantPassword};
    const std::map<QString, QString> names{{QStringLiteral("host"), QStringLiteral("SERVER NAME")},
                                           {QStringLiteral("port"), QStringLiteral("PORT")},
                                           {QStringLiteral("dbname"), QStringLiteral("DATABASE NAME")}};
    // A keyword given twice takes its last value, as libpq reads it.
    std::map<QString, QString> values;
    for (const QString &pair : conninfo.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        const auto name = names.find(pair.left(eq));
        if (eq > 0 && name != names.end())
            values[name->second] = pair.mid(eq + 1);
    }
    for (const auto &[name, value] : values)
        params << name + u'=' + value;
    return params;
}

// A connection component of the given name logged on to the plant, with the enterprise role.
inline std::unique_ptr<kdb::Database> engineConnection(const QString &conninfo, const QString &name)
{
    auto db = std::make_unique<kdb::Database>();
    db->setDatabaseName(name);
    db->setParams(engineParams(conninfo));
    db->open();
    kdb::Query role(name);
    role.setSql(QStringLiteral("SET ROLE KERVO_USER IDENTIFIED BY ") + kRolePassword);
    role.execSql();
    return db;
}

} // namespace bench
