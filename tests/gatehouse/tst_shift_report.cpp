// The shift report on a real enterprise database: the four sections' rows for movements
// around the shift's boundaries, the totals by company and by section, the PDF written
// straight and through the preview's short-cut; the shift setting; the dialog driven by
// keys; the command on the gatehouse list.
#include "tests/support/ModalTestSupport.h"
#include "tests/support/Programs.h"

#include "PortariaFixture.h"

#include "gatehouse/ShiftReport.h"
#include "gatehouse/ShiftStatements.h"
#include "gatehouse/U_Turno.h"
#include "gatehouse/Shifts.h"
#include "framework/NumEdit.h"
#include "reports/TF_Preview.h"
#include "tests/gatehouse/PreviewSteps.h"
#include "tests/support/SheetFiles.h"

#include "db/EnterpriseRole.h"
#include "ui/DateTimeEdit.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"

#include <QComboBox>
#include <QFileInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace krep;

namespace {

// Every time in the plant and in the expectations is an offset from this date, so the night shift
// that ends the next morning ends at at(1, 6, 0), which is 11/03/2024 06:00.
const QDate day(2024, 3, 10);

// A negative offset goes back: at(-1, 23, 0) is 09/03/2024 23:00. The seconds are zero, so a
// movement can fall exactly on a shift's boundary.
QDateTime at(int dayOffset, int hour, int minute)
{
    return QDateTime(day.addDays(dayOffset), QTime(hour, minute));
}

// Every movement of the plant, around the day shift (06:00 to 14:00) and the night shift
// (22:00 to 06:00 of the next day) of the day: plate, company, entry, exit (none: inside).
struct Movement
{
    // Also the key by which the expectations name a movement, so it must stay unique in the table.
    // It is read as Latin-1 when stored.
    const char *plate;
    qint64 company;
    QDateTime entry;
    // A null QDateTime, written {} in the table, means that the vehicle has not left.
    QDateTime exit;
};

// The expected sections follow from these rows: a vehicle is in the yard at an instant when it
// entered before it and has not left by it. An arrival counts from the start up to but not
// including the end, an exit after the start up to and including the end. So SAI0600 is in no
// section of the day shift, and SAI1400 is both an arrival and an exit. A new row changes the
// expected lists of each period that it touches.
const Movement movements[] = {
    {"ANT0001", 1, at(0, 5, 0), at(0, 5, 59)},  // in and out before the day shift
    {"SAI0600", 1, at(0, 4, 0), at(0, 6, 0)},   // leaves exactly at its start
    {"DEN0001", 1, at(0, 5, 30), {}},           // inside since before it, still inside
    {"DEN0002", 1, at(0, 5, 0), at(0, 10, 0)},  // inside at its start, leaves during it
    {"NOI0001", 1, at(-1, 23, 0), at(0, 7, 0)}, // from the night before
    {"ENT0600", 1, at(0, 6, 0), at(0, 13, 0)},  // enters exactly at its start
    {"MEI0001", 1, at(0, 9, 0), {}},            // enters during it, still inside
    {"SAI1400", 1, at(0, 12, 0), at(0, 14, 0)}, // leaves exactly at its end
    {"ENT1400", 1, at(0, 14, 0), {}},           // enters exactly at its end
    {"DEP0001", 1, at(0, 15, 0), {}},           // after it
    {"OUT0001", 2, at(0, 7, 0), {}},            // the other company the user may work with
    {"OES0001", 3, at(0, 7, 0), {}},            // a company the user may not work with
    {"NOT2200", 1, at(0, 22, 0), at(1, 5, 0)},  // enters exactly at the night's start
    {"NOT0600", 1, at(0, 23, 30), at(1, 6, 0)}, // leaves exactly at the night's end
};

// Company 1 is the current company in each choice made here; allCompanies widens the report to the
// others the user may work with. The caption is a filler that headerAndFooterTellTheShift
// replaces, since it checks that text.
ShiftChoice choiceOf(const shifts::Period &period, bool allCompanies)
{
    ShiftChoice c;
    c.period = period;
    c.shiftCaption = QStringLiteral("turno");
    c.company = 1;
    c.companyName = QStringLiteral("(1) - Frigorífico Sul");
    c.allCompanies = allCompanies;
    return c;
}

// What the report prints, section by section: the plates in order, "(code)=n" for a
// company's total, "nenhum" for an empty section and "total=n" for the section's total.
QStringList sectionsOf(const Document &doc)
{
    // Takes the code with its parentheses out of a label such as "Total de (2) - Frigorífico
    // Norte:", which gives "(2)".
    static const QRegularExpression code(QStringLiteral("\\((\\d+)\\)"));
    QStringList sections;
    QStringList current;
    // Keeps the code from a company's label until the object with its count comes by, so the label
    // must stand before the count in the page's objects.
    QString company;
    // The pages are read as one stream, with the pieces of the current section kept from page to
    // page, so a section that runs over a page break still gives one string.
    for (const Page &page : doc.pages) {
        for (const PageObject &o : page.objects) {
            if (o.name == QLatin1String("ppTituloSecao")) {
                // A title closes the section before it. The test for an empty list keeps the first
                // title from adding an empty string in front.
                if (!current.isEmpty())
                    sections << current.join(QLatin1Char(' '));
                current.clear();
            } else if (o.name == QLatin1String("PLACA_VEICULO")) {
                current << o.text();
            } else if (o.name == QLatin1String("ppLbTotalEmpresa")) {
                // The label itself adds nothing to the result; its code waits for the count and
                // comes out with it, as in "(1)=3".
                company = code.match(o.text()).captured(0);
            } else if (o.name == QLatin1String("ppTotalEmpresa")) {
                current << company + QLatin1Char('=') + o.text();
            } else if (o.name == QLatin1String("ppNenhum")) {
                current << QStringLiteral("nenhum");
            } else if (o.name == QLatin1String("ppTotalSecao")) {
                current << QStringLiteral("total=") + o.text();
            }
        }
    }
    // No title follows the last section, so it is added here.
    if (!current.isEmpty())
        sections << current.join(QLatin1Char(' '));
    return sections;
}

} // namespace

