#pragma once

#include "export/SheetExport.h"

#include <memory>

namespace krep {
class Report;
class RowSource;
} // namespace krep

// A report's rows as a spreadsheet: one column for each field the groups' headers and the
// detail print (data texts and memos), in the order they stand (groups first, then left to right), captioned by the
// heading printed over the field (or the label just left of it in a group header), with the
// field's display format. The rows are those the report reads.
kexp::SheetLayout reportSheetLayout(const krep::Report &report, const krep::RowSource &rows);

// The report's rows read again from its source, from the first, as export rows. The source
// must outlive the reader.
std::unique_ptr<kexp::RowReader> reportRows(krep::RowSource &rows);
