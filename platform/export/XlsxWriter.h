#pragma once

#include "export/SheetExport.h"

namespace kexp::xlsx {

// Writes the rows as a workbook of one sheet to file (a temporary name; target is the name
// the user chose, for the messages). Reading stays on the calling thread, which calls the
// progress; the spreadsheet library runs beside it on a thread of its own. Throws
// ExportError, or what the reader throws; either way file may be left half written.
ExportResult write(RowReader &rows, const SheetLayout &layout, const QString &file, const QString &target,
                   const ExportOptions &options);

// The layout's title as a sheet name: at most 31 characters, none of []:*?/\ .
QString sheetName(const QString &title);

} // namespace kexp::xlsx
