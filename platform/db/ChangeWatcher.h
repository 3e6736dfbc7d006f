#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QSocketNotifier;

namespace kdb {

class Database;
class DriverConnection;

// Tells that a table may have changed, so that a screen showing it reads it again by itself:
//
//     auto watcher = new kdb::ChangeWatcher(db, QStringLiteral("KERVO_PEC.CONTROLE_VEICULO"), this);
//     connect(watcher, &kdb::ChangeWatcher::changed, this, &YardBoard::readAgain);
//
// The table is named as Oracle names it (OWNER.TABLE). On SQLite every commit another
// connection makes to the database file counts, not those of the watcher's own connection;
// on PostgreSQL the commits the table's trigger announces, the own connection's included. A
// screen that saves reads again itself either way. A rolled-back change is not told. Several
// commits close together come as one changed(), but none is missed: one made after a
// changed() brings another. So does a lost connection (reading again makes it anew) and a
// new session after it, as commits made meanwhile went unheard.
//
// The watcher follows the connection the Database has: it starts on the one it has when
// constructed (logging in first when needed), stops when the Database closes, and starts
// again, with a changed(), once it is open. A SQLite connection is asked every interval();
// a server's announcements wake the watcher as they come, and interval() is only the
// longest wait for those read while another statement ran. It runs on the event loop of
// the thread that made it, the Database's thread.
class ChangeWatcher : public QObject
{
    Q_OBJECT

public:
    // Throws what logging in throws, and UsageError inside a transaction (a server would
    // forget the watch with a rolled-back transaction).
    ChangeWatcher(Database &db, const QString &table, QObject *parent = nullptr);
    ~ChangeWatcher() override;
    ChangeWatcher(const ChangeWatcher &) = delete;
    ChangeWatcher &operator=(const ChangeWatcher &) = delete;

    const QString &table() const { return m_table; }
    // Milliseconds between two looks at the connection; 500 by default.
    int interval() const { return m_look.interval(); }
    void setInterval(int ms) { m_look.setInterval(ms); }

signals:
    // Another session may have committed a change to the table: read it again.
    void changed();

private:
    friend class Database;
    void attach();
    // The connection is about to go (the Database closes or takes another).
    void release() noexcept;
    // The Database is destroyed.
    void forgetDatabase() noexcept { m_db = nullptr; }
    void look();
    void follow(int socket);
    void stopFollowing() noexcept;
    void heard();

    Database *m_db;
    QString m_table;
    DriverConnection *m_connection = nullptr; // while attached
    quint64 m_seen = 0;
    QTimer m_look;
    QTimer m_coalesce;
    // A copy of the connection's socket, so that the event loop never waits on a descriptor
    // the driver closed, and what identifies the socket it copies.
    std::unique_ptr<QSocketNotifier> m_notifier;
    int m_socket = -1;
    quint64 m_socketDevice = 0;
    quint64 m_socketInode = 0;
};

} // namespace kdb
