/*
 * Turns a cursor's rows into CSV or an aligned table and keeps a progress line on standard error.
 * Both printers take the same path: appendCell gives a cell's text as UTF-8, and Output gathers
 * the bytes and writes them in pieces. CSV goes out row by row, while the table first holds up to
 * 1000 rows to learn its widths and alignments. Both end the progress line after the last row, so
 * one ExportProgress can serve several results in turn.
 */
#include "ResultPrinter.h"

#include "db/DayNumber.h"
#include "db/Cursor.h"

#include <QDate>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <vector>

#include <unistd.h>

namespace {

// Output gathered in a buffer and written in large pieces.
class Output
{
public:
    explicit Output(FILE *out) : m_out(out) { m_buffer.reserve(Chunk + 4096); }
    // The last piece is written only here, so the end of a result reaches the file when the
    // printer returns.
    ~Output() { flush(); }
    void append(QByteArrayView bytes)
    {
        m_buffer.append(bytes);
        if (m_buffer.size() >= Chunk)
            flush();
    }
    // Does not check the size: the buffer may pass Chunk by a few bytes until the next run of
    // bytes flushes it.
    void append(char c) { m_buffer.append(c); }
    void flush()
    {
        std::fwrite(m_buffer.constData(), 1, size_t(m_buffer.size()), m_out);
        m_buffer.clear();
    }

private:
    static constexpr qsizetype Chunk = 1 << 16;
    FILE *m_out;
    QByteArray m_buffer;
};

// Whole numbers below 1e15 in size are exact in a double and fit qint64, so their digits are
// written directly: 42.0 gives 42. The finite and size tests come before the cast, which is
// undefined for a value qint64 cannot hold. Everything else takes the text kdb::Value gives.
void appendNumber(QByteArray &out, double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, qint64(d)).ptr;
        out.append(digits, end - digits);
        return;
    }
    out.append(kdb::Value(d).toString().toUtf8());
}

// Needs n from 0 to 99: above that the first character would be no digit.
void twoDigits(char *at, int n)
{
    at[0] = char('0' + n / 10);
    at[1] = char('0' + n % 10);
}

// A day number as the console shows dates: the short date format with the time.
void appendDate(QByteArray &out, double days)
{
    // Read once, at the first date printed, and kept for the rest of the run.
    static const bool plainFormat = kdb::shortDateFormat() == QLatin1String("dd/mm/yyyy");
    const bool inRange = days > -693593.0 && days < 2958466.0; // years 1 to 9999
    // Only dd/mm/yyyy within the range is laid out by hand below. Another format goes through
    // formatShortDateTime, and a number outside the range is printed as a plain number.
    if (!plainFormat || !inRange) {
        out.append(inRange ? kdb::formatShortDateTime(kdb::DateTime{days}, true).toUtf8()
                           : kdb::Value(days).toString().toUtf8());
        return;
    }
    const auto [date, seconds] = kdb::splitDayNumber(days, 86400);
    char text[19] = {0, 0, '/', 0, 0, '/', 0, 0, 0, 0, ' ', 0, 0, ':', 0, 0, ':', 0, 0};
    twoDigits(text, date.day());
    twoDigits(text + 3, date.month());
    twoDigits(text + 6, date.year() / 100);
    twoDigits(text + 8, date.year() % 100);
    // The seconds count from midnight: 45296 gives 12, 34 and 56, so 12:34:56.
    twoDigits(text + 11, int(seconds / 3600));
    twoDigits(text + 14, int(seconds / 60 % 60));
    twoDigits(text + 17, int(seconds % 60));
    out.append(text, sizeof text);
}

