// The movement's store statements as the update object of the list, the checks and
// look-ups the screens run, the photograph statements and decoding, and the one pending
// movement per plate that the enterprise database guarantees.
#include "GatehouseDb.h"
#include "tests/support/Pictures.h"
#include "gatehouse/MovementPhoto.h"
#include "gatehouse/MovementStatements.h"

#include "db/DbError.h"
#include "db/UpdateSql.h"

#include <QImage>
#include <QtTest>

namespace {

// Compared as a whole with what readableMessage returns, so the two spaces' worth of punctuation,
// the accents and the capitals must match the database's wording exactly.
const QString pendingPlateMessage =
    QStringLiteral("Já existe um veículo cadastrado com esta mesma placa, que ainda não possui Data de Saída! "
                   "Por favor, verifique!");
// Taken once when the program loads. openStore uses it for both ends of its date range, so the
// movements it is to find need an entry on this same day.
const QDate today = QDate::currentDate();

// The fixed size of 8 by 6 is what consultaMotorista and photoDecoding compare a decoded picture
// with; a change here has to be made there too.
QByteArray picture(const char *format)
{
    return plainPicture(QSize(8, 6), Qt::darkGreen, format);
}

// Rows of a query as "a|b|c" texts, in the order read.
QStringList rowsOf(kdb::Query &q, const QStringList &columns)
{
    // Starts from first(), so a query that was already read can be passed again. No rows give an
    // empty list, and a null column shows as an empty cell, as in "10|ABC 1234|D|CAVALO
    // MECÂNICO|A|". The loop leaves the query at its end, and consultaVeiculo and
    // consultaMotorista still read fields of their single row after that.
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (const QString &column : columns)
            cells << q.fieldByName(column).asString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList fieldNames(kdb::Query &q)
{
    // Needs no row, only an open query. The order is that of the select list, so comparing the
    // result checks the names and their positions together.
    QStringList names;
    for (int i = 0; i < q.fieldCount(); ++i)
        names << q.field(i).fieldName();
    return names;
}

// Lets the database turn a raw error text into the words shown to the user. The text is bound as a
// parameter, so quotes and line breaks in an error message cannot upset the statement.
QString readableMessage(const QString &raw)
{
    return GatehouseDb::open({QStringLiteral("select kervo.pkg_erro.mensagem_erro(:texto) m from dual")},
                             {{QStringLiteral("texto"), raw}})
        ->field(0)
        .asString();
}

// Draws from the database's own sequence, so two connections asking in turn get different numbers.
// The racing test depends on this: its second insert must be refused for the plate and not for a
// repeated key.
qint64 nextKey(const QString &database = QStringLiteral("Data_Base"))
{
    return GatehouseDb::open({QStringLiteral("select kervo_pec.sq_controle_veiculo.nextval from dual")}, {}, database)
        ->field(0)
        .asInteger();
}

// The first column of the first row, read through the engine as the gatehouse reads.
kdb::Value stored(const char *sql, const QueryParams &params = {})
{
    // Gives an empty Value when no row is found, so a missing row shows up as a failed comparison
    // in the caller. Only the first row counts; the statements passed here select by key or count.
    auto q = GatehouseDb::open({QString::fromUtf8(sql)}, params);
    return q->isEmpty() ? kdb::Value() : q->field(0).value();
}

QueryParams movementKey(qint64 key)
{
    // The key goes as a double, just as the tests set the key field. The name is in capitals while
    // the statements write :sequencial_controle_veiculo in small letters, so the binding must not
    // depend on case.
    return {{QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), double(key)}};
}

} // namespace

// Qt Test runs the slots in the order declared, and they share one database that is filled once in
// initTestCase. Rows added by a test stay for the following ones, so a new test needs plates and
// keys of its own: a plate that is still pending elsewhere would be refused.
class TestMovementStatements : public QObject
{
    Q_OBJECT

    std::unique_ptr<GatehouseDb> m_db;
    // Queries keep only the address of this object, so it must outlive them; being a member, it
    // does. Its three statements are filled in initTestCase, before the first openStore.
    kdb::UpdateSql m_update;

    // The list query of one company's day with the store statements as its update object.
    std::unique_ptr<kdb::Query> openStore(const QString &plate, const QString &database = QStringLiteral("Data_Base"))
    {
        // The parameters must be set before open. The plate narrows the list, which is why modify
        // and delete can expect exactly one record although other movements entered on the same
        // day; for a plate not stored yet, the query serves as an empty set to append to.
        auto q = std::make_unique<kdb::Query>(database);
        q->setSql(MovementStatements::listQuery());
        // With cached updates, post and remove change only the query's own rows. Nothing reaches
        // the table until applyUpdates, which lets the racing test prepare two inserts before
        // either one is sent.
        q->setCachedUpdates(true);
        q->setUpdateObject(&m_update);
        q->setParam(QStringLiteral("FILTRA_DATA"), QStringLiteral("E"));
        q->setParam(QStringLiteral("DATA_INICIAL"), today);
        q->setParam(QStringLiteral("DATA_FINAL"), today);
        q->setParam(QStringLiteral("TIPO_FILTRO"), QStringLiteral("T"));
        q->setParam(QStringLiteral("PLACA_VEICULO"), plate);
        q->setParam(QStringLiteral("CODIGO_EMPRESA"), 1.0);
        q->open();
        return q;
    }

