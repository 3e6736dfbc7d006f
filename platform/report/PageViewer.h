#pragma once

#include "report/Document.h"

#include <QAbstractScrollArea>
#include <QPixmap>

namespace krep {

// Shows a laid-out document one page at a time on a grey ground, with room around the
// page, zoomed to the page's width, to the whole page or to a percentage of its real
// size, and scrolled by its scroll bars. Pages are numbered from 1; a page number out of
// range shows the nearest page.
class PageViewer : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class ZoomMode { PageWidth, WholePage, Percent };

    static constexpr int pageGap = 30;

    explicit PageViewer(QWidget *parent = nullptr);
    ~PageViewer() override;

    // Shows the document from its first page.
    void setDocument(const Document &document);
    const Document &document() const { return m_document; }

    int pageCount() const { return m_document.pageCount(); }
    int currentPage() const { return m_page; }
    void setCurrentPage(int page);
    void firstPage() { setCurrentPage(1); }
    void previousPage() { setCurrentPage(m_page - 1); }
    void nextPage() { setCurrentPage(m_page + 1); }
    void lastPage() { setCurrentPage(pageCount()); }

    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode);
    // A percentage of the page's real size; switches to ZoomMode::Percent.
    void setZoomPercent(int percent);
    // The zoom as it comes out now, in percent of the real size.
    int zoomPercent() const;
    // Screen pixels per millimetre at the current zoom.
    double scale() const;

    // "Página n de m", or empty without pages.
    QString status() const;

    // The page's rectangle in the viewport, as painted now.
    QRect pageRect() const;

signals:
    void pageChanged(int page);
    void statusChanged(const QString &status);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double realSizeScale() const;
    double fittedScale(QSize room) const;
    QSize pagePixels() const;
    void relayout();
    const QPixmap &renderedPage();

    Document m_document;
    int m_page = 0;
    ZoomMode m_mode = ZoomMode::WholePage;
    int m_percent = 100;
    QPixmap m_cache;
    int m_cachePage = 0;
    double m_cacheScale = 0;
    QString m_status;
};

} // namespace krep
