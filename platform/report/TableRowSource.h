#pragma once

#include "report/RowSource.h"

#include <QStringList>

#include <vector>

namespace krep {

// Rows held in memory: for reports over data that is not a query, and for tests.
class TableRowSource : public RowSource
{
public:
    explicit TableRowSource(const QStringList &columns = {});

    // A row of values in column order; missing values are null.
    void addRow(std::vector<kdb::Value> values);
    int rowCount() const { return int(m_rows.size()); }

    int columnOf(const QString &name) const override;
    int columnCount() const override { return int(m_columns.size()); }
    QString columnName(int column) const override { return m_columns.value(column); }
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    bool atEnd() const override { return m_row >= rowCount(); }
    kdb::Value value(int column) const override;

private:
    QStringList m_columns;
    std::vector<std::vector<kdb::Value>> m_rows;
    int m_row = 0;
};

} // namespace krep
