#pragma once

#include "FormCatalogue.h"

// The forms followed by the lookup dialogs over the sample plant's fleet and staff, as a
// search has left them, and a sample screen on the detail form.
std::vector<FormEntry> withSearchForms(std::vector<FormEntry> forms);
