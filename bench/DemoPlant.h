#pragma once

#include "tests/support/DemoDatabase.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace bench {

// The plant's "today" in every benchmark database, so the same day is measured at every size.
inline const QDate kPlantToday(2024, 6, 28);
inline const QString kPlantUser = QStringLiteral("BENCH");
inline const QString kPlantPassword = QStringLiteral("bench-password-not-a-secret");

// A demo plant with the given number of movements, built by the demo generator into folder
// (not timed: only the statements run on it are measured); its last movements arrive on
// the plant's today.
inline QString buildDemoPlant(const QString &folder, qint64 movements, const QDate &today = kPlantToday)
{
    QString path = QDir(folder).filePath(QStringLiteral("plant-%1.db").arg(movements));
    QElapsedTimer t;
    t.start();
    makeDemoDatabase(path, {{kPlantUser, kPlantPassword}}, QStringLiteral("ROLEPASSWORD"),
                     {.seed = 11, .movements = movements, .endDate = today, .user = kPlantUser});
    std::printf("built a plant of %lld movements in %.1f s\n", movements, t.elapsed() / 1e3);
    std::fflush(stdout);
    return path;
}

// A connection component logged on to the plant; the extension is found beside the engine.
inline std::unique_ptr<kdb::Database> connectTo(const QString &path, const QString &name)
{
    auto db = std::make_unique<kdb::Database>();
    db->setDatabaseName(name);
    db->setParams({QStringLiteral("SERVER NAME=") + path, QStringLiteral("USER NAME=") + kPlantUser,
                   QStringLiteral("PASSWORD=") + kPlantPassword});
    db->open();
    return db;
}

// The library's settings file for the plant, written into folder (readable by its owner
// alone, as it holds a password): its path, for KERVO_SETTINGS; empty when it cannot be written.
inline QString writePlantSettings(const QString &folder, const QString &plant)
{
    QString path = QDir(folder).filePath(QStringLiteral("portaria.conf"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    f.write(QStringLiteral("SERVER NAME=%1\nUSER NAME=%2\nPASSWORD=%3\nROLE PASSWORD=ROLEPASSWORD\n")
                .arg(plant, kPlantUser, kPlantPassword)
                .toUtf8());
    return path;
}

// The gatehouse list's values as the screen opens it: company 1, the day's arrivals, pending
// ("P") or all ("T").
inline void setListParams(kdb::Query &q, const QDate &day, const QString &kind = QStringLiteral("P"))
{
    q.setParam(QStringLiteral("FILTRA_DATA"), QStringLiteral("C"));
    q.setParam(QStringLiteral("DATA_INICIAL"), day);
    q.setParam(QStringLiteral("DATA_FINAL"), day);
    q.setParam(QStringLiteral("TIPO_FILTRO"), kind);
    q.setParam(QStringLiteral("PLACA_VEICULO"), QString());
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), 1.0);
}

// Best of several runs of two pieces of work, taken in turns, so that a burst of load on the
// machine hits both sides of a ratio alike.
inline std::pair<double, double> bestOfBoth(const std::function<void()> &a, const std::function<void()> &b,
                                            int runs = 15)
{
    const auto seconds = [](const std::function<void()> &work) {
        QElapsedTimer t;
        t.start();
        work();
        return t.nsecsElapsed() / 1e9;
    };
    a(); // warm the caches of both before measuring
    b();
    double bestA = 1e300;
    double bestB = 1e300;
    for (int i = 0; i < runs; ++i) {
        bestA = std::min(bestA, seconds(a));
        bestB = std::min(bestB, seconds(b));
    }
    return {bestA, bestB};
}

} // namespace bench
