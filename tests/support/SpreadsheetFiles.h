#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Exported files read back the way a spreadsheet program reads them: an XLSX file is a zip of
// XML parts, a CSV file is text.
namespace sheetfile {

struct Cell
{
    QString type; // "inlineStr", "s", "b", "str" or "" (a number)
    QString value; // the text or the number as stored
    int style = 0;
    bool formula = false;
};

struct Sheet
{
    QString name;
    QMap<int, QMap<int, Cell>> cells; // by row, then column, both from 0
    int frozenRows = 0;
    QString autoFilter;     // "A2:F10"
    QStringList merges;     // "A1:C1"
    QMap<int, double> widths; // by column from 0
    QMap<int, QString> formats; // number format code by style index
    bool valid = false;

    // The values of a row, empty cells as empty texts, up to its last cell.
    QStringList row(int r) const;
    int rowCount() const { return cells.isEmpty() ? 0 : cells.lastKey() + 1; }
    const Cell cell(int r, int c) const { return cells.value(r).value(c); }
    // The number format a cell's style names; empty for the general one.
    QString formatOf(int r, int c) const { return formats.value(cell(r, c).style); }
};

// One part of a zip file; empty when the file or the part is missing.
QByteArray zipEntry(const QString &zipPath, const QString &entry);
// The first sheet of an XLSX file, with its styles' number formats; valid is false when the
// file is no readable workbook.
Sheet readXlsx(const QString &path);
// The rows of a CSV file as a spreadsheet splits them (quoted fields may hold the separator,
// quotes and line breaks); bom tells whether the file starts with a UTF-8 byte-order mark.
QList<QStringList> readCsv(const QString &path, QChar separator, bool *bom = nullptr);

} // namespace sheetfile
