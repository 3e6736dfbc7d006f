/*
 * Turns text from a field or a fixed string into one text object: layout wraps it to the box,
 * grows the box or drops lines, then places each line.
 */
#include "report/ReportMemo.h"

#include "report/LayoutContext.h"

namespace krep {

ReportMemo::ReportMemo(const QString &name, const QString &fieldName) : ReportItem(name)
{
    m_field.setFieldName(fieldName);
}

void ReportMemo::bind(const RowSource *source)
{
    m_field.bind(source, name());
}

QString ReportMemo::text(const LayoutContext &context) const
{
    return m_field.isSet() ? m_field.value(context).toString() : m_text;
}

double ReportMemo::layout(const LayoutContext &context, QList<PageObject> &out) const
{
    const QFont f = font(context);
    QRectF box = boxMm(context, width());
    const double lineHeight = context.measure.lineHeight(f);
    QStringList lines = context.measure.wrap(f, text(context), box.width(), m_wrap);
    if (m_stretch) {
        // The box never shrinks: at 10 mm, three lines of 4 mm make it 12, two leave it at 10.
        box.setHeight(std::max(box.height(), lines.size() * lineHeight));
    } else {
        // The small addition keeps a rounding error from losing a line that just fits. At least
        // one line is kept, even in a box lower than a line.
        const qsizetype room = qsizetype((box.height() + 1e-6) / lineHeight);
        if (lines.size() > room)
            lines = lines.mid(0, std::max<qsizetype>(room, 1));
    }

    PageObject o;
    o.kind = PageObject::Kind::Text;
    o.name = name();
    o.rect = box;
    o.font = f;
    o.color = color();
    o.alignment = alignment();
    o.background = background();
    o.lineHeight = lineHeight;
    const double ascent = context.measure.ascent(f);
    for (int i = 0; i < lines.size(); ++i) {
        const double w = context.measure.width(f, lines[i]);
        double x = box.left();
        if (alignment() & Qt::AlignRight)
            x = box.right() - w;
        else if (alignment() & Qt::AlignHCenter)
            x = box.center().x() - w / 2;
        // The y is the line's baseline, hence the ascent.
        o.lines.append(TextLine{lines[i], QPointF(x, box.top() + ascent + i * lineHeight)});
    }
    out.append(std::move(o));
    // The bottom includes the item's top: 12 mm of text starting at 5 needs a band of 17.
    return m_stretch ? box.bottom() : 0;
}

} // namespace krep
