// The gatehouse list query on a small plant: which movements it lists for a window, a
// company, pending or all and a plate; what its display columns read; how it sorts.
#include "GatehouseDb.h"
#include "gatehouse/MovementStatements.h"

#include <QtTest>

namespace {

// Checks the list statement against nine movements stored once, before the first test, around a
// single day. The data functions pair a ListFilter with what the list must give; openList binds
// that filter to the statement's parameters, and the tests read the resulting rows by key, by
// column, by order or by column type. The tests only read the database, so they can run in any
// order or alone. A change to one stored movement can shift the expected values of several data
// rows at once.
const QDate day(2024, 3, 10);

// Times are told as an offset in days from the fixed day: at(-1, 22, 0) is 9 March 2024, 22:00.
QDateTime at(int dayOffset, int hour, int minute, int second = 0)
{
    return QDateTime(day.addDays(dayOffset), QTime(hour, minute, second));
}

// The browse form's sort: everything from the last ORDER BY marker on is replaced.
QStringList withSort(const QStringList &sql, const QString &orderBy)
{
    const QString marker = QStringLiteral("/* Clausula ORDER BY */");
    qsizetype last = sql.size() - 1;
    // Searched from the end, so that an earlier marker in the statement stays as it is. The
    // statement must hold the marker: without one, last ends at -1, which is no valid length for
    // first().
    while (last >= 0 && !sql.at(last).contains(marker))
        --last;
    return sql.first(last) << marker << orderBy;
}

// One setting of the list's parameters. The defaults ask for everything that entered on the fixed
// day at company 1, so a data row names just what it changes. Designated initializers must follow
// the order of the members here.
struct ListFilter
{
    // Which date the window applies to: E the entry, C the arrival, S the exit.
    QString window = QStringLiteral("E");
    // T lists all movements, P those still without an exit.
    QString kind = QStringLiteral("T");
    QString plate{};
    qint64 company = 1;
    QDateTime from = at(0, 0, 0);
    // The last day of the window, itself included to its end: with both bounds at midnight of the
    // 10th, an entry at 23:59:30 that day is listed and one at 00:00:30 on the 11th is not.
    QDateTime to = at(0, 0, 0);
};

// Runs the list statement with the filter bound by parameter name. The order test passes its own
// sql, with another sort; the others take the statement as written.
std::unique_ptr<kdb::Query> openList(const ListFilter &f, const QStringList &sql = MovementStatements::listQuery())
{
    return GatehouseDb::open(sql, {{QStringLiteral("FILTRA_DATA"), f.window},
                                   {QStringLiteral("DATA_INICIAL"), f.from},
                                   {QStringLiteral("DATA_FINAL"), f.to},
                                   {QStringLiteral("TIPO_FILTRO"), f.kind},
                                   {QStringLiteral("PLACA_VEICULO"), f.plate},
                                   {QStringLiteral("CODIGO_EMPRESA"), double(f.company)}});
}

// Each listed row as "key" or "key/weighing", in the order listed.
QStringList listed(kdb::Query &q)
{
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QString row = QString::number(q.fieldByName(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO")).asInteger());
        const kdb::Field &weighing = q.fieldByName(QStringLiteral("ID_PESAGEM"));
        if (!weighing.isNull())
            row += QLatin1Char('/') + QString::number(weighing.asInteger());
        rows << row;
    }
    return rows;
}

} // namespace

// Lets QtTest carry a ListFilter in a data column. The macro specializes a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ListFilter)

class TestMovementList : public QObject
{
    Q_OBJECT

    std::unique_ptr<GatehouseDb> m_db;

private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.reset(); }
    void selection_data();
    void selection();
    void columns_data();
    void columns();
    void order_data();
    void order();
    void columnsAndTypes_data();
    void columnsAndTypes();
};

