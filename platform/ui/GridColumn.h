#pragma once

#include <QString>

#include <Qt>

namespace kui {

enum class SortIndicator { None, Ascending, Descending };

// A column of a grid: the field it shows, its caption and width at design, its display
// format (a number or date-time mask; empty takes the field's own), the band it sits
// under in a banded view, and its sort indicator.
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
};

} // namespace kui
