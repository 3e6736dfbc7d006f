// The enterprise extension on a fresh database, through raw SQLite connections.
#include "db/DayNumber.h"
#include "tests/support/EnterpriseFixture.h"
#include "enterprise/SqliteError.h"

#include <QScopeGuard>
#include <QtTest>

#include <sqlite3.h>

#include <functional>

using enterprise::SqliteConnection;
using enterprise::SqliteError;

namespace {

// The database's message when the action fails, a null text when it succeeds.
QString failure(const std::function<void()> &action)
{
    // Only SqliteError is turned into text; another exception passes through and fails the test.
    // Callers that must tell success from an empty message test for a null text.
    try {
        action();
    } catch (const SqliteError &e) {
        return e.message();
    }
    return QString();
}

// The same message is expected for a wrong password and an unknown user, so the refusal does not
// tell which of the two was wrong.
const QString kInvalidLogon = QStringLiteral("ORA-01017: invalid username/password; logon denied");

} // namespace

// The tests share one fixture database, filled in initTestCase(), and open their own connections:
// logOn() gives one with the fixture's user logged on, openConnection() one with nobody. Two
// connections side by side show what belongs to a session and what to the database. As the data
// outlive a test, those that change a setting or a description put it back.
class TestEnterpriseExtension : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void logOn_data();
    void logOn();
    void permissaoEmpresa_data();
    void permissaoEmpresa();
    void mensagemErro_data();
    void mensagemErro();
    void mensagemErroWhenBusy();
    void sequences();
    void sequenceValueOnlyWhenStored();
    void sysdateFollowsClockOffset_data();
    void sysdateFollowsClockOffset();
    void sessionTableIsPrivate();
    void packageStateIsPerConnection_data();
    void packageStateIsPerConnection();
    void accountingFailureLeavesInconsistencies();
    void descricaoEquipamento_data();
    void descricaoEquipamento();
    void descricaoEquipamentoFollowsChanges();
    void viewsCarryDeclaredTypes_data();
    void viewsCarryDeclaredTypes();
    void driverLookup_data();
    void driverLookup();

private:
    std::unique_ptr<EnterpriseFixture> m_fx;
};

void TestEnterpriseExtension::initTestCase()
{
    m_fx = std::make_unique<EnterpriseFixture>();
    m_fx->company(1, QStringLiteral("Frigorífico Sul"));
    m_fx->company(2, QStringLiteral("Frigorífico Norte"));
    // Each of the two users gets a different company, so the permission cases have a permitted and
    // a refused company for both.
    m_fx->permit(m_fx->user(), 1);
    m_fx->addUser(QStringLiteral("outro"), QStringLiteral("senha do outro"));
    m_fx->permit(QStringLiteral("OUTRO"), 2);
    // Brand, model and type are left to the fixture's defaults, which the description cases expect
    // to be VOLVO, FH 540 and CAVALO MECÂNICO.
    m_fx->vehicle({.code = 10, .plate = QStringLiteral("ABC 1234")});
    // Null brand and model leave only the type to describe this vehicle.
    m_fx->vehicle({.code = 11,
                   .plate = QStringLiteral("XYZ1D23"),
                   .brand = QString(),
                   .model = QString(),
                   .type = QStringLiteral("CARRETA BOIADEIRA")});
    m_fx->movement({.key = 1, .plate = QStringLiteral("ABC1234"), .vehicle = 10});
    m_fx->weighing({.id = 1, .movement = 1});
}

void TestEnterpriseExtension::logOn_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("rightPassword");
    QTest::addColumn<QString>("loggedOn"); // empty: refused

    QTest::newRow("right password") << QStringLiteral("KERVO_TESTE") << true << QStringLiteral("KERVO_TESTE");
    // Blanks around the name and its case do not matter; ora_user() then gives the name trimmed
    // and in capitals.
    QTest::newRow("user in lower case") << QStringLiteral(" kervo_teste ") << true << QStringLiteral("KERVO_TESTE");
    QTest::newRow("wrong password") << QStringLiteral("KERVO_TESTE") << false << QString();
    // The password is the fixture user's valid one, so only the name can cause the refusal.
    QTest::newRow("unknown user") << QStringLiteral("NINGUEM") << true << QString();
}

