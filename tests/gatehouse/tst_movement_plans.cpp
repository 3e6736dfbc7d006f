// The query plans of the movement statements: none reads the movement table from end to end,
// and each uses the indexes meant for it. Proven on a fresh database, whose
// statistics stand for a plant of a million movements, and on an analysed demo plant.
#include "GatehouseDb.h"
#include "gatehouse/MovementStatements.h"
#include "gatehouse/YardStatements.h"

#include "tests/support/DemoDatabase.h"
#include "tests/support/EnterpriseFixture.h"

#include "db/OracleDialect.h"

#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace {

const QString plantUser = QStringLiteral("PLANTA");
const QString plantPassword = QStringLiteral("senha-da-planta");

// The plan's lines, as "SEARCH C USING INDEX …" texts.
QStringList planOf(kdb::Database &db, const QString &sql)
{
    auto stmt = db.connection().connection().prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    QStringList lines;
    while (stmt->step())
        lines << stmt->column(3).toString();
    return lines;
}

// The names under which a translated statement reaches the movement table.
QStringList movementNames(const QString &sql)
{
    static const QRegularExpression alias(QStringLiteral(R"("KERVO_PEC\.CONTROLE_VEICULO" AS (\w+))"));
    QStringList names = {QStringLiteral("KERVO_PEC.CONTROLE_VEICULO")};
    for (const QRegularExpressionMatch &m : alias.globalMatch(sql))
        names << m.captured(1);
    return names;
}

} // namespace

class TestMovementPlans : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<GatehouseDb> m_fresh;
    std::unique_ptr<kdb::Database> m_plant;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void plansUseTheirIndexes_data();
    void plansUseTheirIndexes();
};

void TestMovementPlans::initTestCase()
{
    if (testDatabaseEngine() != QLatin1String("sqlite"))
        QSKIP("the plans read are SQLite's own");
    m_fresh = std::make_unique<GatehouseDb>();
    m_fresh->fixture().company(1, QStringLiteral("FRIGORÍFICO SUL"));
    m_fresh->fixture().movement({.plate = QStringLiteral("ABC1234"), .entry = QDateTime::currentDateTime()});

    const QString path = m_dir.filePath(QStringLiteral("planta.db"));
    makeDemoDatabase(path, {{plantUser, plantPassword}}, QStringLiteral("papel"),
                     {.seed = 3, .movements = 20000, .endDate = QDate(2024, 6, 28)});
    m_plant = std::make_unique<kdb::Database>();
    m_plant->setDatabaseName(QStringLiteral("PLANTA"));
    m_plant->setParams({QStringLiteral("SERVER NAME=") + path, QStringLiteral("USER NAME=") + plantUser,
                        QStringLiteral("PASSWORD=") + plantPassword,
                        QStringLiteral("EXTENSION=") + EnterpriseFixture::extensionPath()});
    m_plant->open();
}

void TestMovementPlans::cleanupTestCase()
{
    m_plant.reset();
    m_fresh.reset();
}

