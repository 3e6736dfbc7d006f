/*
 * Resolves a field against the rows in bind, then formats the current row's value each time text
 * is asked for.
 */
#include "report/ReportDataText.h"

#include "format/DisplayFormat.h"

namespace krep {

ReportDataText::ReportDataText(const QString &name, const QString &fieldName) : ReportText(name)
{
    m_field.setFieldName(fieldName);
}

void ReportDataText::bind(const RowSource *source)
{
    m_field.bind(source, name());
}

QString ReportDataText::text(const LayoutContext &context) const
{
    return kui::displayText(m_field.value(context), m_format);
}

} // namespace krep