    // Sets the key, plate, company and entry but no DATA_SAIDA, so the movement counts as pending.
    // After post the row waits in the query's cache; the caller has to apply it.
    static void fillNewMovement(kdb::Query &q, qint64 key, const QString &plate)
    {
        q.append();
        q.fieldByName(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO")).setValue(double(key));
        q.fieldByName(QStringLiteral("PLACA_VEICULO")).setValue(plate);
        q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(1.0);
        q.fieldByName(QStringLiteral("DATA_ENTRADA")).setValue(QDateTime::currentDateTime());
        q.post();
    }

private slots:
    void initTestCase();
    // Releases the database when the tests end instead of waiting for the test object to be
    // destroyed. A reset on a pointer that was never filled does nothing, so this also holds if
    // initTestCase stopped early.
    void cleanupTestCase() { m_db.reset(); }

    void insertStoresServerTimeAndUser();
    void modifyWritesTheRowItWasReadAs();
    void deleteRemovesTheRowItWasReadAs();

    void confereVeiculo_data();
    void confereVeiculo();
    void movimentoAberto_data();
    void movimentoAberto();
    void consultaVeiculo_data();
    void consultaVeiculo();
    void consultaVeiculoPlaca_data();
    void consultaVeiculoPlaca();
    void consultaMotorista_data();
    void consultaMotorista();
    void lookupLists_data();
    void lookupLists();
    void companyList();

    void photoStatements();
    void photoDecoding_data();
    void photoDecoding();

    void onePendingMovementPerPlate_data();
    void onePendingMovementPerPlate();
    void racingWorkstationsStoreOnePendingMovement();
};

void TestMovementStatements::initTestCase()
{
    // Plain statement texts, which need no connection and so can be set before the database is
    // asked for.
    m_update.modifySql = MovementStatements::modifyStatement();
    m_update.insertSql = MovementStatements::insertStatement();
    m_update.deleteSql = MovementStatements::deleteStatement();

    KERVO_REQUIRE_TEST_DATABASE();
    m_db = std::make_unique<GatehouseDb>();
    TestEnterprise &f = m_db->fixture();
    f.company(1, QStringLiteral("FRIGORÍFICO SUL"));
    f.company(2, QStringLiteral("FRIGORÍFICO NORTE"));
    f.company(3, QStringLiteral("CURTUME"));
    // Company 2 is left without a permit on purpose: companyList must leave it out, while
    // movimentoAberto must still find its pending movement.
    f.permit(f.user(), 1);
    f.permit(f.user(), 3);
    // Owner 1 is a carrier; owner 2 is not, which must not hide its vehicles.
    f.carrier(1, QStringLiteral("TRANSPORTES RÁPIDO"), QStringLiteral("00000001/0001-00"));
    // Each vehicle differs from the ordinary one in a single respect, so an unexpected row in a
    // look-up points to the condition that let it in. The blank in this plate is stored, and the
    // look-ups must find it when typed without.
    f.vehicle({.code = 10, .plate = QStringLiteral("ABC 1234"), .type = QStringLiteral("CAVALO MECÂNICO")});
    f.vehicle({.code = 11, .plate = QStringLiteral("DEF5678"), .active = false, .owner = 2});
    f.vehicle({.code = 12, .plate = QStringLiteral("GHI9012"), .writtenOff = QDate(2024, 1, 2)});
    f.vehicle({.code = 13, .plate = QStringLiteral("JKL3456"), .blocked = true});
    f.vehicle({.code = 14, .plate = QStringLiteral("MNO1111"), .owner = std::nullopt});
    f.vehicle({.code = 15, .plate = QStringLiteral("PQR 2222"), .active = false});
    // Codes 15 and 16 carry the same plate once blanks are ignored. The inactive one has the lower
    // code, so sorting by code alone would give 15 before 16, and consultaVeiculoPlaca would
    // notice.
    f.vehicle({.code = 16, .plate = QStringLiteral("PQR2222")});
    // A status never set: the gate accepts it, so it is not blocked.
    f.vehicle({.code = 17, .plate = QStringLiteral("STU3333")});
    // Clears the status after the fixture has inserted the vehicle; lookupLists then expects code
    // 17 to be listed as "Desbloqueado".
    GatehouseDb::exec({QStringLiteral("update kervo_fro.equipamento set situacao_bloqueio = null"
                                      " where codigo_equipamento = 17")},
                      {});

    // The two drivers' pictures differ in format, and their file names in case, because
    // decodeMovementPhoto goes by the name. A picture stored under a name of the other format
    // would not decode.
    f.driver({.code = 601,
              .name = QStringLiteral("JOSÉ MOTORISTA"),
              .cpf = QStringLiteral("111.222.333-44"),
              .photo = picture("BMP"),
              .photoFile = QStringLiteral("FOTO_601.BMP")});
    f.driver({.code = 602,
              .name = QStringLiteral("ANA CONDUTORA"),
              .cpf = QStringLiteral("555.666.777-88"),
              .photo = picture("JPEG"),
              .photoFile = QStringLiteral("foto_602.jpg")});
    // Neither 603, who is an employee without the driver role, nor 604, a driver no longer active,
    // may appear in consultaMotorista or in the drivers' list.
    f.employee({.code = 603, .name = QStringLiteral("PEDRO AUXILIAR")});
    f.driver({.code = 604, .name = QStringLiteral("LUIZ DEMITIDO"), .active = false});

    // One plate is stored with a blank and one with a hyphen, so that movimentoAberto has to
    // ignore both signs on the stored side and not only in what was typed.
    f.movement({.key = 101, .plate = QStringLiteral("VWX 4444"), .entry = QDateTime::currentDateTime()});
    f.movement({.key = 102, .plate = QStringLiteral("KLM-4B56"), .entry = QDateTime::currentDateTime()});
    // Entered yesterday and already left, so it must not count as pending.
    f.movement({.key = 103,
                .plate = QStringLiteral("YZA5555"),
                .entry = QDateTime::currentDateTime().addDays(-1),
                .exit = QDateTime::currentDateTime()});
    f.movement({.key = 104, .plate = QStringLiteral("BCD6666"), .company = 2, .entry = QDateTime::currentDateTime()});
}

void TestMovementStatements::insertStoresServerTimeAndUser()
{
    TestEnterprise &f = m_db->fixture();
    f.setClockOffset(qint64(3) * 86400); // the server's clock is days ahead of this workstation's
    auto q = openStore(QStringLiteral("INS0001"));
    const qint64 key = nextKey();
    q->append();
    q->fieldByName(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO")).setValue(double(key));
    q->fieldByName(QStringLiteral("PLACA_VEICULO")).setValue(QStringLiteral("INS0001"));
    q->fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(1.0);
    q->fieldByName(QStringLiteral("DATA_ENTRADA")).setValue(QDateTime::currentDateTime());
    // Deliberately wrong creation values: the insert has to replace them with the server's time
    // and the connected user. If they were taken over, the checks below would find the year 2001
    // and "OUTRO".
    q->fieldByName(QStringLiteral("DATA_CRIACAO")).setValue(QDateTime(QDate(2001, 1, 1), QTime(8, 0)));
    q->fieldByName(QStringLiteral("USUARIO_CRIACAO")).setValue(QStringLiteral("OUTRO"));
    q->post();
    // Reads the server's clock as a number of days, the same unit in which the stored creation
    // date is compared.
    const auto serverNow = [] {
        return GatehouseDb::open({QStringLiteral("select sysdate from dual")}, {})->field(0).asDateTime().days;
    };
    // The two readings enclose the insert, because applyUpdates is what sends it; the earlier post
    // only filled the cache.
    const double before = serverNow();
    m_db->database().applyUpdates({q.get()});
    const double after = serverNow();
    // Put back before the first check, because a failing QVERIFY returns from the function at once
    // and would leave the clock three days ahead for the tests that follow.
    f.setClockOffset(0);

    QVERIFY(!q->updatesPending());
    const double created = stored(R"(select data_criacao from kervo_pec.controle_veiculo
                                      where sequencial_controle_veiculo = :sequencial_controle_veiculo)",
                                  movementKey(key))
                               .toDateTime()
                               .days;
    // One second, 1/86400 of a day, is allowed on either side, since a DATE keeps whole seconds
    // and the day numbers are floating point.
    QVERIFY2(created >= before - 1.0 / 86400 && created <= after + 1.0 / 86400, qPrintable(QString::number(created)));
    // Shows that the time is the server's and not this workstation's. The offset makes the
    // difference about 3 days; asking for more than 2.9 leaves 0.1 day, or 2.4 hours, for the time
    // the test takes and for clocks that differ a little.
    QVERIFY(created - kdb::DateTime::fromQDateTime(QDateTime::currentDateTime()).days > 2.9);
    QCOMPARE(stored(R"(select usuario_criacao from kervo_pec.controle_veiculo
                        where sequencial_controle_veiculo = :sequencial_controle_veiculo)",
                    movementKey(key))
                 .toString(),
             f.user());
}