void TestMovementPlans::plansUseTheirIndexes_data()
{
    QTest::addColumn<bool>("analysedPlant");
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QStringList>("indexes");    // each must appear in the plan
    QTest::addColumn<bool>("otherScansAllowed"); // of tables other than the movements
    QTest::addColumn<QStringList>("avoided");    // none may appear in the plan
    using namespace MovementStatements;
    const QStringList byDate = {"IX_CONTROLE_VEICULO_CHEGADA", "IX_CONTROLE_VEICULO_ENTRADA",
                                "IX_CONTROLE_VEICULO_SAIDA", "IX_PESAGEM_CONTROLE_VEICULO", "IX_EQUIPAMENTO_PLACA"};
    const QStringList byKey = {"sqlite_autoindex_KERVO_PEC.CONTROLE_VEICULO_1"};
    const struct
    {
        const char *name;
        QStringList sql;
        QStringList indexes;
        bool otherScansAllowed;
        QStringList avoided = {};
    } statements[] = {
        // The list builds the small fleet view for its outer join. Its branch of movements
        // without a fleet vehicle goes by date too: the vehicles' index would read every
        // such movement the plant ever had.
        {"list", listQuery(), byDate, true, {"IX_CONTROLE_VEICULO_VEICULO"}},
        {"modify", modifyStatement(), byKey, false},
        {"delete", deleteStatement(), QStringList(byKey) << "IX_PESAGEM_CONTROLE_VEICULO", false},
        {"MovimentoAberto", movimentoAberto(), {"UK_CONTROLE_VEICULO_PENDENTE"}, false},
        {"LeFoto", leFoto(), byKey, false},
        {"GravaFoto", gravaFoto(), byKey, false},
        {"ApagaFoto", apagaFoto(), byKey, false},
        {"ConfereVeiculo", confereVeiculo(), {}, false},
        {"ConsultaVeiculo", consultaVeiculo(), {"sqlite_autoindex_KERVO_FRO.EQUIPAMENTO_1"}, false},
        {"ConsultaVeiculoPlaca", consultaVeiculoPlaca(), {"IX_EQUIPAMENTO_PLACA"}, false},
        {"ConsultaMotorista", consultaMotorista(), {"sqlite_autoindex_KERVO_RH.FUNCIONARIO_1"}, false},
        {"ListaMotoristas", listaMotoristas(), {"IX_RELACIONAMENTO_TIPO"}, false},
        // The yard board: the vehicles inside by company; the last movement of each fleet
        // vehicle, in one pass over the vehicles' index alone.
        {"Pátio", YardStatements::yardQuery(), {"IX_CONTROLE_VEICULO_SAIDA"}, true},
        {"Retorno atrasado", YardStatements::lateQuery(), {"IX_CONTROLE_VEICULO_VEICULO"}, true},
    };
    for (bool analysed : {false, true}) {
        for (const auto &s : statements)
            QTest::addRow("%s, %s", s.name, analysed ? "analysed demo plant" : "fresh database")
                << analysed << s.sql << s.indexes << s.otherScansAllowed << s.avoided;
    }
}

void TestMovementPlans::plansUseTheirIndexes()
{
    QFETCH(bool, analysedPlant);
    QFETCH(QStringList, sql);
    QFETCH(QStringList, indexes);
    QFETCH(bool, otherScansAllowed);
    QFETCH(QStringList, avoided);
    kdb::Database &db = analysedPlant ? *m_plant : m_fresh->database();
    const kdb::Translation translation = kdb::translate(sql.join(QLatin1Char('\n')), kdb::Dialect::Sqlite);
    QCOMPARE(translation.statements.size(), std::size_t(1));
    const QString translated = translation.statements.front().sql;
    const QStringList plan = planOf(db, translated);
    const QString planText = plan.join(QLatin1Char('\n'));
    const QStringList movements = movementNames(translated);
    static const QRegularExpression scan(QStringLiteral(R"(^SCAN (\S+))"));
    // A pass over an index the statement is meant to use, without the table, is what it is for.
    const auto coveredByItsIndex = [&](const QString &line) {
        return line.contains(QLatin1String("USING COVERING INDEX")) &&
               std::any_of(indexes.cbegin(), indexes.cend(), [&](const QString &i) { return line.endsWith(i); });
    };
    for (const QString &line : plan) {
        const QRegularExpressionMatch m = scan.match(line);
        if (m.hasMatch() && !coveredByItsIndex(line) && (!otherScansAllowed || movements.contains(m.captured(1))))
            QFAIL(qPrintable(QLatin1String("scans:\n") + planText));
    }
    for (const QString &index : indexes)
        QVERIFY2(planText.contains(index), qPrintable(index + QLatin1String(" not in:\n") + planText));
    for (const QString &index : avoided)
        QVERIFY2(!planText.contains(index), qPrintable(index + QLatin1String(" in:\n") + planText));
}

QTEST_MAIN(TestMovementPlans)
#include "tst_movement_plans.moc"
