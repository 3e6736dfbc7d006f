// The yard board's statements on a small plant, on both databases: which movements are
// inside and which fleet vehicles are late, for the companies chosen and the plate typed,
// and the times they write, which must read as the board writes them.
#include "GatehouseDb.h"

#include "gatehouse/YardStatements.h"
#include "gatehouse/YardTime.h"

#include <QtTest>

namespace {

// Now on the local clock, which is the server's in these databases, whole seconds.
QDateTime minutesAgo(double minutes)
{
    // The clock is read once, so the milliseconds taken off belong to the same instant as the
    // seconds kept. Fractions of a minute count: 0.5 gives 30 seconds ago. A negative number gives
    // a time ahead: -60 is an hour from now.
    const QDateTime now = QDateTime::currentDateTime();
    return now.addMSecs(-now.time().msec()).addSecs(qint64(-minutes * 60));
}

// Rewinds the query and walks it to its end, keeping the rows' order, so comparing the result
// checks the sorting as well as the selection. The cursor is left past the last row: a caller that
// reads on must move it first.
QStringList plates(kdb::Query &q)
{
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.fieldByName(QStringLiteral("PLACA_VEICULO")).asString();
    return out;
}

} // namespace

// QTest keeps data columns as QVariant, so the type must be known to Qt's meta-type system before
// addColumn and QFETCH use it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(kdb::Value)

class TestYardStatements : public QObject
{
    Q_OBJECT

    std::unique_ptr<GatehouseDb> m_db;

    // The reference leads into the object init() made, so it must not be kept past cleanup().
    TestEnterprise &db() { return m_db->fixture(); }

    // Binds both parameters the statements take. A null company means no choice was made, which
    // leaves every company the user is permitted; without a search text nothing is filtered by
    // plate.
    static std::unique_ptr<kdb::Query> open(const QStringList &sql, const kdb::Value &company,
                                            const QString &search = {})
    {
        return GatehouseDb::open(sql, {{QStringLiteral("CODIGO_EMPRESA"), company}, {QStringLiteral("BUSCA"), search}});
    }

private slots:
    void initTestCase() { KERVO_REQUIRE_TEST_DATABASE(); }

    // QTest runs this before each data row, not just once per test, so every row starts from a
    // newly made fixture and writes its own movements.
    void init()
    {
        m_db = std::make_unique<GatehouseDb>();
        db().company(1, QStringLiteral("Frigorífico Sul"));
        db().company(2, QStringLiteral("Frigorífico Norte"));
        db().company(3, QStringLiteral("Curtume Oeste"));
        // Companies 1 and 2 are permitted and 3 is not. Movements of company 3 must therefore stay
        // out of the lists, whether no company is chosen or 3 itself is asked for.
        db().permit(db().user(), 1);
        db().permit(db().user(), 2);
    }

    // Runs after the test function has returned, when the query it held in a local pointer is
    // already gone; the database object is thus released after its queries.
    void cleanup() { m_db.reset(); }

    // Every movement without an exit of the companies chosen, however long ago it arrived;
    // the longest inside first.
    void yardListsEveryOpenMovementOfTheChosenCompanies_data()
    {
        QTest::addColumn<kdb::Value>("company");
        QTest::addColumn<QStringList>("listed");
        // The order follows the entries written below: 31 days, 1500 minutes, 200 minutes and 30
        // minutes inside.
        QTest::newRow("all the user may work with")
            << kdb::Value() << QStringList{"MES0001", "ONT0001", "NOR0001", "HOJ0001"};
        QTest::newRow("one company") << kdb::Value(1.0) << QStringList{"MES0001", "ONT0001", "HOJ0001"};
        QTest::newRow("the other") << kdb::Value(2.0) << QStringList{"NOR0001"};
        QTest::newRow("one the user may not work with") << kdb::Value(3.0) << QStringList{};
    }

