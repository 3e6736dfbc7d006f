// The workbook is written in the library's constant-memory mode: each row goes to a
// temporary file as it comes, so memory does not grow with the rows. The calling thread
// reads the rows into blocks (copies of the cells) and a writer thread hands them to the
// library, whose compression is most of the time an export takes; a few blocks in flight
// keep the memory bounded when either side is slower.
#include "export/XlsxWriter.h"

#include "export/SheetCells.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

#include <xlsxwriter.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kexp::xlsx {

namespace {

constexpr qint64 SheetRows = LXW_ROW_MAX;
constexpr int SheetColumns = LXW_COL_MAX;
// The limit counts characters while the texts are UTF-8 bytes, so appendCellText has to count
// characters and cannot just compare sizes.
constexpr qsizetype MaxCellChars = 32767;
constexpr int RowsPerBlock = 4096;
// A block is sent once its texts pass 8 MiB, even with fewer than 4096 rows, so long texts do not
// swell it. The size is looked at after a whole row, so a block may end above this.
constexpr std::size_t BlockTextBytes = std::size_t(8) << 20;
// Made once and then reused: one block can be filled while another is written and a third waits.
constexpr int BlocksInFlight = 3;
constexpr qint64 ProgressEvery = 256;
// The sheet's serial numbers agree with the day numbers from 01/03/1900 on (before it, the
// spreadsheet counts a 29/02/1900 that never was), up to 31/12/9999.
constexpr double FirstSerialDay = 61;
// The day number of 01/01/10000. 31/12/9999 is 2958465 and its time adds a fraction below 1, hence
// the >= in writeCell.
constexpr double PastLastSerialDay = 2958466;
constexpr lxw_color_t HeaderFill = 0xD9D9D9;

// Rows copied from the reader on their way to the writer.
struct Block
{
    // A cell has the same size whatever its kind. The text offset counts only for Text cells; the
    // others store 0 there.
    struct Cell
    {
        double number;
        // An offset and not a pointer, because texts may move in memory as it grows.
        std::uint32_t text; // where the cell's text starts in texts
        cells::Written::Kind kind;
    };
    // Holds rows times the layout's column count, empty cells included: writeBlock finds a cell's
    // column by its position alone.
    std::vector<Cell> cells; // row after row
    std::string texts;       // NUL-terminated UTF-8
    int rows = 0;

    void clear()
    {
        cells.clear();
        texts.clear();
        rows = 0;
    }
};

// Appends a cell's text, cut to what a cell holds, with its NUL; returns where it starts.
std::uint32_t appendCellText(std::string &texts, QByteArrayView text)
{
    const auto at = std::uint32_t(texts.size());
    qsizetype size = text.size();
    // A character takes at least one byte, so a text of no more bytes than the limit needs no
    // counting.
    if (size > MaxCellChars) {
        qsizetype chars = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Bytes of the form 10xxxxxx continue a character, so counting the others counts
            // characters, and the cut falls between two of them. With 40000 two-byte characters,
            // the 32768th begins at byte 65534, which becomes the size.
            if ((uchar(text[i]) & 0xC0) != 0x80 && ++chars > MaxCellChars) {
                size = i;
                break;
            }
        }
    }
    texts.append(text.data(), std::size_t(size));
    texts.push_back('\0');
    return at;
}

// The blocks between the two threads: empty ones go to the reader, full ones to the writer.
class Handoff
{
public:
    Handoff()
    {
        for (int i = 0; i < BlocksInFlight; ++i)
            m_empty.push_back(std::make_unique<Block>());
    }

    // An empty block to fill; null when the writer has stopped.
    std::unique_ptr<Block> emptyBlock()
    {
        std::unique_lock lock(m_mutex);
        // This wait is what bounds the memory: the reader pauses while the blocks are all queued
        // or being written. A stopped writer gives none back, so its flag must end the wait too.
        m_changed.wait(lock, [this] { return !m_empty.empty() || m_writerStopped; });
        if (m_writerStopped)
            return nullptr;
        std::unique_ptr<Block> block = std::move(m_empty.back());
        m_empty.pop_back();
        block->clear();
        return block;
    }
    void send(std::unique_ptr<Block> block)
    {
        update([&] { m_full.push_back(std::move(block)); });
    }
    void endOfRows()
    {
        update([this] { m_end = true; });
    }
    void cancel()
    {
        update([this] { m_cancelled = true; });
    }

