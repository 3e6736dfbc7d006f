// kervo-sql --purge-photos on both databases: it removes exactly the photographs of the
// movements that left before the installation's retention limit, in batches, while a gate
// goes on storing; --dry-run only counts. Every removal is in the audit trail.
#include "tests/gatehouse/GateStores.h"
#include "tests/support/BoundaryFixture.h"
#include "tests/support/Programs.h"

#include "gatehouse/MovementStatements.h"

#include "db/EnterpriseRole.h"
#include "db/Query.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kOld = 45;    // left 400 days ago: past the limit
constexpr int kRecent = 4;  // left 10 days ago
constexpr int kPending = 3; // arrived 400 days ago and still inside
// Not a divisor of kOld, so the last batch is a short one: 45 photographs go as 20, 20 and 5.
constexpr int kBatch = 20;

} // namespace

// The dry run and the real purge work on the same movements, so their order matters. The program
// runs as a separate process while this class, on its own connection, plays the gate and
// afterwards counts what is left. The plate prefixes OLD, NEW, PEN and GAT separate the
// photographs that must go from those that must stay.
class TestPhotoPurge : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnterprise> m_fx;
    std::unique_ptr<kdb::Database> m_gate;
    QTemporaryDir m_dir;
    QString m_settings;
    QByteArray m_photo{3000, 'f'};

    // Reads the first field without looking for the end of the result, which suits a count(*), as
    // that returns one row even when nothing matches.
    double count(const QString &sql)
    {
        kdb::Query q;
        q.setSql(sql);
        q.open();
        return q.field(0).asFloat();
    }

    // The condition is appended after "and", so it cannot be empty; a caller that wants every
    // photograph passes "1 = 1".
    double photos(const QString &where)
    {
        return count(QStringLiteral("select count(*) from kervo_pec.controle_veiculo where foto is not null and ") +
                     where);
    }

    // Counts the 'R' entries of the OLD plates alone. A removal on another plate would not show
    // here, but in the count of the photographs that stay.
    double removalsRecorded()
    {
        return count(QStringLiteral(
            "select count(*) from kervo_pec.auditoria_controle_veiculo a, "
            "kervo_pec.controle_veiculo m where a.acao = 'R' and "
            "a.sequencial_controle_veiculo = m.sequencial_controle_veiculo and m.placa_veiculo like 'OLD%'"));
    }

    QStringList purgeArguments(const QStringList &more) const
    {
        return QStringList{QStringLiteral("--settings"), m_settings, QStringLiteral("--purge-photos")} + more;
    }

