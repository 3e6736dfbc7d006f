/*
 * Tests the listing that TF_Listagem5 builds from a grid, from column placement to the PDF and the
 * preview. Column sets are written as short texts; listingOf makes a grid of them and hands it to
 * CriaRelatorio, and Prepare then lays out a Document whose named page objects are measured in
 * pixels from the left margin. Database, query, data source and grid are fixture members that
 * depend on one another in that order, so they are released in reverse. The PDF test also runs
 * pdfinfo and pdftotext, which must be installed.
 */
#include "tests/support/Pictures.h"
#include "tests/support/Programs.h"
#include "tests/support/TestDatabase.h"

#include "reports/TF_Listagem5.h"

#include "report/Band.h"
#include "report/PageViewer.h"
#include "report/PdfExport.h"
#include "report/PreviewWindow.h"
#include "report/ReportLabel.h"
#include "report/ReportPicture.h"
#include "report/Units.h"

#include "ui/DataSource.h"
#include "ui/DbGrid.h"
#include "ui/DbTableView.h"
#include "ui/testing/RecordingDialogSeam.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace krep;

namespace {

// Pixels from the band's left edge (the left margin, 10 mm).
double pixelsFromMargin(double mm)
{
    // Rounded to thousandths because QCOMPARE judges doubles by relative difference: a residue of
    // 1e-14 would not equal the 0.0 expected of a label at the margin.
    return std::round((mm - 10.0) / mmPerPixel * 1000) / 1000;
}

// "name:FIELD:width" or "name:FIELD:width:h" (hidden), comma separated.
QList<kui::GridColumn> gridColumns(const QString &layout)
{
    // Each column needs at least three parts, which are read by index without a check. A fourth
    // part hides the column whatever its text: "h:VALOR:50:h" gives a hidden column h, captioned
    // H, on field VALOR, 50 wide.
    QList<kui::GridColumn> columns;
    for (const QString &one : layout.split(QLatin1Char(','))) {
        const QStringList parts = one.split(QLatin1Char(':'));
        kui::GridColumn c;
        c.name = parts[0];
        c.fieldName = parts[1];
        c.caption = parts[0].toUpper();
        c.width = parts[2].toInt();
        c.visible = parts.size() < 4;
        columns << c;
    }
    return columns;
}

} // namespace

// The listing generated from the three kinds of grid, read from its laid-out pages.
class TestListagem : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void columnsArePlacedJustifiedAndDropped_data();
    void columnsArePlacedJustifiedAndDropped();
    void footerMovesOnceWhenThePageTurns();
    void withoutDatasetOnlyHeaderAndFooterPrint();
    void pagesCarryTitleColumnsAndNumbers();
    void logoIsReadOncePerReport();
    void listingSavedAsPdf();
    void previewOpensMaximisedAndPrintsThroughTheSeam();

private:
    std::unique_ptr<TF_Listagem5> listingOf(const QString &kind, const QString &layout);

    std::unique_ptr<kui::RecordingDialogSeam> m_seam;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<kdb::Query> m_items;
    std::unique_ptr<kui::DataSource> m_source;
    std::unique_ptr<kui::QueryView> m_grid;
};

// Qt Test calls this before each test function and each data row, so a test starts on a new
// database. The query opens after the five items are added; a test that inserts more must refresh
// it.
void TestListagem::init()
{
    m_seam = std::make_unique<kui::RecordingDialogSeam>();
    m_db = std::make_unique<TestDatabase>();
    m_db->addItems(5);
    m_items = m_db->openItems();
    m_source = std::make_unique<kui::DataSource>(m_items.get());
}

// Releases users before what they use. Left to the next init, the members would be replaced in the
// order they are made, dropping the database while the old query still existed.
void TestListagem::cleanup()
{
    m_grid.reset();
    m_source.reset();
    m_items.reset();
    m_db.reset();
    m_seam.reset();
}

