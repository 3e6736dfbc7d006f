// The enterprise schema carries the gatehouse's statements: each one, written as the
// translator hands it to SQLite, prepares against a fresh database with the extension.
#include "tests/support/EnterpriseFixture.h"
#include "enterprise/SqliteError.h"

#include <QtTest>

// One database serves every row, and each statement is only compiled against it, so no parameter
// is bound and no table needs rows.
class TestEnterpriseSchema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void statementPrepares_data();
    void statementPrepares();

private:
    std::unique_ptr<EnterpriseFixture> m_fx;
};

// Runs once, before the first row. DUAL is a temporary view, visible only to the connection that
// made it, so the statements must be prepared through this same db().
void TestEnterpriseSchema::initTestCase()
{
    m_fx = std::make_unique<EnterpriseFixture>();
    // DUAL comes from the engine's runtime on a real connection.
    m_fx->db().exec(QStringLiteral("CREATE TEMP VIEW DUAL AS SELECT 'X' AS DUMMY"));
}

// A name such as "KERVO_FIS.EMPRESA" is one quoted identifier with the dot inside it. SQLite
// therefore looks for a table of that whole name, not for EMPRESA in an attached database. The
// functions are named in the same way.
void TestEnterpriseSchema::statementPrepares_data()
{
    // The column's name and type must match the QFETCH in statementPrepares.
    QTest::addColumn<QString>("sql");

    QTest::newRow("company name") << QStringLiteral(
        R"(SELECT RAZAO_SOCIAL NOME FROM "KERVO_FIS.EMPRESA" WHERE CODIGO_EMPRESA = ?1)");
    // SQLite checks a function's name and its number of arguments while preparing, so GET_EMPRESA
    // has to be registered on the connection and accept no arguments.
    QTest::newRow("company logo") << QStringLiteral(
        R"(SELECT LOGOTIPO FROM "KERVO_FIS.EMPRESA"
            WHERE CODIGO_EMPRESA = "KERVO.PKG_KERVO.GET_EMPRESA"())");
    // A right that comes back null counts as 0.
    QTest::newRow("user rights") << QStringLiteral(
        R"(SELECT coalesce("KERVO.PKG_KERVO.GET_NO_INSERT"(), 0) NO_INSERT,
                  coalesce("KERVO.PKG_KERVO.GET_NO_UPDATE"(), 0) NO_UPDATE,
                  coalesce("KERVO.PKG_KERVO.GET_NO_DELETE"(), 0) NO_DELETE FROM DUAL)");
    // In LIKE only the percent sign is a wildcard here; the asterisks are plain characters, so the
    // names must begin with *BDE*.
    QTest::newRow("session parameters") << QStringLiteral(
        R"(SELECT * FROM "KERVO.KERVO_SESSION" WHERE NAME LIKE '*BDE*%' ORDER BY N_VALUE)");
    QTest::newRow("session start") << QStringLiteral(
        R"(SELECT "KERVO.SET_NLS_PARAMETERS"(), "KERVO.PKG_KERVO.SET_EMPRESA"(?1))");
    QTest::newRow("error message") << QStringLiteral(R"(SELECT "KERVO.PKG_ERRO.MENSAGEM_ERRO"(?1) MENSAGEM FROM DUAL)");
    QTest::newRow("inconsistencies") << QStringLiteral(
        R"(SELECT I.*, substr(I.DESCRICAO_ERRO, 1, 250) DESCRICAO
             FROM "KERVO_FIS.INCONSISTENCIA_CONTABILIZACAO" I ORDER BY I.DATA, I.ESPECIE)");
    // The inner query builds the label, so company 7 named Sul reads "(7) - Sul". The outer one
    // can then sort by that alias.
    QTest::newRow("company list") << QStringLiteral(
        R"(SELECT * FROM (SELECT E.CODIGO_EMPRESA,
                                 '(' || E.CODIGO_EMPRESA || ') - ' || E.RAZAO_SOCIAL DESCRICAO
                            FROM "KERVO_FIS.EMPRESA" E
                           WHERE "KERVO.PERMISSAO_EMPRESA"(E.CODIGO_EMPRESA) = 1)
            ORDER BY CODIGO_EMPRESA, DESCRICAO)");
    // Blanks and hyphens are taken out of both sides: ABC-1234 and ABC 1234 both compare as
    // ABC1234. Letter case is left as it is.
    QTest::newRow("vehicle status") << QStringLiteral(
        R"(SELECT E.ATIVO_INATIVO, E.DATA_BAIXA FROM "KERVO_FRO.V_EQUIPAMENTO" E
            WHERE E.CODIGO_EQUIPAMENTO = ?1
              AND replace(replace(E.NUMERO_PLACA, ' ', ''), '-', '') = replace(replace(?2, ' ', ''), '-', ''))");
    // The <> leaves out the movement given as ?1. A null there would make the comparison null and
    // so exclude every row.
    QTest::newRow("open movement") << QStringLiteral(
        R"(SELECT E.CODIGO_EMPRESA FROM "KERVO_PEC.CONTROLE_VEICULO" E
            WHERE E.DATA_SAIDA IS NULL AND E.SEQUENCIAL_CONTROLE_VEICULO <> ?1
              AND replace(replace(E.PLACA_VEICULO, ' ', ''), '-', '') = replace(replace(?2, ' ', ''), '-', ''))");
    // A vehicle without an owner row drops out through the inner join, while one whose owner
    // matches no carrier stays, with nulls on the carrier's side.
    QTest::newRow("vehicle by plate") << QStringLiteral(
        R"(SELECT E.CODIGO_EQUIPAMENTO,
                  substr("KERVO_FRO.DESCRICAO_EQUIPAMENTO"(E.CODIGO_EQUIPAMENTO), 1, 30) DESCRICAO_VEICULO,
                  E.SITUACAO_BLOQUEIO, E.DATA_BAIXA, E.DESCRICAO_TIPO, E.NUMERO_PLACA, E.ATIVO_INATIVO
             FROM "KERVO_FRO.V_EQUIPAMENTO" E
             JOIN "KERVO_FRO.PROPRIETARIO" P ON E.CODIGO_PROPRIETARIO = P.CODIGO_PROPRIETARIO
             LEFT JOIN "KERVO_VEN.TRANSPORTADORA" T ON P.CNPJ_CPF = T.CGC
            WHERE replace(replace(E.NUMERO_PLACA, ' ', ''), '-', '') = replace(replace(?1, ' ', ''), '-', '')
            ORDER BY E.ATIVO_INATIVO)");
    // IS compares a null as an ordinary value, so a vehicle with no SITUACAO_BLOQUEIO falls to the
    // ELSE and shows as Bloqueado. The quoted aliases keep their accents and case.
    QTest::newRow("vehicle list") << QStringLiteral(
        R"(SELECT E.CODIGO_EQUIPAMENTO "Código",
                  substr("KERVO_FRO.DESCRICAO_EQUIPAMENTO"(E.CODIGO_EQUIPAMENTO), 1, 30) "Descrição",
                  E.NUMERO_PLACA "Placa",
                  CASE WHEN E.SITUACAO_BLOQUEIO IS 'D' THEN 'Desbloqueado' ELSE 'Bloqueado' END "Situação"
             FROM "KERVO_FRO.EQUIPAMENTO" E
            WHERE E.DATA_BAIXA IS NULL AND E.ATIVO_INATIVO = 'A' ORDER BY E.CODIGO_EQUIPAMENTO)");
    // The four sources are joined only by the WHERE conditions; losing one of the three ID
    // equalities would multiply the rows.
    QTest::newRow("driver list") << QStringLiteral(
        R"(SELECT F.CODIGO_FUNCIONARIO "Código", E.CPF_CNPJ "CNPJ/CPF", substr(E.NOME, 1, 80) "Nome"
             FROM "KERVO_VEN.V_ENTIDADE" E, "KERVO_RH.V_FUNCIONARIO_ATIVO" F,
                  "KERVO_VEN.RELACIONAMENTO_ENTIDADE" R, "KERVO_VEN.TIPO_ENTIDADE" T
            WHERE T.ID_TIPO_ENTIDADE = R.ID_TIPO_ENTIDADE AND R.ID_ENTIDADE = E.ID_ENTIDADE
              AND F.ID_ENTIDADE = E.ID_ENTIDADE AND T.CODIGO_TIPO_ENTIDADE IN (7))");
    // Seventeen columns take fifteen parameters and two function calls; SQLite refuses the
    // statement if the counts differ.
    QTest::newRow("store a movement") << QStringLiteral(
        R"(INSERT INTO "KERVO_PEC.CONTROLE_VEICULO"
             (SEQUENCIAL_CONTROLE_VEICULO, PLACA_VEICULO, DATA_SAIDA, KM_SAIDA, DATA_CHEGADA, KM_CHEGADA,
              MOTORISTA, DESTINO, MOTIVO, PREVISAO_RETORNO, CODIGO_EMPRESA, CODIGO_VEICULO, DATA_ENTRADA,
              PLACA_CAVALO, CODIGO_MOTORISTA, DATA_CRIACAO, USUARIO_CRIACAO)
           VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ora_sysdate(), ora_user()))");
    // The key comes last here, as ?15, but first in the insert. Each other value thus sits one
    // number lower: the plate is ?2 there and ?1 here.
    QTest::newRow("change a movement") << QStringLiteral(
        R"(UPDATE "KERVO_PEC.CONTROLE_VEICULO"
              SET PLACA_VEICULO = ?1, DATA_SAIDA = ?2, KM_SAIDA = ?3, DATA_CHEGADA = ?4, KM_CHEGADA = ?5,
                  MOTORISTA = ?6, DESTINO = ?7, MOTIVO = ?8, PREVISAO_RETORNO = ?9, CODIGO_EMPRESA = ?10,
                  CODIGO_VEICULO = ?11, DATA_ENTRADA = ?12, PLACA_CAVALO = ?13, CODIGO_MOTORISTA = ?14
            WHERE SEQUENCIAL_CONTROLE_VEICULO = ?15)");
    // The alias P stays off the SET columns, since SQLite accepts only bare column names there.
    QTest::newRow("store a photograph") << QStringLiteral(
        R"(UPDATE "KERVO_PEC.CONTROLE_VEICULO" AS P SET FOTO = ?1, NOME_ARQUIVO_FOTO = ?2
            WHERE SEQUENCIAL_CONTROLE_VEICULO = ?3)");
    // The addition is done before BETWEEN. With dates held as day numbers, 0.99999 of a day is
    // about 86,399 seconds, so a whole day in ?3 takes in entries up to 23:59:59. The left joins
    // keep movements without a driver, vehicle or weighing record.
    QTest::newRow("movement list, fleet branch") << QStringLiteral(
        R"(SELECT C.SEQUENCIAL_CONTROLE_VEICULO, C.PLACA_VEICULO, C.DATA_SAIDA, C.KM_SAIDA,
                  C.DATA_CHEGADA, C.PREVISAO_RETORNO, C.KM_CHEGADA, C.MOTORISTA, C.DESTINO, C.MOTIVO,
                  C.CODIGO_OBJETO_CUSTO, C.CODIGO_EMPRESA, C.DATA_ENTRADA, C.CODIGO_VEICULO,
                  coalesce(C.MOTORISTA, F.NOME) NOME_MOTORISTA, C.PLACA_CAVALO, C.CODIGO_MOTORISTA,
                  substr("KERVO_FRO.DESCRICAO_EQUIPAMENTO"(C.CODIGO_VEICULO), 1, 30) DESC_VEICULO,
                  E.DESCRICAO_TIPO, F.CODIGO_FUNCIONARIO, EMP.CODIGO_EMPRESA || ' - ' || EMP.RAZAO_SOCIAL P_EMPRESA,
                  P.ID_PESAGEM, C.DATA_CRIACAO, C.USUARIO_CRIACAO
             FROM "KERVO_PEC.CONTROLE_VEICULO" C
             JOIN "KERVO_FIS.EMPRESA" EMP ON EMP.CODIGO_EMPRESA = C.CODIGO_EMPRESA
             LEFT JOIN "KERVO_RH.FUNCIONARIO" F ON F.CODIGO_FUNCIONARIO = C.CODIGO_MOTORISTA
             LEFT JOIN "KERVO_FRO.V_EQUIPAMENTO" E ON E.CODIGO_EQUIPAMENTO = C.CODIGO_VEICULO
             LEFT JOIN "KERVO_PEC.PESAGEM" P ON P.SEQUENCIAL_CONTROLE_VEICULO = C.SEQUENCIAL_CONTROLE_VEICULO
            WHERE C.CODIGO_VEICULO IS NOT NULL AND C.CODIGO_EMPRESA = ?1
              AND C.DATA_ENTRADA BETWEEN ?2 AND ?3 + 0.99999)");
    // Takes the movements the fleet branch leaves out, those with no vehicle code. max() returns
    // null when no active vehicle has the plate, which lets coalesce go on to the vehicles of any
    // status; it also reduces several matches to one value.
    QTest::newRow("movement list, type by plate") << QStringLiteral(
        R"(SELECT coalesce((SELECT max(E.DESCRICAO_TIPO) FROM "KERVO_FRO.V_EQUIPAMENTO" E
                             WHERE replace(replace(E.NUMERO_PLACA, ' ', ''), '-', '') = replace(replace(C.PLACA_VEICULO, ' ', ''), '-', '')
                               AND E.ATIVO_INATIVO = 'A'),
                           (SELECT max(E.DESCRICAO_TIPO) FROM "KERVO_FRO.V_EQUIPAMENTO" E
                             WHERE replace(replace(E.NUMERO_PLACA, ' ', ''), '-', '') = replace(replace(C.PLACA_VEICULO, ' ', ''), '-', '')))
                  DESCRICAO_TIPO
             FROM "KERVO_PEC.CONTROLE_VEICULO" C WHERE C.CODIGO_VEICULO IS NULL)");
}

// Called once for each row of the data function.
void TestEnterpriseSchema::statementPrepares()
{
    QFETCH(QString, sql);
    try {
        // Table, column and function names are resolved at this point, so one the schema lacks
        // throws here without the statement being run.
        m_fx->db().prepare(sql);
    } catch (const enterprise::SqliteError &e) {
        // Ends this row only; the remaining statements are still tried.
        QFAIL(qPrintable(e.message()));
    }
}

// Supplies a main() without a GUI, so no display is needed. The moc include has to follow because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestEnterpriseSchema)
#include "tst_schema.moc"
