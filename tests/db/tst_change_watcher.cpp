// A screen told that another session committed to the movement table, on both enterprise
// databases: a commit by another connection or another process is told, a rolled-back one is
// not, and nothing is told while nothing is committed. On PostgreSQL the watch outlives a
// session the administrator ends. The test runs a copy of itself as the other process.
#include "tests/support/PostgresFixture.h"
#include "tests/support/TestEnterprise.h"

#include "db/ChangeWatcher.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/EnterpriseRole.h"
#include "db/Query.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

const QString kMovements = QStringLiteral("KERVO_PEC.CONTROLE_VEICULO");
constexpr int kIntervalMs = 100;
// Long enough for a look at the connection and the gathering of a burst, several times over.
constexpr int kQuietMs = 8 * kIntervalMs;

// A gate's connection: logged on as the test user, with the enterprise role.
std::unique_ptr<kdb::Database> logOn(const QString &name, const QStringList &params, QString rolePassword)
{
    auto db = std::make_unique<kdb::Database>();
    db->setDatabaseName(name);
    db->setParams(params);
    db->open();
    kdb::enableEnterpriseRole(*db, rolePassword);
    return db;
}

void run(kdb::Database &db, const QString &sql)
{
    kdb::Query q(db.databaseName());
    q.setSql(sql);
    q.execSql();
}

kdb::Value scalar(kdb::Database &db, const QString &sql)
{
    kdb::Query q(db.databaseName());
    q.setSql(sql);
    q.open();
    return q.field(0).value();
}

// The other process: reads the role password, the log-on lines and, after a blank line, one
// statement, and commits it as a gate would.
int commitFromInput()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 2;
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    const qsizetype blank = lines.indexOf(QString());
    if (lines.size() < 3 || blank < 1)
        return 2;
    try {
        auto db = logOn(QStringLiteral("OTHER_PROCESS"), lines.mid(1, blank - 1), lines.first());
        db->startTransaction();
        run(*db, lines.mid(blank + 1).join(QLatin1Char('\n')));
        db->commit();
    } catch (const kdb::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

} // namespace

class TestChangeWatcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commitOfAnotherSessionIsTold_data();
    void commitOfAnotherSessionIsTold();
    void rolledBackAndOwnChangesBreakNothing();
    void quietWhileNothingIsCommitted();
    void toldWhenReadAmongTheScreensStatements();
    void followsTheDatabaseClosedAndOpenedAgain();
    void toldAgainAfterTheServerEndsTheSession();
    void aTransactionEndedWithTheSessionStaysLost();

private:
    // Ends the screen's session as an administrator does; returns its server process.
    double endBoardSession();
    std::unique_ptr<kdb::Database> gate(const QString &name) const
    {
        return logOn(name, m_fx->logOnParams(), m_fx->rolePassword());
    }
    // The other process commits one statement and ends.
    void startOtherProcess(QProcess &child, const QString &sql) const;
    static void checkOtherProcess(QProcess &child);
    void commitInAnotherProcess(const QString &sql);
    // Waits until the watcher has been quiet a while, then forgets what it told.
    void settle();

    std::unique_ptr<TestEnterprise> m_fx;
    std::unique_ptr<kdb::Database> m_board; // the screen's connection
    std::unique_ptr<kdb::Database> m_other; // another gate's
    std::unique_ptr<kdb::ChangeWatcher> m_watcher;
    std::unique_ptr<QSignalSpy> m_spy;
};

void TestChangeWatcher::initTestCase()
{
    KERVO_REQUIRE_TEST_DATABASE();
    m_fx = makeTestEnterprise();
    m_fx->company(1, QStringLiteral("Frigorífico Sul"));
    m_fx->permit(m_fx->user(), 1);
    m_fx->vehicle({.code = 10, .plate = QStringLiteral("ABC 1234")});
    m_fx->movement({.key = 1, .plate = QStringLiteral("ABC1234"), .vehicle = 10});
    m_fx->movement({.key = 2, .plate = QStringLiteral("DEF5678")});
}

void TestChangeWatcher::init()
{
    m_board = gate(QStringLiteral("BOARD"));
    m_other = gate(QStringLiteral("OTHER"));
    m_watcher = std::make_unique<kdb::ChangeWatcher>(*m_board, kMovements);
    m_watcher->setInterval(kIntervalMs);
    m_spy = std::make_unique<QSignalSpy>(m_watcher.get(), &kdb::ChangeWatcher::changed);
    settle();
}

void TestChangeWatcher::cleanup()
{
    m_spy.reset();
    m_watcher.reset();
    m_other.reset();
    m_board.reset();
}