void TestEnterpriseExtension::logOn()
{
    QFETCH(QString, user);
    QFETCH(bool, rightPassword);
    QFETCH(QString, loggedOn);
    // This connection already has a user logged on, which is what makes the check after a refused
    // log-on meaningful.
    auto db = m_fx->logOn();
    const QString password = rightPassword ? m_fx->password() : m_fx->password() + QLatin1Char('x');

    const QString error = failure([&] { db->scalar(QStringLiteral("SELECT ora_logon(?1, ?2)"), {user, password}); });

    // QCOMPARE treats a null and an empty text as equal, so the null that failure() gives on
    // success matches here.
    QCOMPARE(error, loggedOn.isEmpty() ? kInvalidLogon : QString());
    // A refused log-on leaves no user behind, not even the one logged on before.
    QCOMPARE(db->scalar(QStringLiteral("SELECT ora_user()")).toString(), loggedOn);
}

void TestEnterpriseExtension::permissaoEmpresa_data()
{
    QTest::addColumn<QString>("user"); // empty: not logged on
    QTest::addColumn<QString>("password");
    QTest::addColumn<QVariant>("company");
    QTest::addColumn<int>("expected");

    const QString outro = QStringLiteral("OUTRO");
    const QString outroPassword = QStringLiteral("senha do outro");
    // "*" stands for the fixture's own user, whom logOn() logs on; other names go through
    // ora_logon with the password given in the row.
    QTest::newRow("permitted") << QStringLiteral("*") << QString() << QVariant(1) << 1;
    // The code may arrive as 1.0 and must still find company 1.
    QTest::newRow("code as a float") << QStringLiteral("*") << QString() << QVariant(1.0) << 1;
    QTest::newRow("not permitted") << QStringLiteral("*") << QString() << QVariant(2) << 0;
    QTest::newRow("no such company") << QStringLiteral("*") << QString() << QVariant(99) << 0;
    QTest::newRow("null company") << QStringLiteral("*") << QString() << QVariant() << 0;
    QTest::newRow("other user, other company") << outro << outroPassword << QVariant(2) << 1;
    QTest::newRow("other user, not permitted") << outro << outroPassword << QVariant(1) << 0;
    QTest::newRow("not logged on") << QString() << QString() << QVariant(1) << 0;
}

void TestEnterpriseExtension::permissaoEmpresa()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QVariant, company);
    QFETCH(int, expected);
    // Starts with nobody logged on. The "*" rows replace this connection, and a row with an empty
    // user keeps it as it is.
    auto db = m_fx->openConnection();
    if (user == QLatin1String("*"))
        db = m_fx->logOn();
    else if (!user.isEmpty())
        db->scalar(QStringLiteral("SELECT ora_logon(?1, ?2)"), {user, password});

    const QVariant allowed = db->scalar(QStringLiteral(R"(SELECT "KERVO.PERMISSAO_EMPRESA"(?1))"), {company});

    QCOMPARE(allowed.toInt(), expected);
}

void TestEnterpriseExtension::mensagemErro_data()
{
    // SQLite's own texts, or "=" and the text of an error that only a server connection can
    // give; the writes users run into are tst_packages' cases, on both databases.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message");

    // The final S makes the table name one that does not exist, so SQLite fails with a text of its
    // own, which must come back unchanged.
    QTest::newRow("any other error keeps its text") << QStringLiteral(R"(SELECT * FROM "KERVO_PEC.CONTROLE_VEICULOS")")
                                                    << QStringLiteral("no such table: KERVO_PEC.CONTROLE_VEICULOS");
    QTest::newRow("connection lost") << QStringLiteral("=ORA-03113: end-of-file on communication channel")
                                     << QStringLiteral("A conexão com o banco de dados foi perdida.\n"
                                                       "Feche o sistema e entre novamente.");
}

