/*
 * Gives the export tests both ends of an export: rows to feed in and a way to read the result
 * back. A workbook is opened as a zip archive, its XML parts are streamed, and the cells, widths,
 * merges, filter and frozen pane are gathered in one SheetFile. Styles are read before cells,
 * because a cell carries only the index of its format. TableReader plays the row source from
 * values in memory and can fail at a chosen row.
 */
#include "SheetFiles.h"

#include "db/DbError.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <unzip.h>

// An archive that won't open, a missing entry and an empty entry all give empty bytes. The XML
// loops then end at once, leaving their part of the sheet unset.
QByteArray zipEntry(const QString &zipFile, const QString &entry)
{
    unzFile zip = unzOpen64(QFile::encodeName(zipFile).constData());
    if (!zip)
        return {};
    QByteArray bytes;
    // The 1 asks for a case-sensitive match. Locating makes the entry current, and opening works
    // on the current entry, so the order matters.
    if (unzLocateFile(zip, entry.toUtf8().constData(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        int n = 0;
        // Zero means the end and a negative count an error; either stops the loop, and what was
        // read before is kept.
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return bytes;
}

namespace {

// The number format of each cell style, by the style's index.
QStringList styleFormats(const QByteArray &styles)
{
    // Custom format codes by id. In a stylesheet they come before cellXfs, so the map is full when
    // the styles look their codes up.
    QHash<QString, QString> codes;
    QStringList formats;
    // xf elements also occur under cellStyleXfs, and counting those would shift every index.
    bool inCellXfs = false;
    QXmlStreamReader xml(styles);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
            codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toString(),
                         xml.attributes().value(QLatin1String("formatCode")).toString());
        else if (xml.name() == QLatin1String("cellXfs"))
            inCellXfs = xml.isStartElement();
        else if (inCellXfs && xml.isStartElement() && xml.name() == QLatin1String("xf"))
            formats << codes.value(xml.attributes().value(QLatin1String("numFmtId")).toString());
    }
    // A built-in format has no numFmt element and gives an empty string, which still takes its
    // place so that later indexes hold.
    return formats;
}

// Expects the reader on the start of a c element and leaves it on its end, so the caller's loop
// goes on with the next cell.
void readCell(QXmlStreamReader &xml, const QStringList &formats, SheetFile &sheet)
{
    const QString ref = xml.attributes().value(QLatin1String("r")).toString();
    SheetCell cell;
    cell.type = xml.attributes().value(QLatin1String("t")).toString();
    // A cell without a style converts to index 0, the first style; an index past the list gives an
    // empty format.
    cell.format = formats.value(xml.attributes().value(QLatin1String("s")).toInt());
    // Text split over several t elements is joined into one value.
    while (!(xml.isEndElement() && xml.name() == QLatin1String("c")) && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("f"))
            cell.formula = true;
        else if (xml.isStartElement() && (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")))
            cell.value += xml.readElementText();
    }
    sheet.cells.insert(ref, cell);
}

} // namespace

SheetFile readSheet(const QString &xlsxFile)
{
    SheetFile sheet;
    const QStringList formats = styleFormats(zipEntry(xlsxFile, QStringLiteral("xl/styles.xml")));
    QXmlStreamReader workbook(zipEntry(xlsxFile, QStringLiteral("xl/workbook.xml")));
    while (!workbook.atEnd())
        if (workbook.readNext() == QXmlStreamReader::StartElement && workbook.name() == QLatin1String("sheet"))
            sheet.name = workbook.attributes().value(QLatin1String("name")).toString();
    QXmlStreamReader xml(zipEntry(xlsxFile, QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Copied before readCell moves the reader on. A col element covers a range: min 2 and max
        // 4 store the same width for columns 2, 3 and 4.
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("c"))
            readCell(xml, formats, sheet);
        else if (xml.name() == QLatin1String("pane") && a.value(QLatin1String("state")) == QLatin1String("frozen"))
            sheet.paneSplit = a.value(QLatin1String("ySplit")).toString();
        else if (xml.name() == QLatin1String("autoFilter"))
            sheet.autoFilter = a.value(QLatin1String("ref")).toString();
        else if (xml.name() == QLatin1String("mergeCell"))
            sheet.merges << a.value(QLatin1String("ref")).toString();
        else if (xml.name() == QLatin1String("col"))
            for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                sheet.widths.insert(c, a.value(QLatin1String("width")).toDouble());
    }
    return sheet;
}

// Hidden and system files are listed too, so a leftover beside the export shows up; sorting by
// name makes the list comparable.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

bool TableReader::next()
{
    ++m_at;
    // Tested before the end of the rows, so a value equal to the row count fails where the reader
    // would have reported the end.
    if (m_at == m_throwAt)
        throw kdb::Error(QStringLiteral("a conexão caiu"));
    return m_at < int(m_rows.size());
}

// Valid only after next() has returned true. Numbers, dates and booleans all become Number: a date
// as its count of days, true as 1.
kdb::CellView TableReader::cell(int column) const
{
    const kdb::Value &v = m_rows.at(m_at).at(column);
    switch (v.kind()) {
    case kdb::Value::Kind::Null: return {};
    case kdb::Value::Kind::Float:
    case kdb::Value::Kind::Integer: return {kdb::CellView::Kind::Number, v.toDouble(), {}};
    case kdb::Value::Kind::DateTime: return {kdb::CellView::Kind::Number, v.toDateTime().days, {}};
    case kdb::Value::Kind::Boolean: return {kdb::CellView::Kind::Number, v.toBool() ? 1.0 : 0.0, {}};
    default: break;
    }
    // The bytes are kept in a member so that they outlast this call. Each column has one slot,
    // overwritten when that column is read again.
    m_texts.resize(m_names.size());
    m_texts[column] = v.kind() == kdb::Value::Kind::Bytes ? v.toBytes() : v.toString().toUtf8();
    return {v.kind() == kdb::Value::Kind::Bytes ? kdb::CellView::Kind::Bytes : kdb::CellView::Kind::Text, 0,
            m_texts[column]};
}
