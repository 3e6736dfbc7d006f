#include "GridSuite.h"

#include "GridLocalizer.h"
#include "Look.h"

namespace kui {

void initializeGridSuite()
{
    look::installFonts();
    GridLocalizer::instance().reset();
}

void finalizeGridSuite()
{
    GridLocalizer::instance().reset();
}

} // namespace kui
