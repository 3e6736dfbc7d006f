/*
 * Binds a combo box to a field along two paths: a chosen item is written at once, while typed text
 * is marked pending and written on a real loss of focus or when the link asks for it. Loading
 * clears the mark unless the caller wants pending text kept.
 */
#include "ui/DbComboBox.h"

#include "ui/DataControl.h"
#include "ui/FieldLink.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"

#include <QLineEdit>

namespace kui {

DbComboBox::DbComboBox(QWidget *parent) : QComboBox(parent), FieldBound(new FieldLink(this))
{
    m_link->onDataChanged = [this](bool keepPending) { load(keepPending); };
    m_link->onUpdateRecord = [this] { updateRecord(); };
    connect(this, &QComboBox::activated, this, &DbComboBox::chosen);
    connect(this, &QComboBox::editTextChanged, this, [this] {
        // Text set by code leaves the line edit unmodified, so only typing marks the text as
        // pending.
        if (isEditable() && lineEdit()->isModified())
            m_pending = true;
    });
}

void DbComboBox::load(bool keepPending)
{
    if (keepPending && m_pending)
        return;
    m_pending = false;
    const QSignalBlocker block(this);
    const QString text = m_link->value().toString();
    // In a plain list, a field text that matches no item gives index -1 and clears the selection.
    if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(findText(text));
}

void DbComboBox::chosen(int index)
{
    guarded(this, [&] {
        if (!m_link->canModify()) {
            beep();
            load(false);
            return;
        }
        m_link->write(kdb::Value(itemText(index)));
        m_pending = false;
        if (onChange)
            onChange(this);
    });
}

void DbComboBox::updateRecord()
{
    if (!m_pending)
        return;
    m_link->write(kdb::Value(currentText()));
    // Reached only after the write succeeds; if it throws, the text stays pending.
    m_pending = false;
}

void DbComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (m_focus.leaving(event))
        datacontrol::leave(
            this, [this] { updateRecord(); }, onExit);
}

} // namespace kui
