/*
 * Lays out a shift's vehicle movements as a sectioned A4 landscape report and hands it to a
 * preview or a PDF file. The constructor builds the bands once, with empty value labels; load()
 * then stores the choice, copies the statement's rows into memory and fills the header and footer.
 * The bands reach the current rows through one row source and the section titles reach the choice
 * by reference, so another load() needs no rebuilding. load() has to come before Preview() or
 * savePdf(), the order relatorioTurno() follows after its dialog is confirmed.
 */
#include "gatehouse/ShiftReport.h"

#include "gatehouse/MovementFields.h"
#include "gatehouse/ReportParts.h"

#include "gatehouse/MovementStatements.h"
#include "gatehouse/ShiftStatements.h"
#include "gatehouse/U_Turno.h"
#include "reports/TF_Preview.h"

#include "boundary/U_KERVO.h"

#include "report/PdfExport.h"
#include "report/ReportDataText.h"
#include "report/ReportMemo.h"
#include "report/ReportShape.h"
#include "report/ReportSystemData.h"

#include "db/Query.h"
#include "export/SheetExport.h"
#include "ui/MessageBoxes.h"
#include "ui/WaitCursor.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

using namespace krep;
using namespace gatereport;

namespace {

// The right edge of the totals' captions; their numbers end at the right margin.
constexpr double totalCaptionRight = 262.0;
using movement::dateTimeFormat;

// The context must stay equal to the one in the QT_TRANSLATE_NOOP marks below: the marks only
// register the texts for translation, and the lookup happens here at run time. A text without a
// translation comes back as it stands in the source.
QString shiftText(const char *source)
{
    return QCoreApplication::translate("TShiftReport", source);
}

// A caption in the active language, sized to its text; a right-aligned one keeps its right
// edge, so that a longer translation grows leftwards.
ReportLabel *caption(Band *band, const char *name, const char *source, QRectF box, const QFont &f,
                     Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *item = placeAt<ReportLabel>(band, box.left(), box.top(), box.width(), box.height(), QString::fromLatin1(name),
                                      shiftText(source));
    item->setFont(f);
    item->setAlignment(alignment);
    item->setAutoSize(true);
    return item;
}

// A value the report fills before it is laid out, cut to its box.
ReportLabel *value(Band *band, const char *name, QRectF box, const QFont &f)
{
    auto *item =
        placeAt<ReportLabel>(band, box.left(), box.top(), box.width(), box.height(), QString::fromLatin1(name));
    item->setFont(f);
    return item;
}

// A section's title: the moment of the shift it speaks of is part of it. Empty for a number
// that names no section.
QString sectionTitle(qint64 section, const ShiftChoice &choice)
{
    // Indexed by section number minus one, so the order has to follow the numbers the statement
    // gives its branches, which start at 1. The first and last titles hold one placeholder, the
    // two middle ones hold two.
    static const char *const titles[ShiftStatements::sectionCount] = {
        QT_TRANSLATE_NOOP("TShiftReport", "Veículos no pátio no início do turno (%1)"),
        QT_TRANSLATE_NOOP("TShiftReport", "Entradas durante o turno (%1 a %2)"),
        QT_TRANSLATE_NOOP("TShiftReport", "Saídas durante o turno (%1 a %2)"),
        QT_TRANSLATE_NOOP("TShiftReport", "Veículos no pátio no fim do turno (%1)"),
    };
    // Keeps the index below within the table: 0 would read before its first entry, and a number
    // above the count past its last.
    if (section < 1 || section > ShiftStatements::sectionCount)
        return {};
    const QString start = choice.period.start.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const QString end = choice.period.end.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const QString title = shiftText(titles[section - 1]);
    if (section == ShiftStatements::InsideAtStart)
        return title.arg(start);
    if (section == ShiftStatements::InsideAtEnd)
        return title.arg(end);
    // Both moments are filled in one call, start into %1 and end into %2. A shift from 06:00 to
    // 14:00 gives section 2 both times, while section 1 returned above with 06:00 alone and
    // section 4 with 14:00 alone.
    return title.arg(start, end);
}

// The section's title over its rows, from the SECAO column.
class SectionTitle : public ReportText
{
public:
    SectionTitle(const QString &name, const ShiftChoice &choice) : ReportText(name), m_choice(choice)
    {
        m_field.setFieldName(QStringLiteral("SECAO"));
    }

