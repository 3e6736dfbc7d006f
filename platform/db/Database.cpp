/*
 * Manages a database connection that a component either logs in itself or borrows from another one
 * of its session. m_handle is the connection in use and m_own is set only when this object created
 * it, so closing destroys an own connection and merely drops a borrowed one. Work that needs a
 * connection goes through connection(), which logs in on first use. Queries and watchers register
 * here, so that they can be closed or released before the connection goes.
 */
#include "db/Database.h"
#include "db/Transaction.h"

#include "db/ChangeWatcher.h"
#include "db/DbError.h"
#include "db/Drivers.h"
#include "db/Execution.h"
#include "db/Query.h"
#include "db/Secret.h"
#include "db/StatementCache.h"

#include <algorithm>

namespace kdb {

// The cache is built on *m_connection, which works because m_connection is declared, and so
// initialised, before it.
ConnectionHandle::ConnectionHandle(Session *session, std::unique_ptr<DriverConnection> connection)
    : m_session(session), m_connection(std::move(connection)), m_cache(std::make_unique<StatementCache>(*m_connection))
{
}

ConnectionHandle::~ConnectionHandle()
{
    m_cache.reset(); // statements go before their connection
}

const QHash<QString, int> &ConnectionHandle::textWidths(const QString &table)
{
    // Upper case makes "Pec.Item" and "PEC.ITEM" share one entry. An entry stays as long as the
    // handle, so widths changed meanwhile are read only on a new connection.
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
    // A watcher may outlive this object; with its pointer cleared, its destructor leaves the list
    // here alone.
    for (ChangeWatcher *watcher : m_watchers)
        watcher->forgetDatabase();
    m_session.remove(this);
}

void Database::setParams(const QStringList &lines)
{
    if (m_handle)
        throw UsageError(
            QStringLiteral("Não é possível alterar os parâmetros de '%1' com a conexão ativa").arg(m_name));
    m_params.lines = lines;
}

const DriverEntry &driverFor(const ConnectionParameters &params)
{
    static const DriverEntry drivers[] = {
        {"SQLITE", Dialect::Sqlite, "SERVER NAME", false, openSqliteConnection},
        {"POSTGRES", Dialect::Postgres, "DATABASE NAME", true, openPostgresConnection},
    };
    // SQLITE is taken only when there is no DRIVER line; a line with an empty value is an unknown
    // driver and throws.
    const QString name = params.value(QStringLiteral("DRIVER"), QStringLiteral("SQLITE")).trimmed();
    for (const DriverEntry &d : drivers)
        if (name.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
            return d;
    throw ConnectionError(QStringLiteral("Driver de banco de dados desconhecido: %1").arg(name.toUpper()), -1);
}

void Database::open()
{
    if (m_handle)
        return;
    if (beforeConnect)
        beforeConnect(*this);
    std::unique_ptr<DriverConnection> connection = driverFor(m_params).open(m_params);
    m_own = std::make_unique<ConnectionHandle>(&m_session, std::move(connection));
    // Set before afterConnect runs, so that the hook can use connection() without starting another
    // log-in.
    m_handle = m_own.get();
    if (afterConnect)
        afterConnect(*this);
}

void Database::closeDataSets()
{
    // The loop runs over a copy, so a query that detaches while closing does not disturb it.
    const auto queries = m_queries;
    for (Query *q : queries)
        q->close();
}

void Database::close()
{
    closeDataSets();
    releaseWatchers();
    m_handle = nullptr;
    m_own.reset();
}

void Database::setHandle(ConnectionHandle *handle)
{
    if (handle && handle->session() != &m_session)
        throw UsageError(QStringLiteral("A conexão informada pertence a outra sessão (%1), não a '%2'")
                             .arg(handle->session()->name(), m_session.name()));
    // This must come before the release below: given the handle already in use, m_own.reset()
    // would destroy it and m_handle would then point at freed memory.
    if (handle == m_handle)
        return;
    closeDataSets();
    releaseWatchers();
    m_own.reset();
    m_handle = handle;
}

void Database::forgetPassword()
{
    for (QString &line : m_params.lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 &&
            QStringView(line).left(eq).trimmed().compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0) {
            // Wiped first, because assigning alone would let go of the old text without
            // overwriting it.
            wipe(line);
            line = QStringLiteral("PASSWORD=");
        }
    }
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
    // Tests m_handle rather than calling connection(), so a rollback on a closed Database does not
    // log in; outside a transaction it does nothing.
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
    // A second pass, reached only after the commit: if any query fails to apply, or the commit
    // throws, none has forgotten its cached updates and all can be applied again.
    for (Query *q : queries)
        q->commitUpdates();
}

void Database::releaseWatchers() noexcept
{
    for (ChangeWatcher *watcher : m_watchers)
        watcher->release();
}

void Database::attach(Query *q)
{
    // A query attached twice is listed once.
    if (std::find(m_queries.begin(), m_queries.end(), q) == m_queries.end())
        m_queries.push_back(q);
}

void Database::detach(Query *q)
{
    m_queries.erase(std::remove(m_queries.begin(), m_queries.end(), q), m_queries.end());
}

} // namespace kdb
