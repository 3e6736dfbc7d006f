// kervo-sql and kervo-host against the enterprise database on a PostgreSQL server
// (KERVO_TEST_PG), through the engine's driver and an installation settings file.
#include "enterprise/postgres/PostgresDb.h"
#include "tests/support/PostgresFixture.h"
#include "tests/support/Programs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A program of the build, with the user's password in KERVO_PASSWORD or none there.
ProgramRun runTool(const char *tool, const QStringList &args, const QByteArray &password = {})
{
    // The variable is taken out of the inherited environment first, so that a password set on the
    // machine running the tests cannot make a logon succeed. A null password leaves it out; an
    // empty one that is not null would still be passed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KERVO_PASSWORD"));
    if (!password.isNull())
        env.insert(QStringLiteral("KERVO_PASSWORD"), QString::fromUtf8(password));
    return runProgram(builtProgram(QString::fromLatin1(tool)), args, {.environment = env, .timeoutMs = 120000});
}

} // namespace

// One fixture database serves the slots, which run in declaration order. The tools run as separate
// processes that receive their logon from a settings file, the command line or the environment,
// and the results are checked from their output and exit code or through the fixture's own
// connection, which sees only what they committed.
class TestServerTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void consoleReadsAndWrites();
    void consoleRefuses_data();
    void consoleRefuses();
    void hostSynchronises();

private:
    QString settingsFile(const QString &name, const QString &password, const QString &rolePassword,
                         const QString &database = {});

    QTemporaryDir m_dir;
    std::unique_ptr<PostgresFixture> m_fx;
    QString m_settings;
};

// Writes a settings file for the fixture's user in the temporary directory and returns its path. A
// null database means the fixture's own.
QString TestServerTools::settingsFile(const QString &name, const QString &password, const QString &rolePassword,
                                      const QString &database)
{
    QString path = m_dir.filePath(name);
    QFile file(path);
    // The file holds passwords in plain text, so only its owner may read it. A failure ends the
    // program through qFatal, as the QVERIFY macros return without a value and cannot be used in a
    // function that returns a string.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        qFatal("cannot write %s", qPrintable(path));
    QStringList lines = testServerParams(database.isNull() ? m_fx->database() : database)
                        << QStringLiteral("USER NAME=") + m_fx->user();
    // A null password leaves the line out altogether, which is how consoleReadsAndWrites gets a
    // file that has no password to offer.
    if (!password.isNull())
        lines << QStringLiteral("PASSWORD=") + password;
    lines << QStringLiteral("ROLE PASSWORD=") + rolePassword;
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return path;
}

void TestServerTools::initTestCase()
{
    KERVO_REQUIRE_POSTGRES();
#if !__has_include("db/PostgresRuntime.h")
    // Decided when the test is compiled, by whether the driver's header is there. A skip in
    // initTestCase skips the test slots too, so none of them meets a fixture that was not created.
    QSKIP("the engine has no PostgreSQL driver in this build");
#endif
    m_fx = std::make_unique<PostgresFixture>();
    m_fx->company(1, QStringLiteral("Frigorífico Sul"));
    m_fx->permit(m_fx->user(), 1);
    m_fx->vehicle({.code = 10, .plate = QStringLiteral("ABC 1234")});
    // Key 5 matters later: the row the console inserts takes its key from the sequence and is
    // expected to be 6. The movement refers to the vehicle by code 10, as the two plates are
    // written differently.
    m_fx->movement({.key = 5,
                    .plate = QStringLiteral("ABC1234"),
                    .vehicle = 10,
                    .arrival = QDateTime(QDate(2024, 5, 2), QTime(8, 30))});
    m_settings = settingsFile(QStringLiteral("portaria.conf"), m_fx->password(), m_fx->rolePassword());
}

