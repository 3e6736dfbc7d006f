// The database engine on a real enterprise database: connections, queries, fields, edit
// states and cached updates.
#include "enterprise/EnterpriseDb.h"
#include "tests/support/PgTestDatabase.h"
#include "tests/support/EnterpriseFixture.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/UpdateSql.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace kdb;

// QFETCH and addColumn carry Value inside a QVariant, which needs the type declared as a metatype.
// valueConversions_data has a column of this type.
Q_DECLARE_METATYPE(kdb::Value)

namespace {

// The tables of the tests that run on both databases, as PostgreSQL holds them.
const char *const PgItems = R"(
    CREATE TABLE "ITEM" ("CODIGO" numeric PRIMARY KEY, "NOME" varchar(40), "QUANDO" timestamp(0),
                         "FOTO" bytea, "OBS" text);
    INSERT INTO "ITEM" VALUES (1, 'Um', '2023-03-15 12:00', NULL, NULL),
                              (2, 'Dois', NULL, '\x0102', 'linha'), (3, NULL, '2023-03-16', NULL, NULL);
)";

// The account that initTestCase creates in the database file and params() logs in with.
// adoptsHandleOfSameSessionOnly expects this same text back from "select user".
const QString user = QStringLiteral("GUARITA");
const QString password = QStringLiteral("senha-de-teste-1");

// Runs SQL on a SQLite file through a connection of its own, apart from the engine's, for setup
// and for changes made behind a query's back. A failed check here returns from this helper and
// marks the running test failed, but the caller goes on to its next line.
void rawExec(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    // sqlite3_exec leaves err null on success, and the text it allocates on failure has to be
    // given back with sqlite3_free. The message is therefore copied first, and the check waits
    // until the handle is closed, because QVERIFY2 returns on failure.
    const QString msg = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(msg));
}

} // namespace

// Goes first in a test whose rows have a "database" column, before connect() needs the server. The
// do/while makes the macro a single statement and keeps the fetched variable in its own scope, so
// a test body cannot use "database" afterwards.
#define SKIP_POSTGRES_WITHOUT_SERVER()                                                                                 \
    do {                                                                                                               \
        QFETCH(QString, database);                                                                                     \
        if (database == u"postgres")                                                                                   \
            KERVO_REQUIRE_POSTGRES();                                                                                  \
    } while (false)

// Qt Test calls initTestCase once, then each private slot, running a slot once per row when a
// function of the same name plus "_data" supplies rows. The SQLite file and the PostgreSQL
// database are shared by the tests, so what one leaves behind the next one sees: ITEM has to keep
// its three rows, and tests that write use tables of their own, emptied at the start.
class TestEngine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set in initTestCase and read by params(), exec() and the tests that open the SQLite file
    // directly.
    QString m_path;
    std::unique_ptr<PgTestDatabase> m_pg;

    // The tests that run Oracle statements run them on SQLite and on PostgreSQL.
    static void databaseColumn()
    {
        // The row tags matter as much as the column: onPostgres() looks at the tag, while the skip
        // macro looks at the column value, so the two must agree.
        QTest::addColumn<QString>("database");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgres") << QStringLiteral("postgres");
    }

    // Decides from the tag of the current row. Outside a data-driven test the tag is null, and
    // with tags such as "commit of a transaction" the prefix does not match, so those tests run on
    // SQLite. The prefix test also accepts longer tags such as "postgres: NUL in a block".
    bool onPostgres() const
    {
        return QTest::currentDataTag() && QByteArray(QTest::currentDataTag()).startsWith("postgres");
    }

    // The same setup written for each database (PostgreSQL's names quoted upper case).
    void exec(const char *sqlite, const char *postgres)
    {
        // On a PostgreSQL row m_pg has to exist already, and connect() is what creates it, so
        // tests call connect() before exec().
        if (onPostgres())
            m_pg->exec(QString::fromUtf8(postgres));
        else
            rawExec(m_path, sqlite);
    }

    // Returns a fresh list each time, so callers can append a line with << without affecting other
    // tests. The password can be replaced to test a refused log-on.
    QStringList params(const QString &pw = password) const
    {
        return {QStringLiteral("SERVER NAME=") + m_path, QStringLiteral("USER NAME=") + user,
                QStringLiteral("PASSWORD=") + pw};
    }

    // A connection named Data_Base, logged in; the caller owns it. On a PostgreSQL row, to
    // a database of the test server holding the items.
    std::unique_ptr<Database> connect()
    {
        // Tests keep the result in a local declared before their Query objects, so the queries are
        // destroyed first and the connection last.
        auto db = std::make_unique<Database>();
        db->setDatabaseName(QStringLiteral("Data_Base"));
        if (onPostgres()) {
            // Created on the first PostgreSQL row and kept for the later ones. Tables made by one
            // test therefore still exist in the next, which is why the setups use CREATE TABLE IF
            // NOT EXISTS followed by DELETE.
            if (!m_pg)
                m_pg = std::make_unique<PgTestDatabase>(QString::fromUtf8(PgItems));
            db->setParams(m_pg->params().lines);
        } else {
            db->setParams(params());
        }
        db->open();
        return db;
    }