void TestMovementStatements::modifyWritesTheRowItWasReadAs()
{
    TestEnterprise &f = m_db->fixture();
    const QDateTime created(QDate(2024, 5, 1), QTime(7, 30));
    // The creation time lies in the past and the user is a different one, so that an update
    // overwriting either would be seen.
    f.movement({.key = 301,
                .plate = QStringLiteral("MOD0001"),
                .entry = QDateTime::currentDateTime(),
                .createdAt = created,
                .createdBy = QStringLiteral("PORTEIRO")});
    // A second movement of the same day that must come through unchanged; it would be altered if
    // the update reached beyond the row that was read.
    f.movement({.key = 302, .plate = QStringLiteral("MOD0009"), .entry = QDateTime::currentDateTime()});
    auto q = openStore(QStringLiteral("MOD0001"));
    QCOMPARE(q->recordCount(), 1);
    // A DATE holds whole seconds.
    const QDateTime soon = QDateTime::currentDateTime().addSecs(3600);
    // Rebuilt from hour, minute and second to drop the milliseconds, which would make the
    // comparison with the stored value fail. The date comes from the shifted time too, so 23:30
    // today becomes 00:30 tomorrow and not 00:30 today.
    const QDateTime exit(soon.date(), QTime(soon.time().hour(), soon.time().minute(), soon.time().second()));
    q->edit();
    // The plate is changed, although the query was opened by it, to show that the update still
    // finds its row under the new value.
    q->fieldByName(QStringLiteral("PLACA_VEICULO")).setValue(QStringLiteral("MOD 0002"));
    q->fieldByName(QStringLiteral("DESTINO")).setValue(QStringLiteral("MATRIZ"));
    q->fieldByName(QStringLiteral("DATA_SAIDA")).setValue(exit);
    q->fieldByName(QStringLiteral("KM_SAIDA")).setValue(1234.5);
    // An edit the modify statement must not store: the creation date is expected to remain 1 May
    // 2024, 07:30.
    q->fieldByName(QStringLiteral("DATA_CRIACAO")).setValue(QDateTime::currentDateTime());
    q->post();
    m_db->database().applyUpdates({q.get()});

    // Joins the columns into one text so that a single comparison covers them. The database turns
    // km_saida into text with the session's decimal sign, so "1234.5" also needs a session that
    // uses a point.
    const QString row = stored(R"(select placa_veiculo || '|' || destino || '|' || km_saida || '|' || usuario_criacao
                    from kervo_pec.controle_veiculo where sequencial_controle_veiculo = 301)")
                            .toString();
    QCOMPARE(row, QStringLiteral("MOD 0002|MATRIZ|1234.5|PORTEIRO"));
    QCOMPARE(stored("select data_saida from kervo_pec.controle_veiculo where sequencial_controle_veiculo = 301")
                 .toDateTime()
                 .days,
             kdb::DateTime::fromQDateTime(exit).days);
    QCOMPARE(stored("select data_criacao from kervo_pec.controle_veiculo where sequencial_controle_veiculo = 301")
                 .toDateTime()
                 .days,
             kdb::DateTime::fromQDateTime(created).days);
    QCOMPARE(stored("select placa_veiculo from kervo_pec.controle_veiculo where sequencial_controle_veiculo = 302")
                 .toString(),
             QStringLiteral("MOD0009"));
}