    // The next full block; null at the end of the rows or on a cancel.
    std::unique_ptr<Block> fullBlock()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_full.empty() || m_end || m_cancelled; });
        // A cancel drops the blocks still queued. The end of the rows does not: they are handed
        // out until the queue is empty, and only then does null come back.
        if (m_cancelled || m_full.empty())
            return nullptr;
        std::unique_ptr<Block> block = std::move(m_full.front());
        m_full.pop_front();
        return block;
    }
    void giveBack(std::unique_ptr<Block> block)
    {
        update([&] { m_empty.push_back(std::move(block)); });
    }
    bool cancelled()
    {
        std::lock_guard lock(m_mutex);
        return m_cancelled;
    }
    void writerStopped()
    {
        update([this] { m_writerStopped = true; });
    }

private:
    // Changes the state under the lock and wakes the waiters after releasing it. Both threads wait
    // on the same condition variable for different conditions, so both are woken and each tests
    // its own.
    template<typename Change>
    void update(Change change)
    {
        {
            std::lock_guard lock(m_mutex);
            change();
        }
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::unique_ptr<Block>> m_empty;
    // First in, first out: in constant-memory mode the library needs the rows in ascending order.
    std::deque<std::unique_ptr<Block>> m_full;
    bool m_end = false;
    bool m_cancelled = false;
    bool m_writerStopped = false;
};

// Only error numbers that explain a failed write are put in the system's words, since errno can
// hold a value unrelated to the failure. Any other, or the 0 passed where errno says nothing,
// gives the library's own message.
QString libraryReason(lxw_error error, int errorNumber)
{
    if (errorNumber == ENOSPC || errorNumber == EFBIG || errorNumber == EDQUOT || errorNumber == EACCES ||
        errorNumber == EROFS || errorNumber == EIO)
        return cells::systemReason(errorNumber);
    return QCoreApplication::translate("kexp", "a biblioteca de planilhas falhou (%1)")
        .arg(QString::fromUtf8(lxw_strerror(error)));
}

// The workbook and its one sheet; after the header, used by the writer thread alone.
class SheetWriter
{
public:
    SheetWriter(const SheetLayout &layout, const kui::FormatSettings &settings) : m_layout(layout), m_settings(settings)
    {
    }
    // Frees the workbook when close() did not reach workbook_close: after a cancel, a failed row,
    // a failed flush or an exception.
    ~SheetWriter()
    {
        if (m_book)
            lxw_workbook_free(m_book);
    }
    SheetWriter(const SheetWriter &) = delete;
    SheetWriter &operator=(const SheetWriter &) = delete;

    // Creates the workbook and writes the header; the reason in words when it fails.
    std::optional<QString> open(const QString &file);
    lxw_row_t headerRows() const { return m_headerRows; }
    // Writes the blocks as they come, then closes the workbook unless cancelled.
    void run(Handoff &handoff);
    // This and the exception are set on the writer thread without a lock, so the calling thread
    // may read them only after joining it.
    const std::optional<QString> &failure() const { return m_failure; }
    std::exception_ptr exception() const { return m_exception; }

private:
    lxw_format *numberFormat(const QString &format);
    lxw_error writeHeader();
    lxw_error writeBands(lxw_format *header);
    lxw_error writeBlock(const Block &block);
    lxw_error writeCell(lxw_col_t column, const Block::Cell &cell, const char *texts);
    void close();

    // The layout and the settings are held by reference and must outlive the writer; write() joins
    // the thread before it returns or throws.
    const SheetLayout &m_layout;
    const kui::FormatSettings &m_settings;
    QByteArray m_tempPath;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QHash<QString, lxw_format *> m_formats;
    // One entry for each column of the layout, in its order; null where the column has no format
    // of its own.
    std::vector<lxw_format *> m_columnFormats;
    lxw_format *m_date = nullptr;
    lxw_format *m_dateTime = nullptr;
    lxw_row_t m_headerRows = 1;
    lxw_row_t m_row = 0;
    std::optional<QString> m_failure;
    std::exception_ptr m_exception;
};

