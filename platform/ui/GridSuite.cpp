/*
 * Maps the design fonts at start-up and empties the shared localizer at both ends.
 */
#include "ui/GridSuite.h"

#include "ui/GridLocalizer.h"
#include "ui/Look.h"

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
