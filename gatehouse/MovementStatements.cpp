/*
 * Keeps the Oracle SQL of the movement record as texts and hands each out as a list of lines;
 * nothing here runs a statement. Callers bind parameters and read columns by name, so renaming
 * either one breaks them. The list query is assembled from shared pieces because its two branches
 * differ only in vehicle type and sources; the other texts are whole literals cut by
 * statementLines. No plate comparison here converts case.
 */
#include "gatehouse/MovementStatements.h"

#include "gatehouse/StatementLines.h"

namespace MovementStatements {

namespace {

// The columns both branches select, up to the vehicle type, which differs.
const char *branchColumnsHead = R"(SELECT C.SEQUENCIAL_CONTROLE_VEICULO,
       C.PLACA_VEICULO,
       TO_CHAR(C.DATA_SAIDA, 'DD/MM/YYYY HH24:MI') DESC_DATA_SAIDA,
       C.DATA_SAIDA,
       C.DATA_SAIDA HORA_SAIDA,
       C.KM_SAIDA,
       TO_CHAR(C.DATA_CHEGADA, 'DD/MM/YYYY HH24:MI') DESC_DATA_CHEGADA,
       C.DATA_CHEGADA,
       C.DATA_CHEGADA HORA_CHEGADA,
       C.PREVISAO_RETORNO,
       C.KM_CHEGADA,
       C.MOTORISTA,
       C.DESTINO,
       C.MOTIVO,
       C.CODIGO_OBJETO_CUSTO,
       C.CODIGO_EMPRESA,
       TO_CHAR(C.DATA_ENTRADA, 'DD/MM/YYYY HH24:MI') DESC_DATA_ENTRADA,
       C.DATA_ENTRADA,
       C.CODIGO_VEICULO,
       nvl(C.MOTORISTA, F.NOME) NOME_MOTORISTA,
       C.PLACA_CAVALO,
       C.CODIGO_MOTORISTA,
       substr(kervo_fro.descricao_equipamento(C.codigo_veiculo),01,30) DESC_VEICULO,)";

// The exit window has no caption of its own; it reads as the other two do.
const char *branchColumnsTail =
    R"(       DECODE( NVL(F.CODIGO_FUNCIONARIO,0) ,0 ,C.MOTORISTA ,F.CODIGO_FUNCIONARIO || ' - ' || C.MOTORISTA ) DESCRICAO_MOTORISTA,
       EMP.CODIGO_EMPRESA || ' - ' || EMP.RAZAO_SOCIAL P_EMPRESA,
       DECODE(:FILTRA_DATA, 'E', 'Período por Entrada:', 'C', 'Período por Chegada:', 'S', 'Período por Saída:') P_FILTRO_DATA,
       TO_CHAR (:DATA_INICIAL, 'DD/MM/YYYY') || ' à ' || TO_CHAR (:DATA_FINAL, 'DD/MM/YYYY') P_DATA,
       :TIPO_FILTRO P_TIPO_FILTRO,
       DECODE( NVL(:PLACA_VEICULO , 'X'), 'X', '<Todos>', :PLACA_VEICULO) P_VEICULO,
       P.ID_PESAGEM,
       C.DATA_CRIACAO,
       C.USUARIO_CRIACAO)";

// Branch one: movements with a vehicle code. The stored plate loses its blanks and hyphens but
// :PLACA_VEICULO does not, so it must arrive stripped: KLM4B56 finds a stored KLM-4B56. Without a
// plate the DECODE compares the column with itself. The range ends at trunc + 0.99999, which is
// 23:59:59 of the last day. A null date is never in range, so filtering by exit ('S') with only
// pending movements ('P') lists nothing.
const char *branchOneSources = R"(FROM KERVO_PEC.CONTROLE_VEICULO C,
     KERVO_RH.FUNCIONARIO F  ,
     KERVO_FRO.V_EQUIPAMENTO E ,
     KERVO_FIS.EMPRESA EMP ,
     KERVO_PEC.PESAGEM P