void TestMovementStatements::deleteRemovesTheRowItWasReadAs()
{
    TestEnterprise &f = m_db->fixture();
    f.movement({.key = 303, .plate = QStringLiteral("DEL0001"), .entry = QDateTime::currentDateTime()});
    f.movement({.key = 304, .plate = QStringLiteral("DEL0002"), .entry = QDateTime::currentDateTime()});
    auto q = openStore(QStringLiteral("DEL0001"));
    QCOMPARE(q->recordCount(), 1);
    // Marks the record as deleted in the cache only; the row leaves the table with applyUpdates.
    q->remove();
    m_db->database().applyUpdates({q.get()});
    // Counting both keys shows that exactly one row went, and the next check that 304 is the one
    // that stayed. The count alone would also be 1 if the wrong movement had been deleted.
    QCOMPARE(stored("select count(*) from kervo_pec.controle_veiculo where sequencial_controle_veiculo in (303, 304)")
                 .toInteger(),
             1);
    QCOMPARE(stored("select placa_veiculo from kervo_pec.controle_veiculo where sequencial_controle_veiculo = 304")
                 .toString(),
             QStringLiteral("DEL0002"));
}

void TestMovementStatements::confereVeiculo_data()
{
    // Code and plate must belong to the same vehicle for a row to come back. Inactive and
    // written-off vehicles are still returned, with the columns that tell them apart, so the
    // statement itself does not turn them away.
    QTest::addColumn<double>("code");
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QString>("expected"); // ATIVO_INATIVO|written off; empty: no row
    QTest::newRow("blanks ignored in the stored plate") << 10.0 << "ABC1234"
                                                        << "A|no";
    QTest::newRow("blanks ignored in the typed plate") << 16.0 << "PQR 22 22"
                                                       << "A|no";
    QTest::newRow("hyphen ignored in the typed plate") << 16.0 << "PQR-2222"
                                                       << "A|no";
    QTest::newRow("plate of another vehicle") << 10.0 << "DEF5678"
                                              << "";
    QTest::newRow("inactive") << 11.0 << "DEF5678"
                              << "I|no";
    QTest::newRow("written off") << 12.0 << "GHI9012"
                                 << "A|yes";
    // Vehicle 14 has no owner and is found here, whereas consultaVeiculo and consultaVeiculoPlaca
    // return nothing for it.
    QTest::newRow("owner does not matter") << 14.0 << "MNO1111"
                                           << "A|no";
    QTest::newRow("unknown code") << 99.0 << "ABC1234"
                                  << "";
}

