/*
 * Builds a printed listing from the columns of an on-screen grid. Each CriaRelatorio overload
 * reduces its grid to a list of names, captions, fields and widths, and criaRelatorio ties the
 * query to m_rows before it adds the columns, since measuring a column already reads the rows.
 * addColumn places a caption and a data text as a pair with the same left, width and alignment,
 * then tests the pair against the page and turns the page if needed. A null grid, or one without a
 * query, adds no columns.
 */
#include "reports/TF_Listagem5.h"

#include "report/LayoutContext.h"
#include "report/ReportDataText.h"
#include "report/ReportLabel.h"
#include "report/TextMeasure.h"

#include "ui/DataSource.h"
#include "ui/DbGrid.h"
#include "ui/DbTableView.h"
#include "ui/GridHeaderView.h"

#include "db/Query.h"

#include <algorithm>
#include <cmath>

using namespace krep;

TF_Listagem5 *F_Listagem5 = nullptr;

namespace {

// How far the emission and page items move when the page turns landscape.
constexpr double landscapeShift = 328;
// The bands' width on a landscape page, in the report's pixels.
constexpr double landscapeWidth = 1047;

} // namespace

TF_Listagem5::TF_Listagem5(QWidget *parent) : TF_Relatorio_Default5(parent)
{
    QRBand2->setHeight(66);
    QRLabel1->setTop(40);
    QRImage1->setHeight(61);
    QRShape2->setEnabled(false);

    QRBand4->setFrameTop(true);
    // The casts give the braced list a single element type; items of different classes would not
    // compile in this loop.
    for (ReportItem *item : {static_cast<ReportItem *>(QRLabel4), static_cast<ReportItem *>(QRLabel5),
                             static_cast<ReportItem *>(QRSysData1), static_cast<ReportItem *>(QRLabel6),
                             static_cast<ReportItem *>(QRSysData2), static_cast<ReportItem *>(ShapeRodape)})
        item->setTop(4);
    QRLabel5->setLeft(393);
    QRSysData1->setLeft(451);
    ShapeRodape->setEnabled(false);

    ColumnHeaderBand1 = QuickRep->addBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 20);
    ColumnHeaderBand1->setBackground(QColor(0xC0, 0xC0, 0xC0));
    DetailBand1 = QuickRep->addBand(BandKind::Detail, QStringLiteral("DetailBand1"), 17);
    DetailBand1->setBackground(Qt::white);
}

TF_Listagem5::~TF_Listagem5()
{
    // The global is cleared only if it still points here, so destroying an older listing leaves a
    // newer one reachable.
    if (F_Listagem5 == this)
        F_Listagem5 = nullptr;
}

QList<TF_Listagem5::ListedColumn> TF_Listagem5::columnsOf(const kui::QueryView *grid, bool visibleOnly)
{
    QList<ListedColumn> listed;
    const QHeaderView *titles = grid->horizontalHeader();
    // In the order the user sees them, moved columns included.
    for (int visual = 0; visual < grid->columnCount(); ++visual) {
        // Maps a place on screen to the column's own index: if column 2 was dragged to the front,
        // visual 0 gives logical 2.
        const int logical = titles->logicalIndex(visual);
        if (logical < 0 || logical >= grid->columnCount())
            continue;
        const kui::GridColumn &c = grid->column(logical);
        const bool shown = c.visible && !grid->isColumnHidden(logical);
        if (visibleOnly && !shown)
            continue;
        // Qt reports a section size of 0 for a hidden column, so a hidden one that is still listed
        // takes its stored width instead.
        listed.append({c.name, c.caption, c.fieldName, shown ? titles->sectionSize(logical) : c.width});
    }
    return listed;
}

void TF_Listagem5::CriaRelatorio(kui::DbGrid *Grid)
{
    kdb::Query *dataSet = Grid && Grid->dataSource() ? Grid->dataSource()->dataSet() : nullptr;
    criaRelatorio(dataSet, Grid ? columnsOf(Grid, false) : QList<ListedColumn>(), GridKind::Classic);
}

void TF_Listagem5::CriaRelatorio(kui::DbTableView *cxGridTV)
{
    kdb::Query *dataSet = cxGridTV && cxGridTV->dataSource() ? cxGridTV->dataSource()->dataSet() : nullptr;
    criaRelatorio(dataSet, cxGridTV ? columnsOf(cxGridTV, false) : QList<ListedColumn>(), GridKind::View);
}

