#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace enterprise {
class SqliteConnection;
} // namespace enterprise

namespace enterprise::demo {

// Writes rows of one table, a row at a time: bind the columns (numbered from 1 in the
// order given to DemoTarget::inserter), then execute. A null QString or QByteArray is NULL.
class DemoRowWriter
{
public:
    virtual ~DemoRowWriter() = default;
    virtual void bindNull(int index) = 0;
    virtual void bindInt(int index, qint64 value) = 0;
    virtual void bindDouble(int index, double value) = 0;
    virtual void bindText(int index, const QString &value) = 0;
    virtual void bindBlob(int index, const QByteArray &value) = 0;
    // A date as a day number (days since 30/12/1899, the fraction the time of day).
    virtual void bindDate(int index, double dayNumber) = 0;
    virtual void execute() = 0;
};

// Where the demo plant goes: a database freshly built from the enterprise script, filled in
// one transaction between begin() and finish(). Tables and sequences carry their Oracle
// names ("KERVO_PEC.CONTROLE_VEICULO"); failures throw.
class DemoTarget
{
public:
    virtual ~DemoTarget() = default;
    virtual void begin() = 0;
    virtual std::unique_ptr<DemoRowWriter> inserter(const QString &table, const QStringList &columns) = 0;
    // The sequence hands out next as its next value.
    virtual void setNextValue(const QString &sequence, qint64 next) = 0;
    // Writes what is pending, gathers the planner's statistics and commits.
    virtual void finish() = 0;
};

// An enterprise database file on SQLite, through a raw connection.
std::unique_ptr<DemoTarget> sqliteDemoTarget(SqliteConnection &db);

} // namespace enterprise::demo
