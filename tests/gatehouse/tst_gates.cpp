// Several gates on one enterprise database: processes storing movements for the same plates
// at once, each store as the gatehouse makes it (a key from the sequence, the pending-plate
// check, the row, the commit in one transaction), and now and then an exit that lets a
// plate come in again. The test runs copies of itself as the gates ("--gate"), each with
// its own connection. The embedded file and a PostgreSQL server (KERVO_TEST_PG) are run
// by the same body.
#include "GateStores.h"
#include "tests/support/EnterpriseFixture.h"
#include "tests/support/PostgresFixture.h"
#include "tests/support/TestEnterprise.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <set>

using namespace kdb;
using namespace GateStores;

namespace {

const QStringList kPlates = {QStringLiteral("GAT0001"), QStringLiteral("GAT 0002"), QStringLiteral("GAT0003"),
                             QStringLiteral("GAT0004")};

// What a gate needs to log on, written to a file only the test's user reads, so that no
// password travels on a command line.
struct GateLogOn
{
    QStringList params; // USER NAME and PASSWORD included
    QString rolePassword;

    void write(const QString &path) const
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        f.write((QStringList{rolePassword} + params).join(u'\n').toUtf8());
    }
    static GateLogOn read(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the log-on file");
        QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        GateLogOn logOn;
        logOn.rolePassword = lines.takeFirst();
        logOn.params = lines;
        return logOn;
    }
};

// Logs on as a gate does: the user, then the enterprise role by its password.
void logOnAsGate(Database &db, const GateLogOn &logOn)
{
    db.setDatabaseName(QStringLiteral("Data_Base"));
    db.setParams(logOn.params);
    db.open();
    Query role;
    role.setSql(QStringLiteral("set role kervo_user identified by %1").arg(logOn.rolePassword));
    role.execSql();
}

// --gate LOGON GATE STORES: prints "K key" per stored movement, "D" per duplicate refused
// by the database with the readable message, "P" per store the pending check refused, and
// "E message" for anything else.
int gateChild(const QString &logOnPath, int gate, int stores)
{
    Database db;
    logOnAsGate(db, GateLogOn::read(logOnPath));
    QRandomGenerator random(quint32(gate + 1));
    for (int i = 0; i < stores; ++i) {
        const QString &plate = kPlates.at(random.bounded(int(kPlates.size())));
        try {
            if (random.bounded(2) == 0)
                storeExit(db, plate);
            std::printf("K %.0f\n", storeArrival(db, plate, gate));
        } catch (const UniqueViolation &e) {
            const QString readable = readableMessage(e.message());
            if (readable == pendingPlateMessage())
                std::printf("D\n");
            else
                std::printf("E duplicate read as: %s\n", qPrintable(readable));
        } catch (const PendingPlate &) {
            std::printf("P\n");
        } catch (const std::exception &e) {
            std::printf("E %s\n", QString::fromUtf8(e.what()).simplified().toUtf8().constData());
        }
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

class TestGates : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void gatesStoreTheSamePlatesAtOnce_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<int>("gates");
        QTest::addColumn<int>("stores");
        for (const char *database : {"sqlite", "postgres"}) {
            QTest::addRow("%s, 2 gates", database) << QString::fromLatin1(database) << 2 << 150;
            QTest::addRow("%s, 8 gates", database) << QString::fromLatin1(database) << 8 << 60;
        }
    }

    // Every store succeeds or is refused with the readable duplicate message (or by the
    // pending check); no plate ends with two pending movements; no key is handed out twice;
    // every movement a gate stored is there.
    void gatesStoreTheSamePlatesAtOnce()
    {
        QFETCH(QString, database);
        QFETCH(int, gates);
        QFETCH(int, stores);
        std::unique_ptr<TestEnterprise> plant;
        if (database == QLatin1String("postgres")) {
            KERVO_REQUIRE_POSTGRES();
            plant = std::make_unique<PostgresFixture>();
        } else {
            plant = std::make_unique<EnterpriseFixture>();
        }
        plant->company(1, QStringLiteral("Frigorífico Sul"));
        plant->permit(plant->user(), 1);
        const GateLogOn logOn{plant->logOnParams(), plant->rolePassword()};
        const QString logOnPath = m_dir.filePath(QStringLiteral("gate-logon"));
        logOn.write(logOnPath);

        QObject owner;
        std::vector<QProcess *> children;
        for (int g = 0; g < gates; ++g) {
            auto *p = new QProcess(&owner);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gate"), logOnPath, QString::number(g), QString::number(stores)});
            children.push_back(p);
        }
        std::set<double> stored;
        int duplicates = 0;
        int refused = 0;
        for (QProcess *p : children) {
            QVERIFY(p->waitForFinished(300000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            const QStringList lines = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), stores);
            for (const QString &line : lines) {
                QVERIFY2(!line.startsWith(u'E'), qPrintable(line));
                if (line.startsWith(QLatin1String("K "))) {
                    QVERIFY2(stored.insert(line.mid(2).toDouble()).second,
                             qPrintable(QStringLiteral("key %1 handed out twice").arg(line.mid(2))));
                } else if (line == QLatin1String("D")) {
                    ++duplicates;
                } else {
                    ++refused;
                }
            }
        }
        QFile::remove(logOnPath);
        std::printf("%s: %d gates x %d stores: %zu stored, %d refused by the pending check, %d duplicates refused "
                    "by the database with the readable message\n",
                    qPrintable(database), gates, stores, stored.size(), refused, duplicates);

        Database check;
        logOnAsGate(check, logOn);
        Query twice;
        twice.setSql(QStringLiteral("select replace(replace(placa_veiculo, ' ', ''), '-', '') placa, count(*) n "
                                    "from kervo_pec.controle_veiculo where data_saida is null "
                                    "group by replace(replace(placa_veiculo, ' ', ''), '-', '') having count(*) > 1"));
        twice.open();
        QVERIFY2(twice.isEmpty(), qPrintable(twice.isEmpty() ? QString() : twice.field(0).asString()));
        Query all;
        all.setSql(QStringLiteral("select sequencial_controle_veiculo from kervo_pec.controle_veiculo"));
        all.open();
        std::set<double> present;
        for (int r = 0; r < all.recordCount(); ++r)
            present.insert(all.cell(r, 0).toDouble());
        QCOMPARE(present.size(), stored.size());
        QVERIFY2(present == stored, "a movement a gate stored is missing, or one nobody stored is there");
        QVERIFY(!stored.empty());
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--gate")) {
        try {
            return gateChild(args[2], args[3].toInt(), args[4].toInt());
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 2;
        }
    }
    TestGates test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gates.moc"