where REPLACE(REPLACE(C.PLACA_VEICULO, ' ', ''), '-', '') = DECODE( NVL(:PLACA_VEICULO , 'X'), 'X', REPLACE(REPLACE(C.PLACA_VEICULO, ' ', ''), '-', ''), :PLACA_VEICULO)
  AND P.SEQUENCIAL_CONTROLE_VEICULO(+) = C.SEQUENCIAL_CONTROLE_VEICULO
  AND EMP.CODIGO_EMPRESA = C.CODIGO_EMPRESA
  AND F.CODIGO_FUNCIONARIO(+)   = C.CODIGO_MOTORISTA
  AND  C.CODIGO_VEICULO IS NOT NULL
  AND E.CODIGO_EQUIPAMENTO(+)   = C.CODIGO_VEICULO
  AND ( ( (:FILTRA_DATA = 'E') AND ( C.DATA_ENTRADA  BETWEEN  trunc(:DATA_INICIAL) AND trunc(:DATA_FINAL) + 0.99999 ) ) OR
        ( (:FILTRA_DATA = 'C') AND ( C.DATA_CHEGADA  BETWEEN  trunc(:DATA_INICIAL) AND trunc(:DATA_FINAL) + 0.99999 ) ) OR
        ( (:FILTRA_DATA = 'S') AND ( C.DATA_SAIDA    BETWEEN  TRUNC(:DATA_INICIAL) AND TRUNC(:DATA_FINAL) + 0.99999 ) ) )
  AND C.CODIGO_EMPRESA  = :CODIGO_EMPRESA
  AND ( ( (:TIPO_FILTRO = 'P') AND (C.DATA_SAIDA IS NULL ) ) OR
          (:TIPO_FILTRO = 'T') ))";

// Without a vehicle code the type is looked up by plate, first among active vehicles, then among
// all. MAX keeps each subquery to one value when several vehicles share the plate.
const char *branchTwoType =
    R"(       NVL((SELECT MAX(E.DESCRICAO_TIPO) FROM KERVO_FRO.V_EQUIPAMENTO E WHERE REPLACE(REPLACE(E.NUMERO_PLACA, ' ', ''), '-', '') = REPLACE(REPLACE(C.PLACA_VEICULO, ' ', ''), '-', '') AND E.ativo_inativo = 'A' ),
           (SELECT MAX(E.DESCRICAO_TIPO) FROM KERVO_FRO.V_EQUIPAMENTO E WHERE REPLACE(REPLACE(E.NUMERO_PLACA, ' ', ''), '-', '') = REPLACE(REPLACE(C.PLACA_VEICULO, ' ', ''), '-', '') )) DESCRICAO_TIPO,)";

// Branch two: movements without a vehicle code, the exact complement of branch one, so UNION ALL
// repeats none. A movement without a company passes the NVL for whichever company is asked, and
// the outer join to EMPRESA keeps it.
const char *branchTwoSources = R"(FROM KERVO_PEC.CONTROLE_VEICULO C,
     KERVO_RH.FUNCIONARIO F  ,
     KERVO_FIS.EMPRESA EMP ,
     KERVO_PEC.PESAGEM P
where REPLACE(REPLACE(C.PLACA_VEICULO, ' ', ''), '-', '') = DECODE( NVL(:PLACA_VEICULO , 'X'), 'X', REPLACE(REPLACE(C.PLACA_VEICULO, ' ', ''), '-', ''), :PLACA_VEICULO)
  AND P.SEQUENCIAL_CONTROLE_VEICULO(+) = C.SEQUENCIAL_CONTROLE_VEICULO
  AND EMP.CODIGO_EMPRESA(+) = C.CODIGO_EMPRESA
  AND F.CODIGO_FUNCIONARIO(+)   = C.CODIGO_MOTORISTA
  AND  C.CODIGO_VEICULO IS  NULL
  AND ( ( (:FILTRA_DATA = 'E') AND ( C.DATA_ENTRADA  BETWEEN  trunc(:DATA_INICIAL) AND trunc(:DATA_FINAL) + 0.99999 ) ) OR
        ( (:FILTRA_DATA = 'C') AND ( C.DATA_CHEGADA  BETWEEN  trunc(:DATA_INICIAL) AND trunc(:DATA_FINAL) + 0.99999 ) ) OR
        ( (:FILTRA_DATA = 'S') AND ( C.DATA_SAIDA    BETWEEN  TRUNC(:DATA_INICIAL) AND TRUNC(:DATA_FINAL) + 0.99999 ) ) )
  AND nvl(C.CODIGO_EMPRESA, :CODIGO_EMPRESA  )  = :CODIGO_EMPRESA
  AND ( ( (:TIPO_FILTRO = 'P') AND (C.DATA_SAIDA IS NULL ) ) OR
          (:TIPO_FILTRO = 'T') ))";

} // namespace

