#pragma once

#include "enterprise/extension/FunctionRegistry.h"

#include <span>

namespace enterprise::ext {

// Log-on, user, role, server clock and sequences: ora_logon, ora_user, ora_set_role,
// ora_sysdate, ora_nextval, ora_currval.
std::span<const FunctionDef> sessionFunctions();

// SYSDATE as a day number: the local clock plus the database's offset, to the second.
double serverNow(sqlite3 *db);

} // namespace enterprise::ext