void TestEnterpriseExtension::mensagemErro()
{
    QFETCH(QString, statement);
    QFETCH(QString, message);
    auto db = m_fx->logOn();
    // After "=" the rest of the text is itself the raw error; otherwise the statement is run and
    // its failure is the raw error.
    const QString raw =
        statement.startsWith(QLatin1Char('=')) ? statement.mid(1) : failure([&] { db->exec(statement); });
    // A null text means the statement succeeded, and there would be no error to translate.
    QVERIFY2(!raw.isNull(), "the statement should have failed");

    const QVariant readable = db->scalar(QStringLiteral(R"(SELECT "KERVO.PKG_ERRO.MENSAGEM_ERRO"(?1))"), {raw});

    QCOMPARE(readable.toString(), message);
}

void TestEnterpriseExtension::mensagemErroWhenBusy()
{
    auto writer = m_fx->logOn();
    auto db = m_fx->logOn();
    // Without a wait the blocked update fails at once, and the test does not have to sit out a
    // timeout.
    db->setBusyTimeout(0);
    // BEGIN IMMEDIATE takes the write lock without changing a row, which is enough to block the
    // other connection.
    writer->exec(QStringLiteral("BEGIN IMMEDIATE"));
    const QString raw =
        failure([&] { db->exec(QStringLiteral(R"(UPDATE "KERVO_PEC.CONTROLE_VEICULO" SET DESTINO = 'X')")); });
    // The lock goes before the message is asked for and before the checks, which may leave the
    // test early.
    writer->exec(QStringLiteral("ROLLBACK"));

    const QString readable =
        db->scalar(QStringLiteral(R"(SELECT "KERVO.PKG_ERRO.MENSAGEM_ERRO"(?1))"), {raw}).toString();

    QCOMPARE(raw, QStringLiteral("database is locked"));
    QCOMPARE(readable, QStringLiteral("O banco de dados está ocupado por outro usuário.\n"
                                      "Aguarde alguns instantes e tente novamente."));
}

void TestEnterpriseExtension::sequences()
{
    const QString nextval = QStringLiteral("SELECT ora_nextval(?1)");
    const QString currval = QStringLiteral("SELECT ora_currval(?1)");
    const QString sequence = QStringLiteral("KERVO_PEC.SQ_CONTROLE_VEICULO");
    auto a = m_fx->logOn();
    auto b = m_fx->logOn();

    // The sequence is shared by the tests, so its starting value is not assumed and the later
    // draws are compared with this one. If it is 5, connection a draws 5 and 6 and b draws 7,
    // while CURRVAL in a is still 6.
    const qint64 first = a->scalar(nextval, {sequence}).toLongLong();
    // Sequence names are trimmed and matched without regard to case.
    QCOMPARE(a->scalar(nextval, {QStringLiteral(" kervo_pec.sq_controle_veiculo ")}).toLongLong(), first + 1);
    QCOMPARE(b->scalar(nextval, {sequence}).toLongLong(), first + 2);
    // CURRVAL is the session's own last value.
    QCOMPARE(a->scalar(currval, {sequence}).toLongLong(), first + 1);
    // A new connection has drawn nothing yet, although the sequence itself has already moved on.
    QCOMPARE(failure([&] { m_fx->logOn()->scalar(currval, {sequence}); }),
             QStringLiteral("ORA-08002: sequence KERVO_PEC.SQ_CONTROLE_VEICULO.CURRVAL is not yet "
                            "defined in this session"));
    // For CURRVAL an unknown name must give this error and not the one about a value not yet
    // drawn.
    const QString unknown = QStringLiteral("KERVO_PEC.SQ_NAO_EXISTE");
    QCOMPARE(failure([&] { a->scalar(nextval, {unknown}); }), QStringLiteral("ORA-02289: sequence does not exist"));
    QCOMPARE(failure([&] { a->scalar(currval, {unknown}); }), QStringLiteral("ORA-02289: sequence does not exist"));
}

