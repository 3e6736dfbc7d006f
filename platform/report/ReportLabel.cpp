/*
 * Gives back the stored caption, whatever the row or page being laid out.
 */
#include "report/ReportLabel.h"

namespace krep {

ReportLabel::ReportLabel(const QString &name, const QString &caption) : ReportText(name), m_caption(caption) {}

QString ReportLabel::text(const LayoutContext &) const
{
    return m_caption;
}

} // namespace krep