// Returns one library format per distinct format string, so columns that share a format share the
// object. A new entry in the hash starts as null, which marks it as still to be made. The workbook
// owns the formats.
lxw_format *SheetWriter::numberFormat(const QString &format)
{
    lxw_format *&cached = m_formats[format];
    if (!cached) {
        cached = workbook_add_format(m_book);
        format_set_num_format(cached, format.toUtf8().constData());
    }
    return cached;
}

std::optional<QString> SheetWriter::open(const QString &file)
{
    m_tempPath = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_tempPath.data();
    m_book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    if (m_book)
        m_sheet = workbook_add_worksheet(m_book, sheetName(m_layout.title).toUtf8().constData());
    // One test covers both steps, as m_sheet stays null when the workbook could not be created
    // either.
    if (!m_sheet)
        return QCoreApplication::translate("kexp", "não foi possível criar os arquivos temporários em \"%1\"")
            .arg(QDir::toNativeSeparators(QDir::tempPath()));
    m_date = numberFormat(QStringLiteral("dd/mm/yyyy"));
    m_dateTime = numberFormat(QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    for (const SheetColumn &column : m_layout.columns) {
        const QString format = column.kind == CellKind::Text ? QString() : spreadsheetFormat(column.displayFormat);
        m_columnFormats.push_back(format.isEmpty() ? nullptr : numberFormat(format));
    }
    const lxw_error error = writeHeader();
    if (error != LXW_NO_ERROR)
        return libraryReason(error, 0);
    return std::nullopt;
}

// Writes row 0. Neighbouring columns with the same band share one merged cell: bands 0, 0, 1 give
// a merge over columns 0 and 1 and a single cell in column 2. A band that comes back after another
// one gets a cell of its own again.
lxw_error SheetWriter::writeBands(lxw_format *header)
{
    const QList<SheetColumn> &columns = m_layout.columns;
    for (int c = 0; c < columns.size(); ++c) {
        const int band = columns[c].band;
        lxw_error error = LXW_NO_ERROR;
        // A column without a valid band still gets a blank cell, so the header's fill and border
        // run on unbroken.
        if (band < 0 || band >= m_layout.bands.size()) {
            error = worksheet_write_blank(m_sheet, 0, lxw_col_t(c), header);
        } else {
            int last = c;
            while (last + 1 < columns.size() && columns[last + 1].band == band)
                ++last;
            const QByteArray caption = m_layout.bands[band].toUtf8();
            // The library refuses to merge a range of one cell, so a run of one column is written
            // as a plain string.
            error = last > c ? worksheet_merge_range(m_sheet, 0, lxw_col_t(c), 0, lxw_col_t(last), caption.constData(),
                                                     header)
                             : worksheet_write_string(m_sheet, 0, lxw_col_t(c), caption.constData(), header);
            c = last;
        }
        if (error != LXW_NO_ERROR)
            return error;
    }
    return LXW_NO_ERROR;
}

lxw_error SheetWriter::writeHeader()
{
    lxw_format *header = workbook_add_format(m_book);
    format_set_bold(header);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_bg_color(header, HeaderFill);
    format_set_border(header, LXW_BORDER_THIN);
    const bool banded =
        std::any_of(m_layout.bands.begin(), m_layout.bands.end(), [](const QString &b) { return !b.isEmpty(); });
    m_headerRows = banded ? 2 : 1;
    // The bands go first because a row cannot be written once a later one has been started in
    // constant-memory mode.
    if (banded) {
        if (const lxw_error error = writeBands(header); error != LXW_NO_ERROR)
            return error;
    }
    const lxw_row_t captions = m_headerRows - 1;
    for (int c = 0; c < m_layout.columns.size(); ++c) {
        const SheetColumn &column = m_layout.columns[c];
        const QByteArray caption = column.caption.toUtf8();
        const lxw_error error =
            caption.isEmpty() ? worksheet_write_blank(m_sheet, captions, lxw_col_t(c), header)
                              : worksheet_write_string(m_sheet, captions, lxw_col_t(c), caption.constData(), header);
        if (error != LXW_NO_ERROR)
            return error;
        if (column.width > 0)
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), column.width, nullptr);
    }
    worksheet_freeze_panes(m_sheet, m_headerRows, 0);
    m_row = m_headerRows;
    return LXW_NO_ERROR;
}

