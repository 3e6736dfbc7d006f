/*
 * Draws a flat grid header that can carry a row of band captions above the titles. The band row
 * exists while m_bands is not empty, and bandRowHeight is the shared measure by which the size
 * hint, painting, hot tracking and mouse handling tell the two rows apart. Titles are painted
 * through paintSection, then paintEvent lays the bands over the top strip. The owner supplies
 * sortIndicator and bandOf as callbacks; without them no arrow and no band is drawn.
 */
#include "ui/GridHeaderView.h"

#include "ui/Look.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kui {

GridHeaderView::GridHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent), background(look::gridHeader)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void GridHeaderView::setHotTrack(bool on)
{
    // m_hot keeps its value when tracking goes off, so paintSection tests m_hotTrack as well.
    m_hotTrack = on;
    setMouseTracking(on);
}

void GridHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    QHeaderView::mouseMoveEvent(event);
    if (!m_hotTrack)
        return;
    // -1 means no title is lit; it covers the band row and a point past the last section.
    const int hot = event->position().y() < bandRowHeight() ? -1 : logicalIndexAt(event->position().toPoint());
    if (hot != m_hot) {
        m_hot = hot;
        viewport()->update();
    }
}

void GridHeaderView::leaveEvent(QEvent *event)
{
    QHeaderView::leaveEvent(event);
    if (m_hot >= 0) {
        m_hot = -1;
        viewport()->update();
    }
}

void GridHeaderView::setBands(const QList<GridBand> &bands)
{
    m_bands = bands;
    // Setting the first band or removing the last changes the height sizeHint gives, so the layout
    // has to ask again.
    updateGeometry();
    viewport()->update();
}

int GridHeaderView::rowHeight() const
{
    QFont f = font();
    // Measured with the same font paintCell draws with, bold included: a font 16 pixels high gives
    // a row of 24, and a header of 48 with bands.
    f.setBold(boldTitles);
    return QFontMetrics(f).height() + 8;
}

int GridHeaderView::bandRowHeight() const
{
    return m_bands.isEmpty() ? 0 : rowHeight();
}

QSize GridHeaderView::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    s.setHeight(rowHeight() + bandRowHeight());
    return s;
}

int GridHeaderView::bandAt(const QPoint &pos) const
{
    if (m_bands.isEmpty() || pos.y() >= bandRowHeight() || !bandOf)
        return -1;
    const int section = logicalIndexAt(pos.x());
    return section < 0 ? -1 : bandOf(section);
}

void GridHeaderView::paintCell(QPainter &p, const QRect &rect, const QString &text, Qt::Alignment align,
                               const QColor &fill, int rightRoom) const
{
    p.fillRect(rect, fill);
    p.setPen(Qt::white);
    p.drawLine(rect.topLeft(), rect.topRight());
    p.drawLine(rect.topLeft(), rect.bottomLeft());
    p.setPen(look::buttonShadow);
    p.drawLine(rect.topRight(), rect.bottomRight());
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
    QFont f = font();
    f.setBold(boldTitles);
    p.setFont(f);
    p.setPen(Qt::black);
    const QRect textRect = rect.adjusted(3, 0, -3 - rightRoom, 0);
    p.drawText(textRect, int(align) | Qt::TextSingleLine,
               QFontMetrics(f).elidedText(text, Qt::ElideRight, textRect.width()));
}

void GridHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The section's rectangle spans the full header height; its title starts below the band row.
    const QRect r = rect.adjusted(0, bandRowHeight(), 0, 0);
    const QString text =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    const SortIndicator sort = sortIndicator ? sortIndicator(logicalIndex) : SortIndicator::None;
    // Nine pixels keep the title clear of the arrow: with r.right() at 99 the text ends at 87 and
    // the triangle spans 90 to 96.
    const int arrowRoom = sort == SortIndicator::None ? 0 : 9;
    const QColor fill = m_hotTrack && logicalIndex == m_hot ? background.lighter(112) : background;
    paintCell(*painter, r, text, defaultAlignment(), fill, arrowRoom);
    if (arrowRoom == 0)
        return;
    // A small triangle at the right: up for ascending, down for descending.
    const int cx = r.right() - 6;
    const int cy = r.center().y();
    QPainterPath path;
    if (sort == SortIndicator::Ascending) {
        path.moveTo(cx - 3, cy + 2);
        path.lineTo(cx + 3, cy + 2);
        path.lineTo(cx, cy - 2);
    } else {
        path.moveTo(cx - 3, cy - 2);
        path.lineTo(cx + 3, cy - 2);
        path.lineTo(cx, cy + 2);
    }
    path.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, look::buttonShadow);
    painter->restore();
}

void GridHeaderView::paintEvent(QPaintEvent *event)
{
    // The titles go first, so that a caption spanning several sections ends up on top of them.
    QHeaderView::paintEvent(event);
    if (m_bands.isEmpty() || !bandOf)
        return;
    QPainter p(viewport());
    paintBands(p);
}

void GridHeaderView::paintBands(QPainter &p) const
{
    for (int band = 0; band < m_bands.size(); ++band) {
        // The limits start crossed, so a band with no visible column keeps left above right and is
        // skipped.
        int left = INT_MAX;
        int right = INT_MIN;
        for (int s = 0; s < count(); ++s) {
            if (isSectionHidden(s) || bandOf(s) != band)
                continue;
            const int x = sectionViewportPosition(s);
            left = std::min(left, x);
            // Sections at 0 and 50, widths 50 and 30, give left 0 and right 79, so a caption 80
            // wide. A foreign column standing between two of the band's own is covered as well.
            right = std::max(right, x + sectionSize(s) - 1);
        }
        if (left <= right)
            paintCell(p, QRect(left, 0, right - left + 1, bandRowHeight()), m_bands[band].caption, Qt::AlignCenter,
                      background);
    }
}

// The band row is a caption only: clicks there do not sort.
void GridHeaderView::mousePressEvent(QMouseEvent *event)
{
    // Returning ahead of the base also keeps a resize drag from starting in the band row.
    if (event->position().y() < bandRowHeight())
        return;
    QHeaderView::mousePressEvent(event);
}

void GridHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->position().y() < bandRowHeight())
        return;
    QHeaderView::mouseReleaseEvent(event);
}

} // namespace kui