// One fixture and one plant, filled once in initTestCase, serve the whole run, and the report
// tests just read them. A test that changes shared state has to put it back, as
// badSettingIsToldOnce does with the connection. Qt Test pairs a slot ending in _data with the
// slot of the same name and runs that slot once for each row.
class TestShiftReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void settingReadsOrFallsBack_data();
    void settingReadsOrFallsBack();
    void currentShiftHoldsTheMoment_data();
    void currentShiftHoldsTheMoment();
    void sectionsFollowTheBoundaries_data();
    void sectionsFollowTheBoundaries();
    void headerAndFooterTellTheShift();
    void pdfWrittenStraightAndFromThePreview();
    void exportFromThePreviewNamesTheSections();
    void dialogChoosesByKeys();
    void freePeriodMustEndAfterItsStart();
    void badSettingIsToldOnce();
    void listOpensTheDialog();

private:
    void reconnectWith(const QString &setting);

    // Made in initTestCase and not with the object, so that the check for a test database comes
    // before it.
    std::unique_ptr<PortariaFixture> m_gate;
};

void TestShiftReport::initTestCase()
{
    // Has to stay in front of the fixture, whose database connection the rest of the set-up writes
    // through.
    KERVO_REQUIRE_TEST_DATABASE();
    m_gate = std::make_unique<PortariaFixture>();
    TestEnterprise &f = m_gate->db.fixture();
    // The one vehicle and the one driver with a register entry. The brand and model are left to
    // the fixture's defaults, and headerAndFooterTellTheShift expects them in the printed
    // description.
    f.vehicle({.code = 10, .plate = QStringLiteral("DEN0001"), .type = QStringLiteral("CARRETA BAÚ")});
    f.employee({.code = 77, .name = QStringLiteral("JOÃO DA SILVA")});
    for (const Movement &m : movements) {
        // DEN0001 alone gets a tractor, a vehicle code and a driver code. The other movements
        // carry just a plate and a driver's name, so the report has to print both kinds of line.
        const bool fleet = QLatin1String(m.plate) == QLatin1String("DEN0001");
        f.movement({.plate = QString::fromLatin1(m.plate),
                    .tractorPlate = fleet ? QStringLiteral("CAV0001") : QString(),
                    .vehicle = fleet ? std::optional<qint64>(10) : std::nullopt,
                    .company = m.company,
                    .entry = m.entry,
                    .exit = m.exit,
                    .driverCode = fleet ? std::optional<qint64>(77) : std::nullopt,
                    .driverName = fleet ? QStringLiteral("JOÃO DA SILVA") : QStringLiteral("MOTORISTA")});
    }
}

void TestShiftReport::cleanup()
{
    // The seam keeps the messages and the save requests of a test. Clearing it lets the next test
    // count from zero, as those that expect exactly one message or one request need.
    m_gate->seam.clear();
}

