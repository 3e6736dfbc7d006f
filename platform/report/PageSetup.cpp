/*
 * Derives page geometry in millimetres from the portrait paper, orientation and margins.
 */
#include "report/PageSetup.h"

#include <QPageSize>

namespace krep {

QSizeF PageSetup::pageSize() const
{
    return isLandscape() ? m_paper.transposed() : m_paper;
}

QRectF PageSetup::printableRect() const
{
    return QRectF(QPointF(0, 0), pageSize()).marginsRemoved(m_margins);
}

QPageLayout PageSetup::pageLayout() const
{
    // The size stays portrait here: the orientation passed next to it does the turning.
    const QPageSize size(m_paper, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, isLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

} // namespace krep
