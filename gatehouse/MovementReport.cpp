#include "gatehouse/MovementReport.h"

#include "gatehouse/ReportParts.h"

#include "reports/TF_Preview.h"

#include "boundary/U_KERVO.h"

#include "ui/Form.h"

#include <QCoreApplication>
#include <QPainter>

using namespace krep;
using namespace gatereport;

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("TMovementReport", source);
}

// A caption sized to its text, right-aligned ones keeping their right edge: a font a little
// wider than the design's (or a longer translation) must not lose the last letter. Its
// Portuguese source is kept for the next change of language.
ReportLabel *label(TMovementReport::Captions &captions, Band *band, const char *name, const char *caption, double left,
                   double top, double width, double height, const QFont &f, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *item = placeAt<ReportLabel>(band, left, top, width, height, QString::fromLatin1(name), text(caption));
    item->setFont(f);
    item->setAlignment(alignment);
    item->setAutoSize(true);
    captions.emplace_back(item, caption);
    return item;
}

// The list statement writes a few captions of the header itself, in Portuguese: the date
// window's caption, "<Todos>" for no plate and the " à " between the dates. They show in the
// active language; anything else the field holds (a plate, a date) shows as it is.
class StatementText : public ReportDataText
{
public:
    using ReportDataText::ReportDataText;

    QString text(const LayoutContext &context) const override
    {
        QString shown = ReportDataText::text(context);
        static const char *const captions[] = {
            QT_TRANSLATE_NOOP("TMovementReport", "Período por Entrada:"),
            QT_TRANSLATE_NOOP("TMovementReport", "Período por Chegada:"),
            QT_TRANSLATE_NOOP("TMovementReport", "Período por Saída:"),
            QT_TRANSLATE_NOOP("TMovementReport", "<Todos>"),
        };
        for (const char *caption : captions) {
            if (shown == QString::fromUtf8(caption))
                return ::text(caption);
        }
        if (fieldName() == QLatin1String("P_DATA"))
            shown.replace(QStringLiteral(" à "), ::text(QT_TRANSLATE_NOOP("TMovementReport", " à ")));
        return shown;
    }
};

template<class T = ReportDataText>
ReportDataText *field(Band *band, const char *name, double left, double top, double width, double height,
                      const QFont &f, Qt::Alignment alignment = Qt::AlignLeft, const QString &format = {})
{
    const QString fieldName = QString::fromLatin1(name);
    auto *item = placeAt<T>(band, left, top, width, height, fieldName, fieldName);
    item->setFont(f);
    item->setAlignment(alignment);
    item->setDisplayFormat(format);
    return item;
}

ReportCheckBox *checkBox(Band *band, const char *name, double left, const char *checkedValue)
{
    auto *item = placeAt<ReportCheckBox>(band, left, 15.875, 3.440, 4.233, QString::fromLatin1(name),
                                         QStringLiteral("P_TIPO_FILTRO"));
    item->setValueChecked(QString::fromLatin1(checkedValue));
    item->setColor(Qt::black);
    return item;
}

// What the logo box shows when no company logo ever replaced it.
QImage placeholderLogo()
{
    QImage image(402, 111, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xE8, 0xE8));
    QPainter p(&image);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    p.setFont(font(QStringLiteral("Arial"), 28, true));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("LOGOTIPO"));
    return image;
}

} // namespace

TMovementReport::TMovementReport(kdb::Query *mainTable)
    : ppBDEPipeline1(mainTable), m_report(std::make_unique<Report>(Unit::Millimetres))
{
    ppReport1 = m_report.get();
    ppReport1->setTitle(QStringLiteral("Report"));
    ppReport1->page().setPaperSize(QSizeF(210, 297));
    ppReport1->page().setOrientation(PageSetup::Orientation::Landscape);
    ppReport1->page().setMargins(QMarginsF(6.35, 6.35, 6.35, 6.35));
    ppReport1->setFont(arial(10));
    ppReport1->options() = ReportOptions{true, true, true};
    ppReport1->setDataSource(&ppBDEPipeline1);
    buildHeader();
    buildDetail();
    buildFooter();
    ppReport1->beforePrint = [this](Report &) { ppReport1BeforePrint(); };
}

TMovementReport::~TMovementReport() = default;

