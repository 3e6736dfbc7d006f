/*
 * Puts one check box object on the page for each layout.
 */
#include "report/ReportCheckBox.h"

#include "report/LayoutContext.h"

namespace krep {

ReportCheckBox::ReportCheckBox(const QString &name, const QString &fieldName) : ReportItem(name)
{
    m_field.setFieldName(fieldName);
}

void ReportCheckBox::bind(const RowSource *source)
{
    m_field.bind(source, name());
}

double ReportCheckBox::layout(const LayoutContext &context, QList<PageObject> &out) const
{
    PageObject o;
    o.kind = PageObject::Kind::CheckBox;
    o.name = name();
    o.rect = boxMm(context, width());
    o.color = color();
    // The comparison is of exact text: with "1" as the checked value, "01" leaves the box empty.
    // Once a field is set, m_checked is ignored.
    o.checked = m_field.isSet() ? m_field.value(context).toString() == m_valueChecked : m_checked;
    out.append(std::move(o));
    return 0;
}

} // namespace krep
