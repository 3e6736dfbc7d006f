#pragma once

#include "report/FieldBinding.h"
#include "report/ReportItem.h"

namespace krep {

// A box, ticked when the field's text equals the checked value (or, without a field,
// when set checked).
class ReportCheckBox : public ReportItem
{
public:
    explicit ReportCheckBox(const QString &name, const QString &fieldName = {});

    void setFieldName(const QString &fieldName) { m_field.setFieldName(fieldName); }
    void setValueChecked(const QString &value) { m_valueChecked = value; }
    void setChecked(bool on) { m_checked = on; }

    void bind(const RowSource *source) override;
    double layout(const LayoutContext &context, QList<PageObject> &out) const override;

private:
    FieldBinding m_field;
    QString m_valueChecked = QStringLiteral("1");
    bool m_checked = false;
};

} // namespace krep
