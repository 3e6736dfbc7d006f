/*
 * Builds small reports in memory, lays them out with Report::layout() and checks the Document that
 * comes back: its pages, their objects and their text lines. Most tests start from ListingFixture,
 * change its rows, items or options, and then lay it out once, so whatever should show on a page
 * has to be set before that call. Wrapping and placing are tested one level lower, directly on
 * TextMeasure and Band. Slots ending in _data fill the table for the slot of the same name, which
 * Qt Test runs once per row. Positions are in millimetres from the page's corner, except in the
 * placing test, which uses pixels.
 */
#include "report/Band.h"
#include "report/Report.h"
#include "report/ReportCheckBox.h"
#include "report/ReportDataText.h"
#include "report/ReportError.h"
#include "report/ReportLabel.h"
#include "report/ReportMemo.h"
#include "report/ReportPicture.h"
#include "report/ReportShape.h"
#include "report/ReportSystemData.h"
#include "report/TableRowSource.h"
#include "report/TextMeasure.h"

#include <QTest>

using namespace krep;

namespace {

// A report in millimetres on A4 portrait with 10 mm margins (277 mm of height inside):
// header 20, column header 10, detail 10, footer 15. With every band 232 mm are left for
// details, 23 rows a page.
struct ListingFixture
{
    // Builds the four bands and fills the source with rows numbered from 1, so that "ROW n" can be
    // checked against a running counter. The memo text goes into MOTIVO of each row, but it is
    // printed only after addMemo() has added an item for that field.
    explicit ListingFixture(int rows, const QString &memo = {})
    {
        for (int r = 1; r <= rows; ++r)
            data.addRow({QStringLiteral("ROW %1").arg(r), r * 1000.5, memo});
        // The report gets the address of data, not the rows. Tests can therefore assign a new
        // TableRowSource to data afterwards, and layout() reads the new rows.
        report.setDataSource(&data);
        auto *header = report.addBand(BandKind::PageHeader, QStringLiteral("header"), 20);
        label(header, QStringLiteral("title"), QStringLiteral("Relação"));
        auto *columns = report.addBand(BandKind::ColumnHeader, QStringLiteral("columns"), 10);
        label(columns, QStringLiteral("caption"), QStringLiteral("Nome"));
        detail = report.addBand(BandKind::Detail, QStringLiteral("detail"), 10);
        auto name = std::make_unique<ReportDataText>(QStringLiteral("name"), QStringLiteral("NOME"));
        name->setGeometry(0, 0, 40, 4);
        detail->add(std::move(name));
        footer = report.addBand(BandKind::PageFooter, QStringLiteral("footer"), 15);
        auto page = std::make_unique<ReportSystemData>(QStringLiteral("page"), ReportSystemData::Kind::PageNumber);
        // Placed 2 mm below the band's top; pagination() expects the number at footerTop + 2, so
        // the two must change together.
        page->setGeometry(100, 2, 0, 0);
        footer->add(std::move(page));
    }

    static void label(Band *band, const QString &name, const QString &caption)
    {
        auto item = std::make_unique<ReportLabel>(name, caption);
        item->setGeometry(0, 0, 60, 6);
        band->add(std::move(item));
    }

    // Adds a stretching memo beside the name, on the same top edge. Its design height of 4 mm is
    // well inside the 10 mm band, so a row with an empty memo still takes 10 mm and the page
    // counts above hold. The band owns the item; the pointer returned is for further settings.
    ReportMemo *addMemo(double left, double width)
    {
        auto memo = std::make_unique<ReportMemo>(QStringLiteral("memo"), QStringLiteral("MOTIVO"));
        memo->setGeometry(left, 0, width, 4);
        memo->setStretch(true);
        memo->setWrapMode(WrapMode::Anywhere);
        return detail->add(std::move(memo));
    }

