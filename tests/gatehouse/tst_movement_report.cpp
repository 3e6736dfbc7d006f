// The movement report over the gatehouse list query on a real enterprise database: every
// element where it belongs on the page, in millimetres; the filter in the header; the
// reason memo; formats; the logo; several pages written to PDF; the preview over it.
#include "tests/support/Pictures.h"
#include "tests/support/Programs.h"

#include "GatehouseDb.h"

#include "gatehouse/MovementReport.h"
#include "gatehouse/MovementStatements.h"
#include "reports/TF_Preview.h"
#include "tests/gatehouse/PreviewSteps.h"
#include "tests/support/SheetFiles.h"

#include "report/PdfExport.h"

#include "ui/SpeedButton.h"
#include "ui/testing/RecordingDialogSeam.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace krep;

namespace {

// The one day all movements here are dated on. openList asks for the window from this day to this
// day, so a row dated otherwise would not be listed.
const QDate day(2024, 3, 10);
// In millimetres, like the other measures here. Expected places are counted from it, and the ruled
// lines span what the two side margins leave: 297 - 2 * 6.35 = 284.3.
constexpr double margin = 6.35;
// The first detail line starts at margin + headerHeight, 39.423 mm down the page.
constexpr double headerHeight = 33.073;
// Page height less the bottom margin less the footer's own height, 197.035 mm. Detail lines have
// to end at or above it.
constexpr double footerTop = 210.0 - 6.35 - 6.615;
constexpr double tolerance = 0.01;

// A local time on the fixture day. The minute must stay within 0 to 59, or QTime is invalid; the
// paging test keeps to that with i % 60.
QDateTime at(int hour, int minute)
{
    return QDateTime(day, QTime(hour, minute));
}

// Sets the company of the database session, which is separate from the CODIGO_EMPRESA the list is
// opened with. The report takes its logo by this one, as the logo test shows by changing it while
// the list stays the same.
void setCurrentCompany(double company)
{
    GatehouseDb::exec({QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_EMPRESA(:e); END;")},
                      {{QStringLiteral("e"), company}});
}

} // namespace

// The tests share one database holding two standing movements, and several of them compare exact
// rows or page counts. A test that adds movements must therefore remove them again, through a
// scope guard, since a failed QCOMPARE returns from the function at once.
class TestMovementReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void elementsAtTheirPlaces_data();
    void elementsAtTheirPlaces();
    void checkBoxesFollowTheTab_data();
    void checkBoxesFollowTheTab();
    void reasonWrapsAnywhereAndStretchesItsLine();
    void odometersRoundHalvesAwayFromZero_data();
    void odometersRoundHalvesAwayFromZero();
    void oneLinePerWeighing();
    // Takes company 1's logo out of the database, so it has to run after elementsAtTheirPlaces,
    // whose logo row needs one. Qt Test runs the slots in the order they are declared.
    void logoIsFetchedOnceInTheReportsLife();
    void severalPagesSavedAsPdf();
    void previewLeavesTheListOnItsRow();
    void exportedFromThePreviewAsPrinted();

private:
    std::unique_ptr<kdb::Query> openList(const QString &kind, const QString &plate = {},
                                         const QString &window = QStringLiteral("E"));
    qint64 movement(const MovementRow &row);

    std::unique_ptr<GatehouseDb> m_db;
    // Replaced for each test and each data row, unlike the database, which lives through the whole
    // run.
    std::unique_ptr<kui::RecordingDialogSeam> m_seam;
    // Key of the DEF5678 movement, which its two weighings point to.
    qint64 m_reasonKey = 0;
};

