#pragma once

#include "db/OracleDialect.h"

#include <QString>

#include <memory>

namespace kdb {

class DriverConnection;
struct ConnectionParameters;

// The engine's drivers, one row each: adding a driver is a folder of its own and a row here.
struct DriverEntry
{
    const char *name; // the DRIVER parameter that chooses it
    Dialect dialect;
    const char *databaseKey; // the parameter naming the database: a file, or one of a server's
    bool needsRole;          // whether the users' rights come only with the enterprise role
    std::unique_ptr<DriverConnection> (*open)(const ConnectionParameters &);
};

// The driver a parameter list names (SQLITE when it names none); throws ConnectionError for
// an unknown one.
const DriverEntry &driverFor(const ConnectionParameters &params);

} // namespace kdb