    // addRow() takes its values in this column order. Declared before report, so it is destroyed
    // after the report that was given its address.
    TableRowSource data{{QStringLiteral("NOME"), QStringLiteral("VALOR"), QStringLiteral("MOTIVO")}};
    Report report;
    // Set in the constructor and owned by the report, like footer; both are valid as long as the
    // fixture lives.
    Band *detail;
    Band *footer;
};

// 272 mm from the top of the page: the A4 height less the bottom margin and the footer band.
// Details have to end above it, whether or not the footer is printed.
constexpr double footerTop = 297 - 10 - 15;

// Counts the detail rows of each page by their "name" item, which every row has. A page without
// rows gives 0 while a document without pages gives an empty list, and the two "no record" cases
// depend on that difference.
QList<int> rowsPerPage(const Document &doc)
{
    QList<int> counts;
    for (const Page &p : doc.pages)
        counts << int(p.findAll(QStringLiteral("name")).size());
    return counts;
}

// No break follows the last line. A memo keeps the empty line after a final break, so with one
// lines(4) would give five lines instead of four.
QString lines(int count)
{
    QStringList l;
    for (int i = 1; i <= count; ++i)
        l << QStringLiteral("linha %1").arg(i);
    return l.join(QLatin1Char('\n'));
}

} // namespace

// Pagination and the page options, read from the laid-out pages.
class TestReportLayout : public QObject
{
    Q_OBJECT

private slots:
    void pagination_data();
    void pagination();
    void bandIsNeverSplitToFitAPage();
    void bandTallerThanAPageIsCutBetweenLines();
    void stretchingMemoKeepsOtherFieldsOnTheFirstLine();
    void memoWrapsAndKeepsEmptyLines_data();
    void memoWrapsAndKeepsEmptyLines();
    void textThatDoesNotFitIsCut_data();
    void textThatDoesNotFitIsCut();
    void formatsCheckBoxesPicturesAndSystemValues();
    void placingRuleFollowsTheItemsInTheirOrder_data();
    void placingRuleFollowsTheItemsInTheirOrder();
    void missingFieldNamesTheItem();
    void eventsRunBeforeTheirBands();
};

// The page counts follow from the band heights: 23 rows take 230 of the 232 mm, so the 24th goes
// to page 2.
void TestReportLayout::pagination_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("headerOnFirstPage");
    QTest::addColumn<bool>("footerOnLastPage");
    QTest::addColumn<bool>("printIfEmpty");
    QTest::addColumn<QList<int>>("perPage");

    QTest::newRow("one page") << 10 << true << true << true << QList<int>{10};
    QTest::newRow("page exactly full") << 23 << true << true << true << QList<int>{23};
    QTest::newRow("one row over") << 24 << true << true << true << QList<int>{23, 1};
    QTest::newRow("three pages") << 50 << true << true << true << QList<int>{23, 23, 4};
    // Without the 20 mm header page 1 has 252 mm for details, which is 25 rows; the other 5 follow
    // on page 2.
    QTest::newRow("no header on the first page") << 30 << false << true << true << QList<int>{25, 5};
    // With the footer's 15 mm given to details, 247 mm would hold all 24 rows on one page. The
    // expected 23 and 1 show that the room stays reserved.
    QTest::newRow("no footer on the last page keeps its room") << 24 << true << false << true << QList<int>{23, 1};
    // One page with its headings but no detail row.
    QTest::newRow("no record, printed") << 0 << true << true << true << QList<int>{0};
    // An empty list means no page at all, so the loop over the pages in pagination() does not run.
    QTest::newRow("no record, not printed") << 0 << true << true << false << QList<int>{};
}

// Checks the row counts first, then walks the pages to see which bands are printed and where. A
// one-page document is first and last at once, so both options act on the same page.
void TestReportLayout::pagination()
{
    QFETCH(int, rows);
    QFETCH(bool, headerOnFirstPage);
    QFETCH(bool, footerOnLastPage);
    QFETCH(bool, printIfEmpty);
    QFETCH(QList<int>, perPage);

    ListingFixture f(rows);
    // The three flags are given by position, in the order header, footer, empty, and must be set
    // before layout().
    f.report.options() = ReportOptions{headerOnFirstPage, footerOnLastPage, printIfEmpty};
    const Document doc = f.report.layout();
    QCOMPARE(rowsPerPage(doc), perPage);

    // Runs on across the pages, so a row that is lost, repeated or out of order fails at the first
    // wrong name.
    int row = 0;
    for (const Page &page : doc.pages) {
        const bool first = page.number == 1;
        const bool last = page.number == doc.pageCount();
        QCOMPARE(page.find(QStringLiteral("title")) != nullptr, !first || headerOnFirstPage);
        QVERIFY(page.find(QStringLiteral("caption"))); // the column header is on every page
        const PageObject *number = page.find(QStringLiteral("page"));
        QCOMPARE(number != nullptr, !last || footerOnLastPage);
        if (number) {
            QCOMPARE(number->text(), QString::number(page.number));
            // The footer keeps its place at the bottom even when the last page is only partly
            // filled, as with 4 rows in the "three pages" case.
            QCOMPARE(number->rect.top(), footerTop + 2);
        }
        for (const PageObject *o : page.findAll(QStringLiteral("name"))) {
            QCOMPARE(o->text(), QStringLiteral("ROW %1").arg(++row));
            // The name sits at the band's top, so its top plus 10 is the band's end. Row 23 on a
            // full page starts at 10 + 20 + 10 + 220 = 260 and ends at 270, above 272. The small
            // allowance is for rounding in the sums.
            QVERIFY(o->rect.top() + 10 <= footerTop + 1e-9); // the band stays out of the footer's room
        }
    }
    QCOMPARE(row, rows);
}

