/*
 * Turns a band's items into page primitives, in millimetres from the band's own corner. Items are
 * first bound to the row source; layout then runs for the row in the context, and each enabled
 * item appends its objects and returns a height. List order is drawing order: fill, top line, then
 * items as they were added.
 */
#include "report/Band.h"

#include "report/LayoutContext.h"

#include <algorithm>

namespace krep {

Band::Band(BandKind kind, const QString &name, double height, Unit unit)
    : m_kind(kind), m_name(name), m_height(height), m_unit(unit)
{
}

Band::~Band() = default;

double Band::nextFreeLeft() const
{
    const double first = fromMm(toMm(1, Unit::Pixels), m_unit);
    const double gap = fromMm(toMm(10, Unit::Pixels), m_unit);
    double left = first;
    // A single pass in insertion order. With a gap of 10, right edges 30 then 35 give 40, since 35
    // does not reach past 40; right edges 30 then 50 give 60.
    for (const auto &item : m_items)
        if (left < item->right())
            left = item->right() + gap;
    return left;
}

void Band::remove(const ReportItem *item)
{
    std::erase_if(m_items, [item](const auto &owned) { return owned.get() == item; });
}

ReportItem *Band::item(const QString &name) const
{
    for (const auto &owned : m_items)
        if (owned->name() == name)
            return owned.get();
    return nullptr;
}

void Band::bind(const RowSource *source)
{
    for (const auto &item : m_items)
        item->bind(source);
}

BandContent Band::layout(const LayoutContext &context) const
{
    BandContent content;
    content.height = toMm(m_height, m_unit);
    // Bands never overlap, so a white band on white paper needs no fill.
    const bool filled = m_background.isValid() && m_background != QColor(Qt::white);
    if (filled) {
        // Appended first so it is painted beneath the rest; the front() call below relies on that.
        // Its rectangle must wait for the final height.
        PageObject fill;
        fill.kind = PageObject::Kind::Rect;
        fill.name = m_name;
        fill.background = m_background;
        content.objects.append(fill);
    }
    if (m_frameTop) {
        PageObject frame;
        frame.kind = PageObject::Kind::Line;
        frame.name = m_name;
        frame.line = QLineF(0, 0, context.bandWidth, 0);
        frame.rect = QRectF(0, 0, context.bandWidth, 0);
        frame.penWidth = mmPerPixel;
        content.objects.append(frame);
    }
    // The design height is the minimum: 5 mm with items returning 4 and 8 gives 8.
    for (const auto &item : m_items)
        if (item->isEnabled())
            content.height = std::max(content.height, item->layout(context, content.objects));
    // The fill spans the band as tall as it came out.
    if (filled)
        content.objects.front().rect = QRectF(0, 0, context.bandWidth, content.height);
    return content;
}

} // namespace krep
