#pragma once

#include "FormCatalogue.h"

// The forms followed by a sample list screen on the browse form and the filter builder
// holding a few criteria.
std::vector<FormEntry> withBrowseForms(std::vector<FormEntry> forms);
