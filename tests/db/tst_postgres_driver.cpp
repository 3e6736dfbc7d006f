// The engine's PostgreSQL driver against a fresh database of the test server: log-on errors,
// conflict kinds, transactions, refused text, value types and rows streamed.
#include "tests/support/PgTestDatabase.h"

#include "db/Cursor.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Driver.h"
#include "db/PostgresRuntime.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QFile>
#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own interface (sanitizer/allocator_interface.h, not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace kdb;

namespace {

// The quoted upper-case names must be written exactly so in direct PostgreSQL text, as in "K"."T",
// while the statements sent through Query say k.t. The two tables check keys at different moments:
// a second equal ID in T fails at its insert, but one in U passes and fails only when the
// transaction commits.
const char *const Tables = R"(
    CREATE SCHEMA "K";
    CREATE TABLE "K"."T" ("ID" numeric PRIMARY KEY, "NOME" varchar(40), "D" timestamp(0),
                          "FOTO" bytea, "OBS" text);
    CREATE TABLE "K"."U" ("ID" numeric, CONSTRAINT u_id UNIQUE ("ID") DEFERRABLE INITIALLY DEFERRED);
)";

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer freed memory waits in quarantine and the resident set grows with
// it; the allocator's count of live bytes says what is held.
qint64 heldKiB()
{
    // Divided to KiB so that both variants of heldKiB return the same unit.
    return qint64(__sanitizer_get_current_allocated_bytes() / 1024);
}
#else
// The resident set of the process, in KiB.
qint64 heldKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Files under /proc report a size of zero, so the text is read whole and then split.
    for (const QByteArray &line : status.readAll().split('\n')) {
        // For "VmRSS:   12345 kB", dropping the six characters of the label and trimming leaves
        // "12345 kB", whose first word is the number.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}
#endif

// A database of the engine, named for the test, on the test server.
class Connected
{
public:
    // Query finds its database by name, so the name given here is what count and exec use to reach
    // this connection. The name and the parameters are set before open, which needs them.
    explicit Connected(const PgTestDatabase &pg, const QString &name = QStringLiteral("PG_TESTE"))
    {
        db.setDatabaseName(name);
        db.setParams(pg.params().lines);
        db.open();
    }
    Database db;

    // Reads the first column of the first row, so the statement must return one, as count(*) does
    // even for an empty table. The result is a double, which is why the tests compare with 1.0 and
    // not 1.
    double count(const QString &oracleSql)
    {
        Query q(db.databaseName());
        q.setSql(oracleSql);
        q.open();
        return q.field(0).asFloat();
    }
    // Parameter names are given without the colon and in upper case: {"ID", 1} fills :id. An error
    // from execSql passes through to the test, which checks its type.
    void exec(const QString &oracleSql, const QList<std::pair<QString, Value>> &params = {})
    {
        Query q(db.databaseName());
        q.setSql(oracleSql);
        for (const auto &[name, value] : params)
            q.setParam(name, value);
        q.execSql();
    }
};

} // namespace

class TestPostgresDriver : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and again before each data row, so the
    // requirement is checked every time.
    void init() { KERVO_REQUIRE_POSTGRES(); }
    void wrongPasswordIsAClearErrorWithoutThePassword();
    void databaseWithoutTheRuntimeNamesTheCommand();
    void takenKeyIsAUniqueViolation();
    void failedCommitLeavesNoTransaction();
    void blockRunsAsOneUnit();
    void nulAndSecondStatementRefused();
    void valuesKeepTheirTypes();
    void largeResultIsStreamed();
    void anotherStatementWhileRowsStream();
    void sessionSettingsAndUser();
    void keptSettingOutlivesTheRollback_data();
    void keptSettingOutlivesTheRollback();
};