// Fills the database all tests share. Each movement is there for certain cases, and the vehicles
// and employees left out matter as much as those stored: no fleet row has code 99 and no employee
// has code 503, though movement 7 names both.
void TestMovementList::initTestCase()
{
    KERVO_REQUIRE_TEST_DATABASE();
    m_db = std::make_unique<GatehouseDb>();
    TestEnterprise &f = m_db->fixture();
    f.company(1, QStringLiteral("FRIGORÍFICO SUL"));
    f.company(2, QStringLiteral("FRIGORÍFICO NORTE"));
    f.vehicle({.code = 10, .plate = QStringLiteral("ABC 1234"), .type = QStringLiteral("CAVALO MECÂNICO")});
    f.vehicle({.code = 11, .plate = QStringLiteral("MNO1111"), .type = QStringLiteral("CARRETA BAÚ")});
    // One plate, two fleet rows: the active one's type wins though the inactive one's is greater.
    f.vehicle({.code = 20, .plate = QStringLiteral("GHI 9012"), .active = false, .type = QStringLiteral("ZZ ANTIGO")});
    f.vehicle({.code = 21, .plate = QStringLiteral("GHI9012"), .type = QStringLiteral("TRUCK")});
    // The only fleet row for this plate is inactive, so movement 4 shows that such a row still
    // gives the type when no active one exists.
    f.vehicle({.code = 30, .plate = QStringLiteral("JKL3456"), .active = false, .type = QStringLiteral("BITREM")});
    f.employee({.code = 501, .name = QStringLiteral("JOÃO DA SILVA")});
    f.employee({.code = 502, .name = QStringLiteral("MARIA SOUZA")});

    // The complete case: closed, with a fleet vehicle, a staff driver, both odometer readings and
    // one weighing.
    f.movement({.key = 1,
                .plate = QStringLiteral("ABC 1234"),
                .vehicle = 10,
                .arrival = at(0, 8, 0),
                .entry = at(0, 8, 10),
                .exit = at(0, 10, 0),
                .kmArrival = 1200,
                .kmExit = 1500,
                .driverCode = 501,
                .driverName = QStringLiteral("JOÃO DA SILVA")});
    // Pending, with a blank and a hyphen in its plate, no exit reading, a driver known by name
    // alone and an entry in the day's last minute. Its two weighings make it two rows of the list.
    f.movement({.key = 2,
                .plate = QStringLiteral("XYZ-98 76"),
                .arrival = at(0, 9, 0),
                .entry = at(0, 23, 59, 30),
                .kmArrival = 1000,
                .driverName = QStringLiteral("FULANO DE TAL")});
    // Has neither company nor vehicle code: it is listed for both companies, and its type has to
    // be found by the plate.
    f.movement({.key = 3,
                .plate = QStringLiteral("GHI9012"),
                .company = std::nullopt,
                .arrival = at(0, 7, 0),
                .entry = at(0, 7, 5),
                .exit = at(0, 9, 0)});
    // Names its driver by code alone, which shows where the staff name is filled in and where it
    // is not.
    f.movement({.key = 4,
                .plate = QStringLiteral("JKL 3456"),
                .company = 2,
                .arrival = at(0, 10, 50),
                .entry = at(0, 11, 0),
                .exit = at(1, 1, 0),
                .driverCode = 502});
    // Entered the evening before and left at 01:00 on the day, so the exit window lists it and the
    // entry window does not.
    f.movement({.key = 5,
                .plate = QStringLiteral("MNO1111"),
                .vehicle = 11,
                .arrival = at(-1, 21, 50),
                .entry = at(-1, 22, 0),
                .exit = at(0, 1, 0)});
    // Arrived at 23:50 and entered 30 seconds after midnight: the arrival window has it on this
    // day, the entry window on the next.
    f.movement({.key = 6, .plate = QStringLiteral("PQR2222"), .arrival = at(0, 23, 50), .entry = at(1, 0, 0, 30)});
    f.movement({.key = 7,
                .plate = QStringLiteral("STU3333"),
                .vehicle = 99,
                .arrival = at(0, 12, 0),
                .entry = at(0, 12, 5),
                .driverCode = 503,
                .driverName = QStringLiteral("BELTRANO")});
    // The exit reading is below the arrival reading, for the sign of the odometer difference.
    f.movement({.key = 8,
                .plate = QStringLiteral("VWX4444"),
                .arrival = at(0, 13, 0),
                .entry = at(0, 13, 10),
                .exit = at(0, 14, 0),
                .kmArrival = 1500,
                .kmExit = 1200});
    // Stored without an arrival, so the arrival window must leave it out while the entry window
    // lists it.
    f.movement({.key = 9, .plate = QStringLiteral("NUL0001"), .entry = at(0, 14, 0)});
    f.weighing({.id = 71, .movement = 2});
    f.weighing({.id = 72, .movement = 2});
    f.weighing({.id = 73, .movement = 1});
    f.weighing({.id = 74}); // names no movement
}