    void bind(const RowSource *source) override { m_field.bind(source, name()); }

    // Worked out at layout time from the section number of the row in the context, so a single
    // item serves all the sections.
    QString text(const LayoutContext &context) const override
    {
        return sectionTitle(m_field.value(context).toInteger(), m_choice);
    }

private:
    // A reference to the report's own m_choice, not a copy: the item is created in the
    // constructor, before load() has a choice to give, and sees whatever load() assigns later. The
    // TShiftReport must therefore outlive its bands' use and stay where it is in memory, which its
    // deleted copying ensures.
    const ShiftChoice &m_choice;
    FieldBinding m_field;
};

// "Total de (1) - FRIGORÍFICO SUL:", from the company of the group's last row.
class CompanyTotalCaption : public ReportDataText
{
public:
    using ReportDataText::ReportDataText;

    // The base class supplies the company's description from the bound field; only the translated
    // wording is put around it here, so a translation may place the name elsewhere in the
    // sentence.
    QString text(const LayoutContext &context) const override
    {
        return shiftText(QT_TRANSLATE_NOOP("TShiftReport", "Total de %1:")).arg(ReportDataText::text(context));
    }
};

// The columns of a movement line, each heading over its field. Plates and date-times fit
// on one line; the vehicle, the driver and the company wrap, so that nothing of them is cut.
struct ShiftColumn
{
    // The name of the heading's item in the page header; caption is its untranslated text, passed
    // through shiftText() when the heading is made.
    const char *heading;
    const char *caption;
    // A column name of the shift statement, used both as the binding and as the name of the item
    // in the detail band. Renaming the column in the statement means renaming it here.
    const char *field;
    double left;
    double width;
    bool wraps;
};

// Positions are in millimetres and must not overlap: the first column ends at 0.8 + 17.0 = 17.8,
// before the next begins at 19.0, and the last ends at 262.5 + 21.5 = 284.0, just inside the
// printable 284.3.
constexpr ShiftColumn shiftColumns[] = {
    {"ppColPlaca", QT_TRANSLATE_NOOP("TShiftReport", "Placa"), "PLACA_VEICULO", 0.8, 17.0, false},
    {"ppColPlacaCavalo", QT_TRANSLATE_NOOP("TShiftReport", "Placa Cavalo"), "PLACA_CAVALO", 19.0, 17.0, false},
    {"ppColVeiculo", QT_TRANSLATE_NOOP("TShiftReport", "Veículo"), "DESC_VEICULO", 37.5, 72.0, true},
    {"ppColMotorista", QT_TRANSLATE_NOOP("TShiftReport", "Motorista"), "DESCRICAO_MOTORISTA", 111.0, 62.0, true},
    {"ppColEmpresa", QT_TRANSLATE_NOOP("TShiftReport", "Empresa"), "DESC_EMPRESA", 174.5, 64.0, true},
    {"ppColEntrada", QT_TRANSLATE_NOOP("TShiftReport", "Entrada"), "DATA_ENTRADA", 240.0, 21.5, false},
    {"ppColSaida", QT_TRANSLATE_NOOP("TShiftReport", "Saída"), "DATA_SAIDA", 262.5, 21.5, false},
};

// Leaves 0.3 below the header's last line, drawn at 32.7. Moving the lines or the headings down
// means raising this too.
constexpr double headerHeight = 33.0;
constexpr double rowTop = 0.3;
constexpr double rowHeight = 3.0;

} // namespace

TShiftReport::TShiftReport() : ppRows(QStringList{}), m_report(std::make_unique<Report>(Unit::Millimetres))
{
    ppReport1 = m_report.get();
    ppReport1->setTitle(QStringLiteral("Turno"));
    // The paper is given upright and turned by the orientation. With 6.35 at each side, 297 - 12.7
    // leaves 284.3 across, the value of printableWidth that right-aligned items and lines are
    // measured from; the margins and that constant have to change together.
    ppReport1->page().setPaperSize(QSizeF(210, 297));
    ppReport1->page().setOrientation(PageSetup::Orientation::Landscape);
    ppReport1->page().setMargins(QMarginsF(6.35, 6.35, 6.35, 6.35));
    ppReport1->setFont(arial(10));
    ppReport1->options() = ReportOptions{true, true, true};
    // The report keeps the address of the member, so readRows() may assign new contents to ppRows
    // but the object itself has to remain the same one.
    ppReport1->setDataSource(&ppRows);
    buildHeader();
    buildGroups();
    buildDetail();
    buildFooter();
}