void TestChangeWatcher::settle()
{
    for (int round = 0; round < 20 && m_spy->wait(kQuietMs); ++round) {
    }
    m_spy->clear();
}

void TestChangeWatcher::startOtherProcess(QProcess &child, const QString &sql) const
{
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--commit")});
    const QStringList input = QStringList{m_fx->rolePassword()} + m_fx->logOnParams() + QStringList{QString(), sql};
    child.write(input.join(QLatin1Char('\n')).toUtf8());
    child.closeWriteChannel();
}

void TestChangeWatcher::checkOtherProcess(QProcess &child)
{
    QVERIFY2(child.state() == QProcess::NotRunning || child.waitForFinished(60000), "the other process hangs");
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             child.readAllStandardError().constData());
}

void TestChangeWatcher::commitInAnotherProcess(const QString &sql)
{
    QProcess child;
    startOtherProcess(child, sql);
    // The watcher's signals wait in the event loop, which the spy runs afterwards.
    checkOtherProcess(child);
}

void TestChangeWatcher::commitOfAnotherSessionIsTold_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("anotherProcess");
    // What the screen reads once told: the rows of the movement table the commit leaves.
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("rows");

    const QString insert = QStringLiteral("insert into kervo_pec.controle_veiculo (sequencial_controle_veiculo, "
                                          "placa_veiculo, codigo_empresa, data_chegada) values (%1, '%2', 1, sysdate)");
    const QString update =
        QStringLiteral("update kervo_pec.controle_veiculo set destino = '%1' where sequencial_controle_veiculo = 1");
    const QString key = QStringLiteral("sequencial_controle_veiculo = %1");
    const QString destination = QStringLiteral("destino = '%1'");
    QTest::newRow("insert") << insert.arg(101).arg(QStringLiteral("GHI1001")) << false << key.arg(101) << 1;
    QTest::newRow("update") << update.arg(QStringLiteral("Pátio 2")) << false
                            << destination.arg(QStringLiteral("Pátio 2")) << 1;
    QTest::newRow("delete") << QStringLiteral("delete from kervo_pec.controle_veiculo where ") + key.arg(2) << false
                            << key.arg(2) << 0;
    QTest::newRow("insert by another process")
        << insert.arg(102).arg(QStringLiteral("GHI1002")) << true << key.arg(102) << 1;
    QTest::newRow("update by another process")
        << update.arg(QStringLiteral("Balança")) << true << destination.arg(QStringLiteral("Balança")) << 1;
}

void TestChangeWatcher::commitOfAnotherSessionIsTold()
{
    QFETCH(QString, statement);
    QFETCH(bool, anotherProcess);
    QFETCH(QString, where);
    QFETCH(int, rows);
    if (anotherProcess) {
        commitInAnotherProcess(statement);
        if (QTest::currentTestFailed())
            return;
    } else {
        m_other->startTransaction();
        run(*m_other, statement);
        m_other->commit();
    }
    QVERIFY(m_spy->wait());
    // One commit is told once (the other process's log-on may commit rows of its own).
    QVERIFY(!m_spy->wait(kQuietMs) || anotherProcess);
    const QString read = QStringLiteral("select count(*) from kervo_pec.controle_veiculo where ") + where;
    QCOMPARE(int(scalar(*m_board, read).toDouble()), rows);
}

// A transaction rolled back commits nothing to tell; the screen's own saves may or may not be
// told, but neither stops the next commit of another gate from being told.
void TestChangeWatcher::rolledBackAndOwnChangesBreakNothing()
{
    m_other->startTransaction();
    run(*m_other, QStringLiteral("update kervo_pec.controle_veiculo set motivo = 'desfeito' "
                                 "where sequencial_controle_veiculo = 1"));
    m_other->rollback();
    QVERIFY(!m_spy->wait(kQuietMs));

    m_board->startTransaction();
    run(*m_board, QStringLiteral("update kervo_pec.controle_veiculo set motivo = 'pela tela' "
                                 "where sequencial_controle_veiculo = 1"));
    m_board->commit();
    settle();

    m_other->startTransaction();
    run(*m_other, QStringLiteral("update kervo_pec.controle_veiculo set motivo = 'outra portaria' "
                                 "where sequencial_controle_veiculo = 1"));
    m_other->commit();
    QVERIFY(m_spy->wait());
}

void TestChangeWatcher::quietWhileNothingIsCommitted()
{
    const QString count = QStringLiteral("select count(*) from kervo_pec.controle_veiculo");
    const double rows = scalar(*m_other, count).toDouble();
    QCOMPARE(scalar(*m_board, count).toDouble(), rows);
    QVERIFY(!m_spy->wait(kQuietMs));
}

