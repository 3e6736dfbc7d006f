/*
 * Keeps a list of databases that are looked up by name without regard to case; the list holds
 * plain pointers it does not own, so a Database must be removed from it before it is destroyed.
 */
#include "db/Session.h"

#include "db/Database.h"

#include <algorithm>

namespace kdb {

Session::Session(const QString &name) : m_name(name) {}

Session::~Session() = default;

Session &Session::defaultSession()
{
    static Session session(QStringLiteral("Default"));
    return session;
}

Database *Session::findDatabase(const QString &databaseName) const
{
    for (Database *db : m_databases)
        if (db->databaseName().compare(databaseName, Qt::CaseInsensitive) == 0)
            return db;
    return nullptr;
}

void Session::add(Database *db)
{
    m_databases.push_back(db);
}

void Session::remove(Database *db)
{
    m_databases.erase(std::remove(m_databases.begin(), m_databases.end(), db), m_databases.end());
}

} // namespace kdb