// The cell's text as UTF-8, appended to out.
void appendCell(QByteArray &out, const kdb::Cursor &cursor, int column)
{
    const kdb::CellView cell = cursor.cell(column);
    switch (cell.kind) {
    // A null adds nothing, so it prints the same as an empty text.
    case kdb::CellView::Kind::Null: return;
    case kdb::CellView::Kind::Number:
        cursor.isDateTime(column) ? appendDate(out, cell.number) : appendNumber(out, cell.number);
        return;
    case kdb::CellView::Kind::Text: out.append(cell.bytes); return;
    case kdb::CellView::Kind::Bytes:
        out.append(QStringLiteral("<BLOB %1 bytes>").arg(cell.bytes.size()).toUtf8());
        return;
    }
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b goes out as "a""b". Looking at single bytes is enough, as no byte of a longer UTF-8
// character equals one of these.
void appendCsvField(Output &out, QByteArrayView text)
{
    bool quote = false;
    for (char c : text) {
        if (c == ',' || c == '"' || c == '\n' || c == '\r') {
            quote = true;
            break;
        }
    }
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

} // namespace

ExportProgress::ExportProgress() : m_enabled(isatty(STDERR_FILENO) && !isatty(STDOUT_FILENO))
{
    m_clock.start();
}

// Silent for the first second, so a short result shows nothing, then at most one update each half
// second. The carriage return writes each count over the last.
void ExportProgress::show(qint64 rows)
{
    const qint64 now = m_clock.elapsed();
    if (now < 1000 || now - m_lastShown < 500)
        return;
    m_lastShown = now;
    m_shown = true;
    std::fprintf(stderr, "\rkervo-sql: %lld linhas exportadas…", static_cast<long long>(rows));
    std::fflush(stderr);
}

// Erases the progress line if one was shown and restarts the clock, so the next result gets its
// own silent second.
void ExportProgress::finish()
{
    if (m_shown)
        std::fprintf(stderr, "\r\033[K");
    m_shown = false;
    m_lastShown = 0;
    m_clock.restart();
}

qint64 printCsv(kdb::Cursor &cursor, FILE *out, ExportProgress &progress)
{
    Output output(out);
    QByteArray cell;
    for (int c = 0; c < cursor.columnCount(); ++c) {
        if (c)
            output.append(',');
        appendCsvField(output, cursor.columnName(c).toUtf8());
    }
    output.append('\n');
    qint64 rows = 0;
    while (cursor.next()) {
        for (int c = 0; c < cursor.columnCount(); ++c) {
            if (c)
                output.append(',');
            cell.clear();
            appendCell(cell, cursor, c);
            appendCsvField(output, cell);
        }
        output.append('\n');
        progress.row(++rows);
    }
    progress.finish();
    return rows;
}

namespace {

// Holds the width and alignment of each column. The calls have an order: cells() and widen() for
// the sampled rows, then header(), then line(), since a width changed after the header would break
// the alignment.
class TableWriter
{
public:
    TableWriter(kdb::Cursor &cursor, Output &out) : m_cursor(cursor), m_out(out)
    {
        const int cols = cursor.columnCount();
        m_width.resize(cols);
        m_right.resize(cols);
        for (int c = 0; c < cols; ++c) {
            m_width[c] = cursor.columnName(c).size();
            const auto declared = cursor.declaredType(c);
            m_right[c] = declared ? *declared == kdb::FieldType::Float : -1; // -1: the values tell
        }
    }

    // Reads the row the cursor stands on, so it must be called once per row, before the next
    // fetch.
    QStringList cells()
    {
        QStringList cells;
        QByteArray bytes;
        for (int c = 0; c < m_cursor.columnCount(); ++c) {
            bytes.clear();
            appendCell(bytes, m_cursor, c);
            // Without a declared type, the first cell with text settles the side for good: a
            // number goes right, a date or text left. Empty cells leave it open.
            if (m_right[c] < 0 && !bytes.isEmpty())
                m_right[c] = m_cursor.cell(c).kind == kdb::CellView::Kind::Number && !m_cursor.isDateTime(c);
            QString t = QString::fromUtf8(bytes);
            // A line break inside a cell would split the table's row.
            t.replace(QLatin1Char('\n'), QLatin1Char(' '));
            cells << t;
        }
        return cells;
    }

    void widen(const QStringList &cells)
    {
        for (int c = 0; c < cells.size(); ++c)
            m_width[c] = std::max(m_width[c], cells[c].size());
    }

    void header()
    {
        QStringList names, rules;
        for (int c = 0; c < m_cursor.columnCount(); ++c) {
            names << m_cursor.columnName(c);
            // The "-+-" joint is as wide as the " | " of the rows, so the rules line up with the
            // columns.
            rules << QString(m_width[c], QLatin1Char('-'));
        }
        line(names, true);
        m_out.append((rules.join(QLatin1String("-+-")) + QLatin1Char('\n')).toUtf8());
    }

    void line(const QStringList &cells, bool isHeader)
    {
        QStringList parts;
        for (int c = 0; c < cells.size(); ++c)
            parts << (m_right[c] > 0 && !isHeader ? cells[c].rightJustified(m_width[c])
                                                  : cells[c].leftJustified(m_width[c]));
        QString text = parts.join(QLatin1String(" | "));
        // Drops the padding after the last text: the cells "A" and "" print as "A |".
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        m_out.append((text + QLatin1Char('\n')).toUtf8());
    }

private:
    kdb::Cursor &m_cursor;
    Output &m_out;
    std::vector<qsizetype> m_width;
    // 1 right, 0 left, -1 not known yet, which line() prints as left.
    std::vector<int> m_right;
};

} // namespace

qint64 printTable(kdb::Cursor &cursor, FILE *out, ExportProgress &progress)
{
    // The first rows set the widths; the rest stream through with them.
    constexpr int SampleRows = 1000;
    Output output(out);
    TableWriter table(cursor, output);
    std::vector<QStringList> sample;
    bool more = true;
    // The size is tested first, so that a full sample does not fetch a row that nobody would
    // print. In that case more stays true and the loop below goes on from row 1001; if the cursor
    // ended, more is false and next() is not called again.
    while (int(sample.size()) < SampleRows && (more = cursor.next())) {
        sample.push_back(table.cells());
        table.widen(sample.back());
    }
    table.header();
    qint64 rows = 0;
    for (const QStringList &cells : sample) {
        table.line(cells, false);
        progress.row(++rows);
    }
    sample.clear();
    while (more && cursor.next()) {
        table.line(table.cells(), false);
        progress.row(++rows);
    }
    progress.finish();
    output.append(QStringLiteral("(%1 %2)\n").arg(rows).arg(rows == 1 ? "linha" : "linhas").toUtf8());
    return rows;
}