void TMovementReport::buildHeader()
{
    Band *header = ppReport1->addBand(BandKind::PageHeader, QStringLiteral("ppHeaderBand1"), 33.073);
    ppLogotipo = placeAt<ReportPicture>(header, 5.027, 2.117, 36.777, 11.906, QStringLiteral("ppLogotipo"));
    ppLogotipo->setStretch(true);
    ppLogotipo->setImage(placeholderLogo());
    label(m_captions, header, "ppTitulo", QT_TRANSLATE_NOOP("TMovementReport", "Relatório de Veículos"), 224.632, 7.938,
          56.092, 6.350, arial(16, true));
    line(header, "ppLinha1", 15.346);
    buildFilter(header);
    line(header, "ppLinha2", 28.575);
    buildColumnHeadings(header);
    line(header, "ppLinha3", 32.808);
}

void TMovementReport::buildFilter(Band *header)
{
    const QFont italic = arial(7, false, true);
    const QFont plain = arial(7);
    label(m_captions, header, "ppLbEmpresa", QT_TRANSLATE_NOOP("TMovementReport", "Empresa:"), 18.785, 16.404, 10.414,
          2.836, italic, Qt::AlignRight);
    field(header, "P_EMPRESA", 30.163, 16.404, 50.006, 2.921, plain);
    ppPendentes = checkBox(header, "ppPendentes", 222.780, "P");
    label(m_captions, header, "ppLbPendentes", QT_TRANSLATE_NOOP("TMovementReport", "Pendentes"), 228.293, 16.404,
          11.684, 2.836, italic, Qt::AlignRight);
    ppTodos = checkBox(header, "ppTodos", 247.915, "T");
    label(m_captions, header, "ppLbTodos", QT_TRANSLATE_NOOP("TMovementReport", "Todos"), 253.524, 16.404, 6.562, 2.836,
          italic, Qt::AlignRight);
    label(m_captions, header, "ppLbPlaca", QT_TRANSLATE_NOOP("TMovementReport", "Placa Veículo:"), 13.494, 20.108,
          15.610, 2.910, italic, Qt::AlignRight);
    field<StatementText>(header, "P_VEICULO", 30.163, 20.108, 50.006, 2.921, plain);
    // The caption of the date window, right-aligned against its value like the labels above.
    field<StatementText>(header, "P_FILTRO_DATA", 3.440, 23.813, 25.665, 2.910, italic, Qt::AlignRight)
        ->setAutoSize(true);
    field<StatementText>(header, "P_DATA", 30.163, 23.813, 50.006, 2.921, plain);
}

namespace {

// How a column prints its values: one line cut to its box, a number growing leftwards, or
// free text wrapped between words on as many lines as it takes.
enum class Cell { Line, Number, Wrapped };

// The columns of a movement line, each heading over its field. Plates, types and date-times
// fit the longest the registers hold on one line (the type "CAMINHÃO FRIGORÍFICO"); numbers
// print whole; the driver, the destination and the reason are typed freely and wrap, so that
// nothing of them is cut.
struct Column
{
    const char *heading;
    const char *caption;
    const char *field;
    double left;
    double width;
    Cell cell;
};

constexpr Column columns[] = {
    {"ppColPlacaCarreta", QT_TRANSLATE_NOOP("TMovementReport", "Placa Carreta"), "PLACA_VEICULO", 0.794, 13.2,
     Cell::Line},
    {"ppColPlacaCavalo", QT_TRANSLATE_NOOP("TMovementReport", "Placa Cavalo"), "PLACA_CAVALO", 14.817, 13.494,
     Cell::Line},
    {"ppColTipoVeiculo", QT_TRANSLATE_NOOP("TMovementReport", "Tipo Veículo"), "DESCRICAO_TIPO", 29.104, 26.3,
     Cell::Line},
    {"ppColDataChegada", QT_TRANSLATE_NOOP("TMovementReport", "Data Chegada"), "DESC_DATA_CHEGADA", 56.4, 17.0,
     Cell::Line},
    {"ppColKmChegada", QT_TRANSLATE_NOOP("TMovementReport", "Km Chegada"), "KM_CHEGADA", 75.523, 11.377, Cell::Number},
    {"ppColDataEntrada", QT_TRANSLATE_NOOP("TMovementReport", "Data Entrada"), "DESC_DATA_ENTRADA", 88.0, 17.0,
     Cell::Line},
    {"ppColDataSaida", QT_TRANSLATE_NOOP("TMovementReport", "Data Saída"), "DESC_DATA_SAIDA", 106.0, 17.0, Cell::Line},
    {"ppColKmSaida", QT_TRANSLATE_NOOP("TMovementReport", "Km Saída"), "KM_SAIDA", 124.769, 8.731, Cell::Number},
    {"ppColMotorista", QT_TRANSLATE_NOOP("TMovementReport", "Motorista"), "DESCRICAO_MOTORISTA", 135.0, 46.0,
     Cell::Wrapped},
    {"ppColDestino", QT_TRANSLATE_NOOP("TMovementReport", "Destino"), "DESTINO", 182.2, 43.0, Cell::Wrapped},
    {"ppColMotivo", QT_TRANSLATE_NOOP("TMovementReport", "Motivo"), "MOTIVO", 226.3, 48.3, Cell::Wrapped},
    {"ppColPesagem", QT_TRANSLATE_NOOP("TMovementReport", "Pesagem"), "ID_PESAGEM", 275.167, 8.731, Cell::Number},
};

ReportMemo *wrapped(Band *band, const Column &c, const QFont &f, WrapMode mode)
{
    auto *memo = placeAt<ReportMemo>(band, c.left, 0.265, c.width, 2.646, QString::fromLatin1(c.field),
                                     QString::fromLatin1(c.field));
    memo->setFont(f);
    memo->setWrapMode(mode);
    memo->setStretch(true);
    return memo;
}

} // namespace

