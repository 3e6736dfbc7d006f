#pragma once

#include <QString>
#include <QStringList>

// Every statement of the vehicle movement record, in one place: the list query, the
// company list, the three store statements, the checks and look-ups, the photograph
// statements. The texts are Oracle SQL and are used exactly as written here.
namespace MovementStatements {

// The gatehouse list query: the outer level around the branch with a fleet vehicle and
// the branch without one, ending with the ORDER BY clause marker. Parameters FILTRA_DATA,
// DATA_INICIAL, DATA_FINAL, TIPO_FILTRO, PLACA_VEICULO, CODIGO_EMPRESA.
QStringList listQuery();
// The companies the connected user may work with: CODIGO_EMPRESA, DESCRICAO.
QStringList companyList();

// The update object of the list query.
QStringList modifyStatement();
QStringList insertStatement();
QStringList deleteStatement();

QStringList confereVeiculo();  // :codigo_veiculo, :numero_placa
QStringList movimentoAberto(); // :sequencial_controle_veiculo, :placa_veiculo
// The other movement pending with the plate, as the gate names it to the operator:
// SEQUENCIAL_CONTROLE_VEICULO, CODIGO_EMPRESA, NOME_EMPRESA, DATA_ENTRADA. Parameters as
// movimentoAberto's.
QStringList movimentoAbertoEmpresa();
// One movement by its key for the one-step exit: every column the modify statement writes,
// with the driver's name (NOME_MOTORISTA) and the company as "(code) - name" (DESC_EMPRESA).
// :SEQUENCIAL_CONTROLE_VEICULO
QStringList movimentoSaida();
// Holds the movement for its exit until the transaction ends, and only while it is still
// pending: no row affected means another gate closed it, or removed it, meanwhile.
// :SEQUENCIAL_CONTROLE_VEICULO
QStringList reservaSaida();
QStringList consultaVeiculo();      // :veiculo
QStringList consultaVeiculoPlaca(); // :numero_placa
QStringList consultaMotorista();    // :CODIGO_FUNCIONARIO
QStringList listaVeiculos();
QStringList listaMotoristas();
QStringList leFoto();    // :SEQUENCIAL_CONTROLE_VEICULO
QStringList gravaFoto(); // :FOTO, :NOME_ARQUIVO_FOTO, :SEQUENCIAL_CONTROLE_VEICULO
QStringList apagaFoto(); // :SEQUENCIAL_CONTROLE_VEICULO

// One movement's audit trail, newest first, a line per column of each action (one line for
// an action without columns): ID_AUDITORIA, DATA_HORA, USUARIO, ESTACAO, ACAO (named by the
// parameters :ACAO_I, :ACAO_A, :ACAO_E, :ACAO_F, :ACAO_R, :ACAO_P), COLUNA, VALOR_ANTERIOR,
// VALOR_NOVO (a photograph's hash cut to its first 16 digits); ending with the clause markers
// and the sort. :SEQUENCIAL_CONTROLE_VEICULO
QStringList historico();

} // namespace MovementStatements
