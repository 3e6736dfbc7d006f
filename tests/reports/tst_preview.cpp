// The library's preview window driven by keys, clicks and the wheel over a report of
// several pages.
#include "tests/support/Programs.h"
#include "tests/support/SheetFiles.h"

#include "reports/TF_Preview.h"

#include "framework/NumEdit.h"

#include "report/Band.h"
#include "report/Report.h"
#include "report/ReportDataText.h"
#include "report/ReportGroup.h"
#include "report/ReportLabel.h"
#include "report/TableRowSource.h"

#include "ui/PopupMenu.h"
#include "ui/TranslationDispatcher.h"
#include "ui/SpeedButton.h"
#include "ui/testing/RecordingDialogSeam.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

using namespace krep;

namespace {

// Rows "ITEM n" 8 mm apart: about 35 to a page.
class ItemsReport
{
public:
    // Builds one Detail band that prints the NOME of each row. The tests use 120 rows, which at
    // about 35 a page make the four pages they expect.
    explicit ItemsReport(int rows)
    {
        for (int r = 1; r <= rows; ++r)
            m_rows.addRow({QStringLiteral("ITEM %1").arg(r)});
        m_report.setTitle(QStringLiteral("Itens"));
        // The report is given a pointer to m_rows, which is declared before it and is therefore
        // destroyed after it.
        m_report.setDataSource(&m_rows);
        auto *detail = m_report.addBand(BandKind::Detail, QStringLiteral("detail"), 8);
        auto name = std::make_unique<ReportDataText>(QStringLiteral("name"), QStringLiteral("NOME"));
        name->setGeometry(0, 0, 60, 5);
        detail->add(std::move(name));
        // The handler captures this, so the object must stay where it was made; TestPreview holds
        // it through a unique_ptr.
        m_report.beforePrint = [this](Report &) { ++layouts; };
    }