private slots:
    // Builds the file the SQLite tests share. The rows of ITEM spread the nulls: row 1 has a date
    // but no blob or memo, row 2 has both but no date, and row 3 has no name. Dates are stored as
    // day numbers with the time as a fraction, so 45000.5 is noon on 15 March 2023.
    void initTestCase()
    {
        m_path = m_dir.filePath(QStringLiteral("kervo.db"));
        enterprise::createDatabase(m_path, {{user, password}}, QStringLiteral("ROLE1"),
                                   enterprise::HashStrength::Minimal);
        rawExec(m_path,
                "CREATE TABLE ITEM (CODIGO NUMBER PRIMARY KEY, NOME VARCHAR2(40), QUANDO DATE, FOTO BLOB, OBS CLOB);"
                "INSERT INTO ITEM VALUES (1, 'Um', 45000.5, NULL, NULL);"
                "INSERT INTO ITEM VALUES (2, 'Dois', NULL, x'0102', 'linha');"
                "INSERT INTO ITEM VALUES (3, NULL, 45001, NULL, NULL);");
    }

    // Each row pairs connection lines that must be refused with text the error message must
    // contain. The files the rows name are made here, in the temporary folder, before
    // connectionErrors runs.
    void connectionErrors_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("fragment");
        const QString missing = m_dir.filePath(QStringLiteral("nao-existe.db"));
        const QString notDb = m_dir.filePath(QStringLiteral("texto.db"));
        QFile f(notDb);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Filled with 4096 bytes so that this is not the empty-file case below. The content lacks
        // the header a SQLite file starts with, so the expected fragment is SQLite's own wording.
        f.write(QByteArray(4096, 'x'));
        f.close();
        QTest::newRow("missing file") << QStringList{QStringLiteral("SERVER NAME=") + missing} << missing;
        QTest::newRow("not a database") << QStringList{QStringLiteral("SERVER NAME=") + notDb}
                                        << QStringLiteral("not a database");
        // A wrong password is reported with Oracle's error code even though the database is
        // SQLite. connectionErrors also checks that the rejected password does not appear in the
        // message.
        QTest::newRow("wrong password") << params(QStringLiteral("errada")) << QStringLiteral("ORA-01017");
        QTest::newRow("unknown driver") << (params() << QStringLiteral("DRIVER=DB2")) << QStringLiteral("DB2");
        // With no lines at all, the message has to name the setting that is absent.
        QTest::newRow("no database named") << QStringList{} << QStringLiteral("SERVER NAME");
        QTest::newRow("missing extension")
            << (params() << QStringLiteral("EXTENSION=/nao/existe.so")) << QStringLiteral("/nao/existe.so");
        // The extension is loaded from the engine's own folder only: the very same library
        // elsewhere, named by its path or by a path that climbs out, is not.
        const QString installed = EnterpriseFixture::extensionPath();
        const QString copy = m_dir.filePath(QFileInfo(installed).fileName());
        // QFile::copy does not overwrite an existing file, so an earlier copy is removed first.
        QFile::remove(copy);
        QVERIFY(QFile::copy(installed, copy));
        const QString outside = QStringLiteral("não está na pasta de instalação");
        QTest::newRow("extension outside the installation")
            << (params() << QStringLiteral("EXTENSION=") + copy) << outside;
        // relativeFilePath gives the way from the installed folder to the copy, so the line names
        // the same file as the row above but through a relative path.
        QTest::newRow("extension by a path that climbs out")
            << (params() << QStringLiteral("EXTENSION=") + QFileInfo(installed).dir().relativeFilePath(copy))
            << outside;
        const QString empty = m_dir.filePath(QStringLiteral("vazio.db"));
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement, leaving zero bytes. SQLite itself accepts such a file as a new, empty
        // database, so the refusal has to come from the engine.
        QFile(empty).open(QIODevice::WriteOnly);
        QTest::newRow("empty file")
            << QStringList{QStringLiteral("SERVER NAME=") + empty}
            << QStringLiteral("O arquivo %1 está vazio: não é um banco de dados da empresa").arg(empty);
        const QString other = m_dir.filePath(QStringLiteral("outro.db"));
        // A valid SQLite database with a table of its own but none of what createDatabase sets up,
        // so opening the file works and the refusal has to come from looking at its content.
        rawExec(other, "CREATE TABLE CLIENTE (ID INTEGER)");
        QTest::newRow("another database")
            << QStringList{QStringLiteral("SERVER NAME=") + other}
            << QStringLiteral("O arquivo %1 não é um banco de dados da empresa").arg(other);
        // The value must be a whole number on its own: a unit after the digits is refused instead
        // of being read as 5, and the message quotes the text as given.
        QTest::newRow("busy timeout not a number")
            << (params() << QStringLiteral("BUSY TIMEOUT=5s")) << QStringLiteral("BUSY TIMEOUT inválido: '5s'");
        QTest::newRow("busy timeout negative")
            << (params() << QStringLiteral("BUSY TIMEOUT=-1")) << QStringLiteral("BUSY TIMEOUT inválido: '-1'");
    }

    // Only ConnectionError is caught, so an exception of another type escapes and fails the test.
    // After the failure the object must report that it is not connected.
    void connectionErrors()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, fragment);
        Database db;
        db.setParams(lines);
        try {
            db.open();
            QFAIL("log-on should fail");
        } catch (const ConnectionError &e) {
            QVERIFY2(e.message().contains(fragment), qPrintable(e.message()));
            QVERIFY(!e.message().contains(QStringLiteral("errada")));
        }
        QVERIFY(!db.isConnected());
    }

    // A bare name is the installed library's, whatever the working folder holds.
    void extensionByNameResolvesInTheInstallation()
    {
        Database db;
        // fileName() strips the folder, so the line holds the library's bare name. The rows of
        // connectionErrors cover the same library named by a path outside the folder.
        db.setParams(params() << QStringLiteral("EXTENSION=") +
                                     QFileInfo(EnterpriseFixture::extensionPath()).fileName());
        db.open();
        QVERIFY(db.isConnected());
    }

    // Covers a Database that borrows the open connection of another one through setHandle(),
    // without parameters or an open() of its own. It can serve queries under its own name, and
    // closing it must not end the owner's connection.
    void adoptsHandleOfSameSessionOnly()
    {
        // Built by hand instead of with connect(), because that would take the name Data_Base,
        // which the borrowing object uses here.
        auto host = std::make_unique<Database>();
        host->setDatabaseName(QStringLiteral("HOST"));
        host->setParams(params());
        host->open();

        Database lib;
        lib.setDatabaseName(QStringLiteral("data_base")); // found without regard to case
        lib.setHandle(host->handle());
        // While it holds a borrowed handle, the object refuses new connection parameters.
        QVERIFY_THROWS_EXCEPTION(UsageError, lib.setParams({}));

        Query q(QStringLiteral("DATA_BASE"));
        q.setSql(QStringLiteral("select user u from dual"));
        q.open();
        // The user name is the one the host logged on with, which shows that the query runs in the
        // host's log-on, since lib was given no credentials.
        QCOMPARE(q.fieldByName(QStringLiteral("U")).asString(), user);

        lib.close(); // lets go only: the host's connection stays usable
        // Closing the Database also closes the queries open on it, even though the underlying
        // connection lives on.
        QVERIFY(!q.isOpen());
        Query hq(QStringLiteral("HOST"));
        hq.setSql(QStringLiteral("select count(*) n from item"));
        hq.open();
        QCOMPARE(hq.field(0).asInteger(), 3);

        // The same handle, still open, is offered to a Database that belongs to another Session,
        // and the adoption is refused.
        Session other(QStringLiteral("Other"));
        Database foreign(other);
        QVERIFY_THROWS_EXCEPTION(UsageError, foreign.setHandle(host->handle()));
    }

    void fieldsAreTyped_data() { databaseColumn(); }
    // Field types have to come out the same on both databases, for declared columns and for the
    // computed DOBRO, which has no declared type. The rows are then walked to check values, nulls
    // and the position at the end.
    void fieldsAreTyped()
    {
        SKIP_POSTGRES_WITHOUT_SERVER();
        auto db = connect();
        Query q;
        q.setSql(QStringList{QStringLiteral("select codigo, nome, quando, foto, obs, codigo * 2 dobro"),
                             QStringLiteral("  from item order by codigo")});
        q.open();
        QCOMPARE(q.recordCount(), 3);
        // Numeric columns are Float even when the stored values are whole numbers, as they are
        // here.
        QCOMPARE(q.fieldByName(QStringLiteral("codigo")).dataType(), FieldType::Float);
        QCOMPARE(q.fieldByName(QStringLiteral("NOME")).dataType(), FieldType::Text);
        QCOMPARE(q.fieldByName(QStringLiteral("QUANDO")).dataType(), FieldType::DateTime);
        QCOMPARE(q.fieldByName(QStringLiteral("FOTO")).dataType(), FieldType::Blob);
        QCOMPARE(q.fieldByName(QStringLiteral("OBS")).dataType(), FieldType::Memo);
        QCOMPARE(q.fieldByName(QStringLiteral("DOBRO")).dataType(), FieldType::Float);
        QCOMPARE(q.fieldByName(QStringLiteral("CODIGO")).value().kind(), Value::Kind::Float);
        QCOMPARE(q.fieldByName(QStringLiteral("QUANDO")).value().toQDateTime(),
                 QDateTime(QDate(2023, 3, 15), QTime(12, 0)));
        q.next();
        QCOMPARE(q.fieldByName(QStringLiteral("FOTO")).asBytes(), QByteArray("\x01\x02"));
        QVERIFY(q.fieldByName(QStringLiteral("QUANDO")).isNull());
        q.next();
        QVERIFY(q.fieldByName(QStringLiteral("NOME")).isNull());
        q.next();
        QVERIFY(q.eof());
        // Record numbers start at 0. Moving past the last of three rows sets eof() but leaves the
        // position on that last row, 2.
        QCOMPARE(q.recNo(), 2);
        QVERIFY_THROWS_EXCEPTION(UsageError, q.fieldByName(QStringLiteral("NAO_EXISTE")));
    }

    // A reopened query keeps its field objects (the screens hold them and their display
    // settings) while the columns stay the same, takes the new types its values show, and
    // builds new fields, duplicates renamed, when the statement names other columns.
    void reopenKeepsFieldsWhileColumnsStay_data() { databaseColumn(); }
    // Compares field addresses across close() and open(), because code that keeps a Field pointer
    // depends on the object staying the same.
    void reopenKeepsFieldsWhileColumnsStay()
    {
        SKIP_POSTGRES_WITHOUT_SERVER();
        auto db = connect();
        Query q;
        // Null at first (a type no value shows on SQLite), then a number.
        q.setSql(QStringLiteral("select codigo, decode(:k, 2, codigo) valor from item where codigo = 1"));
        // decode returns codigo when k is 2 and null otherwise, so k = 1 gives a null VALOR and k
        // = 2 gives 1 for the same row.
        q.setParam(QStringLiteral("k"), 1.0);
        q.open();
        Field *codigo = &q.fieldByName(QStringLiteral("CODIGO"));
        Field *valor = &q.fieldByName(QStringLiteral("VALOR"));
        codigo->displayLabel = QStringLiteral("Código");
        QVERIFY(valor->isNull());
        q.close();
        q.setParam(QStringLiteral("k"), 2.0);
        q.open();
        QCOMPARE(&q.fieldByName(QStringLiteral("CODIGO")), codigo);
        QCOMPARE(&q.fieldByName(QStringLiteral("VALOR")), valor);
        QCOMPARE(codigo->displayLabel, QStringLiteral("Código"));
        QCOMPARE(valor->dataType(), FieldType::Float);
        QCOMPARE(valor->asFloat(), 1.0);
        q.close();
        // The new statement drops VALOR, moves CODIGO to index 1 and repeats it. The first CODIGO
        // keeps its old object, and the repeated one gets a new field named CODIGO_1. The valor
        // pointer is not used from here on.
        q.setSql(QStringLiteral("select nome, codigo, codigo from item where codigo = 1"));
        q.open();
        QCOMPARE(q.fieldCount(), 3);
        QCOMPARE(&q.fieldByName(QStringLiteral("CODIGO")), codigo);
        QCOMPARE(codigo->index(), 1);
        QCOMPARE(q.field(2).fieldName(), QStringLiteral("CODIGO_1"));
        QCOMPARE(q.field(0).fieldName(), QStringLiteral("NOME"));
    }

    void parameters_data() { databaseColumn(); }
    void parameters()
    {
        SKIP_POSTGRES_WITHOUT_SERVER();
        auto db = connect();
        Query q;
        q.setSql(QStringLiteral("select :Nome a, :NOME b, :1 c, nvl(:vazio, 'nulo') d from dual"));
        // Names are reported in upper case, once each, in order of first appearance: :Nome and
        // :NOME are one parameter. A number such as :1 is a name like the others, and setParam()
        // finds names without regard to case.
        QCOMPARE(q.paramNames(), (QStringList{QStringLiteral("NOME"), QStringLiteral("1"), QStringLiteral("VAZIO")}));
        q.setParam(QStringLiteral("nome"), QStringLiteral("x"));
        q.setParam(QStringLiteral("1"), 5.0);
        q.setParam(QStringLiteral("VAZIO"), QString()); // empty text is null, as in Oracle
        q.open();
        QCOMPARE(q.field(0).asString(), QStringLiteral("x"));
        QCOMPARE(q.field(1).asString(), QStringLiteral("x"));
        QCOMPARE(q.field(2).asFloat(), 5.0);
        QCOMPARE(q.field(3).asString(), QStringLiteral("nulo"));
    }

    void cachedUpdatesThroughUpdateObject_data() { databaseColumn(); }
    // Takes one modify, one delete and one insert through the cache: post() and remove() change
    // only the query's own rows, and applyUpdates() then writes them with the statements of the
    // UpdateSql.
    void cachedUpdatesThroughUpdateObject()
    {
        SKIP_POSTGRES_WITHOUT_SERVER();
        auto db = connect();
        exec("CREATE TABLE IF NOT EXISTS CU (ID NUMBER PRIMARY KEY, NOME VARCHAR2(20));"
             "DELETE FROM CU; INSERT INTO CU VALUES (1,'a'); INSERT INTO CU VALUES (2,'b');",
             R"(CREATE TABLE IF NOT EXISTS "CU" ("ID" numeric PRIMARY KEY, "NOME" varchar(20));
                DELETE FROM "CU"; INSERT INTO "CU" VALUES (1, 'a'), (2, 'b');)");
        UpdateSql upd;
        // A parameter named after a field takes the field's current value, and one with the OLD_
        // prefix the value the row had when it was read. Here id is 10 and OLD_ID is 1, so the
        // update finds the stored row and changes its key.
        upd.modifySql = {QStringLiteral("update cu set id = :id, nome = :nome where id = :OLD_ID")};
        upd.insertSql = {QStringLiteral("insert into cu (id, nome) values (:id, :nome)")};
        upd.deleteSql = {QStringLiteral("delete from cu where id = :old_id")};
        Query q;
        q.setSql(QStringLiteral("select id, nome from cu order by id"));
        q.setCachedUpdates(true);
        // The query is given a pointer, so the UpdateSql is declared before it and outlives it.
        q.setUpdateObject(&upd);
        q.open();

        q.edit();
        QCOMPARE(q.state(), DataSetState::Edit);
        q.fieldByName(QStringLiteral("ID")).setValue(10.0); // key change: OLD_ID finds the row
        q.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("A"));
        QCOMPARE(q.fieldByName(QStringLiteral("ID")).oldValue().toDouble(), 1.0);
        q.post();
        q.next();
        q.remove();
        q.append();
        q.fieldByName(QStringLiteral("ID")).setValue(3.0);
        q.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("c"));
        q.post();
        QVERIFY(q.updatesPending());
        // Writes the pending changes of the listed queries. After success nothing is pending, so a
        // second call would not write the same changes again.
        db->applyUpdates({&q});
        QVERIFY(!q.updatesPending());

        Query check;
        check.setSql(QStringLiteral("select id || '=' || nome v from cu order by id"));
        check.open();
        QStringList rows;
        for (check.first(); !check.eof(); check.next())
            rows << check.field(0).asString();
        // Row 1 became 10=A, row 2 was deleted and 3=c was added. The order is numeric: sorted as
        // text, 10 would come before 3. On SQLite the NUMBER column stores 10.0 as the integer 10,
        // so the text has no decimal part.
        QCOMPARE(rows, (QStringList{QStringLiteral("3=c"), QStringLiteral("10=A")}));
    }

    void failedApplyRollsBackAndKeepsChanges_data() { databaseColumn(); }
    // The valid change comes first and the failing one second, so there is a completed write to
    // undo. Afterwards the database must be as before while the query still holds both edits,
    // which lets a user correct them and apply again.
    void failedApplyRollsBackAndKeepsChanges()
    {
        SKIP_POSTGRES_WITHOUT_SERVER();
        auto db = connect();
        exec("CREATE TABLE IF NOT EXISTS CU2 (ID NUMBER PRIMARY KEY, NOME VARCHAR2(20) NOT NULL);"
             "DELETE FROM CU2; INSERT INTO CU2 VALUES (1,'a'); INSERT INTO CU2 VALUES (2,'b');",
             R"(CREATE TABLE IF NOT EXISTS "CU2" ("ID" numeric PRIMARY KEY, "NOME" varchar(20) NOT NULL);
                DELETE FROM "CU2"; INSERT INTO "CU2" VALUES (1, 'a'), (2, 'b');)");
        UpdateSql upd;
        upd.modifySql = {QStringLiteral("update cu2 set nome = :nome where id = :old_id")};
        Query q;
        q.setSql(QStringLiteral("select id, nome from cu2 order by id"));
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        q.open();
        q.edit();
        q.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("novo"));
        q.post();
        q.next();
        q.edit();
        q.fieldByName(QStringLiteral("NOME")).clear(); // violates NOT NULL
        q.post();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db->applyUpdates({&q}));
        QVERIFY(q.updatesPending());
        QVERIFY(!db->inTransaction());
        Query check;
        check.setSql(QStringLiteral("select nome from cu2 where id = 1"));
        check.open();
        QCOMPARE(check.field(0).asString(), QStringLiteral("a")); // the first change was rolled back
        // Drops the cached edits and brings back the values as read, so the first row shows 'a'
        // again instead of 'novo'.
        q.cancelUpdates();
        q.first();
        QCOMPARE(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("a"));
    }

    void modifyOfVanishedRowFails_data() { databaseColumn(); }
    // An update that matches no row is no error to SQL itself, so the engine has to look at the
    // number of rows written and raise the error.
    void modifyOfVanishedRowFails()
    {
        SKIP_POSTGRES_WITHOUT_SERVER();
        auto db = connect();
        exec("CREATE TABLE IF NOT EXISTS CU3 (ID NUMBER PRIMARY KEY, NOME VARCHAR2(20));"
             "DELETE FROM CU3; INSERT INTO CU3 VALUES (1,'a');",
             R"(CREATE TABLE IF NOT EXISTS "CU3" ("ID" numeric PRIMARY KEY, "NOME" varchar(20));
                DELETE FROM "CU3"; INSERT INTO "CU3" VALUES (1, 'a');)");
        UpdateSql upd;
        upd.modifySql = {QStringLiteral("update cu3 set nome = :nome where id = :old_id")};
        Query q;
        q.setSql(QStringLiteral("select id, nome from cu3"));
        q.setCachedUpdates(true);
        q.setUpdateObject(&upd);
        q.open();
        // The row goes away after the query has read it. The query still holds its copy, so edit()
        // and post() succeed and the loss only shows when the update runs.
        exec("DELETE FROM CU3", R"(DELETE FROM "CU3")");
        q.edit();
        q.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("b"));
        q.post();
        try {
            db->applyUpdates({&q});
            QFAIL("a modify that writes no row must fail");
        } catch (const DatabaseError &e) {
            // The message has to tell the user that somebody else changed the data.
            QVERIFY(e.message().contains(QStringLiteral("outro usuário")));
        }
    }

    // Checks the order of the events around an insert and that an exception thrown in beforePost
    // stops the post. It has no data rows, so it runs on SQLite.
    void eventsMayAbort()
    {
        auto db = connect();
        Query q;
        q.setSql(QStringLiteral("select codigo, nome from item order by codigo"));
        q.setCachedUpdates(true);
        QStringList seen;
        // Runs before afterInsert and may fill in defaults. The value set here is already in the
        // field when insert() returns.
        q.onNewRecord = [&](Query &d) {
            seen << QStringLiteral("new");
            d.fieldByName(QStringLiteral("CODIGO")).setValue(99.0);
        };
        q.afterInsert = [&](Query &) { seen << QStringLiteral("afterInsert"); };
        q.beforePost = [&](Query &d) {
            seen << QStringLiteral("beforePost");
            if (d.fieldByName(QStringLiteral("NOME")).isNull())
                throw Error(QStringLiteral("Nome obrigatório"));
        };
        q.open();
        q.insert();
        // The row being inserted counts at once, before it is posted: three stored rows plus this
        // one. cancel() below takes it away again.
        QCOMPARE(q.recordCount(), 4);
        QCOMPARE(q.fieldByName(QStringLiteral("CODIGO")).asInteger(), 99);
        QVERIFY_THROWS_EXCEPTION(Error, q.post());
        QCOMPARE(q.state(), DataSetState::Insert); // still editing, values kept
        QCOMPARE(q.fieldByName(QStringLiteral("CODIGO")).asInteger(), 99);
        q.cancel();
        QCOMPARE(q.recordCount(), 3);
        QCOMPARE(seen,
                 (QStringList{QStringLiteral("new"), QStringLiteral("afterInsert"), QStringLiteral("beforePost")}));
    }

    void blocksRunAsOneUnit_data() { databaseColumn(); }
    // The second insert repeats the key 1 and fails. No transaction was started by the test, so
    // the count of 0 shows that the block undid its first insert by itself.
    void blocksRunAsOneUnit()
    {
        SKIP_POSTGRES_WITHOUT_SERVER();
        auto db = connect();
        exec("CREATE TABLE IF NOT EXISTS BLK (ID NUMBER PRIMARY KEY); DELETE FROM BLK;",
             R"(CREATE TABLE IF NOT EXISTS "BLK" ("ID" numeric PRIMARY KEY); DELETE FROM "BLK";)");
        Query q;
        q.setSql(QStringLiteral("BEGIN insert into blk values (1); insert into blk values (1); END;"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.execSql());
        q.setSql(QStringLiteral("select count(*) n from blk"));
        q.open();
        QCOMPARE(q.field(0).asInteger(), 0);
    }

    // A commit that fails (here a deferred foreign key, as a busy lock would) rolls back:
    // the connection is usable and a later write is never inside a stale transaction.
    void failedCommitLeavesNoTransaction_data()
    {
        QTest::addColumn<bool>("block");
        QTest::newRow("commit of a transaction") << false;
        QTest::newRow("end of a block outside a transaction") << true;
    }

    void failedCommitLeavesNoTransaction()
    {
        QFETCH(bool, block);
        auto db = connect();
        // The foreign key is deferred, so inserting a FILHO that points to the absent PAI 999
        // succeeds and the violation only comes up at commit. By default SQLite enforces foreign
        // keys only on connections that switch them on, so the test also depends on the engine's
        // connection doing so.
        rawExec(m_path, "CREATE TABLE IF NOT EXISTS PAI (ID NUMBER PRIMARY KEY);"
                        "CREATE TABLE IF NOT EXISTS FILHO (ID NUMBER PRIMARY KEY, PAI NUMBER "
                        "  REFERENCES PAI (ID) DEFERRABLE INITIALLY DEFERRED);"
                        "CREATE TABLE IF NOT EXISTS DEPOIS (ID NUMBER); DELETE FROM FILHO; DELETE FROM DEPOIS;");
        Query q;
        if (block) {
            q.setSql(QStringLiteral("BEGIN insert into filho values (1, 999); END;"));
            QVERIFY_THROWS_EXCEPTION(DatabaseError, q.execSql());
        } else {
            db->startTransaction();
            q.setSql(QStringLiteral("insert into filho values (1, 999)"));
            q.execSql();
            // When COMMIT fails on a deferred key, SQLite keeps the transaction open. Without a
            // rollback by the engine, the insert into DEPOIS below would join it and stay
            // invisible to other connections.
            QVERIFY_THROWS_EXCEPTION(DatabaseError, db->commit());
        }
        QVERIFY(!db->inTransaction());
        q.setSql(QStringLiteral("insert into depois values (1)"));
        q.execSql();
        // Another connection sees the later write at once: it was committed on its own.
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(m_path.toUtf8().constData(), &other), SQLITE_OK);
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(other, "SELECT (SELECT count(*) FROM DEPOIS), (SELECT count(*) FROM FILHO)", -1, &stmt,
                           nullptr);
        QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
        // Both counts are copied before the statement and connection are released, and compared
        // only afterwards, since a failing QCOMPARE returns at once and would skip the cleanup.
        const int later = sqlite3_column_int(stmt, 0);
        const int rolledBack = sqlite3_column_int(stmt, 1);
        sqlite3_finalize(stmt);
        sqlite3_close(other);
        QCOMPARE(later, 1);
        QCOMPARE(rolledBack, 0);
    }

    // Text the database would leave unread is refused before anything runs.
    void statementRunsWholeOrNotAtAll_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("sql");
        for (const char *database : {"sqlite", "postgres"}) {
            // Cut at the NUL, this would still be a complete statement, and it would delete all
            // three rows. The tag starts with the database name because onPostgres() reads it from
            // there.
            QTest::addRow("%s: NUL between conditions", database)
                << QString::fromLatin1(database)
                << QStringLiteral("delete from item where codigo > 0 ") + QChar(0) + QStringLiteral(" and codigo = 5");
            QTest::addRow("%s: NUL inside a literal", database)
                << QString::fromLatin1(database)
                << QStringLiteral("delete from item where codigo > 0 and nome <> 'a") + QChar(0) +
                       QStringLiteral("' and codigo = 5");
            // A block is split into statements by the engine, so it needs the check as well: cut
            // at the NUL it would lose the second condition and its END.
            QTest::addRow("%s: NUL in a block", database)
                << QString::fromLatin1(database)
                << QStringLiteral("BEGIN delete from item where codigo > 0 ") + QChar(0) +
                       QStringLiteral(" and codigo = 5; END;");
        }
    }

    void statementRunsWholeOrNotAtAll()
    {
        SKIP_POSTGRES_WITHOUT_SERVER();
        QFETCH(QString, sql);
        auto db = connect();
        Query q;
        q.setSql(sql);
        QVERIFY_THROWS_EXCEPTION(Error, q.execSql());
        QVERIFY(!db->inTransaction());
        q.setSql(QStringLiteral("select count(*) from item"));
        q.open();
        // All three rows are still there, so no shortened form of the delete was run.
        QCOMPARE(q.field(0).asInteger(), 3);
    }

    // Bound text either database would not keep as written is refused before it is sent,
    // with the same message on both.
    void unstorableTextIsRefused_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString nul = QStringLiteral("Texto com caractere nulo não pode ser gravado");
        const QString half =
            QStringLiteral("Texto com caractere Unicode inválido (metade de um par substituto) não pode ser gravado");
        for (const char *database : {"sqlite", "postgres"}) {
            const QString db = QString::fromLatin1(database);
            QTest::addRow("%s: NUL", database) << db << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << nul;
            // Characters beyond U+FFFF take two UTF-16 units, a high surrogate followed by a low
            // one. Here the high one is followed by a plain letter, so it stands for no character
            // and has no valid UTF-8 form.
            QTest::addRow("%s: lone high surrogate", database)
                << db << QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b") << half;
            QTest::addRow("%s: lone low surrogate at the end", database)
                << db << QStringLiteral("ab") + QChar(0xDE00) << half;
            // Both halves are present but reversed, so a check that only counted them would let
            // this through. The first is wrapped in a QString so that + joins text.
            QTest::addRow("%s: pair in the wrong order", database)
                << db << QString(QChar(0xDE00)) + QChar(0xD83D) << half;
        }
    }

    void unstorableTextIsRefused()
    {
        SKIP_POSTGRES_WITHOUT_SERVER();
        QFETCH(QString, text);
        QFETCH(QString, message);
        auto db = connect();
        Query q;
        q.setSql(QStringLiteral("update item set nome = :nome where codigo = 1"));
        q.setParam(QStringLiteral("nome"), text);
        try {
            q.execSql();
            QFAIL("the text must be refused");
        } catch (const ConversionError &e) {
            // The whole message is compared, not a fragment, which holds both databases to the
            // same wording. The row is then read back to show that the name is still the original.
            QCOMPARE(e.message(), message);
        }
        q.setSql(QStringLiteral("select nome from item where codigo = 1"));
        q.open();
        QCOMPARE(q.field(0).asString(), QStringLiteral("Um"));
    }

    void errorsCarryTheRawMessageAndCode()
    {
        auto db = connect();
        Query q;
        q.setSql(QStringLiteral("insert into item (codigo, nome) values (1, 'dup')"));
        try {
            q.execSql();
            QFAIL("duplicate key must fail");
        } catch (const DatabaseError &e) {
            // The code is SQLite's extended one, which tells a primary key violation from other
            // constraint failures. The plain SQLITE_CONSTRAINT would not.
            QCOMPARE(e.code(), SQLITE_CONSTRAINT_PRIMARYKEY);
            QVERIFY2(e.message().contains(QStringLiteral("UNIQUE constraint failed")), qPrintable(e.message()));
        }
    }

    // Each row gives a value with the text and the number it must convert to. Whole numbers print
    // without decimals, text keeps the comma it was written with yet still converts to a number,
    // and null gives empty text and zero.
    void valueConversions_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("integral float") << Value(1.0) << QStringLiteral("1") << 1.0;
        QTest::newRow("fraction") << Value(2.5) << QStringLiteral("2.5") << 2.5;
        QTest::newRow("decimal comma") << Value(QStringLiteral("1,5")) << QStringLiteral("1,5") << 1.5;
        QTest::newRow("null") << Value() << QString() << 0.0;
        // Dates convert to days counted from 30 December 1899. The next row shows the scale: 31
        // December 1899 is day 1, and 06:00 adds a quarter of a day, giving 1.25.
        QTest::newRow("date") << Value(QDate(2026, 12, 15)) << QStringLiteral("15/12/2026") << 46371.0;
        QTest::newRow("date-time") << Value(QDateTime(QDate(1899, 12, 31), QTime(6, 0)))
                                   << QStringLiteral("31/12/1899 06:00:00") << 1.25;
    }

    void valueConversions()
    {
        QFETCH(Value, value);
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(value.toString(), text);
        QCOMPARE(value.toDouble(), number);
    }

    // Text read from the database stays UTF-8 until asked for; it is still just text.
    void textFromTheDatabaseIsText()
    {
        const QByteArray utf8 = QStringLiteral("Ação 1,5").toUtf8();
        // The length is passed along with the pointer. The value has to compare equal to one built
        // from a QString even though the two were made from different encodings.
        const Value read = Value::fromUtf8(utf8.constData(), utf8.size());
        QCOMPARE(read.kind(), Value::Kind::Text);
        QVERIFY(read == Value(QStringLiteral("Ação 1,5")));
        QVERIFY(read != Value(QStringLiteral("Acao 1,5")));
        QCOMPARE(read.toString(), QStringLiteral("Ação 1,5"));
        // Conversion to a number also works straight from UTF-8 text, and it accepts surrounding
        // spaces and a decimal comma.
        const QByteArray number = QByteArrayLiteral(" 2,25 ");
        QCOMPARE(Value::fromUtf8(number.constData(), number.size()).toDouble(), 2.25);
    }

    void badConversionsThrow()
    {
        QVERIFY_THROWS_EXCEPTION(ConversionError, Value(QStringLiteral("abc")).toDouble());
        // The format fits but February has no day 31, so the date is refused instead of rolling
        // over into March. The next check shows that the day comes first: 01/02/2026 is 1
        // February.
        QVERIFY_THROWS_EXCEPTION(ConversionError, parseShortDateTime(QStringLiteral("31/02/2026")));
        QCOMPARE(parseShortDateTime(QStringLiteral("01/02/2026 10:30")).toQDateTime(),
                 QDateTime(QDate(2026, 2, 1), QTime(10, 30)));
    }
};

// Supplies main() with a QCoreApplication, so the tests run without a display. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
