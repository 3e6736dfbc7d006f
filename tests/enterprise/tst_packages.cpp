// The enterprise packages as the programs reach them, through the engine, with one table of
// cases for both databases: the readable error messages of what the users' writes run into,
// and the role taken with its password. What only one database says (its raw message
// texts) stays in that database's own test.
#include "tests/support/TestEnterprise.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Driver.h"
#include "db/EnterpriseRole.h"
#include "db/Query.h"

#include <QtTest>

#include <memory>

// Drives the enterprise packages through kdb::Database and kdb::Query, so the same rows run on
// whichever engine the fixture offers. One connection, opened in initTestCase with the role
// enabled, serves the message cases: a failing write gives the raw text, the transaction is
// undone, and the package function then translates that text. The role cases open a connection of
// their own for each row, because a role once taken would stay with the session. Queries find
// their connection by database name, so that database must be open and alive while they run.
class TestPackages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readableMessage_data();
    void readableMessage();
    void role_data();
    void role();

private:
    std::unique_ptr<kdb::Database> logOn(const QString &name);
    QString readable(const QString &raw);

    // Declared before m_db so that it is destroyed after it: members go in reverse order, and the
    // connection must not outlive its test enterprise.
    std::unique_ptr<TestEnterprise> m_fx;
    std::unique_ptr<kdb::Database> m_db;
};

void TestPackages::initTestCase()
{
    KERVO_REQUIRE_TEST_DATABASE();
    m_fx = makeTestEnterprise();
    m_fx->company(1, QStringLiteral("Frigorífico Sul"));
    m_fx->permit(m_fx->user(), 1);
    m_fx->vehicle({.code = 10, .plate = QStringLiteral("ABC 1234")});
    m_fx->movement({.key = 1, .plate = QStringLiteral("ABC1234"), .vehicle = 10});
    // This weighing is what makes deleting movement 1 fail, and movement 1 itself is the row that
    // the duplicate key and the too-long updates run into.
    m_fx->weighing({.id = 1, .movement = 1});
    m_db = logOn(QStringLiteral("Packages"));
    QString rolePassword = m_fx->rolePassword();
    kdb::enableEnterpriseRole(*m_db, rolePassword);
}

std::unique_ptr<kdb::Database> TestPackages::logOn(const QString &name)
{
    auto db = std::make_unique<kdb::Database>();
    // The name is the handle that kdb::Query takes. "Packages" and "Role" differ because the first
    // stays open while the second is in use.
    db->setDatabaseName(name);
    db->setParams(m_fx->logOnParams());
    db->open();
    return db;
}

QString TestPackages::readable(const QString &raw)
{
    kdb::Query q(m_db->databaseName());
    q.setSql(QStringLiteral("select kervo.pkg_erro.mensagem_erro(:texto) from dual"));
    // Passed as a parameter because raw messages contain quotes of their own, which would end a
    // literal in the statement.
    q.setParam(QStringLiteral("texto"), raw);
    q.open();
    return q.field(0).asString();
}

void TestPackages::readableMessage_data()
{
    // Statements that must run, then the one that must fail, in a transaction undone after.
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("message");

    // %2 takes a whole SQL literal with its quotes, so a row can also pass a bare null: arg(501)
    // and arg("null") give "values (501, null)".
    const QString insert = QStringLiteral("insert into kervo_pec.controle_veiculo "
                                          "(sequencial_controle_veiculo, placa_veiculo) values (%1, %2)");
    const QString parentMissing =
        QStringLiteral("Não é possível gravar: o registro faz referência a um cadastro que não existe, "
                       "ou existem registros que dependem dele.");
    QTest::newRow("duplicate key") << QStringList{insert.arg(1).arg(QStringLiteral("'DEF5678'"))}
                                   << QStringLiteral("Registro duplicado: já existe um registro com o mesmo valor em "
                                                     "SEQUENCIAL_CONTROLE_VEICULO.");
    // The first insert must succeed. The second has the same plate once the blank is dropped, and
    // neither has an exit date.
    QTest::newRow("pending plate, blanks aside")
        << QStringList{insert.arg(600).arg(QStringLiteral("'PND 0001'")),
                       insert.arg(601).arg(QStringLiteral("'PND0001'"))}
        << QStringLiteral("Já existe um veículo cadastrado com esta mesma placa, que ainda não possui "
                          "Data de Saída! Por favor, verifique!");
    // Only company 1 was created, so code 99 has no parent row.
    QTest::newRow("missing company") << QStringList{QStringLiteral(
                                            "insert into kervo_pec.controle_veiculo (sequencial_controle_veiculo, "
                                            "placa_veiculo, codigo_empresa) values (500, 'DEF5678', 99)")}
                                     << parentMissing;
    QTest::newRow("movement with weighings")
        << QStringList{QStringLiteral("delete from kervo_pec.controle_veiculo where sequencial_controle_veiculo = 1")}
        << parentMissing;
    QTest::newRow("plate missing") << QStringList{insert.arg(501).arg(QStringLiteral("null"))}
                                   << QStringLiteral("É obrigatório informar o campo PLACA_VEICULO.");
    // There is no where clause: the update reaches movement 1, and without a row to change it
    // would succeed.
    QTest::newRow("reason of 251 characters")
        << QStringList{QStringLiteral("update kervo_pec.controle_veiculo set motivo = rpad('x', 251, 'x')")}
        << QStringLiteral("O valor informado é grande demais para o campo MOTIVO.");
    // 27 letters and the 4 characters of ".BMP" make 31.
    QTest::newRow("photo file name of 31 characters")
        << QStringList{QStringLiteral("update kervo_pec.controle_veiculo set nome_arquivo_foto = rpad('F', 27, 'F') "
                                      "|| '.BMP'")}
        << QStringLiteral("O valor informado é grande demais para o campo NOME_ARQUIVO_FOTO.");
}