    void yardListsEveryOpenMovementOfTheChosenCompanies()
    {
        QFETCH(kdb::Value, company);
        QFETCH(QStringList, listed);
        // No company is given here, and the row for company 1 expects this plate: a movement
        // belongs to company 1 unless the test says otherwise.
        db().movement({.plate = QStringLiteral("HOJ0001"), .arrival = minutesAgo(40), .entry = minutesAgo(30)});
        db().movement({.plate = QStringLiteral("ONT0001"), .arrival = minutesAgo(1500), .entry = minutesAgo(1500)});
        db().movement(
            {.plate = QStringLiteral("MES0001"), .arrival = minutesAgo(31 * 1440), .entry = minutesAgo(31 * 1440)});
        db().movement({.plate = QStringLiteral("NOR0001"), .company = 2, .entry = minutesAgo(200)});
        // A movement with an exit stays out however recent or old its entry. SAI0002 entered 31
        // days ago, as MES0001 did, so the exit alone separates the two.
        db().movement({.plate = QStringLiteral("SAI0001"), .entry = minutesAgo(100), .exit = minutesAgo(50)});
        db().movement(
            {.plate = QStringLiteral("SAI0002"), .company = 2, .entry = minutesAgo(31 * 1440), .exit = minutesAgo(60)});
        db().movement({.plate = QStringLiteral("OES0001"), .company = 3, .entry = minutesAgo(20)});
        // A movement with no company at all is listed in no row, not even when no company is
        // chosen.
        db().movement({.plate = QStringLiteral("SEM0001"), .company = std::nullopt, .entry = minutesAgo(20)});
        auto q = open(YardStatements::yardQuery(), company);
        QCOMPARE(plates(*q), listed);
    }

    // What a row shows of its vehicle, driver and company.
    void yardRowReadsItsVehicleDriverAndCompany()
    {
        db().vehicle({.code = 10, .plate = QStringLiteral("FRT1A23")});
        // The register writes this plate with a blank and the movement below writes it with a
        // hyphen. That movement names no vehicle code, so its row can show CARRETA BAÚ only if the
        // two plates are matched without their separators.
        db().vehicle({.code = 11, .plate = QStringLiteral("TER 4567"), .type = QStringLiteral("CARRETA BAÚ")});
        db().driver({.code = 7, .name = QStringLiteral("JOSÉ DA SILVA")});
        // Here the driver's name has to be looked up by code 7; the next movement carries the name
        // itself. The two rows cover both sources of NOME_MOTORISTA.
        db().movement({.plate = QStringLiteral("FRT1A23"), .vehicle = 10, .entry = minutesAgo(20), .driverCode = 7});
        db().movement({.plate = QStringLiteral("TER-4567"),
                       .tractorPlate = QStringLiteral("CAV1234"),
                       .company = 2,
                       .entry = minutesAgo(10),
                       .driverName = QStringLiteral("MARIA SOUZA")});
        auto q = open(YardStatements::yardQuery(), kdb::Value());
        // Reads the record the cursor is on at the moment of the call, so the same lambda serves
        // both rows once the cursor has moved.
        const auto row = [&q] {
            QStringList cells;
            for (const char *f : {"PLACA_VEICULO", "PLACA_CAVALO", "VEICULO", "NOME_MOTORISTA", "NOME_EMPRESA"})
                cells << q->fieldByName(QString::fromLatin1(f)).asString();
            return cells;
        };
        // The movement 20 minutes inside comes before the one of 10 minutes. Its tractor plate was
        // never given and must read as empty text.
        q->first();
        QCOMPARE(row(),
                 (QStringList{"FRT1A23", "", "VOLVO FH 540 - CAVALO MECÂNICO", "JOSÉ DA SILVA", "Frigorífico Sul"}));
        q->next();
        QCOMPARE(row(), (QStringList{"TER-4567", "CAV1234", "CARRETA BAÚ", "MARIA SOUZA", "Frigorífico Norte"}));
    }

    // The time inside as read: its minutes on the server's clock, written as the board
    // writes them.
    void yardTimeIsWrittenAsTheBoardWritesIt_data()
    {
        // Each entry lies half a minute past the whole minute expected. The row stays true while
        // up to about 30 seconds pass between writing the movement and reading it, and it also
        // shows that minutes are cut, not rounded: 45.5 reads 45.
        QTest::addColumn<double>("minutesInside");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("just in") << 0.5 << qint64(0) << "0 min";
        QTest::newRow("minutes") << 45.5 << qint64(45) << "45 min";
        QTest::newRow("whole hour") << 60.5 << qint64(60) << "1 h";
        QTest::newRow("hours and minutes") << 135.5 << qint64(135) << "2 h 15 min";
        QTest::newRow("whole day") << 1440.5 << qint64(1440) << "1 d";
        // 3 × 1440 + 4 × 60 + 30 is 4590 minutes. From a whole day on, the text gives days and
        // hours and drops the 30 minutes.
        QTest::newRow("days and hours") << 3 * 1440 + 4 * 60 + 30.5 << qint64(3 * 1440 + 4 * 60 + 30) << "3 d 4 h";
    }

