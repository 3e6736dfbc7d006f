#pragma once

#include "db/Value.h"

#include <QString>

namespace krep {

struct LayoutContext;
class RowSource;

// An item's link to a column of the report's rows, resolved by name once per layout.
// Without rows (no source, or a report with no record) it reads null.
class FieldBinding
{
public:
    const QString &fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name) { m_fieldName = name; }
    bool isSet() const { return !m_fieldName.isEmpty(); }

    // Throws ReportError when the source lacks the column; itemName names the culprit.
    void bind(const RowSource *source, const QString &itemName);
    kdb::Value value(const LayoutContext &context) const;

private:
    QString m_fieldName;
    int m_column = -1;
};

} // namespace krep