private slots:
    void initTestCase()
    {
        KERVO_REQUIRE_TEST_DATABASE();
        m_fx = makeTestEnterprise();
        m_fx->company(1, QStringLiteral("Frigorífico Sul"));
        m_fx->permit(m_fx->user(), 1);
        const QDateTime now = QDateTime::currentDateTime();
        // Numbers the plates from 0 with four digits, so the old ones run from OLD0000 to OLD0044.
        // Entry is one day before the exit: 400 gives a movement in 401 days ago and out 400 days
        // ago. When left is false the exit is a null date, the vehicle still being inside.
        const auto add = [&](const char *prefix, int n, int daysAgo, bool left) {
            for (int i = 0; i < n; ++i)
                m_fx->movement(
                    {.plate = QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i, 4, 10, QLatin1Char('0')),
                     .arrival = now.addDays(-daysAgo - 1),
                     .entry = now.addDays(-daysAgo - 1),
                     .exit = left ? now.addDays(-daysAgo) : QDateTime(),
                     .photo = m_photo,
                     .photoFile = QStringLiteral("placa.jpg")});
        };
        add("OLD", kOld, 400, true);
        add("NEW", kRecent, 10, true);
        add("PEN", kPending, 400, false);
        m_settings = writeSettings(*m_fx, m_dir.filePath(QStringLiteral("portaria.conf")), m_fx->rolePassword());
        QFile settings(m_settings);
        QVERIFY(settings.open(QIODevice::Append));
        // The limit of 30 days falls between the exits of 10 and of 400 days ago, so neither group
        // is near the edge. The file is closed before a program reads it, so that the line is on
        // disk.
        settings.write("FOTO RETENCAO DIAS=30\n");
        settings.close();
        m_gate = std::make_unique<kdb::Database>();
        m_gate->setDatabaseName(QStringLiteral("Data_Base"));
        m_gate->setParams(m_fx->logOnParams());
        m_gate->open();
        QString rolePassword = m_fx->rolePassword();
        kdb::enableEnterpriseRole(*m_gate, rolePassword);
    }

    // Runs first: the purge below leaves nothing to count.
    void dryRunOnlyCounts()
    {
        // Compared again after the run, since a dry run may not write to the trail either.
        const double auditBefore = count(QStringLiteral("select count(*) from kervo_pec.auditoria_controle_veiculo"));
        const ProgramRun r =
            runProgram(builtProgram(QStringLiteral("kervo-sql")), purgeArguments({QStringLiteral("--dry-run")}));
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
        // Only the start of the line is compared, because a date that depends on the day of the
        // test follows it.
        QVERIFY2(r.out.startsWith(QStringLiteral("%1 fotografia(s) de movimentos com saída antes de ").arg(kOld)),
                 qPrintable(r.out));
        QCOMPARE(photos(QStringLiteral("1 = 1")), double(kOld + kRecent + kPending));
        QCOMPARE(count(QStringLiteral("select count(*) from kervo_pec.auditoria_controle_veiculo")), auditBefore);
    }

    void removesThePastPhotosInBatchesWhileTheGateStores()
    {
        const double movementsBefore = count(QStringLiteral("select count(*) from kervo_pec.controle_veiculo"));
        QProcess purge;
        purge.start(builtProgram(QStringLiteral("kervo-sql")),
                    purgeArguments({QStringLiteral("--batch"), QString::number(kBatch)}));
        QVERIFY(purge.waitForStarted());
        // The gate stores arrivals with their photographs until the purge ends; none may fail.
        int stored = 0;
        // The body runs before the first test, so at least one arrival is stored even if the purge
        // is quick. waitForFinished(0) polls without blocking and lets QProcess notice the exit;
        // it also returns false for a process that has already ended, hence the look at the state,
        // without which the loop could go on for ever.
        do {
            const QString plate = QStringLiteral("GAT%1").arg(stored, 4, 10, QLatin1Char('0'));
            // The arrival is stored first because its key is needed to attach the photograph,
            // which a second statement writes.
            const double key = GateStores::storeArrival(*m_gate, plate, 1);
            kdb::Query photo;
            photo.setSql(MovementStatements::gravaFoto());
            photo.setParam(QStringLiteral("FOTO"), m_photo);
            photo.setParam(QStringLiteral("NOME_ARQUIVO_FOTO"), QStringLiteral("gate.jpg"));
            photo.setParam(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), key);
            photo.execSql();
            ++stored;
        } while (!purge.waitForFinished(0) && purge.state() != QProcess::NotRunning);
        const QString out = QString::fromUtf8(purge.readAllStandardOutput());
        QVERIFY2(purge.exitCode() == 0, qPrintable(QString::fromUtf8(purge.readAllStandardError())));

        // Division rounded up: (45 + 19) / 20 is 3. The output then has 4 lines, one per batch and
        // the total.
        const int batches = (kOld + kBatch - 1) / kBatch;
        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), batches + 1);
        // The number in a batch line is the running total, not the size of the batch: the third
        // reads "lote 3: 45 de 45", although it removed 5.
        QCOMPARE(lines.at(batches - 1),
                 QStringLiteral("lote %1: %2 de %2 fotografia(s) removidas").arg(batches).arg(kOld));
        QVERIFY2(
            lines.last().startsWith(QStringLiteral("%1 fotografia(s) removidas em %2 lote(s)").arg(kOld).arg(batches)),
            qPrintable(lines.last()));
        QCOMPARE(photos(QStringLiteral("placa_veiculo like 'OLD%'")), 0.0);
        // What stays is 4 recent, 3 pending and whatever the gate stored meanwhile. The pending
        // ones arrived long before the limit but have no exit, so age alone must not remove them.
        QCOMPARE(photos(QStringLiteral("placa_veiculo not like 'OLD%'")), double(kRecent + kPending + stored));
        // The purge clears the photograph and keeps the movement, so the total grows by exactly
        // the gate's arrivals.
        QCOMPARE(count(QStringLiteral("select count(*) from kervo_pec.controle_veiculo")), movementsBefore + stored);
        QCOMPARE(removalsRecorded(), double(kOld));
    }
};

QTEST_GUILESS_MAIN(TestPhotoPurge)
#include "tst_photo_purge.moc"
