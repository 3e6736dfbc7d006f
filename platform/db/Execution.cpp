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
    if (!ts.roles.empty()) {
        for (const auto &[role, password] : ts.roles)
            handle.connection().setRole(role, password);
        return 0;
    }
    auto stmt = handle.statements().acquire(ts.sql);
    bindParams(*stmt, ts, lookup);
    while (stmt->step()) {
    }
    return stmt->rowsAffected();
}

// Rolls the whole transaction back, if one is still open; called on a path that already
// carries an error, so a failure here adds nothing the caller could act on.
void rollBackQuietly(DriverConnection &c) noexcept
{
    try {
        if (c.inTransaction())
            c.execute(QStringLiteral("ROLLBACK"));
    } catch (...) {
    }
}

void undoSavepoint(DriverConnection &c) noexcept
{
    try {
        c.execute(QStringLiteral("ROLLBACK TO kdb_unit"));
        c.execute(QStringLiteral("RELEASE kdb_unit"));
    } catch (...) {
        rollBackQuietly(c);
    }
}

} // namespace

void commitOrRollBack(DriverConnection &c)
{
    try {
        c.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        rollBackQuietly(c);
        throw;
    }
}

void runAsUnit(DriverConnection &c, const std::function<void()> &work)
{
    if (!c.inTransaction()) {
        c.execute(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            work();
        } catch (...) {
            rollBackQuietly(c);
            throw;
        }
        commitOrRollBack(c);
        return;
    }
    c.execute(QStringLiteral("SAVEPOINT kdb_unit"));
    try {
        work();
    } catch (...) {
        undoSavepoint(c);
        throw;
    }
    try {
        c.execute(QStringLiteral("RELEASE kdb_unit"));
    } catch (...) {
        rollBackQuietly(c);
        throw;
    }
}

void DriverConnection::setRole(const QString &, const QString &)
{
    throw UsageError(QStringLiteral("SET ROLE não é tratado pela conexão"));
}

qint64 executeTranslation(ConnectionHandle &handle, const Translation &tr, const ParamLookup &lookup)
{
    if (tr.statements.empty())
        throw UsageError(QStringLiteral("Comando SQL vazio"));
    // A block is one unit, as on the server: all of it or none of it. A statement that draws
    // a sequence value writes, and runs as a write.
    if (!tr.isBlock && !tr.drawsSequence())
        return runOne(handle, tr.statements.front(), lookup);
    qint64 affected = 0;
    runAsUnit(handle.connection(), [&] {
        for (const auto &ts : tr.statements)
            affected = runOne(handle, ts, lookup);
    });
    return affected;
}

} // namespace kdb
