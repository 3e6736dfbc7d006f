#pragma once

#include "db/DbError.h"
#include "db/Driver.h"
#include "db/Value.h"
#include "format/FormatSettings.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kdb {
class Cursor;
}

namespace kexp {

enum class FileKind { Xlsx, Csv };

// Rows read one at a time, forward only; a cell stays valid until the next row.
class RowReader
{
public:
    virtual ~RowReader() = default;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // The column holds date-times as day numbers (days since 30/12/1899, the time as the
    // fraction).
    virtual bool isDateTime(int column) const = 0;
    // Moves to the next row; false at the end.
    virtual bool next() = 0;
    virtual kdb::CellView cell(int column) const = 0;
};

// The rows of an engine cursor, straight from the driver.
class CursorReader : public RowReader
{
public:
    explicit CursorReader(kdb::Cursor &cursor) : m_cursor(cursor) {}
    int columnCount() const override;
    QString columnName(int column) const override;
    bool isDateTime(int column) const override;
    bool next() override;
    kdb::CellView cell(int column) const override;

private:
    kdb::Cursor &m_cursor;
};

// The reader's column of that name, without regard to case; -1 when it has none.
int columnOf(const RowReader &rows, const QString &name);

// How a column's cells are written.
enum class CellKind {
    Auto,     // as the cell comes: numbers as numbers (as dates in a date-time column), text as text
    Text,     // always text
    Number,   // numbers as numbers; a text that reads as no number stays text
    DateTime, // day numbers as dates
    CheckBox, // true when the cell's text is the column's valueChecked
};

struct SheetColumn
{
    QString caption;
    // The band the column sits under (an index into SheetLayout::bands); -1 for none.
    int band = -1;
    // The reader's column it shows; ignored when compute is set.
    int source = -1;
    CellKind kind = CellKind::Auto;
    // A display format as the grids take them ("#,##0.0", "dd/mm/yyyy hh:mm"); empty for
    // the general one.
    QString displayFormat;
    // In characters of the sheet's default font; 0 for the default width.
    double width = 0;
    QString valueChecked = QStringLiteral("1");
    // A column the screen works out from the row instead of reading it.
    std::function<kdb::Value(const RowReader &row)> compute;
};

struct SheetLayout
{
    // The sheet's name (cut to what a sheet name may hold).
    QString title;
    // Captions over runs of columns; a header row of their own when any is set.
    QStringList bands;
    QList<SheetColumn> columns;
};

struct ExportOptions
{
    FileKind kind = FileKind::Xlsx;
    // CSV only: the separator, and the separators numbers and dates are written with.
    QChar csvSeparator = QLatin1Char(';');
    kui::FormatSettings settings;
    // Called every few hundred rows with the rows written so far; returning false cancels.
    std::function<bool(qint64 rows)> progress;
};

struct ExportResult
{
    qint64 rows = 0;
    bool cancelled = false;
};

// Why an export failed, in words for the user.
class ExportError : public kdb::Error
{
public:
    using kdb::Error::Error;
};

// Writes the rows to path: a temporary file beside it, renamed to path only when whole, so
// a failure or a cancel leaves no file under that name (and an older file there untouched).
// XLSX is written in the spreadsheet library's constant-memory mode: the memory does not
// grow with the rows. Throws ExportError when the file cannot be written, and what the
// reader throws.
ExportResult exportRows(RowReader &rows, const SheetLayout &layout, const QString &path, const ExportOptions &options);

// The CSV separator spreadsheets expect for a language of the screens: ";" where the decimal
// separator is a comma (Portuguese, Spanish), "," for English.
QChar csvSeparatorFor(const kui::FormatSettings &settings);

// The kind a file name asks for by its extension (".csv" or ".xlsx", any case); fallback
// for any other name.
FileKind fileKindOf(const QString &path, FileKind fallback = FileKind::Xlsx);
QString extensionOf(FileKind kind); // "xlsx", "csv"

// A default file name: the screen's name in lower case without accents, blanks as "-",
// then the date: "portaria-2026-12-15.xlsx".
QString defaultFileName(const QString &screen, const QDate &date, FileKind kind);

// A grid's display format as a spreadsheet number format ("dd/mm/yyyy hh:nn" becomes
// "dd/mm/yyyy hh:mm"); empty stays empty.
QString spreadsheetFormat(const QString &displayFormat);

} // namespace kexp
