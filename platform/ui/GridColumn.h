#pragma once

#include <QString>

#include <Qt>

namespace kui {

enum class SortIndicator { None, Ascending, Descending };

// A column of a grid: the field it shows, its caption and width at design, its display
// format (a number or date-time mask; empty takes the field's own), the band it sits
// under in a banded view, and its sort indicator. A check-box column shows the field as a
// box, checked when its text is valueChecked; a click toggles it even in a read-only grid.
struct GridColumn
{
    QString name;
    QString fieldName;
    QString caption;
    int width = 64;
    QString displayFormat;
    int band = 0;
    bool visible = true;
    SortIndicator sortOrder = SortIndicator::None;
    Qt::Alignment headerAlignment = Qt::AlignCenter;
    bool checkBox = false;
    QString valueChecked = QStringLiteral("1");
    QString valueUnchecked = QStringLiteral("0");
};

} // namespace kui