TShiftReport::~TShiftReport() = default;

// Three horizontal lines divide the header: logo and title above 15.3, the shift's data between
// 15.3 and 27.9, the column headings between 27.9 and 32.7. The helpers called in between use
// fixed heights that fit these strips.
void TShiftReport::buildHeader()
{
    Band *header = ppReport1->addBand(BandKind::PageHeader, QStringLiteral("ppHeaderBand1"), headerHeight);
    ppLogotipo = placeAt<ReportPicture>(header, 0.8, 2.1, 36.8, 11.9, QStringLiteral("ppLogotipo"));
    ppLogotipo->setStretch(true);
    caption(header, "ppTitulo", QT_TRANSLATE_NOOP("TShiftReport", "Relatório de Turno"),
            QRectF(200.0, 5.5, printableWidth - 200.0, 6.4), arial(16, true), Qt::AlignRight);
    line(header, "ppLinha1", 15.3);
    buildShiftLines(header);
    line(header, "ppLinha2", 27.9);
    buildColumnHeadings(header);
    line(header, "ppLinha3", 32.7);
}

// The shift, its start and end, the companies and the moment of printing: captions in
// italics against their values.
void TShiftReport::buildShiftLines(Band *header)
{
    const QFont italic = arial(8, false, true);
    const QFont plain = arial(8);
    const QFont bold = arial(8, true);
    // Takes the caption's right edge, not its left. "Turno:" with 20.0 gets a box from 0 to 20,
    // and its value starts at 21.5, leaving a gap of 1.5 between them.
    const auto captionAt = [&](const char *name, const char *source, double right, double top) {
        caption(header, name, source, QRectF(right - 20.0, top, 20.0, 3.4), italic, Qt::AlignRight);
    };
    captionAt("ppLbTurno", QT_TRANSLATE_NOOP("TShiftReport", "Turno:"), 20.0, 16.2);
    ppTurno = value(header, "ppTurno", QRectF(21.5, 16.2, 100.0, 3.4), bold);
    captionAt("ppLbInicio", QT_TRANSLATE_NOOP("TShiftReport", "Início:"), 20.0, 20.0);
    ppInicio = value(header, "ppInicio", QRectF(21.5, 20.0, 26.0, 3.4), plain);
    captionAt("ppLbFim", QT_TRANSLATE_NOOP("TShiftReport", "Fim:"), 60.0, 20.0);
    ppFim = value(header, "ppFim", QRectF(61.5, 20.0, 26.0, 3.4), plain);
    captionAt("ppLbEmpresas", QT_TRANSLATE_NOOP("TShiftReport", "Empresas:"), 20.0, 23.8);
    ppEmpresas = value(header, "ppEmpresas", QRectF(21.5, 23.8, 200.0, 3.4), plain);
    captionAt("ppLbEmissaoTopo", QT_TRANSLATE_NOOP("TShiftReport", "Emissão:"), 250.0, 16.2);
    auto *printed = placeAt<ReportSystemData>(header, 251.5, 16.2, 32.0, 3.4, QStringLiteral("ppEmissaoTopo"),
                                              ReportSystemData::Kind::DateTime);
    printed->setFont(plain);
}

void TShiftReport::buildColumnHeadings(Band *header)
{
    for (const ShiftColumn &c : shiftColumns)
        caption(header, c.heading, c.caption, QRectF(c.left, 28.6, c.width, 3.2), arial(7, true));
}

