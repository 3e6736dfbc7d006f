// The demo plant generator at small sizes: same seed, same plant; the plant has what the
// gatehouse needs to show; the command keeps its passwords in the settings file.
#include "db/DayNumber.h"
#include "enterprise/demo/DemoGenerator.h"
#include "enterprise/EnterpriseDb.h"
#include "tests/support/DemoDatabase.h"
#include "tests/support/EnterpriseFixture.h"
#include "enterprise/SqliteConnection.h"

#include <QCryptographicHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using enterprise::SqliteConnection;

namespace {

// A fixed end date keeps the generated plant independent of the day the tests run.
const QDate kEndDate(2024, 6, 28);
constexpr qint64 kMovements = 400;

QString generate(const QTemporaryDir &dir, const QString &name, quint64 seed)
{
    // The seed and the file name are all that differs between the plants made here, so a
    // difference in their digests comes from the seed.
    QString path = dir.filePath(name);
    makeDemoDatabase(path, {{QStringLiteral("DEMO"), QStringLiteral("demo")}}, QStringLiteral("papel"),
                     {.seed = seed, .movements = kMovements, .endDate = kEndDate, .user = QStringLiteral("DEMO")});
    return path;
}

// Every row of every table, in table and row order; the users' and role's password
// hashes are salted at random and left out.
QByteArray digest(const QString &path)
{
    SqliteConnection db(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    auto tables = db.prepare(QStringLiteral(
        R"(SELECT name FROM sqlite_master WHERE type = 'table'
              AND name NOT IN ('KERVO.USUARIO', 'KERVO.PARAMETRO') ORDER BY name)"));
    while (tables.step()) {
        const QString table = tables.column(0).toString();
        // The table's name goes into the hash too, so an empty table counts and rows moved to
        // another table change the result.
        hash.addData(table.toUtf8());
        // Reading by rowid makes the insertion order part of the comparison. The '|' after each
        // value keeps neighbours apart: "ab", "c" and "a", "bc" would otherwise hash alike.
        auto rows = db.prepare(QStringLiteral(R"(SELECT * FROM "%1" ORDER BY rowid)").arg(table));
        while (rows.step())
            for (int i = 0; i < rows.columnCount(); ++i)
                hash.addData(rows.column(i).toByteArray() + '|');
    }
    return hash.result();
}

qint64 count(SqliteConnection &db, const QString &sql)
{
    return db.scalar(sql).toLongLong();
}

QString demoCommand()
{
    // The command is looked for in the directory that holds the extension.
    return QFileInfo(EnterpriseFixture::extensionPath()).dir().filePath(QStringLiteral("kervo-demo"));
}

QMap<QString, QString> readSettings(const QString &file)
{
    QFile in(file);
    in.open(QIODevice::ReadOnly | QIODevice::Text);
    QMap<QString, QString> settings;
    // Lines split at their first '=', so a value may contain further ones. Lines without '=' or
    // with nothing before it are skipped, a repeated name keeps its last value, and a file that
    // cannot be opened gives an empty map.
    for (const QByteArray &line : in.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            settings.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    return settings;
}

} // namespace

// The plant of seed 7 is generated once and most tests only query it through m_db. Tests that need
// another plant write it to a file of its own in m_dir: sameSeedSameData() calls the generator
// directly, while the two command tests start the program as a separate process and then open the
// database it leaves.
class TestDemoGenerator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameSeedSameData();
    void plateFormats_data();
    void plateFormats();
    void vehicleStatuses_data();
    void vehicleStatuses();
    void plantInvariants();
    void photographsDecode_data();
    void photographsDecode();
    void commandKeepsPasswordsInSettings();
    void movementsRunUpToTheEndTime();

private:
    // Declared before m_db, so the connection closes before the directory and the database in it
    // are removed.
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<SqliteConnection> m_db;
};

void TestDemoGenerator::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = generate(m_dir, QStringLiteral("seed7.db"), 7);
    m_db = std::make_unique<SqliteConnection>(m_path);
}

void TestDemoGenerator::sameSeedSameData()
{
    // A second file, because m_db still has the first one open.
    const QByteArray again = digest(generate(m_dir, QStringLiteral("seed7-again.db"), 7));
    const QByteArray other = digest(generate(m_dir, QStringLiteral("seed8.db"), 8));

    QCOMPARE(again, digest(m_path));
    // Guards the check above: a digest that ignored the data would also be equal for the same
    // seed.
    QVERIFY(other != again);
}

void TestDemoGenerator::plateFormats_data()
{
    QTest::addColumn<QString>("pattern");
    // Examples of the four forms are ABC1234, ABC 1234, ABC1D23 and ABC 1D23; the older and newer
    // ones differ only in the fifth character, a digit or a letter.
    QTest::newRow("old") << QStringLiteral("^[A-Z]{3}[0-9]{4}$");
    QTest::newRow("old with a blank") << QStringLiteral("^[A-Z]{3} [0-9]{4}$");
    QTest::newRow("Mercosul") << QStringLiteral("^[A-Z]{3}[0-9][A-Z][0-9]{2}$");
    QTest::newRow("Mercosul with a blank") << QStringLiteral("^[A-Z]{3} [0-9][A-Z][0-9]{2}$");
}

void TestDemoGenerator::plateFormats()
{
    QFETCH(QString, pattern);
    const QRegularExpression format(pattern);
    // The union of the four patterns. A plate outside it fails in whichever case is running, while
    // the case's own pattern only has to occur at least once.
    const QRegularExpression anyFormat(QStringLiteral("^[A-Z]{3} ?[0-9][A-Z0-9][0-9]{2}$"));
    // UNION ALL takes the plates of the registered vehicles and those typed into movements,
    // repeats included.
    auto plates = m_db->prepare(QStringLiteral(
        R"(SELECT NUMERO_PLACA FROM "KERVO_FRO.EQUIPAMENTO"
           UNION ALL SELECT PLACA_VEICULO FROM "KERVO_PEC.CONTROLE_VEICULO")"));
    int matching = 0;
    while (plates.step()) {
        const QString plate = plates.column(0).toString();
        QVERIFY2(anyFormat.match(plate).hasMatch(), qPrintable(plate));
        matching += format.match(plate).hasMatch() ? 1 : 0;
    }
    QVERIFY(matching > 0);
}

void TestDemoGenerator::vehicleStatuses_data()
{
    QTest::addColumn<QString>("condition");
    QTest::newRow("active") << QStringLiteral("ATIVO_INATIVO = 'A' AND DATA_BAIXA IS NULL");
    QTest::newRow("inactive") << QStringLiteral("ATIVO_INATIVO <> 'A'");
    QTest::newRow("written off") << QStringLiteral("DATA_BAIXA IS NOT NULL");
    QTest::newRow("blocked for transport") << QStringLiteral("SITUACAO_BLOQUEIO = 'B'");
    // Owners and carriers are linked only by their tax number, CNPJ_CPF against CGC, not by a key.
    QTest::newRow("owned by a carrier") << QStringLiteral(R"(CODIGO_PROPRIETARIO IN (SELECT P.CODIGO_PROPRIETARIO
                               FROM "KERVO_FRO.PROPRIETARIO" P
                               JOIN "KERVO_VEN.TRANSPORTADORA" T ON T.CGC = P.CNPJ_CPF))");
    // NOT IN yields no rows at all if a single CGC is null, so this case also depends on carriers
    // having their number filled in.
    QTest::newRow("owned by no carrier") << QStringLiteral(R"(CODIGO_PROPRIETARIO IN (SELECT P.CODIGO_PROPRIETARIO
                               FROM "KERVO_FRO.PROPRIETARIO" P
                              WHERE P.CNPJ_CPF NOT IN (SELECT CGC FROM "KERVO_VEN.TRANSPORTADORA")))");
}

