#pragma once

#include "db/Driver.h"
#include "db/Value.h"
#include "export/SheetExport.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// An exported workbook read back: the zip opened with minizip, its sheet and styles parsed;
// an exported CSV file split as a spreadsheet splits it.
QByteArray zipEntry(const QString &zipFile, const QString &entry);

struct SheetCell
{
    QString type;   // the t attribute: "inlineStr", "s", "b", "str", or empty for a number
    QString value;  // the number, the boolean, or the text
    QString format; // the number format its style names; empty for the general one
    bool formula = false;
};

struct SheetFile
{
    QString name; // the sheet's name in the workbook
    QHash<QString, SheetCell> cells;
    QString paneSplit; // ySplit of the frozen pane; empty when none is frozen
    QString autoFilter;
    QStringList merges;
    QHash<int, double> widths; // by column number, from 1
    bool has(const QString &ref) const { return cells.contains(ref); }
    SheetCell cell(const QString &ref) const { return cells.value(ref); }
    // The values of a row (numbered from 1, as the sheet shows it), from column A to its last
    // cell, an empty text where a cell is missing.
    QStringList row(int number) const;
    // How many rows have a cell.
    int rowCount() const;
};

SheetFile readSheet(const QString &xlsxFile);

// The files in a folder, hidden ones included.
QStringList filesIn(const QString &folder);

// The rows of a CSV file as a spreadsheet splits them (quoted fields may hold the separator,
// quotes and line breaks); bom tells whether the file starts with a UTF-8 byte-order mark.
QList<QStringList> readCsv(const QString &path, QChar separator, bool *bom = nullptr);

// Rows held in memory, read as a cursor reads them: a text's bytes are UTF-8, a date-time
// a day number in a date-time column. It may throw when it reaches a row.
class TableReader : public kexp::RowReader
{
public:
    TableReader(QStringList names, QList<bool> dateTime, std::vector<std::vector<kdb::Value>> rows)
        : m_names(std::move(names)), m_dateTime(std::move(dateTime)), m_rows(std::move(rows))
    {
    }
    void throwAtRow(int row) { m_throwAt = row; }
    int columnCount() const override { return int(m_names.size()); }
    QString columnName(int column) const override { return m_names.at(column); }
    bool isDateTime(int column) const override { return m_dateTime.at(column); }
    bool next() override;
    kdb::CellView cell(int column) const override;

private:
    QStringList m_names;
    QList<bool> m_dateTime;
    std::vector<std::vector<kdb::Value>> m_rows;
    int m_at = -1;
    int m_throwAt = -1;
    mutable std::vector<QByteArray> m_texts;
};
