/*
 * Appends a listing of the sample movements in two forms, a page at its real size and a preview
 * window, then lets the movement report catalogue add its entries. Both builders call
 * movementListing, which produces a new document each time: the rows feed a table view, the view's
 * columns shape a TF_Listagem5, and that form prepares the pages.
 */
#include "ReportCatalogue.h"

#include "MovementReportCatalogue.h"
#include "SampleData.h"

#include "reports/TF_Listagem5.h"

#include "report/PageViewer.h"
#include "report/PreviewWindow.h"
#include "report/ReportPicture.h"

#include "ui/DataSource.h"
#include "ui/DbTableView.h"

#include <QPainter>

namespace {

// A stand-in for a company logo: the sample database has none.
QImage sampleLogo()
{
    QImage logo(290, 94, QImage::Format_RGB32);
    logo.fill(QColor(0x1F, 0x4E, 0x79));
    QPainter p(&logo);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Arial"), 36, QFont::Bold));
    p.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("KERVO"));
    return logo;
}

// The movements listed from a table view, as the browse form's print command does.
krep::Document movementListing(SampleData &data)
{
    auto query = data.movements();
    // The view is never shown; it only carries columns and data to the report. Query, source, view
    // and listing are destroyed in reverse order, so each goes before the one it reads from.
    kui::DataSource source(query.get());
    kui::DbTableView view;
    view.setDataSource(&source);
    struct C
    {
        const char *caption;
        const char *field;
        int width;
    };
    const C columns[] = {{"Placa", "PLACA_VEICULO", 70},       {"Chegada", "DESC_DATA_CHEGADA", 130},
                         {"Km Chegada", "KM_CHEGADA", 80},     {"Entrada", "DESC_DATA_ENTRADA", 130},
                         {"Saída", "DESC_DATA_SAIDA", 130},    {"Km Saída", "KM_SAIDA", 80},
                         {"Motorista", "NOME_MOTORISTA", 200}, {"Usuário", "USUARIO_CRIACAO", 90}};
    QList<kui::GridColumn> list;
    for (const C &c : columns) {
        kui::GridColumn g;
        g.name = QString::fromLatin1(c.field);
        g.fieldName = g.name;
        g.caption = QString::fromUtf8(c.caption);
        g.width = c.width;
        list << g;
    }
    view.setColumns(list);
    // The part after the semicolon applies to negative numbers: 120500 gets a thousands separator,
    // and -5 keeps its sign. Formats are set before the report is created from the view.
    query->fieldByName(QStringLiteral("KM_CHEGADA")).displayFormat = QStringLiteral("#,0;-#,0");
    query->fieldByName(QStringLiteral("KM_SAIDA")).displayFormat = QStringLiteral("#,0;-#,0");
    for (const char *date : {"DESC_DATA_CHEGADA", "DESC_DATA_ENTRADA", "DESC_DATA_SAIDA"})
        query->fieldByName(QString::fromLatin1(date)).displayFormat = QStringLiteral("dd/mm/yyyy hh:mm");
    auto listing = kui::makeForm<TF_Listagem5>();
    // The report is created from the view first, then gets its title and logo; Prepare comes last
    // so that the document includes them.
    listing->CriaRelatorio(&view);
    listing->QRLabel1->setCaption(QStringLiteral("Listagem Portaria"));
    listing->QRImage1->setImage(sampleLogo());
    listing->QRImage1->setTag(1);
    return listing->Prepare();
}

std::unique_ptr<QWidget> listingPage(SampleData &data)
{
    auto viewer = std::make_unique<krep::PageViewer>();
    viewer->setDocument(movementListing(data));
    viewer->setZoomPercent(100);
    // Document and zoom must be set by now, as the window size follows from both.
    const QSizeF page = viewer->document().setup.pageSize() * viewer->scale();
    viewer->resize(qRound(page.width()) + 2 * krep::PageViewer::pageGap + 4,
                   qRound(page.height()) + 2 * krep::PageViewer::pageGap + 4);
    return viewer;
}

std::unique_ptr<QWidget> previewWindow(SampleData &data)
{
    auto window = std::make_unique<krep::PreviewWindow>(movementListing(data));
    window->resize(1100, 760);
    return window;
}

} // namespace

std::vector<FormEntry> withReportForms(std::vector<FormEntry> forms)
{
    forms.push_back({QStringLiteral("TF_Listagem5"), listingPage});
    forms.push_back({QStringLiteral("Visualizacao"), previewWindow});
    // The movement report entries come after these two, in the same list, which is moved rather
    // than copied.
    return withMovementReportForms(std::move(forms));
}