void TestPostgresDriver::wrongPasswordIsAClearErrorWithoutThePassword()
{
    PgTestDatabase pg;
    // Roles belong to the whole server, not to one database. A failed check below returns at once
    // and skips the clean-up, so a role left by an earlier run is dropped first.
    pg.exec(QStringLiteral("DROP ROLE IF EXISTS kdb_login_test; "
                           "CREATE ROLE kdb_login_test LOGIN PASSWORD 'Certa-123'"));
    ConnectionParameters params = pg.params();
    params.set(QStringLiteral("USER NAME"), QStringLiteral("kdb_login_test"));
    const QString wrong = QStringLiteral("Senha-Errada-987");
    params.set(QStringLiteral("PASSWORD"), wrong);
    // A server that trusts every log-on accepts the wrong password and throws nothing. The flag
    // tells that case apart, and the test is then skipped once the role is gone.
    bool refused = false;
    try {
        openPostgresConnection(params);
    } catch (const ConnectionError &e) {
        refused = true;
        QVERIFY2(!e.message().contains(wrong), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("Não foi possível conectar")), qPrintable(e.message()));
        // The server words its part of the message in its own language, so English or Portuguese
        // is accepted.
        QVERIFY2(e.message().contains(QStringLiteral("password authentication failed")) ||
                     e.message().contains(QStringLiteral("autenticação")),
                 qPrintable(e.message()));
    }
    // DROP ROLE fails while the role still owns objects or holds privileges here, so those are
    // dropped first.
    pg.exec(QStringLiteral("DROP OWNED BY kdb_login_test; DROP ROLE kdb_login_test"));
    if (!refused)
        QSKIP("the test server trusts every log-on (no password authentication to check)");
}

void TestPostgresDriver::databaseWithoutTheRuntimeNamesTheCommand()
{
    PgTestDatabase pg;
    pg.exec(QStringLiteral("DROP SCHEMA ora CASCADE"));
    try {
        openPostgresConnection(pg.params());
        QFAIL("connected to a database without the runtime");
    } catch (const ConnectionError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("esquema ora")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("kervo-demo --postgres")), qPrintable(e.message()));
    }
    // The second case has the schema in place but reports version 0, so finding the schema is not
    // enough for the connection to be accepted.
    pg.exec(kdb::postgresRuntimeSql());
    pg.exec(QStringLiteral("CREATE OR REPLACE FUNCTION ora.runtime_version() RETURNS integer "
                           "LANGUAGE sql AS 'SELECT 0'"));
    QVERIFY_THROWS_EXCEPTION(ConnectionError, openPostgresConnection(pg.params()));
}

void TestPostgresDriver::takenKeyIsAUniqueViolation()
{
    PgTestDatabase pg(QString::fromUtf8(Tables));
    Connected c(pg);
    c.exec(QStringLiteral("insert into k.t (id, nome) values (1, 'um')"));
    try {
        c.exec(QStringLiteral("insert into k.t (id, nome) values (:id, 'dois')"), {{"ID", 1}});
        QFAIL("a taken key was stored");
    } catch (const UniqueViolation &e) {
        // 23505 is PostgreSQL's code for a unique violation; unlike the message, it does not
        // change with the server's language.
        QCOMPARE(e.sqlState(), QStringLiteral("23505"));
        QVERIFY2(e.message().contains(QStringLiteral("duplicate key")) ||
                     e.message().contains(QStringLiteral("duplicada")),
                 qPrintable(e.message()));
    }
    // Besides counting the one row kept, this shows that the connection still takes statements
    // after the error.
    QCOMPARE(c.count(QStringLiteral("select count(*) from k.t")), 1.0);
}

// A commit that fails leaves the connection outside any transaction, and a commit of a
// transaction that had already failed is an error, not a silent rollback.
void TestPostgresDriver::failedCommitLeavesNoTransaction()
{
    PgTestDatabase pg(QString::fromUtf8(Tables));
    Connected c(pg);
    {
        Transaction tx(c.db);
        // Both inserts succeed because u_id is deferred, so the duplicate comes to light only
        // inside commit.
        c.exec(QStringLiteral("insert into k.u (id) values (1)"));
        c.exec(QStringLiteral("insert into k.u (id) values (1)")); // checked at commit
        QVERIFY(c.db.inTransaction());
        QVERIFY_THROWS_EXCEPTION(UniqueViolation, tx.commit());
        QVERIFY(!c.db.inTransaction());
    }
    QCOMPARE(c.count(QStringLiteral("select count(*) from k.u")), 0.0);

    // Here the key of T is checked at once, so the second insert fails and PostgreSQL marks the
    // whole transaction as failed.
    c.db.startTransaction();
    c.exec(QStringLiteral("insert into k.t (id) values (5)"));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, c.exec(QStringLiteral("insert into k.t (id) values (5)")));
    try {
        // PostgreSQL answers COMMIT of a failed transaction with a rollback and no error. The
        // driver has to turn that into an exception, with 25P02, the code for a failed
        // transaction.
        c.db.commit();
        QFAIL("a failed transaction was reported as committed");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.sqlState(), QStringLiteral("25P02"));
    }
    QVERIFY(!c.db.inTransaction());
    // The first insert of 5 had succeeded, yet it is undone along with the rest.
    QCOMPARE(c.count(QStringLiteral("select count(*) from k.t")), 0.0);
}

