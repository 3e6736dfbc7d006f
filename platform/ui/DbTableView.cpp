/*
 * Lays out a grid of query records: column widths, sort marks on the titles and a text shown when
 * there are no rows. Model signals, a font change and newly applied columns go through
 * measureAgain, which forgets the cached needs and calls fitColumns; a resize calls fitColumns
 * alone and so reuses them. fitColumns collects the design widths and needs of the visible
 * columns, and fittedWidths shares the viewport's width among them. While automatic width is off,
 * fitColumns returns at once and the widths stay as they are.
 */
#include "ui/DbTableView.h"

#include "ui/GridCellDelegate.h"
#include "ui/GridHeaderView.h"
#include "ui/GridLocalizer.h"
#include "ui/Guard.h"
#include "ui/Look.h"
#include "ui/QueryTableModel.h"
#include "ui/TextWidths.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace kui {

namespace {

// Room a title keeps for the sort indicator, which any column may show after a click.
constexpr int indicatorRoom = 9;
// Text inside a cell or title, from each side.
constexpr int textMargin = 3;
// Rows measured for a column's width: enough for a day's list, bounded for a large result.
constexpr int measuredRows = 1000;

// Widths filling the room in proportion to the design, none below what it needs; a column
// whose share is too small takes its need and the others share what is left. When the needs
// alone pass the room, each column takes its need (the view then scrolls).
std::vector<int> fittedWidths(const std::vector<int> &design, const std::vector<int> &need, int available)
{
    const size_t n = design.size();
    std::vector<bool> atNeed(n, false);
    int room = 0;
    qint64 designed = 0;
    // A column fixed at its need takes room from the rest, which may push another below its own
    // need, so the shares are worked out again. Each repeat follows at least one newly fixed
    // column, so the loop ends. With design 100, 100, 200, needs 150, 50, 50 and 400 available,
    // the first column is fixed at 150 and the others share 250 as 83 and 166.
    for (bool changed = true; changed;) {
        changed = false;
        room = available;
        designed = 0;
        for (size_t i = 0; i < n; ++i) {
            if (atNeed[i])
                room -= need[i];
            else
                designed += design[i];
        }
        for (size_t i = 0; i < n; ++i) {
            // The checks for zero come first because designed is the divisor below. The product is
            // taken in 64 bits so that it cannot overflow an int.
            if (!atNeed[i] && (designed <= 0 || room <= 0 || design[i] * qint64(room) / designed < need[i])) {
                atNeed[i] = true;
                changed = true;
            }
        }
    }
    std::vector<int> widths(need);
    int last = -1;
    int used = 0;
    for (size_t i = 0; i < n; ++i) {
        if (atNeed[i])
            continue;
        widths[i] = int(design[i] * qint64(room) / designed);
        used += widths[i];
        last = int(i);
    }
    // Whole-number division drops fractions, so the last shared column takes the remainder: 250 -
    // 249 = 1 pixel for the widths 83 and 166. When all columns are at their needs, last is still
    // -1 and nothing is added.
    if (last >= 0)
        widths[last] += room - used;
    return widths;
}

} // namespace

