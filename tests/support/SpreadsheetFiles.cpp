/*
 * Reads XLSX and CSV files back into plain Qt containers so that a test can compare them cell by
 * cell. For a workbook, readXlsx pulls each XML part out of the zip with zipEntry and passes one
 * Sheet by reference through readStyles and readCells. The shared strings are parsed before the
 * cells, because a cell of type "s" holds an index into them. The XML loops stop at the end or at
 * a parse error. readCsv stands apart and splits its text in one pass over the characters.
 */
#include "tests/support/SpreadsheetFiles.h"

#include <QFile>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

namespace sheetfile {

namespace {

// "C12" as row 11, column 2.
std::pair<int, int> cellAt(const QString &ref)
{
    // Letters count in base 26 with digits 1 to 26 and no zero: "AA" gives 1 * 26 + 1 = 27, so
    // column 26 from 0.
    int column = 0;
    int i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        column = column * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    return {ref.mid(i).toInt() - 1, column - 1};
}

// A cell's style number is the position of an xf inside cellXfs, so the ids are kept in document
// order and matched to codes after the loop: ids 0, 164, 14 give style 2 "mm-dd-yy" and style 0 no
// entry.
void readStyles(Sheet &sheet, const QByteArray &xml)
{
    // Built-in ids, which a workbook may use without declaring a numFmt for them.
    QMap<int, QString> codes{{14, QStringLiteral("mm-dd-yy")}, {22, QStringLiteral("m/d/yy h:mm")}};
    QList<int> cellFormats;
    QXmlStreamReader r(xml);
    // cellStyleXfs holds xf elements too; counting those would shift the style indexes.
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("numFmt"))
            codes[r.attributes().value(QLatin1String("numFmtId")).toInt()] =
                r.attributes().value(QLatin1String("formatCode")).toString();
        else if (r.isStartElement() && r.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (r.isEndElement() && r.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        else if (inCellXfs && r.isStartElement() && r.name() == QLatin1String("xf"))
            cellFormats << r.attributes().value(QLatin1String("numFmtId")).toInt();
    }
    for (int i = 0; i < cellFormats.size(); ++i)
        if (cellFormats[i] != 0)
            sheet.formats[i] = codes.value(cellFormats[i]);
}

// Formatted text is split over several t elements in one si, so the pieces are joined. An si
// without text still adds an empty string, which keeps the later indexes right.
QStringList sharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader r(xml);
    QString current;
    bool inItem = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si")) {
            inItem = true;
            current.clear();
        } else if (inItem && r.isStartElement() && r.name() == QLatin1String("t")) {
            current += r.readElementText();
        } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
            inItem = false;
            strings << current;
        }
    }
    return strings;
}

void readCells(Sheet &sheet, const QByteArray &xml, const QStringList &strings)
{
    QXmlStreamReader r(xml);
    // The latest c element, to which the f, v and t elements after it belong; null until the first
    // one.
    Cell *cell = nullptr;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        if (r.name() == QLatin1String("c")) {
            const auto [row, column] = cellAt(a.value(QLatin1String("r")).toString());
            cell = &sheet.cells[row][column];
            cell->type = a.value(QLatin1String("t")).toString();
            cell->style = a.value(QLatin1String("s")).toInt();
        } else if (cell && r.name() == QLatin1String("f")) {
            cell->formula = true;
        } else if (cell && (r.name() == QLatin1String("v") || r.name() == QLatin1String("t"))) {
            const QString text = r.readElementText();
            // For "s" the text is an index, and one outside the list gives an empty value. Other
            // text is appended, since an inline string may come in several t runs.
            cell->value = cell->type == QLatin1String("s") ? strings.value(text.toInt()) : cell->value + text;
        } else if (r.name() == QLatin1String("pane") && a.value(QLatin1String("state")) == QLatin1String("frozen")) {
            sheet.frozenRows = a.value(QLatin1String("ySplit")).toInt();
        } else if (r.name() == QLatin1String("autoFilter")) {
            sheet.autoFilter = a.value(QLatin1String("ref")).toString();
        } else if (r.name() == QLatin1String("mergeCell")) {
            sheet.merges << a.value(QLatin1String("ref")).toString();
        } else if (r.name() == QLatin1String("col")) {
            // One col element covers a range counted from 1, both ends included: min 2 and max 4
            // set columns 1, 2 and 3.
            for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                sheet.widths[c - 1] = a.value(QLatin1String("width")).toDouble();
        }
    }
}

} // namespace

QStringList Sheet::row(int r) const
{
    QStringList values;
    const QMap<int, Cell> line = cells.value(r);
    // lastKey needs a map that is not empty.
    if (line.isEmpty())
        return values;
    for (int c = 0; c <= line.lastKey(); ++c)
        values << line.value(c).value;
    return values;
}

QByteArray zipEntry(const QString &zipPath, const QString &entry)
{
    unzFile zip = unzOpen64(QFile::encodeName(zipPath).constData());
    if (!zip)
        return {};
    QByteArray bytes;
    if (unzLocateFile(zip, entry.toUtf8().constData(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        int n = 0;
        // The call returns the bytes copied, 0 at the end and a negative code on an error, so
        // anything but a positive count stops the loop.
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return bytes;
}

Sheet readXlsx(const QString &path)
{
    Sheet sheet;
    const QByteArray workbook = zipEntry(path, QStringLiteral("xl/workbook.xml"));
    const QByteArray cells = zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Styles and shared strings may be absent, but without these two parts the sheet goes back
    // with valid still false.
    if (workbook.isEmpty() || cells.isEmpty())
        return sheet;
    QXmlStreamReader r(workbook);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("sheet") && sheet.name.isEmpty())
            sheet.name = r.attributes().value(QLatin1String("name")).toString();
    }
    readStyles(sheet, zipEntry(path, QStringLiteral("xl/styles.xml")));
    readCells(sheet, cells, sharedStrings(zipEntry(path, QStringLiteral("xl/sharedStrings.xml"))));
    sheet.valid = true;
    return sheet;
}

QList<QStringList> readCsv(const QString &path, QChar separator, bool *bom)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    const bool hasBom = bytes.startsWith("\xEF\xBB\xBF");
    if (bom)
        *bom = hasBom;
    const QString text = QString::fromUtf8(hasBom ? bytes.mid(3) : bytes);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote must be tested before the closing one: "a;""b""" in the file reads
            // as a;"b".
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == separator) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            // The carriage return of a CRLF ending was added to the field like any other character
            // and is dropped here.
            if (field.endsWith(QLatin1Char('\r')))
                field.chop(1);
            rows << (row << field);
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // A last line without a line break still counts, and "a;" gives two fields; after a final line
    // break both are empty and no row is added.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

} // namespace sheetfile