// A kind other than "classic" or "banded" gives a plain table view. The grid gets its data source
// and columns before CriaRelatorio reads it, and is kept in m_grid so that it outlives this call;
// a second call in the same test destroys the earlier grid.
std::unique_ptr<TF_Listagem5> TestListagem::listingOf(const QString &kind, const QString &layout)
{
    auto listing = std::make_unique<TF_Listagem5>();
    listing->create();
    if (kind == QLatin1String("classic")) {
        auto grid = std::make_unique<kui::DbGrid>();
        grid->setDataSource(m_source.get());
        grid->setGridColumns(gridColumns(layout));
        listing->CriaRelatorio(grid.get());
        m_grid = std::move(grid);
        return listing;
    }
    auto view = std::make_unique<kui::DbTableView>();
    view->setDataSource(m_source.get());
    if (kind == QLatin1String("banded"))
        view->setBands({kui::GridBand{QStringLiteral("Banda"), 0}});
    view->setColumns(gridColumns(layout));
    // The BandedView wrapper selects the overload for banded grids, the one that leaves hidden
    // columns out.
    if (kind == QLatin1String("banded"))
        listing->CriaRelatorio(TF_Listagem5::BandedView{view.get()});
    else
        listing->CriaRelatorio(view.get());
    m_grid = std::move(view);
    return listing;
}

// The first column starts at 1, and the next starts 10 pixels after the right edge of the last one
// kept. Columns that run beyond the portrait page, about 718 pixels, turn it to landscape, where a
// right edge may reach 1047.
void TestListagem::columnsArePlacedJustifiedAndDropped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("printed"); // name:left:justification of each column kept
    QTest::addColumn<bool>("landscape");

    // 1 + 80 + 10 gives 91, and 91 + 120 + 10 gives 221; the last right edge, 281, is well inside
    // portrait.
    QTest::newRow("three numeric columns") << "classic"
                                           << "a:VALOR:80,b:VALOR:120,c:VALOR:60"
                                           << "a:1:R,b:91:R,c:221:R" << false;
    QTest::newRow("turns landscape and keeps the column") << "classic"
                                                          << "a:NOME:300,b:NOME:300,c:NOME:300"
                                                          << "a:1:L,b:311:L,c:621:L" << true;
    // 711 + 336 is exactly 1047, so the limit itself still fits.
    QTest::newRow("right edge at 1047 kept") << "classic"
                                             << "a:NOME:700,b:NOME:336"
                                             << "a:1:L,b:711:L" << true;
    // b would run from 311 to 1411 and is dropped without using up space, so c takes the same 311.
    // The page stays landscape although a and c alone end at 511.
    QTest::newRow("too wide for landscape dropped, next placed") << "classic"
                                                                 << "a:NOME:300,b:NOME:1100,c:NOME:200"
                                                                 << "a:1:L,c:311:L" << true;
    // The date column as wide as its values with their seconds.
    QTest::newRow("classic grid justifies numbers only") << "classic"
                                                         << "a:NOME:100,b:DATA:140,c:VALOR:100,d:MOTIVO:100"
                                                         << "a:1:L,b:111:L,c:261:R,d:371:L" << false;
    QTest::newRow("table view justifies text and dates too") << "view"
                                                             << "a:NOME:100,b:DATA:140,c:VALOR:100,d:MOTIVO:100"
                                                             << "a:1:R,b:111:R,c:261:R,d:371:R" << false;
    // h takes its space as if visible: 111 + 50 + 10 puts c at 171.
    QTest::newRow("hidden column of a classic grid prints") << "classic"
                                                            << "a:NOME:100,h:VALOR:50:h,c:CODIGO:80"
                                                            << "a:1:L,h:111:R,c:171:R" << false;
    QTest::newRow("hidden column of a table view prints") << "view"
                                                          << "a:NOME:100,h:VALOR:50:h,c:CODIGO:80"
                                                          << "a:1:R,h:111:R,c:171:R" << false;
    // The hidden column takes no space either, so c moves up to 111.
    QTest::newRow("hidden column of a banded view does not") << "banded"
                                                             << "a:NOME:100,h:VALOR:50:h,c:CODIGO:80"
                                                             << "a:1:R,c:111:R" << false;
    // NAO_EXISTE names no field of the query; the column goes with its caption and c closes the
    // gap.
    QTest::newRow("column without a field left out") << "view"
                                                     << "a:NOME:100,x:NAO_EXISTE:50,c:CODIGO:80"
                                                     << "a:1:R,c:111:R" << false;
}