// UNION ALL pairs columns by position, so both branches must keep the order head, vehicle type,
// tail; a column added to one branch needs its counterpart in the other.
QStringList listQuery()
{
    QStringList q;
    // The difference loses its sign: arriving at 1000 and leaving at 1250 gives -250, turned into
    // 250. With either reading null the ELSE applies and the result is null.
    q << QStringLiteral("SELECT TMP2.*") << QStringLiteral("  FROM (") << QStringLiteral("       SELECT TMP.*,")
      << QStringLiteral("              CASE WHEN ((KM_CHEGADA - KM_SAIDA)) < 0 THEN (KM_CHEGADA - KM_SAIDA)* -1")
      << QStringLiteral("                   ELSE (KM_CHEGADA - KM_SAIDA) END KM_DIFERENCA ,")
      << QStringLiteral("              TRIM(USER) P_USUARIO") << QStringLiteral("        FROM (");
    q << statementLines(branchColumnsHead) << QStringLiteral("       E.DESCRICAO_TIPO,")
      << statementLines(branchColumnsTail) << statementLines(branchOneSources);
    q << QStringLiteral("UNION ALL") << QStringLiteral("/* utiliza este union para os registro antigos */");
    q << statementLines(branchColumnsHead) << statementLines(branchTwoType) << statementLines(branchColumnsTail)
      << statementLines(branchTwoSources);
    q << QStringLiteral("             ) TMP") << QStringLiteral("            ORDER BY TMP.PLACA_VEICULO")
      << QStringLiteral("       ) TMP2") << QStringLiteral("  /* Clausula ORDER BY */");
    return q;
}

// PERMISSAO_EMPRESA is evaluated for the companies, and only those for which it answers 1 stay.
QStringList companyList()
{
    return statementLines(R"(select /*PRG#3281*/ * from(
select e.codigo_empresa,
       '(' || e.codigo_empresa||') - '|| e.razao_social descricao
  from kervo_fis.empresa e
where KERVO.PERMISSAO_EMPRESA( e.codigo_empresa) = 1
)order by codigo_empresa, descricao)");
}

// Writes all fourteen columns, changed or not, so a query using it must select every one of them,
// as listQuery and movimentoSaida do. The row is found by key alone: a change stored since the
// read goes unnoticed, hence reservaSaida before the one-step exit.
QStringList modifyStatement()
{
    return statementLines(R"(update KERVO_PEC.CONTROLE_VEICULO
set
  PLACA_VEICULO = :PLACA_VEICULO,
  DATA_SAIDA = :DATA_SAIDA,
  KM_SAIDA = :KM_SAIDA,
  DATA_CHEGADA = :DATA_CHEGADA,
  KM_CHEGADA = :KM_CHEGADA,
  MOTORISTA = :MOTORISTA,
  DESTINO = :DESTINO,
  MOTIVO = :MOTIVO,
  PREVISAO_RETORNO = :PREVISAO_RETORNO ,
  CODIGO_EMPRESA   = :CODIGO_EMPRESA ,
  CODIGO_VEICULO   = :CODIGO_VEICULO ,
  DATA_ENTRADA     = :DATA_ENTRADA ,
  PLACA_CAVALO     = :PLACA_CAVALO ,
  CODIGO_MOTORISTA = :CODIGO_MOTORISTA
where
  SEQUENCIAL_CONTROLE_VEICULO =:OLD_SEQUENCIAL_CONTROLE_VEICULO)");
}

