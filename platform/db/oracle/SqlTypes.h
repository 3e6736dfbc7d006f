#pragma once

#include "db/oracle/SqlAst.h"

#include <vector>

namespace kdb {

// What the translator can tell of an expression's Oracle type without the schema: enough to
// make the conversions Oracle makes where a text meets a number or a date (UPPER of a
// number, LIKE on a date, a column compared with '1'). A column is followed through the
// subqueries in FROM to the table it comes from; its declared type is the database's to
// tell, when the statement runs.
struct SqlType
{
    enum class Kind {
        Unknown, // an expression of no known type (a routine's result): its value decides
        Bind,    // a bind variable: the engine binds it typed
        Text,
        Number,
        Date,
        Column,         // a column of a table or view in scope: its declaration decides
        UnplacedColumn, // a column of one of several tables: the stored column decides
    };

    Kind kind = Kind::Unknown;
    SqlName table;  // Column: the table or view as written in FROM
    QString column; // Column: the column's name, upper case unless quoted

    bool is(Kind k) const { return kind == k; }
};

// The tables in scope, the innermost query block's last (as the writer keeps them).
using SqlScopes = std::vector<const std::vector<SqlFromItem> *>;

// The type of an expression of a statement, its column names resolved in scopes.
SqlType typeOf(const SqlExpr &e, const SqlScopes &scopes);

} // namespace kdb
