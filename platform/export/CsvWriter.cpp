/*
 * Streams a reader's rows as CSV into an open device. write() puts out the byte-order mark and the
 * captions, then RowWriter takes the cells of each row through cells::sourceOf and cells::written
 * and picks the output form by the resulting kind. Text passes the formula guard and then the
 * quoting, while numbers and booleans go out bare. CsvOutput hands its bytes to the device at row
 * ends once enough have gathered, so a completed export needs the final flush.
 */
#include "export/CsvWriter.h"

#include "export/SheetCells.h"

#include <QIODevice>

#include <cerrno>
#include <charconv>
#include <cmath>

namespace kexp::csv {

namespace {

constexpr qsizetype OutputChunk = qsizetype(1) << 16;
constexpr qint64 ProgressEvery = 256;

// The file's bytes gathered in a buffer and written in large pieces.
class CsvOutput
{
public:
    CsvOutput(QIODevice &file, const QString &target) : m_file(file), m_target(target)
    {
        m_buffer.reserve(OutputChunk + 4096);
    }
    void append(QByteArrayView bytes) { m_buffer.append(bytes); }
    void append(char c) { m_buffer.append(c); }
    void endRow()
    {
        m_buffer.append("\r\n");
        if (m_buffer.size() >= OutputChunk)
            flush();
    }
    void flush()
    {
        // Zeroed so that an error number left by an earlier call is not reported; if the write
        // sets none, the device's own text is used.
        errno = 0;
        if (m_file.write(m_buffer) != m_buffer.size())
            throw cells::cannotWrite(m_target, errno ? cells::systemReason(errno) : m_file.errorString());
        m_buffer.clear();
    }

private:
    QIODevice &m_file;
    const QString &m_target;
    QByteArray m_buffer;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A field, quoted when it holds the separator, a quote or a line break, or starts or ends
// with a blank.
void appendField(CsvOutput &out, QByteArrayView text, QByteArrayView separator)
{
    // The empty test comes first because front() and back() need a byte. With ; as the separator,
    // a;b becomes "a;b", and a quote inside a quoted field is doubled.
    const bool quote = !text.isEmpty() && (isBlank(text.front()) || isBlank(text.back()) || text.contains(separator) ||
                                           text.contains('"') || text.contains('\r') || text.contains('\n'));
    if (!quote) {
        out.append(text);
        return;
    }
    out.append('"');
    for (char c : text) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

// A text a spreadsheet would run as a formula gets an apostrophe before it.
void appendText(CsvOutput &out, QByteArrayView text, QByteArrayView separator, QByteArray &guarded)
{
    // The guard comes before the quoting, so the apostrophe lands inside the quotes. A text cell
    // -5 becomes '-5, while a numeric -5 goes through appendNumber and stays bare.
    if (text.isEmpty() || !QByteArrayView("=+-@\t\r").contains(text.front())) {
        appendField(out, text, separator);
        return;
    }
    guarded.clear();
    guarded.append('\'');
    guarded.append(text);
    appendField(out, guarded, separator);
}

// A number with all its significant digits, the decimal separator the settings'.
void appendNumber(CsvOutput &out, double number, QChar decimalSeparator)
{
    // Whole doubles below 1e15 are exact and fit qint64 and the buffer, so 1200.0 prints as 1200.
    // The limit also keeps the cast defined.
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, qint64(number)).ptr;
        out.append(QByteArrayView(digits, end - digits));
        return;
    }
    // Nothing is quoted here, so the field separator must differ from the decimal one, as
    // csvSeparatorFor's choice does.
    out.append(kdb::Value(number).toString().replace(QLatin1Char('.'), decimalSeparator).toUtf8());
}

class RowWriter
{
public:
    RowWriter(CsvOutput &out, const SheetLayout &layout, const ExportOptions &options)
        : m_out(out), m_layout(layout), m_settings(options.settings),
          m_separator(QString(options.csvSeparator).toUtf8())
    {
    }

    void header()
    {
        for (int c = 0; c < m_layout.columns.size(); ++c) {
            if (c)
                m_out.append(m_separator);
            appendText(m_out, m_layout.columns[c].caption.toUtf8(), m_separator, m_guarded);
        }
        m_out.endRow();
    }

    void row(const RowReader &rows)
    {
        for (int c = 0; c < m_layout.columns.size(); ++c) {
            if (c)
                m_out.append(m_separator);
            const SheetColumn &column = m_layout.columns[c];
            cell(cells::written(cells::sourceOf(rows, column, m_sourceText), column, m_settings, m_writtenText),
                 column);
        }
        m_out.endRow();
    }

private:
    void cell(const cells::Written &w, const SheetColumn &column)
    {
        switch (w.kind) {
        case cells::Written::Kind::Empty: return;
        case cells::Written::Kind::Number: appendNumber(m_out, w.number, m_settings.decimalSeparator); return;
        case cells::Written::Kind::Boolean: m_out.append(w.number != 0 ? '1' : '0'); return;
        case cells::Written::Kind::Text: appendText(m_out, w.text, m_separator, m_guarded); return;
        case cells::Written::Kind::Date:
            appendText(m_out, cells::dateText(w.number, column.displayFormat, m_settings).toUtf8(), m_separator,
                       m_guarded);
            return;
        }
    }

    CsvOutput &m_out;
    const SheetLayout &m_layout;
    const kui::FormatSettings &m_settings;
    const QByteArray m_separator;
    // Separate buffers, because a Written may still view the source or written text while the
    // guarded copy is built.
    QByteArray m_sourceText;
    QByteArray m_writtenText;
    QByteArray m_guarded;
};

} // namespace

ExportResult write(RowReader &rows, const SheetLayout &layout, QIODevice &file, const QString &target,
                   const ExportOptions &options)
{
    CsvOutput out(file, target);
    out.append("\xEF\xBB\xBF");
    RowWriter writer(out, layout, options);
    writer.header();
    ExportResult result;
    while (rows.next()) {
        writer.row(rows);
        ++result.rows;
        // The callback runs after rows 256, 512 and so on. Returning on cancel skips the last
        // flush, which is harmless because exportRows does not put a cancelled file in place.
        if (result.rows % ProgressEvery == 0 && options.progress && !options.progress(result.rows)) {
            result.cancelled = true;
            return result;
        }
    }
    out.flush();
    return result;
}

} // namespace kexp::csv
