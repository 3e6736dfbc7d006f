#pragma once

#include "enterprise/EnterpriseDb.h"
#include "enterprise/demo/DemoGenerator.h"

#include <QList>
#include <QString>

// A demo plant in a new enterprise database file at path: the users given, the role
// password, and the plant the demo generator writes with these options (a plant of a
// million movements takes a while). The passwords are hashed at the least strength, as
// a test can afford. Throws what the enterprise database throws.
//
//     makeDemoDatabase(dir.filePath("planta.db"), {{"PLANTA", "senha"}}, "papel",
//                      {.seed = 3, .movements = 20000, .endDate = QDate(2024, 6, 28)});
enterprise::demo::DemoSummary makeDemoDatabase(const QString &path, const QList<enterprise::Account> &users,
                                               const QString &rolePassword,
                                               const enterprise::demo::DemoOptions &options);
