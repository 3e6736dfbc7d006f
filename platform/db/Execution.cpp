#include "db/Execution.h"

#include "db/DbError.h"

namespace kdb {

void bindParams(DriverStatement &stmt, const TranslatedStatement &ts, const ParamLookup &lookup)
{
    for (int i = 0; i < ts.params.size(); ++i)
        stmt.bind(i + 1, lookup(ts.params.at(i)));
}

namespace {

qint64 runOne(ConnectionHandle &handle, const TranslatedStatement &ts, const ParamLookup &lookup)
{
    auto stmt = handle.statements().acquire(ts.sql);
    bindParams(*stmt, ts, lookup);
    while (stmt->step()) {
    }
    return stmt->rowsAffected();
}

} // namespace

qint64 executeTranslation(ConnectionHandle &handle, const Translation &tr, const ParamLookup &lookup)
{
    if (!tr.isBlock) {
        if (tr.statements.empty())
            throw UsageError(QStringLiteral("Comando SQL vazio"));
        return runOne(handle, tr.statements.front(), lookup);
    }
    // A block is one unit, as on the server: all of it or none of it.
    DriverConnection &c = handle.connection();
    c.execute(QStringLiteral("SAVEPOINT kdb_block"));
    qint64 affected = 0;
    try {
        for (const auto &ts : tr.statements)
            affected = runOne(handle, ts, lookup);
    } catch (...) {
        c.execute(QStringLiteral("ROLLBACK TO kdb_block"));
        c.execute(QStringLiteral("RELEASE kdb_block"));
        throw;
    }
    c.execute(QStringLiteral("RELEASE kdb_block"));
    return affected;
}

} // namespace kdb
