/*
 * Sets up a query view as a classic grid and derives its columns from the query's fields when none
 * were given. The base class calls dataSetLaidOut(), which leads to buildColumnsFromFields();
 * setGridColumns() switches that off for good. The selected-column methods count visible columns
 * only, while the view and its model use logical columns, so they translate between the two.
 */
#include "ui/DbGrid.h"

#include "ui/DataSource.h"
#include "ui/GridCellDelegate.h"
#include "ui/GridHeaderView.h"
#include "ui/Look.h"
#include "ui/QueryTableModel.h"

#include "db/Query.h"

#include <QPainter>
#include <QPainterPath>

namespace kui {

namespace {

// The narrow column at the left whose triangle marks the current record.
class IndicatorHeader : public QHeaderView
{
public:
    explicit IndicatorHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setFixedWidth(12);
    }

protected:
    void paintSection(QPainter *p, const QRect &rect, int logicalIndex) const override
    {
        p->fillRect(rect, look::buttonFace);
        p->setPen(look::buttonShadow);
        p->drawLine(rect.topRight(), rect.bottomRight());
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
        // The cast relies on the header's parent being the item view it belongs to.
        const auto *view = static_cast<const QAbstractItemView *>(parentWidget());
        if (view->currentIndex().row() != logicalIndex)
            return;
        const QPoint c = rect.center();
        QPainterPath path;
        path.moveTo(c.x() - 2, c.y() - 4);
        path.lineTo(c.x() + 2, c.y());
        path.lineTo(c.x() - 2, c.y() + 4);
        path.closeSubpath();
        p->fillPath(path, Qt::black);
    }
};

// A field's own display width, in characters, comes first: 10 characters of 7 pixels give 10 * 7 +
// 8 = 78. Otherwise the type decides, and the default leaves room for the field name but never
// less than 64.
int widthFor(const kdb::Field &f, const QFontMetrics &fm)
{
    if (f.displayWidth > 0)
        return f.displayWidth * fm.averageCharWidth() + 8;
    switch (f.dataType()) {
    case kdb::FieldType::Float: return 72;
    case kdb::FieldType::DateTime: return fm.horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 10;
    default: return std::max(64, fm.horizontalAdvance(f.fieldName()) + 16);
    }
}

} // namespace

DbGrid::DbGrid(QWidget *parent) : QueryView(parent)
{
    auto *indicator = new IndicatorHeader(this);
    setVerticalHeader(indicator);
    indicator->setDefaultSectionSize(fontMetrics().height() + 5);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    cellDelegate()->alternateRows = false;
    cellDelegate()->selectWholeRow = false;
    titles()->background = look::buttonFace;
    setReadOnly(false);
    connect(titles(), &QHeaderView::sectionClicked, this, &DbGrid::titleClicked);
}

void DbGrid::setGridColumns(const QList<GridColumn> &columns)
{
    m_autoColumns = false;
    setColumns(columns);
}

void DbGrid::buildColumnsFromFields()
{
    kdb::Query *q = dataSource() && dataSource()->isActive() ? dataSource()->dataSet() : nullptr;
    if (!m_autoColumns || !q)
        return;
    QStringList names;
    for (int i = 0; i < q->fieldCount(); ++i)
        names << q->field(i).fieldName();
    // A new layout with the same names in the same order keeps the present columns; only names are
    // compared.
    if (names == m_autoFieldNames)
        return;
    m_autoFieldNames = names;
    QList<GridColumn> cols;
    for (int i = 0; i < q->fieldCount(); ++i) {
        const kdb::Field &f = q->field(i);
        GridColumn c;
        c.name = f.fieldName();
        c.fieldName = f.fieldName();
        c.caption = f.displayLabel.isEmpty() ? f.fieldName() : f.displayLabel;
        c.width = widthFor(f, fontMetrics());
        c.visible = f.visible;
        cols << c;
    }
    setColumns(cols);
}

int DbGrid::fieldCount() const
{
    int n = 0;
    for (int c = 0; c < columnCount(); ++c)
        n += isColumnHidden(c) ? 0 : 1;
    return n;
}

// Counts the visible columns before the current one: with column 1 hidden, logical column 3 is
// index 2. Without a current cell the result is 0.
int DbGrid::selectedIndex() const
{
    const int logical = currentIndex().column();
    int visible = 0;
    for (int c = 0; c < logical; ++c)
        visible += isColumnHidden(c) ? 0 : 1;
    return logical < 0 ? 0 : visible;
}

void DbGrid::setSelectedIndex(int index)
{
    int visible = -1;
    for (int c = 0; c < columnCount(); ++c) {
        // The count advances only on visible columns, since a hidden one ends the test before the
        // increment. With column 1 hidden, index 2 reaches logical column 3; an index beyond the
        // visible columns changes nothing.
        if (isColumnHidden(c) || ++visible != index)
            continue;
        // With no current row the first one is taken; the check below covers an empty model.
        const int row = std::max(0, currentIndex().row());
        if (row < queryModel()->rowCount())
            selectionModel()->setCurrentIndex(queryModel()->index(row, c), QItemSelectionModel::ClearAndSelect);
        return;
    }
}

} // namespace kui
