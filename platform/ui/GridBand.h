#pragma once

#include <QString>

namespace kui {

// A caption over a run of columns of a banded view; its columns are those whose band
// index is its position. Its width follows theirs.
struct GridBand
{
    QString caption;
    int width = 0;
};

} // namespace kui
