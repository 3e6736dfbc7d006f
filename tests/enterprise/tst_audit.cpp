// The movements' audit trail on both databases: every insert, change, delete and
// photograph of a movement leaves exactly its record, written by the database whoever
// changes the movement; the gatehouse role cannot change or delete the records.
#include "tests/support/TestEnterprise.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/EnterpriseRole.h"
#include "db/Query.h"

#include <QCryptographicHash>
#include <QSysInfo>
#include <QtTest>

#include <memory>

namespace {

// The key also makes the plate: key 100 enters as AUD100, so two movements made here do not share
// a plate. Besides the key, the four columns written are the four lines of the expected insert
// trail below, so a column added here needs its line there, in column order.
const QString kInsert = QStringLiteral(
    "insert into kervo_pec.controle_veiculo (sequencial_controle_veiculo, placa_veiculo, codigo_empresa, "
    "data_entrada, motorista) values (:k, 'AUD' || :k, 1, :entrada, 'JOAO DA SILVA')");
// Photograph and file name change in one statement, and the trail is expected to show both columns
// under the same action letter, F.
const QString kStorePhoto = QStringLiteral("update kervo_pec.controle_veiculo set foto = :foto, "
                                           "nome_arquivo_foto = 'placa.jpg' where sequencial_controle_veiculo = :k");
const QString kNull = QStringLiteral("(null)");

} // namespace

// The cases share one database and one connection, on which initTestCase() enables the role. A
// trail case takes a fresh movement key, runs its preparation, notes the last audit id, runs the
// action and compares what was written after that id. Nothing is cleaned up between cases, so they
// rely on the fresh keys.
class TestAudit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void actionLeavesItsRecord_data();
    void actionLeavesItsRecord();
    void roleCannotAlterTheTrail_data();
    void roleCannotAlterTheTrail();

private:
    void run(const QStringList &statements, qint64 key);
    QStringList trailSince(qint64 key, double lastId, QString *who);
    double lastAuditId();
    QString photoSummary() const;

    // Declared before m_db, so the connection is destroyed first and the enterprise it is logged
    // on to afterwards.
    std::unique_ptr<TestEnterprise> m_fx;
    std::unique_ptr<kdb::Database> m_db;
    QByteArray m_photo;
    // Only ever incremented, by both tests, so a key is not used twice in one run and a trail
    // cannot pick up another case's records.
    qint64 m_nextKey = 100;
};

void TestAudit::initTestCase()
{
    KERVO_REQUIRE_TEST_DATABASE();
    m_fx = makeTestEnterprise();
    m_fx->company(1, QStringLiteral("Frigorífico Sul"));
    // Company 1 is the one kInsert writes into CODIGO_EMPRESA.
    m_fx->permit(m_fx->user(), 1);
    m_db = std::make_unique<kdb::Database>();
    m_db->setDatabaseName(QStringLiteral("Auditoria"));
    m_db->setParams(m_fx->logOnParams());
    m_db->open();
    QString rolePassword = m_fx->rolePassword();
    // From here on the statements of both tests run with the role enabled, the fixture's own
    // connections aside.
    kdb::enableEnterpriseRole(*m_db, rolePassword);
    // The bytes run through 0 to 250 and repeat after 251, since 7 and 251 have no common factor:
    // index 36 gives 252 % 251 = 1. The zero bytes inside would show up as a wrong size or hash if
    // the picture were cut off as text.
    m_photo = QByteArray(5000, '\0');
    for (int i = 0; i < m_photo.size(); ++i)
        m_photo[i] = char(i * 7 % 251);
}

void TestAudit::run(const QStringList &statements, qint64 key)
{
    // Only the placeholders a statement contains are bound, so one helper serves inserts,
    // photographs and statements without parameters. A failing statement throws DatabaseError out
    // of here and the rest of the list is not run.
    for (const QString &sql : statements) {
        kdb::Query q(m_db->databaseName());
        q.setSql(sql);
        if (sql.contains(QLatin1String(":k")))
            q.setParam(QStringLiteral("k"), key);
        if (sql.contains(QLatin1String(":entrada")))
            q.setParam(QStringLiteral("entrada"), QDateTime(QDate(2026, 12, 18), QTime(8, 30)));
        if (sql.contains(QLatin1String(":foto")))
            q.setParam(QStringLiteral("foto"), m_photo);
        q.execSql();
    }
}

