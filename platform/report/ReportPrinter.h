#pragma once

class QWidget;

namespace krep {

struct Document;

// Prints the pages: the print dialog comes first (through the dialog seam), then the
// chosen range goes to the chosen printer at the document's paper and orientation.
// Returns false when the dialog was cancelled. Throws ReportError when the printer
// cannot start.
bool printDocument(const Document &document, QWidget *parent = nullptr);

} // namespace krep
