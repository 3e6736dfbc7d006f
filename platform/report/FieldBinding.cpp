/*
 * Resolves a field name to a column index at binding, so that reading each row needs no search by
 * name.
 */
#include "report/FieldBinding.h"

#include "report/LayoutContext.h"
#include "report/ReportError.h"
#include "report/RowSource.h"

#include <QCoreApplication>

namespace krep {

void FieldBinding::bind(const RowSource *source, const QString &itemName)
{
    // Cleared first, so that binding again without a source, or failing, leaves no index from an
    // earlier source.
    m_column = -1;
    if (!source || m_fieldName.isEmpty())
        return;
    m_column = source->columnOf(m_fieldName);
    if (m_column < 0)
        throw ReportError(
            QCoreApplication::translate("krep::Report", "%1: campo '%2' não encontrado.").arg(itemName, m_fieldName));
}

kdb::Value FieldBinding::value(const LayoutContext &context) const
{
    if (!context.row || m_column < 0)
        return {};
    return context.row->value(m_column);
}

} // namespace krep
