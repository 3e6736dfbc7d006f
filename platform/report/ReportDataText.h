#pragma once

#include "report/FieldBinding.h"
#include "report/ReportText.h"

namespace krep {

// A field of the current row as text, in a display format of the grids ("#,0;-#,0",
// "dd/mm/yyyy hh:mm"); without a format, as a grid shows the value plainly.
class ReportDataText : public ReportText
{
public:
    explicit ReportDataText(const QString &name, const QString &fieldName = {});

    const QString &fieldName() const { return m_field.fieldName(); }
    void setFieldName(const QString &fieldName) { m_field.setFieldName(fieldName); }
    void setDisplayFormat(const QString &format) { m_format = format; }
    const QString &displayFormat() const { return m_format; }

    void bind(const RowSource *source) override;
    QString text(const LayoutContext &context) const override;

private:
    FieldBinding m_field;
    QString m_format;
};

} // namespace krep
