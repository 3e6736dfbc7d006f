/*
 * Runs one translated query and hands out its rows in order. The constructor translates, leases a
 * prepared statement, binds the parameters and records name, type and date flag for the columns.
 * next() then steps the statement directly, or, for a query that draws a sequence value, takes
 * rows from a buffer filled beforehand; cell() and value() read from whichever is in use.
 */
#include "db/Cursor.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Execution.h"
#include "db/OracleDialect.h"

namespace kdb {

Cursor::Cursor(Database &db, const QString &oracleSql, const ParamLookup &params)
{
    ConnectionHandle &h = db.connection();
    m_translation = translateCached(oracleSql, h.connection().dialect());
    if (m_translation->isBlock || m_translation->statements.size() != 1)
        throw UsageError(QStringLiteral("O comando não retorna registros"));
    const TranslatedStatement &ts = m_translation->statements.front();
    m_stmt.emplace(h.statements().acquire(ts.sql));
    DriverStatement &stmt = **m_stmt;
    bindParams(stmt, ts, params);
    const int n = stmt.columnCount();
    if (n == 0)
        throw UsageError(QStringLiteral("O comando não retorna registros"));
    for (int c = 0; c < n; ++c) {
        m_names.push_back(stmt.columnName(c));
        m_declared.push_back(stmt.declaredType(c));
        // The type the driver declares decides; the translation's hint counts only for a column
        // without one, and the list of hints may be shorter than the columns.
        m_dateTime.push_back(
            m_declared.back() == FieldType::DateTime ||
            (!m_declared.back() && c < int(ts.columnHints.size()) && ts.columnHints[c] == ColumnHint::DateTime));
    }
    if (ts.drawsSequence)
        readAllInUnit(db);
}

Cursor::~Cursor() = default;

void Cursor::readAllInUnit(Database &db)
{
    DriverStatement &stmt = **m_stmt;
    runAsUnit(db.connection().connection(), [&] {
        while (stmt.step()) {
            std::vector<Cell> row;
            for (int c = 0; c < columnCount(); ++c) {
                const CellView v = stmt.cellView(c);
                // The bytes are copied because a view does not outlast the step to the next row.
                row.push_back({v.kind, v.number, v.bytes.toByteArray()});
            }
            m_buffered.push_back(std::move(row));
        }
    });
    // With the rows in memory the statement can be given back at once; from here the flag steers
    // next() and cell().
    m_stmt.reset();
    m_fromBuffer = true;
}

bool Cursor::next()
{
    if (m_fromBuffer) {
        if (m_buffered.empty())
            return false;
        m_row = std::move(m_buffered.front());
        m_buffered.pop_front();
        return true;
    }
    // After the last row the lease is gone, so further calls keep answering false instead of
    // stepping the statement again.
    if (!m_stmt)
        return false;
    if ((*m_stmt)->step())
        return true;
    m_stmt.reset();
    return false;
}

CellView Cursor::cell(int column) const
{
    if (!m_fromBuffer)
        return m_stmt ? (*m_stmt)->cellView(column) : CellView();
    const Cell &c = m_row.at(column);
    return {c.kind, c.number, c.bytes};
}

Value Cursor::value(int column) const
{
    const CellView c = cell(column);
    switch (c.kind) {
    case CellView::Kind::Null: return {};
    // Dates arrive from the driver as plain numbers; only the flag set in the constructor tells
    // them apart.
    case CellView::Kind::Number: return m_dateTime.at(column) ? Value(DateTime{c.number}) : Value(c.number);
    case CellView::Kind::Text: return Value::fromUtf8(c.bytes.data(), c.bytes.size());
    case CellView::Kind::Bytes: return Value(c.bytes.toByteArray());
    }
    return {};
}

} // namespace kdb
