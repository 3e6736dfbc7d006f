// Gates on the PostgreSQL enterprise database whose sessions the server ends: by a restart of
// the whole server (KERVO_TEST_RESTART_SERVER=1, on a server of the test's own) or by an
// administrator ending them one by one. A gate that stood idle carries on with the same
// log-on, role and session state; one caught inside a transaction is told, in Portuguese,
// that the transaction is lost, and nothing of it is saved or sent again.
#include "tests/support/PostgresFixture.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/EnterpriseRole.h"
#include "db/Query.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

// One workstation at the gate: its own connection, role and current company.
struct Gate
{
    explicit Gate(const PostgresFixture &fx, int number) : name(QStringLiteral("GATE_%1").arg(number))
    {
        db.setDatabaseName(name);
        db.setParams(fx.logOnParams());
        db.open();
        db.forgetPassword();
        QString rolePassword = fx.rolePassword();
        kdb::enableEnterpriseRole(db, rolePassword);
        run(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_EMPRESA(:e); END;"), {{QStringLiteral("e"), double(number)}});
        store(QStringLiteral("LANGUAGE"), QString::number(number));
    }

    void run(const QString &sql, const QList<std::pair<QString, kdb::Value>> &params = {})
    {
        kdb::Query q(name);
        q.setSql(sql);
        for (const auto &[param, value] : params)
            q.setParam(param, value);
        q.execSql();
    }

    kdb::Value scalar(const QString &sql)
    {
        kdb::Query q(name);
        q.setSql(sql);
        q.open();
        return q.field(0).value();
    }

    // A row of the session table: written only with the enterprise role.
    void store(const QString &key, const QString &value)
    {
        run(QStringLiteral("insert into kervo.kervo_session (name, c_value) values (:k, :v)"),
            {{QStringLiteral("k"), key}, {QStringLiteral("v"), value}});
    }

    QString stored(const QString &key)
    {
        kdb::Query q(name);
        q.setSql(QStringLiteral("select c_value from kervo.kervo_session where name = :k"));
        q.setParam(QStringLiteral("k"), key);
        q.open();
        QStringList values;
        for (; !q.eof(); q.next())
            values << q.field(0).asString();
        return values.join(QLatin1Char(','));
    }

    QString name;
    kdb::Database db;
};

QString failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const kdb::ConnectionLost &e) {
        return e.message();
    } catch (const kdb::Error &e) {
        return QStringLiteral("not a lost connection: ") + e.message();
    }
    return {};
}

} // namespace

class TestReconnection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void gatesCarryOnAfterTheServerEndsTheirSessions();
    void noSessionToGoBackTo();

private:
    // Ends every session of the test user, as a restart does, and waits until they are gone.
    void endSessions();

    std::unique_ptr<PostgresFixture> m_fx;
    bool m_restartServer = false;
};

void TestReconnection::initTestCase()
{
    KERVO_REQUIRE_POSTGRES();
    m_restartServer = qEnvironmentVariable("KERVO_TEST_RESTART_SERVER") == QLatin1String("1");
    m_fx = std::make_unique<PostgresFixture>();
    for (int company = 1; company <= 3; ++company) {
        m_fx->company(company, QStringLiteral("Unidade %1").arg(company));
        m_fx->permit(m_fx->user(), company);
    }
}

void TestReconnection::endSessions()
{
    if (m_restartServer) {
        QProcess restart;
        restart.start(QStringLiteral("%1/tools/pg-throwaway").arg(qEnvironmentVariable("KERVO_SOURCE_DIR")),
                      {QStringLiteral("restart")});
        QVERIFY(restart.waitForFinished(120000));
        QVERIFY2(restart.exitCode() == 0, restart.readAllStandardError().constData());
        return;
    }
    enterprise::PgConnection admin(PostgresFixture::server());
    const QString sessions = QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = $1");
    // Waits for each process to end, so that its socket is closed when the gates look.
    admin.query(QStringLiteral("SELECT pg_terminate_backend(pid, 30000) FROM pg_stat_activity WHERE usename = $1"),
                {m_fx->user()});
    QTRY_COMPARE_WITH_TIMEOUT(admin.scalar(sessions, {m_fx->user()}).toInt(), 0, 30000);
}

