// The accounting inconsistency screen on a real enterprise database: its grid and footer
// count, and its printed report read from the laid-out pages and from the printed PDF.
#include "tests/support/Programs.h"
#include "tests/support/TestDatabase.h"

#include "reports/TF_ProcessarContabilizacaoInconsistencia.h"

#include "db/Query.h"
#include "ui/DbTableView.h"
#include "ui/QueryTableModel.h"
#include "ui/SpeedButton.h"
#include "ui/testing/RecordingDialogSeam.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace krep;

namespace {

// The page's margins in millimetres. The expected positions are written relative to them, as in
// the report's design, and these are added to compare with the page.
constexpr double left = 6.35;
constexpr double top = 6.35;
// In millimetres; covers the rounding of positions given to three decimals.
constexpr double tolerance = 0.01;

} // namespace

// Each test gets a new dialog seam and a new database. The rows are inserted first and the screen
// is created after them, since a change to the table shows only once the screen reads it again.
class TestAccountingReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gridListsByDateThenKindWithItsCount();
    void headerShowsCompanyAndPeriod_data();
    void headerShowsCompanyAndPeriod();
    void longDescriptionGrowsItsLine();
    void printsThroughThePrintDialog();

private:
    void inconsistency(int company, const QDate &date, int key, const QString &kind, const QString &description);
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> screen();

    std::unique_ptr<kui::RecordingDialogSeam> m_seam;
    std::unique_ptr<TestDatabase> m_db;
};