void TestMovementReport::initTestCase()
{
    KERVO_REQUIRE_TEST_DATABASE();
    m_db = std::make_unique<GatehouseDb>();
    TestEnterprise &f = m_db->fixture();
    // The logo's 40 x 13 pixels differ from the 402 x 111 of the design's placeholder, so a test
    // can tell by size which of the two was printed.
    f.company(1, QStringLiteral("FRIGORÍFICO SUL"), plainPicture(QSize(40, 13), Qt::red));
    f.company(2, QStringLiteral("FRIGORÍFICO NORTE"));
    f.vehicle({.code = 10, .plate = QStringLiteral("ABC1234"), .type = QStringLiteral("CARRETA BAÚ")});
    f.employee({.code = 77, .name = QStringLiteral("JOÃO DA SILVA")});
    // The first line of the report, with every printed field filled except the weighing. The
    // odometers cover both ways of rounding: 123456.5 prints as 123.457 and 123999.4 as 123.999.
    f.movement({.plate = QStringLiteral("ABC1234"),
                .tractorPlate = QStringLiteral("XYZ9876"),
                .vehicle = 10,
                .arrival = at(6, 50),
                .entry = at(7, 5),
                .exit = at(18, 40),
                .kmArrival = 123456.5,
                .kmExit = 123999.4,
                .driverCode = 77,
                .driverName = QStringLiteral("JOÃO DA SILVA"),
                .destination = QStringLiteral("FAZENDA BOA VISTA"),
                .reason = QStringLiteral("BUSCAR GADO")});
    // The second movement has no exit and no driver code. Its reason holds an empty line and a
    // word wider than the column, which is what the wrapping test needs.
    m_reasonKey = f.movement({.plate = QStringLiteral("DEF5678"),
                              .arrival = at(8, 0),
                              .entry = at(8, 10),
                              .kmArrival = 1000,
                              .driverName = QStringLiteral("PEDRO"),
                              .destination = QStringLiteral("CIDADE"),
                              .reason = QStringLiteral("PRIMEIRA LINHA\n\nDEPOIS DE UMA LINHA VAZIA "
                                                       "E UM TEXTOMUITOLONGOSEMESPACOSQUEPASSADALARGURADACOLUNA")});
    // Two weighings of one movement make the list return it twice, so the two movements give three
    // rows in all.
    f.weighing({.id = 501, .movement = m_reasonKey, .at = at(8, 30)});
    f.weighing({.id = 502, .movement = m_reasonKey, .at = at(9, 30)});
    // Has to agree with the CODIGO_EMPRESA of openList, so that header and rows speak of the same
    // company.
    setCurrentCompany(1);
}

void TestMovementReport::init()
{
    m_seam = std::make_unique<kui::RecordingDialogSeam>();
}

void TestMovementReport::cleanup()
{
    m_seam.reset();
}

// Opens the same query the list screen uses. The report gets no parameters of its own from the
// tests: its header texts, such as the plate and the window caption, follow from what is bound
// here.
std::unique_ptr<kdb::Query> TestMovementReport::openList(const QString &kind, const QString &plate,
                                                         const QString &window)
{
    // Both ends of the window are midnight of the same day, yet the movement entered at 07:05 is
    // expected in the list: the final date counts as a whole day.
    return GatehouseDb::open(MovementStatements::listQuery(),
                             {{QStringLiteral("FILTRA_DATA"), window},
                              {QStringLiteral("DATA_INICIAL"), QDateTime(day, QTime())},
                              {QStringLiteral("DATA_FINAL"), QDateTime(day, QTime())},
                              {QStringLiteral("TIPO_FILTRO"), kind},
                              {QStringLiteral("PLACA_VEICULO"), plate},
                              {QStringLiteral("CODIGO_EMPRESA"), 1.0}});
}

qint64 TestMovementReport::movement(const MovementRow &row)
{
    return m_db->fixture().movement(row);
}