void TestReconnection::gatesCarryOnAfterTheServerEndsTheirSessions()
{
    std::vector<std::unique_ptr<Gate>> gates;
    for (int number = 1; number <= 3; ++number)
        gates.push_back(std::make_unique<Gate>(*m_fx, number));
    Gate &busy = *gates.back();
    const QString company = QStringLiteral("select kervo.pkg_kervo.get_empresa from dual");
    // A statement each idle gate has prepared before: the new session knows none of them.
    for (auto &gate : gates)
        QCOMPARE(gate->scalar(company).toDouble(), gate->name.right(1).toDouble());
    busy.db.startTransaction();
    busy.store(QStringLiteral("IN FLIGHT"), QStringLiteral("lost"));

    endSessions();
    QElapsedTimer sinceRestart;
    sinceRestart.start();

    gates.front()->store(QStringLiteral("AFTER"), QStringLiteral("first"));
    const qint64 firstStore = sinceRestart.elapsed();
    qInfo("from the %s to the first store: %lld ms", m_restartServer ? "restart" : "end of the sessions", firstStore);
    for (int i = 0; i < 2; ++i) {
        Gate &gate = *gates.at(i);
        // The same company, rights (the role's table) and session rows as before.
        QCOMPARE(gate.scalar(company).toDouble(), double(i + 1));
        QCOMPARE(gate.stored(QStringLiteral("LANGUAGE")), QString::number(i + 1));
        QCOMPARE(gate.scalar(QStringLiteral("select user from dual")).toString(), m_fx->user().toUpper());
        QVERIFY(!gate.db.inTransaction());
    }
    // Another gate's insert clears the rows of sessions that ended: not those taken over.
    gates.at(1)->store(QStringLiteral("AFTER"), QStringLiteral("second"));
    QCOMPARE(gates.front()->stored(QStringLiteral("LANGUAGE")), QStringLiteral("1"));

    // The gate inside a transaction: told, refused until it rolls back, and nothing kept.
    const QString lost = failureOf([&] { busy.store(QStringLiteral("IN FLIGHT"), QStringLiteral("again")); });
    QVERIFY2(lost.contains(QStringLiteral("durante a transação")) && lost.contains(QLatin1String("nada")),
             qPrintable(lost));
    QVERIFY(busy.db.inTransaction());
    QVERIFY2(failureOf([&] { busy.scalar(company); }).contains(QLatin1String("ROLLBACK")), "refused until it ends");
    const QString commit = failureOf([&] { busy.db.commit(); });
    QVERIFY2(commit.contains(QLatin1String("nada foi gravado")), qPrintable(commit));
    QVERIFY(!busy.db.inTransaction());
    QCOMPARE(busy.stored(QStringLiteral("IN FLIGHT")), QString());
    QCOMPARE(busy.scalar(company).toDouble(), 3.0);
    busy.db.startTransaction();
    busy.store(QStringLiteral("IN FLIGHT"), QStringLiteral("saved"));
    busy.db.commit();
    QCOMPARE(busy.stored(QStringLiteral("IN FLIGHT")), QStringLiteral("saved"));

    // A company changed after the reconnection is what the next one restores.
    gates.front()->run(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_EMPRESA(:e); END;"), {{QStringLiteral("e"), 2.0}});
    // One changed inside a transaction that is rolled back is not.
    gates.at(1)->db.startTransaction();
    gates.at(1)->run(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_EMPRESA(:e); END;"), {{QStringLiteral("e"), 3.0}});
    gates.at(1)->db.rollback();
    endSessions();
    QCOMPARE(gates.front()->scalar(company).toDouble(), 2.0);
    QCOMPARE(gates.at(1)->scalar(company).toDouble(), 2.0);
}

// A server that does not come back: the statement fails with a clear message, and once the
// server is there again the gate carries on.
void TestReconnection::noSessionToGoBackTo()
{
    if (m_restartServer)
        QSKIP("the server of this run restarts at once");
    Gate gate(*m_fx, 1);
    // The user may no longer log on: the new session cannot be made.
    m_fx->db().exec(QStringLiteral("ALTER ROLE %1 NOLOGIN").arg(m_fx->db().quotedIdentifier(m_fx->user())));
    endSessions();
    const QString refused = failureOf([&] { gate.scalar(QStringLiteral("select 1 from dual")); });
    QVERIFY2(refused.contains(QStringLiteral("não pôde ser refeita")), qPrintable(refused));
    m_fx->db().exec(QStringLiteral("ALTER ROLE %1 LOGIN").arg(m_fx->db().quotedIdentifier(m_fx->user())));
    QCOMPARE(gate.scalar(QStringLiteral("select kervo.pkg_kervo.get_empresa from dual")).toDouble(), 1.0);
}

QTEST_GUILESS_MAIN(TestReconnection)
#include "tst_reconnection.moc"
