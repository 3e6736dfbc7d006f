#pragma once

#include <QString>

class ExportProgress;

namespace kdb {
class Cursor;
}

// Writes a cursor's rows to an XLSX file the way the screens export their lists: a temporary
// file beside it, renamed to its name only when whole. The captions are the column names;
// the widths those of the longest of the caption and the first rows' texts. Returns the
// number of rows; throws kexp::ExportError when the file cannot be written.
qint64 writeXlsx(kdb::Cursor &cursor, const QString &file, ExportProgress &progress);
