// kervo-sql --person-data and --erase-person on both databases: what is stored about one
// driver is listed, and on request that driver's photographs and typed name go, from the
// movements and from the audit trail, touching nothing of another driver.
#include "tests/support/BoundaryFixture.h"
#include "tests/support/Programs.h"

#include "db/EnterpriseRole.h"
#include "db/Query.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kJoao = QStringLiteral("JOAO DA SILVA");
const QString kMaria = QStringLiteral("MARIA SOUZA");

} // namespace

// Qt Test runs the private slots in the order they are declared, and they share one set of
// movements. The listing expects the trail as initTestCase left it, the refused erasure must
// change nothing, the confirmed erasures then run by name and by code, and erasureIsRecorded reads
// what the erasure by name wrote. Reordering the slots breaks the expected counts.
class TestPersonData : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnterprise> m_fx;
    // The queries here are not handed a connection, so initTestCase opens this one before the
    // first of them runs. Declared after m_fx, it is destroyed before it.
    std::unique_ptr<kdb::Database> m_db;
    QTemporaryDir m_dir;
    QString m_settings;
    // Key of TRO0001, the movement whose driver is replaced; the update in initTestCase finds the
    // row by it.
    qint64 m_changedDriver = 0;

    ProgramRun kervoSql(const QStringList &args)
    {
        return runProgram(builtProgram(QStringLiteral("kervo-sql")),
                          QStringList{QStringLiteral("--settings"), m_settings} + args);
    }

    // Flattens a result into one string per row so that whole results compare with a single
    // QCOMPARE. Fields are joined by '|' and a null becomes "-", so a row of 'A' and null reads
    // "A|-". A query without rows gives an empty list.
    QStringList rows(const QString &sql)
    {
        kdb::Query q;
        q.setSql(sql);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList line;
            for (int i = 0; i < q.fieldCount(); ++i)
                line << (q.field(i).isNull() ? QStringLiteral("-") : q.field(i).asString());
            out << line.join(QLatin1Char('|'));
        }
        return out;
    }

    // What is stored of MARIA SOUZA, on her movements and in the trail: no erasure of another
    // may touch it.
    QStringList mariasData()
    {
        // TRO0001 belongs here because initTestCase gives that movement to MARIA. The photograph
        // is compared by its length, with 0 for none, and the fixed order lets a snapshot taken
        // before an erasure equal one taken after it.
        QStringList out = rows(QStringLiteral("select placa_veiculo, motorista, nvl(length(foto), 0) "
                                              "from kervo_pec.controle_veiculo where placa_veiculo like 'MAR%' "
                                              "or placa_veiculo like 'TRO%' order by 1"));
        // A column name cannot be a bound parameter, so it is put into the text, where one arg()
        // fills both places of %1. Only the value that holds MARIA's name is selected: the trail
        // row of the changed driver has JOAO as the old value and MARIA as the new one, and may
        // lose the first without upsetting the comparison.
        for (const char *value : {"valor_anterior", "valor_novo"})
            out += rows(
                QStringLiteral("select a.id_auditoria, c.coluna, c.%1 from kervo_pec.auditoria_controle_veiculo a, "
                               "kervo_pec.auditoria_controle_coluna c where c.id_auditoria = a.id_auditoria "
                               "and c.%1 = 'MARIA SOUZA' order by 1")
                    .arg(QLatin1String(value)));
        return out;
    }

    // For queries of one number. No row, or text that is not a number, also reads as 0, so a check
    // against 0.0 needs a query that does return its count.
    double count(const QString &sql) { return rows(sql).value(0).toDouble(); }

