#include "gatehouse/MovementReport.h"

#include "reports/TF_Preview.h"

#include "boundary/U_KERVO.h"

#include "ui/Form.h"

#include <QCoreApplication>
#include <QPainter>

using namespace krep;

namespace {

// Lines of the report: 0.75 point.
constexpr double lineWeight = 0.75 * 25.4 / 72.0;
constexpr double printableWidth = 297.0 - 2 * 6.35;

QString text(const char *source)
{
    return QCoreApplication::translate("TMovementReport", source);
}

QFont font(const QString &family, double points, bool bold = false, bool italic = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont arial(double points, bool bold = false, bool italic = false)
{
    return font(QStringLiteral("Arial"), points, bold, italic);
}

template<class T, class... Args>
T *placeAt(Band *band, double left, double top, double width, double height, Args &&...args)
{
    auto item = std::make_unique<T>(std::forward<Args>(args)...);
    item->setGeometry(left, top, width, height);
    return band->add(std::move(item));
}

// A caption sized to its text, right-aligned ones keeping their right edge: a font a little
// wider than the design's (or a longer translation) must not lose the last letter. Its
// Portuguese source is kept for the next change of language.
ReportLabel *label(TMovementReport::Captions &captions, Band *band, const char *name, const char *caption,
                   double left, double top, double width, double height, const QFont &f,
                   Qt::Alignment alignment = Qt::AlignLeft)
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

void line(Band *band, const char *name, double top)
{
    auto *item = placeAt<ReportShape>(band, 0, top, printableWidth, 0, QString::fromLatin1(name),
                                      ReportShape::Kind::HorizontalLine);
    item->setPenWidth(lineWeight);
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
    label(m_captions, header, "ppTitulo",
          QT_TRANSLATE_NOOP("TMovementReport", "Relatório de Veículos"), 224.632, 7.938, 56.092,
          6.350, arial(16, true));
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
    label(m_captions, header, "ppLbEmpresa", QT_TRANSLATE_NOOP("TMovementReport", "Empresa:"),
          18.785, 16.404, 10.414, 2.836, italic, Qt::AlignRight);
    field(header, "P_EMPRESA", 30.163, 16.404, 50.006, 2.921, plain);
    ppPendentes = checkBox(header, "ppPendentes", 222.780, "P");
    label(m_captions, header, "ppLbPendentes", QT_TRANSLATE_NOOP("TMovementReport", "Pendentes"),
          228.293, 16.404, 11.684, 2.836, italic, Qt::AlignRight);
    ppTodos = checkBox(header, "ppTodos", 247.915, "T");
    label(m_captions, header, "ppLbTodos", QT_TRANSLATE_NOOP("TMovementReport", "Todos"), 253.524,
          16.404, 6.562, 2.836, italic, Qt::AlignRight);
    label(m_captions, header, "ppLbPlaca", QT_TRANSLATE_NOOP("TMovementReport", "Placa Veículo:"),
          13.494, 20.108, 15.610, 2.910, italic, Qt::AlignRight);
    field<StatementText>(header, "P_VEICULO", 30.163, 20.108, 50.006, 2.921, plain);
    // The caption of the date window, right-aligned against its value like the labels above.
    field<StatementText>(header, "P_FILTRO_DATA", 3.440, 23.813, 25.665, 2.910, italic, Qt::AlignRight)
        ->setAutoSize(true);
    field<StatementText>(header, "P_DATA", 30.163, 23.813, 50.006, 2.921, plain);
}

void TMovementReport::buildColumnHeadings(Band *header)
{
    const struct
    {
        const char *name;
        const char *caption;
        double left, width, height;
        Qt::Alignment alignment;
    } headings[] = {
        {"ppColPlacaCarreta", QT_TRANSLATE_NOOP("TMovementReport", "Placa Carreta"), 0.794, 14.288, 4.233, Qt::AlignLeft},
        {"ppColPlacaCavalo", QT_TRANSLATE_NOOP("TMovementReport", "Placa Cavalo"), 14.817, 30.480, 4.233, Qt::AlignLeft},
        {"ppColTipoVeiculo", QT_TRANSLATE_NOOP("TMovementReport", "Tipo Veículo"), 29.104, 15.081, 2.381, Qt::AlignLeft},
        {"ppColDataChegada", QT_TRANSLATE_NOOP("TMovementReport", "Data Chegada"), 50.006, 17.992, 2.381, Qt::AlignLeft},
        {"ppColKmChegada", QT_TRANSLATE_NOOP("TMovementReport", "Km Chegada"), 69.850, 12.319, 2.498, Qt::AlignRight},
        {"ppColDataEntrada", QT_TRANSLATE_NOOP("TMovementReport", "Data Entrada"), 84.138, 16.404, 2.381, Qt::AlignLeft},
        {"ppColDataSaida", QT_TRANSLATE_NOOP("TMovementReport", "Data Saída"), 104.775, 10.626, 2.498, Qt::AlignLeft},
        {"ppColKmSaida", QT_TRANSLATE_NOOP("TMovementReport", "Km Saída"), 124.354, 9.260, 2.381, Qt::AlignRight},
        {"ppColMotorista", QT_TRANSLATE_NOOP("TMovementReport", "Motorista"), 135.467, 15.610, 2.381, Qt::AlignLeft},
        {"ppColDestino", QT_TRANSLATE_NOOP("TMovementReport", "Destino"), 172.773, 7.144, 2.381, Qt::AlignLeft},
        {"ppColMotivo", QT_TRANSLATE_NOOP("TMovementReport", "Motivo"), 217.488, 7.144, 2.381, Qt::AlignLeft},
        {"ppColPesagem", QT_TRANSLATE_NOOP("TMovementReport", "Pesagem"), 274.903, 8.890, 2.498, Qt::AlignRight},
    };
    for (const auto &h : headings)
        label(m_captions, header, h.name, h.caption, h.left, 29.633, h.width, h.height, arial(6),
              h.alignment);
}

void TMovementReport::buildDetail()
{
    Band *detail = ppReport1->addBand(BandKind::Detail, QStringLiteral("ppDetailBand1"), 2.910);
    const QFont six = arial(6);
    const QString odometer = QStringLiteral("#,0;-#,0");
    field(detail, "PLACA_VEICULO", 0.794, 0.264, 11.377, 2.646, six);
    field(detail, "PLACA_CAVALO", 14.817, 0.265, 13.494, 2.646, six);
    field(detail, "DESCRICAO_TIPO", 29.104, 0.265, 19.315, 2.646, six);
    field(detail, "DESC_DATA_CHEGADA", 50.006, 0.265, 18.785, 2.646, six);
    // Numbers print whole, growing leftwards: a cut odometer or weighing reads as another.
    field(detail, "KM_CHEGADA", 70.908, 0.265, 11.377, 2.646, six, Qt::AlignRight, odometer)->setAutoSize(true);
    field(detail, "DESC_DATA_ENTRADA", 84.138, 0.265, 19.315, 2.646, arial(7));
    field(detail, "DESC_DATA_SAIDA", 104.775, 0.265, 18.521, 2.646, six);
    field(detail, "KM_SAIDA", 124.884, 0.265, 8.731, 2.646, six, Qt::AlignRight, odometer)->setAutoSize(true);
    field(detail, "DESCRICAO_MOTORISTA", 135.467, 0.265, 34.925, 2.646, six);
    field(detail, "DESTINO", 171.980, 0.265, 44.186, 2.646, six);
    ppMotivo = placeAt<ReportMemo>(detail, 217.488, 0.265, 57.150, 2.646, QStringLiteral("MOTIVO"),
                                   QStringLiteral("MOTIVO"));
    ppMotivo->setFont(six);
    ppMotivo->setWrapMode(WrapMode::Anywhere);
    ppMotivo->setStretch(true);
    field(detail, "ID_PESAGEM", 275.167, 0.265, 8.731, 2.646, six, Qt::AlignRight)->setAutoSize(true);
}

void TMovementReport::buildFooter()
{
    Band *footer = ppReport1->addBand(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 6.615);
    line(footer, "ppLinha4", 0);
    const QFont eight = arial(8);
    label(m_captions, footer, "ppLbSoftware",
          QT_TRANSLATE_NOOP("TMovementReport", "QUILLMAR Software"), 2.117, 1.058, 30.163, 3.387,
          font(QStringLiteral("Verdana"), 8));
    field(footer, "P_USUARIO", 115.359, 1.058, 24.342, 3.175, eight);
    label(m_captions, footer, "ppLbEmissao", QT_TRANSLATE_NOOP("TMovementReport", "Emissão:"),
          219.340, 1.058, 11.377, 3.704, eight);
    auto *printed = placeAt<ReportSystemData>(footer, 236.538, 1.058, 25.950, 3.260, QStringLiteral("ppEmissao"),
                                              ReportSystemData::Kind::DateTime);
    printed->setFont(eight);
    printed->setAutoSize(true);
    label(m_captions, footer, "ppLbPagina", QT_TRANSLATE_NOOP("TMovementReport", "Pag.:"), 267.230,
          1.058, 6.350, 3.704, eight);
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