    Report *report() { return &m_report; }
    // Goes up each time the report fires beforePrint, which lets a test tell a reused document
    // from one laid out again.
    int layouts = 0;

private:
    TableRowSource m_rows{{QStringLiteral("NOME")}};
    Report m_report;
};

// Runs the checks while the preview is up, then closes it whatever they found.
void whileShown(TF_Preview &preview, Report *report, const std::function<void()> &checks)
{
    // Stays false if the preview closes before the timer fires; the check after Execute then fails
    // the test instead of letting it pass with nothing checked.
    bool ran = false;
    // Execute does not return until the preview closes, so the checks are queued first and run
    // from its event loop.
    QTimer::singleShot(0, &preview, [&] {
        // A failed QVERIFY or QCOMPARE is a plain return, so closing is left to a guard; without
        // it a failure here would leave Execute waiting.
        const auto close = qScopeGuard([&] { preview.close(); });
        ran = true;
        // The focus checks need an active window, and the window system may take a while to make
        // it one.
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        checks();
    });
    preview.Execute(report);
    QVERIFY(ran);
}

void press(TF_Preview &preview, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Keys go to the page field, which has the focus when the preview opens; scrolling and turning
    // pages must work from there.
    QTest::keyClick(preview.NumEdit1, Qt::Key(k), modifiers);
}

// The delta counts eighths of a degree, so 120 is one notch of a common wheel. A positive delta
// scrolls up or enlarges, a negative one scrolls down or reduces.
void wheel(TF_Preview &preview, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *viewport = preview.ppViewer1->viewport();
    const QPointF at = viewport->rect().center();
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so the caller can check the effect on its next line and the
    // event can live on the stack.
    QApplication::sendEvent(viewport, &event);
}

int scroll(TF_Preview &preview)
{
    return preview.ppViewer1->verticalScrollBar()->value();
}

// Read anew on each call, because the maximum changes with the zoom.
int bottom(TF_Preview &preview)
{
    return preview.ppViewer1->verticalScrollBar()->maximum();
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensGeneratedOnceWithPageWidthAndStatus();
    void zoomItemsSetTheViewer_data();
    void zoomItemsSetTheViewer();
    void keysScrollAndCrossPages_data();
    void keysScrollAndCrossPages();
    void typedPageShowsTheNearestPage_data();
    void typedPageShowsTheNearestPage();
    void buttonsAndMenuItems();
    void wheelScrollsAndCtrlWheelZooms();
    void printsAndSavesThroughTheSeam();
    void exportsTheReportsRows();
    void escClosesFromAnywhere_data();
    void escClosesFromAnywhere();
    void followsTheActiveLanguage();

private:
    std::unique_ptr<kui::RecordingDialogSeam> m_seam;
    std::unique_ptr<ItemsReport> m_items;
    kui::FormPtr<TF_Preview> m_preview;
};

void TestPreview::init()
{
    m_seam = std::make_unique<kui::RecordingDialogSeam>();
    m_items = std::make_unique<ItemsReport>(120);
    m_preview = kui::makeForm<TF_Preview>();
    // Set by hand here; destroying the form must put it back to null, which cleanup checks.
    F_Preview = m_preview.get();
}

// The preview goes first, while the report it was given still exists.
void TestPreview::cleanup()
{
    m_preview.reset();
    QCOMPARE(F_Preview, nullptr);
    m_items.reset();
    m_seam.reset();
}

void TestPreview::opensGeneratedOnceWithPageWidthAndStatus()
{
    TF_Preview &p = *m_preview;
    whileShown(p, m_items->report(), [&] {
        QVERIFY(p.isMaximized());
        QVERIFY(p.Executed);
        QCOMPARE(m_items->layouts, 1);
        QCOMPARE(p.document().pageCount(), 4);
        QCOMPARE(p.windowTitle(), QStringLiteral("Visualização"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p.NumEdit1));
        QCOMPARE(p.AdrockComboBox1->currentText(), QStringLiteral("Largura da Página"));
        // The same nine items that zoomItemsSetTheViewer_data goes through.
        QCOMPARE(p.AdrockComboBox1->count(), 9);
        QCOMPARE(p.ppViewer1->zoomMode(), PageViewer::ZoomMode::PageWidth);
        QCOMPARE(p.L_Status->text(), QStringLiteral("Página 1 de 4"));
        QCOMPARE(p.NumEdit1->formattedText(), QStringLiteral("1"));

        // To the zoom box and back: no second generation.
        p.AdrockComboBox1->setFocus();
        p.NumEdit1->setFocus();
        QCOMPARE(m_items->layouts, 1);
        // Leaves the preview on page 4, so the second showing, which must open on page 1, has a
        // position to reset.
        p.SpeedButton6->click();
        QCOMPARE(p.L_Status->text(), QStringLiteral("Página 4 de 4"));
    });
    // Shown anew, it generates anew.
    whileShown(p, m_items->report(), [&] {
        QCOMPARE(m_items->layouts, 2);
        QCOMPARE(p.ppViewer1->currentPage(), 1);
    });
}

void TestPreview::zoomItemsSetTheViewer_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("percent"); // 0: fitted, whatever it comes out as

    QTest::newRow("page width") << "Largura da Página" << int(PageViewer::ZoomMode::PageWidth) << 0;
    QTest::newRow("whole page") << "Página Inteira" << int(PageViewer::ZoomMode::WholePage) << 0;
    // Another name for 100 percent, with the same mode and figure as the item "100%".
    QTest::newRow("normal size") << "Tamanho Normal" << int(PageViewer::ZoomMode::Percent) << 100;
    QTest::newRow("10%") << "10%" << int(PageViewer::ZoomMode::Percent) << 10;
    QTest::newRow("25%") << "25%" << int(PageViewer::ZoomMode::Percent) << 25;
    QTest::newRow("50%") << "50%" << int(PageViewer::ZoomMode::Percent) << 50;
    QTest::newRow("75%") << "75%" << int(PageViewer::ZoomMode::Percent) << 75;
    QTest::newRow("100%") << "100%" << int(PageViewer::ZoomMode::Percent) << 100;
    QTest::newRow("150%") << "150%" << int(PageViewer::ZoomMode::Percent) << 150;
}

void TestPreview::zoomItemsSetTheViewer()
{
    QFETCH(QString, item);
    QFETCH(int, mode);
    QFETCH(int, percent);
    TF_Preview &p = *m_preview;
    whileShown(p, m_items->report(), [&] {
        // Away from the design zoom first, so that every item changes something.
        p.AdrockComboBox1->setCurrentIndex(p.AdrockComboBox1->findText(item == QLatin1String("10%") ? "25%" : "10%"));
        // Takes the focus to the zoom box, so the last check shows that choosing an item hands it
        // back to the page field.
        p.AdrockComboBox1->setFocus();
        p.AdrockComboBox1->setCurrentIndex(p.AdrockComboBox1->findText(item));
        QCOMPARE(int(p.ppViewer1->zoomMode()), mode);
        // The fitted modes have no fixed percentage, as it depends on the size of the window.
        if (percent > 0)
            QCOMPARE(p.ppViewer1->zoomPercent(), percent);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p.NumEdit1));
    });
}

