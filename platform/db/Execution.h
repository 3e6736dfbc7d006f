#pragma once

#include "db/Database.h"
#include "db/OracleDialect.h"
#include "db/StatementCache.h"

#include <functional>

namespace kdb {

using ParamLookup = std::function<Value(const QString &upperName)>;

// Binds a translated statement's placeholders from the lookup.
void bindParams(DriverStatement &stmt, const TranslatedStatement &ts, const ParamLookup &lookup);

// Runs a statement, or every statement of a block as one unit, discarding any rows; returns
// the rows the last statement changed.
qint64 executeTranslation(ConnectionHandle &handle, const Translation &tr, const ParamLookup &lookup);

// Runs work as one unit: outside a transaction inside one of its own, begun IMMEDIATE so
// that a writer waits its turn for the lock, and committed; inside the caller's transaction
// under a savepoint. On any failure, its commit or release included, the unit is undone and
// the error passed on; when even undoing fails, the whole transaction is rolled back, so
// the connection never stays inside a transaction nobody knows of.
void runAsUnit(DriverConnection &connection, const std::function<void()> &work);

// COMMIT; when it fails the transaction is rolled back before the error is passed on.
void commitOrRollBack(DriverConnection &connection);

} // namespace kdb
