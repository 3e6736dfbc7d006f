/*
 * Lays out one three-page document and checks how it behaves on screen, first in a bare PageViewer
 * and then in the PreviewWindow around it. The document is built once, before the tests, and each
 * of them shows that same copy. The viewer tests compare page geometry, page signals and painted
 * pixels with values worked out from the paper size. The window tests press real buttons and keys,
 * with a recording seam answering the save and print dialogs.
 */
#include "report/Band.h"
#include "report/PageViewer.h"
#include "report/PreviewWindow.h"
#include "report/Report.h"
#include "report/ReportDataText.h"
#include "report/TableRowSource.h"
#include "report/Units.h"

#include "ui/Look.h"
#include "ui/testing/RecordingDialogSeam.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace krep;

namespace {

// Three pages of rows "ITEM n".
Document threePages()
{
    TableRowSource data({QStringLiteral("NOME")});
    // Rows are 5 mm high and 277 mm of an A4 page lies inside the margins, so 55 fit on a page: 55
    // + 55 + 40 makes three pages.
    for (int r = 1; r <= 150; ++r)
        data.addRow({QStringLiteral("ITEM %1").arg(r)});
    Report report;
    report.setTitle(QStringLiteral("Visualização"));
    // The report gets a pointer to a local, so the layout has to run before this function returns.
    report.setDataSource(&data);
    auto *detail = report.addBand(BandKind::Detail, QStringLiteral("detail"), 5);
    auto name = std::make_unique<ReportDataText>(QStringLiteral("name"), QStringLiteral("NOME"));
    name->setGeometry(0, 0, 60, 5);
    detail->add(std::move(name));
    return report.layout();
}

// Matches the whole tooltip exactly and searches nested children too; gives null when no button
// carries that text.
QToolButton *buttonWithHint(QWidget *window, const QString &hint)
{
    for (QToolButton *b : window->findChildren<QToolButton *>())
        if (b->toolTip() == hint)
            return b;
    return nullptr;
}

} // namespace

// The page viewer and the writer's own preview on it.
class TestPageViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void zoomModes();
    void pagesAreClampedAndAnnounced();
    void paintsThePageOnGreyGround();
    void previewOpensMaximisedOnTheWholePage();
    void previewNavigatesPrintsAndSaves();

private:
    Document m_doc;
};

void TestPageViewer::initTestCase()
{
    m_doc = threePages();
    // The tests below use 3 as a literal page number. A failure here makes Qt Test skip them all.
    QCOMPARE(m_doc.pageCount(), 3);
}

void TestPageViewer::zoomModes()
{
    PageViewer viewer;
    viewer.resize(700, 500);
    viewer.setDocument(m_doc);
    viewer.show();
    // Viewport and scroll bar sizes are only settled once the window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    viewer.setZoomMode(PageViewer::ZoomMode::WholePage);
    const QRect whole = viewer.pageRect();
    QVERIFY(viewer.viewport()->rect().contains(whole));
    QVERIFY(whole.top() >= PageViewer::pageGap);
    QCOMPARE(viewer.verticalScrollBar()->maximum(), 0);

    viewer.setZoomMode(PageViewer::ZoomMode::PageWidth);
    QCoreApplication::processEvents(); // the scroll bar comes and takes its room
    QVERIFY(viewer.verticalScrollBar()->isVisible());
    QVERIFY(qAbs(viewer.pageRect().width() - (viewer.viewport()->width() - 2 * PageViewer::pageGap)) <= 1);
    QVERIFY(viewer.verticalScrollBar()->maximum() > 0);

    viewer.setZoomPercent(100);
    QCOMPARE(viewer.zoomPercent(), 100);
    // A4 is 210 mm wide: at 96 dpi, 210 * 96 / 25.4 gives 794 pixels, and the 50% below gives 397.
    QCOMPARE(viewer.pageRect().width(), qRound(210 * viewer.logicalDpiX() / mmPerInch));
    viewer.setZoomPercent(50);
    QCOMPARE(viewer.pageRect().width(), qRound(105 * viewer.logicalDpiX() / mmPerInch));
}

void TestPageViewer::pagesAreClampedAndAnnounced()
{
    PageViewer viewer;
    // The spies are attached before the document is set, so the signal for the first page counts
    // too.
    QSignalSpy pages(&viewer, &PageViewer::pageChanged);
    QSignalSpy status(&viewer, &PageViewer::statusChanged);
    viewer.setDocument(m_doc);
    QCOMPARE(viewer.currentPage(), 1);
    QCOMPARE(viewer.status(), QStringLiteral("Página 1 de 3"));
    viewer.lastPage();
    viewer.nextPage();
    QCOMPARE(viewer.currentPage(), 3);
    // Pages count from 1, so 0 is brought up to the first page and 99 down to the last.
    viewer.setCurrentPage(0);
    QCOMPARE(viewer.currentPage(), 1);
    viewer.setCurrentPage(99);
    QCOMPARE(viewer.currentPage(), 3);
    QCOMPARE(pages.size(), 4); // 1, 3, 1, 3: no signal when the page stays
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("Página 3 de 3"));
    // An empty document has no current page: the number falls to 0 and the status text is empty.
    viewer.setDocument(Document());
    QCOMPARE(viewer.currentPage(), 0);
    QCOMPARE(viewer.status(), QString());
}

