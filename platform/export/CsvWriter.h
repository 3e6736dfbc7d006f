#pragma once

#include "export/SheetExport.h"

class QIODevice;

namespace kexp::csv {

// Writes the rows as CSV (UTF-8 with a byte-order mark, CRLF line ends) to an open file;
// target names the file for the messages. Throws ExportError when a write fails, and what
// the reader throws.
ExportResult write(RowReader &rows, const SheetLayout &layout, QIODevice &file, const QString &target,
                   const ExportOptions &options);

} // namespace kexp::csv