// In rollback-journal mode a reader blocks the commit of a draw made outside a
// transaction: the draw fails instead of handing out a value that is then rolled back
// and handed out again.
void TestEnterpriseExtension::sequenceValueOnlyWhenStored()
{
    const QString nextval = QStringLiteral("SELECT ora_nextval(?1)");
    const QString sequence = QStringLiteral("KERVO_PEC.SQ_CONTROLE_VEICULO");
    // The other tests leave the database in WAL mode, where a reader does not block a writer and
    // the failure could not be produced.
    m_fx->db().exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    // Runs on every way out, a failed comparison included, so the following tests get WAL mode
    // back.
    const auto restore = qScopeGuard([&] { m_fx->db().exec(QStringLiteral("PRAGMA journal_mode = WAL")); });
    {
        // Both connections end with this block, before the guard switches the journal mode, so
        // they hold no lock against the switch.
        auto reader = m_fx->logOn();
        auto drawer = m_fx->logOn();
        drawer->setBusyTimeout(50);
        const qint64 before = drawer->scalar(nextval, {sequence}).toLongLong();
        // BEGIN alone locks nothing; the SELECT takes the shared lock, and the open transaction
        // keeps it until COMMIT.
        reader->exec(QStringLiteral(R"(BEGIN; SELECT count(*) FROM "KERVO.SEQUENCIA";)"));
        const QString blocked = failure([&] { drawer->scalar(nextval, {sequence}); });
        reader->exec(QStringLiteral("COMMIT"));
        QCOMPARE(blocked, QStringLiteral("sequence KERVO_PEC.SQ_CONTROLE_VEICULO: the next value could "
                                         "not be stored (database is locked)"));
        // If the earlier draw gave 5, the failed one must leave no trace and this one gives 6: no
        // value skipped and none repeated.
        QCOMPARE(drawer->scalar(nextval, {sequence}).toLongLong(), before + 1);
    }
}

void TestEnterpriseExtension::sysdateFollowsClockOffset_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::newRow("none") << qint64(0);
    // The extra five seconds make the offset 10805 s, so an offset cut to whole hours or minutes
    // would be noticed.
    QTest::newRow("server three hours ahead") << qint64(3 * 3600 + 5);
    QTest::newRow("server two days behind") << qint64(-2 * 86400);
}

void TestEnterpriseExtension::sysdateFollowsClockOffset()
{
    QFETCH(qint64, offset);
    auto db = m_fx->logOn();
    // The setting changes under an open connection, as a clock test would change it.
    m_fx->setClockOffset(offset);

    // The server's time is bracketed by two local readings moved by the same offset, so the time
    // the call takes does not matter.
    const QDateTime before = QDateTime::currentDateTime().addSecs(offset);
    const double sysdate = db->scalar(QStringLiteral("SELECT ora_sysdate()")).toDouble();
    const QDateTime after = QDateTime::currentDateTime().addSecs(offset);
    // Set back before the checks, because a failed one leaves the test and the next tests would
    // inherit the offset.
    m_fx->setClockOffset(0);

    // SYSDATE is a day number, so multiplying by 86400 gives seconds; the tolerance covers the
    // rounding of the day fraction.
    const double seconds = sysdate * 86400.0;
    QVERIFY2(qAbs(seconds - std::round(seconds)) < 1e-3, "SYSDATE carries whole seconds");
    const QDateTime server = kdb::dateTimeOfDayNumber(sysdate);
    // Dropping the fraction can put SYSDATE up to a second before the first reading: called at
    // 10:00:00.7 it gives 10:00:00. Hence the second allowed below and none above.
    QVERIFY2(server >= before.addSecs(-1) && server <= after,
             qPrintable(server.toString(Qt::ISODate) + QLatin1String(" not near ") + before.toString(Qt::ISODate)));
}

