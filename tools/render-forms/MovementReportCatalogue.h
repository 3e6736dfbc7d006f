#pragma once

#include "FormCatalogue.h"

// The library's preview over the movement report, a page of the movement report at its real
// size, and the accounting inconsistency screen with a page of its report.
std::vector<FormEntry> withMovementReportForms(std::vector<FormEntry> forms);
