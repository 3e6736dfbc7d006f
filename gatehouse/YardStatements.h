#pragma once

#include <QStringList>

// The yard board's statements. The texts are Oracle SQL; both lists end with the clause
// markers of a browse form, so that the filter builder and the title clicks can rewrite them.
// Parameters of both: CODIGO_EMPRESA (null: every company the user may work with) and BUSCA
// (part of a plate without blanks or hyphens, upper case; null: every plate), matched
// against the plate and the tractor's plate written the same way.
namespace YardStatements {

// The vehicles inside: every movement without an exit, whatever its arrival date.
// SEQUENCIAL_CONTROLE_VEICULO, PLACA_VEICULO, PLACA_CAVALO, VEICULO (the fleet's description,
// else the type registered for the plate), NOME_MOTORISTA, CODIGO_EMPRESA, NOME_EMPRESA,
// DATA_ENTRADA, MINUTOS_PATIO and TEMPO_PATIO (the time inside when read, in minutes and
// as the board writes it). Longest inside first.
QStringList yardQuery();

// Fleet vehicles out past their expected return: the last movement registered for the
// vehicle has an exit, and its expected return is earlier than the server's time.
// SEQUENCIAL_CONTROLE_VEICULO, PLACA_VEICULO, PLACA_CAVALO, VEICULO, NOME_MOTORISTA,
// CODIGO_EMPRESA, NOME_EMPRESA, DATA_SAIDA, PREVISAO_RETORNO, MINUTOS_ATRASO and ATRASO.
// Latest first.
QStringList lateQuery();

// PROXIMO_RETORNO: the earliest expected return still ahead among the fleet vehicles out,
// when the late list must be read again; null when there is none. Parameter CODIGO_EMPRESA.
QStringList nextExpectedReturn();

} // namespace YardStatements
