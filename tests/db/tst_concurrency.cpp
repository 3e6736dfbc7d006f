// The engine under contention: several processes on one enterprise database, as several
// gate workstations are. The test runs copies of itself as the other processes
// ("--draw" and "--save"), so each side has its own connection, locks and page cache.
#include "enterprise/EnterpriseDb.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>

#include <cstdio>
#include <set>

using namespace kdb;

namespace {

const QString user = QStringLiteral("GUARITA");
const QString password = QStringLiteral("senha-de-teste-1");
const QString sequence = QStringLiteral("kervo_pec.sq_controle_veiculo");

std::unique_ptr<Database> connectTo(const QString &path, const QStringList &extra = {})
{
    auto db = std::make_unique<Database>();
    db->setDatabaseName(QStringLiteral("Data_Base"));
    db->setParams(QStringList{QStringLiteral("SERVER NAME=") + path, QStringLiteral("USER NAME=") + user,
                              QStringLiteral("PASSWORD=") + password} +
                  extra);
    db->open();
    return db;
}

double drawNumber()
{
    Query q;
    q.setSql(QStringLiteral("select %1.nextval n from dual").arg(sequence));
    q.open();
    return q.field(0).asFloat();
}

// --draw PATH COUNT: draws COUNT values, one line each: the value, or "ERR" and the message.
int drawChild(const QString &path, int count)
{
    auto db = connectTo(path, {QStringLiteral("BUSY TIMEOUT=200")});
    for (int i = 0; i < count; ++i) {
        try {
            std::printf("%.0f\n", drawNumber());
        } catch (const Error &e) {
            std::printf("ERR %s\n", e.what());
        }
        std::fflush(stdout);
        QThread::msleep(40);
    }
    return 0;
}

// --save PATH COUNT WRITER: COUNT saves as the gate makes them (a key from the sequence,
// then the row in a transaction of its own); prints the number of failed saves and the
// first failure.
int saveChild(const QString &path, int count, int writer)
{
    auto db = connectTo(path);
    int failures = 0;
    QString first;
    for (int i = 0; i < count; ++i) {
        try {
            Query q;
            const double key = drawNumber();
            db->startTransaction();
            q.setSql(QStringLiteral("insert into save_log (id, writer, n) values (:id, :w, :n)"));
            q.setParam(QStringLiteral("id"), key);
            q.setParam(QStringLiteral("w"), double(writer));
            q.setParam(QStringLiteral("n"), double(i));
            q.execSql();
            db->commit();
        } catch (const Error &e) {
            db->rollback();
            if (failures++ == 0)
                first = e.message();
        }
    }
    std::printf("%d %s\n", failures, first.toUtf8().constData());
    return 0;
}

void rawExec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    const QString msg = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    QVERIFY2(rc == SQLITE_OK, qPrintable(msg));
}

} // namespace

class TestConcurrency : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString freshDatabase(const QString &name)
    {
        QString path = m_dir.filePath(name);
        enterprise::createDatabase(path, {{user, password}}, QStringLiteral("ROLE1"),
                                   enterprise::HashStrength::Minimal);
        return path;
    }

    static QProcess *child(const QStringList &args, QObject *parent)
    {
        auto *p = new QProcess(parent);
        p->start(QCoreApplication::applicationFilePath(), args);
        return p;
    }

private slots:
    // While another process holds a read, every value drawn is new or an error, never
    // one handed out before, and the sequence goes on past every value handed out.
    void sequenceNeverRepeatsUnderARead()
    {
        const QString path = freshDatabase(QStringLiteral("draw.db"));
        auto db = connectTo(path);
        drawNumber(); // the file is set up as the engine keeps it

        sqlite3 *reader = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &reader), SQLITE_OK);
        rawExec(reader, "BEGIN; SELECT count(*) FROM \"KERVO.SEQUENCIA\";");
        QObject owner;
        QProcess *drawer = child({QStringLiteral("--draw"), path, QStringLiteral("30")}, &owner);
        QVERIFY(drawer->waitForStarted());
        QThread::msleep(700);
        rawExec(reader, "COMMIT");
        sqlite3_close(reader);
        QVERIFY(drawer->waitForFinished(120000));
        QCOMPARE(drawer->exitCode(), 0);

        std::set<double> seen;
        double highest = 0;
        const QStringList lines = QString::fromUtf8(drawer->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 30);
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1String("ERR ")))
                continue;
            bool ok = false;
            const double n = line.toDouble(&ok);
            QVERIFY2(ok, qPrintable(line));
            QVERIFY2(seen.insert(n).second, qPrintable(QStringLiteral("value %1 handed out twice").arg(line)));
            highest = std::max(highest, n);
        }
        QVERIFY(!seen.empty());
        QVERIFY2(drawNumber() > highest, "the sequence went back to a value already handed out");
    }

    // Three gate workstations saving in bursts: every save waits its turn, none fails, and
    // every key is used once. KERVO_WRITERS and KERVO_SAVES measure other bursts on demand.
    void writersWaitTheirTurn()
    {
        const int writers =
            qEnvironmentVariableIsSet("KERVO_WRITERS") ? qEnvironmentVariableIntValue("KERVO_WRITERS") : 3;
        const int saves = qEnvironmentVariableIsSet("KERVO_SAVES") ? qEnvironmentVariableIntValue("KERVO_SAVES") : 300;
        const QString path = freshDatabase(QStringLiteral("save.db"));
        auto db = connectTo(path);
        Query create;
        create.setSql(QStringLiteral("select count(*) from dual")); // the file as the engine keeps it
        create.open();
        sqlite3 *raw = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
        rawExec(raw, "CREATE TABLE SAVE_LOG (ID NUMBER PRIMARY KEY, WRITER NUMBER, N NUMBER)");
        sqlite3_close(raw);

        QObject owner;
        std::vector<QProcess *> children;
        children.reserve(writers);
        for (int w = 0; w < writers; ++w)
            children.push_back(
                child({QStringLiteral("--save"), path, QString::number(saves), QString::number(w)}, &owner));
        for (QProcess *p : children) {
            QVERIFY(p->waitForFinished(300000));
            QCOMPARE(p->exitCode(), 0);
            const QString report = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
            QVERIFY2(report.startsWith(QLatin1String("0 ")) || report == QLatin1String("0"), qPrintable(report));
        }
        Query check;
        check.setSql(QStringLiteral("select count(*) n, count(distinct id) k from save_log"));
        check.open();
        QCOMPARE(check.field(0).asInteger(), writers * saves);
        QCOMPARE(check.field(1).asInteger(), writers * saves);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 4 && args[1] == QLatin1String("--draw"))
            return drawChild(args[2], args[3].toInt());
        if (args.size() == 5 && args[1] == QLatin1String("--save"))
            return saveChild(args[2], args[3].toInt(), args[4].toInt());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    TestConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_concurrency.moc"