// Joins the captions in page order into one text, so a missing, extra, moved or wrongly ordered
// column fails the row.
void TestListagem::columnsArePlacedJustifiedAndDropped()
{
    QFETCH(QString, kind);
    QFETCH(QString, columns);
    QFETCH(QString, printed);
    QFETCH(bool, landscape);

    auto listing = listingOf(kind, columns);
    const Document doc = listing->Prepare();
    QCOMPARE(doc.setup.isLandscape(), landscape);
    const Page &page = doc.pages.first();

    QStringList found;
    for (const PageObject &o : page.objects) {
        if (!o.name.startsWith(QLatin1String("QRLabel_")))
            continue;
        // Drops the eight characters of "QRLabel_"; what is left is the column name, which also
        // ends the name of its QRDBText_ item.
        const QString name = o.name.mid(8);
        found << QStringLiteral("%1:%2:%3")
                     .arg(name)
                     .arg(pixelsFromMargin(o.rect.left()))
                     .arg(o.alignment & Qt::AlignRight ? QLatin1Char('R') : QLatin1Char('L'));
        QVERIFY(o.font.bold());
        QCOMPARE(o.text(), name.toUpper());
        // The first record's item sits under its caption, as wide, justified alike.
        const PageObject *cell = page.find(QStringLiteral("QRDBText_") + name);
        QVERIFY(cell);
        QCOMPARE(cell->rect.left(), o.rect.left());
        QCOMPARE(cell->rect.width(), o.rect.width());
        QCOMPARE(cell->alignment, o.alignment);
        QVERIFY(!cell->font.bold());
    }
    QCOMPARE(found.join(QLatin1Char(',')), printed);
}

void TestListagem::footerMovesOnceWhenThePageTurns()
{
    // Two columns past the portrait width: the footer moves once, not twice.
    auto listing = listingOf(QStringLiteral("classic"), QStringLiteral("a:NOME:400,b:NOME:400,c:NOME:200,d:NOME:30"));
    // With gaps of 10, a spans 1 to 401, b 411 to 811 and c 821 to 1021, so b and c both pass the
    // portrait width; d would span 1031 to 1061. The page is copied because the document is a
    // temporary.
    const Page page = listing->Prepare().pages.first();
    // 393 is the place in portrait and 328 the shift to landscape; a second shift for c would give
    // 1049.
    QCOMPARE(pixelsFromMargin(page.find(QStringLiteral("QRLabel5"))->rect.left()), 393.0 + 328);
    QCOMPARE(pixelsFromMargin(page.find(QStringLiteral("QRSysData1"))->rect.left()), 451.0 + 328);
    QCOMPARE(pixelsFromMargin(page.find(QStringLiteral("QRLabel6"))->rect.left()), 624.0 + 328);
    QCOMPARE(std::round(pixelsFromMargin(page.find(QStringLiteral("QRSysData2"))->rect.right())), 1047.0);
    QCOMPARE(pixelsFromMargin(page.find(QStringLiteral("QRLabel4"))->rect.left()), 0.0);
    QCOMPARE(page.find(QStringLiteral("QRDBText_d")), nullptr); // 1 + 3 * 410 is past 1047
}

// A grid without a dataset still gives one numbered page. No field can be found for the column, so
// it is left out and the column header band stays empty.
void TestListagem::withoutDatasetOnlyHeaderAndFooterPrint()
{
    auto listing = std::make_unique<TF_Listagem5>();
    listing->create();
    kui::DbGrid grid; // no data source
    grid.setGridColumns(gridColumns(QStringLiteral("a:NOME:100")));
    listing->CriaRelatorio(&grid);
    const Document doc = listing->Prepare();
    QCOMPARE(doc.pageCount(), 1);
    const Page &page = doc.pages.first();
    QVERIFY(page.find(QStringLiteral("QRLabel1")));
    QVERIFY(page.find(QStringLiteral("QRLabel4")));
    QCOMPARE(page.find(QStringLiteral("QRSysData2"))->text(), QStringLiteral("1"));
    QVERIFY(listing->ColumnHeaderBand1->items().empty());
    QVERIFY(page.findAll(QStringLiteral("DetailBand1")).isEmpty());
}