void TestShiftReport::settingReadsOrFallsBack_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("shifts");
    QTest::addColumn<QString>("problem"); // a word of the reason; empty: none

    // What readSetting gives for an empty setting and for one it refuses: three shifts that cover
    // the day without a gap, the last of them across midnight.
    const QStringList standard{"06:00-14:00", "14:00-22:00", "22:00-06:00"};
    QTest::newRow("none") << "" << standard << "";
    // Blanks around a time or a separator are skipped, and the empty piece after the last
    // semicolon is neither a shift nor a problem.
    QTest::newRow("blanks and a trailing separator") << " 07:00 - 15:00 ;15:00-23:00; 23:00-07:00 ;"
                                                     << QStringList{"07:00-15:00", "15:00-23:00", "23:00-07:00"} << "";
    // Equal start and end times are accepted as a shift, and an hour of one digit is read.
    QTest::newRow("a whole day") << "6:00-6:00" << QStringList{"06:00-06:00"} << "";
    // One bad piece discards the whole setting: the valid 06:00-14:00 is not kept alone, the
    // standard three come back, and the reason quotes the piece that failed.
    QTest::newRow("not a shift") << "06:00-14:00;manhã" << standard << "manhã";
    // Midnight at the end of a day is not accepted as 24:00.
    QTest::newRow("no such hour") << "06:00-24:00" << standard << "24:00";
    QTest::newRow("no such minute") << "06:60-14:00" << standard << "06:60";
    // A setting of separators differs from an empty one: both give the standard shifts, but this
    // one also reports a problem.
    QTest::newRow("only separators") << ";;" << standard << "nenhum";
}

void TestShiftReport::settingReadsOrFallsBack()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, shifts);
    QFETCH(QString, problem);
    // The fetched variable shifts has the namespace's name. In front of :: the compiler looks up
    // just namespaces and types, so shifts::Setting still finds the namespace.
    const shifts::Setting read = shifts::readSetting(setting);
    QStringList got;
    for (const shifts::Shift &s : read.shifts)
        got << s.start.toString(QStringLiteral("HH:mm")) + QLatin1Char('-') + s.end.toString(QStringLiteral("HH:mm"));
    QCOMPARE(got, shifts);
    // Needed beside the check below, because contains() with an empty string is true for whatever
    // text it is asked about: without this line, a problem reported for a good setting would pass.
    QCOMPARE(read.problem.isEmpty(), problem.isEmpty());
    QVERIFY2(read.problem.contains(problem), qPrintable(read.problem));
}

void TestShiftReport::currentShiftHoldsTheMoment_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<int>("index");
    // The day on which the shift began, not the moment's own date: 11/03/2024 03:00 belongs to the
    // night shift of 10/03/2024.
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDateTime>("end");

    QTest::newRow("day shift's start") << at(0, 6, 0) << 0 << day << at(0, 14, 0);
    QTest::newRow("a minute before its end") << at(0, 13, 59) << 0 << day << at(0, 14, 0);
    // A shift holds its start but not its end, so 14:00 already belongs to index 1.
    QTest::newRow("its end starts the next") << at(0, 14, 0) << 1 << day << at(0, 22, 0);
    QTest::newRow("night before midnight") << at(0, 23, 0) << 2 << day << at(1, 6, 0);
    QTest::newRow("night after midnight") << at(1, 3, 0) << 2 << day << at(1, 6, 0);
    // Built without at(), which has no seconds: 05:59:59 is the last whole second of the night
    // shift.
    QTest::newRow("just before six") << QDateTime(day.addDays(1), QTime(5, 59, 59)) << 2 << day << at(1, 6, 0);
}

void TestShiftReport::currentShiftHoldsTheMoment()
{
    QFETCH(QDateTime, moment);
    QFETCH(int, index);
    // Hides the file's constant of the same name inside this function; here it is the expected day
    // from the row.
    QFETCH(QDate, day);
    QFETCH(QDateTime, end);
    const QList<shifts::Shift> standard = shifts::readSetting({}).shifts;
    const shifts::Current current = shifts::currentShift(standard, moment);
    QCOMPARE(current.index, index);
    QCOMPARE(current.day, day);
    // The index and the day found must be enough to rebuild the period: index 2 with 10/03/2024
    // gives 22:00 to 11/03/2024 06:00. The expected index is used for the lookup, as it was just
    // proved equal to the one found.
    const shifts::Period p = shifts::periodOf(standard[index], current.day);
    QCOMPARE(p.end, end);
    // The moment must lie inside the rebuilt period, with its start included and its end left out.
    QVERIFY(p.start <= moment && moment < p.end);
}