// The x of a row counts from the left margin and the top from the start of its band. For a
// right-anchored text x is written as left plus width: "Empresa:" ends at 18.785 + 10.414 =
// 29.199, which is 35.549 mm from the paper's edge. Anchoring at the right keeps the check
// independent of the text's own width in the font at hand.
void TestMovementReport::elementsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QChar>("band");   // H header, D first detail line, F footer
    QTest::addColumn<QChar>("anchor"); // L: left edge at x; R: right edge at x
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("points"); // 0: not a text
    QTest::addColumn<QString>("text");  // empty: any

    const QChar H('H'), D('D'), F('F'), L('L'), R('R');
    QTest::newRow("logo") << "ppLogotipo" << H << L << 5.027 << 2.117 << 0.0 << "";
    QTest::newRow("title") << "ppTitulo" << H << L << 224.632 << 7.938 << 16.0 << "Relatório de Veículos";
    QTest::newRow("first line") << "ppLinha1" << H << L << 0.0 << 15.346 << 0.0 << "";
    QTest::newRow("Empresa:") << "ppLbEmpresa" << H << R << 18.785 + 10.414 << 16.404 << 7.0 << "Empresa:";
    QTest::newRow("company") << "P_EMPRESA" << H << L << 30.163 << 16.404 << 7.0 << "1 - FRIGORÍFICO SUL";
    QTest::newRow("pending box") << "ppPendentes" << H << L << 222.780 << 15.875 << 0.0 << "";
    QTest::newRow("Pendentes") << "ppLbPendentes" << H << R << 228.293 + 11.684 << 16.404 << 7.0 << "Pendentes";
    QTest::newRow("all box") << "ppTodos" << H << L << 247.915 << 15.875 << 0.0 << "";
    QTest::newRow("Todos") << "ppLbTodos" << H << R << 253.524 + 6.562 << 16.404 << 7.0 << "Todos";
    QTest::newRow("Placa Veículo:") << "ppLbPlaca" << H << R << 13.494 + 15.610 << 20.108 << 7.0 << "Placa Veículo:";
    QTest::newRow("plate filter") << "P_VEICULO" << H << L << 30.163 << 20.108 << 7.0 << "<Todos>";
    QTest::newRow("window caption") << "P_FILTRO_DATA" << H << R << 3.440 + 25.665 << 23.813 << 7.0
                                    << "Período por Entrada:";
    QTest::newRow("window") << "P_DATA" << H << L << 30.163 << 23.813 << 7.0 << "10/03/2024 à 10/03/2024";
    QTest::newRow("second line") << "ppLinha2" << H << L << 0.0 << 28.575 << 0.0 << "";
    QTest::newRow("Placa Carreta") << "ppColPlacaCarreta" << H << L << 0.794 << 29.633 << 6.0 << "Placa Carreta";
    QTest::newRow("Placa Cavalo") << "ppColPlacaCavalo" << H << L << 14.817 << 29.633 << 6.0 << "Placa Cavalo";
    QTest::newRow("Tipo Veículo") << "ppColTipoVeiculo" << H << L << 29.104 << 29.633 << 6.0 << "Tipo Veículo";
    QTest::newRow("Data Chegada") << "ppColDataChegada" << H << L << 56.4 << 29.633 << 6.0 << "Data Chegada";
    QTest::newRow("Km Chegada") << "ppColKmChegada" << H << R << 75.523 + 11.377 << 29.633 << 6.0 << "Km Chegada";
    QTest::newRow("Data Entrada") << "ppColDataEntrada" << H << L << 88.0 << 29.633 << 6.0 << "Data Entrada";
    QTest::newRow("Data Saída") << "ppColDataSaida" << H << L << 106.0 << 29.633 << 6.0 << "Data Saída";
    QTest::newRow("Km Saída") << "ppColKmSaida" << H << R << 124.769 + 8.731 << 29.633 << 6.0 << "Km Saída";
    QTest::newRow("Motorista") << "ppColMotorista" << H << L << 135.0 << 29.633 << 6.0 << "Motorista";
    QTest::newRow("Destino") << "ppColDestino" << H << L << 182.2 << 29.633 << 6.0 << "Destino";
    QTest::newRow("Motivo") << "ppColMotivo" << H << L << 226.3 << 29.633 << 6.0 << "Motivo";
    QTest::newRow("Pesagem") << "ppColPesagem" << H << R << 275.167 + 8.731 << 29.633 << 6.0 << "Pesagem";
    QTest::newRow("third line") << "ppLinha3" << H << L << 0.0 << 32.808 << 0.0 << "";
    QTest::newRow("trailer plate") << "PLACA_VEICULO" << D << L << 0.794 << 0.264 << 6.0 << "ABC1234";
    QTest::newRow("tractor plate") << "PLACA_CAVALO" << D << L << 14.817 << 0.265 << 6.0 << "XYZ9876";
    QTest::newRow("vehicle type") << "DESCRICAO_TIPO" << D << L << 29.104 << 0.265 << 6.0 << "CARRETA BAÚ";
    QTest::newRow("arrival") << "DESC_DATA_CHEGADA" << D << L << 56.4 << 0.265 << 6.0 << "10/03/2024 06:50";
    QTest::newRow("km arrival") << "KM_CHEGADA" << D << R << 75.523 + 11.377 << 0.265 << 6.0 << "123.457";
    QTest::newRow("entry") << "DESC_DATA_ENTRADA" << D << L << 88.0 << 0.265 << 6.0 << "10/03/2024 07:05";
    QTest::newRow("exit") << "DESC_DATA_SAIDA" << D << L << 106.0 << 0.265 << 6.0 << "10/03/2024 18:40";
    QTest::newRow("km exit") << "KM_SAIDA" << D << R << 124.769 + 8.731 << 0.265 << 6.0 << "123.999";
    QTest::newRow("driver") << "DESCRICAO_MOTORISTA" << D << L << 135.0 << 0.265 << 6.0 << "77 - JOÃO DA SILVA";
    QTest::newRow("destination") << "DESTINO" << D << L << 182.2 << 0.265 << 6.0 << "FAZENDA BOA VISTA";
    QTest::newRow("reason") << "MOTIVO" << D << L << 226.3 << 0.265 << 6.0 << "BUSCAR GADO";
    QTest::newRow("footer line") << "ppLinha4" << F << L << 0.0 << 0.0 << 0.0 << "";
    QTest::newRow("product") << "ppLbSoftware" << F << L << 2.117 << 1.058 << 8.0 << "QUILLMAR Software";
    // The text is left open because the user's name depends on the database; the test compares it
    // with the fixture's user.
    QTest::newRow("user") << "P_USUARIO" << F << L << 115.359 << 1.058 << 8.0 << "";
    QTest::newRow("Emissão:") << "ppLbEmissao" << F << L << 219.340 << 1.058 << 8.0 << "Emissão:";
    // The time that elementsAtTheirPlaces hands to layout, so the row does not depend on the
    // clock.
    QTest::newRow("printed at") << "ppEmissao" << F << L << 236.538 << 1.058 << 8.0 << "28/06/2024 14:03:09";
    QTest::newRow("Pag.:") << "ppLbPagina" << F << L << 267.230 << 1.058 << 8.0 << "Pag.:";
    QTest::newRow("page number") << "ppPagina" << F << R << 280.194 + 1.588 << 0.794 << 8.0 << "1";
}

