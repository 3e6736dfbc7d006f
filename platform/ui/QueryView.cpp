/*
 * Keeps a table view's current row and a query's current record on the same row, in both
 * directions. A move of the query arrives through its notifier, and followQuery() turns it into a
 * current index; a move by the user arrives in currentChanged(), which posts the pending record
 * and moves the query. Both run under m_syncing, so the echo of one direction is not taken for a
 * move in the other. The columns live in the model, and applyColumns() carries their visibility
 * and width to the view.
 */
#include "ui/QueryView.h"

#include "ui/DataSource.h"
#include "ui/GridCellDelegate.h"
#include "ui/GridHeaderView.h"
#include "ui/Guard.h"
#include "ui/QueryTableModel.h"

#include "db/Query.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

namespace kui {

QueryView::QueryView(QWidget *parent)
    : QTableView(parent), m_model(new QueryTableModel(this)), m_titles(new GridHeaderView(this)),
      m_delegate(new GridCellDelegate(this))
{
    setHorizontalHeader(m_titles);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setShowGrid(false);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Matches the model's initial read-only state; setReadOnly() changes the two together.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_titles->setSectionResizeMode(QHeaderView::Interactive);
    // Looks the hook up at each draw, so it can be set or replaced after construction.
    m_delegate->onCustomDrawCell = [this](CellDrawInfo &info) {
        if (onCustomDrawCell)
            onCustomDrawCell(info);
    };
}

void QueryView::setDataSource(DataSource *source)
{
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    m_model->setDataSource(source);
    if (source && source->dataSet())
        m_connections << connect(source->dataSet()->notifier(), &kdb::QueryNotifier::currentChanged, this,
                                 &QueryView::followQuery)
                      << connect(source->dataSet()->notifier(), &kdb::QueryNotifier::layoutChanged, this, [this] {
                             dataSetLaidOut();
                             followQuery(m_source->dataSet()->recNo());
                         });
    dataSetLaidOut();
    followQuery(source && source->isActive() ? source->dataSet()->recNo() : -1);
}

const QList<GridColumn> &QueryView::columns() const
{
    return m_model->columns();
}

void QueryView::setColumns(const QList<GridColumn> &columns)
{
    applyColumns(columns);
}

void QueryView::applyColumns(const QList<GridColumn> &columns)
{
    m_model->setColumns(columns);
    for (int c = 0; c < columns.size(); ++c) {
        setColumnHidden(c, !columns[c].visible);
        // Qt remembers a width given to a hidden section and uses it once the section is shown.
        m_titles->resizeSection(c, columns[c].width);
    }
    columnsApplied();
    // A model reset loses the current index, so it is set again from the query's record, in the
    // column kept in m_currentColumn.
    if (m_source && m_source->isActive())
        followQuery(m_source->dataSet()->recNo());
}

void QueryView::columnsApplied() {}

void QueryView::setColumnVisible(int index, bool visible)
{
    m_model->setColumnVisible(index, visible);
    setColumnHidden(index, !visible);
    columnsApplied();
}

void QueryView::setColumnCaption(int index, const QString &caption)
{
    m_model->setColumnCaption(index, caption);
}

int QueryView::columnOfField(const QString &fieldName) const
{
    for (int c = 0; c < columns().size(); ++c)
        if (columns()[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

bool QueryView::isReadOnly() const
{
    return m_model->isReadOnly();
}

void QueryView::setReadOnly(bool on)
{
    m_model->setReadOnly(on);
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
}

// The query moved: show its record as the current row, keeping the column.
void QueryView::followQuery(int row)
{
    if (m_syncing)
        return;
    const QScopedValueRollback guard(m_syncing, true);
    // The column is held within the model: column 5 with three columns left becomes 2, and with
    // none the upper bound is 0, not -1, as std::clamp needs an ordered range.
    const int column = std::clamp(currentIndex().isValid() ? currentIndex().column() : m_currentColumn, 0,
                                  std::max(0, m_model->columnCount() - 1));
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clearCurrentIndex();
        return;
    }
    const QModelIndex index = m_model->index(row, column);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
    viewport()->update();
}

// The user moved: the query follows; when it cannot (its record does not post) the grid
// goes back to the query's record.
void QueryView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The base class commits and closes an editor open on the previous cell, so it has to run
    // before the query leaves that record.
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_currentColumn = current.column();
    viewport()->update();
    verticalHeader()->viewport()->update();
    if (m_syncing || !current.isValid() || !m_source || !m_source->isActive())
        return;
    kdb::Query *q = m_source->dataSet();
    // A move within the row leaves the query alone, so its record is not posted.
    if (current.row() == q->recNo())
        return;
    bool moved = false;
    {
        // The guard ends with this block: followQuery() below returns at once while m_syncing is
        // set, and the grid would stay on the row the query never reached.
        const QScopedValueRollback guard(m_syncing, true);
        guarded(this, [&] {
            m_source->updateRecord();
            q->moveTo(current.row());
            moved = true;
        });
    }
    if (!moved)
        followQuery(q->recNo());
}

void QueryView::keyPressEvent(QKeyEvent *event)
{
    // Enter belongs to the form's rules (next column, short-cuts), never to an editor.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void QueryView::mousePressEvent(QMouseEvent *event)
{
    // The base class first makes the pressed cell current, which moves the query to its row
    // through currentChanged().
    QTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid() || !column(index.column()).checkBox)
        return;
    guarded(this, [&] {
        m_source->updateRecord();
        m_model->toggleCheckBox(index);
    });
}

void QueryView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    // -1 reports a double click outside the cells.
    emit rowDoubleClicked(index.isValid() ? index.row() : -1);
}

} // namespace kui
