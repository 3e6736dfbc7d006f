#include "db/ChangeWatcher.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Driver.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kdb {

namespace {

// Commits that come close together are told once, after this many milliseconds.
constexpr int CoalesceMs = 50;

struct SocketId
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const SocketId &) const = default;
};

SocketId socketId(int fd)
{
    struct stat st = {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

} // namespace

ChangeWatcher::ChangeWatcher(Database &db, const QString &table, QObject *parent)
    : QObject(parent), m_db(&db), m_table(table)
{
    m_look.setInterval(500);
    m_coalesce.setSingleShot(true);
    m_coalesce.setInterval(CoalesceMs);
    connect(&m_look, &QTimer::timeout, this, &ChangeWatcher::look);
    connect(&m_coalesce, &QTimer::timeout, this, &ChangeWatcher::changed);
    db.connection();
    attach();
    m_db->m_watchers.push_back(this);
    m_look.start();
}

ChangeWatcher::~ChangeWatcher()
{
    release();
    if (m_db)
        std::erase(m_db->m_watchers, this);
}

void ChangeWatcher::attach()
{
    if (m_db->inTransaction())
        throw UsageError(QStringLiteral("Não é possível acompanhar %1 dentro de uma transação").arg(m_table));
    DriverConnection &connection = m_db->connection().connection();
    connection.listen(m_table);
    m_connection = &connection;
    m_seen = connection.changesHeard(m_table);
    follow(connection.noticeSocket());
}

void ChangeWatcher::release() noexcept
{
    stopFollowing();
    if (m_connection)
        m_connection->unlisten(m_table);
    m_connection = nullptr;
}

// Called by the timer and whenever the socket has something to read. A Database open again
// is watched again; what was committed while it was closed is not known, so it counts.
void ChangeWatcher::look()
{
    if (!m_connection) {
        if (!m_db || !m_db->isConnected() || m_db->inTransaction())
            return;
        try {
            attach();
        } catch (const Error &) {
            return; // the next look tries again
        }
        heard();
        return;
    }
    const quint64 count = m_connection->changesHeard(m_table);
    follow(m_connection->noticeSocket());
    if (count != m_seen) {
        m_seen = count;
        heard();
    }
}

// Waits on a copy of the driver's socket while it is the same socket; none while the driver
// has none to offer.
void ChangeWatcher::follow(int socket)
{
    const SocketId wanted = socketId(socket);
    if (m_notifier && wanted == SocketId{m_socketDevice, m_socketInode})
        return;
    stopFollowing();
    if (socket < 0 || wanted == SocketId{})
        return;
    const int copy = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return; // the timer still looks
    m_socket = copy;
    m_socketDevice = wanted.device;
    m_socketInode = wanted.inode;
    m_notifier = std::make_unique<QSocketNotifier>(copy, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ChangeWatcher::look);
}

void ChangeWatcher::stopFollowing() noexcept
{
    m_notifier.reset();
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    m_socketDevice = 0;
    m_socketInode = 0;
}

// Starts the short wait that gathers a burst into one signal; one already running takes
// this change too.
void ChangeWatcher::heard()
{
    if (!m_coalesce.isActive())
        m_coalesce.start();
}

} // namespace kdb