void TestShiftReport::sectionsFollowTheBoundaries_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("allCompanies");
    QTest::addColumn<QStringList>("sections");

    // A movement may stand in several sections: DEN0002 was inside at 06:00 and left at 10:00, so
    // it is in the first and the third. ENT0600 is an arrival and not a vehicle found inside, and
    // ENT1400 is left to the next shift.
    QTest::newRow("day shift") << at(0, 6, 0) << at(0, 14, 0) << false
                               << QStringList{
                                      "DEN0001 DEN0002 NOI0001 (1)=3 total=3", "ENT0600 MEI0001 SAI1400 (1)=3 total=3",
                                      "DEN0002 ENT0600 NOI0001 SAI1400 (1)=4 total=4", "DEN0001 MEI0001 (1)=2 total=2"};
    // OUT0001 of company 2 joins with a total of its own. OES0001 entered at the same time but
    // stays out, since company 3 is not permitted to the user.
    QTest::newRow("day shift, every company")
        << at(0, 6, 0) << at(0, 14, 0) << true
        << QStringList{"DEN0001 DEN0002 NOI0001 (1)=3 total=3", "ENT0600 MEI0001 SAI1400 (1)=3 OUT0001 (2)=1 total=4",
                       "DEN0002 ENT0600 NOI0001 SAI1400 (1)=4 total=4", "DEN0001 MEI0001 (1)=2 OUT0001 (2)=1 total=3"};
    // NOT2200 enters at the start and counts as an arrival; NOT0600 leaves at the end and counts
    // as an exit. Neither is inside at either boundary, so the first and last sections are equal.
    QTest::newRow("night shift across midnight")
        << at(0, 22, 0) << at(1, 6, 0) << false
        << QStringList{"DEN0001 DEP0001 ENT1400 MEI0001 (1)=4 total=4", "NOT0600 NOT2200 (1)=2 total=2",
                       "NOT0600 NOT2200 (1)=2 total=2", "DEN0001 DEP0001 ENT1400 MEI0001 (1)=4 total=4"};
    // Nobody enters or leaves between 10:30 and 11:30. The two empty sections are still printed,
    // with "nenhum" and a total of 0 but no company total.
    QTest::newRow("a quiet hour") << at(0, 10, 30) << at(0, 11, 30) << false
                                  << QStringList{"DEN0001 ENT0600 MEI0001 (1)=3 total=3", "nenhum total=0",
                                                 "nenhum total=0", "DEN0001 ENT0600 MEI0001 (1)=3 total=3"};
}

void TestShiftReport::sectionsFollowTheBoundaries()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(bool, allCompanies);
    QFETCH(QStringList, sections);
    TShiftReport report;
    report.load(choiceOf({start, end}, allCompanies));
    const Document doc = report.ppReport1->layout();
    // Leaves the test on a difference, so the sum below is reached just when the printed sections
    // match the row.
    QCOMPARE(sectionsOf(doc), sections);
    // Every section holds what it should: inside at the end = at the start + arrivals - exits.
    const auto total = [&](int s) { return sections[s].section(QStringLiteral("total="), 1).toInt(); };
    // Checks the expected lists themselves, so a mistake made when a row is added shows here too.
    // For the day shift of every company it is 3 + 4 - 4 = 3.
    QCOMPARE(total(3), total(0) + total(1) - total(2));
}