void TestEnterpriseExtension::sessionTableIsPrivate()
{
    auto a = m_fx->logOn();
    auto b = m_fx->logOn();
    a->exec(QStringLiteral(R"(INSERT INTO "KERVO.KERVO_SESSION" (NAME, C_VALUE, N_VALUE)
                              VALUES ('*BDE*LANGUAGE', '2', 1))"));

    // The same unqualified name must reach a different table in each connection: the row written
    // by a is not visible to b.
    const QString count = QStringLiteral(R"(SELECT count(*) FROM "KERVO.KERVO_SESSION")");
    QCOMPARE(a->scalar(count).toInt(), 1);
    QCOMPARE(b->scalar(count).toInt(), 0);
    // The main schema's catalogue must not list the table, so it is not stored in the database
    // file.
    QCOMPARE(
        m_fx->db()
            .scalar(QStringLiteral(R"(SELECT count(*) FROM main.sqlite_master WHERE name = 'KERVO.KERVO_SESSION')"))
            .toInt(),
        0);
}

void TestEnterpriseExtension::packageStateIsPerConnection_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QVariant>("value");

    // One variable name gives both functions: EMPRESA makes SET_EMPRESA and GET_EMPRESA.
    const auto row = [](const char *name, const char *variable, const QVariant &value) {
        QTest::newRow(name) << QStringLiteral("KERVO.PKG_KERVO.SET_%1").arg(QLatin1String(variable))
                            << QStringLiteral("KERVO.PKG_KERVO.GET_%1").arg(QLatin1String(variable)) << value;
    };
    row("current company", "EMPRESA", 7);
    row("company code as a float", "EMPRESA", 3.0);
    row("no insert", "NO_INSERT", 1);
    row("no update", "NO_UPDATE", 1);
    row("no delete", "NO_DELETE", 0);
}

void TestEnterpriseExtension::packageStateIsPerConnection()
{
    QFETCH(QString, setter);
    QFETCH(QString, getter);
    QFETCH(QVariant, value);
    const QString set = QStringLiteral(R"(SELECT "%1"(?1))").arg(setter);
    const QString get = QStringLiteral(R"(SELECT "%1"())").arg(getter);
    auto a = m_fx->logOn();
    auto b = m_fx->logOn();

    QVERIFY(a->scalar(get).isNull()); // unset until the host sets it
    a->scalar(set, {value});

    // Compared as numbers, so it does not matter whether the value comes back as an integer or a
    // float.
    QCOMPARE(a->scalar(get).toDouble(), value.toDouble());
    QVERIFY(b->scalar(get).isNull());
    // Setting null returns the variable to its unset state.
    a->scalar(set, {QVariant()});
    QVERIFY(a->scalar(get).isNull());
}

