#pragma once

#include "FormCatalogue.h"

// The forms followed by the gatehouse screens over the sample plant: the list of today's
// pending arrivals, the detail screen of a movement with its driver's photograph and the
// one-step exit of a pending movement.
std::vector<FormEntry> withGatehouseScreens(std::vector<FormEntry> forms);