void TestShiftReport::headerAndFooterTellTheShift()
{
    TShiftReport report;
    // The night shift is used because it crosses midnight: its start and end carry different
    // dates, so a text that took the wrong one would show.
    ShiftChoice choice = choiceOf({at(0, 22, 0), at(1, 6, 0)}, true);
    choice.shiftCaption = QStringLiteral("22:00 às 06:00");
    report.load(choice);
    // The time of issue is passed in, which makes the issue texts at the top and in the footer
    // comparable. Its seconds, 9, also prove the leading zero.
    const Document doc = report.ppReport1->layout(QDateTime(QDate(2024, 3, 11), QTime(6, 5, 9)));
    // A4 on its side, in millimetres.
    QCOMPARE(doc.setup.pageSize(), QSizeF(297, 210));
    const Page &page = doc.pages.first();
    const auto text = [&](const char *item) {
        const PageObject *o = page.find(QString::fromLatin1(item));
        return o ? o->text() : QStringLiteral("<none>");
    };
    QCOMPARE(text("ppTitulo"), QStringLiteral("Relatório de Turno"));
    QCOMPARE(text("ppTurno"), QStringLiteral("10/03/2024, 22:00 às 06:00"));
    QCOMPARE(text("ppInicio"), QStringLiteral("10/03/2024 22:00"));
    QCOMPARE(text("ppFim"), QStringLiteral("11/03/2024 06:00"));
    // Lists the companies that the choice covers; company 3 is absent because the user may not
    // work with it.
    QCOMPARE(text("ppEmpresas"), QStringLiteral("Todas as permitidas: (1) - Frigorífico Sul; (2) - Frigorífico Norte"));
    QCOMPARE(text("ppEmissaoTopo"), QStringLiteral("11/03/2024 06:05:09"));
    QCOMPARE(text("ppEmissao"), QStringLiteral("11/03/2024 06:05:09"));
    QCOMPARE(text("ppPagina"), QStringLiteral("1"));
    QCOMPARE(text("P_USUARIO"), m_gate->db.fixture().user().toUpper());
    const QList<const PageObject *> titles = page.findAll(QStringLiteral("ppTituloSecao"));
    // The four sections have to begin on this first page, since just its objects are searched.
    QCOMPARE(titles.size(), 4);
    // The first and last titles name an instant, the two between them an interval.
    QCOMPARE(titles[0]->text(), QStringLiteral("Veículos no pátio no início do turno (10/03/2024 22:00)"));
    QCOMPARE(titles[1]->text(), QStringLiteral("Entradas durante o turno (10/03/2024 22:00 a 11/03/2024 06:00)"));
    QCOMPARE(titles[2]->text(), QStringLiteral("Saídas durante o turno (10/03/2024 22:00 a 11/03/2024 06:00)"));
    QCOMPARE(titles[3]->text(), QStringLiteral("Veículos no pátio no fim do turno (11/03/2024 06:00)"));
    // The fleet's vehicle by its register, its driver by code; dates with the day.
    QCOMPARE(text("PLACA_CAVALO"), QStringLiteral("CAV0001"));
    // DEN0001 is the one movement with these register values, so the texts can come from its line
    // alone. It sorts first among the vehicles inside at 22:00.
    QCOMPARE(text("DESC_VEICULO"), QStringLiteral("VOLVO FH 540 - CARRETA BAÚ"));
    QCOMPARE(text("DESCRICAO_MOTORISTA"), QStringLiteral("77 - JOÃO DA SILVA"));
    QCOMPARE(text("DATA_ENTRADA"), QStringLiteral("10/03/2024 05:30"));
    QCOMPARE(text("DATA_SAIDA"), QString());
    QCOMPARE(text("DESC_EMPRESA"), QStringLiteral("(1) - Frigorífico Sul"));
    // The columns of a line follow each other without overlapping, under their headings.
    const char *const line[] = {"PLACA_VEICULO", "PLACA_CAVALO", "DESC_VEICULO", "DESCRICAO_MOTORISTA",
                                "DESC_EMPRESA",  "DATA_ENTRADA", "DATA_SAIDA"};
    const char *const headings[] = {"ppColPlaca",   "ppColPlacaCavalo", "ppColVeiculo", "ppColMotorista",
                                    "ppColEmpresa", "ppColEntrada",     "ppColSaida"};
    for (int c = 0; c < 7; ++c) {
        // The line's box is the measure for its heading: both must begin at the same left edge.
        const QRectF box = page.find(QString::fromLatin1(line[c]))->rect;
        QCOMPARE(page.find(QString::fromLatin1(headings[c]))->rect.left(), box.left());
        // The last of the seven columns has no neighbour on its right to compare with.
        if (c + 1 < 7)
            QVERIFY2(box.right() < page.find(QString::fromLatin1(line[c + 1]))->rect.left(), line[c]);
    }
}

// The PDF written straight from the report, and from the preview's PDF button by its
// short-cut, Alt+P: both hold the report's texts.
void TestShiftReport::pdfWrittenStraightAndFromThePreview()
{
    QTemporaryDir dir;
    TShiftReport report;
    report.load(choiceOf({at(0, 6, 0), at(0, 14, 0)}, true));
    const QString straight = dir.filePath(QStringLiteral("turno.pdf"));
    report.savePdf(straight);
    const QString fromPreview = dir.filePath(QStringLiteral("previa.pdf"));
    // The answer to the save dialog is laid down before the key that asks for it is sent.
    m_gate->seam.chooseSaveFile(fromPreview);
    QWidget owner;
    // Given before report.Preview(), which shows the preview that these steps act on.
    onPreview(&owner, [&](TF_Preview &preview) {
        // Sent to the number field and not to the button, so the short-cut has to work while an
        // edit receives the keys.
        QTest::keyClick(static_cast<QWidget *>(preview.NumEdit1), Qt::Key_P, Qt::AltModifier);
        // The file may appear after the key has been handled. A new QFileInfo is made at each try,
        // because one that was kept could return a cached size.
        QTRY_VERIFY(QFileInfo(fromPreview).size() > 0);
    });
    report.Preview(&owner);
    QCOMPARE(m_gate->seam.saveRequests().size(), 1);
    // The suggested name comes from the period's start: 10/03/2024 06:00 gives
    // Turno_20240310_0600.pdf.
    QCOMPARE(m_gate->seam.saveRequests()[0].fileName, QStringLiteral("Turno_20240310_0600.pdf"));
    for (const QString &pdf : {straight, fromPreview}) {
        // The "-" sends the text to standard output, and -layout keeps words printed on one line
        // together, so titles of several words can be searched for.
        const QString words = programOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
        for (const char *expected :
             {"Relatório de Turno", "Veículos no pátio no início do turno (10/03/2024 06:00)",
              "Entradas durante o turno", "Saídas durante o turno", "Veículos no pátio no fim do turno", "SAI1400",
              "OUT0001", "Total de (2) - Frigorífico Norte:", "Total da seção:", "QUILLMAR Software"})
            QVERIFY2(words.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + words));
        // One belongs to a company that is not permitted, the other entered at 15:00, after the
        // period. Both must stay out even with all companies chosen.
        QVERIFY(!words.contains(QStringLiteral("OES0001")));
        QVERIFY(!words.contains(QStringLiteral("DEP0001")));
    }
}