// A row gives a page and scroll position, a key, and where both must be afterwards. "top" and
// "bottom" are absolute, while "up" and "down" are measured from the start: ten single steps for
// the page keys, one for the arrows.
void TestPreview::keysScrollAndCrossPages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("at"); // top, middle, bottom
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("pageAfter");
    QTest::addColumn<QString>("atAfter"); // top, bottom, up (scrolled up), down (scrolled down)

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    // At the end of a page PgDn goes on at the top of the next one, and PgUp at the top goes back
    // to the bottom of the one before, so no part of the document is skipped.
    QTest::newRow("PgDn at the bottom of page 2") << 2 << "bottom" << int(Qt::Key_PageDown) << none << 3 << "top";
    QTest::newRow("PgUp at the top of page 3") << 3 << "top" << int(Qt::Key_PageUp) << none << 2 << "bottom";
    QTest::newRow("PgDn inside the page") << 2 << "top" << int(Qt::Key_PageDown) << none << 2 << "down";
    QTest::newRow("PgUp inside the page") << 2 << "bottom" << int(Qt::Key_PageUp) << none << 2 << "up";
    // No page follows, so nothing moves; the preview does not wrap round to page 1.
    QTest::newRow("PgDn at the bottom of the last page")
        << 4 << "bottom" << int(Qt::Key_PageDown) << none << 4 << "bottom";
    QTest::newRow("PgUp at the top of the first page") << 1 << "top" << int(Qt::Key_PageUp) << none << 1 << "top";
    // With Ctrl alone, End and Home act on the whole document: the bottom of page 4 and the top of
    // page 1.
    QTest::newRow("Ctrl+End") << 2 << "top" << int(Qt::Key_End) << ctrl << 4 << "bottom";
    QTest::newRow("Ctrl+Home") << 3 << "bottom" << int(Qt::Key_Home) << ctrl << 1 << "top";
    // Adding Shift takes the jump through the document away, and the key acts like a plain End on
    // page 2.
    QTest::newRow("Ctrl+Shift+End only scrolls")
        << 2 << "top" << int(Qt::Key_End) << int(ctrl | Qt::ShiftModifier) << 2 << "bottom";
    QTest::newRow("End scrolls to the bottom") << 2 << "top" << int(Qt::Key_End) << none << 2 << "bottom";
    QTest::newRow("Home scrolls to the top") << 3 << "bottom" << int(Qt::Key_Home) << none << 3 << "top";
    // Starting in the middle leaves room for a step either way.
    QTest::newRow("Down") << 2 << "middle" << int(Qt::Key_Down) << none << 2 << "down";
    QTest::newRow("Up") << 2 << "middle" << int(Qt::Key_Up) << none << 2 << "up";
}

void TestPreview::keysScrollAndCrossPages()
{
    QFETCH(int, page);
    QFETCH(QString, at);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, pageAfter);
    QFETCH(QString, atAfter);
    TF_Preview &p = *m_preview;
    whileShown(p, m_items->report(), [&] {
        QScrollBar *bar = p.ppViewer1->verticalScrollBar();
        // A page key moves ten steps. With less room than that the bar would stop at its end, and
        // the distances expected below would not hold.
        QVERIFY(bar->maximum() > 10 * bar->singleStep()); // fitted to the width, the page is taller
        // The page is set before the bar, since showing another page starts it from its top and
        // would undo the position.
        p.ppViewer1->setCurrentPage(page);
        const int start = at == QLatin1String("top")      ? 0
                          : at == QLatin1String("bottom") ? bar->maximum()
                                                          : bar->maximum() / 2;
        bar->setValue(start);
        press(p, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(p.ppViewer1->currentPage(), pageAfter);
        // The page field must follow the viewer. The cast gives QCOMPARE the same type on both
        // sides, as Value returns a long double.
        QCOMPARE(p.NumEdit1->Value(), (long double)pageAfter);
        // With a single step of 20, for example, PgDn from 0 must land on 200 and Down from 300 on
        // 320.
        if (atAfter == QLatin1String("top"))
            QCOMPARE(scroll(p), 0);
        else if (atAfter == QLatin1String("bottom"))
            QCOMPARE(scroll(p), bottom(p));
        else if (atAfter == QLatin1String("up"))
            QCOMPARE(scroll(p), start - (key == Qt::Key_Up ? 1 : 10) * bar->singleStep());
        else
            QCOMPARE(scroll(p), start + (key == Qt::Key_Down ? 1 : 10) * bar->singleStep());
    });
}

