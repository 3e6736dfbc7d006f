#pragma once

#include <QString>

namespace krep {

struct Document;

// Writes the pages to a PDF file at the document's paper size and orientation, painted by
// the same routine as the screen. A document without pages gives one blank page. Throws
// ReportError when the file cannot be written.
void savePdf(const Document &document, const QString &path);

} // namespace krep