    void yardTimeIsWrittenAsTheBoardWritesIt()
    {
        QFETCH(double, minutesInside);
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        db().movement({.plate = QStringLiteral("ABC1234"), .entry = minutesAgo(minutesInside)});
        auto q = open(YardStatements::yardQuery(), kdb::Value());
        QCOMPARE(q->recordCount(), 1);
        QCOMPARE(q->fieldByName(QStringLiteral("MINUTOS_PATIO")).asInteger(), minutes);
        QCOMPARE(q->fieldByName(QStringLiteral("TEMPO_PATIO")).asString(), text);
        // The statement and the C++ function each write the text on their own. Holding both to the
        // same expectation keeps them in step: a change to one format needs the other changed too.
        QCOMPARE(yard::durationText(minutes), text);
    }

    // Part of a plate, blanks and hyphens ignored on both sides, in the plate or in the
    // tractor's.
    void searchFindsPartOfAPlate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        // The three movements entered 30, 20 and 10 minutes ago, which fixes this order.
        QTest::newRow("nothing typed") << "" << QStringList{"ABC-1234", "ABD 5678", "XYZ9K88"};
        QTest::newRow("start") << "AB" << QStringList{"ABC-1234", "ABD 5678"};
        // ABC-1234 becomes ABC1234 once its hyphen is dropped, and C12 lies across the place where
        // it stood.
        QTest::newRow("across the hyphen") << "C12" << QStringList{"ABC-1234"};
        QTest::newRow("across the blank") << "D56" << QStringList{"ABD 5678"};
        // The row listed is known by its vehicle plate, XYZ9K88; what matches is its tractor's,
        // KLM-4B56 read as KLM4B56.
        QTest::newRow("the tractor's plate") << "KLM4" << QStringList{"XYZ9K88"};
        QTest::newRow("nothing matches") << "QQQ" << QStringList{};
    }

    void searchFindsPartOfAPlate()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        db().movement({.plate = QStringLiteral("ABC-1234"), .entry = minutesAgo(30)});
        db().movement({.plate = QStringLiteral("ABD 5678"), .entry = minutesAgo(20)});
        db().movement(
            {.plate = QStringLiteral("XYZ9K88"), .tractorPlate = QStringLiteral("KLM-4B56"), .entry = minutesAgo(10)});
        // The board passes what is typed as plates::plateKey gives it.
        auto yard = open(YardStatements::yardQuery(), kdb::Value(), typed);
        QCOMPARE(plates(*yard), listed);
    }

    // Fleet vehicles whose last movement went out and is past its expected return.
    void lateListsFleetVehiclesPastTheirReturn_data()
    {
        QTest::addColumn<kdb::Value>("company");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        // The longest delay comes first: ATR0002 is 1500 minutes late and ATR0001 is 90.
        QTest::newRow("all companies") << kdb::Value() << "" << QStringList{"ATR0002", "ATR0001"};
        QTest::newRow("one company") << kdb::Value(1.0) << "" << QStringList{"ATR0001"};
        // TER0002 contains R0002 too, but its movement has vehicle 0 and must stay out even when
        // the search matches it.
        QTest::newRow("a plate typed") << kdb::Value() << "R0002" << QStringList{"ATR0002"};
    }

    void lateListsFleetVehiclesPastTheirReturn()
    {
        QFETCH(kdb::Value, company);
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        // The register's plates, FRO20 to FRO27, differ from those on the movements. The lists
        // expect ATR0001 and ATR0002, so both the plate shown and the plate searched are the
        // movement's. Vehicles 25 and 27 get no movement and must not appear.
        for (qint64 code = 20; code <= 27; ++code)
            db().vehicle({.code = code, .plate = QStringLiteral("FRO%1").arg(code)});
        // Out an hour and a half past its return.
        db().movement({.plate = QStringLiteral("ATR0001"),
                       .vehicle = 20,
                       .entry = minutesAgo(600),
                       .exit = minutesAgo(300),
                       .expectedReturn = minutesAgo(90.5)});
        // Late in another company, longer.
        db().movement({.plate = QStringLiteral("ATR0002"),
                       .vehicle = 21,
                       .company = 2,
                       .entry = minutesAgo(3000),
                       .exit = minutesAgo(2900),
                       .expectedReturn = minutesAgo(1500)});
        // Went out late, and came back since: its last movement has no exit.
        db().movement({.plate = QStringLiteral("VOL0001"),
                       .vehicle = 22,
                       .entry = minutesAgo(900),
                       .exit = minutesAgo(800),
                       .expectedReturn = minutesAgo(700)});
        // Without this second movement vehicle 22 would be 700 minutes late. It shows that the
        // vehicle's latest movement decides, not any older one with a return that has passed.
        db().movement({.plate = QStringLiteral("VOL0001"), .vehicle = 22, .entry = minutesAgo(30)});
        // Came back and went out again, due later.
        db().movement({.plate = QStringLiteral("NOV0001"),
                       .vehicle = 23,
                       .entry = minutesAgo(900),
                       .exit = minutesAgo(800),
                       .expectedReturn = minutesAgo(700)});
        // The return is an hour ahead, so the vehicle is out but not late. It is also the one
        // return in this data still to come, which the last check of the test relies on.
        db().movement({.plate = QStringLiteral("NOV0001"),
                       .vehicle = 23,
                       .entry = minutesAgo(300),
                       .exit = minutesAgo(100),
                       .expectedReturn = minutesAgo(-60)});
        // Out with no return expected.
        db().movement(
            {.plate = QStringLiteral("SEM0001"), .vehicle = 24, .entry = minutesAgo(300), .exit = minutesAgo(200)});
        // Not of the fleet.
        db().movement({.plate = QStringLiteral("TER0001"),
                       .entry = minutesAgo(300),
                       .exit = minutesAgo(200),
                       .expectedReturn = minutesAgo(100)});
        // Vehicle 0 stands for no fleet vehicle, just as when none is given.
        db().movement({.plate = QStringLiteral("TER0002"),
                       .vehicle = 0,
                       .entry = minutesAgo(300),
                       .exit = minutesAgo(200),
                       .expectedReturn = minutesAgo(100)});
        // A company the user may not work with.
        db().movement({.plate = QStringLiteral("OES0001"),
                       .vehicle = 26,
                       .company = 3,
                       .entry = minutesAgo(300),
                       .exit = minutesAgo(200),
                       .expectedReturn = minutesAgo(100)});
        auto late = open(YardStatements::lateQuery(), company, typed);
        QCOMPARE(plates(*late), listed);
        // Minutes and text come from the same row, so this holds however long the test has been
        // running.
        for (late->first(); !late->eof(); late->next()) {
            const qint64 minutes = late->fieldByName(QStringLiteral("MINUTOS_ATRASO")).asInteger();
            QCOMPARE(late->fieldByName(QStringLiteral("ATRASO")).asString(), yard::durationText(minutes));
        }
        // The loop above would pass even if the minutes were wrong, so one delay is pinned: 90.5
        // minutes are cut to 90 and written as 1 h 30 min. ATR0001 sorts last where it is listed,
        // hence last().
        if (listed.endsWith(QStringLiteral("ATR0001"))) {
            late->last();
            QCOMPARE(late->fieldByName(QStringLiteral("ATRASO")).asString(), QStringLiteral("1 h 30 min"));
        }
        // The list is read again when NOV0001's return passes.
        auto next =
            GatehouseDb::open(YardStatements::nextExpectedReturn(), {{QStringLiteral("CODIGO_EMPRESA"), company}});
        // minutesAgo reads the clock again here, later than when the movement was written, so the
        // two times may differ by a moment; two seconds either way are allowed.
        QVERIFY(qAbs(next->field(0).asDateTime().toQDateTime().secsTo(minutesAgo(-60))) <= 2);
    }
};

QTEST_GUILESS_MAIN(TestYardStatements)
#include "tst_yard_statements.moc"