// The key is a parameter, so the caller needs it before the insert. Creation date and user come
// from the database session, and modifyStatement does not touch them later.
QStringList insertStatement()
{
    return statementLines(R"(insert into KERVO_PEC.CONTROLE_VEICULO
  (SEQUENCIAL_CONTROLE_VEICULO, PLACA_VEICULO, DATA_SAIDA, KM_SAIDA, DATA_CHEGADA, KM_CHEGADA,
   MOTORISTA, DESTINO, MOTIVO, PREVISAO_RETORNO, CODIGO_EMPRESA, CODIGO_VEICULO, DATA_ENTRADA,
   PLACA_CAVALO, CODIGO_MOTORISTA, DATA_CRIACAO, USUARIO_CRIACAO )
values
  (:SEQUENCIAL_CONTROLE_VEICULO, :PLACA_VEICULO, :DATA_SAIDA, :KM_SAIDA, :DATA_CHEGADA, :KM_CHEGADA,
   :MOTORISTA, :DESTINO, :MOTIVO, :PREVISAO_RETORNO, :CODIGO_EMPRESA, :CODIGO_VEICULO, :DATA_ENTRADA,
   :PLACA_CAVALO, :CODIGO_MOTORISTA, SYSDATE, USER))");
}

QStringList deleteStatement()
{
    return statementLines(R"(delete from KERVO_PEC.CONTROLE_VEICULO
where
  SEQUENCIAL_CONTROLE_VEICULO = :OLD_SEQUENCIAL_CONTROLE_VEICULO)");
}

// A row comes back only when code and plate belong to the same vehicle; its status is left for the
// caller to judge.
QStringList confereVeiculo()
{
    return statementLines(R"(select e.ativo_inativo, e.data_baixa
  from kervo_fro.v_equipamento e
 where e.codigo_equipamento   = :codigo_veiculo
   and REPLACE(REPLACE(e.numero_placa, ' ', ''), '-', '') = REPLACE(REPLACE(:numero_placa, ' ', ''), '-', ''))");
}

// Pending means without an exit date, in whatever company. The <> leaves out the movement being
// checked; against a null key it is never true, so a new movement needs its key first or nothing
// is found.
QStringList movimentoAberto()
{
    return statementLines(R"(select e.codigo_empresa
  from kervo_pec.controle_veiculo e
 where e.data_saida           is null
   and e.sequencial_controle_veiculo   <>  :sequencial_controle_veiculo
   and REPLACE(REPLACE(e.placa_veiculo, ' ', ''), '-', '')  = REPLACE(REPLACE(:placa_veiculo, ' ', ''), '-', ''))");
}

// Same test as movimentoAberto. The outer join keeps a pending movement without a company, its
// name null. Oldest entry first; Oracle sorts null entry dates last.
QStringList movimentoAbertoEmpresa()
{
    return statementLines(R"(select e.sequencial_controle_veiculo,
       e.codigo_empresa,
       emp.razao_social nome_empresa,
       e.data_entrada
  from kervo_pec.controle_veiculo e,
       kervo_fis.empresa emp
 where e.data_saida           is null
   and e.sequencial_controle_veiculo   <>  :sequencial_controle_veiculo
   and REPLACE(REPLACE(e.placa_veiculo, ' ', ''), '-', '')  = REPLACE(REPLACE(:placa_veiculo, ' ', ''), '-', '')
   and emp.codigo_empresa(+) = e.codigo_empresa
 order by e.data_entrada)");
}

// Does not test DATA_SAIDA, so a closed movement still returns a row and can be told from a
// deleted one. Oracle joins null as empty text: without a company DESC_EMPRESA reads "() - ".
QStringList movimentoSaida()
{
    return statementLines(R"(SELECT C.SEQUENCIAL_CONTROLE_VEICULO,
       C.PLACA_VEICULO,
       C.PLACA_CAVALO,
       C.DATA_CHEGADA,
       C.KM_CHEGADA,
       C.DATA_ENTRADA,
       C.DATA_SAIDA,
       C.KM_SAIDA,
       C.PREVISAO_RETORNO,
       C.MOTORISTA,
       C.DESTINO,
       C.MOTIVO,
       C.CODIGO_EMPRESA,
       C.CODIGO_VEICULO,
       C.CODIGO_MOTORISTA,
       nvl(C.MOTORISTA, F.NOME) NOME_MOTORISTA,
       '(' || C.CODIGO_EMPRESA || ') - ' || EMP.RAZAO_SOCIAL DESC_EMPRESA
  FROM KERVO_PEC.CONTROLE_VEICULO C,
       KERVO_RH.FUNCIONARIO F,
       KERVO_FIS.EMPRESA EMP
 WHERE C.SEQUENCIAL_CONTROLE_VEICULO = :SEQUENCIAL_CONTROLE_VEICULO
   AND F.CODIGO_FUNCIONARIO(+) = C.CODIGO_MOTORISTA
   AND EMP.CODIGO_EMPRESA(+) = C.CODIGO_EMPRESA)");
}