lxw_error SheetWriter::writeCell(lxw_col_t column, const Block::Cell &cell, const char *texts)
{
    switch (cell.kind) {
    // Nothing is written for an empty cell; the sheet simply has no cell there.
    case cells::Written::Kind::Empty: return LXW_NO_ERROR;
    case cells::Written::Kind::Number:
        return worksheet_write_number(m_sheet, m_row, column, cell.number, m_columnFormats[column]);
    case cells::Written::Kind::Boolean:
        return worksheet_write_boolean(m_sheet, m_row, column, int(cell.number), nullptr);
    case cells::Written::Kind::Text: return worksheet_write_string(m_sheet, m_row, column, texts + cell.text, nullptr);
    case cells::Written::Kind::Date: break;
    }
    // Outside the range where serial and day numbers agree, the date goes in as text: day 60 is
    // 28/02/1900 here, but the spreadsheet would show it as 29/02/1900.
    if (cell.number < FirstSerialDay || cell.number >= PastLastSerialDay) {
        const QByteArray text =
            cells::dateText(cell.number, m_layout.columns[column].displayFormat, m_settings).toUtf8();
        return worksheet_write_string(m_sheet, m_row, column, text.constData(), nullptr);
    }
    // The column's own format comes first. Without one, each cell decides for itself, so a column
    // may mix dates with and without a time.
    lxw_format *format = m_columnFormats[column];
    if (!format)
        format = cells::hasTimeOfDay(cell.number) ? m_dateTime : m_date;
    return worksheet_write_number(m_sheet, m_row, column, cell.number, format);
}

// Walks the cells in the order readRows pushed them. m_row is a member because the numbering goes
// on from one block to the next.
lxw_error SheetWriter::writeBlock(const Block &block)
{
    const auto columns = lxw_col_t(m_layout.columns.size());
    const Block::Cell *cell = block.cells.data();
    for (int r = 0; r < block.rows; ++r, ++m_row) {
        for (lxw_col_t c = 0; c < columns; ++c, ++cell) {
            if (const lxw_error error = writeCell(c, *cell, block.texts.data()); error != LXW_NO_ERROR)
                return error;
        }
    }
    return LXW_NO_ERROR;
}

void SheetWriter::close()
{
    // The filter runs from the caption row to the last row written. With one header row and 10
    // rows, m_row is 11 and the range is 0 to 10; with no rows it covers the captions alone.
    if (!m_layout.columns.isEmpty())
        worksheet_autofilter(m_sheet, m_headerRows - 1, 0, std::max(m_row, m_headerRows) - 1,
                             lxw_col_t(m_layout.columns.size() - 1));
    // The rows went to the library's temporary file, whose write errors it does not check.
    FILE *rows = m_sheet->optimize_tmpfile;
    // Flushing first brings out errors of data still in the buffer, such as a full disk; ferror
    // reports those of earlier writes. On a failure the workbook is left for the destructor to
    // free.
    if (rows && (std::fflush(rows) != 0 || std::ferror(rows))) {
        m_failure = cells::systemReason(errno ? errno : EIO);
        return;
    }
    // Cleared so that a value left by an earlier call is not taken for the reason of this failure.
    errno = 0;
    const lxw_error error = workbook_close(m_book);
    const int errorNumber = errno;
    // workbook_close frees the workbook even when it fails, so the destructor must not free it
    // again.
    m_book = nullptr;
    if (error != LXW_NO_ERROR)
        m_failure = libraryReason(error, errorNumber);
}

void SheetWriter::run(Handoff &handoff)
{
    try {
        while (std::unique_ptr<Block> block = handoff.fullBlock()) {
            const lxw_error error = writeBlock(*block);
            // Given back before the error is looked at, as the block is finished with either way.
            handoff.giveBack(std::move(block));
            if (error != LXW_NO_ERROR) {
                m_failure = libraryReason(error, 0);
                break;
            }
        }
        // fullBlock returns null both at the end and on a cancel, so the cancel is asked for here:
        // a cancelled export skips the work of closing.
        if (!m_failure && !handoff.cancelled())
            close();
    } catch (...) {
        // An exception leaving a thread's function would end the program, so it is kept for
        // write() to rethrow.
        m_exception = std::current_exception();
    }
    // Reached on every path, failures included; without it the reader could wait for an empty
    // block for ever.
    handoff.writerStopped();
}