void TF_Listagem5::CriaRelatorio(BandedView cxGridBDTV)
{
    kui::DbTableView *view = cxGridBDTV.view;
    kdb::Query *dataSet = view && view->dataSource() ? view->dataSource()->dataSet() : nullptr;
    criaRelatorio(dataSet, view ? columnsOf(view, true) : QList<ListedColumn>(), GridKind::View);
}

void TF_Listagem5::criaRelatorio(kdb::Query *dataSet, const QList<ListedColumn> &columns, GridKind kind)
{
    // Both members must be set before the loop: addColumn looks the field up in m_dataSet, and
    // neededWidth walks m_rows.
    m_dataSet = dataSet;
    m_rows.setQuery(dataSet);
    if (!dataSet)
        return;
    QuickRep->setDataSource(&m_rows);
    for (const ListedColumn &column : columns)
        addColumn(column, kind);
}

bool TF_Listagem5::rightJustified(kdb::FieldType type, GridKind kind)
{
    // A date-time from a DbGrid goes left, the same field from a table view goes right. Types not
    // named here go left for both kinds.
    switch (type) {
    case kdb::FieldType::Float: return true;
    case kdb::FieldType::Text:
    case kdb::FieldType::DateTime: return kind == GridKind::View;
    default: return false;
    }
}

void TF_Listagem5::addColumn(const ListedColumn &column, GridKind kind)
{
    // A column without a field of the query has nothing to print and no type to justify
    // by: it is left out.
    const kdb::Field *field = m_dataSet->findField(column.fieldName);
    if (!field)
        return;
    const Qt::Alignment alignment = rightJustified(field->dataType(), kind) ? Qt::AlignRight : Qt::AlignLeft;

    auto *label = ColumnHeaderBand1->place(
        std::make_unique<ReportLabel>(QStringLiteral("QRLabel_") + column.name, column.caption));
    label->setAutoSize(false);
    QFont bold = QuickRep->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(alignment);

    auto *text = DetailBand1->place(
        std::make_unique<ReportDataText>(QStringLiteral("QRDBText_") + column.name, field->fieldName()));
    text->setAutoSize(false);
    text->setDisplayFormat(field->displayFormat);
    // The grid's width, or more where the report's fonts need it: Arial prints wider than the
    // grid's font, and the caption in bold.
    label->setWidth(std::max<double>(column.width, neededWidth(*label, *text)));
    // The data text copies the label's final width and left, so this has to follow the label's
    // setWidth.
    text->setWidth(label->width());
    text->setLeft(label->left());
    text->setAlignment(alignment);

    if (text->right() > QuickRep->bandWidth() && !QuickRep->page().isLandscape())
        turnLandscape();
    // The band width is read again because the page may just have turned. A pair ending at 1060
    // turns a portrait page and is still dropped, as 1060 exceeds 1047; the page then stays
    // landscape.
    if (text->right() > QuickRep->bandWidth()) {
        ColumnHeaderBand1->remove(label);
        DetailBand1->remove(text);
    }
}

// Takes the widest of the caption and the column's printed values, each measured in its own font.
// A need of 120.3 pixels gives 121, and one of 1500 is cut to 1046.
double TF_Listagem5::neededWidth(const ReportLabel &label, ReportDataText &text)
{
    TextMeasure measure;
    LayoutContext context(measure);
    context.unit = QuickRep->unit();
    context.font = QuickRep->font();
    double need = measure.width(label.font(context), label.caption());
    text.bind(&m_rows);
    const QFont font = text.font(context);
    context.row = &m_rows;
    // Reads the whole query once for each column and leaves m_rows past its last row, so later
    // readers must start again with first().
    for (m_rows.first(); !m_rows.atEnd(); m_rows.next())
        need = std::max(need, measure.width(font, text.text(context)));
    // Whole pixels, never past a landscape page: a column too wide for it would be left out.
    return std::min(std::ceil(fromMm(need, context.unit)), landscapeWidth - 1);
}

void TF_Listagem5::turnLandscape()
{
    // Setting the orientation makes addColumn's isLandscape test true, which keeps the shift below
    // from being applied twice. QRLabel5, for one, moves from 393 to 721.
    QuickRep->page().setOrientation(PageSetup::Orientation::Landscape);
    for (ReportItem *item : {static_cast<ReportItem *>(QRLabel5), static_cast<ReportItem *>(QRSysData1),
                             static_cast<ReportItem *>(QRLabel6), static_cast<ReportItem *>(QRSysData2)})
        item->setLeft(item->left() + landscapeShift);
}
