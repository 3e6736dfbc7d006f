/*
 * Connects a control to a named field of a data source. Signals of the source reach the control
 * through the two callbacks, which may be unset; the field is looked up by name at each use, so no
 * field pointer is kept. Typing goes through beginTyping, which asks canModify before it starts an
 * edit, while write changes the field directly.
 */
#include "ui/FieldLink.h"

#include "ui/DataSource.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"

#include "db/Query.h"

namespace kui {

FieldLink::FieldLink(QObject *control) : QObject(control) {}

void FieldLink::setDataSource(DataSource *source)
{
    m_source = source;
    reconnect();
}

void FieldLink::setDataField(const QString &name)
{
    m_fieldName = name;
    if (onDataChanged)
        onDataChanged(false);
}

void FieldLink::reconnect()
{
    // The old source must be let go first, or it would go on reloading the control.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    if (m_source) {
        m_connections << connect(m_source, &DataSource::dataChanged, this, [this] {
            if (onDataChanged)
                onDataChanged(false);
        }) << connect(m_source, &DataSource::recordChanged, this, [this] {
            if (onDataChanged)
                onDataChanged(true);
        }) << connect(m_source, &DataSource::updateRecordRequested, this, [this] {
            if (onUpdateRecord)
                onUpdateRecord();
        });
    }
    // Also runs with no source, so the control can drop the old value.
    if (onDataChanged)
        onDataChanged(false);
}

kdb::Field *FieldLink::field() const
{
    return m_source ? m_source->field(m_fieldName) : nullptr;
}

kdb::Value FieldLink::value() const
{
    return m_source ? m_source->value(m_fieldName) : kdb::Value();
}

bool FieldLink::isEditing() const
{
    return m_source && m_source->isEditing();
}

bool FieldLink::canModify() const
{
    const kdb::Field *f = field();
    if (!f || f->readOnly)
        return false;
    // Only an empty data set followed by the source may be typed into without a row: the
    // edit inserts one.
    if (m_source->recordRow() < 0 && (m_source->isPinned() || !m_source->dataSet()->isEmpty()))
        return false;
    return m_source->isEditing() || m_source->autoEdit();
}

bool FieldLink::edit()
{
    // A field is found only through a source, so m_source is not null on the right.
    return field() && m_source->edit();
}

bool FieldLink::beginTyping()
{
    if (!canModify()) {
        beep();
        return false;
    }
    // Stays false if edit() fails with an error, which stops the keystroke.
    bool editing = false;
    guarded(parent(), [&] { editing = isEditing() || edit(); });
    return editing;
}

void FieldLink::write(const kdb::Value &value)
{
    kdb::Field *f = field();
    if (!f)
        return;
    edit();
    f->setValue(value);
}

} // namespace kui
