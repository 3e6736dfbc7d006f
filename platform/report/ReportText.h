#pragma once

#include "report/ReportItem.h"

namespace krep {

// An item that prints one line of text (the first, of a text of several). Sized automatically it is as wide as its text
// (growing leftwards when right-justified); otherwise what does not fit its width does
// not print.
class ReportText : public ReportItem
{
public:
    using ReportItem::ReportItem;

    void setAutoSize(bool on) { m_autoSize = on; }

    double layout(const LayoutContext &context, QList<PageObject> &out) const override;

    // The text for the current row and page.
    virtual QString text(const LayoutContext &context) const = 0;

private:
    QRectF autoSizedBox(const LayoutContext &context, double textWidth) const;

    bool m_autoSize = false;
};

} // namespace krep