// Rows 1 to 22 take 220 mm and leave 12. The four-line memo stretches row 23 beyond that, so the
// whole band has to move to page 2 instead of leaving its first lines behind.
void TestReportLayout::bandIsNeverSplitToFitAPage()
{
    // Row 23 is the last that fits page 1; a memo of four lines on it makes it too tall.
    ListingFixture f(30);
    f.addMemo(50, 100);
    // Replaces the fixture's rows in place. VALOR can be 0.0 because no item here prints it.
    f.data = TableRowSource({QStringLiteral("NOME"), QStringLiteral("VALOR"), QStringLiteral("MOTIVO")});
    for (int r = 1; r <= 30; ++r)
        f.data.addRow({QStringLiteral("ROW %1").arg(r), 0.0, r == 23 ? lines(4) : QString()});
    const Document doc = f.report.layout();

    QCOMPARE(rowsPerPage(doc).first(), 22);
    const PageObject *memo = doc.pages[1].findAll(QStringLiteral("memo")).first();
    // All four lines are on page 2, together with the name of the same row, so nothing of the band
    // was left on page 1.
    QCOMPARE(memo->lines.size(), 4);
    QCOMPARE(doc.pages[1].find(QStringLiteral("name"))->text(), QStringLiteral("ROW 23"));
}

// A band of 120 lines does not fit even an empty page, so here it has to be cut. The test collects
// the memo's pieces from all pages and expects the original text back, with no line in the
// headers' or the footer's room.
void TestReportLayout::bandTallerThanAPageIsCutBetweenLines()
{
    ListingFixture f(2);
    f.addMemo(50, 100);
    f.data = TableRowSource({QStringLiteral("NOME"), QStringLiteral("VALOR"), QStringLiteral("MOTIVO")});
    f.data.addRow({QStringLiteral("ROW 1"), 0.0, lines(120)});
    f.data.addRow({QStringLiteral("ROW 2"), 0.0, QString()});
    const Document doc = f.report.layout();

    QVERIFY(doc.pageCount() >= 3);
    QStringList printed;
    for (const Page &page : doc.pages)
        for (const PageObject *memo : page.findAll(QStringLiteral("memo")))
            for (const TextLine &l : memo->lines) {
                // The memo of ROW 2 is empty; an empty line from it would add a break to the
                // joined text and spoil the comparison below.
                if (!l.text.isEmpty())
                    printed << l.text;
                // The origin is the line's baseline. It has to lie between 40 mm, where the
                // headers end, and 272 mm, also on the pages that only continue the memo.
                QVERIFY(l.origin.y() < footerTop);
                QVERIFY(l.origin.y() > 10 + 20 + 10); // below the headers
            }
    // One comparison finds lost, repeated and swapped lines at the cuts.
    QCOMPARE(printed.join(QLatin1Char('\n')), lines(120));
    QCOMPARE(doc.pages.last().find(QStringLiteral("name"))->text(), QStringLiteral("ROW 2"));
}

