#include "report/Band.h"
#include "report/Report.h"
#include "report/ReportCalc.h"
#include "report/ReportDataText.h"
#include "report/ReportError.h"
#include "report/ReportGroup.h"
#include "report/ReportLabel.h"
#include "report/TableRowSource.h"

#include <QTest>

using namespace krep;

namespace {

// A report in millimetres on A4 portrait with 10 mm margins (277 mm inside): a group on
// SECAO around a group on EMPRESA, each with a header and a footer of 5 mm, a detail of
// 10 mm, a page footer of 15 mm. The section footer counts its rows with a plate and sums
// their weights; the company footer counts its rows and shows the company of its last row.
struct GroupedFixture
{
    GroupedFixture()
    {
        report.setDataSource(&data);
        section = report.addGroup(QStringLiteral("section"), QStringLiteral("SECAO"));
        company = report.addGroup(QStringLiteral("company"), QStringLiteral("EMPRESA"));
        field(section->addHeader(QStringLiteral("sectionHeader"), 5), "SH", "SECAO");
        field(company->addHeader(QStringLiteral("companyHeader"), 5), "CH", "EMPRESA");
        detail = report.addBand(BandKind::Detail, QStringLiteral("detail"), 10);
        field(detail, "D", "PLACA");
        Band *companyFooter = company->addFooter(QStringLiteral("companyFooter"), 5);
        field(companyFooter, "CF", "EMPRESA");
        calc(companyFooter, "CF#", ReportCalc::Function::Count, QString(), company);
        Band *sectionFooter = section->addFooter(QStringLiteral("sectionFooter"), 5);
        calc(sectionFooter, "SF#", ReportCalc::Function::Count, QStringLiteral("PLACA"), section);
        calc(sectionFooter, "SF+", ReportCalc::Function::Sum, QStringLiteral("PESO"), section);
        auto *footer = report.addBand(BandKind::PageFooter, QStringLiteral("footer"), 15);
        calc(footer, "ALL#", ReportCalc::Function::Count, QStringLiteral("PLACA"), nullptr);
    }

    static void field(Band *band, const char *name, const char *column)
    {
        auto item = std::make_unique<ReportDataText>(QString::fromLatin1(name), QString::fromLatin1(column));
        item->setGeometry(0, 0, 40, 4);
        band->add(std::move(item));
    }

    static void calc(Band *band, const char *name, ReportCalc::Function function, const QString &column,
                     const ReportGroup *group)
    {
        auto item = std::make_unique<ReportCalc>(QString::fromLatin1(name), function, column);
        item->setGeometry(50, 0, 20, 4);
        item->setResetGroup(group);
        band->add(std::move(item));
    }

    // "section company plate weight" per row; "-" is null.
    void rows(const QStringList &rows)
    {
        for (const QString &row : rows) {
            std::vector<kdb::Value> values;
            for (const QString &v : row.split(QLatin1Char(' ')))
                values.emplace_back(v == QLatin1String("-") ? kdb::Value() : kdb::Value(v));
            values.back() = values.back().isNull() ? kdb::Value() : kdb::Value(values.back().toDouble());
            data.addRow(std::move(values));
        }
    }

    TableRowSource data{
        {QStringLiteral("SECAO"), QStringLiteral("EMPRESA"), QStringLiteral("PLACA"), QStringLiteral("PESO")}};
    Report report;
    ReportGroup *section;
    ReportGroup *company;
    Band *detail;
};

// What the pages print, in order: "item=text" of every object of the fixture's bands.
QStringList printed(const Document &doc)
{
    QStringList out;
    for (const Page &page : doc.pages)
        for (const PageObject &o : page.objects)
            if (o.kind == PageObject::Kind::Text && o.name != QLatin1String("ALL#"))
                out << o.name + QLatin1Char('=') + o.text();
    return out;
}

} // namespace

// Groups of the report engine: where their bands print, what their totals count, the
// header kept with its first row, a band left out by its event.
class TestReportGroups : public QObject
{
    Q_OBJECT

private slots:
    void bandsFollowTheRuns_data();
    void bandsFollowTheRuns();
    void headersStayWithTheirFirstRow();
    void headerRepeatsWhereItsGroupGoesOn();
    void hiddenBandTakesNoRoom();
    void headersOverAHiddenRowGoWithTheNextBand();
    void missingGroupFieldNamesTheGroup();
};

