/*
 * Refills the label with the formatted field value on each data change; without a field it is
 * empty.
 */
#include "ui/DbLabel.h"

#include "format/DisplayFormat.h"
#include "ui/FieldLink.h"

#include "db/Query.h"

namespace kui {

DbLabel::DbLabel(QWidget *parent) : QLabel(parent), FieldBound(new FieldLink(this))
{
    // Markup in a value is shown literally.
    setTextFormat(Qt::PlainText);
    m_link->onDataChanged = [this](bool) { load(); };
}

void DbLabel::load()
{
    const kdb::Field *f = m_link->field();
    setText(f ? displayText(m_link->value(), f->displayFormat) : QString());
}

} // namespace kui