ExportError tooManyRows()
{
    return ExportError(QCoreApplication::translate(
        "kexp", "A planilha comporta no máximo 1.048.576 linhas. Exporte em CSV ou filtre a lista."));
}

// Reads the rows into blocks for the writer until the end, a cancel or the writer's stop.
ExportResult readRows(RowReader &rows, const SheetLayout &layout, const ExportOptions &options, Handoff &handoff,
                      qint64 headerRows)
{
    ExportResult result;
    QByteArray sourceText;
    QByteArray writtenText;
    std::unique_ptr<Block> block = handoff.emptyBlock();
    // The block is tested first, so no row is read once the writer has stopped. The loop then ends
    // as it does after the last row, and write() finds the reason after the join.
    while (block && rows.next()) {
        // The header rows count towards the limit: with one of them 1,048,575 rows fit, and the
        // next one throws.
        if (headerRows + result.rows >= SheetRows)
            throw tooManyRows();
        for (const SheetColumn &column : layout.columns) {
            const cells::Written w =
                cells::written(cells::sourceOf(rows, column, sourceText), column, options.settings, writtenText);
            // The two text buffers are reused from cell to cell, so the text is copied into the
            // block before the next column is read.
            const std::uint32_t text = w.kind == cells::Written::Kind::Text ? appendCellText(block->texts, w.text) : 0;
            block->cells.push_back({w.number, text, w.kind});
        }
        ++block->rows;
        ++result.rows;
        if (block->rows == RowsPerBlock || block->texts.size() > BlockTextBytes) {
            handoff.send(std::move(block));
            block = handoff.emptyBlock();
        }
        // The count is of rows read into blocks, which the writer may not have reached yet. On a
        // cancel the block in hand is dropped unsent.
        if (result.rows % ProgressEvery == 0 && options.progress && !options.progress(result.rows)) {
            result.cancelled = true;
            return result;
        }
    }
    // The last block is usually only partly full; it is sent here, before write() announces the
    // end of the rows.
    if (block && block->rows > 0)
        handoff.send(std::move(block));
    return result;
}

} // namespace

QString sheetName(const QString &title)
{
    // Worked on as whole code points, so the cut at 31 cannot split a surrogate pair. "Vendas:
    // 2026/12" becomes "Vendas 202612".
    QList<uint> chars = title.toUcs4();
    chars.removeIf([](uint c) { return c < 0x20 || QStringView(u"[]:*?/\\").contains(QChar(c)); });
    QString name =
        QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()), std::min<qsizetype>(chars.size(), 31))
            .trimmed();
    // An apostrophe may neither begin nor end it.
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Planilha") : name;
}

ExportResult write(RowReader &rows, const SheetLayout &layout, const QString &file, const QString &target,
                   const ExportOptions &options)
{
    if (layout.columns.size() > SheetColumns)
        throw ExportError(QCoreApplication::translate("kexp", "A planilha comporta no máximo 16.384 colunas."));
    SheetWriter sheet(layout, options.settings);
    if (const std::optional<QString> failure = sheet.open(file))
        throw cells::cannotWrite(target, *failure);
    Handoff handoff;
    // Started after open() has written the header, so the two threads do not use the workbook at
    // the same time.
    std::thread writer([&] { sheet.run(handoff); });
    ExportResult result;
    try {
        result = readRows(rows, layout, options, handoff, sheet.headerRows());
    } catch (...) {
        // The writer must be told to stop and be joined before the exception goes on: destroying a
        // thread that is still joinable ends the program.
        handoff.cancel();
        writer.join();
        throw;
    }
    result.cancelled ? handoff.cancel() : handoff.endOfRows();
    writer.join();
    if (sheet.exception())
        std::rethrow_exception(sheet.exception());
    // After a cancel a write failure no longer matters to the caller and is not reported.
    if (!result.cancelled && sheet.failure())
        throw cells::cannotWrite(target, *sheet.failure());
    return result;
}

} // namespace kexp::xlsx