// Lays the report out anew for each data row and looks up a single element by name. Places are
// compared before texts, so a shifted element fails with its actual offset from the margin or
// band.
void TestMovementReport::elementsAtTheirPlaces()
{
    QFETCH(QString, item);
    QFETCH(QChar, band);
    QFETCH(QChar, anchor);
    QFETCH(double, x);
    QFETCH(double, top);
    QFETCH(double, points);
    QFETCH(QString, text);

    auto list = openList(QStringLiteral("T"));
    // The detail rows of the table expect the values of this movement, so the list has to begin
    // with it. A change in sort order then fails here rather than as a puzzling text mismatch.
    QCOMPARE(list->fieldByName(QStringLiteral("PLACA_VEICULO")).asString(), QStringLiteral("ABC1234"));
    TMovementReport report(list.get());
    const Document doc = report.ppReport1->layout(QDateTime(QDate(2024, 6, 28), QTime(14, 3, 9)));
    QCOMPARE(doc.setup.pageSize(), QSizeF(297, 210));
    const Page &page = doc.pages.first();
    const PageObject *o = page.find(item);
    QVERIFY2(o, qPrintable(item));

    // "D" stands for the first detail line only, so find must return the first of the three
    // objects that share a detail field's name.
    const double bandTop = band == QLatin1Char('H')   ? margin
                           : band == QLatin1Char('D') ? margin + headerHeight
                                                      : footerTop;
    const double edge = anchor == QLatin1Char('L') ? o->rect.left() : o->rect.right();
    QVERIFY2(std::abs(edge - (margin + x)) < tolerance, qPrintable(QStringLiteral("edge %1").arg(edge - margin)));
    QVERIFY2(std::abs(o->rect.top() - (bandTop + top)) < tolerance,
             qPrintable(QStringLiteral("top %1").arg(o->rect.top() - bandTop)));
    if (points > 0) {
        QCOMPARE(o->kind, PageObject::Kind::Text);
        QCOMPARE(o->font.pointSizeF(), points);
        QCOMPARE(o->color, QColor(Qt::black));
        // An invalid colour means no background is painted behind the text.
        QVERIFY(!o->background.isValid());
    }
    if (!text.isEmpty())
        QCOMPARE(o->text(), text);
    if (item == QLatin1String("P_USUARIO")) {
        // The footer shows the user's name whole, as long as a database lets it be.
        QCOMPARE(o->text(), m_db->fixture().user().toUpper());
    }
    // Rules run from margin to margin, and their pen is 0.75 point, converted to about 0.265 mm.
    if (o->kind == PageObject::Kind::Line) {
        QVERIFY(std::abs(o->line.length() - 284.3) < tolerance);
        QVERIFY(std::abs(o->penWidth - 0.75 * 25.4 / 72) < 1e-9);
    }
}