// BEGIN … END runs all or nothing, alone or inside the caller's transaction.
void TestPostgresDriver::blockRunsAsOneUnit()
{
    PgTestDatabase pg(QString::fromUtf8(Tables));
    Connected c(pg);
    const QString block =
        QStringLiteral("BEGIN insert into k.t (id) values (:a); insert into k.t (id) values (:b); END;");
    // With both parameters 1, the first insert succeeds and the second hits its key. The count of
    // 0 shows that the first was undone too.
    QVERIFY_THROWS_EXCEPTION(UniqueViolation, c.exec(block, {{"A", 1}, {"B", 1}}));
    QVERIFY(!c.db.inTransaction());
    QCOMPARE(c.count(QStringLiteral("select count(*) from k.t")), 0.0);
    {
        Transaction tx(c.db);
        c.exec(QStringLiteral("insert into k.t (id) values (7)"));
        // An error normally makes PostgreSQL refuse everything until the rollback. Here only the
        // block may be undone: row 7 must survive and the next block must still run.
        QVERIFY_THROWS_EXCEPTION(UniqueViolation, c.exec(block, {{"A", 8}, {"B", 8}}));
        c.exec(block, {{"A", 9}, {"B", 10}});
        tx.commit();
    }
    QCOMPARE(c.count(QStringLiteral("select count(*) from k.t where id in (7, 9, 10)")), 3.0);
    // The count above finds 7, 9 and 10; the same total without a filter shows that no 8 was left
    // behind.
    QCOMPARE(c.count(QStringLiteral("select count(*) from k.t")), 3.0);
}

void TestPostgresDriver::nulAndSecondStatementRefused()
{
    PgTestDatabase pg(QString::fromUtf8(Tables) + QStringLiteral(R"(INSERT INTO "K"."T" ("ID") VALUES (1), (2);)"));
    auto connection = openPostgresConnection(pg.params());
    // Text handed on as a C string ends at the NUL. Cut there, this statement would delete both
    // rows (ID > 0), whereas the full condition matches neither.
    const QString nul =
        QStringLiteral("DELETE FROM \"K\".\"T\" WHERE \"ID\" > 0 ") + QChar(0) + QStringLiteral(" AND \"ID\" = 5");
    QVERIFY_THROWS_EXCEPTION(UsageError, connection->prepare(nul)->step());
    QVERIFY_THROWS_EXCEPTION(UsageError, connection->execute(nul));
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             connection->prepare(QStringLiteral("DELETE FROM \"K\".\"T\"; SELECT 1"))->step());
    auto text = connection->prepare(QStringLiteral("SELECT $1::text"));
    QVERIFY_THROWS_EXCEPTION(ConversionError,
                             text->bind(1, Value(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))));
    auto count = connection->prepare(QStringLiteral("SELECT count(*) FROM \"K\".\"T\""));
    QVERIFY(count->step());
    // Both rows are still there, so none of the refused deletes ran, not even the first half of
    // the two-statement text.
    QCOMPARE(count->column(0).toDouble(), 2.0);
}

void TestPostgresDriver::valuesKeepTheirTypes()
{
    PgTestDatabase pg(QString::fromUtf8(Tables));
    Connected c(pg);
    // Whole seconds, since the column is timestamp(0) and would round a fraction away.
    const QDateTime when(QDate(2024, 3, 15), QTime(18, 30, 5));
    // The length is given because the first byte is zero, where a plain C string would end.
    const QByteArray photo("\x00\x01\xff\x7f", 4);
    c.exec(QStringLiteral("insert into k.t (id, nome, d, foto, obs) values (:id, :nome, :d, :foto, :obs)"),
           {{"ID", Value(2.5)},
            {"NOME", Value(QStringLiteral("João"))},
            {"D", Value(when)},
            {"FOTO", Value(photo)},
            {"OBS", Value(QString())}});
    Query q(c.db.databaseName());
    // Date arithmetic counts in days, as in Oracle: d + 0.5 is twelve hours later, 16 March
    // 06:30:05, and 15 March at midnight less 1 March gives 14.
    q.setSql(QStringLiteral("select id, nome, d, foto, obs, d + 0.5 meio_dia, trunc(d) - to_date('01/03/2024', "
                            "'DD/MM/YYYY') dias from k.t"));
    q.open();
    QCOMPARE(q.field(0).asFloat(), 2.5);
    QCOMPARE(q.field(1).asString(), QStringLiteral("João"));
    QCOMPARE(q.field(2).dataType(), FieldType::DateTime);
    QCOMPARE(q.field(2).value().toQDateTime(), when);
    QCOMPARE(q.field(3).dataType(), FieldType::Blob);
    QCOMPARE(q.field(3).value().toBytes(), photo);
    QVERIFY(q.field(4).isNull()); // Oracle keeps no empty text
    QCOMPARE(q.field(5).value().toQDateTime(), when.addSecs(qint64(12) * 3600));
    QCOMPARE(q.field(6).asFloat(), 14.0);
}