void TestServerTools::consoleReadsAndWrites()
{
    // One statement takes in the Oracle forms the console must handle on this server: to_char with
    // an Oracle mask, a function called through its schema, the user pseudo-column and a closing
    // semicolon.
    const ProgramRun read = runTool(
        "kervo-sql", {QStringLiteral("--settings"), m_settings, QStringLiteral("--csv"),
                      QStringLiteral("select c.placa_veiculo, to_char(c.data_chegada, 'dd/mm/yyyy hh24:mi') chegada, "
                                     "kervo_fro.descricao_equipamento(c.codigo_veiculo) veiculo, user "
                                     "from kervo_pec.controle_veiculo c;")});
    // Compared before the exit code and the output, so that a failure shows the program's own
    // message.
    QCOMPARE(read.err, QString());
    QCOMPARE(read.exitCode, 0);
    // The column names come back in upper case, the aliases included, although the statement
    // writes them in lower case.
    QCOMPARE(read.out,
             QStringLiteral(
                 "PLACA_VEICULO,CHEGADA,VEICULO,USER\nABC1234,02/05/2024 08:30,VOLVO FH 540 - CAVALO MECÂNICO,%1\n")
                 .arg(m_fx->user()));

    // A block with the sequence and SYSDATE, the console's parameters bound; the password of
    // the user from KERVO_PASSWORD when the command line names the user.
    const QString insert = QStringLiteral("insert into kervo_pec.controle_veiculo (sequencial_controle_veiculo, "
                                          "placa_veiculo, codigo_empresa, data_chegada, usuario_criacao) "
                                          "values (kervo_pec.sq_controle_veiculo.nextval, :PLACA, 1, sysdate, user);");
    const QString withoutPassword = settingsFile(QStringLiteral("sem-senha.conf"), QString(), m_fx->rolePassword());
    // With no password in the file, the logon can only succeed with the one given in
    // KERVO_PASSWORD. The value of PLACA contains a space and has to reach the row as one
    // parameter.
    const ProgramRun write = runTool("kervo-sql",
                                     {QStringLiteral("--settings"), withoutPassword, QStringLiteral("-u"), m_fx->user(),
                                      QStringLiteral("-d"), m_fx->database(), QStringLiteral("--param"),
                                      QStringLiteral("PLACA=NEW 0001"), insert},
                                     m_fx->password().toUtf8());
    QCOMPARE(write.err, QString());
    QCOMPARE(write.exitCode, 0);
    // Read on the fixture's connection with PostgreSQL's quoted names, not through the tool, so it
    // proves that the insert was committed. The text joins the creating user and the key, 6 being
    // the one after the movement stored with 5.
    QCOMPARE(m_fx->db()
                 .scalar(QStringLiteral(R"(SELECT "USUARIO_CRIACAO" || ' ' || "SEQUENCIAL_CONTROLE_VEICULO"
                                                 FROM "KERVO_PEC"."CONTROLE_VEICULO" WHERE "PLACA_VEICULO" = 'NEW 0001')"))
                 .toString(),
             m_fx->user() + QStringLiteral(" 6"));
}

void TestServerTools::consoleRefuses_data()
{
    QTest::addColumn<QString>("settings"); // the file's name; its passwords below
    QTest::addColumn<bool>("rightPassword");
    QTest::addColumn<bool>("rightRolePassword");
    QTest::addColumn<QString>("message");

    // Each row has one wrong password and one right one, so the message shows which step refused.
    // The first text is PostgreSQL's own; the second keeps the Oracle number and wording although
    // the server is PostgreSQL.
    QTest::newRow("wrong password") << QStringLiteral("senha.conf") << false << true
                                    << QStringLiteral("password authentication failed");
    QTest::newRow("wrong role password") << QStringLiteral("papel.conf") << true << false
                                         << QStringLiteral(
                                                "ORA-01979: missing or invalid password for role 'KERVO_USER'");
}

void TestServerTools::consoleRefuses()
{
    QFETCH(QString, settings);
    QFETCH(bool, rightPassword);
    QFETCH(bool, rightRolePassword);
    QFETCH(QString, message);
    // The wrong values are distinctive words, so finding one in the error text can only mean that
    // the program repeated the password.
    const QString password = rightPassword ? m_fx->password() : QStringLiteral("ERRADA1");
    const QString rolePassword = rightRolePassword ? m_fx->rolePassword() : QStringLiteral("ERRADA2");
    const QString path = settingsFile(settings, password, rolePassword);

    const ProgramRun r = runTool("kervo-sql", {QStringLiteral("--settings"), path,
                                               QStringLiteral("select count(*) from kervo_pec.controle_veiculo;")});

    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // Neither password may appear in the message, the right one included. An empty text counts as
    // contained in any string, so both must be non-empty for this check to pass.
    QVERIFY(!r.err.contains(password) && !r.err.contains(rolePassword));
    // A refused logon must print nothing on the standard output, where a script would take it for
    // a result.
    QCOMPARE(r.out, QString());
}

void TestServerTools::hostSynchronises()
{
    // Runs without KERVO_PASSWORD, so the host takes its password from the settings file.
    const ProgramRun r =
        runTool("kervo-host", {QStringLiteral("--settings"), m_settings, QStringLiteral("--sync-only")});

    QCOMPARE(r.exitCode, 0);
    // On failure both streams are printed, since the reason may be in either.
    QVERIFY2(r.out.contains(QLatin1String("Portaria sincronizada")), qPrintable(r.out + r.err));
    // The library took and deleted, in the host's own session, every "*BDE*" row the host
    // wrote: a row left behind by an ended session would stay until the next one writes.
    QCOMPARE(m_fx->db().scalar(QStringLiteral("SELECT count(*) FROM kervo_private.sessao_dados")).toInt(), 0);
}

QTEST_GUILESS_MAIN(TestServerTools)
#include "tst_server_tools.moc"
