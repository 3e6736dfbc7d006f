#include "ui/DbTableView.h"

#include "ui/GridCellDelegate.h"
#include "ui/GridHeaderView.h"
#include "ui/GridLocalizer.h"
#include "ui/Guard.h"
#include "ui/Look.h"
#include "ui/QueryTableModel.h"

#include <QPainter>
#include <QScrollBar>

namespace kui {

DbTableView::DbTableView(QWidget *parent) : QueryView(parent)
{
    setFont(look::gridFont());
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(QFontMetrics(look::gridFont()).height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    titles()->sortIndicator = [this](int section) { return sortOrder(section); };
    titles()->bandOf = [this](int section) { return section < columnCount() ? column(section).band : -1; };
    titles()->setFont(look::gridFont());
    connect(titles(), &QHeaderView::sectionClicked, this, &DbTableView::headerClicked);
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
    titles()->setSectionResizeMode(on ? QHeaderView::Fixed : QHeaderView::Interactive);
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    fitColumns();
}

void DbTableView::setColumns(const QList<GridColumn> &columns)
{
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
    const SortIndicator was = sortOrder(column);
    for (SortIndicator &s : m_sort)
        s = SortIndicator::None;
    setSortOrder(column, was == SortIndicator::Ascending ? SortIndicator::Descending : SortIndicator::Ascending);
}

void DbTableView::columnsApplied()
{
    for (int c = 0; c < columnCount(); ++c) {
        setColumnHidden(c, !column(c).visible);
        titles()->resizeSection(c, column(c).width);
    }
    fitColumns();
}

void DbTableView::fitColumns()
{
    if (!m_autoWidth)
        return;
    int designed = 0;
    int last = -1;
    for (int c = 0; c < columnCount(); ++c) {
        if (!column(c).visible)
            continue;
        designed += column(c).width;
        last = c;
    }
    const int available = viewport()->width();
    if (designed <= 0 || available <= 0)
        return;
    int used = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (!column(c).visible)
            continue;
        const int w = c == last ? available - used : column(c).width * available / designed;
        titles()->resizeSection(c, w);
        used += w;
    }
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

void DbTableView::paintEvent(QPaintEvent *event)
{
    QueryView::paintEvent(event);
    if (queryModel()->rowCount() > 0)
        return;
    QPainter p(viewport());
    p.setPen(look::buttonShadow);
    p.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
               GridLocalizer::instance().text(QStringLiteral("scxGridNoDataInfoText"), tr("<Sem dados para exibir>")));
}

} // namespace kui
