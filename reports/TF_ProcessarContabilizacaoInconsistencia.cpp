/*
 * Lists accounting inconsistencies in a grid and prints them as a report, with one query,
 * Q_Inconsistencia, feeding both. The constructor builds the toolbar button, the grid and the
 * report, and then sets their texts; FormCreate reads the company name and the period and opens
 * the query. Query notifications and column resizes keep the row count placed under the first
 * column. Printing lays the report out, and its before-print event copies the two strings into the
 * page heading. The caller reopens the query before it tests for rows and shows the window, so
 * both see current data.
 */
#include "reports/TF_ProcessarContabilizacaoInconsistencia.h"

#include "report/ReportPrinter.h"

#include "boundary/U_KERVO.h"

#include "format/DisplayFormat.h"
#include "ui/DataSource.h"
#include "ui/DbTableView.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Look.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>

using namespace krep;

// The destructor resets this pointer, so code that holds the window through it sees null once the
// window is gone.
TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

// Lines of the report: 0.75 point.
constexpr double lineWeight = 0.75 * 25.4 / 72.0;

QFont arial(double points, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Builds an item from the trailing arguments, places it in the report's unit (millimetres here)
// and hands its ownership to the band. The returned pointer is for further settings and must not
// be deleted.
template<class T, class... Args>
T *placeItemAt(Band *band, double left, double top, double width, double height, Args &&...args)
{
    auto item = std::make_unique<T>(std::forward<Args>(args)...);
    item->setGeometry(left, top, width, height);
    return band->add(std::move(item));
}

// A caption that sizes itself to its text (a fixed width would cut the last letter in
// a font a little wider than the design's).
ReportLabel *label(Band *band, const QString &name, const QString &caption, double left, double top, const QFont &font,
                   Qt::Alignment alignment = Qt::AlignLeft, double width = 0)
{
    auto *item = placeItemAt<ReportLabel>(band, left, top, width, 0, name, caption);
    item->setFont(font);
    item->setAlignment(alignment);
    item->setAutoSize(true);
    return item;
}

// The box has no height because the shape is a horizontal line; its thickness comes from the pen,
// 0.75 * 25.4 / 72, or about 0.265 mm.
void line(Band *band, const QString &name, double left, double top, double width)
{
    auto *item = placeItemAt<ReportShape>(band, left, top, width, 0, name, ReportShape::Kind::HorizontalLine);
    item->setPenWidth(lineWeight);
}

// The height of 3.704 equals that of the detail band, so a field fills one row of the report
// exactly; a change to one needs the same change in the other.
ReportDataText *dbText(Band *band, const QString &name, const QString &field, double left, double width,
                       Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *item = placeItemAt<ReportDataText>(band, left, 0, width, 3.704, name, field);
    item->setFont(arial(8));
    item->setAlignment(alignment);
    return item;
}

// The column's name joins the view's name and the field, so DATA gives cxGrid1DBTableView1DATA.
// The caption is left out because translateTexts sets it and sets it again when the language
// changes.
kui::GridColumn gridColumn(const QString &field, int width)
{
    kui::GridColumn c;
    c.name = QStringLiteral("cxGrid1DBTableView1") + field;
    c.fieldName = field;
    c.width = width;
    c.headerAlignment = Qt::AlignCenter;
    return c;
}

} // namespace

// The report is declared after the query and its row source in the class, so it is destroyed
// before them and does not outlive the data it reads.
TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent), Q_Inconsistencia(QStringLiteral("Data_Base")),
      m_report(std::make_unique<Report>(Unit::Millimetres))
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // The grid shows the alias DESCRICAO, cut to 250 characters, while the report prints the full
    // DESCRICAO_ERRO that i.* brings along. An error text of 400 characters is therefore shortened
    // on screen but whole on paper.
    Q_Inconsistencia.setSql(QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao from "
                                           "kervo_fis.inconsistencia_contabilizacao i order by i.data, i.especie"));
    DS_Inconsistencia = new kui::DataSource(&Q_Inconsistencia, this);
    DS_Inconsistencia->setAutoEdit(false);

    ToolButton1 = ToolBar1->addDivider(QStringLiteral("ToolButton1"), 8);
    B_Imprime = new kui::SpeedButton(this);
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));
    const kui::icons::Glyph print = kui::icons::glyph(QStringLiteral("document-print"));
    B_Imprime->setGlyph(print.normal, print.disabled);
    ToolBar1->addButton(B_Imprime);
    kui::connectGuarded(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(B_Imprime); });

    buildGrid();
    buildReport();
    // Resizing can reach placeFooter through resizeEvent, and that uses the grid and its footer
    // label, so the size is set after buildGrid.
    setClientSize(885, 560);
    // Comes last because it reaches into the button, the grid columns and the report's labels,
    // which must all exist by then.
    translateTexts();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // The global is cleared just when it points to this window, so destroying one instance leaves
    // a pointer to another untouched.
    if (F_ProcessarContabilizacaoInconsistencia == this)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
}

