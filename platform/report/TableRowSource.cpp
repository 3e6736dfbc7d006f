/*
 * Serves rows held in memory through a cursor that may run past the last row.
 */
#include "report/TableRowSource.h"

#include <algorithm>

namespace krep {

TableRowSource::TableRowSource(const QStringList &columns) : m_columns(columns) {}

void TableRowSource::addRow(std::vector<kdb::Value> values)
{
    values.resize(m_columns.size());
    m_rows.push_back(std::move(values));
}

int TableRowSource::columnOf(const QString &name) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

kdb::Value TableRowSource::value(int column) const
{
    // Past the end the index stays at the last row: with 3 rows, m_row 3 reads row 2.
    return m_rows.at(std::min(m_row, rowCount() - 1)).at(column);
}

} // namespace krep
