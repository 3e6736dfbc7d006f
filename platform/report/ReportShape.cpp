/*
 * Turns the item's box into one line or rectangle object in millimetres. It returns 0, so a shape
 * never makes its band taller.
 */
#include "report/ReportShape.h"

#include "report/LayoutContext.h"
#include "report/Units.h"

namespace krep {

ReportShape::ReportShape(const QString &name, Kind kind) : ReportItem(name), m_kind(kind), m_penWidth(mmPerPixel) {}

double ReportShape::layout(const LayoutContext &context, QList<PageObject> &out) const
{
    const QRectF box = boxMm(context, width());
    PageObject o;
    o.name = name();
    o.rect = box;
    o.color = color();
    o.penWidth = m_penWidth;
    switch (m_kind) {
    case Kind::HorizontalLine:
        o.kind = PageObject::Kind::Line;
        // A box from 10 to 14 mm down puts the line at 12, from edge to edge.
        o.line = QLineF(box.left(), box.center().y(), box.right(), box.center().y());
        break;
    case Kind::VerticalLine:
        o.kind = PageObject::Kind::Line;
        o.line = QLineF(box.center().x(), box.top(), box.center().x(), box.bottom());
        break;
    case Kind::Rectangle:
        o.kind = PageObject::Kind::Rect;
        // Only the rectangle passes its background on; a background set on a line has no effect.
        o.background = background();
        break;
    }
    out.append(std::move(o));
    return 0;
}

} // namespace krep