double TestAudit::lastAuditId()
{
    kdb::Query q(m_db->databaseName());
    // On an empty trail nvl gives 0 instead of null, and the later "greater than" filter then
    // takes in the first record too.
    q.setSql(QStringLiteral("select nvl(max(id_auditoria), 0) from kervo_pec.auditoria_controle_veiculo"));
    q.open();
    return q.field(0).asFloat();
}

// The records of one movement written after lastId, one line per action and column:
// "action column old new"; *who gets the user and workstation of each action.
QStringList TestAudit::trailSince(qint64 key, double lastId, QString *who)
{
    kdb::Query q(m_db->databaseName());
    // The outer join keeps an action that has no column records: it would come out as "A (null)
    // (null) (null)" and fail the comparison instead of going unnoticed. The order by column is
    // why the expected lists are alphabetical within an action.
    q.setSql(QStringLiteral("select a.acao, a.usuario, a.estacao, a.data_hora, c.coluna, c.valor_anterior, "
                            "c.valor_novo from kervo_pec.auditoria_controle_veiculo a, "
                            "kervo_pec.auditoria_controle_coluna c "
                            "where c.id_auditoria (+) = a.id_auditoria and a.sequencial_controle_veiculo = :k "
                            "and a.id_auditoria > :desde order by a.id_auditoria, c.coluna"));
    q.setParam(QStringLiteral("k"), key);
    q.setParam(QStringLiteral("desde"), lastId);
    q.open();
    QStringList lines;
    for (; !q.eof(); q.next()) {
        const auto text = [&](int i) { return q.field(i).isNull() ? kNull : q.field(i).asString(); };
        // *who is overwritten for each row, so it ends as the last row's user and workstation, and
        // stays untouched when there are no rows.
        lines << QStringList{text(0), text(4), text(5), text(6)}.join(QLatin1Char(' '));
        *who = text(1) + QLatin1Char('@') + text(2);
    }
    return lines;
}

QString TestAudit::photoSummary() const
{
    // The trail is expected to hold this summary in place of the picture, so the wording must
    // match what the database writes, down to the lower-case hexadecimal digits.
    return QStringLiteral("%1 bytes, SHA-256 %2")
        .arg(m_photo.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(m_photo, QCryptographicHash::Sha256).toHex()));
}

void TestAudit::actionLeavesItsRecord_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("action");
    QTest::addColumn<QStringList>("trail"); // %K the key, %F the photograph's size and hash

    const QString update =
        QStringLiteral("update kervo_pec.controle_veiculo set %1 where sequencial_controle_veiculo = :k");
    const QStringList inserted{
        QStringLiteral("I CODIGO_EMPRESA (null) 1"), QStringLiteral("I DATA_ENTRADA (null) 18/12/2026 08:30:00"),
        QStringLiteral("I MOTORISTA (null) JOAO DA SILVA"), QStringLiteral("I PLACA_VEICULO (null) AUD%K")};
    QStringList deleted;
    // Section 3 without an end takes the rest of the line, so values with blanks stay whole: "I
    // MOTORISTA (null) JOAO DA SILVA" becomes "E MOTORISTA JOAO DA SILVA (null)".
    for (const QString &line : inserted) // "I COLUMN (null) VALUE"
        deleted << QStringLiteral("E %1 %2 (null)")
                       .arg(line.section(QLatin1Char(' '), 1, 1), line.section(QLatin1Char(' '), 3));
    QTest::newRow("insert") << QStringList{} << QStringList{kInsert} << inserted;
    QTest::newRow("change of some columns")
        << QStringList{kInsert}
        << QStringList{update.arg(QStringLiteral("destino = 'PORTO', km_saida = 1234.5, motorista = 'JOSE SOUZA'"))}
        << QStringList{QStringLiteral("A DESTINO (null) PORTO"), QStringLiteral("A KM_SAIDA (null) 1234.5"),
                       QStringLiteral("A MOTORISTA JOAO DA SILVA JOSE SOUZA")};
    // The update reaches the row but alters no value, and must leave neither an action nor a
    // column record.
    QTest::newRow("change to the same values")
        << QStringList{kInsert} << QStringList{update.arg(QStringLiteral("destino = destino"))} << QStringList{};
    QTest::newRow("photograph stored") << QStringList{kInsert} << QStringList{kStorePhoto}
                                       << QStringList{QStringLiteral("F FOTO (null) %F"),
                                                      QStringLiteral("F NOME_ARQUIVO_FOTO (null) placa.jpg")};
    QTest::newRow("photograph removed")
        << QStringList{kInsert, kStorePhoto}
        << QStringList{update.arg(QStringLiteral("foto = null, nome_arquivo_foto = null"))}
        << QStringList{QStringLiteral("R FOTO %F (null)"), QStringLiteral("R NOME_ARQUIVO_FOTO placa.jpg (null)")};
    QTest::newRow("delete") << QStringList{kInsert}
                            << QStringList{QStringLiteral(
                                   "delete from kervo_pec.controle_veiculo where sequencial_controle_veiculo = :k")}
                            << deleted;
}

