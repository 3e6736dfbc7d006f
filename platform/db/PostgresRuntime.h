#pragma once

#include <QString>

namespace kdb {

// The Oracle runtime on PostgreSQL: the functions, operators and the DUAL view in schema
// ora that the translated statements call. One script, run once per database by whoever
// creates it (it needs no superuser and no extension); rerunning it replaces the objects.
QString postgresRuntimeSql();

// The version the script installs (ora.runtime_version()); the driver refuses a database
// whose runtime is of another version.
int postgresRuntimeVersion();

} // namespace kdb
