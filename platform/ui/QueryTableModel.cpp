/*
 * Presents a query's records as a Qt table whose columns are chosen by field name. resolveFields()
 * turns the names into field numbers in m_fieldIndex, and reading, editing and ticking a cell all
 * go through that list. Cells are read by row number, while a write first moves the query to the
 * row and then edits its current record. The query's notifier drives the updates: a new layout
 * resets the model, a changed record repaints its row.
 */
#include "ui/QueryTableModel.h"

#include "ui/DataSource.h"
#include "format/DisplayFormat.h"

#include "db/Query.h"
#include "ui/Guard.h"

namespace kui {

QueryTableModel::QueryTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void QueryTableModel::setDataSource(DataSource *source)
{
    beginResetModel();
    // The old query's signals must be cut first, or it would go on resetting and repainting a
    // model that now shows another one.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source && source->dataSet()) {
        kdb::Query *q = source->dataSet();
        m_connections << connect(q->notifier(), &kdb::QueryNotifier::layoutChanged, this, [this] {
            beginResetModel();
            // Field numbers may differ after a layout change, so they are looked up again inside
            // the reset, before a view asks for cells.
            resolveFields();
            endResetModel();
        }) << connect(q->notifier(), &kdb::QueryNotifier::recordChanged, this, &QueryTableModel::rowChanged);
    }
    resolveFields();
    endResetModel();
}

void QueryTableModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    resolveFields();
    endResetModel();
}

void QueryTableModel::resolveFields()
{
    kdb::Query *q = m_source && m_source->isActive() ? m_source->dataSet() : nullptr;
    // Keeps one entry per column. -1 marks a column without a field, and with no active source all
    // columns stay so: their cells are empty and refuse edits.
    m_fieldIndex.assign(m_columns.size(), -1);
    if (!q)
        return;
    for (int c = 0; c < m_columns.size(); ++c)
        if (const kdb::Field *f = q->findField(m_columns[c].fieldName))
            m_fieldIndex[c] = f->index();
}

void QueryTableModel::setColumnCaption(int column, const QString &caption)
{
    // The column must exist; it is not checked here.
    m_columns[column].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void QueryTableModel::toggleCheckBox(const QModelIndex &index)
{
    const int field = fieldIndex(index.column());
    if (field < 0 || !m_columns[index.column()].checkBox)
        return;
    // A field number of 0 or more was resolved from an active source, which is why m_source is
    // used without a test of its own.
    kdb::Query *q = m_source->dataSet();
    // edit() works on the current record, so the query has to stand on the clicked row; the move
    // is skipped when it is there already.
    if (q->recNo() != index.row())
        q->moveTo(index.row());
    const GridColumn &c = m_columns[index.column()];
    // Any text other than valueChecked counts as unticked. With "S" and "N" as the two values, an
    // empty field becomes "S" on the first click and "N" on the next.
    const bool checked = q->field(field).asString() == c.valueChecked;
    q->edit();
    q->field(field).setValue(kdb::Value(checked ? c.valueUnchecked : c.valueChecked));
    // Posted at once, unlike setData(), which leaves the record in edit.
    q->post();
}

int QueryTableModel::fieldIndex(int column) const
{
    // Also takes the -1 of an invalid index, so callers may pass index.column() before checking
    // the index.
    return column >= 0 && column < int(m_fieldIndex.size()) ? m_fieldIndex[column] : -1;
}

void QueryTableModel::rowChanged(int row)
{
    // Rows outside the present count are ignored, as no valid index exists for them.
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int QueryTableModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gives 0.
    if (parent.isValid() || !m_source || !m_source->isActive())
        return 0;
    return m_source->dataSet()->recordCount();
}

int QueryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant QueryTableModel::data(const QModelIndex &index, int role) const
{
    const int field = fieldIndex(index.column());
    if (!index.isValid() || field < 0 || index.row() >= rowCount())
        return {};
    kdb::Query *q = m_source->dataSet();
    const GridColumn &column = m_columns[index.column()];
    if (column.checkBox) {
        if (role == Qt::CheckStateRole)
            return q->cell(index.row(), field).toString() == column.valueChecked ? Qt::Checked : Qt::Unchecked;
        // A tick-box column gives no text, so the stored value does not show beside the box.
        return {};
    }
    switch (role) {
    case Qt::DisplayRole: {
        const QString &format = column.displayFormat;
        // The column's own format wins; the field's is used when that is empty.
        return displayText(q->cell(index.row(), field), format.isEmpty() ? q->field(field).displayFormat : format);
    }
    case Qt::EditRole: return editText(q->cell(index.row(), field));
    case Qt::TextAlignmentRole:
        return q->field(field).dataType() == kdb::FieldType::Float ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                                   : int(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns[section].caption;
    return {};
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int field = fieldIndex(index.column());
    if (!m_readOnly && field >= 0 && !m_source->dataSet()->field(field).readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool QueryTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int field = fieldIndex(index.column());
    if (role != Qt::EditRole || field < 0 || m_readOnly)
        return false;
    // Called by the view from inside Qt: an edit refused by the query's events (or a
    // failing move) goes to the error handler, never up through Qt.
    bool stored = false;
    guarded(this, [&] {
        kdb::Query *q = m_source->dataSet();
        if (q->recNo() != index.row())
            q->moveTo(index.row());
        q->edit();
        q->field(field).setValue(kdb::Value(value.toString()));
        // Reached only if nothing above threw, so a refused edit returns false to the view.
        stored = true;
    });
    return stored;
}

} // namespace kui