void TestMovementList::selection_data()
{
    QTest::addColumn<ListFilter>("filter");
    QTest::addColumn<QStringList>("expected");
    // Movement 4 is missing as it belongs to company 2, 5 entered the day before and 6 the day
    // after. The texts stand in sorted order, as selection() sorts what it read before comparing.
    const QStringList entryDay = {"1/73", "2/71", "2/72", "3", "7", "8", "9"};
    QTest::newRow("entry window, all") << ListFilter{} << entryDay;
    QTest::newRow("plate filter X lists every plate") << ListFilter{.plate = QStringLiteral("X")} << entryDay;
    // Were the time of day counted, the entries from 07:05 to 14:00 would fall out of a window
    // starting at 15:00.
    QTest::newRow("window from a day's afternoon starts at its midnight")
        << ListFilter{.from = at(0, 15, 0), .to = at(0, 15, 0)} << entryDay;
    QTest::newRow("entry window, pending")
        << ListFilter{.kind = QStringLiteral("P")} << QStringList{"2/71", "2/72", "7", "9"};
    // Movement 6 comes in by its arrival at 23:50, and 5 stays out, having arrived the evening
    // before.
    QTest::newRow("arrival window, all: a null arrival is not listed")
        << ListFilter{.window = QStringLiteral("C")} << QStringList{"1/73", "2/71", "2/72", "3", "6", "7", "8"};
    QTest::newRow("exit window, all") << ListFilter{.window = QStringLiteral("S")}
                                      << QStringList{"1/73", "3", "5", "8"};
    // A pending movement has no exit date, so no exit window can hold it.
    QTest::newRow("exit window, pending lists nothing")
        << ListFilter{.window = QStringLiteral("S"), .kind = QStringLiteral("P")} << QStringList{};
    // The earlier start adds movement 5, which entered at 22:00 on the 9th.
    QTest::newRow("two days") << ListFilter{.from = at(-1, 0, 0)}
                              << QStringList{"1/73", "2/71", "2/72", "3", "5", "7", "8", "9"};
    QTest::newRow("next day") << ListFilter{.from = at(1, 0, 0), .to = at(1, 0, 0)} << QStringList{"6"};
    QTest::newRow("other company: without company is listed too") << ListFilter{.company = 2} << QStringList{"3", "4"};
    QTest::newRow("stored blanks match a plate typed without")
        << ListFilter{.plate = QStringLiteral("ABC1234")} << QStringList{"1/73"};
    // Blanks and hyphens are taken out of the stored plate only: "ABC1234" is compared with the
    // typed "ABC 1234" and differs.
    QTest::newRow("a plate typed with a blank matches nothing")
        << ListFilter{.plate = QStringLiteral("ABC 1234")} << QStringList{};
    QTest::newRow("stored blanks and hyphens match a plate typed without")
        << ListFilter{.plate = QStringLiteral("XYZ9876")} << QStringList{"2/71", "2/72"};
    QTest::newRow("plates compare in their letter case")
        << ListFilter{.plate = QStringLiteral("abc1234")} << QStringList{};
}

void TestMovementList::selection()
{
    QFETCH(ListFilter, filter);
    QFETCH(QStringList, expected);
    auto q = openList(filter);
    QStringList rows = listed(*q);
    // The order of the rows is left to order(); here only the selection counts.
    rows.sort();
    QCOMPARE(rows, expected);
}

