#pragma once

#include "ui/DataSource.h"
#include "ui/GridColumn.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include <vector>

namespace kui {

// The rows of a query as a table, one model column per grid column. Cells are read
// through the query when the view asks for them, so a query of any size costs nothing up
// front; a change to one record updates that row only, a reread resets the model.
class QueryTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit QueryTableModel(QObject *parent = nullptr);

    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source);

    const QList<GridColumn> &columns() const { return m_columns; }
    void setColumns(const QList<GridColumn> &columns);
    // These change no binding, so the model is not reset.
    void setColumnVisible(int column, bool visible) { m_columns[column].visible = visible; }
    void setColumnCaption(int column, const QString &caption);
    // Turns a check-box cell over: the record is edited and posted with the other value.
    // Errors of the query propagate.
    void toggleCheckBox(const QModelIndex &index);
    // The query's field index of a column; -1 when the field is missing.
    int fieldIndex(int column) const;
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Writes the text into the record (moving to its row and editing it first). Errors of
    // the query propagate.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    void resolveFields();
    void rowChanged(int row);

    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QList<GridColumn> m_columns;
    std::vector<int> m_fieldIndex;
    bool m_readOnly = true;
};

} // namespace kui