// Sections, and companies within them. An empty section still prints, from a row of its
// own without a movement: its title, "Nenhum veículo." and a total of 0.
void TShiftReport::buildGroups()
{
    // The section group is added before the company group, matching the statement's order by SECAO
    // and then CODIGO_EMPRESA. Rows sorted otherwise would break one company or section into
    // several groups, each with its own total.
    ppSecao = ppReport1->addGroup(QStringLiteral("ppSecao"), QStringLiteral("SECAO"));
    ppSecao->setReprintsHeader(true);
    Band *sectionHeader = ppSecao->addHeader(QStringLiteral("ppSecaoCabecalho"), 7.0);
    sectionHeader->setBackground(QColor(0xE4, 0xE4, 0xE4));
    auto *title = placeAt<SectionTitle>(sectionHeader, 0.8, 1.6, 240.0, 4.0, QStringLiteral("ppTituloSecao"), m_choice);
    title->setFont(arial(9, true));

    // Groups on the code while the footer prints the description, so two companies with the same
    // name keep separate totals.
    ppEmpresa = ppReport1->addGroup(QStringLiteral("ppEmpresa"), QStringLiteral("CODIGO_EMPRESA"));
    Band *companyFooter = ppEmpresa->addFooter(QStringLiteral("ppEmpresaRodape"), 4.2);
    auto *companyCaption =
        placeAt<CompanyTotalCaption>(companyFooter, totalCaptionRight - 150.0, 0.6, 150.0, 3.2,
                                     QStringLiteral("ppLbTotalEmpresa"), QStringLiteral("DESC_EMPRESA"));
    companyCaption->setFont(arial(7, false, true));
    companyCaption->setAlignment(Qt::AlignRight);
    // Counts the movement key, which is null in the row standing for an empty section; that row
    // therefore adds nothing, and the total stays 0.
    ppTotalEmpresa = placeAt<ReportCalc>(companyFooter, totalCaptionRight, 0.6, printableWidth - totalCaptionRight, 3.2,
                                         QStringLiteral("ppTotalEmpresa"), ReportCalc::Function::Count,
                                         QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"));
    ppTotalEmpresa->setResetGroup(ppEmpresa);
    ppTotalEmpresa->setFont(arial(7, true));
    ppTotalEmpresa->setAlignment(Qt::AlignRight);
    // Hides the company total for an empty section's row, which has no company to name. The lambda
    // holds this, which is valid because the report owning the band belongs to the same object.
    companyFooter->beforePrint = [this](Band &band) { band.setVisible(ppTotalEmpresa->value() > 0); };

    Band *sectionFooter = ppSecao->addFooter(QStringLiteral("ppSecaoRodape"), 7.5);
    placeAt<ReportShape>(sectionFooter, 174.5, 0.5, printableWidth - 174.5, 0, QStringLiteral("ppLinhaTotal"),
                         ReportShape::Kind::HorizontalLine)
        ->setPenWidth(lineWeight);
    ppNenhum = caption(sectionFooter, "ppNenhum", QT_TRANSLATE_NOOP("TShiftReport", "Nenhum veículo."),
                       QRectF(0.8, 1.2, 60.0, 3.6), arial(8, false, true));
    caption(sectionFooter, "ppLbTotalSecao", QT_TRANSLATE_NOOP("TShiftReport", "Total da seção:"),
            QRectF(totalCaptionRight - 60.0, 1.2, 60.0, 3.6), arial(8, true), Qt::AlignRight);
    ppTotalSecao = placeAt<ReportCalc>(sectionFooter, totalCaptionRight, 1.2, printableWidth - totalCaptionRight, 3.6,
                                       QStringLiteral("ppTotalSecao"), ReportCalc::Function::Count,
                                       QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"));
    ppTotalSecao->setResetGroup(ppSecao);
    ppTotalSecao->setFont(arial(8, true));
    ppTotalSecao->setAlignment(Qt::AlignRight);
    // Set in both directions each time, because the same footer band serves all sections: a label
    // switched on for an empty section must be switched off again for the next one that has
    // movements.
    sectionFooter->beforePrint = [this](Band &) { ppNenhum->setEnabled(ppTotalSecao->value() == 0); };
}

void TShiftReport::buildDetail()
{
    // The height is 0.3 + 3.0 + 0.3 = 3.6, the space for a row whose texts fit on one line; the
    // stretching memos below may need more.
    Band *detail = ppReport1->addBand(BandKind::Detail, QStringLiteral("ppDetailBand1"), rowTop + rowHeight + 0.3);
    const QFont seven = arial(7);
    for (const ShiftColumn &c : shiftColumns) {
        const QString field = QString::fromLatin1(c.field);
        if (c.wraps) {
            auto *memo = placeAt<ReportMemo>(detail, c.left, rowTop, c.width, rowHeight, field, field);
            memo->setFont(seven);
            // A single word wider than its column is broken inside the word rather than running
            // past the edge.
            memo->setWrapMode(WrapMode::WordOrAnywhere);
            memo->setStretch(true);
            continue;
        }
        auto *item = placeAt<ReportDataText>(detail, c.left, rowTop, c.width, rowHeight, field, field);
        item->setFont(seven);
        // Date columns are recognised by the prefix of their name, here DATA_ENTRADA and
        // DATA_SAIDA. A date column named differently would print without this format.
        if (field.startsWith(QLatin1String("DATA_")))
            item->setDisplayFormat(dateTimeFormat);
    }
    // The row that stands for an empty section has no movement.
    detail->beforePrint = [this](Band &band) {
        // Looked up for each row rather than kept, since load() replaces the row source and its
        // columns. Before the first load() there are no columns, the index is negative and the
        // band stays hidden.
        const int key = ppRows.columnOf(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"));
        band.setVisible(key >= 0 && !ppRows.value(key).isNull());
    };
}

void TShiftReport::buildFooter()
{
    Band *footer = ppReport1->addBand(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 6.615);
    line(footer, "ppLinha4", 0);
    const QFont eight = arial(8);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8);
    caption(footer, "ppLbSoftware", QT_TRANSLATE_NOOP("TShiftReport", "QUILLMAR Software"),
            QRectF(2.117, 1.058, 30.163, 3.387), verdana);
    // Room for the longest user name a database allows (30 characters), up to the print date.
    ppUsuario = value(footer, "P_USUARIO", QRectF(115.359, 1.058, 100.0, 3.175), eight);
    caption(footer, "ppLbEmissao", QT_TRANSLATE_NOOP("TShiftReport", "Emissão:"), QRectF(219.340, 1.058, 11.377, 3.704),
            eight);
    auto *printed = placeAt<ReportSystemData>(footer, 236.538, 1.058, 25.950, 3.260, QStringLiteral("ppEmissao"),
                                              ReportSystemData::Kind::DateTime);
    printed->setFont(eight);
    caption(footer, "ppLbPagina", QT_TRANSLATE_NOOP("TShiftReport", "Pag.:"), QRectF(267.230, 1.058, 6.350, 3.704),
            eight);
    auto *page = placeAt<ReportSystemData>(footer, 280.194, 0.794, 1.588, 3.704, QStringLiteral("ppPagina"),
                                           ReportSystemData::Kind::PageNumber);
    page->setFont(eight);
    page->setAlignment(Qt::AlignRight);
}

// The choice is stored first because fillHeader() and the section titles read it from the member.
// The rows are replaced as a whole, so nothing of an earlier choice remains in them.
void TShiftReport::load(const ShiftChoice &choice)
{
    m_choice = choice;
    readRows(choice);
    fillHeader();
    ppUsuario->setCaption(UsuarioBanco().trimmed().toUpper());
    ppLogotipo->setImage(LogotipoEmpresa().value_or(QImage()));
    // The title also serves as the file name proposed for the PDF, hence a form without slashes or
    // colons: a shift starting at 06:00 ends in _0600.
    ppReport1->setTitle(QStringLiteral("Turno_") + choice.period.start.toString(QStringLiteral("yyyyMMdd_HHmm")));
}

// The statement's rows in its order; a section without movements gets a row of its own
// with only its number.
void TShiftReport::readRows(const ShiftChoice &choice)
{
    kdb::Query q(QStringLiteral("Data_Base"));
    q.setSql(ShiftStatements::shiftMovements());
    q.setParam(QStringLiteral("INICIO"), choice.period.start);
    q.setParam(QStringLiteral("FIM"), choice.period.end);
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), choice.company);
    // With "S" the statement takes the companies the user is permitted besides the given code;
    // with "N" only the given code matches.
    q.setParam(QStringLiteral("TODAS_EMPRESAS"), choice.allCompanies ? QStringLiteral("S") : QStringLiteral("N"));
    q.open();
    // The columns are taken from the statement's result rather than from its rows, so the bands
    // find their fields even when no movement was returned.
    QStringList names;
    for (int c = 0; c < q.fieldCount(); ++c)
        names << q.field(c).fieldName();
    ppRows = TableRowSource(names);
    const int sectionColumn = q.fieldByName(QStringLiteral("SECAO")).index();
    int row = 0;
    // One pass over the result, with row carried from section to section; this relies on the
    // statement sorting by SECAO. For rows of sections 1, 1 and 3, section 1 copies two, section 2
    // finds row 2 belonging to 3 and gets a row of its own, section 3 copies that one, and section
    // 4 gets its own row: five in all.
    for (int section = 1; section <= ShiftStatements::sectionCount; ++section) {
        const int first = row;
        for (; row < q.recordCount() && q.cell(row, sectionColumn).toInteger() == section; ++row) {
            std::vector<kdb::Value> values;
            values.reserve(names.size());
            for (int c = 0; c < names.size(); ++c)
                values.push_back(q.cell(row, c));
            ppRows.addRow(std::move(values));
        }
        if (row == first) {
            // All values start null and only the section number is set. The null movement key is
            // what hides the detail band and keeps the totals at 0.
            std::vector<kdb::Value> values(names.size());
            values[sectionColumn] = kdb::Value(double(section));
            ppRows.addRow(std::move(values));
        }
    }
}