// The view generates its rows when read, so nothing is stored. Each TEXTO is one x and 199 y's.
const char *const ManyRows = R"(
    CREATE SCHEMA "K";
    CREATE VIEW "K"."MUITAS" AS
      SELECT n::numeric AS "N", rpad('x', 200, 'y')::varchar(200) AS "TEXTO" FROM generate_series(1, 400000) n;
)";

// kervo-sql exports any number of rows in little memory: the driver holds one row at a time.
void TestPostgresDriver::largeResultIsStreamed()
{
    PgTestDatabase pg(QString::fromUtf8(ManyRows));
    Connected c(pg);
    const auto noParams = [](const QString &) { return Value(); };
    // A short run first, so that what the first query allocates once counts in the starting figure
    // and not as growth.
    Cursor warmUp(c.db, QStringLiteral("select n, texto from k.muitas where n <= 10"), noParams);
    while (warmUp.next()) {
    }
    const qint64 before = heldKiB();
    // 400 000 rows of 200 characters: some 80 MB and more, were the result held whole.
    Cursor cursor(c.db, QStringLiteral("select n, texto from k.muitas"), noParams);
    qint64 rows = 0;
    double sum = 0;
    qint64 peak = before;
    while (cursor.next()) {
        ++rows;
        sum += cursor.value(0).toDouble();
        // Sampled while rows are still arriving, eight times in all, since memory held during the
        // read could be gone by its end.
        if (rows % 50000 == 0)
            peak = std::max(peak, heldKiB());
    }
    QCOMPARE(rows, qint64(400000));
    // The sum of 1 to n is n(n + 1) / 2, here 80 000 200 000, which a double holds exactly. A row
    // lost and another repeated would keep the count but normally change the sum.
    QCOMPARE(sum, 400000.0 * 400001.0 / 2);
    QVERIFY2(peak - before < qint64(20) * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(peak - before)));
}

// A statement run while another's rows are still being read: the first keeps the rest of
// its rows, and both give all of theirs.
void TestPostgresDriver::anotherStatementWhileRowsStream()
{
    PgTestDatabase pg(QString::fromUtf8(ManyRows));
    Connected c(pg);
    Cursor cursor(c.db, QStringLiteral("select n from k.muitas where n <= 1000 order by n"),
                  [](const QString &) { return Value(); });
    double sum = 0;
    // The limit is tested before next is called. The other way round, the eleventh row would be
    // fetched and never added.
    for (int i = 0; i < 10 && cursor.next(); ++i)
        sum += cursor.value(0).toDouble();
    QCOMPARE(c.count(QStringLiteral("select count(*) from k.muitas where n <= 5")), 5.0);
    while (cursor.next())
        sum += cursor.value(0).toDouble();
    // The first ten rows give 55 and the other 990 must give 500 445, making 500 500.
    QCOMPARE(sum, 1000.0 * 1001.0 / 2);
}