void TestMovementStatements::confereVeiculo()
{
    QFETCH(double, code);
    QFETCH(QString, plate);
    QFETCH(QString, expected);
    auto q = GatehouseDb::open(MovementStatements::confereVeiculo(),
                               {{QStringLiteral("codigo_veiculo"), code}, {QStringLiteral("numero_placa"), plate}});
    // Stays a null string when there is no row, which QString treats as equal to the empty text
    // expected in those cases.
    QString found;
    if (!q->isEmpty())
        found =
            q->fieldByName(QStringLiteral("ATIVO_INATIVO")).asString() +
            (q->fieldByName(QStringLiteral("DATA_BAIXA")).isNull() ? QStringLiteral("|no") : QStringLiteral("|yes"));
    QCOMPARE(found, expected);
}

void TestMovementStatements::movimentoAberto_data()
{
    // The key names the movement to leave out of the search. 999 is none of the movements set up
    // in initTestCase, so it hides none of them, while 101 hides the very movement that holds VWX
    // 4444 and the list comes back empty.
    QTest::addColumn<double>("key");
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QStringList>("companies");
    QTest::newRow("stored with a blank") << 999.0 << "VWX4444" << QStringList{"1"};
    QTest::newRow("typed with a blank") << 999.0 << "VWX 4444" << QStringList{"1"};
    QTest::newRow("typed with a hyphen") << 999.0 << "VWX-4444" << QStringList{"1"};
    QTest::newRow("stored with a hyphen, typed without") << 999.0 << "KLM 4B56" << QStringList{"1"};
    QTest::newRow("the movement itself") << 101.0 << "VWX4444" << QStringList{};
    QTest::newRow("left the plant") << 999.0 << "YZA5555" << QStringList{};
    // The company of the pending movement is returned and not used as a filter, so a vehicle still
    // inside another company is found as well.
    QTest::newRow("pending in another company") << 999.0 << "BCD6666" << QStringList{"2"};
}

void TestMovementStatements::movimentoAberto()
{
    QFETCH(double, key);
    QFETCH(QString, plate);
    QFETCH(QStringList, companies);
    auto q =
        GatehouseDb::open(MovementStatements::movimentoAberto(), {{QStringLiteral("sequencial_controle_veiculo"), key},
                                                                  {QStringLiteral("placa_veiculo"), plate}});
    QCOMPARE(rowsOf(*q, {QStringLiteral("codigo_empresa")}), companies);
}

void TestMovementStatements::consultaVeiculo_data()
{
    // The code is bound as text here, unlike the numeric code of confereVeiculo. The last cell is
    // the write-off date, day first, so 2 January 2024 reads 02/01/2024; it is empty when the
    // vehicle was never written off.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected"); // code|plate|block|type|active|written off
    QTest::newRow("carrier's vehicle") << "10"
                                       << "10|ABC 1234|D|CAVALO MECÂNICO|A|";
    QTest::newRow("owner without carrier") << "11"
                                           << "11|DEF5678|D|CAVALO MECÂNICO|I|";
    QTest::newRow("blocked") << "13"
                             << "13|JKL3456|B|CAVALO MECÂNICO|A|";
    QTest::newRow("written off") << "12"
                                 << "12|GHI9012|D|CAVALO MECÂNICO|A|02/01/2024";
    QTest::newRow("without owner row") << "14"
                                       << "";
    QTest::newRow("unknown") << "99"
                             << "";
}

void TestMovementStatements::consultaVeiculo()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    auto q = GatehouseDb::open(MovementStatements::consultaVeiculo(), {{QStringLiteral("veiculo"), code}});
    const QStringList rows = rowsOf(*q, {"CODIGO_EQUIPAMENTO", "NUMERO_PLACA", "SITUACAO_BLOQUEIO", "DESCRICAO_TIPO",
                                         "ATIVO_INATIVO", "DATA_BAIXA"});
    // value(0) gives an empty string for an empty list, so a vehicle that is not found compares
    // equal to "" without a separate branch.
    QCOMPARE(rows.value(0), expected);
    // Only the presence of the description is checked, not its wording, and only when a row exists
    // to read it from.
    if (!rows.isEmpty())
        QVERIFY(!q->fieldByName(QStringLiteral("DESCRICAO_VEICULO")).isNull());
}

