/*
 * Creates the enterprise file first and lets that step finish, then opens its own connection to
 * it, which the generator fills before the connection closes on return.
 */
#include "DemoDatabase.h"

#include "enterprise/SqliteConnection.h"

enterprise::demo::DemoSummary makeDemoDatabase(const QString &path, const QList<enterprise::Account> &users,
                                               const QString &rolePassword,
                                               const enterprise::demo::DemoOptions &options)
{
    enterprise::createDatabase(path, users, rolePassword, enterprise::HashStrength::Minimal);
    enterprise::SqliteConnection db(path);
    return enterprise::demo::DemoGenerator(db, options).run();
}
