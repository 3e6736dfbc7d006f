/*
 * Prints the page number or the time of printing. Both come from the layout context, not the
 * clock, so items given the same context agree.
 */
#include "report/ReportSystemData.h"

#include "report/LayoutContext.h"

#include "format/DisplayFormat.h"

namespace krep {

namespace {

QString defaultFormat(ReportSystemData::Kind kind)
{
    switch (kind) {
    case ReportSystemData::Kind::Date: return QStringLiteral("dd/mm/yyyy");
    case ReportSystemData::Kind::Time: return QStringLiteral("hh:nn:ss");
    default: return QStringLiteral("dd/mm/yyyy hh:nn:ss");
    }
}

} // namespace

ReportSystemData::ReportSystemData(const QString &name, Kind kind) : ReportText(name), m_kind(kind)
{
    setAutoSize(true);
}

QString ReportSystemData::text(const LayoutContext &context) const
{
    // A page number ignores the format.
    if (m_kind == Kind::PageNumber)
        return QString::number(context.pageNumber);
    // A format that was set wins over the kind's default.
    return kui::formatDateTime(context.printedAt, m_format.isEmpty() ? defaultFormat(m_kind) : m_format);
}

} // namespace krep