void TestMovementStatements::consultaVeiculoPlaca_data()
{
    // The codes are compared in the order read, so the cases check the sorting as well as the
    // match.
    QTest::addColumn<QString>("plate");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("active first") << "PQR2222" << QStringList{"16", "15"};
    QTest::newRow("typed with a blank") << "PQR 2222" << QStringList{"16", "15"};
    QTest::newRow("stored with a blank") << "ABC1234" << QStringList{"10"};
    QTest::newRow("typed with a hyphen") << "ABC-1234" << QStringList{"10"};
    QTest::newRow("without owner row") << "MNO1111" << QStringList{};
    QTest::newRow("unknown") << "ZZZ0000" << QStringList{};
}

void TestMovementStatements::consultaVeiculoPlaca()
{
    QFETCH(QString, plate);
    QFETCH(QStringList, codes);
    auto q = GatehouseDb::open(MovementStatements::consultaVeiculoPlaca(), {{QStringLiteral("numero_placa"), plate}});
    QCOMPARE(rowsOf(*q, {QStringLiteral("CODIGO_EQUIPAMENTO")}), codes);
}

void TestMovementStatements::consultaMotorista_data()
{
    QTest::addColumn<double>("code");
    QTest::addColumn<QString>("name"); // empty: not found
    QTest::addColumn<QString>("photoFile");
    QTest::newRow("driver with a bitmap") << 601.0 << "JOSÉ MOTORISTA"
                                          << "FOTO_601.BMP";
    QTest::newRow("driver with a JPEG") << 602.0 << "ANA CONDUTORA"
                                        << "foto_602.jpg";
    QTest::newRow("employee, not a driver") << 603.0 << ""
                                            << "";
    QTest::newRow("dismissed driver") << 604.0 << ""
                                      << "";
    QTest::newRow("unknown") << 605.0 << ""
                             << "";
}

void TestMovementStatements::consultaMotorista()
{
    QFETCH(double, code);
    QFETCH(QString, name);
    QFETCH(QString, photoFile);
    auto q = GatehouseDb::open(MovementStatements::consultaMotorista(), {{QStringLiteral("CODIGO_FUNCIONARIO"), code}});
    // One comparison serves both outcomes: no row gives an empty string, which is also what an
    // empty expected name yields.
    QCOMPARE(rowsOf(*q, {QStringLiteral("NOME"), QStringLiteral("NOME_ARQUIVO_FOTO")}).value(0),
             name.isEmpty() ? QString() : name + QLatin1Char('|') + photoFile);
    if (!name.isEmpty()) {
        // Passes the expected file name, which the comparison above has just shown to equal the
        // stored one. The size then proves that the stored bytes are a whole picture of that
        // format.
        const QImage photo = decodeMovementPhoto(q->fieldByName(QStringLiteral("FOTO")).asBytes(), photoFile);
        QCOMPARE(photo.size(), QSize(8, 6));
    }
}

void TestMovementStatements::lookupLists_data()
{
    // "captions" holds all the column names in order, "shown" those whose values are compared. The
    // vehicles' description is thus checked for its heading but not for its text.
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("shown"); // the listed columns, read by caption
    QTest::addColumn<QStringList>("rows");
    // Missing from the expected rows are 11 and 15, which are inactive, and 12, which is written
    // off. Blocked vehicle 13 and ownerless 14 remain: the list shows a block but does not filter
    // by it.
    QTest::newRow("vehicles: active, not written off")
        << MovementStatements::listaVeiculos() << QStringList{"Código", "Descrição", "Placa", "Situação"}
        << QStringList{"Código", "Placa", "Situação"}
        << QStringList{"10|ABC 1234|Desbloqueado", "13|JKL3456|Bloqueado", "14|MNO1111|Desbloqueado",
                       "16|PQR2222|Desbloqueado", "17|STU3333|Desbloqueado"};
    QTest::newRow("drivers: active, in the driver role")
        << MovementStatements::listaMotoristas() << QStringList{"Código", "CNPJ/CPF", "Nome"}
        << QStringList{"Código", "CNPJ/CPF", "Nome"}
        << QStringList{"601|111.222.333-44|JOSÉ MOTORISTA", "602|555.666.777-88|ANA CONDUTORA"};
}

