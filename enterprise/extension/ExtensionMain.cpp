// Entry point of the enterprise extension: the engine's SQLite driver loads it into every
// connection it opens, and the sqlite3 shell can .load it to look into the data.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "enterprise/extension/AccountingFunctions.h"
#include "enterprise/extension/AuditFunctions.h"
#include "enterprise/extension/PackageFunctions.h"
#include "enterprise/extension/SessionFunctions.h"

#include <sodium.h>

#include <exception>
#include <memory>

namespace enterprise::ext {

namespace {

// Objects an Oracle session keeps to itself live in this connection's temp schema, and
// the database checks its foreign keys as Oracle always does.
constexpr char kSessionSetup[] = R"(
    CREATE TEMP TABLE IF NOT EXISTS "KERVO.KERVO_SESSION" (
        NAME VARCHAR2(100),
        C_VALUE VARCHAR2(4000),
        N_VALUE NUMBER
    );
    PRAGMA foreign_keys = ON;
)";

int setUp(sqlite3 *db, char **errorMessage)
{
    if (sodium_init() < 0) {
        *errorMessage = sqlite3_mprintf("libsodium could not be initialised");
        return SQLITE_ERROR;
    }
    try {
        const auto state = std::make_shared<ConnectionState>();
        registerFunctions(db, state, sessionFunctions());
        registerFunctions(db, state, packageFunctions());
        registerFunctions(db, state, accountingFunctions());
        registerFunctions(db, state, auditFunctions());
    } catch (const std::exception &e) {
        *errorMessage = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    return sqlite3_exec(db, kSessionSetup, nullptr, nullptr, errorMessage);
}

} // namespace

} // namespace enterprise::ext

extern "C" __attribute__((visibility("default"))) int sqlite3_kervoenterprise_init(sqlite3 *db, char **errorMessage,
                                                                                   const sqlite3_api_routines *api)
{
    SQLITE_EXTENSION_INIT2(api);
    return enterprise::ext::setUp(db, errorMessage);
}