DbTableView::DbTableView(QWidget *parent) : QueryView(parent)
{
    setFont(look::gridFont());
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(QFontMetrics(look::gridFont()).height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The header gets functions, not values, so it reads m_sort and the columns as they stand when
    // it asks.
    titles()->sortIndicator = [this](int section) { return sortOrder(section); };
    titles()->bandOf = [this](int section) { return section < columnCount() ? column(section).band : -1; };
    titles()->setFont(look::gridFont());
    connect(titles(), &QHeaderView::sectionClicked, this, &DbTableView::headerClicked);
    // New rows, values or titles may need wider columns.
    QAbstractItemModel *rows = queryModel();
    connect(rows, &QAbstractItemModel::modelReset, this, &DbTableView::measureAgain);
    connect(rows, &QAbstractItemModel::rowsInserted, this, &DbTableView::measureAgain);
    connect(rows, &QAbstractItemModel::dataChanged, this, &DbTableView::measureAgain);
    connect(rows, &QAbstractItemModel::headerDataChanged, this, &DbTableView::measureAgain);
}

void DbTableView::setBands(const QList<GridBand> &bands)
{
    titles()->setBands(bands);
    titles()->setFixedHeight(titles()->sizeHint().height());
}

const QList<GridBand> &DbTableView::bands() const
{
    return titles()->bands();
}

void DbTableView::setColumnAutoWidth(bool on)
{
    m_autoWidth = on;
    // Fixed stops the user from dragging a width that the next fit would undo; resizeSection still
    // works in that mode.
    titles()->setSectionResizeMode(on ? QHeaderView::Fixed : QHeaderView::Interactive);
    fitColumns();
}

void DbTableView::setColumns(const QList<GridColumn> &columns)
{
    // The marks are replaced before the base class takes the columns, so a title drawn from then
    // on finds its new entry.
    m_sort.clear();
    for (const GridColumn &c : columns)
        m_sort.push_back(c.sortOrder);
    QueryView::setColumns(columns);
}

SortIndicator DbTableView::sortOrder(int column) const
{
    return column >= 0 && column < int(m_sort.size()) ? m_sort[column] : SortIndicator::None;
}

void DbTableView::setSortOrder(int column, SortIndicator order)
{
    if (column < 0 || column >= int(m_sort.size()))
        return;
    m_sort[column] = order;
    titles()->viewport()->update();
}

int DbTableView::focusedColumn() const
{
    return currentIndex().column();
}

void DbTableView::setFocusedColumn(int column)
{
    // NoUpdate moves the current cell and leaves the selection alone. Without a current row there
    // is nothing to move.
    const int row = currentIndex().row();
    if (row >= 0)
        selectionModel()->setCurrentIndex(queryModel()->index(row, column), QItemSelectionModel::NoUpdate);
}

int DbTableView::focusedRow() const
{
    return currentIndex().row();
}

void DbTableView::headerClicked(int column)
{
    if (onColumnHeaderClick)
        guarded(this, [&] { onColumnHeaderClick(this, column); });
    // Read after the handler, which may itself have set an order, and before the loop clears it;
    // otherwise a second click could not turn Ascending into Descending.
    const SortIndicator was = sortOrder(column);
    for (SortIndicator &s : m_sort)
        s = SortIndicator::None;
    setSortOrder(column, was == SortIndicator::Ascending ? SortIndicator::Descending : SortIndicator::Ascending);
}

void DbTableView::columnsApplied()
{
    // The design widths go in first; with automatic width on, the fit that follows replaces those
    // of the visible columns.
    for (int c = 0; c < columnCount(); ++c) {
        setColumnHidden(c, !column(c).visible);
        titles()->resizeSection(c, column(c).width);
    }
    measureAgain();
}

int DbTableView::neededWidth(int c) const
{
    QFont bold = titles()->font();
    bold.setBold(titles()->boldTitles);
    const QString title = queryModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // A title of 60 pixels asks for 69 with the indicator; if the widest value takes 80, the
    // column needs 80 + 6 = 86.
    int need = TextWidths(bold).of(title) + indicatorRoom;
    TextWidths cells(font());
    const int rows = std::min(queryModel()->rowCount(), measuredRows);
    for (int row = 0; row < rows; ++row)
        need = std::max(need, cells.of(queryModel()->data(queryModel()->index(row, c), Qt::DisplayRole).toString()));
    return need + 2 * textMargin;
}

void DbTableView::fitColumns()
{
    if (!m_autoWidth)
        return;
    if (!isVisible()) {
        m_fitWhenShown = true;
        return;
    }
    m_fitWhenShown = false;
    // A cleared cache, or one of another size, is refilled with -1, and the loop then measures
    // just the visible columns that lack a need.
    if (m_needs.size() != size_t(columnCount()))
        m_needs.assign(size_t(columnCount()), -1);
    std::vector<int> visible;
    std::vector<int> design;
    std::vector<int> need;
    for (int c = 0; c < columnCount(); ++c) {
        if (!column(c).visible)
            continue;
        if (m_needs[c] < 0)
            m_needs[c] = neededWidth(c);
        visible.push_back(c);
        design.push_back(column(c).width);
        need.push_back(m_needs[c]);
    }
    const int available = viewport()->width();
    if (visible.empty() || available <= 0)
        return;
    const std::vector<int> widths = fittedWidths(design, need, available);
    // The widths are numbered by place among the visible columns, so visible[i] leads back to the
    // column itself.
    for (size_t i = 0; i < visible.size(); ++i)
        titles()->resizeSection(visible[i], widths[i]);
}

int DbTableView::bandWidth(int band) const
{
    int w = 0;
    for (int c = 0; c < columnCount(); ++c)
        if (column(c).band == band && !isColumnHidden(c))
            w += columnWidth(c);
    return w;
}

void DbTableView::resizeEvent(QResizeEvent *event)
{
    QueryView::resizeEvent(event);
    fitColumns();
}

void DbTableView::measureAgain()
{
    m_needs.clear();
    fitColumns();
}

void DbTableView::changeEvent(QEvent *event)
{
    QueryView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        measureAgain();
}

void DbTableView::showEvent(QShowEvent *event)
{
    QueryView::showEvent(event);
    // isVisible() is already true when the show event arrives, so the postponed fit goes through.
    if (m_fitWhenShown)
        fitColumns();
}

void DbTableView::paintEvent(QPaintEvent *event)
{
    QueryView::paintEvent(event);
    if (queryModel()->rowCount() > 0)
        return;
    // A scrolling view draws its contents on the viewport, so the painter must open there and not
    // on the view.
    QPainter p(viewport());
    p.setPen(look::buttonShadow);
    p.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
               GridLocalizer::instance().text(QStringLiteral("scxGridNoDataInfoText"), tr("<Sem dados para exibir>")));
}

} // namespace kui
