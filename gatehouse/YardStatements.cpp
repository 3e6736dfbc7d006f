/*
 * Assembles three Oracle statements as lists of lines from shared SQL fragments. The two list
 * queries join the common columns, their own dates and the row conditions, and browseLevels wraps
 * the result; nextExpectedReturn stays unwrapped. The fragments fit by position: vehicleColumns
 * ends in a comma, lastOfEachVehicle completes a FROM and opens the WHERE, and chosenMovements
 * starts with AND.
 */
#include "gatehouse/YardStatements.h"

#include "gatehouse/StatementLines.h"

namespace YardStatements {

namespace {

// The columns of both lists up to their own dates.
const char *vehicleColumns = R"(SELECT C.SEQUENCIAL_CONTROLE_VEICULO,
       C.PLACA_VEICULO,
       C.PLACA_CAVALO,
       NVL(SUBSTR(KERVO_FRO.DESCRICAO_EQUIPAMENTO(C.CODIGO_VEICULO), 1, 30),
           (SELECT MAX(E.DESCRICAO_TIPO) FROM KERVO_FRO.V_EQUIPAMENTO E
             WHERE REPLACE(REPLACE(E.NUMERO_PLACA, ' ', ''), '-', '') = REPLACE(REPLACE(C.PLACA_VEICULO, ' ', ''), '-', ''))) VEICULO,
       NVL(C.MOTORISTA, F.NOME) NOME_MOTORISTA,
       C.CODIGO_EMPRESA,
       EMP.RAZAO_SOCIAL NOME_EMPRESA,)";

// The companies chosen among those the user may work with, the driver, and the plate typed
// in the search box.
const char *chosenMovements = R"(   AND EMP.CODIGO_EMPRESA = C.CODIGO_EMPRESA
   AND KERVO.PERMISSAO_EMPRESA(EMP.CODIGO_EMPRESA) = 1
   AND EMP.CODIGO_EMPRESA = NVL(:CODIGO_EMPRESA, EMP.CODIGO_EMPRESA)
   AND F.CODIGO_FUNCIONARIO(+) = C.CODIGO_MOTORISTA
   AND (NVL(:BUSCA, '-') = '-' OR
        INSTR(REPLACE(REPLACE(UPPER(C.PLACA_VEICULO), ' ', ''), '-', ''), :BUSCA) > 0 OR
        INSTR(REPLACE(REPLACE(UPPER(C.PLACA_CAVALO), ' ', ''), '-', ''), :BUSCA) > 0))";

// The last movement registered for each fleet vehicle.
const char *lastOfEachVehicle = R"(       (SELECT U.CODIGO_VEICULO, MAX(U.SEQUENCIAL_CONTROLE_VEICULO) ULTIMO
          FROM KERVO_PEC.CONTROLE_VEICULO U
         WHERE U.CODIGO_VEICULO <> 0
         GROUP BY U.CODIGO_VEICULO) L
 WHERE L.ULTIMO = C.SEQUENCIAL_CONTROLE_VEICULO
   AND C.DATA_SAIDA IS NOT NULL)";

// Minutes written as yard::durationText writes them: the two largest units, the second
// left out when it is zero.
QStringList durationColumn(const QString &minutes, const QString &alias)
{
    // Y is the alias browseLevels gives the inner rows. Oracle cannot use a column alias in the
    // select list that defines it, so the text is built one level out.
    const QString m = QStringLiteral("Y.") + minutes;
    // The branches are tried in order, so each tests only its upper limit. 135 gives "2 h 15 min";
    // for 120 the MOD is 0, DECODE adds nothing and "2 h" remains; 4560 gives "3 d 4 h". Null is
    // caught first, or ELSE would write units without numbers.
    return {
        QStringLiteral("       CASE WHEN %1 IS NULL THEN NULL").arg(m),
        QStringLiteral("            WHEN %1 < 60 THEN %1 || ' min'").arg(m),
        QStringLiteral("            WHEN %1 < 1440 THEN TRUNC(%1 / 60) || ' h' ||").arg(m),
        QStringLiteral("                 DECODE(MOD(%1, 60), 0, '', ' ' || MOD(%1, 60) || ' min')").arg(m),
        QStringLiteral("            ELSE TRUNC(%1 / 1440) || ' d' ||").arg(m),
        QStringLiteral(
            "                 DECODE(TRUNC(MOD(%1, 1440) / 60), 0, '', ' ' || TRUNC(MOD(%1, 1440) / 60) || ' h')")
            .arg(m),
        QStringLiteral("       END ") + alias,
    };
}

