#pragma once

#include "db/Value.h"

#include <QString>

namespace krep {

// The data pipeline of a report: rows read one after the other, fields bound by column
// name. A report reads its source from the first row to the end each time it is laid out.
class RowSource
{
public:
    virtual ~RowSource() = default;

    // The column's index, or -1 when the source has no such column (names compare
    // without regard to case).
    virtual int columnOf(const QString &name) const = 0;
    // How many columns a row has (0 for a source without any).
    virtual int columnCount() const = 0;
    // A column's name; empty when the source does not name its columns.
    virtual QString columnName(int column) const
    {
        Q_UNUSED(column);
        return {};
    }

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool atEnd() const = 0;
    // A value of the current row; past the end, of the last row (as a pipeline left at
    // its end shows it). Only for a source that has rows.
    virtual kdb::Value value(int column) const = 0;
};

} // namespace krep
