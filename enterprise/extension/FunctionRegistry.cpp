/*
 * Exposes plain C++ functions as SQL functions on a SQLite connection. Registration pairs each
 * body with a share of the connection's state and hands the pair to SQLite as user data; a call
 * comes back through one common entry point, which finds the pair again, wraps the arguments and
 * turns exceptions into SQL errors. SQLite decides when a pair dies.
 */
#include "enterprise/extension/FunctionRegistry.h"

#include "enterprise/extension/FunctionCall.h"
#include "enterprise/extension/FunctionError.h"

#include <stdexcept>

namespace enterprise::ext {

namespace {

struct Binding
{
    std::shared_ptr<ConnectionState> state;
    void (*body)(FunctionCall &call);
};

void invoke(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    auto *binding = static_cast<Binding *>(sqlite3_user_data(context));
    FunctionCall call(context, argc, argv, *binding->state);
    // The callers above are SQLite's C frames, which an exception must not unwind through, so
    // errors are translated here.
    try {
        binding->body(call);
    } catch (const FunctionError &e) {
        // Message first, code second: sqlite3_result_error sets the code to SQLITE_ERROR, so
        // swapping the two calls would lose e.code().
        sqlite3_result_error(context, e.what(), -1);
        sqlite3_result_error_code(context, e.code());
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(context);
    } catch (const std::exception &e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

void destroy(void *binding)
{
    delete static_cast<Binding *>(binding);
}

} // namespace

void registerFunctions(sqlite3 *db, const std::shared_ptr<ConnectionState> &state,
                       std::span<const FunctionDef> functions)
{
    for (const FunctionDef &def : functions) {
        int flags = SQLITE_UTF8;
        switch (def.kind) {
        case FunctionKind::Pure: flags |= SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS; break;
        case FunctionKind::Direct: flags |= SQLITE_DIRECTONLY; break;
        case FunctionKind::OfStatement: flags |= SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY; break;
        case FunctionKind::InTriggers: flags |= SQLITE_INNOCUOUS; break;
        }
        auto *binding = new Binding{state, def.body};
        // On failure SQLite calls destroy itself, so the binding is not leaked.
        const int rc =
            sqlite3_create_function_v2(db, def.name, def.argCount, flags, binding, invoke, nullptr, nullptr, destroy);
        if (rc != SQLITE_OK)
            throw FunctionError(QString::fromUtf8(sqlite3_errmsg(db)), rc);
    }
}

} // namespace enterprise::ext
