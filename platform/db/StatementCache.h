#pragma once

#include "db/Driver.h"

#include <QHash>
#include <QString>

#include <list>
#include <memory>

namespace kdb {

// Prepared statements of one connection, kept by their text. A statement is lent out
// while it runs and given back afterwards, so two queries never share one at once.
class StatementCache
{
public:
    explicit StatementCache(DriverConnection &connection, int capacity = 64);
    ~StatementCache();

    class Lease
    {
    public:
        Lease(StatementCache &cache, QString sql, std::unique_ptr<DriverStatement> stmt);
        ~Lease();
        Lease(Lease &&) = default;
        DriverStatement &operator*() { return *m_stmt; }
        DriverStatement *operator->() { return m_stmt.get(); }
        const DriverStatement *operator->() const { return m_stmt.get(); }

    private:
        StatementCache *m_cache;
        QString m_sql;
        std::unique_ptr<DriverStatement> m_stmt;
    };

    Lease acquire(const QString &sql);
    void clear();

private:
    void giveBack(const QString &sql, std::unique_ptr<DriverStatement> stmt);

    DriverConnection &m_connection;
    int m_capacity;
    std::list<std::pair<QString, std::unique_ptr<DriverStatement>>> m_idle; // most recent first
};

} // namespace kdb