void TestEnterpriseExtension::accountingFailureLeavesInconsistencies()
{
    const QString post = QStringLiteral(R"(SELECT "KERVO_FIS.PKG_CONTABIL.CONTABILIZA"(?1, ?2, ?3, ?4, ?5, ?6))");
    const QString record = QStringLiteral(R"(SELECT "KERVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"())");
    const QString reset = QStringLiteral(R"(SELECT "KERVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"())");
    const QString rows = QStringLiteral(R"(SELECT count(*) FROM "KERVO_FIS.INCONSISTENCIA_CONTABILIZACAO")");
    auto a = m_fx->logOn();
    auto b = m_fx->logOn();
    // Longer than the 250 characters the report cuts to, so the full text and the cut one can be
    // told apart.
    const QString longText = QString(300, QLatin1Char('d'));

    // The posting is expected to fail. Its error goes back to the caller, while the details stay
    // pending in the session until GRAVA_INCONSISTENCIA writes them to the table.
    const QString error = failure([&] {
        a->scalar(post, {1, QDate(2024, 5, 2), 10, QStringLiteral("NF-E"), QStringLiteral("1234"),
                         QStringLiteral("Conta contábil não encontrada")});
    });
    // Dated one day before the first failure, so the report, ordered by date, must show this later
    // call first.
    failure([&] {
        a->scalar(post, {1, QDate(2024, 5, 1), 11, QStringLiteral("CT-E"), QStringLiteral("99"), longText});
    });
    // Session b records first and must write nothing, as the two failures belong to a.
    b->scalar(record);
    QCOMPARE(a->scalar(rows).toInt(), 0); // another session has nothing pending
    a->scalar(record);
    a->scalar(record); // recording empties the pending list

    QVERIFY2(error.contains(QLatin1String("CTB_ONLINE")), qPrintable(error));
    QCOMPARE(a->scalar(rows).toInt(), 2);
    // The cut description follows the table's own columns: column 5 is the whole 300-character
    // text and column 6 its first 250.
    auto report = a->prepare(QStringLiteral(
        R"(SELECT I.*, substr(I.DESCRICAO_ERRO, 1, 250) DESCRICAO
             FROM "KERVO_FIS.INCONSISTENCIA_CONTABILIZACAO" I ORDER BY I.DATA, I.ESPECIE)"));
    QVERIFY(report.step());
    QCOMPARE(report.column(3).toString(), QStringLiteral("CT-E"));
    QCOMPARE(report.column(6).toString().size(), 250);
    QCOMPARE(report.column(5).toString(), longText);

    // With the table emptied, a new failure is made pending and then discarded by
    // ZERA_INCONSISTENCIA, so the recording after it must find nothing to write.
    a->exec(QStringLiteral(R"(DELETE FROM "KERVO_FIS.INCONSISTENCIA_CONTABILIZACAO")"));
    failure([&] { a->scalar(post, {1, QDate(2024, 5, 3), 12, QString(), QString(), QString()}); });
    a->scalar(reset);
    a->scalar(record);
    QCOMPARE(a->scalar(rows).toInt(), 0);
}

void TestEnterpriseExtension::descricaoEquipamento_data()
{
    QTest::addColumn<QVariant>("code");
    QTest::addColumn<QVariant>("description");

    QTest::newRow("brand, model and type")
        << QVariant(10) << QVariant(QStringLiteral("VOLVO FH 540 - CAVALO MECÂNICO"));
    QTest::newRow("code as a float") << QVariant(10.0) << QVariant(QStringLiteral("VOLVO FH 540 - CAVALO MECÂNICO"));
    // Without brand and model the description has no leading " - " either.
    QTest::newRow("type only") << QVariant(11) << QVariant(QStringLiteral("CARRETA BOIADEIRA"));
    QTest::newRow("unknown code") << QVariant(12) << QVariant();
    QTest::newRow("null code") << QVariant() << QVariant();
}

void TestEnterpriseExtension::descricaoEquipamento()
{
    QFETCH(QVariant, code);
    QFETCH(QVariant, description);
    auto db = m_fx->logOn();

    const QVariant actual = db->scalar(QStringLiteral(R"(SELECT "KERVO_FRO.DESCRICAO_EQUIPAMENTO"(?1))"), {code});

    // Null is compared separately because toString() gives an empty text for it, and an unknown
    // code must yield null, not an empty description.
    QCOMPARE(actual.isNull(), description.isNull());
    QCOMPARE(actual.toString(), description.toString());
}

// The descriptions a connection has read follow every change: another connection's commit,
// its own writes, and a rollback of its own transaction.
void TestEnterpriseExtension::descricaoEquipamentoFollowsChanges()
{
    auto a = m_fx->logOn();
    auto &other = m_fx->db();
    // Statements that read a table, as the list does.
    const QString read = QStringLiteral(R"(SELECT "KERVO_FRO.DESCRICAO_EQUIPAMENTO"(CODIGO_EQUIPAMENTO)
                                             FROM "KERVO_FRO.EQUIPAMENTO" WHERE CODIGO_EQUIPAMENTO = 10)");
    // The type and brand are reached through vehicle 10, so the test does not need to know their
    // codes. Both updates go through scalar() because it binds the parameter.
    const QString setType = QStringLiteral(R"(UPDATE "KERVO_FRO.TIPO_EQUIPAMENTO" SET DESCRICAO_TIPO = ?1
        WHERE CODIGO_TIPO_EQUIPAMENTO = (SELECT CODIGO_TIPO_EQUIPAMENTO FROM "KERVO_FRO.EQUIPAMENTO"
                                          WHERE CODIGO_EQUIPAMENTO = 10))");
    const QString setBrand = QStringLiteral(R"(UPDATE "KERVO_FRO.MARCA" SET DESCRICAO_MARCA = ?1
        WHERE CODIGO_MARCA = (SELECT MO.CODIGO_MARCA FROM "KERVO_FRO.MODELO" MO
                                JOIN "KERVO_FRO.EQUIPAMENTO" E ON E.CODIGO_MODELO = MO.CODIGO_MODELO
                               WHERE E.CODIGO_EQUIPAMENTO = 10))");
    // The fixture is shared, so vehicle 10 gets back the type and brand that
    // descricaoEquipamento() expects, also when a comparison fails halfway.
    const auto restore = qScopeGuard([&] {
        other.scalar(setType, {QStringLiteral("CAVALO MECÂNICO")});
        other.scalar(setBrand, {QStringLiteral("VOLVO")});
    });
    // Read twice before anything changes: the repeated answer must equal the first, and connection
    // a has then already read the description the next steps alter.
    QCOMPARE(a->scalar(read).toString(), QStringLiteral("VOLVO FH 540 - CAVALO MECÂNICO"));
    QCOMPARE(a->scalar(read).toString(), QStringLiteral("VOLVO FH 540 - CAVALO MECÂNICO"));

    // A change committed by the other connection, outside a transaction of a's.
    other.scalar(setType, {QStringLiteral("CAVALO")});
    QCOMPARE(a->scalar(read).toString(), QStringLiteral("VOLVO FH 540 - CAVALO"));

    a->scalar(setBrand, {QStringLiteral("SCANIA")});
    QCOMPARE(a->scalar(read).toString(), QStringLiteral("SCANIA FH 540 - CAVALO"));

    // Inside the transaction a sees its own uncommitted brand; after the rollback MERCEDES must
    // not linger and SCANIA, written before BEGIN, is the current one again.
    a->exec(QStringLiteral("BEGIN"));
    a->scalar(setBrand, {QStringLiteral("MERCEDES")});
    QCOMPARE(a->scalar(read).toString(), QStringLiteral("MERCEDES FH 540 - CAVALO"));
    a->exec(QStringLiteral("ROLLBACK"));
    QCOMPARE(a->scalar(read).toString(), QStringLiteral("SCANIA FH 540 - CAVALO"));
    // Unlike the statement used so far, this one names no table itself, and must still give the
    // current description.
    QCOMPARE(a->scalar(QStringLiteral(R"(SELECT "KERVO_FRO.DESCRICAO_EQUIPAMENTO"(10))")).toString(),
             QStringLiteral("SCANIA FH 540 - CAVALO"));

    // Many vehicles in one statement, each its own description.
    QCOMPARE(
        a->scalar(QStringLiteral(R"(SELECT group_concat(coalesce("KERVO_FRO.DESCRICAO_EQUIPAMENTO"(value), '-'), '|')
                                        FROM json_each('[10, 11, 12, 10, 11]')
                                       WHERE EXISTS (SELECT 1 FROM "KERVO_FRO.EQUIPAMENTO"))"))
            .toString(),
        QStringLiteral("SCANIA FH 540 - CAVALO|CARRETA BOIADEIRA|-|SCANIA FH 540 - CAVALO|CARRETA BOIADEIRA"));
}

void TestEnterpriseExtension::viewsCarryDeclaredTypes_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type");

    QTest::newRow("equipment write-off") << "KERVO_FRO.V_EQUIPAMENTO"
                                         << "DATA_BAIXA"
                                         << "DATE";
    QTest::newRow("equipment code") << "KERVO_FRO.V_EQUIPAMENTO"
                                    << "CODIGO_EQUIPAMENTO"
                                    << "NUMBER";
    QTest::newRow("equipment type") << "KERVO_FRO.V_EQUIPAMENTO"
                                    << "DESCRICAO_TIPO"
                                    << "VARCHAR2(40)";
    QTest::newRow("employee photo") << "KERVO_RH.V_FUNCIONARIO_ATIVO"
                                    << "FOTO"
                                    << "BLOB";
    QTest::newRow("entity name") << "KERVO_VEN.V_ENTIDADE"
                                 << "NOME"
                                 << "VARCHAR2(100)";
}

void TestEnterpriseExtension::viewsCarryDeclaredTypes()
{
    QFETCH(QString, view);
    QFETCH(QString, column);
    QFETCH(QString, type);
    // The view's name contains a dot and is quoted as one identifier; the column goes in bare.
    const QByteArray sql = QStringLiteral(R"(SELECT %1 FROM "%2")").arg(column, view).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // Preparing is enough, as the declared type belongs to the statement and not to a row. SQLite
    // reports one only for a column that leads straight back to a table column; for an expression
    // the pointer is null and the text would be empty.
    QCOMPARE(sqlite3_prepare_v2(m_fx->db().handle(), sql.constData(), -1, &stmt, nullptr), SQLITE_OK);
    // The text belongs to the statement, so it is copied before sqlite3_finalize() frees it.
    const QString declared = QString::fromUtf8(sqlite3_column_decltype(stmt, 0));
    sqlite3_finalize(stmt);
    QCOMPARE(declared, type);
}

void TestEnterpriseExtension::driverLookup_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("found");

    QTest::newRow("active driver") << 501 << true;
    QTest::newRow("employee who does not drive") << 502 << false;
    QTest::newRow("dismissed driver") << 503 << false;
}

