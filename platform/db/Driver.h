#pragma once

#include "db/OracleDialect.h"
#include "db/Value.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <memory>

namespace kdb {

enum class FieldType { Float, Text, Memo, DateTime, Blob };

// A cell of a driver's current row, read without copying: the number, or the bytes of a
// text (UTF-8) or binary value, valid until the statement steps again.
struct CellView
{
    enum class Kind { Null, Number, Text, Bytes };
    Kind kind = Kind::Null;
    double number = 0;
    QByteArrayView bytes;
};

// One prepared statement of a driver, already in the driver's own dialect. Parameters are
// numbered from 1 as the translator numbered them.
class DriverStatement
{
public:
    virtual ~DriverStatement() = default;
    virtual int parameterCount() const = 0;
    virtual void bind(int index, const Value &value) = 0;
    // Runs to the next row; false when there is none (or for a statement without rows).
    virtual bool step() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // The type the column is declared with; nullopt for an expression.
    virtual std::optional<FieldType> declaredType(int column) const = 0;
    virtual Value column(int column) const = 0;
    // Appends every column of the current row to out, as column() would give them; one call
    // a row keeps large results cheap.
    virtual void appendRow(std::vector<Value> &out) const = 0;
    virtual CellView cellView(int column) const = 0;
    virtual void reset() = 0;
    virtual qint64 rowsAffected() const = 0;
};

// An open connection of a driver. The engine hands it statements in its dialect.
class DriverConnection
{
public:
    virtual ~DriverConnection() = default;
    virtual Dialect dialect() const = 0;
    virtual std::unique_ptr<DriverStatement> prepare(const QString &sql) = 0;
    virtual void execute(const QString &sql) = 0; // no parameters, no rows
    virtual bool inTransaction() const = 0;
    virtual QString userName() const = 0;
    // How many characters each text column of a table holds, by upper-case column name; a
    // column without a limit is left out. The table is named as Oracle names it (OWNER.TABLE).
    virtual QHash<QString, int> textWidths(const QString &table) = 0;
    // SET ROLE role IDENTIFIED BY password, where the dialect asks the connection for it
    // (a server: the password must not travel in any statement).
    virtual void setRole(const QString &role, const QString &password);

    // Commits to a table, for ChangeWatcher. The table is named as Oracle names it
    // (OWNER.TABLE); listen and unlisten are counted, one unlisten for each listen. SQLite
    // hears of every commit other connections make to its file; a server, of the commits the
    // table's trigger announces on the channel named as the table, in lower case.
    virtual void listen(const QString &table) = 0;
    virtual void unlisten(const QString &table) noexcept = 0;
    // How many times commits to the table were heard of: a count that only grows, so that
    // each watcher compares it with the last it saw. Reads, without waiting, what has arrived.
    // A connection found lost counts as a change, and so does a new session after it: commits
    // made meanwhile went unheard.
    virtual quint64 changesHeard(const QString &table) noexcept = 0;
    // The socket the announcements come on, for an event loop to wait on; -1 when there is
    // none (changesHeard is then asked at intervals) or none for now, while a statement reads
    // its rows from it. A reconnection changes it.
    virtual int noticeSocket() const = 0;
};

struct ConnectionParameters;
std::unique_ptr<DriverConnection> openSqliteConnection(const ConnectionParameters &params);
// A server connection over libpq; the database must hold the runtime of PostgresRuntime.h.
std::unique_ptr<DriverConnection> openPostgresConnection(const ConnectionParameters &params);

} // namespace kdb