void TestPreview::typedPageShowsTheNearestPage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("shown");

    QTest::newRow("a page") << "3" << 3;
    QTest::newRow("zero") << "0" << 1;
    QTest::newRow("negative") << "-2" << 1;
    QTest::newRow("past the last") << "99" << 4;
    // Four hundred nines exceed the range of a double, let alone an int, and must still lead to
    // the last page.
    QTest::newRow("beyond any number") << QString(400, QLatin1Char('9')) << 4;
    // Text without a number leads to the first page; it does not leave page 2 on show.
    QTest::newRow("no digits") << "abc" << 1;
    QTest::newRow("empty") << "" << 1;
    // The comma is the decimal separator, and 2.6 goes to the nearest page, 3, instead of being
    // cut down to 2.
    QTest::newRow("a fraction") << "2,6" << 3;
}

// The field never raises an error: what names no page shows the nearest one and the field
// then shows its number.
void TestPreview::typedPageShowsTheNearestPage()
{
    QFETCH(QString, typed);
    QFETCH(int, shown);
    TF_Preview &p = *m_preview;
    whileShown(p, m_items->report(), [&] {
        // No row expects page 2, so each one has to move the preview to pass.
        p.ppViewer1->setCurrentPage(2);
        p.NumEdit1->setText(typed); // as pasted: the key filter does not see it
        QTest::keyClick(p.NumEdit1, Qt::Key_Return);
        QCOMPARE(p.ppViewer1->currentPage(), shown);
        // The typed text is replaced, so "99" reads "4" afterwards.
        QCOMPARE(p.NumEdit1->text(), QString::number(shown));
        // No message may have been shown, even for text that is not a number.
        QCOMPARE(m_seam->messages().size(), 0);

        // Leaving the field goes to the typed page as well.
        p.NumEdit1->setText(QStringLiteral("4"));
        p.AdrockComboBox1->setFocus();
        QCOMPARE(p.ppViewer1->currentPage(), 4);
    });
}

void TestPreview::buttonsAndMenuItems()
{
    TF_Preview &p = *m_preview;
    whileShown(p, m_items->report(), [&] {
        QScrollBar *bar = p.ppViewer1->verticalScrollBar();
        // SpeedButton6, 4, 5 and 3 go to the last, previous, next and first page, which from here
        // gives 4, 3, 4 and 1.
        p.SpeedButton6->click();
        QCOMPARE(p.ppViewer1->currentPage(), 4);
        // Scrolled down first; otherwise the position would be 0 below even if changing the page
        // did not reset it.
        bar->setValue(bar->maximum());
        p.SpeedButton4->click();
        QCOMPARE(p.ppViewer1->currentPage(), 3);
        QCOMPARE(scroll(p), 0); // another page shows from its top
        p.SpeedButton5->click();
        QCOMPARE(p.ppViewer1->currentPage(), 4);
        p.SpeedButton3->click();
        QCOMPARE(p.ppViewer1->currentPage(), 1);
        QCOMPARE(p.NumEdit1->Value(), (long double)1);

        // Text fields usually take Ctrl+Z as undo. Here it must reach the preview and move the
        // focus to the zoom box.
        QTest::keyClick(p.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p.AdrockComboBox1));
        QTest::keyClick(p.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p.NumEdit1));
        QCOMPARE(p.popupMenu(), p.PopupMenu1);
        // Writes the menu as text, a dash for a separator and caption|shortcut for the rest, so
        // one comparison covers order, captions and keys.
        QStringList items;
        for (QAction *a : p.PopupMenu1->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char('|') + a->shortcut().toString());
        QCOMPARE(items, (QStringList{"Imprime|Ctrl+P", "Exportar|Ctrl+E", "-", "Ir para página ...|Ctrl+G",
                                     "Zoom|Ctrl+Z", "-", "Sair|Esc"}));
        // Moving between pages must reuse the document and not lay it out again.
        QCOMPARE(m_items->layouts, 1);
    });
}