void TestDemoGenerator::vehicleStatuses()
{
    QFETCH(QString, condition);
    // The condition goes in as SQL text, so it can use the columns of the view; one matching
    // vehicle is enough.
    const QString sql = QStringLiteral(R"(SELECT count(*) FROM "KERVO_FRO.V_EQUIPAMENTO" WHERE %1)");
    QVERIFY(count(*m_db, sql.arg(condition)) > 0);
}

void TestDemoGenerator::plantInvariants()
{
    SqliteConnection &db = *m_db;
    QCOMPARE(count(db, QStringLiteral(R"(SELECT count(*) FROM "KERVO_PEC.CONTROLE_VEICULO")")), kMovements);
    // The sequence must stand one past the last generated key, 401 after 400 movements, or the
    // first movement entered afterwards would collide with an existing one.
    QCOMPARE(count(db, QStringLiteral(R"(SELECT PROXIMO_VALOR FROM "KERVO.SEQUENCIA"
                                          WHERE NOME_SEQUENCIA = 'KERVO_PEC.SQ_CONTROLE_VEICULO')")),
             kMovements + 1);
    QVERIFY(count(db, QStringLiteral(R"(SELECT count(*) FROM "KERVO_PEC.CONTROLE_VEICULO"
                                         WHERE DATA_SAIDA IS NULL)")) > 0);
    // A vehicle can be inside only once. Plates are compared without blanks and hyphens, so "ABC
    // 1234" and "ABC1234" count as the same vehicle.
    QCOMPARE(count(db, QStringLiteral(R"(SELECT count(*) FROM (SELECT 1 FROM "KERVO_PEC.CONTROLE_VEICULO"
                                          WHERE DATA_SAIDA IS NULL GROUP BY replace(replace(PLACA_VEICULO, ' ', ''), '-', '')
                                          HAVING count(*) > 1))")),
             0);
    QVERIFY(count(db, QStringLiteral(R"(SELECT count(*) FROM "KERVO_PEC.CONTROLE_VEICULO"
                                         WHERE DATA_SAIDA IS NOT NULL AND DATA_SAIDA < DATA_ENTRADA)")) == 0);
    // Dates are stored as day numbers with the time as the fraction; the cast drops the time, so
    // the last arrival has to fall on the end date itself.
    QVERIFY(
        count(db, QStringLiteral(R"(SELECT CAST(max(DATA_CHEGADA) AS INTEGER) FROM "KERVO_PEC.CONTROLE_VEICULO")")) ==
        qint64(kdb::dayNumberOf(kEndDate)));
    // At least one movement has been weighed more than once.
    QVERIFY(count(db, QStringLiteral(R"(SELECT count(*) FROM (SELECT 1 FROM "KERVO_PEC.PESAGEM"
                                         GROUP BY SEQUENCIAL_CONTROLE_VEICULO HAVING count(*) > 1))")) > 0);
    // Entity type 7 is the one the driver look-up in tst_extension.cpp filters on, so the plant
    // has at least one active employee that look-up can find.
    QVERIFY(count(db, QStringLiteral(R"(SELECT count(*) FROM "KERVO_RH.V_FUNCIONARIO_ATIVO" F
                                         JOIN "KERVO_VEN.RELACIONAMENTO_ENTIDADE" R ON R.ID_ENTIDADE = F.ID_ENTIDADE
                                         JOIN "KERVO_VEN.TIPO_ENTIDADE" T ON T.ID_TIPO_ENTIDADE = R.ID_TIPO_ENTIDADE
                                        WHERE T.CODIGO_TIPO_ENTIDADE = 7)")) > 0);
    // The user must have some companies but not all of them, so that both a permitted and a
    // refused company can be shown.
    const qint64 granted = count(db, QStringLiteral(R"(SELECT count(*) FROM "KERVO.USUARIO_EMPRESA"
                                                         WHERE NOME_USUARIO = 'DEMO')"));
    QVERIFY(granted > 0);
    QVERIFY(granted < count(db, QStringLiteral(R"(SELECT count(*) FROM "KERVO_FIS.EMPRESA")")));
}

void TestDemoGenerator::photographsDecode_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("format");
    // No file name is selected from a column here; the constant stands in its place because the
    // test prints the second column when a picture fails.
    QTest::newRow("company logos") << QStringLiteral(R"(SELECT LOGOTIPO, 'LOGO.BMP' FROM "KERVO_FIS.EMPRESA")")
                                   << QStringLiteral("BMP");
    QTest::newRow("employee bitmaps") << QStringLiteral(R"(SELECT FOTO, NOME_ARQUIVO_FOTO FROM "KERVO_RH.FUNCIONARIO"
                              WHERE upper(NOME_ARQUIVO_FOTO) LIKE '%BMP%')")
                                      << QStringLiteral("BMP");
    QTest::newRow("employee JPEGs") << QStringLiteral(R"(SELECT FOTO, NOME_ARQUIVO_FOTO FROM "KERVO_RH.FUNCIONARIO"
                              WHERE upper(NOME_ARQUIVO_FOTO) NOT LIKE '%BMP%')")
                                    << QStringLiteral("JPG");
}

void TestDemoGenerator::photographsDecode()
{
    QFETCH(QString, query);
    QFETCH(QString, format);
    auto pictures = m_db->prepare(query);
    int decoded = 0;
    while (pictures.step()) {
        const QByteArray bytes = pictures.column(0).toByteArray();
        if (bytes.isEmpty())
            continue; // a company without a logo
        QVERIFY2(!QImage::fromData(bytes, format.toLatin1().constData()).isNull(),
                 qPrintable(pictures.column(1).toString()));
        ++decoded;
    }
    // Without this, a query that returned no pictures would pass.
    QVERIFY(decoded > 0);
}

// The demo of a workstation that starts at 06:30 has nothing arrive, enter or leave after
// 06:30, and the vehicles that came in just before are still inside; a wrong time is refused.
void TestDemoGenerator::movementsRunUpToTheEndTime()
{
    const QString database = m_dir.filePath(QStringLiteral("morning.db"));
    // The result is the exit code, or -1 when the command has not finished within two minutes,
    // which matches neither expected code.
    const auto run = [&](const QString &time) {
        QProcess demo;
        demo.start(demoCommand(), {QStringLiteral("--settings"), m_dir.filePath(QStringLiteral("morning.ini")),
                                   QStringLiteral("--output"), database, QStringLiteral("--movements"),
                                   QStringLiteral("600"), QStringLiteral("--end-date"), QStringLiteral("2024-06-28"),
                                   QStringLiteral("--end-time"), time, QStringLiteral("--force")});
        return demo.waitForFinished(120000) ? demo.exitCode() : -1;
    };
    QCOMPARE(run(QStringLiteral("25:00")), 2);
    QCOMPARE(run(QStringLiteral("06:30")), 0);
    SqliteConnection db(database);
    // 06:30 is minute 390 of 1440, so the limit is the end date's day number plus about 0.2708.
    const double end = kdb::dayNumberOf(kEndDate) + 390.0 / 1440.0;
    // max() skips nulls, so vehicles that have not left do not disturb the latest departure.
    const auto latest = [&](const char *column) {
        return db
            .scalar(QStringLiteral(R"(SELECT max(%1) FROM "KERVO_PEC.CONTROLE_VEICULO")").arg(QLatin1String(column)))
            .toDouble();
    };
    // The allowance of 1e-9 day, less than a tenth of a millisecond, only absorbs rounding in the
    // day fraction.
    for (const char *column : {"DATA_CHEGADA", "DATA_ENTRADA", "DATA_SAIDA"})
        QVERIFY2(latest(column) <= end + 1e-9, column);
    // The last arrival must be later than 05:30; otherwise a plant that simply stopped the evening
    // before would meet the limits above.
    QVERIFY(latest("DATA_CHEGADA") > end - 60.0 / 1440.0);
    // One vehicle that entered in the 24 hours before the end must still be inside.
    QVERIFY(db.scalar(QStringLiteral(R"(SELECT count(*) FROM "KERVO_PEC.CONTROLE_VEICULO"
                                         WHERE DATA_SAIDA IS NULL AND DATA_ENTRADA > ?1)"),
                      {end - 1.0})
                .toLongLong() > 0);
}

void TestDemoGenerator::commandKeepsPasswordsInSettings()
{
    const QString settingsFile = m_dir.filePath(QStringLiteral("portaria.ini"));
    const QString database = m_dir.filePath(QStringLiteral("command.db"));
    const QStringList arguments = {
        QStringLiteral("--settings"),  settingsFile,         QStringLiteral("--output"), database,
        QStringLiteral("--movements"), QStringLiteral("20"), QStringLiteral("--force")};
    // Collects both streams of both runs, since a password could be printed when it is first made
    // or when it is read back.
    QByteArray output;
    for (int run = 0; run < 2; ++run) { // the second run reuses the settings it finds
        QProcess demo;
        demo.start(demoCommand(), arguments);
        QVERIFY(demo.waitForFinished(120000));
        QCOMPARE(demo.exitCode(), 0);
        output += demo.readAllStandardOutput() + demo.readAllStandardError();
    }

    const QMap<QString, QString> settings = readSettings(settingsFile);
    // Qt can report the current user's rights beside the owner's, so the user bits are masked out.
    // What remains must be exactly read and write for the owner; a right for the group or others
    // fails.
    QCOMPARE(QFile::permissions(settingsFile) & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(settings.value(QStringLiteral("SERVER NAME")), QFileInfo(database).absoluteFilePath());
    QCOMPARE(settings.value(QStringLiteral("ROLE PASSWORD")).size(), 29);
    // The database holds the password hashes and the plant: its owner's alone, as the
    // settings are, and so are the files the engine keeps beside it.
    for (const QString &file : {database, database + QStringLiteral("-wal"), database + QStringLiteral("-shm")}) {
        // The two side files may be gone once the command has closed the database, so they are
        // checked only if present; the database itself must exist.
        if (file == database || QFile::exists(file))
            QCOMPARE(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser),
                     QFile::ReadOwner | QFile::WriteOwner);
    }
    for (const QString &secret :
         {settings.value(QStringLiteral("PASSWORD")), settings.value(QStringLiteral("ROLE PASSWORD"))}) {
        QVERIFY(secret.size() >= 16);
        QVERIFY(!output.contains(secret.toUtf8()));
    }
    // The stored passwords must also work: the user's logs on to the new database and the role's
    // enables the role. The last call's result is not compared; a refusal reported as an
    // SqliteError would end the test.
    SqliteConnection db(database);
    db.loadExtension(EnterpriseFixture::extensionPath());
    QCOMPARE(db.scalar(QStringLiteral("SELECT ora_logon(?1, ?2)"),
                       {settings.value(QStringLiteral("USER NAME")), settings.value(QStringLiteral("PASSWORD"))})
                 .toString(),
             QStringLiteral("KERVO_DEMO"));
    db.scalar(QStringLiteral("SELECT ora_set_role('KERVO_USER', ?1)"),
              {settings.value(QStringLiteral("ROLE PASSWORD"))});
}

QTEST_MAIN(TestDemoGenerator)
#include "tst_demo.moc"
