#pragma once

#include "export/SheetExport.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace kdb {
class Query;
}

namespace kui {

class QueryView;

// What an export needs from the screen that offers it.
struct ExportRequest
{
    // Names the default file ("portaria-2026-12-15.xlsx") and the sheet.
    QString screen;
    kexp::SheetLayout layout;
    // The rows expected, for the progress bar; -1 when unknown.
    qint64 expectedRows = -1;
    // Opens the rows once the file is chosen (runs the statement); may throw.
    std::function<std::unique_ptr<kexp::RowReader>()> openRows;
    // Finishes the layout against the rows opened (columns the screen works out); optional.
    std::function<void(kexp::SheetLayout &layout, const kexp::RowReader &rows)> bind;
};

// Asks where to save the rows, as a spreadsheet or as CSV (in the folder used last, under a
// name made of the screen and the date), then writes them with a progress dialog that can
// cancel, and tells the user how it ended. A file that cannot be written is a message; the
// errors of the rows themselves propagate. True when a file was written.
bool exportToFile(QWidget *parent, const ExportRequest &request);

// The visible columns of a grid in the order shown, with their captions, bands, widths and
// display formats, each reading the query field it shows (the query's field index is the
// column of a cursor over the same statement).
kexp::SheetLayout sheetLayoutOf(const QueryView &view);

// The query's statement run again with its parameters, its rows read forward one at a time
// (the query's own rows are not touched). Throws what running it throws.
std::unique_ptr<kexp::RowReader> openQueryRows(const kdb::Query &query);

} // namespace kui