void TestPreview::wheelScrollsAndCtrlWheelZooms()
{
    TF_Preview &p = *m_preview;
    whileShown(p, m_items->report(), [&] {
        p.ppViewer1->setCurrentPage(2);
        // From the top of page 2 a notch only scrolls; the wheel turns the page once the end is
        // reached, as PgDn does.
        wheel(p, -120);
        QVERIFY(scroll(p) > 0);
        QCOMPARE(p.ppViewer1->currentPage(), 2);
        p.ppViewer1->verticalScrollBar()->setValue(bottom(p));
        wheel(p, -120); // at the bottom: the next page from its top
        QCOMPARE(p.ppViewer1->currentPage(), 3);
        QCOMPARE(scroll(p), 0);
        wheel(p, 120); // at the top: the previous page from its bottom
        QCOMPARE(p.ppViewer1->currentPage(), 2);
        QCOMPARE(scroll(p), bottom(p));

        // The fitted percentage depends on the window, so the checks below compare against it and
        // not against a fixed number.
        const int fitted = p.ppViewer1->zoomPercent();
        wheel(p, 120, Qt::ControlModifier);
        QVERIFY(p.ppViewer1->zoomPercent() > fitted);
        QCOMPARE(p.ppViewer1->zoomMode(), PageViewer::ZoomMode::Percent);
        // The box must show the percentage reached by the wheel, whether or not it is one of the
        // listed items.
        QCOMPARE(p.AdrockComboBox1->currentText(), QStringLiteral("%1%").arg(p.ppViewer1->zoomPercent()));
        const int larger = p.ppViewer1->zoomPercent();
        // Two notches back after one forward must end below the enlarged zoom, and zooming must
        // not change the page.
        wheel(p, -120, Qt::ControlModifier);
        wheel(p, -120, Qt::ControlModifier);
        QVERIFY(p.ppViewer1->zoomPercent() < larger);
        QCOMPARE(p.ppViewer1->currentPage(), 2);
    });
}

void TestPreview::printsAndSavesThroughTheSeam()
{
    TF_Preview &p = *m_preview;
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("impresso.pdf"));
    const QString saved = dir.filePath(QStringLiteral("salvo"));
    // One answer is set up for printing and one for saving. The test prints twice, so the second
    // print finds no answer left.
    m_seam->printTo(printed);
    m_seam->chooseSaveFile(saved);
    whileShown(p, m_items->report(), [&] {
        QTest::keyClick(p.NumEdit1, Qt::Key_P, Qt::ControlModifier);
        p.B_SalvaPDF->click();
        p.B_Imprime->click(); // no file left: the print dialog is cancelled
    });
    // The cancelled print counts as a request too.
    QCOMPARE(m_seam->printRequests().size(), 2);
    QCOMPARE(m_seam->printRequests()[0].pageCount, 4);
    QCOMPARE(m_seam->saveRequests().size(), 1);
    // The proposed name is the report's title with .pdf added. The name chosen, "salvo", has no
    // extension, and the loop below looks for it with .pdf appended.
    QCOMPARE(m_seam->saveRequests()[0].fileName, QStringLiteral("Itens.pdf"));
    QCOMPARE(m_items->layouts, 1); // printing and saving use the pages on screen
    for (const QString &pdf : {printed, saved + QStringLiteral(".pdf")}) {
        const QString info = programOutput(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n"))), qPrintable(info));
    }
    // Reading starts at page 4, the last one, which must hold the last of the 120 rows.
    const QString last =
        programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("4"), saved + ".pdf", "-"});
    QVERIFY2(last.contains(QStringLiteral("ITEM 120")), qPrintable(last));
}

