#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

namespace krep {

// Paper, orientation and margins of a report, in millimetres. A4 portrait with 10 mm
// margins unless set otherwise.
class PageSetup
{
public:
    enum class Orientation { Portrait, Landscape };

    // The paper as it stands in portrait.
    void setPaperSize(const QSizeF &portraitMm) { m_paper = portraitMm; }

    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation) { m_orientation = orientation; }
    bool isLandscape() const { return m_orientation == Orientation::Landscape; }

    void setMargins(const QMarginsF &mm) { m_margins = mm; }

    // The page as it is printed (width and height swapped in landscape).
    QSizeF pageSize() const;
    // The area inside the margins, from the page's top-left corner.
    QRectF printableRect() const;

    // For printers and PDF writers: the page with no margins of its own, since the
    // layout already places everything inside the report's margins.
    QPageLayout pageLayout() const;

private:
    QSizeF m_paper{210.0, 297.0};
    Orientation m_orientation = Orientation::Portrait;
    QMarginsF m_margins{10.0, 10.0, 10.0, 10.0};
};

} // namespace krep
