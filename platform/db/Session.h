#pragma once

#include <QString>

#include <vector>

namespace kdb {

class Database;

// A named engine session. A process has one, "Default"; every Database registers with it,
// and a query finds its connection by the database name through it.
class Session
{
public:
    explicit Session(const QString &name);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    static Session &defaultSession();

    const QString &name() const { return m_name; }
    // Case-insensitive; nullptr when no database has that name.
    Database *findDatabase(const QString &databaseName) const;

private:
    friend class Database;
    void add(Database *db);
    void remove(Database *db);

    QString m_name;
    std::vector<Database *> m_databases;
};

} // namespace kdb