void TestEnterpriseExtension::driverLookup()
{
    QFETCH(int, code);
    QFETCH(bool, found);
    // The test runs once per data row, and only the first run finds the table empty and adds the
    // three employees; the later ones reuse them.
    if (m_fx->db().scalar(QStringLiteral(R"(SELECT count(*) FROM "KERVO_RH.FUNCIONARIO")")).toInt() == 0) {
        // The photograph only has to come back byte for byte; it is not decoded here.
        m_fx->driver({.code = 501,
                      .name = QStringLiteral("JOSÉ DA SILVA"),
                      .photo = QByteArray("BM..."),
                      .photoFile = QStringLiteral("JOSE.BMP")});
        // Added as a plain employee, she has no type 7 relationship, so the look-up's entity type
        // filter leaves her out.
        m_fx->employee({.code = 502, .name = QStringLiteral("MARIA SOUZA")});
        // He is a driver but no longer active, so V_FUNCIONARIO_ATIVO leaves him out.
        m_fx->driver({.code = 503, .name = QStringLiteral("PEDRO ALVES"), .active = false});
    }
    auto db = m_fx->logOn();
    // The gatehouse's driver look-up, with its joins as the translator writes them.
    auto lookup = db->prepare(QStringLiteral(
        R"(SELECT E.NOME, F.FOTO, F.NOME_ARQUIVO_FOTO
             FROM "KERVO_VEN.V_ENTIDADE" E, "KERVO_RH.V_FUNCIONARIO_ATIVO" F,
                  "KERVO_VEN.RELACIONAMENTO_ENTIDADE" R, "KERVO_VEN.TIPO_ENTIDADE" T
            WHERE T.ID_TIPO_ENTIDADE = R.ID_TIPO_ENTIDADE
              AND R.ID_ENTIDADE = E.ID_ENTIDADE
              AND F.ID_ENTIDADE = E.ID_ENTIDADE
              AND T.CODIGO_TIPO_ENTIDADE IN (7)
              AND F.CODIGO_FUNCIONARIO = ?1)"));
    lookup.bind(1, code);

    // step() is false when there is no row, so the look-up reports an employee who may not drive
    // by returning nothing; the columns are read only when there is a row.
    QCOMPARE(lookup.step(), found);
    if (found) {
        QCOMPARE(lookup.column(0).toString(), QStringLiteral("JOSÉ DA SILVA"));
        QCOMPARE(lookup.column(1).toByteArray(), QByteArray("BM..."));
        QCOMPARE(lookup.column(2).toString(), QStringLiteral("JOSE.BMP"));
    }
}

QTEST_GUILESS_MAIN(TestEnterpriseExtension)
#include "tst_extension.moc"
