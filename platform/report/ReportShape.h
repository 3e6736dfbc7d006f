#pragma once

#include "report/ReportItem.h"

namespace krep {

// A line across the middle of the item's box (horizontal or vertical), or a rectangle
// framing it (filled with the background when one is set). A line in a box of no
// height lies on its top.
class ReportShape : public ReportItem
{
public:
    enum class Kind { HorizontalLine, VerticalLine, Rectangle };

    ReportShape(const QString &name, Kind kind);

    Kind kind() const { return m_kind; }
    // The pen's width in millimetres; one design pixel unless set.
    void setPenWidth(double mm) { m_penWidth = mm; }

    double layout(const LayoutContext &context, QList<PageObject> &out) const override;

private:
    Kind m_kind;
    double m_penWidth;
};

} // namespace krep
