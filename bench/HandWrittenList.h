/*
 * Runs the gatehouse list directly through SQLite's C API. The SQL text is assembled from shared
 * pieces, prepared once on a raw connection with the enterprise extension loaded, and then run
 * repeatedly on that same statement. Each run binds the seven parameters afresh and copies the
 * result cells into memory. The connection must outlive the statement, and the parameter numbers
 * in the SQL must match the binding order in the run.
 */
#pragma once

#include "DemoPlant.h"

#include "enterprise/EnterpriseNames.h"

#include "db/Value.h"

#include <QCoreApplication>
#include <QDir>

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

namespace bench {

// The list query as a SQLite developer would write it by hand for this schema: the same
// columns, joins, windows and order, with SQLite's own functions.
inline std::string handWrittenList()
{
    // Both halves of the UNION ALL use this text, so their columns stay equal in number and order.
    // Dates are day counts, and adding 2415018.5 gives the Julian day strftime expects: 36526
    // becomes 2451544.5, which is 2000-01-01 00:00. The quoted function name is no SQLite
    // built-in, so it must be registered on the connection before the statement is prepared.
    const std::string columns = R"(C.SEQUENCIAL_CONTROLE_VEICULO, C.PLACA_VEICULO,
       strftime('%d/%m/%Y %H:%M', C.DATA_SAIDA + 2415018.5) AS DESC_DATA_SAIDA, C.DATA_SAIDA,
       C.DATA_SAIDA AS HORA_SAIDA, C.KM_SAIDA,
       strftime('%d/%m/%Y %H:%M', C.DATA_CHEGADA + 2415018.5) AS DESC_DATA_CHEGADA, C.DATA_CHEGADA,
       C.DATA_CHEGADA AS HORA_CHEGADA, C.PREVISAO_RETORNO, C.KM_CHEGADA, C.MOTORISTA, C.DESTINO,
       C.MOTIVO, C.CODIGO_OBJETO_CUSTO, C.CODIGO_EMPRESA,
       strftime('%d/%m/%Y %H:%M', C.DATA_ENTRADA + 2415018.5) AS DESC_DATA_ENTRADA, C.DATA_ENTRADA,
       C.CODIGO_VEICULO, coalesce(C.MOTORISTA, F.NOME) AS NOME_MOTORISTA, C.PLACA_CAVALO,
       C.CODIGO_MOTORISTA,
       substr("KERVO_FRO.DESCRICAO_EQUIPAMENTO"(C.CODIGO_VEICULO), 1, 30) AS DESC_VEICULO, )";
    // Starts with an alias because each half puts its own expression for the equipment type just
    // before it.
    const std::string tail = R"( AS DESCRICAO_TIPO,
       CASE WHEN F.CODIGO_FUNCIONARIO IS NULL THEN C.MOTORISTA
            ELSE F.CODIGO_FUNCIONARIO || ' - ' || coalesce(C.MOTORISTA, '') END AS DESCRICAO_MOTORISTA,
       coalesce(EMP.CODIGO_EMPRESA, '') || ' - ' || coalesce(EMP.RAZAO_SOCIAL, '') AS P_EMPRESA,
       CASE ?1 WHEN 'E' THEN 'Período por Entrada:' WHEN 'C' THEN 'Período por Chegada:'
               WHEN 'S' THEN 'Período por Saída:' END AS P_FILTRO_DATA,
       strftime('%d/%m/%Y', ?2 + 2415018.5) || ' à ' || strftime('%d/%m/%Y', ?3 + 2415018.5) AS P_DATA,
       ?4 AS P_TIPO_FILTRO, CASE WHEN coalesce(?5, 'X') = 'X' THEN '<Todos>' ELSE ?5 END AS P_VEICULO,
       P.ID_PESAGEM, C.DATA_CRIACAO, C.USUARIO_CRIACAO )";
    // A null plate (?5) lets every plate through; otherwise it must come without spaces or
    // hyphens, as only the column is stripped: 'ABC-1234' matches 'ABC1234'. Adding 0.99999 takes
    // in the last day up to about a second before midnight, so 45471 for both ends covers 45471 to
    // 45471.99999.
    const std::string conditions = R"(
   AND (coalesce(?5, 'X') = 'X' OR replace(replace(C.PLACA_VEICULO, ' ', ''), '-', '') = ?5)
   AND ((?1 = 'E' AND C.DATA_ENTRADA BETWEEN ?2 AND ?3 + 0.99999)
     OR (?1 = 'C' AND C.DATA_CHEGADA BETWEEN ?2 AND ?3 + 0.99999)
     OR (?1 = 'S' AND C.DATA_SAIDA BETWEEN ?2 AND ?3 + 0.99999))
   AND (?4 = 'T' OR C.DATA_SAIDA IS NULL))";
    const std::string joins = R"(
  LEFT JOIN "KERVO_RH.FUNCIONARIO" F ON F.CODIGO_FUNCIONARIO = C.CODIGO_MOTORISTA
  LEFT JOIN "KERVO_PEC.PESAGEM" P ON P.SEQUENCIAL_CONTROLE_VEICULO = C.SEQUENCIAL_CONTROLE_VEICULO)";
    // Active equipment with the plate wins; when there is none, max gives NULL and coalesce falls
    // through to equipment of any status. max also reduces several matches to one value, so the
    // movement's row is not multiplied.
    const std::string typeByPlate = R"(coalesce(
         (SELECT max(E.DESCRICAO_TIPO) FROM "KERVO_FRO.V_EQUIPAMENTO" E
           WHERE replace(replace(E.NUMERO_PLACA, ' ', ''), '-', '') = replace(replace(C.PLACA_VEICULO, ' ', ''), '-', '')
             AND E.ATIVO_INATIVO = 'A'),
         (SELECT max(E.DESCRICAO_TIPO) FROM "KERVO_FRO.V_EQUIPAMENTO" E
           WHERE replace(replace(E.NUMERO_PLACA, ' ', ''), '-', '') = replace(replace(C.PLACA_VEICULO, ' ', ''), '-', ''))))";
    // The halves split on whether CODIGO_VEICULO is null, so no movement falls into both and UNION
    // ALL needs no duplicate check. The second half also accepts a movement without a company,
    // hence its LEFT JOIN to EMPRESA.
    return "SELECT T.*, abs(T.KM_CHEGADA - T.KM_SAIDA) AS KM_DIFERENCA, ?7 AS P_USUARIO FROM "
           "(\nSELECT " +
           columns + "E.DESCRICAO_TIPO" + tail +
           R"(
  FROM "KERVO_PEC.CONTROLE_VEICULO" C
  JOIN "KERVO_FIS.EMPRESA" EMP ON EMP.CODIGO_EMPRESA = C.CODIGO_EMPRESA
  LEFT JOIN "KERVO_FRO.V_EQUIPAMENTO" E ON E.CODIGO_EQUIPAMENTO = C.CODIGO_VEICULO)" +
           joins + "\n WHERE C.CODIGO_VEICULO IS NOT NULL AND C.CODIGO_EMPRESA = ?6" + conditions +
           "\nUNION ALL\nSELECT " + columns + typeByPlate + tail + R"(
  FROM "KERVO_PEC.CONTROLE_VEICULO" C
  LEFT JOIN "KERVO_FIS.EMPRESA" EMP ON EMP.CODIGO_EMPRESA = C.CODIGO_EMPRESA)" +
           joins + "\n WHERE C.CODIGO_VEICULO IS NULL AND coalesce(C.CODIGO_EMPRESA, ?6) = ?6" + conditions +
           "\n) T ORDER BY T.PLACA_VEICULO";
}