void TestPageViewer::paintsThePageOnGreyGround()
{
    PageViewer viewer;
    viewer.resize(600, 800);
    viewer.setDocument(m_doc);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // Grabbing the viewport, not the whole widget, gives the image the same origin as pageRect().
    const QImage shot = viewer.viewport()->grab().toImage();
    const QRect page = viewer.pageRect();
    QCOMPARE(shot.pixelColor(5, 5), kui::look::buttonShadow);
    QCOMPARE(shot.pixelColor(page.right() - 5, page.bottom() - 5), QColor(Qt::white));
    // The first row's text darkens the page near its top-left margin.
    const double perMm = page.width() / 210.0;
    // The first row lies 10 to 15 mm down the page. On a page 420 pixels wide that is 2 pixels per
    // mm, so 10 by 60 pixels are searched.
    int dark = 0;
    for (int y = page.top() + int(10 * perMm); y < page.top() + int(15 * perMm); ++y)
        for (int x = page.left() + int(10 * perMm); x < page.left() + int(40 * perMm); ++x)
            dark += shot.pixelColor(x, y).lightness() < 128;
    QVERIFY(dark > 10);
}

void TestPageViewer::previewOpensMaximisedOnTheWholePage()
{
    bool maximised = false;
    // Starts on a mode other than the expected one, so the check fails if the timer never reads
    // the window.
    PageViewer::ZoomMode mode = PageViewer::ZoomMode::Percent;
    QString title;
    // preview() blocks in its own event loop, so the timer is set first and fires inside it.
    // Results go into locals and are checked after the loop ends, since a failing check in here
    // would leave only the lambda.
    QTimer::singleShot(0, this, [&] {
        auto *window = qobject_cast<PreviewWindow *>(QApplication::activeModalWidget());
        if (!window) {
            // Without the expected modal window, any open preview is rejected so that preview()
            // returns and the test fails instead of hanging.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *preview = qobject_cast<PreviewWindow *>(w))
                    preview->reject();
            return;
        }
        maximised = window->isMaximized();
        mode = window->viewer()->zoomMode();
        title = window->windowTitle();
        QTest::keyClick(window, Qt::Key_Escape);
    });
    PreviewWindow window(m_doc);
    window.preview();
    QVERIFY(maximised);
    QCOMPARE(mode, PageViewer::ZoomMode::WholePage);
    QCOMPARE(title, QStringLiteral("Visualização"));
    QVERIFY(!window.isVisible());
}

void TestPageViewer::previewNavigatesPrintsAndSaves()
{
    kui::RecordingDialogSeam seam;
    QTemporaryDir dir;
    PreviewWindow window(m_doc);
    // Shown without the modal loop of preview(), so the clicks below run straight from the test.
    window.show();
    buttonWithHint(&window, QStringLiteral("Última página"))->click();
    QCOMPARE(window.viewer()->currentPage(), 3);
    QCOMPARE(window.pageField()->value(), 3);
    buttonWithHint(&window, QStringLiteral("Página anterior"))->click();
    QCOMPARE(window.pageField()->value(), 2);
    // The other direction: typing a page into the field must move the viewer.
    window.pageField()->setValue(1);
    QCOMPARE(window.viewer()->currentPage(), 1);
    window.zoomBox()->setCurrentIndex(window.zoomBox()->findText(QStringLiteral("100%")));
    QCOMPARE(window.viewer()->zoomPercent(), 100);

    // The answer is set before the click that asks for it. The name has no suffix, yet the file is
    // expected as saida.pdf.
    seam.chooseSaveFile(dir.filePath(QStringLiteral("saida")));
    buttonWithHint(&window, QStringLiteral("Salvar o relatório em PDF"))->click();
    QCOMPARE(seam.saveRequests().size(), 1);
    QCOMPARE(seam.saveRequests()[0].fileName, QStringLiteral("Visualização.pdf"));
    // QFileInfo gives size 0 for a missing file, so this covers both existence and content.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("saida.pdf"))).size() > 0);

    seam.printTo(dir.filePath(QStringLiteral("impresso.pdf")));
    buttonWithHint(&window, QStringLiteral("Imprimir o relatório"))->click();
    QCOMPARE(seam.printRequests().size(), 1);
    QCOMPARE(seam.printRequests()[0].pageCount, 3);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("impresso.pdf"))).size() > 0);
}

QTEST_MAIN(TestPageViewer)
#include "tst_page_viewer.moc"
