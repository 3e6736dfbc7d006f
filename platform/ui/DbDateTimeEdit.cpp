/*
 * Ties the masked date-time editor to a field: the link loads values in, and typing is held as
 * pending until updateRecord() writes it.
 */
#include "ui/DbDateTimeEdit.h"

#include "ui/FieldLink.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"

namespace kui {

DbDateTimeEdit::DbDateTimeEdit(QWidget *parent) : DateTimeEdit(Kind::DateTime, parent), FieldBound(new FieldLink(this))
{
    m_link->onDataChanged = [this](bool keepPending) { load(keepPending); };
    m_link->onUpdateRecord = [this] { updateRecord(); };
    // textEdited is not emitted for setText(), so loading a value does not count as typing.
    connect(this, &QLineEdit::textEdited, this, [this] { m_pending = true; });
}

void DbDateTimeEdit::load(bool keepPending)
{
    if (keepPending && m_pending)
        return;
    m_pending = false;
    const QDateTime value = m_link->value().toQDateTime();
    // Setting the same text would move the caret to the end.
    if (value.isValid() ? text() != textOf(value) : !isBlank())
        setDateTime(value);
}

void DbDateTimeEdit::updateRecord()
{
    if (!m_pending)
        return;
    const QDateTime value = dateTime();
    m_link->write(value.isValid() ? kdb::Value(value) : kdb::Value());
    // Cleared last: if reading or writing throws, the text stays pending.
    m_pending = false;
}

bool DbDateTimeEdit::beginTyping()
{
    return m_link->beginTyping();
}

} // namespace kui
