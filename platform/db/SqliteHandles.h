#pragma once

#include <sqlite3.h>

#include <memory>

// SQLite's objects in owning handles: every path out of a scope closes what it holds.
// (Included after sqlite3ext.h, the calls go through an extension's routine table.)
namespace kdb {

struct SqliteClose
{
    void operator()(sqlite3 *db) const noexcept { sqlite3_close_v2(db); }
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteClose>;

struct SqliteFinalize
{
    void operator()(sqlite3_stmt *stmt) const noexcept { sqlite3_finalize(stmt); }
};
using SqliteStmt = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

} // namespace kdb
