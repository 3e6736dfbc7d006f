#pragma once

#include "FormCatalogue.h"

// The forms followed by the listing's first page at its real size and the writer's own
// preview over it.
std::vector<FormEntry> withReportForms(std::vector<FormEntry> forms);
