#include "DbLabel.h"

#include "DisplayFormat.h"
#include "FieldLink.h"

#include "Query.h"

namespace kui {

DbLabel::DbLabel(QWidget *parent) : QLabel(parent), m_link(new FieldLink(this))
{
    setTextFormat(Qt::PlainText);
    m_link->onDataChanged = [this](bool) { load(); };
}

DataSource *DbLabel::dataSource() const
{
    return m_link->dataSource();
}

void DbLabel::setDataSource(DataSource *source)
{
    m_link->setDataSource(source);
}

QString DbLabel::dataField() const
{
    return m_link->dataField();
}

void DbLabel::setDataField(const QString &name)
{
    m_link->setDataField(name);
}

void DbLabel::load()
{
    const kdb::Field *f = m_link->field();
    setText(f ? displayText(m_link->value(), f->displayFormat) : QString());
}

} // namespace kui
