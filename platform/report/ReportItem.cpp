/*
 * Holds the geometry and style that items share, and turns them into a font and a box in
 * millimetres for a layout.
 */
#include "report/ReportItem.h"

#include "report/LayoutContext.h"
#include "report/TextMeasure.h"

namespace krep {

ReportItem::ReportItem(const QString &name) : m_name(name) {}

ReportItem::~ReportItem() = default;

void ReportItem::setGeometry(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

QFont ReportItem::font(const LayoutContext &context) const
{
    return context.measure.prepared(m_font ? *m_font : context.font);
}

// Items that read no data keep this empty version.
void ReportItem::bind(const RowSource *) {}

QRectF ReportItem::boxMm(const LayoutContext &context, double width) const
{
    const double w = context.mm(width);
    double x = context.mm(m_left);
    // In a band 190 mm wide, an item of 40 mm starts at 150 aligned right, 75 centred and 0
    // otherwise.
    if (m_alignToBand) {
        if (m_alignment & Qt::AlignRight)
            x = context.bandWidth - w;
        else if (m_alignment & Qt::AlignHCenter)
            x = (context.bandWidth - w) / 2;
        else
            x = 0;
    }
    return QRectF(x, context.mm(m_top), w, context.mm(m_height));
}

} // namespace krep