// Exported from the preview, each row says which section it stands in, before the columns
// the section's headings name.
void TestShiftReport::exportFromThePreviewNamesTheSections()
{
    QTemporaryDir dir;
    // Points Qt's per-user configuration at the temporary directory before the preview is made, so
    // stored settings of the person running the test cannot change the export.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    TShiftReport report;
    report.load(choiceOf({at(0, 6, 0), at(0, 14, 0)}, true));
    const QString path = dir.filePath(QStringLiteral("turno.xlsx"));
    m_gate->seam.chooseSaveFile(path);
    QWidget owner;
    onPreview(&owner, [](TF_Preview &preview) {
        QTest::keyClick(static_cast<QWidget *>(preview.NumEdit1), Qt::Key_E, Qt::ControlModifier);
    });
    report.Preview(&owner);
    const SheetFile sheet = readSheet(path);
    // Rows of the sheet count from 1: the headings are row 1 and the data begins at row 2.
    const QStringList titles = sheet.row(1);
    // value() gives an empty string when the row is too short, so a missing column fails the
    // comparison instead of stopping the program.
    QCOMPARE(titles.value(0), QStringLiteral("Seção"));
    QVERIFY2(titles.contains(QStringLiteral("Placa")) && titles.contains(QStringLiteral("Entrada")),
             qPrintable(titles.join(u';')));
    // SAI1400 enters at 12:00 and leaves at 14:00, so it stands in two sections. The first cell of
    // each of its rows is collected, and the exits' title must be among them.
    QStringList exitsOf1400;
    for (int row = 2; row <= sheet.rowCount(); ++row)
        if (sheet.row(row).contains(QStringLiteral("SAI1400")))
            exitsOf1400 << sheet.row(row).value(0);
    QVERIFY2(exitsOf1400.contains(QStringLiteral("Saídas durante o turno (10/03/2024 06:00 a 10/03/2024 14:00)")),
             qPrintable(exitsOf1400.join(u'\n')));
    QCOMPARE(sheet.row(2).value(0), QStringLiteral("Veículos no pátio no início do turno (10/03/2024 06:00)"));
}

