#pragma once

#include <QStringList>

// The statement of the shift report: the movements of a shift in four sections. Oracle
// SQL, used exactly as written here.
namespace ShiftStatements {

// The sections, in the order the report prints them (the SECAO column).
enum Section { InsideAtStart = 1, Arrivals = 2, Exits = 3, InsideAtEnd = 4 };
constexpr int sectionCount = 4;

// One row per movement and section it belongs to, ordered by section, company, plate and
// entry: SECAO, SEQUENCIAL_CONTROLE_VEICULO, CODIGO_EMPRESA, DESC_EMPRESA, PLACA_VEICULO,
// PLACA_CAVALO, DESC_VEICULO, DESCRICAO_MOTORISTA, DATA_ENTRADA, DATA_SAIDA. Parameters
// INICIO and FIM (the shift's start and end, date-times), CODIGO_EMPRESA (the company) and
// TODAS_EMPRESAS ("S": every company the connected user may work with, besides the one
// named).
//
// Each movement is counted by the moments of its entry and its exit, and every moment
// belongs to exactly one of a sequence of shifts that follow each other:
// - an entry belongs to the shift that starts at or before it and ends after it
//   (INICIO <= entry < FIM): a vehicle that enters exactly at the start is an arrival of
//   this shift, one that enters exactly at the end an arrival of the next;
// - an exit belongs to the shift that starts before it and ends at or after it
//   (INICIO < exit <= FIM): a vehicle that leaves exactly at the end is an exit of this
//   shift, one that leaves exactly at the start an exit of the one before;
// - inside at a moment T is entered before T and not yet left at T (entry < T, and no exit
//   or exit > T): inside at the start did not arrive in this shift nor leave in an earlier
//   one; inside at the end did not leave in this shift nor in any before.
// So inside at the end = inside at the start + arrivals - exits, for every movement whose
// exit is after its entry.
QStringList shiftMovements();

} // namespace ShiftStatements
