/*
 * Writes laid-out listings to PDF, directly with savePdf() or through printDocument() and a
 * recording dialog, and reads the files back with pdfinfo and pdftotext. Each test builds a
 * Listing, calls layout() and compares the file with that same Document, so page counts and line
 * breaks have to survive the output step unchanged. The tests share one temporary directory. The
 * last two check what the dialog was asked and what printDocument() returns when it is accepted or
 * cancelled.
 */
#include "tests/support/Programs.h"

#include "report/Band.h"
#include "report/PdfExport.h"
#include "report/Report.h"
#include "report/ReportDataText.h"
#include "report/ReportError.h"
#include "report/ReportMemo.h"
#include "report/ReportPrinter.h"
#include "report/ReportSystemData.h"
#include "report/TableRowSource.h"

#include "ui/testing/RecordingDialogSeam.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace krep;

namespace {

// Returns the value after "key:" in pdfinfo's output, or an empty string when no line starts with
// it. The colon keeps "Pages" from matching "Page size". The key goes into the pattern as it is,
// so it must not contain characters with a meaning in regular expressions.
QString infoLine(const QString &pdf, const QString &key)
{
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption);
    return re.match(programOutput(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

// Pages count from 1; the same number as first and last page limits the output to one. "-layout"
// keeps columns that stand side by side on one text line, which pdfWrapsAsTheLayout() depends on,
// and the final "-" sends the text to standard output.
QString pageText(const QString &pdf, int page)
{
    return programOutput(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                          QString::number(page), pdf, QStringLiteral("-")});
}

// A listing of rows "ITEM n" with a wrapping reason on every tenth row.
struct Listing
{
    // Row r has the value r * 10, so row 300 prints 3.000,00. The long text on each tenth row is
    // wider than the 45 mm memo and makes that row grow; the other rows stay at 5 mm.
    explicit Listing(int rows)
    {
        for (int r = 1; r <= rows; ++r)
            data.addRow({QStringLiteral("ITEM %1").arg(r), r * 10.0,
                         r % 10 == 0
                             ? QStringLiteral(
                                   "Motivo longo da linha %1 que quebra em varias linhas de texto ao longo da coluna")
                                   .arg(r)
                             : QString()});
        report.setDataSource(&data);
        // Expected again as the PDF's title and as the document name in the print request.
        report.setTitle(QStringLiteral("Listagem"));
        auto *detail = report.addBand(BandKind::Detail, QStringLiteral("detail"), 5);
        add(detail, std::make_unique<ReportDataText>(QStringLiteral("name"), QStringLiteral("NOME")), 0, 50);
        auto value = std::make_unique<ReportDataText>(QStringLiteral("value"), QStringLiteral("VALOR"));
        value->setAlignment(Qt::AlignRight);
        value->setDisplayFormat(QStringLiteral("#,0.00"));
        add(detail, std::move(value), 55, 30);
        auto memo = std::make_unique<ReportMemo>(QStringLiteral("memo"), QStringLiteral("MOTIVO"));
        memo->setStretch(true);
        add(detail, std::move(memo), 90, 45);
        auto *footer = report.addBand(BandKind::PageFooter, QStringLiteral("footer"), 8);
        add(footer, std::make_unique<ReportSystemData>(QStringLiteral("page"), ReportSystemData::Kind::PageNumber), 150,
            0);
    }

    // Takes the item by its concrete type and hands it over to the band. With a top of 1 and a
    // height of 4, an item ends exactly at the bottom of the 5 mm detail band.
    template<class T>
    static void add(Band *band, std::unique_ptr<T> item, double left, double width)
    {
        item->setGeometry(left, 1, width, 4);
        band->add(std::move(item));
    }

    TableRowSource data{{QStringLiteral("NOME"), QStringLiteral("VALOR"), QStringLiteral("MOTIVO")}};
    Report report;
};

} // namespace

// PDF written without a printer, and printing through the dialog seam; both read back
// with poppler's tools.
class TestReportOutput : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row; when it fails, Qt Test skips that test, so nothing
    // is written without a directory.
    void init() { QVERIFY(m_dir.isValid()); }

    void pdfHoldsEveryPage_data();
    void pdfHoldsEveryPage();
    void pdfWrapsAsTheLayout();
    void unwritablePdfFails();
    void printGoesThroughTheDialogSeam();
    void cancelledPrintPrintsNothing();

private:
    // One directory for the whole run, removed with its files at the end. Both rows of
    // pdfHoldsEveryPage() write listing.pdf, the second over the first.
    QTemporaryDir m_dir;
};

