/*
 * Raises a total row by row in accumulate; text formats whatever it has reached when asked.
 */
#include "report/ReportCalc.h"

#include "format/DisplayFormat.h"

namespace krep {

ReportCalc::ReportCalc(const QString &name, Function function, const QString &fieldName)
    : ReportText(name), m_function(function)
{
    m_field.setFieldName(fieldName);
}

void ReportCalc::accumulate(const LayoutContext &context)
{
    // Without a field a Sum stays at zero.
    if (!m_field.isSet()) {
        m_value += m_function == Function::Count ? 1 : 0;
        return;
    }
    const kdb::Value value = m_field.value(context);
    // A null leaves both functions alone: 5, null, 7 give a Count of 2 and a Sum of 12.
    if (value.isNull())
        return;
    m_value += m_function == Function::Count ? 1 : value.toDouble();
}

void ReportCalc::bind(const RowSource *source)
{
    m_field.bind(source, name());
}

QString ReportCalc::text(const LayoutContext &) const
{
    return kui::displayText(kdb::Value(m_value), m_format);
}

} // namespace krep