// Day, shift and companies chosen by keys; Enter confirms, Escape leaves without a choice.
void TestShiftReport::dialogChoosesByKeys()
{
    const auto dialog = kui::makeForm<TF_Turno>(1.0, QStringLiteral("(1) - Frigorífico Sul"));
    TF_Turno &d = *dialog;
    // The steps are handed over before showModal(), which does not return until the dialog closes.
    // A check that fails inside them returns from the lambda, not from the test.
    whileShown(&d, [&] {
        QCOMPARE(QApplication::focusWidget(), d.edtDia);
        // The three standard shifts and the free period after them.
        QCOMPARE(d.cmbTurno->count(), 4);
        QCOMPARE(d.cmbTurno->itemText(2), QStringLiteral("22:00 às 06:00"));
        QCOMPARE(d.cmbTurno->itemText(3), QStringLiteral("Período livre"));
        QCOMPARE(d.rbEmpresaAtual->text(), QStringLiteral("Empresa atual: (1) - Frigorífico Sul"));
        // Selecting the whole text first makes the digits replace the date already there; the edit
        // supplies the slashes, so 10032024 becomes 10/03/2024.
        QTest::keyClick(d.edtDia, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.edtDia, QStringLiteral("10032024"));
        QTest::keyClick(d.edtDia, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), d.cmbTurno);
        // The dialog opens on the shift running now, which depends on when the test is run.
        // Starting from index 0 makes two Down keys end on the night shift.
        d.cmbTurno->setCurrentIndex(0);
        QTest::keyClick(d.cmbTurno, Qt::Key_Down);
        QTest::keyClick(d.cmbTurno, Qt::Key_Down);
        QCOMPARE(d.edtInicio->text(), QStringLiteral("10/03/2024 22:00"));
        QCOMPARE(d.edtFim->text(), QStringLiteral("11/03/2024 06:00"));
        // For a shift from the list the two limits are worked out from the day and the shift, so
        // they cannot be typed.
        QVERIFY(d.edtInicio->isReadOnly());
        d.rbTodasEmpresas->setFocus();
        // Space marks the radio button, then Return confirms the dialog from it, with the preview
        // as the action.
        QTest::keyClick(d.rbTodasEmpresas, Qt::Key_Space);
        QTest::keyClick(d.rbTodasEmpresas, Qt::Key_Return);
    });
    QCOMPARE(d.showModal(), int(kui::mrOk));
    QCOMPARE(d.action(), TF_Turno::Action::Preview);
    QCOMPARE(d.choice().period, (shifts::Period{at(0, 22, 0), at(1, 6, 0)}));
    QCOMPARE(d.choice().shiftCaption, QStringLiteral("22:00 às 06:00"));
    QVERIFY(d.choice().allCompanies);
    QCOMPARE(d.choice().company, 1.0);

    // Shown again: today's shift at the server's time; F5 in the day gives the server's day.
    bool f5Day = false;
    whileShown(&d, [&] {
        // Taken from this machine's clock, so it and the server's have to agree on the day and the
        // shift.
        const shifts::Current now = shifts::currentShift(d.shiftList(), QDateTime::currentDateTime());
        QCOMPARE(d.cmbTurno->currentIndex(), now.index);
        QTest::keyClick(d.edtDia, Qt::Key_A, Qt::ControlModifier);
        // Empties the day first, so that the date read after F5 can come from that key alone.
        QTest::keyClick(d.edtDia, Qt::Key_Delete);
        QTest::keyClick(d.edtDia, Qt::Key_F5);
        // Kept in a variable, because the next key closes the dialog; it is checked after
        // showModal() returns.
        f5Day = d.edtDia->date() == QDate::currentDate();
        QTest::keyClick(d.edtDia, Qt::Key_Escape);
    });
    QCOMPARE(d.showModal(), int(kui::mrCancel));
    QVERIFY(f5Day);
    // The same dialog object ended its first showing with Preview, so this also proves that the
    // action is reset.
    QCOMPARE(d.action(), TF_Turno::Action::None);
}

void TestShiftReport::freePeriodMustEndAfterItsStart()
{
    const auto dialog = kui::makeForm<TF_Turno>(1.0, QStringLiteral("(1) - Frigorífico Sul"));
    TF_Turno &d = *dialog;
    bool stayed = false;
    whileShown(&d, [&] {
        d.cmbTurno->setFocus();
        // End goes to the last item, the free period, however many shifts the setting has.
        QTest::keyClick(d.cmbTurno, Qt::Key_End);
        QVERIFY(d.freePeriod());
        QVERIFY(!d.edtDia->isEnabled());
        QVERIFY(!d.edtInicio->isReadOnly());
        // Twelve digits fill day and time: 100320241030 is 10/03/2024 10:30. The end typed, 10:00,
        // lies before that start.
        for (auto [edit, typed] : {std::pair{d.edtInicio, "100320241030"}, std::pair{d.edtFim, "100320241000"}}) {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, QString::fromLatin1(typed));
        }
        QTest::keyClick(d.edtFim, Qt::Key_Return);
        // Return must be refused, with the dialog still open and the focus in the end, ready to be
        // corrected. It is noted here because the dialog is closed by the time it can be checked.
        stayed = d.isVisible() && QApplication::focusWidget() == d.edtFim;
        QTest::keyClick(d.edtFim, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.edtFim, QStringLiteral("100320241130"));
        // The button's mnemonic clicks it as a button does, a moment after the key.
        QTest::keyClick(d.edtFim, Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY(!d.isVisible());
    });
    QCOMPARE(d.showModal(), int(kui::mrOk));
    QVERIFY(stayed);
    QCOMPARE(m_gate->seam.lastText(), QStringLiteral("O fim do período deve ser depois do início."));
    // Alt+P confirms with the PDF as the action, while Return gives the preview; both end in mrOk,
    // so the action is what tells them apart.
    QCOMPARE(d.action(), TF_Turno::Action::Pdf);
    QCOMPARE(d.choice().period, (shifts::Period{at(0, 10, 30), at(0, 11, 30)}));
    // A free period belongs to no shift and carries no caption.
    QVERIFY(d.choice().shiftCaption.isEmpty());
    QVERIFY(!d.choice().allCompanies);
}

