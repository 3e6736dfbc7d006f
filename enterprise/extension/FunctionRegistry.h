#pragma once

#include "enterprise/extension/ConnectionState.h"
#include "enterprise/extension/ExtensionApi.h"

#include <memory>
#include <span>

namespace enterprise::ext {

class FunctionCall;

// Pure functions are deterministic and innocuous; everything that reads tables, writes
// them or touches the connection's state may only be called from top-level SQL. A function
// of the statement (SYSDATE) gives one value for a whole run of a statement, as Oracle's
// does: it is registered deterministic too, so that SQLite reads it once per run instead of
// once for each row and each place that names it. A function of the triggers (who, where
// and when, for the audit trail) has no side effect and may be named in the schema.
enum class FunctionKind { Pure, Direct, OfStatement, InTriggers };

struct FunctionDef
{
    const char *name;
    int argCount; // -1: any
    FunctionKind kind;
    void (*body)(FunctionCall &call);
};

// Registers the functions on one connection. Each keeps a share of the connection's state,
// so the state goes when the last function goes (connection closed or function replaced).
// A FunctionError or other exception thrown by a body becomes the statement's error.
void registerFunctions(sqlite3 *db, const std::shared_ptr<ConnectionState> &state,
                       std::span<const FunctionDef> functions);

} // namespace enterprise::ext