void TF_ProcessarContabilizacaoInconsistencia::buildGrid()
{
    cxGrid1DBTableView1 = new kui::DbTableView(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setReadOnly(true);
    cxGrid1DBTableView1->setDataSource(DS_Inconsistencia);
    // The order of these columns is a contract with translateTexts, which gives out the captions
    // by index, and with placeFooter, which takes column 0 to be the company.
    cxGrid1DBTableView1->setColumns(
        {gridColumn(QStringLiteral("CODIGO_EMPRESA"), 76), gridColumn(QStringLiteral("DATA"), 74),
         gridColumn(QStringLiteral("CHAVE"), 69), gridColumn(QStringLiteral("ESPECIE"), 126),
         gridColumn(QStringLiteral("DOCUMENTO"), 146), gridColumn(QStringLiteral("DESCRICAO"), 300)});
    // The description takes the rest of the width.
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);

    // The footer: the count of rows under the company column.
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("cxGrid1Footer"));
    // The 8 extra pixels leave room for the label's frame and for a gap of 2 pixels above and
    // below it, which placeFooter applies. With a font 14 pixels high the footer is 22 and the
    // label 18.
    footer->setFixedHeight(QFontMetrics(kui::look::gridFont()).height() + 8);
    footer->setAutoFillBackground(true);
    QPalette p = footer->palette();
    p.setColor(QPalette::Window, kui::look::gridHeader);
    footer->setPalette(p);
    // The label is in no layout: placeFooter sets its geometry by hand, since it has to follow the
    // first column and not the width of the footer.
    cxGrid1Footer = new QLabel(footer);
    cxGrid1Footer->setFont(kui::look::gridFont());
    cxGrid1Footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid1Footer->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto *grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("cxGrid1"));
    auto *stack = new QVBoxLayout(grid);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(cxGrid1DBTableView1, 1);
    stack->addWidget(footer);
    // The cast is unchecked, so the base form's layout must be a box layout. The stretch of 1
    // gives the grid the height that the toolbar leaves.
    static_cast<QBoxLayout *>(layout())->addWidget(grid, 1);

    // The position is worked out again along with the text, because a change in the query can also
    // change the columns that the label is aligned to.
    const auto refresh = [this] {
        cxGrid1Footer->setText(footerText());
        placeFooter();
    };
    kui::connectGuarded(Q_Inconsistencia.notifier(), &kdb::QueryNotifier::stateChanged, this, refresh);
    kui::connectGuarded(Q_Inconsistencia.notifier(), &kdb::QueryNotifier::layoutChanged, this, refresh);
    kui::connectGuarded(cxGrid1DBTableView1->horizontalHeader(), &QHeaderView::sectionResized, this,
                        [this] { placeFooter(); });
}

QString TF_ProcessarContabilizacaoInconsistencia::footerText() const
{
    // A closed query counts as 0 rows, so the footer has a text before the first opening and
    // between a close and an open.
    const int rows = Q_Inconsistencia.isOpen() ? Q_Inconsistencia.recordCount() : 0;
    return kui::formatFloat(rows, QStringLiteral("Total:,0"));
}

void TF_ProcessarContabilizacaoInconsistencia::placeFooter()
{
    // columnViewportPosition counts from inside the view's frame, while the label's parent starts
    // at the outer edge, so the frame width is added. With a frame of 1 and the first column at 0
    // and 76 wide, the label starts at 1 and is 76 wide.
    const int left = cxGrid1DBTableView1->frameWidth() + cxGrid1DBTableView1->columnViewportPosition(0);
    cxGrid1Footer->setGeometry(left, 2, cxGrid1DBTableView1->columnWidth(0),
                               cxGrid1Footer->parentWidget()->height() - 4);
}

void TF_ProcessarContabilizacaoInconsistencia::resizeEvent(QResizeEvent *event)
{
    TF_Single_Form5::resizeEvent(event);
    kui::guarded(this, [this] { placeFooter(); });
}