void TestAudit::actionLeavesItsRecord()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, action);
    QFETCH(QStringList, trail);
    const qint64 key = m_nextKey++;
    run(before, key);
    // Taken after the preparation, so the records of the insert or of the stored photograph are
    // not counted as the action's.
    const double lastId = lastAuditId();
    // The start time comes from the database's clock, the one that stamps the records; the test
    // machine's clock could differ from it.
    kdb::Query clock(m_db->databaseName());
    clock.setSql(QStringLiteral("select sysdate from dual"));
    clock.open();
    const QDateTime from = clock.field(0).asDateTime().toQDateTime();
    run(action, key);

    // The key is known only now, not when the data rows are built, so the placeholders are filled
    // in here.
    for (QString &line : trail)
        line.replace(QLatin1String("%K"), QString::number(key)).replace(QLatin1String("%F"), photoSummary());
    QString who;
    QCOMPARE(trailSince(key, lastId, &who), trail);
    // Without records there is no user, workstation or time to check.
    if (trail.isEmpty())
        return;
    QCOMPARE(who, m_fx->user().toUpper() + QLatin1Char('@') + QSysInfo::machineHostName());
    kdb::Query when(m_db->databaseName());
    // The newest stamp of the whole table is the action's own, as nothing else writes meanwhile;
    // it must lie between the start time and the sysdate read in the same statement.
    when.setSql(QStringLiteral("select max(data_hora), sysdate from kervo_pec.auditoria_controle_veiculo"));
    when.open();
    const QDateTime at = when.field(0).asDateTime().toQDateTime();
    QVERIFY2(at >= from && at <= when.field(1).asDateTime().toQDateTime(), qPrintable(at.toString()));
}

void TestAudit::roleCannotAlterTheTrail_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("change an action") << QStringLiteral(
        "update kervo_pec.auditoria_controle_veiculo set usuario = 'X'");
    QTest::newRow("delete an action") << QStringLiteral("delete from kervo_pec.auditoria_controle_veiculo");
    QTest::newRow("change a value") << QStringLiteral(
        "update kervo_pec.auditoria_controle_coluna set valor_novo = 'X'");
    QTest::newRow("delete a value") << QStringLiteral("delete from kervo_pec.auditoria_controle_coluna");
    // SQLite cannot tell the triggers' inserts from others: a forged action only adds.
    if (testDatabaseEngine() == QLatin1String("postgres"))
        QTest::newRow("write an action") << QStringLiteral(
            "insert into kervo_pec.auditoria_controle_veiculo (id_auditoria, sequencial_controle_veiculo, "
            "data_hora, acao) values (-1, 1, sysdate, 'I')");
}

void TestAudit::roleCannotAlterTheTrail()
{
    QFETCH(QString, statement);
    // Makes sure there is at least one action with column records for the statement to hit;
    // SQLite's triggers fire per row and would not refuse a change that touches none.
    run({kInsert}, m_nextKey++);
    const auto trail = [&] {
        kdb::Query q(m_db->databaseName());
        // A deletion would change the count, and an update to 'X' the greatest user or value.
        q.setSql(QStringLiteral(
            "select count(*), max(usuario), max(valor_novo) from kervo_pec.auditoria_controle_veiculo a, "
            "kervo_pec.auditoria_controle_coluna c where c.id_auditoria = a.id_auditoria"));
        q.open();
        return QStringList{q.field(0).asString(), q.field(1).asString(), q.field(2).asString()};
    };
    const QStringList before = trail();
    try {
        // These statements have no :k, so the key 0 is not bound.
        run({statement}, 0);
        QFAIL("the database let the statement through");
    } catch (const kdb::DatabaseError &e) {
        // The two databases refuse in different ways: PostgreSQL by privilege, with its SQLSTATE,
        // the other with an error raised under the number ORA-20010.
        if (testDatabaseEngine() == QLatin1String("postgres"))
            QCOMPARE(e.sqlState(), QStringLiteral("42501")); // insufficient privilege
        else
            QVERIFY2(e.message().contains(QLatin1String("ORA-20010")), qPrintable(e.message()));
    }
    QCOMPARE(trail(), before);
}

QTEST_GUILESS_MAIN(TestAudit)
#include "tst_audit.moc"