// pdfinfo gives the size in points, 72 to the inch: 210 mm is 595 and 297 mm is 842. Landscape
// swaps the two.
void TestReportOutput::pdfHoldsEveryPage_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("pageSize");

    QTest::newRow("A4 portrait") << false << QStringLiteral("595 x 842 pts (A4)");
    QTest::newRow("A4 landscape") << true << QStringLiteral("842 x 595 pts (A4)");
}

void TestReportOutput::pdfHoldsEveryPage()
{
    QFETCH(bool, landscape);
    QFETCH(QString, pageSize);

    Listing listing(300);
    // The orientation has to be set before layout(), which divides the rows by the page's height.
    if (landscape)
        listing.report.page().setOrientation(PageSetup::Orientation::Landscape);
    const Document doc = listing.report.layout();
    QVERIFY(doc.pageCount() > 3);
    const QString pdf = m_dir.filePath(QStringLiteral("listing.pdf"));
    savePdf(doc, pdf);

    QCOMPARE(infoLine(pdf, QStringLiteral("Pages")).toInt(), doc.pageCount());
    QCOMPARE(infoLine(pdf, QStringLiteral("Page size")), pageSize);
    QCOMPARE(infoLine(pdf, QStringLiteral("Title")), QStringLiteral("Listagem"));
    const QString last = pageText(pdf, doc.pageCount());
    QVERIFY2(last.contains(QStringLiteral("ITEM 300")), qPrintable(last));
    QVERIFY(last.contains(QStringLiteral("3.000,00")));
    // The page number must be the last thing on the page. The word boundary keeps 5 from matching
    // the end of 15, and the trailing blanks cover the line and page ends that pdftotext adds.
    QVERIFY(last.contains(QRegularExpression(QStringLiteral("\\b%1\\s*$").arg(doc.pageCount()))));
}

// Of ten rows only the tenth has a text, so the loop finds a single memo with more than one line.
// Its lines are then looked up in the printed page.
void TestReportOutput::pdfWrapsAsTheLayout()
{
    Listing listing(10);
    const Document doc = listing.report.layout();
    const PageObject *memo = nullptr;
    for (const PageObject *o : doc.pages[0].findAll(QStringLiteral("memo")))
        if (o->lines.size() > 1)
            memo = o;
    QVERIFY(memo);
    QVERIFY(memo->lines.size() >= 3);
    const QString pdf = m_dir.filePath(QStringLiteral("wrap.pdf"));
    savePdf(doc, pdf);

    // Each line the layout made is one line of the printed page, in the same order.
    QStringList printed;
    for (const QString &line : pageText(pdf, 1).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            printed << line.simplified();
    // Never set back, so each search goes on after the line matched before; that is what checks
    // the order and keeps one printed line from matching twice.
    int at = 0;
    for (const TextLine &l : memo->lines) {
        bool found = false;
        // The end of the line is compared because the memo is the rightmost column and its first
        // line shares a text line with the name and the value.
        for (; at < printed.size() && !found; ++at)
            found = printed[at].endsWith(l.text.simplified());
        QVERIFY2(found, qPrintable(l.text));
    }
}

// The parent directories do not exist in the temporary directory, so the file cannot be created;
// the caller must get a ReportError.
void TestReportOutput::unwritablePdfFails()
{
    Listing listing(1);
    QVERIFY_THROWS_EXCEPTION(ReportError,
                             savePdf(listing.report.layout(), m_dir.filePath(QStringLiteral("no/such/dir/x.pdf"))));
}

// The seam is not passed to printDocument(), so it has to exist, with its answer set by printTo(),
// before the call. The request must carry the document's page count and title, and the file must
// hold as many pages as the layout.
void TestReportOutput::printGoesThroughTheDialogSeam()
{
    kui::RecordingDialogSeam seam;
    const QString pdf = m_dir.filePath(QStringLiteral("printed.pdf"));
    seam.printTo(pdf);
    Listing listing(300);
    const Document doc = listing.report.layout();
    QVERIFY(printDocument(doc));

    QCOMPARE(seam.printRequests().size(), 1);
    QCOMPARE(seam.printRequests()[0].pageCount, doc.pageCount());
    QCOMPARE(seam.printRequests()[0].docName, QStringLiteral("Listagem"));
    QCOMPARE(infoLine(pdf, QStringLiteral("Pages")).toInt(), doc.pageCount());
    QVERIFY(pageText(pdf, doc.pageCount()).contains(QStringLiteral("ITEM 300")));
}

void TestReportOutput::cancelledPrintPrintsNothing()
{
    kui::RecordingDialogSeam seam; // no file to print to: the dialog is cancelled
    Listing listing(3);
    QVERIFY(!printDocument(listing.report.layout()));
    // The request is still recorded, so printDocument() returned false after asking and not
    // before.
    QCOMPARE(seam.printRequests().size(), 1);
}

QTEST_MAIN(TestReportOutput)
#include "tst_report_output.moc"
