/*
 * Draws a laid-out page through a QPainter, scaling millimetres to device dots. The objects go in
 * list order, so later ones cover earlier ones, through one helper that remembers the pen and font
 * it last set. That memory holds only while nothing else changes the painter, so a helper lives
 * for one page, between save and restore.
 */
#include "report/PagePainter.h"

#include "report/Page.h"
#include "report/Units.h"

#include <QPaintDevice>
#include <QPainter>

namespace krep {

namespace {

// Sets pens and fonts only when they change: a page of a listing holds thousands of
// texts in one or two fonts.
class PrimitivePainter
{
public:
    // The painter turns points into dots by the device's logical DPI, so fonts need a factor that
    // swaps it for the requested scale. At 300 dots per inch on a device reporting 96, the factor
    // is 3.125 and a 10 point font is set as 31.25. The lower bound of 1 avoids dividing by zero.
    PrimitivePainter(QPainter &painter, double dotsPerMm)
        : m_p(painter), m_scale(dotsPerMm),
          m_fontScale(dotsPerMm * mmPerInch / std::max(1, painter.device()->logicalDpiY()))
    {
    }

    void paint(const PageObject &o)
    {
        switch (o.kind) {
        case PageObject::Kind::Text: text(o); break;
        case PageObject::Kind::Line: line(o); break;
        case PageObject::Kind::Rect: rect(o); break;
        case PageObject::Kind::Picture: m_p.drawImage(scaled(o.rect), o.image); break;
        case PageObject::Kind::CheckBox: checkBox(o); break;
        }
    }

private:
    QRectF scaled(const QRectF &r) const
    {
        return QRectF(r.x() * m_scale, r.y() * m_scale, r.width() * m_scale, r.height() * m_scale);
    }
    QPointF scaled(const QPointF &p) const { return p * m_scale; }

    void usePen(const QColor &color, double widthMm)
    {
        // At least one dot wide, so thin lines stay visible: 0.1 mm at 4 dots per mm would be 0.4
        // and becomes 1.
        const double width = std::max(widthMm * m_scale, 1.0);
        // The flag forces the first call through, since the painter's starting pen is not known
        // here.
        if (m_hasPen && color == m_penColor && width == m_penWidth)
            return;
        m_hasPen = true;
        m_penColor = color;
        m_penWidth = width;
        QPen pen(color, width);
        // Qt's default square cap would lengthen each line by half the pen width at both ends.
        pen.setCapStyle(Qt::FlatCap);
        m_p.setPen(pen);
    }

    void useFont(const QFont &font)
    {
        // Compares the font as the page gives it, before scaling. It must be sized in points,
        // because pointSizeF() is -1 for a font sized in pixels.
        if (m_hasFont && font == m_font)
            return;
        m_hasFont = true;
        m_font = font;
        QFont device = font;
        device.setPointSizeF(font.pointSizeF() * m_fontScale);
        m_p.setFont(device);
    }

    void text(const PageObject &o)
    {
        if (o.background.isValid())
            m_p.fillRect(scaled(o.rect), o.background);
        useFont(o.font);
        usePen(o.color, 0);
        for (const TextLine &l : o.lines)
            if (!l.text.isEmpty())
                m_p.drawText(scaled(l.origin), l.text);
    }

    void line(const PageObject &o)
    {
        usePen(o.color, o.penWidth);
        m_p.drawLine(QLineF(scaled(o.line.p1()), scaled(o.line.p2())));
    }

    void rect(const PageObject &o)
    {
        if (o.background.isValid())
            m_p.fillRect(scaled(o.rect), o.background);
        if (o.penWidth > 0) {
            usePen(o.color, o.penWidth);
            // Otherwise the painter's current brush would fill the frame and cover the background
            // just drawn.
            m_p.setBrush(Qt::NoBrush);
            m_p.drawRect(scaled(o.rect));
        }
    }

    void checkBox(const PageObject &o)
    {
        const QRectF area = scaled(o.rect);
        // A centred square of 80% of the shorter side: an area of 20 by 10 dots gets a box of 8,
        // inset 6 and 1.
        const double side = std::min(area.width(), area.height()) * 0.8;
        const QRectF box(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        usePen(o.color, mmPerPixel);
        m_p.setBrush(Qt::NoBrush);
        m_p.drawRect(box);
        if (!o.checked)
            return;
        // Fractions of the side, with y growing downwards: a box of 10 has its tick run from (2,
        // 5) down to (4.2, 7.5) and up to (8, 2.5).
        const QPointF tick[] = {box.topLeft() + QPointF(side * 0.2, side * 0.5),
                                box.topLeft() + QPointF(side * 0.42, side * 0.75),
                                box.topLeft() + QPointF(side * 0.8, side * 0.25)};
        m_p.drawPolyline(tick, 3);
    }

    QPainter &m_p;
    double m_scale;
    double m_fontScale;
    bool m_hasPen = false;
    QColor m_penColor;
    double m_penWidth = 0;
    bool m_hasFont = false;
    QFont m_font;
};

} // namespace

void paintPage(QPainter &painter, const Page &page, double dotsPerMm)
{
    painter.save();
    PrimitivePainter primitives(painter, dotsPerMm);
    for (const PageObject &o : page.objects)
        primitives.paint(o);
    painter.restore();
}

} // namespace krep