// Setting the null exit to itself changes no value but locks the row. If two gates try at once,
// the second waits; after the first commits its exit, the IS NULL test fails and the second
// affects 0 rows. Run it in the same transaction as the update.
QStringList reservaSaida()
{
    return statementLines(R"(UPDATE KERVO_PEC.CONTROLE_VEICULO
   SET DATA_SAIDA = DATA_SAIDA
 WHERE SEQUENCIAL_CONTROLE_VEICULO = :SEQUENCIAL_CONTROLE_VEICULO
   AND DATA_SAIDA IS NULL)");
}

// The owner is a plain join, so a vehicle without a matching proprietario is not found. The
// transportadora join is outer and supplies no column.
QStringList consultaVeiculo()
{
    return statementLines(R"(select e.codigo_equipamento,
       substr(kervo_fro.descricao_equipamento(e.codigo_equipamento),01,30) descricao_veiculo,
       e.situacao_bloqueio,
       e.DESCRICAO_TIPO ,
       e.NUMERO_PLACA ,
       e.ativo_inativo ,
       e.data_baixa
  from kervo_fro.v_equipamento e, kervo_fro.proprietario p, kervo_ven.transportadora t
where e.codigo_proprietario  = p.codigo_proprietario
  and p.cnpj_cpf             = t.cgc(+)
  and e.codigo_equipamento   = :veiculo
  order by e.ativo_inativo  asc)");
}

// Several vehicles can carry one plate. The sort puts 'A', the active ones, ahead of later
// letters, so the first row is the one to prefer. A null plate matches nothing.
QStringList consultaVeiculoPlaca()
{
    return statementLines(R"(select e.codigo_equipamento,
       substr(kervo_fro.descricao_equipamento(e.codigo_equipamento),01,30) descricao_veiculo,
       e.situacao_bloqueio,
       e.data_baixa ,
       e.descricao_tipo ,
       e.numero_placa ,
       e.ativo_inativo
  from kervo_fro.v_equipamento e, kervo_fro.proprietario p, kervo_ven.transportadora t
where e.codigo_proprietario  = p.codigo_proprietario
  and p.cnpj_cpf             = t.cgc(+)
  and REPLACE(REPLACE(e.numero_placa, ' ', ''), '-', '')   = REPLACE(REPLACE(:numero_placa, ' ', ''), '-', '')
  order by  e.ativo_inativo)");
}

// Applies the same joins and type 7 condition as listaMotoristas, so a driver picked there is
// found here while those conditions still hold.
QStringList consultaMotorista()
{
    return statementLines(R"(SELECT        E.NOME  ,
              F.FOTO ,
              F.NOME_ARQUIVO_FOTO
        FROM KERVO_VEN.V_ENTIDADE E ,
             KERVO_RH.V_FUNCIONARIO_ATIVO F ,
             KERVO_VEN.RELACIONAMENTO_ENTIDADE R ,
             KERVO_VEN.TIPO_ENTIDADE T
        WHERE T.ID_TIPO_ENTIDADE = R.ID_TIPO_ENTIDADE
         AND R.ID_ENTIDADE       = E.ID_ENTIDADE
         AND F.ID_ENTIDADE       = E.ID_ENTIDADE
         and t.codigo_tipo_entidade IN (7 )
         AND f.CODIGO_FUNCIONARIO = :CODIGO_FUNCIONARIO)");
}

// Only "B" blocks a vehicle, as the vehicle check decides: a status never set lists as
// unblocked.
QStringList listaVeiculos()
{
    // The quoted aliases keep their case and accents, so code reading these columns must name them
    // exactly so.
    return statementLines(R"(select /*PRG#9113*/ e.codigo_equipamento "Código",
       substr(kervo_fro.descricao_equipamento(e.codigo_equipamento),01,30) "Descrição",
       e.numero_placa "Placa" ,
       decode(e.situacao_bloqueio, 'B', 'Bloqueado', 'Desbloqueado') "Situação"
  from kervo_fro.equipamento e
 where e.data_baixa is null
   and e.ativo_inativo = 'A'
 order by e.codigo_equipamento)");
}