// Sets the page and the data source before the bands are added. With 6.35 mm taken off each side,
// a page 210.079 wide leaves 197.379 between the margins; the description, the rightmost field,
// ends at 107.95 + 85.461 = 193.411.
void TF_ProcessarContabilizacaoInconsistencia::buildReport()
{
    Relatorio = m_report.get();
    Relatorio->page().setPaperSize(QSizeF(210.079, 296.863));
    Relatorio->page().setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    Relatorio->setFont(arial(10));
    Relatorio->options() = ReportOptions{true, true, true};
    Q_Relatorio.setQuery(&Q_Inconsistencia);
    Relatorio->setDataSource(&Q_Relatorio);
    buildReportHeader();
    buildReportDetail();
    buildReportFooter();
    // The callback captures this window, which owns the report, so the pointer stays valid
    // whenever a layout runs.
    Relatorio->beforePrint = [this](Report &) { RelatorioBeforePrint(this); };
}

// Labels made here with an empty caption get their text from translateTexts, which finds them by
// band and item name; those names must stay the same in both places.
void TF_ProcessarContabilizacaoInconsistencia::buildReportHeader()
{
    Band *header = Relatorio->addBand(BandKind::PageHeader, QStringLiteral("ppHeaderBand1"), 38.1);
    ppLabel1 =
        label(header, QStringLiteral("ppLabel1"), QString(), 99.748, 11.377, arial(14, true), Qt::AlignRight, 97.102);
    line(header, QStringLiteral("ppLine1"), 0.265, 18.256, 202.142);
    const QFont italic = arial(9, false, true);
    label(header, QStringLiteral("ppLabel2"), QString(), 0.794, 20.638, italic);
    // The company and the period start as a dash and are filled at each layout, because their
    // values are not known until FormCreate has run.
    pplbEmpresa =
        placeItemAt<ReportLabel>(header, 15.61, 20.638, 113.242, 0, QStringLiteral("pplbEmpresa"), QStringLiteral("-"));
    pplbEmpresa->setFont(italic);
    label(header, QStringLiteral("ppLabel3"), QString(), 2.117, 25.4, italic);
    pplbPeriodo =
        placeItemAt<ReportLabel>(header, 15.61, 25.4, 67.733, 0, QStringLiteral("pplbPeriodo"), QStringLiteral("-"));
    pplbPeriodo->setFont(italic);
    // These two rules enclose the row of column captions: the captions start at 33.338, between
    // 32.808 and 37.306.
    line(header, QStringLiteral("ppLine2"), 0, 32.808, 202.142);
    line(header, QStringLiteral("ppLine3"), 0, 37.306, 202.142);
    const struct
    {
        const char *name;
        double left;
    } captions[] = {{"ppLabel5", 0.794},  {"ppLabel4", 13.229}, {"ppLabel8", 40.217},
                    {"ppLabel6", 49.477}, {"ppLabel7", 86.519}, {"ppLabel9", 107.95}};
    // The left positions follow the fields in buildReportDetail, so moving a field means moving
    // its caption: the date, for example, is at 13.229 in both. The key's caption starts further
    // right than its field because that field is right-aligned and ends at 30.956 + 17.463 =
    // 48.419.
    for (const auto &c : captions)
        label(header, QString::fromLatin1(c.name), QString(), c.left, 33.338, arial(8));
}

void TF_ProcessarContabilizacaoInconsistencia::buildReportDetail()
{
    Band *detail = Relatorio->addBand(BandKind::Detail, QStringLiteral("ppDetailBand1"), 3.704);
    dbText(detail, QStringLiteral("ppDBText5"), QStringLiteral("CODIGO_EMPRESA"), 0.529, 11.113, Qt::AlignRight);
    dbText(detail, QStringLiteral("ppDBText4"), QStringLiteral("DATA"), 13.229, 16.933);
    dbText(detail, QStringLiteral("ppDBText8"), QStringLiteral("CHAVE"), 30.956, 17.463, Qt::AlignRight);
    dbText(detail, QStringLiteral("ppDBText6"), QStringLiteral("ESPECIE"), 49.213, 35.983);
    dbText(detail, QStringLiteral("ppDBText12"), QStringLiteral("DOCUMENTO"), 86.519, 20.638);
    ppDBMemo1 = placeItemAt<ReportMemo>(detail, 107.95, 0, 85.461, 3.704, QStringLiteral("ppDBMemo1"),
                                        QStringLiteral("DESCRICAO_ERRO"));
    ppDBMemo1->setFont(arial(8));
    // The description may need several lines, so the memo grows past its design height; the wrap
    // mode also lets it break a long run of characters that has no space in it.
    ppDBMemo1->setStretch(true);
    ppDBMemo1->setWrapMode(WrapMode::WordOrAnywhere);
}