// Lays out a stretched row followed by a plain one, and compares name and memo within the first
// row and the edges between the two.
void TestReportLayout::stretchingMemoKeepsOtherFieldsOnTheFirstLine()
{
    ListingFixture f(2);
    f.addMemo(50, 100);
    f.data = TableRowSource({QStringLiteral("NOME"), QStringLiteral("VALOR"), QStringLiteral("MOTIVO")});
    f.data.addRow({QStringLiteral("ROW 1"), 0.0, lines(4)});
    f.data.addRow({QStringLiteral("ROW 2"), 0.0, QStringLiteral("curto")});
    // The page is copied out of the temporary Document, because the pointers from findAll() are
    // used after that document is gone.
    const Page page = f.report.layout().pages.first();

    const QList<const PageObject *> names = page.findAll(QStringLiteral("name"));
    const QList<const PageObject *> memos = page.findAll(QStringLiteral("memo"));
    QCOMPARE(memos[0]->lines.size(), 4);
    // Same first line: the name and the memo's first line share a baseline.
    QCOMPARE(names[0]->lines[0].origin.y(), memos[0]->lines[0].origin.y());
    // The next row starts where the memo ended, not after the design height.
    QVERIFY(memos[0]->rect.height() > 10);
    // Both items start at their band's top, so the second name's top is where the second band
    // starts.
    QCOMPARE(names[1]->rect.top(), memos[0]->rect.bottom());
    QCOMPARE(memos[1]->lines.size(), 1);
}

// The expected lines show what happens at a break: a line break in the text is dropped, "\r\n"
// counting as one, and so is the space where a line ends between words.
void TestReportLayout::memoWrapsAndKeepsEmptyLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("expected");

    // Three breaks give four lines: the empty one in the middle and another after the final "\r\n"
    // are both kept.
    QTest::newRow("empty lines kept") << QStringLiteral("um\n\ndois\r\n") << int(WrapMode::Anywhere)
                                      << QStringList{QStringLiteral("um"), QString(), QStringLiteral("dois"),
                                                     QString()};
    // The first line takes what fits, ten A, the space and one B; the nine B left over make the
    // second line.
    QTest::newRow("anywhere cuts words") << QStringLiteral("AAAAAAAAAA BBBBBBBBBB") << int(WrapMode::Anywhere)
                                         << QStringList{QStringLiteral("AAAAAAAAAA B"), QStringLiteral("BBBBBBBBB")};
    // The same room holds either word whole but not both, so the break moves back to the space.
    QTest::newRow("words kept whole") << QStringLiteral("AAAAAAAAAA BBBBBBBBBB") << int(WrapMode::WordOrAnywhere)
                                      << QStringList{QStringLiteral("AAAAAAAAAA"), QStringLiteral("BBBBBBBBBB")};
}

// The room is measured from a sample string in the same font that wrap() gets, so the expected
// breaks do not depend on a fixed width in millimetres. The 0.05 added keeps rounding from pushing
// out the last character of the sample.
void TestReportLayout::memoWrapsAndKeepsEmptyLines()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(QStringList, expected);

    TextMeasure measure;
    const QFont font = TextMeasure::layoutFont(QFont(QStringLiteral("Arial"), 10));
    // Room for twelve capitals and a space, not for thirteen.
    const double room = measure.width(font, QStringLiteral("AAAAAAAAAA B")) + 0.05;
    QCOMPARE(measure.wrap(font, text, room, WrapMode(mode)), expected);
}

// The text is the 20 letters A to T in a column for eight: A to H when the start is kept, M to T
// when the end is.
void TestReportLayout::textThatDoesNotFitIsCut_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("shown");

    QTest::newRow("left keeps the start") << int(Qt::AlignLeft) << QStringLiteral("ABCDEFGH");
    QTest::newRow("right keeps the end") << int(Qt::AlignRight) << QStringLiteral("MNOPQRST");
}

// The column is as wide as eight characters of a fixed-pitch font, so any eight letters of the
// text fill it and both alignments cut at the same count. The test then checks that the remaining
// text touches the edge it is aligned to.
void TestReportLayout::textThatDoesNotFitIsCut()
{
    QFETCH(int, alignment);
    QFETCH(QString, shown);

    TextMeasure measure;
    const QFont font = TextMeasure::layoutFont(QFont(QStringLiteral("Liberation Mono"), 10));
    const double width = measure.width(font, QStringLiteral("ABCDEFGH")) + 0.01;

    TableRowSource data({QStringLiteral("T")});
    data.addRow({QStringLiteral("ABCDEFGHIJKLMNOPQRST")});
    Report report;
    // The item sets no font of its own, so the report's font has to be the one measured above for
    // the cut to fall after eight letters.
    report.setFont(font);
    report.setDataSource(&data);
    auto *detail = report.addBand(BandKind::Detail, QStringLiteral("detail"), 5);
    auto item = std::make_unique<ReportDataText>(QStringLiteral("t"), QStringLiteral("T"));
    item->setGeometry(20, 0, width, 5);
    item->setAlignment(Qt::Alignment(alignment));
    detail->add(std::move(item));
    const Document doc = report.layout();
    const PageObject *o = doc.pages[0].find(QStringLiteral("t"));
    QCOMPARE(o->text(), shown);
    QCOMPARE(o->rect.width(), width); // the column is not widened
    // The origin is the left end of the text. For right alignment the measured width is added to
    // it to reach the column's right edge.
    const double ink = measure.width(font, shown);
    if (alignment == Qt::AlignRight)
        QCOMPARE(o->lines[0].origin.x() + ink, o->rect.right());
    else
        QCOMPARE(o->lines[0].origin.x(), o->rect.left());
}

