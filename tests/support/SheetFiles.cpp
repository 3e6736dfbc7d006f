/*
 * Reads exported files back into plain values that tests can compare. For a workbook, zipEntry()
 * extracts the XML parts, the styles are parsed first, and each cell then looks up its number
 * format by style index; SheetFile stores the cells under references such as "C12" and rebuilds
 * rows from them. CSV text is split by a small state machine. TableReader goes the other way and
 * feeds rows from memory to code that expects a cursor.
 */
#include "tests/support/SheetFiles.h"

#include "db/DbError.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QXmlStreamReader>

#include <unzip.h>

#include <algorithm>

// A zip that cannot be opened, a missing entry and an empty entry all give an empty array.
QByteArray zipEntry(const QString &zipFile, const QString &entry)
{
    unzFile zip = unzOpen64(QFile::encodeName(zipFile).constData());
    if (!zip)
        return {};
    QByteArray bytes;
    // The last argument of unzLocateFile makes the name case-sensitive. The entry is opened only
    // if it was found, and closed only if it was opened.
    if (unzLocateFile(zip, entry.toUtf8().constData(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        int n = 0;
        // The count is 0 at the end and negative on an error; both end the loop, keeping the bytes
        // read so far.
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
    // Holds only the formats the file declares itself. A style that uses a built-in number format
    // finds nothing here and gets an empty text.
    QHash<QString, QString> codes;
    QStringList formats;
    // The cellStyleXfs part has xf elements too; counting those would shift the indexes that cells
    // refer to.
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
    return formats;
}

// Expects the reader on the start of a c element and leaves it on its end, so the loop in
// readSheet() goes on with the next element.
void readCell(QXmlStreamReader &xml, const QStringList &formats, SheetFile &sheet)
{
    const QString ref = xml.attributes().value(QLatin1String("r")).toString();
    SheetCell cell;
    cell.type = xml.attributes().value(QLatin1String("t")).toString();
    // A cell without a style attribute reads as index 0, the first style; an index out of range
    // gives an empty format.
    cell.format = formats.value(xml.attributes().value(QLatin1String("s")).toInt());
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
    // Needed before the sheet, since readCell() resolves each format as it goes.
    const QStringList formats = styleFormats(zipEntry(xlsxFile, QStringLiteral("xl/styles.xml")));
    QXmlStreamReader workbook(zipEntry(xlsxFile, QStringLiteral("xl/workbook.xml")));
    while (!workbook.atEnd())
        if (workbook.readNext() == QXmlStreamReader::StartElement && workbook.name() == QLatin1String("sheet"))
            sheet.name = workbook.attributes().value(QLatin1String("name")).toString();
    // Only the first worksheet part is read, so this suits workbooks with a single sheet.
    QXmlStreamReader xml(zipEntry(xlsxFile, QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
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

QStringList filesIn(const QString &folder)
{
    // Sorted by name, so a test can compare the list directly. The System flag also brings in
    // entries such as broken symbolic links.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

namespace {

// "C12" as column 3 and row 12.
std::pair<int, int> columnAndRow(const QString &ref)
{
    // Letters count in base 26 with A as 1: "AB12" gives 1 * 26 + 2 = 28 and row 12.
    int column = 0;
    int i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        column = column * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    return {column, ref.mid(i).toInt()};
}

} // namespace

QStringList SheetFile::row(int number) const
{
    // The hash has no order; the map sorts the row's cells by column.
    QMap<int, QString> values;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const auto [column, row] = columnAndRow(it.key());
        if (row == number)
            values.insert(column, it.value().value);
    }
    QStringList out;
    // With cells only in A and C, the result has three texts, the middle one empty. The check for
    // an empty map comes first because lastKey() needs an entry.
    for (int c = 1; !values.isEmpty() && c <= values.lastKey(); ++c)
        out << values.value(c);
    return out;
}

int SheetFile::rowCount() const
{
    int last = 0;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        last = std::max(last, columnAndRow(it.key()).second);
    return last;
}

QList<QStringList> readCsv(const QString &path, QChar separator, bool *bom)
{
    QFile f(path);
    // On this path bom is left untouched.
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
            // Inside quotes a doubled quote stands for one, so "a""b" reads as a"b; a single one
            // ends the quoted part.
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
            // For a CRLF ending the carriage return is already in the field and is taken off here.
            // Line breaks inside quotes never get this far.
            if (field.endsWith(QLatin1Char('\r')))
                field.chop(1);
            rows << (row << field);
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // Keeps a last row that has no line break after it; a file that ends with one gets no extra
    // empty row.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

bool TableReader::next()
{
    // Starts from -1, so the first call reaches row 0, and the default m_throwAt of -1 is never
    // met. Rows for throwAtRow() count from 0.
    ++m_at;
    if (m_at == m_throwAt)
        throw kdb::Error(QStringLiteral("a conexão caiu"));
    return m_at < int(m_rows.size());
}

kdb::CellView TableReader::cell(int column) const
{
    // Valid only after next() has returned true; at() does not check the index for the vector of
    // rows.
    const kdb::Value &v = m_rows.at(m_at).at(column);
    switch (v.kind()) {
    case kdb::Value::Kind::Null: return {};
    case kdb::Value::Kind::Float:
    case kdb::Value::Kind::Integer: return {kdb::CellView::Kind::Number, v.toDouble(), {}};
    case kdb::Value::Kind::DateTime: return {kdb::CellView::Kind::Number, v.toDateTime().days, {}};
    case kdb::Value::Kind::Boolean: return {kdb::CellView::Kind::Number, v.toBool() ? 1.0 : 0.0, {}};
    default: break;
    }
    // The converted bytes stay in the reader, one slot per column, so reading one column does not
    // overwrite another's. The slot is replaced when the same column is read again.
    m_texts.resize(m_names.size());
    m_texts[column] = v.kind() == kdb::Value::Kind::Bytes ? v.toBytes() : v.toString().toUtf8();
    return {v.kind() == kdb::Value::Kind::Bytes ? kdb::CellView::Kind::Bytes : kdb::CellView::Kind::Text, 0,
            m_texts[column]};
}
