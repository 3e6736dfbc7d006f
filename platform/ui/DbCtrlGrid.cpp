/*
 * Shows a window of consecutive records as a column of panels, the first holding record m_topRow.
 * refresh() is the hub: data changes, scrolling and set-up lead there, and it repins each panel's
 * own data source, so the controls inside follow without being rebuilt. In the other direction the
 * event filter catches focus and mouse presses inside a panel and moves the shared data set to
 * that panel's record. The scroll bar mirrors m_topRow.
 */
#include "ui/DbCtrlGrid.h"

#include "ui/DataSource.h"
#include "ui/Guard.h"
#include "ui/Look.h"

#include "db/Query.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace kui {

DbCtrlGrid::DbCtrlGrid(QWidget *parent)
    : QFrame(parent), m_body(new QWidget(this)), m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_body, 1);
    layout->addWidget(m_scrollBar);
    auto *panels = new QVBoxLayout(m_body);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(0);
    // The stretch stays last and takes the spare height, so the panels keep to the top at their
    // fixed height.
    panels->addStretch(1);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &DbCtrlGrid::scrollTo);
}

void DbCtrlGrid::setDataSource(DataSource *source)
{
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    // Panels bind to the data set itself, each through its own source, so every one must be
    // switched over here; with no source they get null.
    for (const Panel &p : m_panels)
        p.source->setDataSet(source ? source->dataSet() : nullptr);
    if (source)
        m_connections << connect(source, &DataSource::dataChanged, this, &DbCtrlGrid::refresh);
    refresh();
}

void DbCtrlGrid::setPanels(int rowCount, int panelHeight, const PanelFactory &factory)
{
    m_rowCount = rowCount;
    auto *panels = static_cast<QVBoxLayout *>(m_body->layout());
    for (int i = 0; i < rowCount; ++i) {
        auto *widget = new QWidget(m_body);
        widget->setFixedHeight(panelHeight);
        widget->setAutoFillBackground(true);
        // The widget owns the source, so both go together.
        auto *source = new DataSource(m_source ? m_source->dataSet() : nullptr, widget);
        source->pinToRow(i);
        factory(widget, source);
        // The search is recursive and runs after the factory, so nested controls are watched too;
        // a control added to the panel later is not.
        for (QWidget *child : widget->findChildren<QWidget *>())
            child->installEventFilter(this);
        widget->installEventFilter(this);
        panels->insertWidget(i, widget);
        m_panels.push_back({widget, source});
    }
    refresh();
}

void DbCtrlGrid::scrollTo(int topRow)
{
    if (topRow == m_topRow)
        return;
    m_topRow = topRow;
    refresh();
}

void DbCtrlGrid::keepCurrentVisible()
{
    const int current = m_source && m_source->isActive() ? m_source->dataSet()->recNo() : -1;
    if (current < 0)
        return;
    // Moves the window by the least that shows the current record: with 5 panels from row 0,
    // record 7 gives 7 - 5 + 1 = 3, so rows 3 to 7 show.
    if (current < m_topRow)
        m_topRow = current;
    else if (current >= m_topRow + m_rowCount)
        m_topRow = current - m_rowCount + 1;
}

void DbCtrlGrid::refresh()
{
    const int count = m_source && m_source->isActive() ? m_source->dataSet()->recordCount() : 0;
    const int current = count > 0 ? m_source->dataSet()->recNo() : -1;
    keepCurrentVisible();
    // The last full window starts at count - m_rowCount: 12 records in 5 panels allow 0 to 7. With
    // fewer records than panels the inner max keeps the upper bound at 0, as clamp needs it not
    // below the lower one.
    m_topRow = std::clamp(m_topRow, 0, std::max(0, count - m_rowCount));
    {
        // Without the block a changed value would call scrollTo() and enter refresh() again.
        const QSignalBlocker block(m_scrollBar);
        m_scrollBar->setRange(0, std::max(0, count - m_rowCount));
        m_scrollBar->setPageStep(std::max(1, m_rowCount));
        m_scrollBar->setValue(m_topRow);
    }
    for (int i = 0; i < int(m_panels.size()); ++i) {
        const Panel &p = m_panels[i];
        const int row = m_topRow + i;
        p.source->pinToRow(row);
        const bool shown = row < count;
        // A panel past the last record stays as an empty area. Only direct children are switched:
        // deeper ones vanish with their parent and keep their own visibility setting.
        for (QWidget *child : p.widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->setVisible(shown);
        QPalette pal = p.widget->palette();
        pal.setColor(QPalette::Window, row == current ? look::gridEvenRow : palette().color(QPalette::Window));
        p.widget->setPalette(pal);
    }
}

void DbCtrlGrid::focusEntered(int panelIndex)
{
    const int row = m_topRow + panelIndex;
    kdb::Query *q = m_source && m_source->isActive() ? m_source->dataSet() : nullptr;
    if (!q || row >= q->recordCount() || row == q->recNo())
        return;
    guarded(this, [&] {
        // Pending typing goes into the record it was meant for before the move makes another one
        // current.
        m_source->updateRecord();
        q->moveTo(row);
    });
}

bool DbCtrlGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::MouseButtonPress)
        return false;
    for (int i = 0; i < int(m_panels.size()); ++i) {
        QWidget *panel = m_panels[i].widget;
        if (watched == panel || panel->isAncestorOf(qobject_cast<QWidget *>(watched))) {
            focusEntered(i);
            break;
        }
    }
    // The event is only observed; returning true would keep it from the control.
    return false;
}

void DbCtrlGrid::wheelEvent(QWheelEvent *event)
{
    // One wheel notch is 120 units, so it moves one row; turning away from the user is positive
    // and goes up. setValue() keeps within the range.
    m_scrollBar->setValue(m_scrollBar->value() - event->angleDelta().y() / 120);
}

} // namespace kui