// Prints one record through each kind of item in a single detail band. Every expected text comes
// from the record, the item's format or the time passed to layout(), not from the clock.
void TestReportLayout::formatsCheckBoxesPicturesAndSystemValues()
{
    TableRowSource data({QStringLiteral("KM"), QStringLiteral("DATA"), QStringLiteral("TIPO"), QStringLiteral("OBS")});
    data.addRow({-1234567.6, kdb::Value(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), QStringLiteral("P"),
                 QStringLiteral("primeira\r\nsegunda")});
    Report report;
    report.setDataSource(&data);
    auto *detail = report.addBand(BandKind::Detail, QStringLiteral("detail"), 10);
    auto km = std::make_unique<ReportDataText>(QStringLiteral("km"), QStringLiteral("KM"));
    km->setGeometry(0, 0, 40, 4);
    // The part after the semicolon is for negative numbers. -1234567.6 is rounded to a whole
    // number and grouped, giving -1.234.568; the comma in the format stands for the grouping mark,
    // which is printed as a point.
    km->setDisplayFormat(QStringLiteral("#,0;-#,0"));
    detail->add(std::move(km));
    auto date = std::make_unique<ReportDataText>(QStringLiteral("date"), QStringLiteral("DATA"));
    date->setGeometry(50, 0, 40, 4);
    // "mm" means the month after "dd" and the minutes after "hh", so 5 March 2024 07:08:09 gives
    // 05/03/2024 07:08, without the seconds.
    date->setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:mm"));
    detail->add(std::move(date));
    auto remark = std::make_unique<ReportDataText>(QStringLiteral("remark"), QStringLiteral("OBS"));
    remark->setGeometry(0, 5, 60, 4);
    detail->add(std::move(remark));
    // Both boxes read TIPO, which holds "P". A box is checked when the field equals its own value,
    // so just the first one is.
    for (const char *value : {"P", "T"}) {
        auto box = std::make_unique<ReportCheckBox>(QString::fromLatin1(value), QStringLiteral("TIPO"));
        box->setGeometry(100, 0, 3.44, 4.233);
        box->setValueChecked(QString::fromLatin1(value));
        detail->add(std::move(box));
    }
    // The image is 4 to 1 and its box about 3 to 1. A picture that kept its proportions would
    // therefore not fill the rectangle expected below.
    QImage logo(40, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    auto picture = std::make_unique<ReportPicture>(QStringLiteral("logo"));
    picture->setGeometry(110, 1, 36.777, 11.906);
    picture->setImage(logo);
    detail->add(std::move(picture));
    auto printed = std::make_unique<ReportSystemData>(QStringLiteral("printed"), ReportSystemData::Kind::DateTime);
    detail->add(std::move(printed));
    auto page = std::make_unique<ReportSystemData>(QStringLiteral("pageNo"), ReportSystemData::Kind::PageNumber);
    detail->add(std::move(page));

    const Page p = report.layout(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))).pages.first();
    QCOMPARE(p.find(QStringLiteral("km"))->text(), QStringLiteral("-1.234.568"));
    QCOMPARE(p.find(QStringLiteral("date"))->text(), QStringLiteral("05/03/2024 07:08"));
    QCOMPARE(p.find(QStringLiteral("remark"))->text(), QStringLiteral("primeira")); // a data text prints one line
    QVERIFY(p.find(QStringLiteral("P"))->checked);
    QVERIFY(!p.find(QStringLiteral("T"))->checked);
    const PageObject *pic = p.find(QStringLiteral("logo"));
    QCOMPARE(pic->kind, PageObject::Kind::Picture);
    // The detail is the only band, so it starts at the 10 mm margins and the item's own position
    // is added to them.
    QCOMPARE(pic->rect, QRectF(10 + 110, 10 + 1, 36.777, 11.906)); // stretched to its box
    QCOMPARE(p.find(QStringLiteral("printed"))->text(), QStringLiteral("02/01/2026 03:04:05"));
    QCOMPARE(p.find(QStringLiteral("pageNo"))->text(), QStringLiteral("1"));
}

