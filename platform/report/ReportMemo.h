#pragma once

#include "report/FieldBinding.h"
#include "report/ReportItem.h"
#include "report/TextMeasure.h"

namespace krep {

// Text of several lines, from a field or fixed, wrapped to the item's width; empty lines
// are kept. A stretching memo grows downwards and makes its band as tall as it needs;
// otherwise the lines below its box do not print.
class ReportMemo : public ReportItem
{
public:
    explicit ReportMemo(const QString &name, const QString &fieldName = {});

    const QString &fieldName() const { return m_field.fieldName(); }
    void setFieldName(const QString &fieldName) { m_field.setFieldName(fieldName); }
    // The text printed when no field is set.
    void setText(const QString &text) { m_text = text; }

    void setWrapMode(WrapMode mode) { m_wrap = mode; }
    bool stretches() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }

    void bind(const RowSource *source) override;
    double layout(const LayoutContext &context, QList<PageObject> &out) const override;

private:
    QString text(const LayoutContext &context) const;

    FieldBinding m_field;
    QString m_text;
    WrapMode m_wrap = WrapMode::WordOrAnywhere;
    bool m_stretch = false;
};

} // namespace krep
