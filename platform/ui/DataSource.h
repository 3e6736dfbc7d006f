#pragma once

#include "db/Query.h"
#include "db/Value.h"

#include <QObject>
#include <QPointer>

namespace kui {

// Connects a query to data-aware controls and grids. The controls show one record: the
// query's current one, or, for a panel of a control grid, the row the panel is pinned to.
// The query is not owned.
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(kdb::Query *dataSet = nullptr, QObject *parent = nullptr);

    kdb::Query *dataSet() const { return m_dataSet; }
    void setDataSet(kdb::Query *dataSet);

    // Typing into a control puts the record in edit state (on by default).
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }

    bool isActive() const;
    bool isEditing() const;

    // The row the controls show; -1 when there is none.
    int recordRow() const;
    // Pins the source to a row (-1 follows the current record again).
    void pinToRow(int row);
    bool isPinned() const { return m_pinnedRow >= 0; }

    kdb::Field *field(const QString &name) const;
    kdb::Value value(const QString &fieldName) const;

    // Puts the shown record in edit state (moving to a pinned row first). False when the
    // source is inactive, has no record to edit, or autoEdit is off and it is browsing.
    // Errors of the query (its events) propagate.
    bool edit();
    // Asks every control to write its pending text into the record.
    void updateRecord();
    // updateRecord, then posts the record.
    void post();

signals:
    // The shown record was replaced (scrolled, reread, posted, cancelled): controls reload
    // and forget pending text.
    void dataChanged();
    // A value of the shown record changed while it is edited: controls without pending
    // text reload.
    void recordChanged();
    void stateChanged();
    // The record is about to be written: controls put their pending text into it.
    void updateRecordRequested();

private:
    void onRecordChanged(int row);

    QPointer<kdb::Query> m_dataSet;
    QList<QMetaObject::Connection> m_connections;
    bool m_autoEdit = true;
    int m_pinnedRow = -1;
};

} // namespace kui
