/*
 * Relays the signals of a query to bound controls and answers which row they show, reading and
 * editing through that row. Without a pin the row is the query's current record; with one it stays
 * fixed while the query moves. Controls hear dataChanged to reload fully, recordChanged for a
 * change during editing, and updateRecordRequested to hand over typed text before a post.
 */
#include "ui/DataSource.h"

#include "db/Query.h"

namespace kui {

DataSource::DataSource(kdb::Query *dataSet, QObject *parent) : QObject(parent)
{
    setDataSet(dataSet);
}

void DataSource::setDataSet(kdb::Query *dataSet)
{
    // Without this the previous query would go on driving the controls.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        m_connections << connect(dataSet->notifier(), &kdb::QueryNotifier::recordChanged, this,
                                 &DataSource::onRecordChanged)
                      << connect(dataSet->notifier(), &kdb::QueryNotifier::currentChanged, this,
                                 [this] {
                                     // A pinned source shows the same row wherever the query
                                     // moves, so no reload is needed.
                                     if (!isPinned())
                                         emit dataChanged();
                                 })
                      << connect(dataSet->notifier(), &kdb::QueryNotifier::layoutChanged, this,
                                 &DataSource::dataChanged)
                      // Whoever posts, typed text still in a control goes into the record first.
                      << connect(dataSet->notifier(), &kdb::QueryNotifier::aboutToPost, this, &DataSource::updateRecord)
                      << connect(dataSet->notifier(), &kdb::QueryNotifier::stateChanged, this, [this] {
                             emit stateChanged();
                             emit dataChanged();
                         });
    }
    emit stateChanged();
    emit dataChanged();
}

void DataSource::onRecordChanged(int row)
{
    if (row != recordRow())
        return;
    // Only an edit of the shown record itself gets the milder signal, which lets controls keep
    // text not yet written. Other changes to the row force a full reload.
    if (isEditing() && m_dataSet->recNo() == row)
        emit recordChanged();
    else
        emit dataChanged();
}

bool DataSource::isActive() const
{
    return m_dataSet && m_dataSet->isOpen();
}

bool DataSource::isEditing() const
{
    if (!m_dataSet)
        return false;
    const kdb::DataSetState s = m_dataSet->state();
    const bool editing = s == kdb::DataSetState::Edit || s == kdb::DataSetState::Insert;
    // The query edits one record at a time, so of several pinned sources only the one pinned to
    // that record counts as editing.
    return editing && (!isPinned() || m_dataSet->recNo() == m_pinnedRow);
}

int DataSource::recordRow() const
{
    if (!isActive())
        return -1;
    // A pin may outlive its row: pinned to row 5 with 5 records, it gives -1.
    if (m_pinnedRow >= 0)
        return m_pinnedRow < m_dataSet->recordCount() ? m_pinnedRow : -1;
    return m_dataSet->recNo();
}

void DataSource::pinToRow(int row)
{
    if (row == m_pinnedRow)
        return;
    m_pinnedRow = row;
    emit dataChanged();
}

kdb::Field *DataSource::field(const QString &name) const
{
    return isActive() && !name.isEmpty() ? m_dataSet->findField(name) : nullptr;
}

kdb::Value DataSource::value(const QString &fieldName) const
{
    const kdb::Field *f = field(fieldName);
    const int row = recordRow();
    if (!f || row < 0)
        return {};
    return m_dataSet->cell(row, f->index());
}

bool DataSource::edit()
{
    if (!isActive())
        return false;
    if (isPinned()) {
        if (recordRow() < 0)
            return false;
        // The query edits its current record, so it has to stand on the pinned row before edit()
        // is called.
        if (m_dataSet->recNo() != m_pinnedRow)
            m_dataSet->moveTo(m_pinnedRow);
    }
    if (isEditing())
        return true;
    if (!m_autoEdit)
        return false;
    m_dataSet->edit();
    // The state is read again, so the answer reflects what the query did, not what was asked.
    return isEditing();
}

void DataSource::updateRecord()
{
    emit updateRecordRequested();
}

void DataSource::post()
{
    updateRecord();
    if (m_dataSet)
        m_dataSet->post();
}

} // namespace kui
