#pragma once

#include "db/oracle/SqlAst.h"

namespace kdb {

// Oracle's ROWID pseudo-column: an unquoted ROWID, bare or after a table or alias. A quoted
// "ROWID" is a column like any other.
bool isRowIdPseudoColumn(const SqlExpr &e);

// Whether a query in FROM gives a column named ROWID (an item of its first block so named,
// or a * over a subquery that gives one): a ROWID over it names that column.
bool givesRowId(const SqlQuery &q);

} // namespace kdb