void TMovementReport::buildColumnHeadings(Band *header)
{
    for (const Column &c : columns) {
        const Qt::Alignment alignment = c.cell == Cell::Number ? Qt::AlignRight : Qt::AlignLeft;
        label(m_captions, header, c.heading, c.caption, c.left, 29.633, c.width, 2.381, arial(6), alignment);
    }
}

void TMovementReport::buildDetail()
{
    Band *detail = ppReport1->addBand(BandKind::Detail, QStringLiteral("ppDetailBand1"), 2.910);
    // One size for the whole line.
    const QFont six = arial(6);
    for (const Column &c : columns) {
        const QString format =
            QLatin1String(c.field).startsWith(QLatin1String("KM_")) ? QStringLiteral("#,0;-#,0") : QString();
        switch (c.cell) {
        case Cell::Line: field(detail, c.field, c.left, 0.265, c.width, 2.646, six); break;
        // A cut odometer or weighing reads as another.
        case Cell::Number:
            field(detail, c.field, c.left, 0.265, c.width, 2.646, six, Qt::AlignRight, format)->setAutoSize(true);
            break;
        case Cell::Wrapped: wrapped(detail, c, six, WrapMode::WordOrAnywhere); break;
        }
    }
    // The reason keeps its own lines and breaks at any character.
    ppMotivo = static_cast<ReportMemo *>(detail->item(QStringLiteral("MOTIVO")));
    ppMotivo->setWrapMode(WrapMode::Anywhere);
}

void TMovementReport::buildFooter()
{
    Band *footer = ppReport1->addBand(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 6.615);
    line(footer, "ppLinha4", 0);
    const QFont eight = arial(8);
    label(m_captions, footer, "ppLbSoftware", QT_TRANSLATE_NOOP("TMovementReport", "QUILLMAR Software"), 2.117, 1.058,
          30.163, 3.387, font(QStringLiteral("Verdana"), 8));
    // Room for the longest user name a database allows (30 characters), up to the print date.
    field(footer, "P_USUARIO", 115.359, 1.058, 100.0, 3.175, eight);
    label(m_captions, footer, "ppLbEmissao", QT_TRANSLATE_NOOP("TMovementReport", "Emissão:"), 219.340, 1.058, 11.377,
          3.704, eight);
    auto *printed = placeAt<ReportSystemData>(footer, 236.538, 1.058, 25.950, 3.260, QStringLiteral("ppEmissao"),
                                              ReportSystemData::Kind::DateTime);
    printed->setFont(eight);
    printed->setAutoSize(true);
    label(m_captions, footer, "ppLbPagina", QT_TRANSLATE_NOOP("TMovementReport", "Pag.:"), 267.230, 1.058, 6.350, 3.704,
          eight);
    auto *page = placeAt<ReportSystemData>(footer, 280.194, 0.794, 1.588, 3.704, QStringLiteral("ppPagina"),
                                           ReportSystemData::Kind::PageNumber);
    page->setFont(eight);
    page->setAlignment(Qt::AlignRight);
    page->setAutoSize(true);
}

void TMovementReport::retranslate()
{
    for (const auto &[item, source] : m_captions)
        item->setCaption(text(source));
}

void TMovementReport::ppReport1BeforePrint()
{
    if (!ppLogotipo->isEnabled() || ppLogotipo->tag() != 0)
        return;
    // Marked first: a load that failed is not tried again.
    ppLogotipo->setTag(1);
    try {
        ppLogotipo->setImage(LogotipoEmpresa().value_or(QImage()));
    } catch (const std::exception &) {
        // A logo never stops the report.
    }
}

void TMovementReport::Preview(QWidget *owner)
{
    const auto preview = kui::makeForm<TF_Preview>(owner);
    F_Preview = preview.get();
    preview->Execute(ppReport1);
}
