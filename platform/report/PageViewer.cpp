/*
 * Draws the current page of a laid-out document into a scrollable viewport. Setting the document,
 * the zoom or the window size leads to relayout(), which sizes the scroll bars and asks for a
 * repaint; painting then places the page by the same scale() and takes its pixels from a one-page
 * cache. The cache is keyed by page number and scale, so a new document has to clear the key
 * itself. Page 0 stands for nothing to show.
 */
#include "report/PageViewer.h"

#include "report/PagePainter.h"
#include "report/Units.h"

#include "ui/Guard.h"
#include "ui/Look.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace krep {

PageViewer::PageViewer(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

PageViewer::~PageViewer() = default;

void PageViewer::setDocument(const Document &document)
{
    m_document = document;
    // Going through 0 makes setCurrentPage() see a change even when page 1 was already up, and a
    // cached page of 0 matches no page, so the old pixmap is not reused.
    m_page = 0;
    m_cachePage = 0;
    setCurrentPage(1);
    relayout();
}

void PageViewer::setCurrentPage(int page)
{
    const int wanted = pageCount() == 0 ? 0 : std::clamp(page, 1, pageCount());
    if (wanted != m_page) {
        m_page = wanted;
        viewport()->update();
        emit pageChanged(m_page);
    }
    // The status is compared on its own, since an empty document leaves the page at 0 yet still
    // blanks the text.
    const QString text = status();
    if (text != m_status) {
        m_status = text;
        emit statusChanged(m_status);
    }
}

void PageViewer::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    relayout();
}

void PageViewer::setZoomPercent(int percent)
{
    m_percent = std::max(1, percent);
    m_mode = ZoomMode::Percent;
    relayout();
}

double PageViewer::realSizeScale() const
{
    return logicalDpiX() / mmPerInch;
}

int PageViewer::zoomPercent() const
{
    return qRound(scale() / realSizeScale() * 100.0);
}

double PageViewer::fittedScale(QSize room) const
{
    const QSizeF page = m_document.setup.pageSize();
    const double byWidth = std::max(1, room.width() - 2 * pageGap) / page.width();
    if (m_mode == ZoomMode::PageWidth)
        return byWidth;
    return std::min(byWidth, std::max(1, room.height() - 2 * pageGap) / page.height());
}

double PageViewer::scale() const
{
    if (m_mode == ZoomMode::Percent)
        return realSizeScale() * m_percent / 100.0;
    // Measured without scroll bars, so the scale does not swing as they come and go. With 1000 by
    // 800 pixels and A4, the width gives 940 / 210 = 4.48 per mm and a height of about 1389, so
    // the bar's width comes off.
    QSize room = maximumViewportSize();
    const double height = m_document.setup.pageSize().height() * fittedScale(room) + 2 * pageGap;
    // Fitted to the width, a page taller than the window needs the vertical scroll bar.
    if (m_mode == ZoomMode::PageWidth && height > room.height())
        room.rwidth() -= verticalScrollBar()->sizeHint().width();
    return fittedScale(room);
}

QSize PageViewer::pagePixels() const
{
    const QSizeF page = m_document.setup.pageSize() * scale();
    return QSize(qRound(page.width()), qRound(page.height()));
}

QRect PageViewer::pageRect() const
{
    const QSize page = pagePixels();
    // A page smaller than the window is centred; a larger one starts at the gap and moves with the
    // scroll bars.
    const int x = std::max(pageGap, (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
    const int y = std::max(pageGap, (viewport()->height() - page.height()) / 2) - verticalScrollBar()->value();
    return QRect(QPoint(x, y), page);
}

void PageViewer::relayout()
{
    const QSize page = pagePixels();
    const QSize room = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, page.width() + 2 * pageGap - room.width()));
    verticalScrollBar()->setRange(0, std::max(0, page.height() + 2 * pageGap - room.height()));
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setPageStep(room.height());
    viewport()->update();
}

void PageViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    kui::guarded(this, [this] { relayout(); });
}

QString PageViewer::status() const
{
    if (pageCount() == 0)
        return {};
    return tr("Página %1 de %2").arg(m_page).arg(pageCount());
}

const QPixmap &PageViewer::renderedPage()
{
    const double s = scale();
    if (m_cachePage == m_page && m_cacheScale == s && !m_cache.isNull())
        return m_cache;
    m_cache = QPixmap(pagePixels());
    m_cache.fill(Qt::white);
    QPainter painter(&m_cache);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPage(painter, m_document.pages[m_page - 1], s);
    m_cachePage = m_page;
    m_cacheScale = s;
    return m_cache;
}

void PageViewer::paintEvent(QPaintEvent *)
{
    kui::guarded(this, [this] {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), kui::look::buttonShadow);
        if (m_page < 1)
            return;
        const QRect page = pageRect();
        painter.drawPixmap(page.topLeft(), renderedPage());
        painter.setPen(Qt::black);
        // drawRect() covers one pixel more than the rectangle's size, so the outline lies just
        // outside the page.
        painter.drawRect(page.adjusted(-1, -1, 0, 0));
    });
}

} // namespace krep