void TestMovementStatements::lookupLists()
{
    QFETCH(QStringList, sql);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, rows);
    auto q = GatehouseDb::open(sql, {});
    QCOMPARE(fieldNames(*q), captions);
    QStringList listed = rowsOf(*q, shown);
    // The order of the list is not under test, so it is sorted as text. The expected rows have to
    // be written in that order too; codes of equal length sort the same way as numbers.
    listed.sort();
    QCOMPARE(listed, rows);
}

void TestMovementStatements::companyList()
{
    auto q = GatehouseDb::open(MovementStatements::companyList(), {});
    // The outer parentheses keep the commas inside the braces from being taken by the macro as
    // further arguments.
    QCOMPARE(fieldNames(*q), (QStringList{"CODIGO_EMPRESA", "DESCRICAO"}));
    QCOMPARE(q->field(0).dataType(), kdb::FieldType::Float);
    // Compared without sorting, so the order matters here. Company 2 is absent because the
    // connected user holds permits for 1 and 3 only.
    QCOMPARE(rowsOf(*q, fieldNames(*q)), (QStringList{"1|(1) - FRIGORÍFICO SUL", "3|(3) - CURTUME"}));
}

void TestMovementStatements::photoStatements()
{
    TestEnterprise &f = m_db->fixture();
    f.movement({.key = 201, .plate = QStringLiteral("FOT0001"), .entry = QDateTime::currentDateTime()});
    const QByteArray bytes = picture("JPEG");
    const QueryParams key = {{QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), 201.0}};
    GatehouseDb::exec(MovementStatements::gravaFoto(),
                      {{QStringLiteral("FOTO"), bytes},
                       {QStringLiteral("NOME_ARQUIVO_FOTO"), QStringLiteral("camera.jpg")},
                       key.front()});
    auto read = GatehouseDb::open(MovementStatements::leFoto(), key);
    QCOMPARE(fieldNames(*read), (QStringList{"FOTO", "NOME_ARQUIVO_FOTO"}));
    // The bytes must come back exactly as they went in, so a picture that was decoded and encoded
    // again on the way would fail.
    QCOMPARE(read->fieldByName(QStringLiteral("FOTO")).asBytes(), bytes);
    QCOMPARE(read->fieldByName(QStringLiteral("NOME_ARQUIVO_FOTO")).asString(), QStringLiteral("camera.jpg"));

    // Has to clear the picture and its file name together; a name left behind would describe a
    // picture that is gone.
    GatehouseDb::exec(MovementStatements::apagaFoto(), key);
    read = GatehouseDb::open(MovementStatements::leFoto(), key);
    QVERIFY(read->fieldByName(QStringLiteral("FOTO")).isNull());
    QVERIFY(read->fieldByName(QStringLiteral("NOME_ARQUIVO_FOTO")).isNull());
}

void TestMovementStatements::photoDecoding_data()
{
    // The format follows from the name alone: "bmp" anywhere in it, in any case, means bitmap, and
    // everything else, even an empty name, means JPEG. The content is not used to guess, so a
    // sound JPEG called "foto.bmp.jpg" is refused, as is a bitmap called "foto.jpg".
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("decodes");
    const QByteArray bitmap = picture("BMP");
    const QByteArray jpeg = picture("JPEG");
    QTest::newRow("bitmap") << "foto.bmp" << bitmap << true;
    QTest::newRow("BMP anywhere, any case") << "Fotobmp_antiga" << bitmap << true;
    QTest::newRow("JPEG") << "FOTO.JPG" << jpeg << true;
    QTest::newRow("no extension reads as JPEG") << "retrato" << jpeg << true;
    QTest::newRow("no name reads as JPEG") << "" << jpeg << true;
    QTest::newRow("BMP in the name wins") << "foto.bmp.jpg" << jpeg << false;
    QTest::newRow("bitmap named as JPEG") << "foto.jpg" << bitmap << false;
    QTest::newRow("not a picture") << "foto.jpg" << QByteArray("not a picture at all") << false;
    // A BMP file begins with a 14-byte file header, so 20 bytes end inside the information header
    // that follows, before any pixel.
    QTest::newRow("truncated bitmap") << "foto.bmp" << bitmap.left(20) << false;
    QTest::newRow("no bytes") << "foto.bmp" << QByteArray() << false;
}

void TestMovementStatements::photoDecoding()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, decodes);
    try {
        const QImage image = decodeMovementPhoto(bytes, fileName);
        // Reached only when decoding did not throw, so this fails the cases that should have been
        // refused. The catch below checks the opposite.
        QVERIFY(decodes);
        QCOMPARE(image.size(), QSize(8, 6));
    } catch (const kdb::Error &e) {
        QVERIFY2(!decodes, qPrintable(e.message()));
        // The message must quote the file name, so the user can tell which picture could not be
        // read.
        QVERIFY(e.message().contains(QLatin1Char('"') + fileName + QLatin1Char('"')));
    }
}