// The connection "Data_Base" again, its parameters with the setting.
void TestShiftReport::reconnectWith(const QString &setting)
{
    // The connection is closed before its parameters change. They are built afresh from the
    // fixture's log-on list, so the TURNOS of an earlier call is not carried over.
    kdb::Database &db = m_gate->db.database();
    db.close();
    QStringList params = m_gate->db.fixture().logOnParams();
    // A null string adds no parameter, which is how the test restores the plain connection. An
    // empty but not null one would still add "TURNOS=".
    if (!setting.isNull())
        params << QStringLiteral("TURNOS=") + setting;
    db.setParams(params);
    db.open();
    QString rolePassword = m_gate->db.fixture().rolePassword();
    // A role is enabled for one session, so the new connection needs it again; the company is then
    // set again too.
    kdb::enableEnterpriseRole(db, rolePassword);
    PortariaFixture::setCompany(1);
}

void TestShiftReport::badSettingIsToldOnce()
{
    // Runs when the function is left, even by a failed check, so later tests get the connection
    // without a TURNOS parameter.
    const auto restore = qScopeGuard([this] { reconnectWith(QString()); });
    QStringList items;
    // Each call makes a new connection and a new dialog, so nothing kept in an earlier dialog can
    // explain what the later ones do.
    const auto open = [&](const QString &setting) {
        reconnectWith(setting);
        const auto dialog = kui::makeForm<TF_Turno>(1.0, QStringLiteral("(1) - Frigorífico Sul"));
        whileShown(dialog.get(), [&] {
            items.clear();
            for (int i = 0; i < dialog->cmbTurno->count(); ++i)
                items << dialog->cmbTurno->itemText(i);
        });
        dialog->showModal();
    };
    open(QStringLiteral("07:00-19:00;19:00-07:00"));
    QCOMPARE(items, (QStringList{"07:00 às 19:00", "19:00 às 07:00", "Período livre"}));
    QVERIFY(m_gate->seam.messages().isEmpty());
    // "noite" is no shift, so the valid 07:00-19:00 beside it is dropped too and the standard list
    // appears.
    open(QStringLiteral("07:00-19:00;noite"));
    QCOMPARE(items, (QStringList{"06:00 às 14:00", "14:00 às 22:00", "22:00 às 06:00", "Período livre"}));
    QCOMPARE(m_gate->seam.messages().size(), 1);
    QVERIFY2(m_gate->seam.lastText().contains(QStringLiteral("TURNOS")), qPrintable(m_gate->seam.lastText()));
    QVERIFY2(m_gate->seam.lastText().contains(QStringLiteral("\"noite\"")), qPrintable(m_gate->seam.lastText()));
    // The same bad setting again, on a reopened connection and in another dialog: the count stays
    // at 1, so the memory of having told it outlasts both.
    open(QStringLiteral("07:00-19:00;noite"));
    QCOMPARE(m_gate->seam.messages().size(), 1);
}

// "Turno" after "Imprime" on the tool bar, its item in the menu; Ctrl+T opens the dialog for
// the list's company.
void TestShiftReport::listOpensTheDialog()
{
    auto list = PortariaFixture::openList();
    QVERIFY(list->B_Turno->isVisible());
    QCOMPARE(list->B_Turno->text(), QStringLiteral("&Turno"));
    QVERIFY(list->B_Turno->hint().contains(QStringLiteral("Ctrl+T")));
    // Positions are compared because they are what the user sees: after the print button and
    // before the one that leaves.
    QVERIFY(list->B_Turno->x() > list->B_Print->x() && list->B_Turno->x() < list->B_Sair->x());
    QCOMPARE(list->RelatorioTurno1->text(), QStringLiteral("Relatório de Turno"));
    QCOMPARE(list->RelatorioTurno1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    const QList<QAction *> items = list->PopupMenu1->actions();
    // Among the list's outputs: print, export, then the shift report.
    QCOMPARE(items.indexOf(list->Exporta1), items.indexOf(list->Imprime1) + 1);
    QCOMPARE(items.indexOf(list->RelatorioTurno1), items.indexOf(list->Exporta1) + 1);

    QString company;
    // Set before the key is pressed, since the press does not return until the dialog closes. With
    // the list as context, the timer is dropped if the list goes away first.
    QTimer::singleShot(0, list.get(), [&] {
        QTRY_VERIFY(qobject_cast<TF_Turno *>(QApplication::activeModalWidget()));
        auto *d = qobject_cast<TF_Turno *>(QApplication::activeModalWidget());
        QCOMPARE(d->objectName(), QStringLiteral("F_Turno"));
        company = d->rbEmpresaAtual->text();
        // Closes the dialog, which lets the press below return.
        QTest::keyClick(d->edtDia, Qt::Key_Escape);
    });
    // The grid has the focus, so the short-cut must work from where the user reads the list.
    list->grdPrincipalDBTableView1->setFocus();
    PortariaFixture::press(Qt::CTRL | Qt::Key_T);
    QCOMPARE(company, QStringLiteral("Empresa atual: (1) - Frigorífico Sul"));
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestShiftReport)
#include "tst_shift_report.moc"