// The browse form's outer level around the rows, the time written, ending with the clause
// markers and the first sort.
QStringList browseLevels(const QStringList &rows, const QString &minutes, const QString &alias, const QString &orderBy)
{
    // TMP also encloses the calculated text, so a filter or sort placed at the markers can name it
    // like a plain column.
    QStringList q{QStringLiteral("SELECT TMP.*"), QStringLiteral("  FROM ("), QStringLiteral("SELECT Y.*,")};
    q << durationColumn(minutes, alias) << QStringLiteral("  FROM (") << rows << QStringLiteral("       ) Y")
      << QStringLiteral("       ) TMP") << QStringLiteral("/* Clausula WHERE */")
      << QStringLiteral("/* Clausula ORDER BY */") << orderBy;
    return q;
}

} // namespace

QStringList yardQuery()
{
    QStringList rows = statementLines(vehicleColumns);
    // An arrival later than the server's clock counts as 0 minutes. The 0.0001 keeps a rounded
    // difference such as 44.99999 from being cut to 44.
    rows << statementLines(R"(       C.DATA_ENTRADA,
       GREATEST(TRUNC((SYSDATE - C.DATA_ENTRADA) * 1440 + 0.0001), 0) MINUTOS_PATIO
  FROM KERVO_PEC.CONTROLE_VEICULO C,
       KERVO_FIS.EMPRESA EMP,
       KERVO_RH.FUNCIONARIO F
 WHERE C.DATA_SAIDA IS NULL)")
         << statementLines(chosenMovements);
    return browseLevels(rows, QStringLiteral("MINUTOS_PATIO"), QStringLiteral("TEMPO_PATIO"),
                        QStringLiteral("ORDER BY \"DATA_ENTRADA\""));
}

QStringList lateQuery()
{
    QStringList rows = statementLines(vehicleColumns);
    // No GREATEST here: the condition on PREVISAO_RETORNO admits only past times and drops nulls.
    // The last comma leads into the subquery of lastOfEachVehicle.
    rows << statementLines(R"(       C.DATA_SAIDA,
       C.PREVISAO_RETORNO,
       TRUNC((SYSDATE - C.PREVISAO_RETORNO) * 1440 + 0.0001) MINUTOS_ATRASO
  FROM KERVO_PEC.CONTROLE_VEICULO C,
       KERVO_FIS.EMPRESA EMP,
       KERVO_RH.FUNCIONARIO F,)")
         << statementLines(lastOfEachVehicle) << QStringLiteral("   AND C.PREVISAO_RETORNO < SYSDATE")
         << statementLines(chosenMovements);
    return browseLevels(rows, QStringLiteral("MINUTOS_ATRASO"), QStringLiteral("ATRASO"),
                        QStringLiteral("ORDER BY \"PREVISAO_RETORNO\""));
}

QStringList nextExpectedReturn()
{
    // MIN without GROUP BY returns one row even when nothing matches. No plate condition is
    // applied, so the result does not depend on the search box.
    QStringList q = statementLines(R"(SELECT MIN(C.PREVISAO_RETORNO) PROXIMO_RETORNO
  FROM KERVO_PEC.CONTROLE_VEICULO C,
       KERVO_FIS.EMPRESA EMP,)");
    // The >= complements the < of lateQuery: a vehicle out with an expected return falls under
    // exactly one of them at a given server time.
    q << statementLines(lastOfEachVehicle) << statementLines(R"(   AND C.PREVISAO_RETORNO >= SYSDATE
   AND EMP.CODIGO_EMPRESA = C.CODIGO_EMPRESA
   AND KERVO.PERMISSAO_EMPRESA(EMP.CODIGO_EMPRESA) = 1
   AND EMP.CODIGO_EMPRESA = NVL(:CODIGO_EMPRESA, EMP.CODIGO_EMPRESA))");
    return q;
}

} // namespace YardStatements