void TestMovementReport::checkBoxesFollowTheTab_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("all");
    QTest::newRow("Pendentes tab") << "P" << true << false;
    QTest::newRow("Todos tab") << "T" << false << true;
}

void TestMovementReport::checkBoxesFollowTheTab()
{
    QFETCH(QString, kind);
    QFETCH(bool, pending);
    QFETCH(bool, all);
    // DEF5678 has an arrival on the day and no exit, so it suits the pending list as well as the
    // full one.
    auto list = openList(kind, QStringLiteral("DEF5678"), QStringLiteral("C"));
    TMovementReport report(list.get());
    const Page page = report.ppReport1->layout().pages.first();
    QCOMPARE(page.find(QStringLiteral("ppPendentes"))->checked, pending);
    QCOMPARE(page.find(QStringLiteral("ppTodos"))->checked, all);
    QCOMPARE(page.find(QStringLiteral("ppPendentes"))->kind, PageObject::Kind::CheckBox);
    QCOMPARE(page.find(QStringLiteral("P_VEICULO"))->text(), QStringLiteral("DEF5678"));
    QCOMPARE(page.find(QStringLiteral("P_FILTRO_DATA"))->text(), QStringLiteral("Período por Chegada:"));
}

// The reason wraps at any character and keeps its empty line; its line grows, the other
// fields stay on its first text line, and the next line starts below it.
void TestMovementReport::reasonWrapsAnywhereAndStretchesItsLine()
{
    auto list = openList(QStringLiteral("T"), QStringLiteral("DEF5678"));
    QCOMPARE(list->recordCount(), 2); // one per weighing
    TMovementReport report(list.get());
    const Page page = report.ppReport1->layout().pages.first();
    const QList<const PageObject *> reasons = page.findAll(QStringLiteral("MOTIVO"));
    QCOMPARE(reasons.size(), 2);
    const PageObject &reason = *reasons[0];
    // One line for the first paragraph, one for the empty line, and at least two for the last
    // paragraph, which does not fit the column's width.
    QVERIFY2(reason.lines.size() >= 4, qPrintable(reason.text()));
    QCOMPARE(reason.lines[0].text, QStringLiteral("PRIMEIRA LINHA"));
    QCOMPARE(reason.lines[1].text, QString());
    // The laid-out lines are joined by line feeds; without them the memo must come back with every
    // blank in place. A wrap that swallowed the blank at a break would fail here.
    const QString joined = reason.text().remove(QLatin1Char('\n'));
    QCOMPARE(joined, QStringLiteral("PRIMEIRA LINHADEPOIS DE UMA LINHA VAZIA E UM "
                                    "TEXTOMUITOLONGOSEMESPACOSQUEPASSADALARGURADACOLUNA"));
    // Cut inside the long word: no line ends at a blank it could have broken on.
    QVERIFY(!reason.lines.last().text.startsWith(QLatin1String("TEXTOMUITO")));
    // The column runs from 226.3 to 274.6 mm, just short of the weighing column at 275.167.
    QVERIFY(std::abs(reason.rect.width() - 48.3) < tolerance);
    for (const TextLine &l : reason.lines)
        QVERIFY(l.text.isEmpty() || reason.font.pointSizeF() == 6.0);

    // Baselines are compared rather than rectangles, because the stretched memo and the
    // single-line fields have different heights.
    const double firstBaseline = reason.lines[0].origin.y();
    for (const char *name : {"PLACA_VEICULO", "DESCRICAO_MOTORISTA", "DESTINO", "ID_PESAGEM", "KM_CHEGADA"}) {
        const PageObject *o = page.find(QString::fromLatin1(name));
        QVERIFY(std::abs(o->lines[0].origin.y() - firstBaseline) < 0.02);
        // Less than 3 mm leaves room for one line of text only: these fields must not stretch
        // along with the memo.
        QVERIFY(o->rect.height() < 3);
    }
    const double lineTop = margin + headerHeight;
    const double grown = reason.rect.bottom() - lineTop;
    QVERIFY(grown > 4 * reason.lineHeight);
    // The second line begins where the first memo ends, and its own fields sit 0.265 mm below
    // that, the same offset as on any detail line.
    QVERIFY(std::abs(reasons[1]->rect.top() - (lineTop + grown + 0.265)) < tolerance);
    QCOMPARE(page.findAll(QStringLiteral("ID_PESAGEM"))[0]->text(), QStringLiteral("501"));
    QCOMPARE(page.findAll(QStringLiteral("ID_PESAGEM"))[1]->text(), QStringLiteral("502"));
}

