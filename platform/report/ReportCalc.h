#pragma once

#include "report/FieldBinding.h"
#include "report/ReportText.h"

namespace krep {

class ReportGroup;

// A running total of the rows printed: how many there were (counting the rows where its
// field is not null, or every row when it names no field) or the sum of its field's numbers
// (nulls add nothing). It starts again at zero where its group starts (or once, at the
// start of the report, when it has none), so in a group footer it shows the group's total.
// Printed in a display format of the grids, like a data field.
class ReportCalc : public ReportText
{
public:
    enum class Function { Count, Sum };

    ReportCalc(const QString &name, Function function, const QString &fieldName = {});

    Function function() const { return m_function; }
    const QString &fieldName() const { return m_field.fieldName(); }
    void setDisplayFormat(const QString &format) { m_format = format; }
    // Not owned; nullptr totals the whole report.
    const ReportGroup *resetGroup() const { return m_resetGroup; }
    void setResetGroup(const ReportGroup *group) { m_resetGroup = group; }

    // The total so far.
    double value() const { return m_value; }
    // Run by the layout: at the start of the report or of the group, and for every row.
    void reset() { m_value = 0; }
    void accumulate(const LayoutContext &context);

    void bind(const RowSource *source) override;
    QString text(const LayoutContext &context) const override;

private:
    Function m_function;
    FieldBinding m_field;
    QString m_format;
    const ReportGroup *m_resetGroup = nullptr;
    double m_value = 0;
};

} // namespace krep
