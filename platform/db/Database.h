#pragma once

#include "db/ConnectionParameters.h"
#include "db/Driver.h"
#include "db/Session.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace kdb {

class ChangeWatcher;
class Query;
class Session;
class StatementCache;

// What a connection component hands to another one of the same session so that both run
// in one database session. It belongs to the Database that logged in and lives while that
// Database stays connected.
class ConnectionHandle
{
public:
    ConnectionHandle(Session *session, std::unique_ptr<DriverConnection> connection);
    ~ConnectionHandle();

    Session *session() const { return m_session; }
    DriverConnection &connection() { return *m_connection; }
    StatementCache &statements() { return *m_cache; }
    // The connection's textWidths, read once a table.
    const QHash<QString, int> &textWidths(const QString &table);

private:
    Session *m_session;
    std::unique_ptr<DriverConnection> m_connection;
    std::unique_ptr<StatementCache> m_cache;
    QHash<QString, QHash<QString, int>> m_textWidths;
};

// A connection component: a name by which queries find it, a parameter list, and either a
// connection of its own (logged in from the list) or a handle adopted from another
// component of the same session.
class Database
{
public:
    explicit Database(Session &session = Session::defaultSession());
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    Session &session() const { return m_session; }
    const QString &databaseName() const { return m_name; }
    void setDatabaseName(const QString &name) { m_name = name; }
    void setDriverName(const QString &name) { m_driverName = name; }

    const ConnectionParameters &params() const { return m_params; }
    // Throws UsageError while a handle is attached, as the list belongs to the connection.
    void setParams(const QStringList &lines);
    // Once logged on, the password has served: its line is wiped and left empty (a driver
    // that connects again on its own keeps what it needs).
    void forgetPassword();

    // Runs before an own log-in, while the parameter list may still be completed; a throw
    // is the failure of the operation that would have logged in, and nothing is connected.
    std::function<void(Database &)> beforeConnect;
    // Runs after an own log-in; a throw is the failure of the operation that logged in,
    // and the connection stays open.
    std::function<void(Database &)> afterConnect;

    bool isConnected() const { return m_handle != nullptr; }
    bool ownsConnection() const { return m_own != nullptr; }
    // Logs in with the parameter list when not connected (beforeConnect runs first,
    // afterConnect then).
    void open();
    // Closes every query open on it, then the connection; an adopted handle is only let go.
    void close();
    void closeDataSets();

    // The handle to give to another component; nullptr while closed.
    ConnectionHandle *handle() const { return m_handle; }
    // Adopts a handle of the same session (throws UsageError for another session's);
    // nullptr lets go of the current one.
    void setHandle(ConnectionHandle *handle);

    // The live connection, logging in first when needed.
    ConnectionHandle &connection();

    void startTransaction();
    // A failed commit rolls the transaction back before the error is thrown.
    void commit();
    void rollback();
    bool inTransaction() const;

    // Applies the cached updates of the queries inside one transaction, commits, then
    // forgets them; on failure rolls back and keeps them.
    void applyUpdates(const std::vector<Query *> &queries);

private:
    friend class ChangeWatcher;
    friend class Query;
    void attach(Query *q);
    void detach(Query *q);
    void run(const QString &sql);
    // Before the connection goes: the watchers stop listening on it.
    void releaseWatchers() noexcept;

    Session &m_session;
    QString m_name;
    QString m_driverName = QStringLiteral("ORACLE");
    ConnectionParameters m_params;
    std::unique_ptr<ConnectionHandle> m_own;
    ConnectionHandle *m_handle = nullptr;
    std::vector<Query *> m_queries;
    std::vector<ChangeWatcher *> m_watchers;
};

} // namespace kdb