void TestListagem::pagesCarryTitleColumnsAndNumbers()
{
    // Five rows become 10 here, and the five doublings below make 20, 40, 80, 160 and 320, above
    // the 200 required. Adding the highest CODIGO keeps new codes clear of the existing ones.
    m_db->sqliteFixture().db().exec(
        QStringLiteral("INSERT INTO TESTE_UI (CODIGO, NOME) SELECT CODIGO + 100, 'MAIS ' || CODIGO FROM TESTE_UI"));
    for (int i = 0; i < 5; ++i)
        m_db->sqliteFixture().db().exec(QStringLiteral("INSERT INTO TESTE_UI (CODIGO, NOME) SELECT CODIGO + (SELECT "
                                                       "MAX(CODIGO) FROM TESTE_UI), NOME FROM TESTE_UI"));
    // The inserts did not go through m_items, so its count is stale until it is refreshed.
    m_items->refresh();
    const int rows = m_items->recordCount();
    QVERIFY(rows > 200);
    m_items->moveTo(3);
    auto listing = listingOf(QStringLiteral("classic"), QStringLiteral("a:CODIGO:60,b:NOME:200"));
    listing->QRLabel1->setCaption(QStringLiteral("Listagem Teste"));
    const Document doc = listing->Prepare();
    QCOMPARE(m_items->recNo(), 3); // the grid's record stays where it was

    QVERIFY(doc.pageCount() >= 4);
    int printed = 0;
    for (const Page &page : doc.pages) {
        const PageObject *title = page.find(QStringLiteral("QRLabel1"));
        QCOMPARE(title->text(), QStringLiteral("Listagem Teste"));
        QCOMPARE(std::round(pixelsFromMargin(title->rect.right())), 718.0);
        QCOMPARE(title->background, QColor(Qt::white));
        QVERIFY(page.find(QStringLiteral("QRLabel_a")));
        QCOMPARE(page.find(QStringLiteral("QRSysData2"))->text(), QString::number(page.number));
        const double footerTop = page.find(QStringLiteral("QRBand4"))->rect.top();
        // 297 mm is the height of an A4 page, 10 the margin and 33 pixels the height of the footer
        // band.
        QVERIFY(qFuzzyCompare(footerTop, 297.0 - 10 - 33 * mmPerPixel)); // at the bottom margin
        for (const PageObject *cell : page.findAll(QStringLiteral("QRDBText_a"))) {
            // Rows must end above the footer; 17 pixels is the cell height reckoned with and 1e-9
            // absorbs rounding.
            QVERIFY(cell->rect.top() + 17 * mmPerPixel <= footerTop + 1e-9);
            ++printed;
        }
    }
    // One cell per record over the whole document: a row lost or repeated at a page break would
    // change the count.
    QCOMPARE(printed, rows);
    QCOMPARE(doc.pages.last().findAll(QStringLiteral("QRDBText_b")).last()->text(),
             m_items->cell(rows - 1, 1).toString());
}

