/*
 * Builds the common page of a report, a header with logo and title and a footer with issue time
 * and page number, and lays it out or previews it. The constructor creates the bands, sets the
 * fixed texts and hooks the before-print events; the logo is fetched at the first of those events
 * and not at construction. Callers set the title and their own content before Prepare or Preview,
 * since both lay out the report as it then stands.
 */
#include "reports/TF_Relatorio_Default5.h"

#include "report/PreviewWindow.h"

#include "boundary/U_KERVO.h"

#include <QApplication>

using namespace krep;

namespace {

// Forwards the trailing arguments to the item's constructor and moves the item into the band,
// which owns it from then on. Positions are in pixels, the unit this report is created with.
template<class T, class... Args>
T *placeAt(Band *band, double left, double top, double width, double height, Args &&...args)
{
    auto item = std::make_unique<T>(std::forward<Args>(args)...);
    item->setGeometry(left, top, width, height);
    return band->add(std::move(item));
}

} // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5(QWidget *parent)
    : kui::Form(parent), m_report(std::make_unique<Report>(Unit::Pixels))
{
    QuickRep = m_report.get();
    // The paper and margins are in millimetres although the items are placed in pixels. The 190 mm
    // between the margins come to about 718 pixels at 96 per inch, the width of the rules in both
    // bands.
    QuickRep->page().setPaperSize(QSizeF(210, 297));
    QuickRep->page().setMargins(QMarginsF(10, 10, 10, 10));
    QuickRep->setFont(QFont(QStringLiteral("Arial"), 10));
    QuickRep->options() = ReportOptions{true, true, true};
    buildHeader();
    buildFooter();
    // Needs the footer labels, so it follows buildFooter.
    translateTexts();
    QuickRep->beforePrint = [this](Report &) { QuickRepBeforePrint(this); };
    QRBand2->beforePrint = [this](Band &) { QRBand2BeforePrint(this); };
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

void TF_Relatorio_Default5::buildHeader()
{
    QRBand2 = QuickRep->addBand(BandKind::PageHeader, QStringLiteral("QRBand2"), 56);
    QRLabel1 = placeAt<ReportLabel>(QRBand2, 561, 26, 157, 23, QStringLiteral("QRLabel1"));
    QRLabel1->setFont(QFont(QStringLiteral("Arial"), 14));
    QRLabel1->setAutoSize(true);
    QRLabel1->setAlignment(Qt::AlignRight);
    // The title stays at the right edge of the band whatever its length; the design box also ends
    // there, at 561 + 157 = 718.
    QRLabel1->setAlignToBand(true);
    QRLabel1->setBackground(Qt::white);
    QRLabel1->setCaption(tr("Título do Relatório"));
    QRImage1 = placeAt<ReportPicture>(QRBand2, 4, 2, 145, 47, QStringLiteral("QRImage1"));
    QRImage1->setStretch(true);
    QRShape2 =
        placeAt<ReportShape>(QRBand2, 0, 49, 718, 5, QStringLiteral("QRShape2"), ReportShape::Kind::HorizontalLine);
}

void TF_Relatorio_Default5::buildFooter()
{
    QRBand4 = QuickRep->addBand(BandKind::PageFooter, QStringLiteral("QRBand4"), 33);
    QRLabel4 = placeAt<ReportLabel>(QRBand4, 0, 8, 189, 17, QStringLiteral("QRLabel4"));
    QRLabel4->setAutoSize(true);
    QRLabel4->setAlignToBand(true);
    // This label and those below with no size take theirs from their text, which translateTexts
    // supplies.
    QRLabel5 = placeAt<ReportLabel>(QRBand4, 388, 8, 0, 0, QStringLiteral("QRLabel5"));
    QRLabel5->setAutoSize(true);
    QRSysData1 = placeAt<ReportSystemData>(QRBand4, 446, 8, 0, 0, QStringLiteral("QRSysData1"),
                                           ReportSystemData::Kind::DateTime);
    QRLabel6 = placeAt<ReportLabel>(QRBand4, 624, 8, 0, 0, QStringLiteral("QRLabel6"));
    QRLabel6->setAutoSize(true);
    QRSysData2 = placeAt<ReportSystemData>(QRBand4, 672, 8, 0, 0, QStringLiteral("QRSysData2"),
                                           ReportSystemData::Kind::PageNumber);
    QRSysData2->setAlignment(Qt::AlignRight);
    QRSysData2->setAlignToBand(true);
    ShapeRodape =
        placeAt<ReportShape>(QRBand4, 0, 4, 718, 3, QStringLiteral("ShapeRodape"), ReportShape::Kind::HorizontalLine);
}

void TF_Relatorio_Default5::translateTexts()
{
    QuickRep->setTitle(tr("Visualização"));
    QRLabel4->setCaption(tr(" KERVO - Sistemas Corporativos"));
    QRLabel5->setCaption(tr("Emissão:"));
    QRLabel6->setCaption(tr("Página:"));
}

// The title label is the caller's to set, so it is translated only at design.
void TF_Relatorio_Default5::retranslateUi()
{
    translateTexts();
}

void TF_Relatorio_Default5::CarregaLogotipo()
{
    // The picture's tag serves as the "already tried" mark. A disabled picture returns before it
    // is marked, so enabling it later still lets the logo load.
    if (!QRImage1->isEnabled() || QRImage1->tag() != 0)
        return;
    // Marked first, so a failed load is not tried again.
    QRImage1->setTag(1);
    try {
        QRImage1->setImage(LogotipoEmpresa().value_or(QImage()));
    } catch (const std::exception &) {
        // A logo never stops a report.
    }
}

void TF_Relatorio_Default5::QuickRepBeforePrint(QObject *)
{
    CarregaLogotipo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint(QObject *)
{
    // The report's own event normally has the logo loaded by now; the tag then makes this call
    // return at once, and it costs nothing on later pages.
    CarregaLogotipo();
}

Document TF_Relatorio_Default5::Prepare()
{
    return QuickRep->layout();
}

void TF_Relatorio_Default5::Preview()
{
    // The window receives finished pages, so changes made to the report afterwards do not show in
    // it.
    PreviewWindow window(Prepare(), QApplication::activeWindow());
    window.preview();
}
