#pragma once

#include "db/Driver.h"
#include "db/StatementCache.h"
#include "db/Value.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kdb {

class Database;
struct Translation;

// A forward-only read of a query, one row at a time straight from the driver, for readers
// that print or export results of any size (the console): unlike Query it keeps no rows,
// fields or edit state, so its memory does not grow with the result. The statement is
// Oracle SQL, translated for the connection; parameters are looked up by name (upper case).
// A query that draws a sequence value is read whole inside its own unit first, so that no
// value is seen before its draw is stored. Every failure throws as Query::open does.
class Cursor
{
public:
    using ParamLookup = std::function<Value(const QString &upperName)>;

    // Prepares and binds; the database must stay connected while the cursor lives.
    Cursor(Database &db, const QString &oracleSql, const ParamLookup &params);
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    int columnCount() const { return int(m_names.size()); }
    const QString &columnName(int column) const { return m_names.at(column); }
    // Declared as a date or yielding one (SYSDATE, TO_DATE …): its numbers are day numbers.
    bool isDateTime(int column) const { return m_dateTime.at(column); }
    std::optional<FieldType> declaredType(int column) const { return m_declared.at(column); }

    // Moves to the next row; false at the end (then the statement is given back).
    bool next();
    // A cell of the current row without copying, valid until next().
    CellView cell(int column) const;
    Value value(int column) const;

private:
    void readAllInUnit(Database &db);

    std::shared_ptr<const Translation> m_translation;
    std::optional<StatementCache::Lease> m_stmt;
    std::vector<QString> m_names;
    std::vector<bool> m_dateTime;
    std::vector<std::optional<FieldType>> m_declared;
    struct Cell
    {
        CellView::Kind kind;
        double number;
        QByteArray bytes;
    };
    std::deque<std::vector<Cell>> m_buffered; // rows read ahead for a sequence draw
    std::vector<Cell> m_row;                  // the current buffered row
    bool m_fromBuffer = false;
};

} // namespace kdb
