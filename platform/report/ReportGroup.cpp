/*
 * Creates a group's two bands and, in bind, turns its field name into the column that key reads.
 * Keys are only handed out here; comparing them is the caller's part.
 */
#include "report/ReportGroup.h"

#include "report/Band.h"
#include "report/ReportError.h"
#include "report/RowSource.h"

#include <QCoreApplication>

namespace krep {

ReportGroup::ReportGroup(const QString &name, const QString &fieldName, Unit unit)
    : m_name(name), m_unit(unit), m_fieldName(fieldName)
{
}

ReportGroup::~ReportGroup() = default;

Band *ReportGroup::addHeader(const QString &name, double height)
{
    // Replacing a header destroys the old one, so pointers from an earlier call must not be used.
    m_header = std::make_unique<Band>(BandKind::GroupHeader, name, height, m_unit);
    return m_header.get();
}

Band *ReportGroup::addFooter(const QString &name, double height)
{
    m_footer = std::make_unique<Band>(BandKind::GroupFooter, name, height, m_unit);
    return m_footer.get();
}

void ReportGroup::bind(const RowSource *source)
{
    // Forgets the column of an earlier bind; without a source it stays -1 and key gives a default
    // Value.
    m_column = -1;
    if (source) {
        m_column = source->columnOf(fieldName());
        if (m_column < 0)
            throw ReportError(
                QCoreApplication::translate("krep::Report", "%1: campo '%2' não encontrado.").arg(m_name, fieldName()));
    }
    for (Band *band : {m_header.get(), m_footer.get()})
        if (band)
            band->bind(source);
}

kdb::Value ReportGroup::key(const RowSource &row) const
{
    return m_column < 0 ? kdb::Value() : row.value(m_column);
}

} // namespace krep