void TF_ProcessarContabilizacaoInconsistencia::buildReportFooter()
{
    Band *footer = Relatorio->addBand(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 5.027);
    line(footer, QStringLiteral("ppLine6"), 0, 0, 202.142);
    label(footer, QStringLiteral("ppLabel28"), QString(), 0, 0.529, arial(9));
    label(footer, QStringLiteral("ppLabel29"), QString(), 138.377, 0.529, arial(9));
    // The date and the page number are given no width or height, because they size themselves to
    // the text they print.
    ppSystemVariable5 = placeItemAt<ReportSystemData>(footer, 153.723, 0.529, 0, 0, QStringLiteral("ppSystemVariable5"),
                                                      ReportSystemData::Kind::Date);
    ppSystemVariable5->setFont(arial(9));
    ppSystemVariable5->setAutoSize(true);
    label(footer, QStringLiteral("ppLabel30"), QString(), 178.859, 0.529, arial(9));
    ppSystemVariable6 = placeItemAt<ReportSystemData>(footer, 194.998, 0.529, 0, 0, QStringLiteral("ppSystemVariable6"),
                                                      ReportSystemData::Kind::PageNumber);
    ppSystemVariable6->setFont(arial(9));
    ppSystemVariable6->setAlignment(Qt::AlignRight);
    ppSystemVariable6->setAutoSize(true);
}

// Runs from the constructor and again on each language change, so it sets fixed texts and leaves
// alone the company and period values, which are data.
void TF_ProcessarContabilizacaoInconsistencia::translateTexts()
{
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setHint(tr("Imprimir o relatório"));
    const QString captions[] = {tr("Empresa"), tr("Data"),      tr("Chave"),
                                tr("Espécie"), tr("Documento"), tr("Descrição")};
    for (int i = 0; i < 6; ++i)
        cxGrid1DBTableView1->setColumnCaption(i, captions[i]);
    Relatorio->setTitle(tr("Relação Inconsistências Contabilização"));
    ppLabel1->setCaption(tr("Relação Inconsistências Contabilização"));
    const struct
    {
        const char *band;
        const char *name;
        QString caption;
    } texts[] = {
        {"ppHeaderBand1", "ppLabel2", tr("Empresa:")},
        {"ppHeaderBand1", "ppLabel3", tr("Período:")},
        {"ppHeaderBand1", "ppLabel5", tr("Empresa")},
        {"ppHeaderBand1", "ppLabel4", tr("Data")},
        {"ppHeaderBand1", "ppLabel8", tr("Chave")},
        {"ppHeaderBand1", "ppLabel6", tr("Espécie")},
        {"ppHeaderBand1", "ppLabel7", tr("Documento")},
        {"ppHeaderBand1", "ppLabel9", tr("Descrição")},
        {"ppFooterBand1", "ppLabel28", tr("Kervo - Sistemas Corporativos - RB")},
        {"ppFooterBand1", "ppLabel29", tr("Emissão:")},
        {"ppFooterBand1", "ppLabel30", tr("Pag.:")},
    };
    // Both the lookup and the cast rely on this table: each name must exist in its band and belong
    // to a ReportLabel, as nothing checks either.
    for (const auto &t : texts)
        static_cast<ReportLabel *>(Relatorio->band(QString::fromLatin1(t.band))->item(QString::fromLatin1(t.name)))
            ->setCaption(t.caption);
}

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    translateTexts();
}

// The period has the server's current date at both ends, joined by " a ". The two strings are read
// once here, so each printing from this window shows the same heading, even after the query is
// reopened.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject *Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    sEmpresaContabil = NomeDaEmpresa(EmpresaAtual().toDouble());
    const QString format = QStringLiteral("dd/mm/yyyy");
    sPeriodoContabil = kui::formatDateTime(DataHoraServidor().toQDateTime(), format) + QStringLiteral(" a ") +
                       kui::formatDateTime(DataHoraServidor().toQDateTime(), format);
    Q_Inconsistencia.open();
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
}

bool TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject *)
{
    // The layout is finished before printDocument is called, so the pages are made even if the
    // user then cancels.
    return printDocument(Relatorio->layout(), this);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(QObject *)
{
    pplbEmpresa->setCaption(sEmpresaContabil);
    pplbPeriodo->setCaption(sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::reopenInconsistencies()
{
    // FormCreate has already opened the query, so it is closed first to make the select run again
    // and pick up rows written since.
    Q_Inconsistencia.close();
    Q_Inconsistencia.open();
}

bool TF_ProcessarContabilizacaoInconsistencia::hasInconsistencies()
{
    // A closed query answers false without being asked whether it is empty.
    return Q_Inconsistencia.isOpen() && !Q_Inconsistencia.isEmpty();
}

void TF_ProcessarContabilizacaoInconsistencia::showInconsistencies()
{
    showModal();
}
