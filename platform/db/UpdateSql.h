#pragma once

#include "db/Query.h"

#include <QStringList>

namespace kdb {

// The three statements that write a query's changed records. Each parameter takes the
// record's current value of the field of the same name; an OLD_ prefix takes the value
// the record was read with.
class UpdateSql
{
public:
    QStringList modifySql;
    QStringList insertSql;
    QStringList deleteSql;

    const QStringList &sqlFor(UpdateKind kind) const;
    // The table the insert (or, without one, the modify) statement writes; empty when
    // neither names one.
    QString targetTable() const;
    // Runs the statement for one record on the query's connection: current holds the
    // record's values, old those it was read with (both in the query's field order).
    void apply(Query &query, const std::vector<Value> &current, const std::vector<Value> &old, UpdateKind kind) const;
};

} // namespace kdb
