/*
 * Writes a cursor's rows to a workbook whose column widths must be known before the first row is
 * written. SampledReader reads up to 100 rows ahead and keeps copies; writeXlsx sizes the columns
 * from them, then hands the reader to exportRows, which gets the copies first and the rest
 * straight from the cursor. The widths must be taken before the export, as the reader drops its
 * copies once they are used up.
 */
#include "SheetOutput.h"

#include "ResultPrinter.h"

#include "db/Cursor.h"
#include "export/SheetExport.h"

#include <algorithm>
#include <vector>

namespace {

// The cursor's rows with the first ones read ahead, to size the columns before the sheet
// is begun, and given again in their turn.
class SampledReader : public kexp::RowReader
{
public:
    SampledReader(kdb::Cursor &cursor, int sampleRows) : m_cursor(cursor)
    {
        while (int(m_sample.size()) < sampleRows && (m_more = cursor.next())) {
            std::vector<Cell> row;
            for (int c = 0; c < cursor.columnCount(); ++c) {
                const kdb::CellView v = cursor.cell(c);
                // Copies the bytes, since the cursor moves on while the row waits here.
                row.push_back({v.kind, v.number, v.bytes.toByteArray()});
            }
            m_sample.push_back(std::move(row));
        }
    }

    int columnCount() const override { return m_cursor.columnCount(); }
    QString columnName(int column) const override { return m_cursor.columnName(column); }
    bool isDateTime(int column) const override { return m_cursor.isDateTime(column); }
    bool next() override
    {
        if (m_next < m_sample.size()) {
            m_current = &m_sample[m_next++];
            return true;
        }
        // From here cell() reads the cursor itself. With the sample empty and m_next at 0, later
        // calls come straight to this point, and m_more keeps next() from being called again once
        // the cursor has ended.
        m_current = nullptr;
        m_sample.clear();
        m_next = 0;
        return m_more && (m_more = m_cursor.next());
    }
    kdb::CellView cell(int column) const override
    {
        if (!m_current)
            return m_cursor.cell(column);
        const Cell &c = (*m_current)[column];
        // The view points into the kept row, so it holds only until next() drops the sample.
        return {c.kind, c.number, c.bytes};
    }

    // The width of the column's longest text among the rows read ahead.
    int sampleWidth(int column) const
    {
        int width = 0;
        for (const std::vector<Cell> &row : m_sample) {
            const Cell &c = row[column];
            switch (c.kind) {
            case kdb::CellView::Kind::Number:
                // Dates count as 19 characters, the length of dd/mm/yyyy hh:mm:ss.
                width = std::max<int>(width, isDateTime(column) ? 19 : int(kdb::Value(c.number).toString().size()));
                break;
            // Counted after decoding, as an accented letter takes more than one byte in UTF-8.
            // Nulls and binary cells add no width.
            case kdb::CellView::Kind::Text: width = std::max<int>(width, int(QString::fromUtf8(c.bytes).size())); break;
            default: break;
            }
        }
        return width;
    }

private:
    struct Cell
    {
        kdb::CellView::Kind kind;
        double number;
        QByteArray bytes;
    };
    kdb::Cursor &m_cursor;
    std::vector<std::vector<Cell>> m_sample;
    std::size_t m_next = 0;
    const std::vector<Cell> *m_current = nullptr;
    bool m_more = true;
};

constexpr int SampleRows = 100;
constexpr int WidestColumn = 50;

} // namespace

qint64 writeXlsx(kdb::Cursor &cursor, const QString &file, ExportProgress &progress)
{
    SampledReader rows(cursor, SampleRows);
    kexp::SheetLayout layout;
    layout.title = QStringLiteral("Consulta");
    for (int c = 0; c < rows.columnCount(); ++c) {
        kexp::SheetColumn column;
        column.caption = rows.columnName(c);
        column.source = c;
        // One character of room is added before the cap: a 6-letter caption over a 12-character
        // text gives 13, and an 80-character text gives 50.
        column.width = std::min(WidestColumn, std::max<int>(int(column.caption.size()), rows.sampleWidth(c)) + 1);
        layout.columns << column;
    }
    kexp::ExportOptions options;
    options.kind = kexp::FileKind::Xlsx;
    options.progress = [&](qint64 done) {
        progress.row(done);
        return true;
    };
    const kexp::ExportResult result = kexp::exportRows(rows, layout, file, options);
    progress.finish();
    return result.rows;
}