void TestMovementStatements::onePendingMovementPerPlate_data()
{
    // Every case uses plates of its own, because the movements it stores stay in the database and
    // a pending one would cause the next case to be refused for the wrong reason.
    QTest::addColumn<QString>("firstPlate");
    QTest::addColumn<bool>("firstLeft");
    QTest::addColumn<QString>("secondPlate");
    QTest::addColumn<double>("secondCompany");
    QTest::addColumn<bool>("refused");
    QTest::newRow("pending twice, blanks differ") << "IDX 0001" << false << "IDX0001" << 1.0 << true;
    // The rule covers the whole enterprise: a plate pending in company 1 cannot enter company 2
    // either.
    QTest::newRow("pending twice, other company") << "IDX0002" << false << "IDX0002" << 2.0 << true;
    QTest::newRow("pending twice, hyphen and blank differ") << "IDX-0006" << false << "IDX 0006" << 1.0 << true;
    QTest::newRow("the first has left") << "IDX0003" << true << "IDX 0003" << 1.0 << false;
    QTest::newRow("other plate") << "IDX0004" << false << "IDX0005" << 1.0 << false;
}

void TestMovementStatements::onePendingMovementPerPlate()
{
    QFETCH(QString, firstPlate);
    QFETCH(bool, firstLeft);
    QFETCH(QString, secondPlate);
    QFETCH(double, secondCompany);
    QFETCH(bool, refused);
    const QDateTime now = QDateTime::currentDateTime();
    // A null exit leaves the first movement pending; otherwise it left just now, which frees the
    // plate for the second.
    m_db->fixture().movement({.plate = firstPlate, .entry = now.addSecs(-3600), .exit = firstLeft ? now : QDateTime()});
    // Runs the insert statement directly, without a query and its cache, so the parameters carry
    // the field names that the update object would bind.
    const QueryParams second = {{QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), double(nextKey())},
                                {QStringLiteral("PLACA_VEICULO"), secondPlate},
                                {QStringLiteral("CODIGO_EMPRESA"), secondCompany},
                                {QStringLiteral("DATA_ENTRADA"), now}};
    try {
        GatehouseDb::exec(MovementStatements::insertStatement(), second);
        QVERIFY(!refused);
    } catch (const kdb::DatabaseError &e) {
        // If a case that should be stored is refused, the database's own message is printed as the
        // reason.
        QVERIFY2(refused, qPrintable(e.message()));
        QCOMPARE(readableMessage(e.message()), pendingPlateMessage);
    }
}

// Two workstations check the same plate, find nothing pending and store at the same moment:
// the database takes the first and refuses the second with the validation's own words.
void TestMovementStatements::racingWorkstationsStoreOnePendingMovement()
{
    const QString other = QStringLiteral("Guarita2");
    // Declared before the query that uses this connection. Locals are destroyed in reverse order,
    // so the query goes first and the connection after it.
    auto secondWorkstation = m_db->connect(other);
    // Both checks finish before either insert is applied, so each workstation sees the plate as
    // free. This is the gap that a check in the program alone cannot close.
    for (const QString &database : {QStringLiteral("Data_Base"), other}) {
        auto check = GatehouseDb::open(MovementStatements::movimentoAberto(),
                                       {{QStringLiteral("sequencial_controle_veiculo"), 0.0},
                                        {QStringLiteral("placa_veiculo"), QStringLiteral("RAC 0001")}},
                                       database);
        QVERIFY(check->isEmpty());
    }
    auto first = openStore(QStringLiteral("RAC0001"));
    auto second = openStore(QStringLiteral("RAC0001"), other);
    fillNewMovement(*first, nextKey(), QStringLiteral("RAC0001"));
    // Typed with a blank here and without one above, so the database must ignore the difference to
    // see the same plate.
    fillNewMovement(*second, nextKey(other), QStringLiteral("RAC 0001"));

    m_db->database().applyUpdates({first.get()});
    try {
        secondWorkstation->applyUpdates({second.get()});
        // Reached only if the second insert went through; QFAIL records the failure and leaves the
        // function.
        QFAIL("the second pending movement of the plate was stored");
    } catch (const kdb::DatabaseError &e) {
        QCOMPARE(readableMessage(e.message()), pendingPlateMessage);
    }
    QVERIFY(second->updatesPending()); // rolled back, kept for the user to correct
    QVERIFY(!secondWorkstation->inTransaction());
    // Strips blanks and hyphens from the stored plates, so that either spelling would be counted
    // and a second pending row could not hide behind its blank.
    QCOMPARE(stored(R"(select count(*) from kervo_pec.controle_veiculo
                        where replace(replace(placa_veiculo, ' ', ''), '-', '') = 'RAC0001' and data_saida is null)")
                 .toInteger(),
             1);
}

// Supplies main and runs the slots. The generated moc code is included after it because a class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMovementStatements)
#include "tst_movement_statements.moc"
