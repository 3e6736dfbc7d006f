#pragma once

#include "ui/DataSource.h"
#include "ui/CellDrawInfo.h"
#include "ui/GridColumn.h"

#include <QPointer>
#include <QTableView>

#include <functional>

namespace kui {

class GridCellDelegate;
class GridHeaderView;
class QueryTableModel;

// What both grids share: a table over a data source whose current row is the query's
// current record, both ways, grid columns bound to fields, the grid colours and custom
// cell drawing.
class QueryView : public QTableView
{
    Q_OBJECT

public:
    explicit QueryView(QWidget *parent = nullptr);

    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source);

    const QList<GridColumn> &columns() const;
    virtual void setColumns(const QList<GridColumn> &columns);
    int columnCount() const { return int(columns().size()); }
    const GridColumn &column(int index) const { return columns().at(index); }
    void setColumnVisible(int index, bool visible);
    void setColumnCaption(int index, const QString &caption);
    // The first column bound to the field, or -1.
    int columnOfField(const QString &fieldName) const;

    bool isReadOnly() const;
    void setReadOnly(bool on);

    QueryTableModel *queryModel() const { return m_model; }
    GridHeaderView *titles() const { return m_titles; }
    GridCellDelegate *cellDelegate() const { return m_delegate; }

    // Sees every cell before it is drawn.
    std::function<void(CellDrawInfo &)> onCustomDrawCell;

signals:
    void rowDoubleClicked(int row);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Called when the columns are (re)applied to the model; subclasses size them.
    virtual void columnsApplied();
    // Called after the query was opened or reread.
    virtual void dataSetLaidOut() {}
    void applyColumns(const QList<GridColumn> &columns);

private:
    void followQuery(int row);

    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QueryTableModel *m_model;
    GridHeaderView *m_titles;
    GridCellDelegate *m_delegate;
    bool m_syncing = false;
    int m_currentColumn = 0;
};

} // namespace kui
