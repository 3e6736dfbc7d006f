#pragma once

#include "ui/GridBand.h"
#include "ui/GridColumn.h"

#include <QHeaderView>

#include <functional>

namespace kui {

// The column titles of the grids, flat on their own colour, with the sort indicators and,
// in a banded view, a row of band captions above the titles.
class GridHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit GridHeaderView(QWidget *parent = nullptr);

    QColor background;
    bool boldTitles = false;
    // Lights the title under the mouse.
    void setHotTrack(bool on);
    // Where the sort indicator of a section comes from.
    std::function<SortIndicator(int section)> sortIndicator;
    // The band of a section; with no bands set the header has one row.
    std::function<int(int section)> bandOf;

    void setBands(const QList<GridBand> &bands);
    const QList<GridBand> &bands() const { return m_bands; }
    int bandRowHeight() const;
    // The band under a point of the header, or -1.
    int bandAt(const QPoint &pos) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void paintBands(QPainter &painter) const;
    // rightRoom keeps the text clear of the sort indicator.
    void paintCell(QPainter &painter, const QRect &rect, const QString &text, Qt::Alignment align, const QColor &fill,
                   int rightRoom = 0) const;
    int rowHeight() const;

    QList<GridBand> m_bands;
    bool m_hotTrack = false;
    int m_hot = -1;
};

} // namespace kui