void TestReportGroups::bandsFollowTheRuns_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one run") << QStringList{"1 A P1 10", "1 A P2 5"}
                             << QStringList{"SH=1", "CH=A", "D=P1", "D=P2", "CF=A", "CF#=2", "SF#=2", "SF+=15"};
    QTest::newRow("inner break only") << QStringList{"1 A P1 1", "1 B P2 2", "1 B P3 3"}
                                      << QStringList{"SH=1", "CH=A", "D=P1", "CF=A",  "CF#=1", "CH=B",
                                                     "D=P2", "D=P3", "CF=B", "CF#=2", "SF#=3", "SF+=6"};
    // The same company in the next section is a new company group.
    QTest::newRow("outer break restarts the inner")
        << QStringList{"1 A P1 1", "2 A P2 2"}
        << QStringList{"SH=1", "CH=A", "D=P1", "CF=A", "CF#=1", "SF#=1", "SF+=1",
                       "SH=2", "CH=A", "D=P2", "CF=A", "CF#=1", "SF#=1", "SF+=2"};
    // A null key is a value of its own; a null plate is not counted, a null weight adds nothing.
    QTest::newRow("nulls") << QStringList{"1 - - -", "1 A P1 -"}
                           << QStringList{"SH=1", "CH=",  "D=",    "CF=",   "CF#=1", "CH=A",
                                          "D=P1", "CF=A", "CF#=1", "SF#=1", "SF+=0"};
    QTest::newRow("no rows") << QStringList{} << QStringList{};
}

void TestReportGroups::bandsFollowTheRuns()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, expected);
    GroupedFixture f;
    f.rows(rows);
    const Document doc = f.report.layout();
    QCOMPARE(printed(doc), expected);
    // The report-wide total counts every plate, on the last page's footer too.
    const PageObject *all = doc.pages.last().find(QStringLiteral("ALL#"));
    QCOMPARE(all->text(), QString::number(rows.size() - rows.filter(QStringLiteral(" - ")).size()));
    // Laid out again, the totals start from zero.
    QCOMPARE(printed(f.report.layout()), expected);
}

// Page 1 holds 262 mm of bands: the two headers (10), 23 rows (230) and the first
// section's footers (10) leave 12 mm. The next section's headers would fit there, but not
// with their row (20): the three start page 2 together.
void TestReportGroups::headersStayWithTheirFirstRow()
{
    GroupedFixture f;
    QStringList rows;
    for (int r = 1; r <= 23; ++r)
        rows << QStringLiteral("1 A P%1 1").arg(r);
    rows << QStringLiteral("2 A Q1 1") << QStringLiteral("2 A Q2 1");
    f.rows(rows);
    const Document doc = f.report.layout();
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(doc.pages[0].findAll(QStringLiteral("SF#")).size(), 1);
    QCOMPARE(doc.pages[0].findAll(QStringLiteral("SH")).size(), 1);
    const Page &second = doc.pages[1];
    QCOMPARE(second.find(QStringLiteral("SH"))->text(), QStringLiteral("2"));
    QCOMPARE(second.find(QStringLiteral("SH"))->rect.top(), 10.0);
    QCOMPARE(second.find(QStringLiteral("CH"))->rect.top(), 15.0);
    QCOMPARE(second.find(QStringLiteral("D"))->rect.top(), 20.0);
    QCOMPARE(second.find(QStringLiteral("D"))->text(), QStringLiteral("Q1"));
}