// Dates typed as the users type them compare as dates; USER and the connection's user name
// are the log-on name in upper case.
void TestPostgresDriver::sessionSettingsAndUser()
{
    PgTestDatabase pg(QString::fromUtf8(Tables) +
                      QStringLiteral(R"(INSERT INTO "K"."T" ("ID", "D") VALUES (1, '2024-03-10 08:00');)"));
    auto connection = openPostgresConnection(pg.params());
    const QString user = pg.params().value(QStringLiteral("USER NAME")).toUpper();
    QCOMPARE(connection->userName(), user);
    QCOMPARE(connection->dialect(), Dialect::Postgres);
    Connected c(pg);
    // The text must be read day first: as month first it would mean 3 October and match nothing.
    // trunc takes off the 08:00.
    QCOMPARE(c.count(QStringLiteral("select count(*) from k.t where trunc(d) = '10/03/2024'")), 1.0);
    Query q(c.db.databaseName());
    q.setSql(QStringLiteral("select user, sysdate - trunc(sysdate) from dual"));
    q.open();
    QCOMPARE(q.field(0).asString(), user);
    // The time since midnight as a fraction of a day, so at least 0 and below 1.
    QVERIFY(q.field(1).asFloat() >= 0 && q.field(1).asFloat() < 1);
    QVERIFY(!c.db.inTransaction());
    c.db.startTransaction();
    QVERIFY(c.db.inTransaction());
    c.db.rollback();
    QVERIFY(!c.db.inTransaction());
}

// A routine that raises names a setting to keep in its error's detail; the rollback the
// error brings undoes the setting, and the driver sets it again once no transaction is open.
const char *const Raising = R"(
    CREATE FUNCTION falha(p_nome text, p_valor text) RETURNS integer LANGUAGE plpgsql AS $$
    BEGIN
        PERFORM set_config(p_nome, p_valor, false);
        RAISE EXCEPTION USING MESSAGE = 'ORA-20900: recusado',
            DETAIL = 'ora-keep-setting:' || p_nome || '=' || p_valor;
    END $$;
)";

void TestPostgresDriver::keptSettingOutlivesTheRollback_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("inTransaction");
    QTest::addColumn<bool>("kept");
    // The detail has the form name=value, and this value holds an equals sign, a line break and
    // accented letters. It comes back whole only if the split is at the first equals sign.
    const QString value = QStringLiteral("[{\"descricao\": \"a=b\"}]\nsegunda linha ção");
    QTest::newRow("alone") << "kervo.pendentes" << value << false << true;
    QTest::newRow("in a transaction") << "kervo.pendentes" << value << true << true;
    // The two server settings, search_path and role, must go back to their old value although the
    // routine names them in the same way.
    QTest::newRow("server setting") << "search_path"
                                    << "k" << false << false;
    QTest::newRow("role") << "role"
                          << "pg_monitor" << true << false;
}

void TestPostgresDriver::keptSettingOutlivesTheRollback()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(bool, inTransaction);
    QFETCH(bool, kept);
    PgTestDatabase pg(QString::fromUtf8(Raising));
    auto connection = openPostgresConnection(pg.params());
    // The second argument, true, makes current_setting return null for a setting not yet defined,
    // instead of raising an error.
    auto read = [&] {
        auto q = connection->prepare(QStringLiteral("SELECT current_setting($1, true)"));
        q->bind(1, Value(name));
        q->step();
        return q->column(0).toString();
    };
    const QString before = read();
    if (inTransaction)
        connection->execute(QStringLiteral("BEGIN"));
    auto raising = connection->prepare(QStringLiteral("SELECT falha($1, $2)"));
    raising->bind(1, Value(name));
    raising->bind(2, Value(value));
    try {
        raising->step();
        QFAIL("the routine did not raise");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.message(), QStringLiteral("ORA-20900: recusado")); // the detail is not shown
    }
    // The error does not close a transaction opened by the caller: it stays open, though failed,
    // until the ROLLBACK below.
    QCOMPARE(connection->inTransaction(), inTransaction);
    // A failed transaction refuses further statements, so both setting the value again and reading
    // it have to wait for this.
    if (inTransaction)
        connection->execute(QStringLiteral("ROLLBACK"));
    QCOMPARE(read(), kept ? value : before);
    // Kept once: a later rollback does not bring it back again.
    if (kept) {
        // The last argument, false, makes the change last for the session. The empty transaction
        // that follows would bring the value back if the driver still remembered it.
        auto clear = connection->prepare(QStringLiteral("SELECT set_config($1, '', false)"));
        clear->bind(1, Value(name));
        clear->step();
        connection->execute(QStringLiteral("BEGIN"));
        connection->execute(QStringLiteral("ROLLBACK"));
        QCOMPARE(read(), QString());
    }
}

QTEST_GUILESS_MAIN(TestPostgresDriver)
#include "tst_postgres_driver.moc"
