#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace enterprise {

// One prepared statement on a raw connection, finalized when it goes. Every failure
// throws SqliteError with the database's message.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, const QString &sql);

    // Parameters are numbered from 1. A null or invalid QVariant, a null QString or
    // QByteArray and an invalid date bind NULL; QDate and QDateTime bind as day numbers.
    void bind(int index, const QVariant &value);
    void bindNull(int index);
    void bindInt(int index, qint64 value);
    void bindDouble(int index, double value);
    void bindText(int index, const QString &value);    // a null QString binds NULL
    void bindBlob(int index, const QByteArray &value); // a null QByteArray binds NULL

    // Advances to the next row; false when there is none.
    bool step();
    // Runs a statement that returns no rows and makes it ready for the next bindings.
    void execute();
    void reset();

    int columnCount() const;
    // NULL reads as a null QVariant; integers as qlonglong, reals as double, text as
    // QString, blobs as QByteArray.
    QVariant column(int index) const;

private:
    struct Finalizer
    {
        void operator()(sqlite3_stmt *stmt) const;
    };
    [[noreturn]] void fail(int rc) const;

    sqlite3 *m_db;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_stmt;
};

} // namespace enterprise
