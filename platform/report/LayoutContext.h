#pragma once

#include "report/Units.h"

#include <QDateTime>
#include <QFont>

namespace krep {

class RowSource;
class TextMeasure;

// What an item sees while its band is laid out: the current row (nullptr when the report
// has no rows), the page, the moment of printing, the band's width and the report's
// unit and font.
struct LayoutContext
{
    explicit LayoutContext(TextMeasure &textMeasure) : measure(textMeasure) {}

    TextMeasure &measure;
    const RowSource *row = nullptr;
    int pageNumber = 1;
    QDateTime printedAt;
    Unit unit = Unit::Millimetres;
    double bandWidth = 0; // millimetres
    QFont font;

    double mm(double value) const { return toMm(value, unit); }
};

} // namespace krep