void TestMovementList::columns_data()
{
    QTest::addColumn<ListFilter>("filter");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected"); // a null string: the column is null

    const ListFilter all;
    QTest::newRow("odometer difference") << all << 1 << "KM_DIFERENCA"
                                         << "300";
    // 1200 less 1500 is -300, yet the column reads 300: the difference is shown without its sign.
    QTest::newRow("odometer difference, exit below arrival") << all << 8 << "KM_DIFERENCA"
                                                             << "300";
    QTest::newRow("odometer difference, exit missing") << all << 2 << "KM_DIFERENCA" << QString();
    QTest::newRow("driver on the staff") << all << 1 << "DESCRICAO_MOTORISTA"
                                         << "501 - JOÃO DA SILVA";
    QTest::newRow("driver typed") << all << 2 << "DESCRICAO_MOTORISTA"
                                  << "FULANO DE TAL";
    // With no staff row for code 503 the code is dropped and the stored name stands alone.
    QTest::newRow("driver code without staff row") << all << 7 << "DESCRICAO_MOTORISTA"
                                                   << "BELTRANO";
    // This column joins the code with the name stored in the movement, which is null here. It does
    // not fall back to the staff name, unlike NOME_MOTORISTA in the next row, which reads MARIA
    // SOUZA for the same movement.
    QTest::newRow("staff driver with no stored name") << ListFilter{.company = 2} << 4 << "DESCRICAO_MOTORISTA"
                                                      << "502 - ";
    QTest::newRow("name from the staff when none stored") << ListFilter{.company = 2} << 4 << "NOME_MOTORISTA"
                                                          << "MARIA SOUZA";
    QTest::newRow("stored name first") << all << 1 << "NOME_MOTORISTA"
                                       << "JOÃO DA SILVA";
    QTest::newRow("fleet vehicle type") << all << 1 << "DESCRICAO_TIPO"
                                        << "CAVALO MECÂNICO";
    QTest::newRow("vehicle code not in the fleet") << all << 7 << "DESCRICAO_TIPO" << QString();
    QTest::newRow("type by plate, active first") << all << 3 << "DESCRICAO_TIPO"
                                                 << "TRUCK";
    QTest::newRow("type by plate, then any") << ListFilter{.company = 2} << 4 << "DESCRICAO_TIPO"
                                             << "BITREM";
    QTest::newRow("type by plate, none") << all << 8 << "DESCRICAO_TIPO" << QString();
    QTest::newRow("company caption") << all << 1 << "P_EMPRESA"
                                     << "1 - FRIGORÍFICO SUL";
    // The separator stays though both the code and the name are missing, so the column is not
    // null.
    QTest::newRow("movement without company") << all << 3 << "P_EMPRESA"
                                              << " - ";
    QTest::newRow("entry window caption") << all << 1 << "P_FILTRO_DATA"
                                          << "Período por Entrada:";
    QTest::newRow("arrival window caption") << ListFilter{.window = QStringLiteral("C")} << 1 << "P_FILTRO_DATA"
                                            << "Período por Chegada:";
    QTest::newRow("exit window caption") << ListFilter{.window = QStringLiteral("S")} << 1 << "P_FILTRO_DATA"
                                         << "Período por Saída:";
    // The start is given as 09:00, but the caption shows dates alone.
    QTest::newRow("window caption") << ListFilter{.from = at(-1, 9, 0)} << 1 << "P_DATA"
                                    << "09/03/2024 à 10/03/2024";
    // Read from movement 7, as a closed one such as movement 1 would not be listed under P.
    QTest::newRow("pending or all") << ListFilter{.kind = QStringLiteral("P")} << 7 << "P_TIPO_FILTRO"
                                    << "P";
    QTest::newRow("no plate filter") << all << 1 << "P_VEICULO"
                                     << "<Todos>";
    QTest::newRow("plate filter X") << ListFilter{.plate = QStringLiteral("X")} << 1 << "P_VEICULO"
                                    << "<Todos>";
    QTest::newRow("plate filter") << ListFilter{.plate = QStringLiteral("ABC1234")} << 1 << "P_VEICULO"
                                  << "ABC1234";
    // The entry is at 23:59:30: the seconds are cut off, not rounded up into the next day.
    QTest::newRow("entry at the day's last minute") << all << 2 << "DESC_DATA_ENTRADA"
                                                    << "10/03/2024 23:59";
    QTest::newRow("pending exit") << all << 2 << "DESC_DATA_SAIDA" << QString();
    QTest::newRow("arrival text") << all << 1 << "DESC_DATA_CHEGADA"
                                  << "10/03/2024 08:00";
    // The fixture can be asked here because QtTest runs initTestCase() before any data function.
    QTest::newRow("connected user") << all << 1 << "P_USUARIO" << m_db->fixture().user();
}