// The database comes before the query, which is given no connection of its own. Company 4 is both
// created and made the current one; the tests insert their rows under the same number.
void TestAccountingReport::init()
{
    m_seam = std::make_unique<kui::RecordingDialogSeam>();
    m_db = std::make_unique<TestDatabase>();
    m_db->fixture().company(4, QStringLiteral("Frigorífico do Vale"));
    kdb::Query set;
    set.setSql(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_EMPRESA(:e); END;"));
    set.setParam(QStringLiteral("e"), 4.0);
    set.execSql();
}

// Runs after each test, also after a failed one, and takes things down in the reverse order of
// init().
void TestAccountingReport::cleanup()
{
    m_db.reset();
    m_seam.reset();
}

// Inserts one row straight into the SQLite table behind the screen. The dot belongs to the table's
// name, so the whole name is quoted as one identifier.
void TestAccountingReport::inconsistency(int company, const QDate &date, int key, const QString &kind,
                                         const QString &description)
{
    auto stmt = m_db->sqliteFixture().db().prepare(QStringLiteral(
        R"(INSERT INTO "KERVO_FIS.INCONSISTENCIA_CONTABILIZACAO" (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)
           VALUES (?1, ?2, ?3, ?4, ?5, ?6))"));
    stmt.bind(1, company);
    // Dates are stored as a number of days. The empty time stands for midnight, which gives a
    // whole number like the 45500 used in the grid test.
    stmt.bind(2, kdb::DateTime::fromQDateTime(QDateTime(date, QTime())).days);
    stmt.bind(3, key);
    stmt.bind(4, kind);
    stmt.bind(5, QStringLiteral("DOC %1").arg(key));
    stmt.bind(6, description);
    stmt.step();
}

// The form is not ready after construction alone; create() has to follow. The caller owns the form
// and must keep it while using its report or grid.
std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> TestAccountingReport::screen()
{
    auto form = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
    form->create();
    return form;
}

void TestAccountingReport::gridListsByDateThenKindWithItsCount()
{
    // Makes 1200 rows in one statement. Dates repeat every three rows and kinds alternate, so the
    // order of insertion is not the order expected. 1200 is large enough to show the grouping mark
    // in the count, and the description has 300 characters, more than the grid shows.
    m_db->sqliteFixture().db().exec(QStringLiteral(
        R"(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200)
           INSERT INTO "KERVO_FIS.INCONSISTENCIA_CONTABILIZACAO" (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)
           SELECT 4, 45500 + i % 3, i, CASE WHEN i % 2 = 0 THEN 'NF-E' ELSE 'CT-E' END, 'DOC', printf('%.300c', 'x') FROM n)"));
    auto form = screen();
    QVERIFY(form->hasInconsistencies());
    QCOMPARE(form->footerText(), QStringLiteral("Total:1.200"));
    QCOMPARE(form->cxGrid1Footer->text(), QStringLiteral("Total:1.200"));
    kui::DbTableView *view = form->cxGrid1DBTableView1;
    QStringList captions;
    for (int c = 0; c < view->columnCount(); ++c)
        captions << view->column(c).caption;
    QCOMPARE(captions, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    QCOMPARE(view->columnWidth(0), 76);
    QCOMPARE(view->columnWidth(4), 146);
    kdb::Query &q = form->Q_Inconsistencia;
    QString previous;
    for (int r = 0; r < q.recordCount(); ++r) {
        // Date and kind joined in one key: the kind decides only between rows of the same date.
        // Equal keys may follow each other, as many rows share both.
        const QString order = q.cell(r, q.fieldByName(QStringLiteral("DATA")).index()).toString() +
                              q.cell(r, q.fieldByName(QStringLiteral("ESPECIE")).index()).toString();
        QVERIFY(previous <= order);
        previous = order;
    }
    // The grid shows 250 of the 300 characters stored. Column 5 is the description, as the
    // captions above show.
    QCOMPARE(view->queryModel()->index(0, 5).data().toString().size(), 250);
    QCOMPARE(form->windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    QCOMPARE(form->B_Imprime->text(), QStringLiteral("&Imprime"));

    // Read again after the table is emptied: no rows, and the count follows.
    m_db->sqliteFixture().db().exec(QStringLiteral(R"(DELETE FROM "KERVO_FIS.INCONSISTENCIA_CONTABILIZACAO")"));
    form->reopenInconsistencies();
    QVERIFY(!form->hasInconsistencies());
    QCOMPARE(form->cxGrid1Footer->text(), QStringLiteral("Total:0"));
}

// Each row names one item, the edge to check, its expected place and its text. For a right edge x
// is written as the design's left plus its width, e.g. 99.748 + 97.102 = 196.85 for the title,
// because the left edge of right-aligned text moves with its length.
void TestAccountingReport::headerShowsCompanyAndPeriod_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QChar>("anchor"); // L left edge, R right edge
    QTest::addColumn<double>("x");     // in the band
    QTest::addColumn<double>("y");     // from the page's top
    QTest::addColumn<QString>("text"); // empty: any

    // 272.786 mm from the page's top; the footer's items are expected 0.529 below it.
    const double footer = 296.863 - 19.05 - 5.027;
    QTest::newRow("title") << "ppLabel1" << QChar('R') << 99.748 + 97.102 << top + 11.377
                           << "Relação Inconsistências Contabilização";
    QTest::newRow("Empresa:") << "ppLabel2" << QChar('L') << 0.794 << top + 20.638 << "Empresa:";
    // The fixture's name is "Frigorífico do Vale": the upper case reaches the plain letters and
    // leaves the accented one as it was.
    QTest::newRow("company") << "pplbEmpresa" << QChar('L') << 15.61 << top + 20.638 << "FRIGORíFICO DO VALE";
    QTest::newRow("Período:") << "ppLabel3" << QChar('L') << 2.117 << top + 25.4 << "Período:";
    // The text is left open because the dates are not fixed; the test checks their form instead.
    QTest::newRow("period") << "pplbPeriodo" << QChar('L') << 15.61 << top + 25.4 << "";
    QTest::newRow("Descrição") << "ppLabel9" << QChar('L') << 107.95 << top + 33.338 << "Descrição";
    QTest::newRow("first line") << "ppLine1" << QChar('L') << 0.265 << top + 18.256 << "";
    QTest::newRow("kind") << "ppDBText6" << QChar('L') << 49.213 << top + 38.1 << "NF-E";
    QTest::newRow("key") << "ppDBText8" << QChar('R') << 30.956 + 17.463 << top + 38.1 << "7";
    QTest::newRow("product") << "ppLabel28" << QChar('L') << 0.0 << footer + 0.529
                             << "Kervo - Sistemas Corporativos - RB";
    QTest::newRow("Pag.:") << "ppLabel30" << QChar('L') << 178.859 << footer + 0.529 << "Pag.:";
    QTest::newRow("page") << "ppSystemVariable6" << QChar('R') << 194.998 << footer + 0.529 << "1";
}

// One record is enough for the detail items; its key 7 and kind NF-E are the texts the table
// expects. The report is laid out anew for each row of the table.
void TestAccountingReport::headerShowsCompanyAndPeriod()
{
    QFETCH(QString, item);
    QFETCH(QChar, anchor);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, text);
    inconsistency(4, QDate(2024, 5, 2), 7, QStringLiteral("NF-E"), QStringLiteral("Conta não encontrada"));
    auto form = screen();
    const Document doc = form->Relatorio->layout();
    QCOMPARE(doc.setup.pageSize(), QSizeF(210.079, 296.863));
    const PageObject *o = doc.pages.first().find(item);
    QVERIFY2(o, qPrintable(item));
    const double edge = anchor == QLatin1Char('L') ? o->rect.left() : o->rect.right();
    // On failure the edge is shown without the margin, so it can be compared with x in the table.
    QVERIFY2(std::abs(edge - (left + x)) < tolerance, qPrintable(QString::number(edge - left)));
    QVERIFY2(std::abs(o->rect.top() - y) < tolerance, qPrintable(QString::number(o->rect.top())));
    if (!text.isEmpty())
        QCOMPARE(o->text(), text);
    // The back reference requires the same date on both sides of " a ", so the period shown is a
    // single day.
    if (item == QLatin1String("pplbPeriodo"))
        QVERIFY2(o->text().contains(QRegularExpression(QStringLiteral("^(\\d\\d/\\d\\d/\\d{4}) a \\1$"))),
                 qPrintable(o->text()));
}

// The printed description is whole, wrapped at words; its line grows and the next row
// starts below it.
void TestAccountingReport::longDescriptionGrowsItsLine()
{
    // Numbered words make a lost or repeated one visible. At 400 characters or more the text is
    // also longer than the 250 the grid shows, so a report cut in the same way would fail.
    QString description;
    for (int i = 0; description.size() < 400; ++i)
        description += QStringLiteral("palavra%1 ").arg(i);
    // The wrapped text is compared as a whole below, where a blank left at the end would count as
    // a difference.
    description = description.trimmed();
    inconsistency(4, QDate(2024, 5, 1), 1, QStringLiteral("CT-E"), description);
    inconsistency(4, QDate(2024, 5, 2), 2, QStringLiteral("NF-E"), QStringLiteral("curta"));
    auto form = screen();
    const Page page = form->Relatorio->layout().pages.first();
    const QList<const PageObject *> memos = page.findAll(QStringLiteral("ppDBMemo1"));
    QCOMPARE(memos.size(), 2);
    QVERIFY(memos[0]->lines.size() > 3);
    // Lines break only at blanks, which the break replaces, so turning the breaks back into blanks
    // must give the description again.
    QCOMPARE(memos[0]->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), description);
    // A line that began inside a word would not start with "palavra".
    for (const TextLine &l : memos[0]->lines)
        QVERIFY2(l.text.startsWith(QLatin1String("palavra")), qPrintable(l.text));
    QVERIFY(std::abs(memos[1]->rect.top() - memos[0]->rect.bottom()) < tolerance);
    // The key in the second row moves down together with its memo, so the whole row follows the
    // one that grew.
    QCOMPARE(page.findAll(QStringLiteral("ppDBText8"))[1]->rect.top(), memos[1]->rect.top());
}

// Prints enough rows for at least two pages through the screen's own button, then reads the last
// page of the file. After that the same button is used with the dialog cancelled.
void TestAccountingReport::printsThroughThePrintDialog()
{
    // The days run from 1 to 20 and start again, so each date is valid; the keys from 100 on are
    // all different.
    for (int i = 0; i < 90; ++i)
        inconsistency(4, QDate(2024, 5, 1 + i % 20), 100 + i, QStringLiteral("NF-E"),
                      QStringLiteral("Falha %1").arg(i));
    auto form = screen();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("inconsistencias.pdf"));
    m_seam->printTo(pdf);
    form->B_Imprime->click();
    QCOMPARE(m_seam->printRequests().size(), 1);
    const int pages = m_seam->printRequests()[0].pageCount;
    QVERIFY(pages >= 2);
    const QString info = programOutput(QStringLiteral("pdfinfo"), {pdf});
    // The line end in the pattern keeps a count of 2 from matching 20 or more.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
    // Without "-l" the output runs to the end of the file, which from the last page on is that
    // page alone.
    const QString last = programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"),
                                                                     QString::number(pages), pdf, QStringLiteral("-")});
    // The title and the company are expected on the last page too, so the header has to be
    // repeated after the first.
    QVERIFY2(last.contains(QStringLiteral("Relação Inconsistências Contabilização")), qPrintable(last));
    QVERIFY(last.contains(QStringLiteral("FRIGORíFICO DO VALE")));
    QVERIFY(last.contains(QRegularExpression(QStringLiteral("Pag\\.:\\s+%1").arg(pages))));

    // Drops the recorded request and the answer set by printTo(). The count below is therefore 1
    // again, for the second click alone, and the dialog is cancelled.
    m_seam->clear();
    form->B_Imprime->click(); // cancelled: nothing printed, nothing said
    QCOMPARE(m_seam->printRequests().size(), 1);
    QVERIFY(m_seam->messages().isEmpty());
}

QTEST_MAIN(TestAccountingReport)
#include "tst_accounting_report.moc"
