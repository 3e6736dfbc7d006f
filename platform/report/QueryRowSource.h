#pragma once

#include "report/RowSource.h"

#include <QPointer>

namespace kdb {
class Query;
}

namespace krep {

// A query's records as report rows. It reads the records in place, without moving the
// query's cursor, so the grids over the same query stay where they were. The query is
// not owned; a closed or missing query has no rows.
class QueryRowSource : public RowSource
{
public:
    explicit QueryRowSource(kdb::Query *query = nullptr);
    ~QueryRowSource() override;

    kdb::Query *query() const;
    void setQuery(kdb::Query *query);

    int columnOf(const QString &name) const override;
    int columnCount() const override;
    QString columnName(int column) const override;
    void first() override;
    void next() override;
    bool atEnd() const override;
    kdb::Value value(int column) const override;

private:
    QPointer<kdb::Query> m_query;
    int m_row = 0;
};

} // namespace krep
