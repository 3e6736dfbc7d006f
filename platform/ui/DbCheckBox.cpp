/*
 * Shows a field as a check mark and writes the matching text back on a click. A refused or failed
 * write reloads the field, because the click has already flipped the box.
 */
#include "ui/DbCheckBox.h"

#include "ui/FieldLink.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"

namespace kui {

DbCheckBox::DbCheckBox(QWidget *parent) : QCheckBox(parent), FieldBound(new FieldLink(this))
{
    m_link->onDataChanged = [this](bool) { load(); };
    connect(this, &QCheckBox::clicked, this, &DbCheckBox::toggledByUser);
}

void DbCheckBox::load()
{
    // Keeps a reload from signalling as if the state had been changed by the user.
    const QSignalBlocker block(this);
    setChecked(m_link->value().toString() == valueChecked);
}

void DbCheckBox::toggledByUser(bool checked)
{
    guarded(this, [&] {
        if (!m_link->canModify()) {
            beep();
            load();
            return;
        }
        try {
            m_link->write(kdb::Value(checked ? valueChecked : valueUnchecked));
        } catch (...) {
            load();
            throw;
        }
    });
}

} // namespace kui