// A report keeps the logo it has read: clearing it in the database between two Prepare calls
// changes nothing for that report, only for one built afterwards.
void TestListagem::logoIsReadOncePerReport()
{
    m_db->fixture().company(9, QStringLiteral("Com Logo"), plainPicture(QSize(20, 10), Qt::red));
    kdb::Query set;
    set.setSql(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_EMPRESA(:e); END;"));
    set.setParam(QStringLiteral("e"), 9.0);
    set.execSql();

    auto listing = listingOf(QStringLiteral("view"), QStringLiteral("a:NOME:100"));
    // Copied, since the document it comes from is a temporary.
    const PageObject first = *listing->Prepare().pages[0].find(QStringLiteral("QRImage1"));
    QCOMPARE(first.image.size(), QSize(20, 10));
    QCOMPARE(pixelsFromMargin(first.rect.left()), 4.0);
    QCOMPARE(std::round(first.rect.height() / mmPerPixel), 61.0);

    m_db->sqliteFixture().db().exec(
        QStringLiteral("UPDATE \"KERVO_FIS.EMPRESA\" SET LOGOTIPO = NULL WHERE CODIGO_EMPRESA = 9"));
    QCOMPARE(listing->Prepare().pages[0].find(QStringLiteral("QRImage1"))->image.size(), QSize(20, 10));
    QCOMPARE(listing->QRImage1->tag(), 1);

    // A new report reads the logo again: now there is none, and the picture prints empty.
    auto next = listingOf(QStringLiteral("view"), QStringLiteral("a:NOME:100"));
    QCOMPARE(next->Prepare().pages[0].find(QStringLiteral("QRImage1")), nullptr);
}

void TestListagem::listingSavedAsPdf()
{
    // Each pass doubles the table, so six turn five rows into 320.
    for (int i = 0; i < 6; ++i)
        m_db->sqliteFixture().db().exec(
            QStringLiteral("INSERT INTO TESTE_UI (CODIGO, NOME, VALOR) SELECT CODIGO + (SELECT MAX(CODIGO) FROM "
                           "TESTE_UI), NOME, VALOR FROM TESTE_UI"));
    m_items->refresh();
    // The last column ends at 501 + 300 = 801, past the portrait width, hence the landscape size
    // expected below.
    auto listing = listingOf(QStringLiteral("classic"), QStringLiteral("a:CODIGO:80,b:NOME:400,c:VALOR:300"));
    listing->QRLabel1->setCaption(QStringLiteral("Listagem Itens"));
    const Document doc = listing->Prepare();
    QVERIFY(doc.pageCount() > 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listagem.pdf"));
    savePdf(doc, pdf);

    const QString info = programOutput(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(doc.pageCount()))),
             qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("842 x 595 pts (A4)")), qPrintable(info)); // landscape
    // With -f alone pdftotext reads from that page to the end, here just the last page; the
    // closing dash sends the text to standard output.
    const QString last =
        programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"),
                                                    QString::number(doc.pageCount()), pdf, QStringLiteral("-")});
    QVERIFY2(last.contains(QStringLiteral("Listagem Itens")), qPrintable(last));
    QVERIFY(last.contains(QStringLiteral("KERVO - Sistemas Corporativos")));
    QVERIFY(last.contains(QRegularExpression(QStringLiteral("Página:\\s+%1").arg(doc.pageCount()))));
    QVERIFY(last.contains(QString::number(m_items->recordCount())));
}

// Preview blocks until its window closes, so the inspection is queued beforehand and runs from
// inside its event loop. It only stores what it sees; the comparing follows once Preview has
// returned.
void TestListagem::previewOpensMaximisedAndPrintsThroughTheSeam()
{
    QTemporaryDir dir;
    m_seam->printTo(dir.filePath(QStringLiteral("impresso.pdf")));
    auto listing = listingOf(QStringLiteral("classic"), QStringLiteral("a:NOME:100"));
    // Both start at values the test does not accept, so a callback that never reached the window
    // fails it.
    bool maximised = false;
    PageViewer::ZoomMode mode = PageViewer::ZoomMode::Percent;
    QTimer::singleShot(0, this, [&] {
        auto *window = qobject_cast<PreviewWindow *>(QApplication::activeModalWidget());
        if (!window) {
            // Closes a preview that is open without being the active modal window; otherwise
            // Preview would not return and the run would hang.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *preview = qobject_cast<PreviewWindow *>(w))
                    preview->reject();
            return;
        }
        maximised = window->isMaximized();
        mode = window->viewer()->zoomMode();
        for (QToolButton *b : window->findChildren<QToolButton *>())
            if (b->toolTip() == QStringLiteral("Imprimir o relatório"))
                b->click();
        window->reject();
    });
    listing->Preview();
    QVERIFY(maximised);
    QCOMPARE(mode, PageViewer::ZoomMode::WholePage);
    QCOMPARE(m_seam->printRequests().size(), 1);
    QCOMPARE(m_seam->printRequests()[0].docName, QStringLiteral("Visualização"));
    // QFileInfo gives size 0 for a missing file, so this also proves that the file was written.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("impresso.pdf"))).size() > 0);
}

QTEST_MAIN(TestListagem)
#include "tst_listagem.moc"