// A server sends its announcement among the results of the screen's own statements when they
// run as the other gate commits: libpq reads it then, and the socket has nothing left to
// wake the watcher. It is told all the same. The event loop does not run meanwhile.
void TestChangeWatcher::toldWhenReadAmongTheScreensStatements()
{
    const QString own = QStringLiteral("select count(*) from kervo_pec.controle_veiculo");
    QProcess child;
    startOtherProcess(child, QStringLiteral("update kervo_pec.controle_veiculo set motivo = 'durante a leitura' "
                                            "where sequencial_controle_veiculo = 1"));
    for (int round = 0; round < 3000 && child.state() != QProcess::NotRunning && !child.waitForFinished(20); ++round)
        scalar(*m_board, own);
    checkOtherProcess(child);
    if (QTest::currentTestFailed())
        return;
    // Time for the server to hand the announcement to the screen's session, which sends it
    // with this statement's results.
    scalar(*m_board,
           m_fx->engine() == QLatin1String("postgres") ? QStringLiteral("select pg_sleep(0.3) from dual") : own);
    QVERIFY(m_spy->wait());
}

// A Database closed stops the watch, and opened again starts it on the new connection, told
// at once (what was committed while it was closed went unheard). The watcher may outlive it.
void TestChangeWatcher::followsTheDatabaseClosedAndOpenedAgain()
{
    const QString update = QStringLiteral("update kervo_pec.controle_veiculo set motivo = '%1' "
                                          "where sequencial_controle_veiculo = 1");
    m_board->close();
    run(*m_other, update.arg(QStringLiteral("com a tela fechada")));
    QVERIFY(!m_spy->wait(kQuietMs));

    m_board->open();
    QVERIFY(m_spy->wait());
    settle();
    run(*m_other, update.arg(QStringLiteral("com a tela aberta de novo")));
    QVERIFY(m_spy->wait());

    m_board.reset();
    run(*m_other, update.arg(QStringLiteral("sem a tela")));
    QVERIFY(!m_spy->wait(kQuietMs));
}

// The administrator ends the screen's session: the watcher tells it (what was committed
// meanwhile went unheard), reading again makes the session anew, and the next commit of
// another gate is told on the new session.
void TestChangeWatcher::toldAgainAfterTheServerEndsTheSession()
{
    if (m_fx->engine() != QLatin1String("postgres"))
        QSKIP("a SQLite connection has no server to end it");
    const double before = endBoardSession();

    QVERIFY(m_spy->wait());
    QVERIFY(scalar(*m_board, QStringLiteral("select pg_backend_pid() from dual")).toDouble() != before);
    settle();

    m_other->startTransaction();
    run(*m_other, QStringLiteral("update kervo_pec.controle_veiculo set motivo = 'depois da queda' "
                                 "where sequencial_controle_veiculo = 1"));
    m_other->commit();
    QVERIFY(m_spy->wait());
}

// The watcher reads the end of a session while the screen is inside a transaction: the
// screen's next statement is told the transaction is lost, as it would be without a watcher,
// instead of running on a new session as if nothing had happened.
void TestChangeWatcher::aTransactionEndedWithTheSessionStaysLost()
{
    if (m_fx->engine() != QLatin1String("postgres"))
        QSKIP("a SQLite connection has no server to end it");
    const QString update = QStringLiteral("update kervo_pec.controle_veiculo set motivo = '%1' "
                                          "where sequencial_controle_veiculo = 1");
    m_board->startTransaction();
    run(*m_board, update.arg(QStringLiteral("perdido")));
    endBoardSession();
    QVERIFY(m_spy->wait());
    QVERIFY(m_board->inTransaction());
    try {
        run(*m_board, update.arg(QStringLiteral("depois da queda")));
        QFAIL("a statement ran in a transaction the server had ended");
    } catch (const kdb::ConnectionLost &e) {
        QVERIFY2(e.message().contains(QStringLiteral("durante a transação")), qPrintable(e.message()));
    }
    m_board->rollback();
    const QString read = QStringLiteral("select count(*) from kervo_pec.controle_veiculo where motivo = 'perdido'");
    QCOMPARE(int(scalar(*m_board, read).toDouble()), 0);
}

double TestChangeWatcher::endBoardSession()
{
    const double pid = scalar(*m_board, QStringLiteral("select pg_backend_pid() from dual")).toDouble();
    enterprise::PgConnection admin(PostgresFixture::server());
    admin.query(QStringLiteral("SELECT pg_terminate_backend($1::integer, 30000)"), {QString::number(pid)});
    return pid;
}

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--commit") == 0) {
        QCoreApplication app(argc, argv);
        return commitFromInput();
    }
    QCoreApplication app(argc, argv);
    TestChangeWatcher test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_change_watcher.moc"