// Halves are exact in binary, so these values really are ties. Rounding to even would print 2.5 as
// 2, and rounding halves upward would print -2.5 as -2; the expected 3 and -3 rule out both.
void TestMovementReport::odometersRoundHalvesAwayFromZero_data()
{
    QTest::addColumn<double>("km");
    QTest::addColumn<QString>("printed");
    QTest::newRow("half up") << 2.5 << "3";
    QTest::newRow("below half") << 1234.49 << "1.234";
    // Wider than the exit's field: printed whole all the same.
    QTest::newRow("past a million") << 1234567.5 << "1.234.568";
    QTest::newRow("negative half") << -2.5 << "-3";
    QTest::newRow("zero") << 0.0 << "0";
}

void TestMovementReport::odometersRoundHalvesAwayFromZero()
{
    QFETCH(double, km);
    QFETCH(QString, printed);
    // The same reading goes into both odometers, so one movement checks both fields. The entry
    // time is needed for the movement to fall within the list's default window.
    const qint64 key =
        movement({.plate = QStringLiteral("KMT0001"), .entry = at(10, 0), .kmArrival = km, .kmExit = km});
    const auto drop = qScopeGuard([&] { m_db->fixture().removeMovement(key); });
    auto list = openList(QStringLiteral("T"), QStringLiteral("KMT0001"));
    TMovementReport report(list.get());
    const Page page = report.ppReport1->layout().pages.first();
    QCOMPARE(page.find(QStringLiteral("KM_CHEGADA"))->text(), printed);
    QCOMPARE(page.find(QStringLiteral("KM_SAIDA"))->text(), printed);
    QCOMPARE(page.find(QStringLiteral("KM_CHEGADA"))->alignment & Qt::AlignRight, Qt::AlignRight);
    // A number wider than the 8.731 mm field must keep its right edge at 133.5 mm and grow to the
    // left. The exit date ends by 123.0 mm, which leaves 10.5 mm for it.
    const PageObject *exit = page.find(QStringLiteral("KM_SAIDA"));
    QVERIFY(std::abs(exit->rect.right() - (margin + 124.769 + 8.731)) < tolerance);
    QVERIFY(exit->rect.left() > margin + 106.0 + 17.0); // clear of the exit date
}

// A movement without a weighing still gets its line, with the weighing blank, and one with two
// weighings is printed twice. Movements left over from another test would break these exact lists.
void TestMovementReport::oneLinePerWeighing()
{
    auto list = openList(QStringLiteral("T"));
    TMovementReport report(list.get());
    const Page page = report.ppReport1->layout().pages.first();
    QStringList lines;
    for (const PageObject *plate : page.findAll(QStringLiteral("PLACA_VEICULO")))
        lines << plate->text();
    QStringList weighings;
    for (const PageObject *w : page.findAll(QStringLiteral("ID_PESAGEM")))
        weighings << w->text();
    QCOMPARE(lines, (QStringList{"ABC1234", "DEF5678", "DEF5678"}));
    QCOMPARE(weighings, (QStringList{"", "501", "502"}));
}