void TShiftReport::fillHeader()
{
    const QString day = m_choice.period.start.toString(QStringLiteral("dd/MM/yyyy"));
    // A shift with a caption is shown with the day it starts on, so one running past midnight
    // carries the first day's date. An empty caption stands for a period typed freely, whose dates
    // appear in the two labels below.
    ppTurno->setCaption(m_choice.shiftCaption.isEmpty()
                            ? shiftText(QT_TRANSLATE_NOOP("TShiftReport", "Período informado"))
                            : day + QStringLiteral(", ") + m_choice.shiftCaption);
    ppInicio->setCaption(m_choice.period.start.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    ppFim->setCaption(m_choice.period.end.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    // For one company the name came with the choice, and the query below is not needed.
    if (!m_choice.allCompanies) {
        ppEmpresas->setCaption(m_choice.companyName);
        return;
    }
    kdb::Query q(QStringLiteral("Data_Base"));
    q.setSql(MovementStatements::companyList());
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.fieldByName(QStringLiteral("DESCRICAO")).asString();
    ppEmpresas->setCaption(
        shiftText(QT_TRANSLATE_NOOP("TShiftReport", "Todas as permitidas: %1")).arg(names.join(QStringLiteral("; "))));
}

// The export hook is set before Execute() because it must be in place when the user exports from
// the preview. It captures this, so the report has to live until the preview closes.
void TShiftReport::Preview(QWidget *owner)
{
    const auto preview = kui::makeForm<TF_Preview>(owner);
    F_Preview = preview.get();
    // Exported, each row says which section it stands in.
    preview->exportLayout = [this](kexp::SheetLayout &layout, const kexp::RowReader &rows) {
        // Searched by name in the rows being exported; without the column the layout is left as it
        // was.
        const int section = kexp::columnOf(rows, QStringLiteral("SECAO"));
        if (section < 0)
            return;
        kexp::SheetColumn column;
        column.caption = shiftText(QT_TRANSLATE_NOOP("TShiftReport", "Seção"));
        column.width = 50;
        // The index is captured by value, as the column's function outlives the hook that creates
        // it. A cell that is not a number gives an empty text instead of a title.
        column.compute = [this, section](const kexp::RowReader &row) {
            const kdb::CellView cell = row.cell(section);
            return kdb::Value(cell.kind == kdb::CellView::Kind::Number ? sectionTitle(qint64(cell.number), m_choice)
                                                                       : QString());
        };
        layout.columns.prepend(column);
    };
    preview->Execute(ppReport1);
}

void TShiftReport::savePdf(const QString &path)
{
    // Lays out afresh from the rows in memory, without querying the movements again.
    krep::savePdf(ppReport1->layout(), path);
}

void relatorioTurno(double company, const QString &companyName, QWidget *parent)
{
    const auto dialog = kui::makeForm<TF_Turno>(company, companyName, parent);
    // Leaves before a report is built or the database is read for it, both when the dialog is
    // cancelled and when it closes without an action.
    if (dialog->showModal() != kui::mrOk || dialog->action() == TF_Turno::Action::None)
        return;
    TShiftReport report;
    {
        // The inner block ends the wait cursor once the data is loaded, before the preview or the
        // save dialog waits for the user.
        const kui::WaitCursor wait;
        report.load(dialog->choice());
    }
    if (dialog->action() == TF_Turno::Action::Preview) {
        report.Preview(parent);
        return;
    }
    QString path =
        kui::saveFile(parent, TF_Turno::tr("Salvar como PDF"), report.ppReport1->title() + QStringLiteral(".pdf"),
                      TF_Turno::tr("Arquivos PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // Adds the extension only where the chosen name has none: "turno" becomes "turno.pdf", while a
    // name with another suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    report.savePdf(path);
}
