/*
 * Lays out a text item as one text object in page millimetres. The subclass supplies the string,
 * the measure gives its width, and from these come the box, the cut and the baseline point. The
 * text is shortened to one line before it is measured, and is cut to fit only when the box has a
 * fixed width.
 */
#include "report/ReportText.h"

#include "report/LayoutContext.h"
#include "report/TextMeasure.h"

#include <algorithm>

namespace krep {

QRectF ReportText::autoSizedBox(const LayoutContext &context, double textWidth) const
{
    // The width goes in as design units, so measured millimetres are converted back first: in a
    // pixel report 25.4 mm becomes 96.
    QRectF box = boxMm(context, fromMm(textWidth, context.unit));
    if (alignToBand())
        return box;
    if (alignment() & Qt::AlignRight)
        box.moveRight(context.mm(right()));
    else if (alignment() & Qt::AlignHCenter)
        box.moveLeft(context.mm(left() + width() / 2) - textWidth / 2);
    return box;
}

double ReportText::layout(const LayoutContext &context, QList<PageObject> &out) const
{
    const QFont f = font(context);
    QString shown = text(context);
    // One line: a text of several lines prints its first.
    const auto lineEnd = std::find_if(shown.cbegin(), shown.cend(),
                                      [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); });
    if (lineEnd != shown.cend())
        shown.truncate(lineEnd - shown.cbegin());
    double textWidth = context.measure.width(f, shown);
    QRectF box = m_autoSize ? autoSizedBox(context, textWidth) : boxMm(context, width());
    if (box.height() <= 0)
        box.setHeight(context.measure.lineHeight(f));
    if (!m_autoSize && textWidth > box.width()) {
        shown = context.measure.fit(f, shown, box.width(), alignment());
        // Right-aligned and centred placement below start from the width of the cut text, not of
        // the whole one.
        textWidth = context.measure.width(f, shown);
    }
    double x = box.left();
    if (alignment() & Qt::AlignRight)
        x = box.right() - textWidth;
    else if (alignment() & Qt::AlignHCenter)
        x = box.center().x() - textWidth / 2;

    PageObject o;
    o.kind = PageObject::Kind::Text;
    o.name = name();
    o.rect = box;
    o.lines = {TextLine{shown, QPointF(x, box.top() + context.measure.ascent(f))}};
    o.font = f;
    o.color = color();
    o.alignment = alignment();
    o.background = background();
    out.append(std::move(o));
    return 0;
}

} // namespace krep
