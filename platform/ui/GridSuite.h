#pragma once

namespace kui {

// Start-up and shut-down of the grids and editors, run by the library's load and unload:
// the design fonts are mapped and the localizer starts empty.
void initializeGridSuite();
void finalizeGridSuite();

} // namespace kui