// SUBSTR from 0 counts as from 1 in Oracle, so the name is cut to its first 80 characters. With no
// ORDER BY the rows have no fixed order.
QStringList listaMotoristas()
{
    return statementLines(R"(SELECT F.CODIGO_FUNCIONARIO "Código" ,
       E.CPF_CNPJ "CNPJ/CPF",
       SUBSTR(E.NOME, 0, 80) "Nome"
  FROM KERVO_VEN.V_ENTIDADE E ,
       KERVO_RH.V_FUNCIONARIO_ATIVO F ,
       KERVO_VEN.RELACIONAMENTO_ENTIDADE R ,
       KERVO_VEN.TIPO_ENTIDADE T
 WHERE T.ID_TIPO_ENTIDADE = R.ID_TIPO_ENTIDADE
   AND R.ID_ENTIDADE       = E.ID_ENTIDADE
   AND F.ID_ENTIDADE       = E.ID_ENTIDADE
   and t.codigo_tipo_entidade IN (7))");
}

QStringList leFoto()
{
    return statementLines(R"(SELECT FOTO, NOME_ARQUIVO_FOTO FROM KERVO_PEC.CONTROLE_VEICULO
WHERE SEQUENCIAL_CONTROLE_VEICULO  = :SEQUENCIAL_CONTROLE_VEICULO)");
}

// Separate from modifyStatement, so storing a movement leaves its photograph alone. The movement
// must already be stored; otherwise no row is updated and no error is raised.
QStringList gravaFoto()
{
    return statementLines(R"(UPDATE KERVO_PEC.CONTROLE_VEICULO P SET
FOTO = :FOTO,
NOME_ARQUIVO_FOTO = :NOME_ARQUIVO_FOTO
WHERE SEQUENCIAL_CONTROLE_VEICULO = :SEQUENCIAL_CONTROLE_VEICULO)");
}

QStringList apagaFoto()
{
    return statementLines(R"(UPDATE KERVO_PEC.CONTROLE_VEICULO P SET
  FOTO =  null   ,
  NOME_ARQUIVO_FOTO = null
WHERE SEQUENCIAL_CONTROLE_VEICULO = :SEQUENCIAL_CONTROLE_VEICULO)");
}

// The outer join keeps an action without columns as one line. A code outside the DECODE shows as
// itself. Conditions on TMP can use the decoded names and shortened values.
QStringList historico()
{
    // A photograph's value is kept up to 24 characters from the start of 'SHA-256 ': 8 for that
    // text and 16 digits. Found at position 11, the cut falls at 11 + 23 = 34. When it is not
    // found, INSTR gives 0 and 23 characters stay.
    return statementLines(R"(SELECT TMP.*
  FROM (SELECT A.ID_AUDITORIA, A.DATA_HORA, A.USUARIO, A.ESTACAO,
               DECODE(A.ACAO, 'I', :ACAO_I, 'A', :ACAO_A, 'E', :ACAO_E, 'F', :ACAO_F, 'R', :ACAO_R,
                      'P', :ACAO_P, A.ACAO) ACAO,
               C.COLUNA,
               CASE WHEN C.COLUNA = 'FOTO' AND C.VALOR_ANTERIOR IS NOT NULL
                    THEN SUBSTR(C.VALOR_ANTERIOR, 1, INSTR(C.VALOR_ANTERIOR, 'SHA-256 ') + 23) || '…'
                    ELSE C.VALOR_ANTERIOR END VALOR_ANTERIOR,
               CASE WHEN C.COLUNA = 'FOTO' AND C.VALOR_NOVO IS NOT NULL
                    THEN SUBSTR(C.VALOR_NOVO, 1, INSTR(C.VALOR_NOVO, 'SHA-256 ') + 23) || '…'
                    ELSE C.VALOR_NOVO END VALOR_NOVO
          FROM KERVO_PEC.AUDITORIA_CONTROLE_VEICULO A,
               KERVO_PEC.AUDITORIA_CONTROLE_COLUNA C
         WHERE C.ID_AUDITORIA (+) = A.ID_AUDITORIA
           AND A.SEQUENCIAL_CONTROLE_VEICULO = :SEQUENCIAL_CONTROLE_VEICULO) TMP
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY TMP.ID_AUDITORIA DESC, TMP.COLUNA)");
}

} // namespace MovementStatements