void TestMovementReport::logoIsFetchedOnceInTheReportsLife()
{
    auto list = openList(QStringLiteral("T"));
    TMovementReport report(list.get());
    QCOMPARE(report.ppLogotipo->image().size(), QSize(402, 111)); // the design's placeholder
    // Copied by value: the document returned by layout is a temporary, and a pointer into its page
    // would dangle after this statement.
    const PageObject first = *report.ppReport1->layout().pages[0].find(QStringLiteral("ppLogotipo"));
    QCOMPARE(first.image.size(), QSize(40, 13));
    QVERIFY(std::abs(first.rect.width() - 36.777) < tolerance); // stretched to the box
    QVERIFY(std::abs(first.rect.height() - 11.906) < tolerance);

    // With the logo gone from the database, a second fetch would find none. The next layout still
    // printing 40 x 13 pixels shows that the report kept the picture of its first layout.
    m_db->fixture().setLogo(1, QByteArray());
    const auto restore = qScopeGuard([&] {
        m_db->fixture().removeCompany(3);
        setCurrentCompany(1);
    });
    QCOMPARE(report.ppReport1->layout().pages[0].find(QStringLiteral("ppLogotipo"))->image.size(), QSize(40, 13));
    QCOMPARE(report.ppLogotipo->tag(), 1);

    // A company without a logo prints an empty box, not the placeholder.
    m_db->fixture().company(3, QStringLiteral("SEM LOGO"));
    setCurrentCompany(3);
    // A new report is needed, as the first one holds on to its logo. The list is still that of
    // company 1, so only the session's company can make the difference.
    TMovementReport another(list.get());
    QCOMPARE(another.ppReport1->layout().pages[0].find(QStringLiteral("ppLogotipo")), nullptr);
}

// Checks the paging twice: first on the laid-out document, then on the PDF written from it, read
// back with the pdfinfo and pdftotext programs.
void TestMovementReport::severalPagesSavedAsPdf()
{
    TestEnterprise &f = m_db->fixture();
    QList<qint64> keys;
    // Entry minutes run from 0 to 59 and start over, so i = 60 enters at 11:00 again. The
    // four-digit padding gives plates PDF0000 to PDF0149, each one different.
    for (int i = 0; i < 150; ++i)
        keys << f.movement({.plate = QStringLiteral("PDF%1").arg(i, 4, 10, QLatin1Char('0')),
                            .arrival = at(5, 0),
                            .entry = at(11, i % 60),
                            .kmArrival = 1000.0 * i,
                            .driverName = QStringLiteral("MOTORISTA %1").arg(i),
                            .destination = QStringLiteral("DESTINO %1").arg(i),
                            .reason = QStringLiteral("MOTIVO %1").arg(i)});
    const auto drop = qScopeGuard([&] {
        for (const qint64 key : keys)
            f.removeMovement(key);
    });
    auto list = openList(QStringLiteral("T"));
    TMovementReport report(list.get());
    const Document doc = report.ppReport1->layout();
    // The list has 153 rows, these 150 and the three standing ones, for 157.612 mm between header
    // and footer. Three pages ensure one in the middle, besides the first and the last.
    QVERIFY(doc.pageCount() >= 3);
    for (const Page &page : doc.pages) {
        QCOMPARE(page.find(QStringLiteral("ppTitulo"))->text(), QStringLiteral("Relatório de Veículos"));
        QCOMPARE(page.find(QStringLiteral("ppPagina"))->text(), QString::number(page.number));
        for (const PageObject *plate : page.findAll(QStringLiteral("PLACA_VEICULO")))
            QVERIFY(plate->rect.bottom() <= footerTop + 1e-9);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("veiculos.pdf"));
    savePdf(doc, pdf);
    const QString info = programOutput(QStringLiteral("pdfinfo"), {pdf});
    // The line break after the number keeps a count of 3 from matching 30 or more pages.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(doc.pageCount()))),
             qPrintable(info));
    // A4 lying on its side: 297 x 210 mm is 842 x 595 points, rounded.
    QVERIFY2(info.contains(QStringLiteral("842 x 595 pts (A4)")), qPrintable(info));
    // Only the first page to read is given, and it is the last page, so nothing else is extracted.
    // The layout option keeps "Pag.:" and its number on one line, and the dash sends the text to
    // standard output.
    const QString last =
        programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"),
                                                    QString::number(doc.pageCount()), pdf, QStringLiteral("-")});
    QVERIFY2(last.contains(QStringLiteral("Relatório de Veículos")), qPrintable(last));
    QVERIFY(last.contains(QRegularExpression(QStringLiteral("Pag\\.:\\s+%1").arg(doc.pageCount()))));
    QVERIFY(last.contains(QStringLiteral("QUILLMAR Software")));
    // Taken from the laid-out document, so the check holds however many lines fit on a page.
    const QString lastPlate = doc.pages.last().findAll(QStringLiteral("PLACA_VEICULO")).last()->text();
    QVERIFY2(last.contains(lastPlate), qPrintable(lastPlate));
    QVERIFY(last.contains(QStringLiteral("Período por Entrada:")));
}

