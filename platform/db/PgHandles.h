#pragma once

#include <libpq-fe.h>

#include <memory>

// libpq's objects in owning handles: every path out of a scope frees what it holds.
namespace kdb {

struct PgResultClear
{
    void operator()(PGresult *res) const noexcept { PQclear(res); }
};
using PgResult = std::unique_ptr<PGresult, PgResultClear>;

struct PgConnFinish
{
    void operator()(PGconn *conn) const noexcept { PQfinish(conn); }
};
using PgConn = std::unique_ptr<PGconn, PgConnFinish>;

} // namespace kdb
