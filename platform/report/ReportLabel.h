/*
 * Supplies fixed text to ReportText by overriding text alone; the caption is read when asked for,
 * so a later setCaption shows in the next layout.
 */
#pragma once

#include "report/ReportText.h"

namespace krep {

// A fixed caption.
class ReportLabel : public ReportText
{
public:
    explicit ReportLabel(const QString &name, const QString &caption = {});

    const QString &caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

    QString text(const LayoutContext &context) const override;

private:
    QString m_caption;
};

} // namespace krep
