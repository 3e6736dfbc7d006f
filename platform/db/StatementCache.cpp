/*
 * Lends prepared statements out by exact SQL text: acquire takes an idle one off the list or
 * prepares a new one, and the Lease's destructor returns it, so the cache must outlive its leases.
 */
#include "db/StatementCache.h"

namespace kdb {

StatementCache::StatementCache(DriverConnection &connection, int capacity)
    : m_connection(connection), m_capacity(capacity)
{
}

StatementCache::~StatementCache() = default;

StatementCache::Lease::Lease(StatementCache &cache, QString sql, std::unique_ptr<DriverStatement> stmt)
    : m_cache(&cache), m_sql(std::move(sql)), m_stmt(std::move(stmt))
{
}

StatementCache::Lease::~Lease()
{
    // A moved-from lease has a null statement and returns nothing.
    if (m_stmt && m_cache)
        m_cache->giveBack(m_sql, std::move(m_stmt));
}

StatementCache::Lease StatementCache::acquire(const QString &sql)
{
    for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
        if (it->first == sql) {
            auto stmt = std::move(it->second);
            m_idle.erase(it);
            return Lease(*this, sql, std::move(stmt));
        }
    }
    return Lease(*this, sql, m_connection.prepare(sql));
}

void StatementCache::giveBack(const QString &sql, std::unique_ptr<DriverStatement> stmt)
{
    stmt->reset();
    m_idle.emplace_front(sql, std::move(stmt));
    // The capacity limits idle statements only; the one returned longest ago goes first.
    while (int(m_idle.size()) > m_capacity)
        m_idle.pop_back();
}

void StatementCache::clear()
{
    m_idle.clear();
}

} // namespace kdb
