#pragma once

#include "report/ReportText.h"

namespace krep {

// A value of the printing itself: the moment of printing (date and time, date or time,
// in a date-time display format) or the page number.
class ReportSystemData : public ReportText
{
public:
    enum class Kind { DateTime, Date, Time, PageNumber };

    ReportSystemData(const QString &name, Kind kind);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    // Empty takes "dd/mm/yyyy hh:nn:ss", "dd/mm/yyyy" or "hh:nn:ss" by kind.
    void setDisplayFormat(const QString &format) { m_format = format; }

    QString text(const LayoutContext &context) const override;

private:
    Kind m_kind;
    QString m_format;
};

} // namespace krep