// The preview's export: the columns headed as printed, left to right, wrapped fields among
// them; one row per movement listed, and the list still on its row.
void TestMovementReport::exportedFromThePreviewAsPrinted()
{
    auto list = openList(QStringLiteral("T"));
    // Set before the export, which goes through all the rows; the last check expects the list to
    // be here still.
    list->moveTo(1);
    TMovementReport report(list.get());
    QTemporaryDir dir;
    // Sends settings kept under the user's configuration directory to the temporary one. It has to
    // be set before the preview opens, and it stays set for the rest of the process.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    const QString path = dir.filePath(QStringLiteral("veiculos.csv"));
    // The answer must be ready before the export button is clicked, because the file is asked for
    // during that click.
    m_seam->chooseSaveFile(path);
    QWidget owner;
    // Registered before Preview is called: the click has to happen while the preview is open, and
    // the file is read as soon as Preview returns.
    onPreview(&owner, [](TF_Preview &preview) { preview.B_Exporta->click(); });
    report.Preview(&owner);
    const QList<QStringList> rows = readCsv(path, QLatin1Char(';'));
    // If the file came out empty, value returns an empty list and the comparison fails, where at
    // would stop the whole run.
    QCOMPARE(rows.value(0),
             (QStringList{"Placa Carreta", "Placa Cavalo", "Tipo Veículo", "Data Chegada", "Km Chegada", "Data Entrada",
                          "Data Saída", "Km Saída", "Motorista", "Destino", "Motivo", "Pesagem"}));
    QCOMPARE(rows.size() - 1, list->recordCount());
    // Cells are read by row number without moving the list, otherwise the check of recNo below
    // would prove nothing about the export.
    for (int r = 0; r < list->recordCount(); ++r)
        QCOMPARE(rows.at(r + 1).value(0),
                 list->cell(r, list->fieldByName(QStringLiteral("PLACA_VEICULO")).index()).toString());
    QCOMPARE(list->recNo(), 1);
}

// The preview reads the list in place: the list stays on the row it was on.
void TestMovementReport::previewLeavesTheListOnItsRow()
{
    auto list = openList(QStringLiteral("T"));
    // Moved away from the row it opens on, so a preview that rewound the list would be noticed.
    list->moveTo(2);
    TMovementReport report(list.get());
    QWidget owner;
    int pages = 0;
    QString status;
    QWidget *parent = nullptr;
    // The preview no longer exists once Preview returns, so what is to be checked is copied out
    // while it is open.
    onPreview(&owner, [&](TF_Preview &preview) {
        parent = preview.parentWidget();
        pages = preview.document().pageCount();
        status = preview.L_Status->text();
    });
    report.Preview(&owner);
    QCOMPARE(parent, &owner);
    QCOMPARE(pages, 1);
    QCOMPARE(status, QStringLiteral("Página 1 de 1"));
    QCOMPARE(F_Preview, nullptr); // released
    QVERIFY(owner.findChildren<TF_Preview *>().isEmpty());
    QCOMPARE(list->recNo(), 2);
}

// The preview tests create widgets, which need the QApplication that this macro sets up when the
// widgets module is in use.
QTEST_MAIN(TestMovementReport)
#include "tst_movement_report.moc"