void TestPackages::readableMessage()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, message);
    QString raw;
    m_db->startTransaction();
    for (qsizetype i = 0; i < statements.size(); ++i) {
        kdb::Query q(m_db->databaseName());
        q.setSql(statements.at(i));
        try {
            q.execSql();
        } catch (const kdb::DatabaseError &e) {
            raw = e.message();
            // Only the last statement may fail: of two, i must be 1. An earlier failure would test
            // some other error than the row names.
            QCOMPARE(i, statements.size() - 1);
            break;
        }
    }
    // Must come before readable(), which uses the same connection: after an error PostgreSQL
    // refuses further queries until the transaction is rolled back.
    m_db->rollback();
    QVERIFY2(!raw.isEmpty(), "the last statement should have failed");
    QCOMPARE(readable(raw), message);
}

void TestPackages::role_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("password"); // "*" stands for the right one
    QTest::addColumn<QString>("error");

    const QString wrong = QStringLiteral("ORA-01979: missing or invalid password for role 'KERVO_USER'");
    QTest::newRow("right password") << QStringLiteral("KERVO_USER") << QStringLiteral("*") << QString();
    QTest::newRow("role in lower case") << QStringLiteral("kervo_user") << QStringLiteral("*") << QString();
    QTest::newRow("wrong password") << QStringLiteral("KERVO_USER") << QStringLiteral("SENHAERRADA123") << wrong;
    QTest::newRow("no password") << QStringLiteral("KERVO_USER") << QString() << wrong;
    QTest::newRow("password with blanks and quotes")
        << QStringLiteral("KERVO_USER") << QStringLiteral("x' OR '1'='1") << wrong;
    // The password is the right one for KERVO_USER, so the refusal is about the role's name.
    QTest::newRow("unknown role") << QStringLiteral("KERVO_ADMIN") << QStringLiteral("*")
                                  << QStringLiteral("ORA-01924: role 'KERVO_ADMIN' not granted or does not exist");
}

void TestPackages::role()
{
    QFETCH(QString, role);
    QFETCH(QString, password);
    QFETCH(QString, error);
    if (password == QLatin1String("*"))
        password = m_fx->rolePassword();
    auto db = logOn(QStringLiteral("Role"));
    QString actual;
    try {
        db->connection().connection().setRole(role, password);
    } catch (const kdb::DatabaseError &e) {
        actual = e.message();
    }
    // The error column holds the start of the message. Any text starts with an empty string, so
    // the second half is needed to catch an error where none is expected.
    QVERIFY2(actual.startsWith(error) && actual.isEmpty() == error.isEmpty(), qPrintable(actual));
    QVERIFY(!actual.contains(m_fx->rolePassword()));
    // On a server the rights come with the role, and only with it.
    if (m_fx->engine() != QLatin1String("postgres"))
        return;
    kdb::Query read(QStringLiteral("Role"));
    read.setSql(QStringLiteral("select count(*) from kervo_pec.controle_veiculo"));
    bool readable = true;
    try {
        read.open();
    } catch (const kdb::DatabaseError &) {
        readable = false;
    }
    // The local hides the method of the same name; it must be true just for the rows that expect
    // no error.
    QCOMPARE(readable, error.isEmpty());
}

QTEST_GUILESS_MAIN(TestPackages)
#include "tst_packages.moc"