// A report grouped by company, its headings printed over the rows' fields: the spreadsheet
// has the group's field first, then the detail's left to right, headed as printed.
void TestPreview::exportsTheReportsRows()
{
    QTemporaryDir dir;
    // Points the configuration directory into the temporary one, so settings kept there do not
    // touch the user's own.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    const QDateTime entry(QDate(2026, 12, 15), QTime(8, 30));
    TableRowSource rows(
        {QStringLiteral("EMPRESA"), QStringLiteral("PLACA"), QStringLiteral("ENTRADA"), QStringLiteral("KM")});
    rows.addRow({QStringLiteral("Matriz"), QStringLiteral("ABC1D23"), kdb::Value(entry), 1234.5});
    // A text that begins with an equals sign and two null values, checked further down as row 3 of
    // the sheet.
    rows.addRow({QStringLiteral("Matriz"), QStringLiteral("=HYPERLINK(1)"), kdb::Value(), kdb::Value()});
    rows.addRow({QStringLiteral("Filial"), QStringLiteral("XYZ9876"), kdb::Value(entry.addDays(1)), 99.0});
    Report report;
    report.setTitle(QStringLiteral("Relatório de Veículos"));
    report.setDataSource(&rows);
    // Gives the item its box, with the height fixed at 4, and passes its ownership to the band.
    const auto put = [](Band *band, std::unique_ptr<ReportItem> item, double left, double top, double width) {
        item->setGeometry(left, top, width, 4);
        band->add(std::move(item));
    };
    Band *header = report.addBand(BandKind::PageHeader, QStringLiteral("header"), 20);
    put(header, std::make_unique<ReportLabel>(QStringLiteral("title"), QStringLiteral("Relatório de Veículos")), 0, 0,
        150);
    // Headings and detail items are added out of order on purpose of position: the left edges 5,
    // 40 and 75 put Placa before Entrada and Km, and the sheet must follow the edges, not the
    // order of adding. Each heading shares the left edge of its field.
    put(header, std::make_unique<ReportLabel>(QStringLiteral("h1"), QStringLiteral("Entrada")), 40, 12, 30);
    put(header, std::make_unique<ReportLabel>(QStringLiteral("h2"), QStringLiteral("Placa")), 5, 12, 30);
    put(header, std::make_unique<ReportLabel>(QStringLiteral("h3"), QStringLiteral("Km")), 75, 12, 20);
    ReportGroup *group = report.addGroup(QStringLiteral("empresa"), QStringLiteral("EMPRESA"));
    Band *groupHeader = group->addHeader(QStringLiteral("groupHeader"), 6);
    // The group's heading is the label beside its field, not one above a column; in the sheet it
    // appears without the colon.
    put(groupHeader, std::make_unique<ReportLabel>(QStringLiteral("lbEmpresa"), QStringLiteral("Empresa:")), 0, 0, 15);
    put(groupHeader, std::make_unique<ReportDataText>(QStringLiteral("empresa"), QStringLiteral("EMPRESA")), 16, 0, 50);
    Band *detail = report.addBand(BandKind::Detail, QStringLiteral("detail"), 5);
    auto km = std::make_unique<ReportDataText>(QStringLiteral("km"), QStringLiteral("KM"));
    // Set before the move below, after which km no longer points to the item.
    km->setDisplayFormat(QStringLiteral("#,##0.0"));
    put(detail, std::move(km), 75, 0, 20);
    put(detail, std::make_unique<ReportDataText>(QStringLiteral("placa"), QStringLiteral("PLACA")), 5, 0, 30);
    auto when = std::make_unique<ReportDataText>(QStringLiteral("entrada"), QStringLiteral("ENTRADA"));
    // Minutes are nn in this notation but mm in the sheet's, so the check on C2 expects "hh:mm".
    when->setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    put(detail, std::move(when), 40, 0, 30);

    const QString path = dir.filePath(QStringLiteral("veiculos.xlsx"));
    m_seam->chooseSaveFile(path);
    TF_Preview &p = *m_preview;
    // Ctrl+E exports while the preview is up; the file is read after it has closed.
    whileShown(p, &report, [&] { QTest::keyClick(p.NumEdit1, Qt::Key_E, Qt::ControlModifier); });
    QCOMPARE(m_seam->saveRequests().size(), 1);
    // The proposed name starts with the title in lower case, without accents and with hyphens for
    // spaces; what follows is not compared.
    QVERIFY(
        QFileInfo(m_seam->saveRequests()[0].fileName).fileName().startsWith(QStringLiteral("relatorio-de-veiculos-")));
    const SheetFile sheet = readSheet(path);
    QCOMPARE(sheet.row(1), (QStringList{QStringLiteral("Empresa"), QStringLiteral("Placa"), QStringLiteral("Entrada"),
                                        QStringLiteral("Km")}));
    // One heading row and three records. The group header adds no row of its own; its value fills
    // the first column instead.
    QCOMPARE(sheet.rowCount(), 4);
    QCOMPARE(sheet.row(2).mid(0, 2), (QStringList{QStringLiteral("Matriz"), QStringLiteral("ABC1D23")}));
    // In xlsx a cell without a type holds a number, which is how dates are stored; the format
    // makes it read as a date.
    QCOMPARE(sheet.cell(QStringLiteral("C2")).type, QString());
    QCOMPARE(sheet.cell(QStringLiteral("C2")).format, QStringLiteral("dd/mm/yyyy hh:mm"));
    QCOMPARE(sheet.cell(QStringLiteral("D2")).value.toDouble(), 1234.5);
    QCOMPARE(sheet.cell(QStringLiteral("D2")).format, QStringLiteral("#,##0.0"));
    // A text that looks like a formula stays a text; empty cells stay empty.
    QVERIFY(!sheet.cell(QStringLiteral("B3")).formula);
    QCOMPARE(sheet.cell(QStringLiteral("B3")).value, QStringLiteral("=HYPERLINK(1)"));
    // The null ENTRADA of the second record must leave no cell at all, not one with an empty text.
    QVERIFY(!sheet.has(QStringLiteral("C3")));
    QCOMPARE(sheet.row(4).mid(0, 2), (QStringList{QStringLiteral("Filial"), QStringLiteral("XYZ9876")}));
}

