#pragma once

#include "report/FieldBinding.h"
#include "report/ReportItem.h"

#include <QImage>

namespace krep {

// A picture, fixed or read from a field holding an encoded image (BMP, JPEG, PNG),
// stretched to the item's box (or, unstretched, scaled to fit it keeping its proportions,
// centred). An empty picture prints nothing.
class ReportPicture : public ReportItem
{
public:
    explicit ReportPicture(const QString &name);

    const QImage &image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    void setFieldName(const QString &fieldName) { m_field.setFieldName(fieldName); }
    bool stretches() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }

    void bind(const RowSource *source) override;
    double layout(const LayoutContext &context, QList<PageObject> &out) const override;

private:
    QImage picture(const LayoutContext &context) const;

    QImage m_image;
    FieldBinding m_field;
    bool m_stretch = true;
};

} // namespace krep