using RawCell = std::variant<std::monostate, double, std::string>;

// The caller owns the returned handle. Being opened without a mutex, it must not be used by two
// threads at once.
inline sqlite3 *openRaw(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite keeps extension loading off by default; this turns it on for the C call alone, not
    // for the SQL function load_extension().
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
    const QString extension =
        QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(enterprise::kExtensionFileName));
    char *error = nullptr;
    if (sqlite3_load_extension(db, extension.toUtf8().constData(), enterprise::kExtensionEntryPoint, &error) !=
        SQLITE_OK) {
        std::fprintf(stderr, "extension: %s\n", error ? error : "?");
        sqlite3_free(error);
    }
    return db;
}

// The hand-written list prepared once on its own raw connection; false (with the reason
// on stderr) when it does not prepare. The caller finalizes and closes both.
inline bool prepareHandWrittenList(const QString &path, sqlite3 **db, sqlite3_stmt **st)
{
    *db = openRaw(path);
    *st = nullptr;
    const std::string sql = handWrittenList();
    // The persistent flag tells SQLite the statement will be kept and reused for long.
    if (sqlite3_prepare_v3(*db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, st, nullptr) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "hand-written list: %s\n", sqlite3_errmsg(*db));
    return false;
}

// Prepared once, as a hand-written program keeps its statement; every run binds, steps and
// keeps every cell.
inline std::size_t rawList(sqlite3_stmt *st, const char *kind)
{
    const double today = kdb::DateTime::fromDate(kPlantToday).days;
    // Parameters cannot be bound while a statement is still mid-run, so the reset comes first.
    sqlite3_reset(st);
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay valid
    // while the statement steps.
    sqlite3_bind_text(st, 1, "C", -1, SQLITE_STATIC);
    sqlite3_bind_double(st, 2, today);
    sqlite3_bind_double(st, 3, today);
    sqlite3_bind_text(st, 4, kind, -1, SQLITE_STATIC);
    sqlite3_bind_null(st, 5);
    sqlite3_bind_double(st, 6, 1);
    sqlite3_bind_text(st, 7, "BENCH", -1, SQLITE_STATIC);
    std::vector<RawCell> cells;
    std::size_t rows = 0;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Cells go into one flat vector: with 30 columns, row 2's column 3 is at index 63.
        // Integers are widened to double, and nulls become the empty alternative.
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: cells.emplace_back(sqlite3_column_double(st, c)); break;
            case SQLITE_TEXT:
                // Copied because SQLite's text pointer is no longer valid after the next step.
                cells.emplace_back(std::in_place_type<std::string>,
                                   reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                   size_t(sqlite3_column_bytes(st, c)));
                break;
            default: cells.emplace_back(); break;
            }
        }
        ++rows;
    }
    return rows;
}

} // namespace bench