// Page 1 holds the two headers and 25 rows; the 26th goes on on page 2 under the section's
// header again (the company's is not repeated), and the footers follow it.
void TestReportGroups::headerRepeatsWhereItsGroupGoesOn()
{
    GroupedFixture f;
    f.section->setReprintsHeader(true);
    QStringList rows;
    for (int r = 1; r <= 26; ++r)
        rows << QStringLiteral("1 A P%1 1").arg(r);
    f.rows(rows);
    const Document doc = f.report.layout();
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(doc.pages[0].findAll(QStringLiteral("D")).size(), 25);
    const Page &second = doc.pages[1];
    QCOMPARE(second.findAll(QStringLiteral("SH")).size(), 1);
    QCOMPARE(second.find(QStringLiteral("SH"))->text(), QStringLiteral("1"));
    QCOMPARE(second.find(QStringLiteral("SH"))->rect.top(), 10.0);
    QVERIFY(!second.find(QStringLiteral("CH")));
    QCOMPARE(second.find(QStringLiteral("D"))->text(), QStringLiteral("P26"));
    QCOMPARE(second.find(QStringLiteral("D"))->rect.top(), 15.0);
    QCOMPARE(second.find(QStringLiteral("CF#"))->rect.top(), 25.0);
    QCOMPARE(second.find(QStringLiteral("SF#"))->text(), QStringLiteral("26"));

    // With one row fewer the footers start page 2, under the section's header too.
    f.data = TableRowSource(
        {QStringLiteral("SECAO"), QStringLiteral("EMPRESA"), QStringLiteral("PLACA"), QStringLiteral("PESO")});
    rows.removeLast();
    f.rows(rows);
    const Document ending = f.report.layout();
    QCOMPARE(ending.pageCount(), 2);
    QCOMPARE(ending.pages[1].find(QStringLiteral("SH"))->rect.top(), 10.0);
    QCOMPARE(ending.pages[1].find(QStringLiteral("CF#"))->rect.top(), 15.0);
    QCOMPARE(ending.pages[1].find(QStringLiteral("SF#"))->rect.top(), 20.0);
}

// A detail whose event hides it for rows without a plate: the next band takes its place,
// and the group bands around it still print.
void TestReportGroups::hiddenBandTakesNoRoom()
{
    GroupedFixture f;
    f.rows({QStringLiteral("1 A P1 1"), QStringLiteral("1 A - -"), QStringLiteral("1 A P2 1")});
    const int plate = f.data.columnOf(QStringLiteral("PLACA"));
    f.detail->beforePrint = [&](Band &band) { band.setVisible(!f.data.value(plate).isNull()); };
    const Page page = f.report.layout().pages.first();
    const QList<const PageObject *> plates = page.findAll(QStringLiteral("D"));
    QCOMPARE(plates.size(), 2);
    QCOMPARE(plates[1]->text(), QStringLiteral("P2"));
    QCOMPARE(plates[1]->rect.top(), plates[0]->rect.top() + 10);
    QCOMPARE(page.find(QStringLiteral("CF#"))->text(), QStringLiteral("3"));
    QCOMPARE(page.find(QStringLiteral("SF#"))->text(), QStringLiteral("2"));
}

// Page 1 keeps 12 mm after 23 rows and their footers: room for the next section's headers
// (10) but not for them with the footer that follows, their row printing nothing.
void TestReportGroups::headersOverAHiddenRowGoWithTheNextBand()
{
    GroupedFixture f;
    QStringList rows;
    for (int r = 1; r <= 23; ++r)
        rows << QStringLiteral("1 A P%1 1").arg(r);
    rows << QStringLiteral("2 B - -");
    f.rows(rows);
    const int plate = f.data.columnOf(QStringLiteral("PLACA"));
    f.detail->beforePrint = [&](Band &band) { band.setVisible(!f.data.value(plate).isNull()); };
    const Document doc = f.report.layout();
    QCOMPARE(doc.pageCount(), 2);
    QCOMPARE(doc.pages[0].findAll(QStringLiteral("SH")).size(), 1);
    const Page &second = doc.pages[1];
    QCOMPARE(second.find(QStringLiteral("SH"))->text(), QStringLiteral("2"));
    QCOMPARE(second.find(QStringLiteral("SH"))->rect.top(), 10.0);
    QCOMPARE(second.find(QStringLiteral("CH"))->rect.top(), 15.0);
    QCOMPARE(second.find(QStringLiteral("CF#"))->rect.top(), 20.0);
    QCOMPARE(second.find(QStringLiteral("SF#"))->text(), QStringLiteral("0"));
}

void TestReportGroups::missingGroupFieldNamesTheGroup()
{
    GroupedFixture f;
    f.rows({QStringLiteral("1 A P1 1")});
    f.report.addGroup(QStringLiteral("ghost"), QStringLiteral("NAO_EXISTE"));
    try {
        f.report.layout();
        QFAIL("a missing group field must fail");
    } catch (const ReportError &e) {
        QVERIFY(e.message().contains(QStringLiteral("NAO_EXISTE")));
        QVERIFY(e.message().contains(QStringLiteral("ghost")));
    }
}

QTEST_MAIN(TestReportGroups)
#include "tst_report_groups.moc"
