#include "db/Database.h"
#include "db/Transaction.h"

#include "db/DbError.h"
#include "db/Execution.h"
#include "db/Query.h"
#include "db/StatementCache.h"

#include <algorithm>

namespace kdb {

ConnectionHandle::ConnectionHandle(Session *session, std::unique_ptr<DriverConnection> connection)
    : m_session(session), m_connection(std::move(connection)),
      m_cache(std::make_unique<StatementCache>(*m_connection))
{
}

ConnectionHandle::~ConnectionHandle()
{
    m_cache.reset(); // statements go before their connection
}

const QHash<QString, int> &ConnectionHandle::textWidths(const QString &table)
{
    const QString key = table.toUpper();
    auto known = m_textWidths.constFind(key);
    if (known == m_textWidths.constEnd())
        known = m_textWidths.insert(key, m_connection->textWidths(key));
    return *known;
}

Database::Database(Session &session) : m_session(session)
{
    m_session.add(this);
}

Database::~Database()
{
    try {
        close();
    } catch (...) {
        // Closing only releases memory and handles; nothing left to report to.
    }
    m_session.remove(this);
}

void Database::setParams(const QStringList &lines)
{
    if (m_handle)
        throw UsageError(QStringLiteral("Não é possível alterar os parâmetros de '%1' com a conexão ativa")
                             .arg(m_name));
    m_params.lines = lines;
}

void Database::open()
{
    if (m_handle)
        return;
    if (beforeConnect)
        beforeConnect(*this);
    const QString driver = m_params.value(QStringLiteral("DRIVER"), QStringLiteral("SQLITE")).trimmed().toUpper();
    std::unique_ptr<DriverConnection> connection;
    if (driver == QLatin1String("SQLITE"))
        connection = openSqliteConnection(m_params);
    else if (driver == QLatin1String("POSTGRES"))
        connection = openPostgresConnection(m_params);
    else
        throw ConnectionError(QStringLiteral("Driver de banco de dados desconhecido: %1").arg(driver), -1);
    m_own = std::make_unique<ConnectionHandle>(&m_session, std::move(connection));
    m_handle = m_own.get();
    if (afterConnect)
        afterConnect(*this);
}

void Database::closeDataSets()
{
    const auto queries = m_queries;
    for (Query *q : queries)
        q->close();
}

void Database::close()
{
    closeDataSets();
    m_handle = nullptr;
    m_own.reset();
}

void Database::setHandle(ConnectionHandle *handle)
{
    if (handle && handle->session() != &m_session)
        throw UsageError(QStringLiteral("A conexão informada pertence a outra sessão (%1), não a '%2'")
                             .arg(handle->session()->name(), m_session.name()));
    if (handle == m_handle)
        return;
    closeDataSets();
    m_own.reset();
    m_handle = handle;
}

ConnectionHandle &Database::connection()
{
    if (!m_handle)
        open();
    return *m_handle;
}

void Database::run(const QString &sql)
{
    connection().connection().execute(sql);
}

void Database::startTransaction()
{
    if (inTransaction())
        throw UsageError(QStringLiteral("Já existe uma transação ativa em '%1'").arg(m_name));
    run(QStringLiteral("BEGIN IMMEDIATE"));
}

// A commit that fails (a lock, a deferred constraint) rolls back: the connection is never
// left inside a transaction that later statements would silently join.
void Database::commit()
{
    commitOrRollBack(connection().connection());
}

void Database::rollback()
{
    if (m_handle && m_handle->connection().inTransaction())
        run(QStringLiteral("ROLLBACK"));
}

bool Database::inTransaction() const
{
    return m_handle && m_handle->connection().inTransaction();
}

void Database::applyUpdates(const std::vector<Query *> &queries)
{
    Transaction transaction(*this);
    for (Query *q : queries)
        q->applyUpdates();
    transaction.commit();
    for (Query *q : queries)
        q->commitUpdates();
}

void Database::attach(Query *q)
{
    if (std::find(m_queries.begin(), m_queries.end(), q) == m_queries.end())
        m_queries.push_back(q);
}

void Database::detach(Query *q)
{
    m_queries.erase(std::remove(m_queries.begin(), m_queries.end(), q), m_queries.end());
}

} // namespace kdb
