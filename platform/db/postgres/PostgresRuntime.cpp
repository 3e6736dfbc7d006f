#include "db/PostgresRuntime.h"

namespace kdb {

// Raised with every change of oracle_runtime.sql that a translated text relies on.
int postgresRuntimeVersion()
{
    return 5;
}

} // namespace kdb
