/*
 * Walks a query's records with a row number of its own and reads each cell by row and column. A
 * walk is first, then value and next until atEnd, which holds at once when the query is null or
 * closed.
 */
#include "report/QueryRowSource.h"

#include "db/Query.h"

#include <algorithm>

namespace krep {

QueryRowSource::QueryRowSource(kdb::Query *query) : m_query(query) {}

QueryRowSource::~QueryRowSource() = default;

kdb::Query *QueryRowSource::query() const
{
    return m_query;
}

void QueryRowSource::setQuery(kdb::Query *query)
{
    m_query = query;
    m_row = 0;
}

int QueryRowSource::columnOf(const QString &name) const
{
    if (!m_query || !m_query->isOpen())
        return -1;
    const kdb::Field *field = m_query->findField(name);
    return field ? field->index() : -1;
}

int QueryRowSource::columnCount() const
{
    return m_query && m_query->isOpen() ? m_query->fieldCount() : 0;
}

QString QueryRowSource::columnName(int column) const
{
    return column >= 0 && column < columnCount() ? m_query->field(column).fieldName() : QString();
}

void QueryRowSource::first()
{
    m_row = 0;
}

void QueryRowSource::next()
{
    ++m_row;
}

bool QueryRowSource::atEnd() const
{
    return !m_query || !m_query->isOpen() || m_row >= m_query->recordCount();
}

kdb::Value QueryRowSource::value(int column) const
{
    // The row stops at the last record: with 5 records and m_row at 5, record 4 is read.
    return m_query->cell(std::min(m_row, m_query->recordCount() - 1), column);
}

} // namespace krep