void TestMovementList::columns()
{
    QFETCH(ListFilter, filter);
    QFETCH(int, key);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    auto q = openList(filter);
    for (q->first(); !q->eof(); q->next()) {
        if (q->fieldByName(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO")).asInteger() != key)
            continue;
        const kdb::Field &field = q->fieldByName(column);
        // Compared apart from the text, since a null QString equals an empty one and the next
        // check could not tell them apart.
        QCOMPARE(field.isNull(), expected.isNull());
        QCOMPARE(field.asString(), expected);
        // The first row of the movement is enough: the two rows of movement 2 differ by their
        // weighing, which no data row here reads.
        return;
    }
    // Without this, a filter that does not list the movement would pass with nothing compared.
    QFAIL("the movement is not listed");
}

void TestMovementList::order_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QStringList>("expected");
    const QStringList list = MovementStatements::listQuery();
    // Sorted by the plate as stored: ABC 1234, GHI9012, NUL0001, STU3333, VWX4444, then XYZ-98 76
    // twice for its two weighings.
    QTest::newRow("by plate, as written") << list << QStringList{"1", "3", "9", "7", "8", "2", "2"};
    QTest::newRow("sort at the marker wins")
        << withSort(list, QStringLiteral("ORDER BY SEQUENCIAL_CONTROLE_VEICULO DESC"))
        << QStringList{"9", "8", "7", "3", "2", "2", "1"};
    // The column is text that begins with the day of the month, but all these entries fall on one
    // day, so text order is time order: 07:05 for movement 3 up to 23:59 for movement 2.
    QTest::newRow("sort by a display column")
        << withSort(list, QStringLiteral("ORDER BY DESC_DATA_ENTRADA, ID_PESAGEM DESC"))
        << QStringList{"3", "1", "7", "8", "9", "2", "2"};
}

void TestMovementList::order()
{
    QFETCH(QStringList, sql);
    QFETCH(QStringList, expected);
    auto q = openList(ListFilter{}, sql);
    QStringList keys;
    // The weighing is cut off, "2/71" becoming "2", so the test leaves open which row of movement
    // 2 comes first.
    for (const QString &row : listed(*q))
        keys << row.section(QLatin1Char('/'), 0, 0);
    QCOMPARE(keys, expected);
}

// The store statements, the screens and the report read the row by name and type. The
// types come from the statement, not from the values: a window where a column is empty
// in every row (or with no row at all) still edits its numbers and dates as such.
void TestMovementList::columnsAndTypes_data()
{
    QTest::addColumn<int>("dayOffset");
    QTest::newRow("a window with rows") << 0;
    // 400 days on is 14 April 2025, far past the last stored movement.
    QTest::newRow("an empty window") << 400;
}

void TestMovementList::columnsAndTypes()
{
    QFETCH(int, dayOffset);
    ListFilter filter;
    filter.from = filter.to = at(dayOffset, 0, 0);
    auto q = openList(filter);
    // Makes sure that each data row tests what its name says: offset 0 must list rows, 400 none.
    QCOMPARE(q->isEmpty(), dayOffset != 0);
    QStringList names;
    for (int i = 0; i < q->fieldCount(); ++i)
        names << q->field(i).fieldName();
    // Names are compared by position too, so a column added to the statement, dropped or moved
    // must be changed here as well.
    const QStringList expected = {"SEQUENCIAL_CONTROLE_VEICULO",
                                  "PLACA_VEICULO",
                                  "DESC_DATA_SAIDA",
                                  "DATA_SAIDA",
                                  "HORA_SAIDA",
                                  "KM_SAIDA",
                                  "DESC_DATA_CHEGADA",
                                  "DATA_CHEGADA",
                                  "HORA_CHEGADA",
                                  "PREVISAO_RETORNO",
                                  "KM_CHEGADA",
                                  "MOTORISTA",
                                  "DESTINO",
                                  "MOTIVO",
                                  "CODIGO_OBJETO_CUSTO",
                                  "CODIGO_EMPRESA",
                                  "DESC_DATA_ENTRADA",
                                  "DATA_ENTRADA",
                                  "CODIGO_VEICULO",
                                  "NOME_MOTORISTA",
                                  "PLACA_CAVALO",
                                  "CODIGO_MOTORISTA",
                                  "DESC_VEICULO",
                                  "DESCRICAO_TIPO",
                                  "DESCRICAO_MOTORISTA",
                                  "P_EMPRESA",
                                  "P_FILTRO_DATA",
                                  "P_DATA",
                                  "P_TIPO_FILTRO",
                                  "P_VEICULO",
                                  "ID_PESAGEM",
                                  "DATA_CRIACAO",
                                  "USUARIO_CRIACAO",
                                  "KM_DIFERENCA",
                                  "P_USUARIO"};
    QCOMPARE(names, expected);
    for (const char *name : {"DATA_SAIDA", "HORA_SAIDA", "DATA_CHEGADA", "HORA_CHEGADA", "DATA_ENTRADA",
                             "PREVISAO_RETORNO", "DATA_CRIACAO"})
        QVERIFY2(q->fieldByName(QLatin1String(name)).dataType() == kdb::FieldType::DateTime, name);
    // Keys and codes are expected as Float too, not as an integer type.
    for (const char *name : {"SEQUENCIAL_CONTROLE_VEICULO", "KM_SAIDA", "KM_CHEGADA", "CODIGO_EMPRESA",
                             "CODIGO_VEICULO", "ID_PESAGEM", "KM_DIFERENCA"})
        QVERIFY2(q->fieldByName(QLatin1String(name)).dataType() == kdb::FieldType::Float, name);
}

QTEST_GUILESS_MAIN(TestMovementList)
#include "tst_movement_list.moc"