// The new item goes 10 pixels after the right edge of the last item that counts: 1 + 80 + 10 = 91,
// then 91 + 120 + 10 = 221. An empty band starts at 1.
void TestReportLayout::placingRuleFollowsTheItemsInTheirOrder_data()
{
    QTest::addColumn<QList<QPointF>>("items"); // left, width in pixels
    QTest::addColumn<double>("left");

    QTest::newRow("empty band") << QList<QPointF>{} << 1.0;
    QTest::newRow("after one") << QList<QPointF>{{1, 80}} << 91.0;
    QTest::newRow("after two") << QList<QPointF>{{1, 80}, {91, 120}} << 221.0;
    // Taken in their order: an item further left, added later, no longer counts.
    QTest::newRow("later item to the left") << QList<QPointF>{{100, 100}, {0, 50}} << 210.0;
    QTest::newRow("earlier item to the left") << QList<QPointF>{{0, 50}, {100, 100}} << 210.0;
    // 300 + 10 + 10 = 320: the free space before the item is not filled.
    QTest::newRow("item past the start of a gap") << QList<QPointF>{{300, 10}} << 320.0;
}

// Uses a band on its own, without a report, measured in pixels. The items already there have their
// top at 5 and the placed one must get 0, so only the horizontal position follows from them.
void TestReportLayout::placingRuleFollowsTheItemsInTheirOrder()
{
    QFETCH(QList<QPointF>, items);
    QFETCH(double, left);

    Band band(BandKind::Detail, QStringLiteral("b"), 17, Unit::Pixels);
    for (const QPointF &i : items) {
        auto item = std::make_unique<ReportLabel>(QStringLiteral("x"));
        item->setGeometry(i.x(), 5, i.y(), 17);
        band.add(std::move(item));
    }
    auto *placed = band.place(std::make_unique<ReportLabel>(QStringLiteral("new")));
    QCOMPARE(placed->left(), left);
    QCOMPARE(placed->top(), 0.0);
}

// An item may be added with a field the source does not have; the error comes from layout(). Its
// message has to name both the field and the item, since several items can read the same field.
void TestReportLayout::missingFieldNamesTheItem()
{
    ListingFixture f(3);
    f.detail->add(std::make_unique<ReportDataText>(QStringLiteral("ghost"), QStringLiteral("NAO_EXISTE")));
    try {
        f.report.layout();
        QFAIL("a missing field must fail");
    } catch (const ReportError &e) {
        QVERIFY(e.message().contains(QStringLiteral("NAO_EXISTE")));
        QVERIFY(e.message().contains(QStringLiteral("ghost")));
    }
}

// 30 rows make two pages, so the report's event runs once and the header's once for each page. The
// size of the order list goes into the caption, which ties each printed title to the call that set
// it.
void TestReportLayout::eventsRunBeforeTheirBands()
{
    ListingFixture f(30);
    QStringList order;
    f.report.beforePrint = [&](Report &) { order << QStringLiteral("report"); };
    Band *header = f.report.firstBand(BandKind::PageHeader);
    // The cast relies on the fixture having created "title" as a ReportLabel.
    header->beforePrint = [&](Band &b) {
        order << QStringLiteral("header");
        static_cast<ReportLabel *>(b.item(QStringLiteral("title")))
            ->setCaption(QStringLiteral("T%1").arg(order.size()));
    };
    const Document doc = f.report.layout();
    QCOMPARE(order, (QStringList{QStringLiteral("report"), QStringLiteral("header"), QStringLiteral("header")}));
    // The first page keeps T2 although the same label was changed to T3 for the second: a page
    // holds the text as it was when its band was laid out.
    QCOMPARE(doc.pages[0].find(QStringLiteral("title"))->text(), QStringLiteral("T2"));
    QCOMPARE(doc.pages[1].find(QStringLiteral("title"))->text(), QStringLiteral("T3"));
}

// Supplies main() with the Qt application object that fonts need. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestReportLayout)
#include "tst_report_layout.moc"
