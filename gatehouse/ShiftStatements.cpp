#include "gatehouse/ShiftStatements.h"

#include "gatehouse/StatementLines.h"

namespace ShiftStatements {

namespace {

// The branches select the same expressions, so that both databases type the columns of the
// union alike; only the section and its condition differ. A vehicle outside the fleet is
// described by the type of the fleet's vehicle with its plate, as the gatehouse list does.
const char *branchColumns = R"(SELECT %1 SECAO,
       C.SEQUENCIAL_CONTROLE_VEICULO,
       C.CODIGO_EMPRESA,
       '(' || EMP.CODIGO_EMPRESA || ') - ' || EMP.RAZAO_SOCIAL DESC_EMPRESA,
       C.PLACA_VEICULO,
       C.PLACA_CAVALO,
       NVL(kervo_fro.descricao_equipamento(C.codigo_veiculo),
           (SELECT MAX(E.DESCRICAO_TIPO) FROM KERVO_FRO.V_EQUIPAMENTO E WHERE REPLACE(REPLACE(E.NUMERO_PLACA, ' ', ''), '-', '') = REPLACE(REPLACE(C.PLACA_VEICULO, ' ', ''), '-', '') )) DESC_VEICULO,
       DECODE( NVL(F.CODIGO_FUNCIONARIO,0) ,0 ,C.MOTORISTA ,F.CODIGO_FUNCIONARIO || ' - ' || C.MOTORISTA ) DESCRICAO_MOTORISTA,
       C.DATA_ENTRADA,
       C.DATA_SAIDA
  FROM KERVO_PEC.CONTROLE_VEICULO C,
       KERVO_RH.FUNCIONARIO F,
       KERVO_FIS.EMPRESA EMP
 WHERE F.CODIGO_FUNCIONARIO(+) = C.CODIGO_MOTORISTA
   AND EMP.CODIGO_EMPRESA = C.CODIGO_EMPRESA
   AND ( C.CODIGO_EMPRESA = :CODIGO_EMPRESA OR
         ( :TODAS_EMPRESAS = 'S' AND KERVO.PERMISSAO_EMPRESA(C.CODIGO_EMPRESA) = 1 ) ))";

// The sections' conditions: the boundaries as the header explains them.
const char *const conditions[sectionCount] = {
    "   AND C.DATA_ENTRADA < :INICIO AND ( C.DATA_SAIDA IS NULL OR C.DATA_SAIDA > :INICIO )",
    "   AND C.DATA_ENTRADA >= :INICIO AND C.DATA_ENTRADA < :FIM",
    "   AND C.DATA_SAIDA > :INICIO AND C.DATA_SAIDA <= :FIM",
    "   AND C.DATA_ENTRADA < :FIM AND ( C.DATA_SAIDA IS NULL OR C.DATA_SAIDA > :FIM )",
};

} // namespace

QStringList shiftMovements()
{
    QStringList q{QStringLiteral("SELECT T.*"), QStringLiteral("  FROM (")};
    for (int s = 0; s < sectionCount; ++s) {
        if (s > 0)
            q << QStringLiteral("UNION ALL");
        q << statementLines(branchColumns).replaceInStrings(QStringLiteral("%1"), QString::number(s + 1))
          << QString::fromLatin1(conditions[s]);
    }
    q << QStringLiteral("       ) T")
      << QStringLiteral(" ORDER BY T.SECAO, T.CODIGO_EMPRESA, T.PLACA_VEICULO, T.DATA_ENTRADA");
    return q;
}

} // namespace ShiftStatements