void TestPreview::escClosesFromAnywhere_data()
{
    // Holds the object names that findChild looks up.
    QTest::addColumn<QString>("focus");
    QTest::newRow("page field") << "NumEdit1";
    QTest::newRow("zoom box") << "AdrockComboBox1";
}

// Esc itself must close the window here, so the outcome is recorded first and the window is closed
// by hand only if Esc failed. Either way Execute returns and the check after it can report the
// result.
void TestPreview::escClosesFromAnywhere()
{
    QFETCH(QString, focus);
    TF_Preview &p = *m_preview;
    bool closedByEsc = false;
    QTimer::singleShot(0, &p, [&] {
        auto *target = p.findChild<QWidget *>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
        closedByEsc = !p.isVisible();
        if (!closedByEsc)
            p.close();
    });
    p.Execute(m_items->report());
    QVERIFY(closedByEsc);
}

// The zoom box keeps working in another language: its items are compared as shown.
void TestPreview::followsTheActiveLanguage()
{
    TF_Preview &p = *m_preview;
    kui::TranslationDispatcher &dispatcher = kui::TranslationDispatcher::instance();
    // The dispatcher is one instance shared by the tests, and others compare Portuguese texts, so
    // the language is put back even when a check returns early.
    const auto restore = qScopeGuard([&] { dispatcher.setActiveLanguage(kui::TranslationDispatcher::Portuguese); });
    dispatcher.setActiveLanguage(kui::TranslationDispatcher::English);
    // The form was built before the switch, so its texts have to be replaced in place.
    QCOMPARE(p.windowTitle(), QStringLiteral("Preview"));
    QCOMPARE(p.B_Imprime->text(), QStringLiteral("&Print"));
    QCOMPARE(p.AdrockComboBox1->itemText(1), QStringLiteral("Whole Page"));
    whileShown(p, m_items->report(), [&] {
        // Chosen by index because the texts are now English: 1 is the whole page and 0 the page
        // width.
        p.AdrockComboBox1->setCurrentIndex(1);
        QCOMPARE(p.ppViewer1->zoomMode(), PageViewer::ZoomMode::WholePage);
        p.AdrockComboBox1->setCurrentIndex(0);
        QCOMPARE(p.ppViewer1->zoomMode(), PageViewer::ZoomMode::PageWidth);
    });
    // The preview is closed by now, and a further change of language must still reach the form.
    dispatcher.setActiveLanguage(kui::TranslationDispatcher::Spanish);
    QCOMPARE(p.Label2->text(), QStringLiteral("Paginación"));
    QCOMPARE(p.Irparapgina1->text(), QStringLiteral("Ir a la página ..."));
}

// The moc output is included after this because the class with Q_OBJECT is declared in a source
// file, not in a header.
QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