private slots:
    void initTestCase()
    {
        KERVO_REQUIRE_TEST_DATABASE();
        m_fx = makeTestEnterprise();
        m_fx->company(1, QStringLiteral("Frigorífico Sul"));
        m_fx->permit(m_fx->user(), 1);
        const QDateTime at = QDateTime::currentDateTime().addDays(-3);
        const QByteArray photo(2000, 'p');
        // Stores one movement that entered three days ago and left an hour later, and returns its
        // key. Without a photograph both the image and its file name stay empty.
        const auto add = [&](const char *plate, const QString &name, std::optional<qint64> code, bool withPhoto) {
            return m_fx->movement({.plate = QString::fromLatin1(plate),
                                   .arrival = at,
                                   .entry = at,
                                   .exit = at.addSecs(3600),
                                   .driverCode = code,
                                   .driverName = name,
                                   .photo = withPhoto ? photo : QByteArray(),
                                   .photoFile = withPhoto ? QStringLiteral("f.jpg") : QString()});
        };
        // The plate prefix tells the later checks whose movement it is. JOA0002 has a name but no
        // photograph, EMP0001 a photograph and an employee code but no typed name, and TRO0001
        // starts as JOAO's and passes to MARIA below, so that his name remains only in its trail.
        add("JOA0001", kJoao, std::nullopt, true);
        add("JOA0002", kJoao, std::nullopt, false);
        add("MAR0001", kMaria, std::nullopt, true);
        add("EMP0001", QString(), 77, true);
        m_changedDriver = add("TRO0001", kJoao, std::nullopt, true);
        m_settings = writeSettings(*m_fx, m_dir.filePath(QStringLiteral("portaria.conf")), m_fx->rolePassword());
        m_db = std::make_unique<kdb::Database>();
        m_db->setDatabaseName(QStringLiteral("Data_Base"));
        m_db->setParams(m_fx->logOnParams());
        m_db->open();
        QString rolePassword = m_fx->rolePassword();
        kdb::enableEnterpriseRole(*m_db, rolePassword);
        // The gate typed the wrong driver first: the trail keeps JOAO's name on MARIA's movement.
        kdb::Query change;
        change.setSql(QStringLiteral("update kervo_pec.controle_veiculo set motorista = :m "
                                     "where sequencial_controle_veiculo = :k"));
        change.setParam(QStringLiteral("m"), kMaria);
        change.setParam(QStringLiteral("k"), m_changedDriver);
        change.execSql();
    }

    void listsWhatIsStored()
    {
        // Lower case and outer spaces on purpose: the name is stored as JOAO DA SILVA, and the
        // program has to find it all the same.
        const ProgramRun r = kervoSql({QStringLiteral("--person-data"), QStringLiteral(" joao da silva ")});
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));
        // The report is cut at its "Auditoria:" heading because TRO0001 must be missing from the
        // movements while its trail still counts. Without the heading the second part is empty and
        // the last check fails.
        const QString movements = r.out.section(QStringLiteral("Auditoria:"), 0, 0);
        const QString trail = r.out.section(QStringLiteral("Auditoria:"), 1);
        QVERIFY2(movements.contains(QLatin1String("JOA0001")) && movements.contains(QLatin1String("JOA0002")),
                 qPrintable(r.out));
        QVERIFY2(!movements.contains(QLatin1String("MAR0001")) && !movements.contains(QLatin1String("TRO0001")),
                 qPrintable(r.out));
        // The three inserts that typed the name and the change that replaced it.
        QVERIFY2(trail.contains(QStringLiteral("(4 linhas)")), qPrintable(trail));
    }

    void erasureNeedsConfirmation()
    {
        const ProgramRun r = kervoSql({QStringLiteral("--erase-person"), kJoao});
        // Without --confirm the program must end with 1 and leave the data alone. The two
        // movements counted next are JOA0001 and JOA0002, since TRO0001 already carries MARIA's
        // name.
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(
            count(QStringLiteral("select count(*) from kervo_pec.controle_veiculo where motorista = 'JOAO DA SILVA'")),
            2.0);
    }

    void erasureTouchesNothingOfAnother_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("plates"); // of the movements that lose photograph and name
        // The erasure by name has to come first: the check that JOAO's name is gone from the trail
        // runs for both rows, and the second erasure, by code 77, does not concern him.
        QTest::newRow("by typed name") << kJoao << "JOA%";
        QTest::newRow("by employee code") << QStringLiteral("77") << "EMP%";
    }

    void erasureTouchesNothingOfAnother()
    {
        QFETCH(QString, driver);
        QFETCH(QString, plates);
        // Both snapshots are taken before the program runs, and again for each data row, so a row
        // is compared with the state just before its own erasure.
        const QStringList others = mariasData();
        const double movements = count(QStringLiteral("select count(*) from kervo_pec.controle_veiculo"));
        const ProgramRun r = kervoSql({QStringLiteral("--erase-person"), driver, QStringLiteral("--confirm")});
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.err));

        QCOMPARE(mariasData(), others);
        // An erasure empties columns and keeps the movement. This check also gives the next one
        // its meaning, because deleted rows would satisfy a count of zero too.
        QCOMPARE(count(QStringLiteral("select count(*) from kervo_pec.controle_veiculo")), movements);
        QCOMPARE(count(QStringLiteral("select count(*) from kervo_pec.controle_veiculo where placa_veiculo like '%1' "
                                      "and (foto is not null or motorista is not null)")
                           .arg(plates)),
                 0.0);
        // Searched over the whole trail, not just the JOA plates, so it also covers the old value
        // kept on TRO0001, now MARIA's movement.
        QCOMPARE(count(QStringLiteral("select count(*) from kervo_pec.auditoria_controle_coluna "
                                      "where valor_anterior = 'JOAO DA SILVA' or valor_novo = 'JOAO DA SILVA'")),
                 0.0);
    }

    // After the erasure by name: the trail says, per movement, that a name was erased there.
    void erasureIsRecorded()
    {
        // TRO0001 is listed although its movement was MARIA's by then, because JOAO's name was
        // erased from its trail. EMP0001 is not, as it had no typed name to erase. The exact list
        // also rejects a second 'P' entry for one movement.
        QCOMPARE(rows(QStringLiteral("select m.placa_veiculo from kervo_pec.auditoria_controle_veiculo a, "
                                     "kervo_pec.controle_veiculo m where a.acao = 'P' and "
                                     "m.sequencial_controle_veiculo = a.sequencial_controle_veiculo order by 1")),
                 (QStringList{QStringLiteral("JOA0001"), QStringLiteral("JOA0002"), QStringLiteral("TRO0001")}));
    }
};

QTEST_GUILESS_MAIN(TestPersonData)
#include "tst_person_data.moc"
