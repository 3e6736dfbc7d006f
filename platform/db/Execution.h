#pragma once

#include "db/Database.h"
#include "db/OracleDialect.h"
#include "db/StatementCache.h"

#include <functional>

namespace kdb {

using ParamLookup = std::function<Value(const QString &upperName)>;

// Binds a translated statement's placeholders from the lookup.
void bindParams(DriverStatement &stmt, const TranslatedStatement &ts, const ParamLookup &lookup);

// Runs a statement, or every statement of a block inside one savepoint, discarding any
// rows; returns the rows the last statement changed.
qint64 executeTranslation(ConnectionHandle &handle, const Translation &tr, const ParamLookup &lookup);

} // namespace kdb
