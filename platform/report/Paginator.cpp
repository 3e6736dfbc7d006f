/*
 * Turns a report and its rows into finished pages by moving a cursor, m_y, down each page until
 * the footer's room at m_bottom. run() binds the bands, opens the first page and lets printRows()
 * walk the rows: end the groups that changed, add the row to the totals, then print headers and
 * detail as one block. Body bands pass through print(), which lays them out, and place(), which
 * breaks pages, before put() adds them to the page. m_groupsUnderWay must match the groups open at
 * that moment, because startPage() reprints their headers from it.
 */
#include "report/Paginator.h"

#include "report/Report.h"
#include "report/ReportCalc.h"
#include "report/RowSource.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace krep {

namespace {

struct SplitBand
{
    BandContent head;
    BandContent tail;
};

// Cuts a multi-line text between its lines: the lines that end above the cut stay.
void splitText(const PageObject &o, double cut, SplitBand &parts)
{
    // Counts the lines whose bottom is at or above the cut, with a little slack for rounding. A
    // text at 10 with lines of 5 and a cut at 22 keeps two; the third starts at 20, so the tail
    // moves up by 20 rather than 22 and begins at its top with a whole line.
    qsizetype keep = 0;
    while (keep < o.lines.size() && o.rect.top() + (keep + 1) * o.lineHeight <= cut + 1e-9)
        ++keep;
    PageObject head = o;
    head.lines = o.lines.mid(0, keep);
    head.rect.setBottom(std::min(o.rect.bottom(), cut));
    PageObject tail = o;
    tail.lines = o.lines.mid(keep);
    const double shift = o.rect.top() + keep * o.lineHeight;
    tail.translate(QPointF(0, -shift));
    tail.rect = QRectF(o.rect.left(), 0, o.rect.width(), o.rect.bottom() - shift);
    if (!head.lines.isEmpty())
        parts.head.objects.append(head);
    if (!tail.lines.isEmpty())
        parts.tail.objects.append(tail);
}

// Objects below the cut move up by it, texts and rectangles across it are divided, and whatever
// else crosses stays whole in the head, even past the cut. Text with no line height counts among
// these.
SplitBand split(const BandContent &content, double cut)
{
    SplitBand parts;
    parts.head.height = cut;
    for (const PageObject &o : content.objects) {
        const bool crosses = o.rect.top() < cut && o.rect.bottom() > cut;
        if (o.rect.top() >= cut) {
            PageObject tail = o;
            tail.translate(QPointF(0, -cut));
            parts.tail.objects.append(tail);
        } else if (crosses && o.kind == PageObject::Kind::Text && o.lineHeight > 0) {
            splitText(o, cut, parts);
        } else if (crosses && o.kind == PageObject::Kind::Rect) {
            PageObject head = o;
            head.rect.setBottom(cut);
            PageObject tail = o;
            tail.rect = QRectF(o.rect.left(), 0, o.rect.width(), o.rect.bottom() - cut);
            parts.head.objects.append(head);
            parts.tail.objects.append(tail);
        } else {
            parts.head.objects.append(o);
        }
    }
    // A line pushed over whole can need more than the plain remainder: with a text from 10 to 40
    // in lines of 5, a band 40 high and a cut at 22, the remainder is 18 but the text's tail is 20
    // high.
    parts.tail.height = content.height - cut;
    for (const PageObject &o : parts.tail.objects)
        parts.tail.height = std::max(parts.tail.height, o.rect.bottom());
    return parts;
}

// One row kept aside, so that a group footer reads the last row of its run once the
// source has moved on. The bound columns keep their indexes.
class RowCopy : public RowSource
{
public:
    // Values are copied, but names are still looked up in the source, which must outlive this
    // copy.
    void take(const RowSource &row)
    {
        m_source = &row;
        m_values.resize(row.columnCount());
        for (int c = 0; c < int(m_values.size()); ++c)
            m_values[c] = row.value(c);
    }

    int columnOf(const QString &name) const override { return m_source->columnOf(name); }
    int columnCount() const override { return int(m_values.size()); }
    void first() override {}
    void next() override {}
    bool atEnd() const override { return false; }
    kdb::Value value(int column) const override { return m_values.at(column); }

private:
    const RowSource *m_source = nullptr;
    std::vector<kdb::Value> m_values;
};

bool isEmpty(const BandContent &content)
{
    return content.objects.isEmpty() && content.height <= 0;
}

// The second band's contents under the first's.
void stack(BandContent &into, BandContent part)
{
    for (PageObject &o : part.objects) {
        o.translate(QPointF(0, into.height));
        into.objects.append(std::move(o));
    }
    into.height += part.height;
}

std::vector<Band *> allBands(const Report &report)
{
    std::vector<Band *> bands;
    for (const auto &band : report.bands())
        bands.push_back(band.get());
    for (const auto &group : report.groups())
        for (Band *band : {group->header(), group->footer()})
            if (band)
                bands.push_back(band);
    return bands;
}

} // namespace

Paginator::Paginator(Report &report, const QDateTime &printedAt) : m_report(report), m_printedAt(printedAt) {}

LayoutContext Paginator::context(const RowSource *row) const
{
    LayoutContext c(m_measure);
    c.row = row;
    // Counts the page being filled, so the page has to be appended before its bands are laid out.
    c.pageNumber = int(m_document.pages.size());
    c.printedAt = m_printedAt;
    c.unit = m_report.unit();
    c.bandWidth = toMm(m_report.bandWidth(), m_report.unit());
    c.font = m_report.font();
    return c;
}

BandContent Paginator::print(Band *band, const RowSource *row)
{
    if (band->beforePrint)
        band->beforePrint(*band);
    if (!band->isVisible())
        return {};
    return band->layout(context(row));
}

void Paginator::put(BandContent content)
{
    Page &page = m_document.pages.last();
    const QPointF offset(m_left, m_y);
    for (PageObject &o : content.objects) {
        o.translate(offset);
        page.objects.append(std::move(o));
    }
    m_y += content.height;
}

void Paginator::startPage()
{
    Page page;
    page.number = int(m_document.pages.size()) + 1;
    page.size = m_report.page().pageSize();
    m_document.pages.append(std::move(page));
    const QRectF area = m_report.page().printableRect();
    m_left = area.left();
    m_y = area.top();
    // The footer's height is taken off even on a last page that will not print it, since it is not
    // known yet which page is last.
    m_bottom = area.bottom() - (m_footer ? toMm(m_footer->height(), m_report.unit()) : 0.0);
    if (m_header && (m_document.pages.size() > 1 || m_report.options().headerOnFirstPage))
        put(print(m_header, m_rows));
    if (m_columnHeader)
        put(print(m_columnHeader, m_rows));
    // Only groups open above the band being placed; a header travelling inside that band would
    // otherwise print twice.
    for (int g = 0; g < m_groupsUnderWay; ++g)
        if (Band *header = m_groups[g]->header(); header && header->isEnabled() && m_groups[g]->reprintsHeader())
            put(print(header, m_groupRow));
    m_bodyTop = m_y;
}

void Paginator::finishPage(bool last)
{
    if (!m_footer || (last && !m_report.options().footerOnLastPage))
        return;
    m_y = m_bottom;
    put(print(m_footer, m_rows));
}

void Paginator::place(BandContent content)
{
    if (isEmpty(content))
        return;
    // Headers held back go onto the page with this band; they are not repeated above it.
    int underWay = m_groupsUnderWay;
    if (m_held) {
        stack(*m_held, std::move(content));
        content = std::move(*std::exchange(m_held, std::nullopt));
        // The waiting headers are now inside content, so groups from their level inwards are left
        // out of any reprint.
        underWay = std::min(underWay, m_heldLevel);
    }
    const QScopedValueRollback<int> reprinted(m_groupsUnderWay, underWay);
    // On a page whose body is still empty a new page would bring no more room, so the break is
    // skipped.
    if (content.height > room() + 1e-9 && m_y > m_bodyTop) {
        finishPage(false);
        startPage();
    }
    // Only a band taller than a whole page is cut; a page with no room at all takes it
    // whole rather than never ending.
    while (content.height > room() + 1e-9 && room() > 1.0) {
        SplitBand parts = split(content, room());
        put(std::move(parts.head));
        finishPage(false);
        startPage();
        content = std::move(parts.tail);
    }
    put(std::move(content));
}

// Group headers over a row that prints nothing wait for the next band that prints.
void Paginator::hold(BandContent headers, int level)
{
    if (isEmpty(headers))
        return;
    if (!m_held) {
        m_held = BandContent();
        m_heldLevel = level;
    }
    stack(*m_held, std::move(headers));
    m_heldLevel = std::min(m_heldLevel, level);
}

void Paginator::bindAll(const RowSource *source)
{
    for (Band *band : allBands(m_report)) {
        band->bind(source);
        for (const auto &item : band->items())
            if (auto *calc = dynamic_cast<ReportCalc *>(item.get()))
                m_calcs.push_back(calc);
    }
    for (const auto &group : m_report.groups()) {
        group->bind(source);
        m_groups.push_back(group.get());
    }
    for (ReportCalc *calc : m_calcs)
        calc->reset();
}

std::vector<kdb::Value> Paginator::keysOf(const RowSource &row) const
{
    std::vector<kdb::Value> keys;
    keys.reserve(m_groups.size());
    for (const ReportGroup *group : m_groups)
        keys.push_back(group->key(row));
    return keys;
}

// The outermost difference decides: with keys (A, 1) and a row (B, 1) the result is 0, so the
// inner group ends too though its value is the same.
int Paginator::firstBreak(const std::vector<kdb::Value> &keys, const RowSource &row) const
{
    for (int level = 0; level < int(m_groups.size()); ++level)
        if (m_groups[level]->key(row) != keys[level])
            return level;
    return int(m_groups.size());
}

void Paginator::printFooters(int level, const RowSource *row)
{
    m_groupRow = row;
    for (int g = int(m_groups.size()) - 1; g >= level; --g) {
        // A page started for this footer repeats the headers down to its own group; the inner
        // groups have already ended.
        m_groupsUnderWay = g + 1;
        if (Band *footer = m_groups[g]->footer(); footer && footer->isEnabled())
            place(print(footer, row));
    }
    m_groupsUnderWay = level;
}

void Paginator::countRow(int level, const RowSource &row)
{
    for (ReportCalc *calc : m_calcs) {
        const ReportGroup *group = calc->resetGroup();
        if (group) {
            const auto at = std::find(m_groups.begin(), m_groups.end(), group);
            // A new run of an outer group restarts the inner totals as well; a calc without a
            // group is never reset here.
            if (at - m_groups.begin() >= level)
                calc->reset();
        }
        calc->accumulate(context(&row));
    }
}

void Paginator::printRows(RowSource &source)
{
    const int groupCount = int(m_groups.size());
    std::vector<kdb::Value> keys;
    RowCopy previous;
    for (bool firstRow = true; !source.atEnd(); source.next(), firstRow = false) {
        const int level = firstRow ? 0 : firstBreak(keys, source);
        // The ended run's footers come before countRow(), while the totals still hold that run,
        // and read the copy because source is already on the next row.
        if (!firstRow)
            printFooters(level, &previous);
        countRow(level, source);
        // The headers that begin here go with the row onto one page.
        BandContent block;
        for (int g = level; g < groupCount; ++g)
            if (Band *header = m_groups[g]->header(); header && header->isEnabled())
                stack(block, print(header, &source));
        BandContent row = m_detail ? print(m_detail, &source) : BandContent();
        // Groups from level inwards have their headers in block, so only the outer ones may be
        // reprinted above it.
        m_groupsUnderWay = level;
        m_groupRow = &source;
        if (isEmpty(row)) {
            hold(std::move(block), level);
        } else {
            stack(block, std::move(row));
            place(std::move(block));
        }
        m_groupsUnderWay = groupCount;
        if (groupCount > 0) {
            keys = keysOf(source);
            previous.take(source);
        }
    }
    // Past its end the source reads its last row.
    printFooters(0, &source);
    // Headers still waiting had no detail or footer to join, so they print alone.
    if (m_held)
        place(std::move(*std::exchange(m_held, std::nullopt)));
}

// A Paginator serves one run: the document is moved out at the end, and bindAll() adds to its
// lists without clearing them.
Document Paginator::run()
{
    m_document.title = m_report.title();
    m_document.setup = m_report.page();
    RowSource *source = m_report.dataSource();
    if (source)
        source->first();
    const bool hasRows = source && !source->atEnd();
    if (!hasRows && !m_report.options().printIfEmpty)
        return std::move(m_document);
    // With no rows the page bands are laid out against a null row, and bindAll() gets null too.
    m_rows = hasRows ? source : nullptr;
    m_header = m_report.firstBand(BandKind::PageHeader);
    m_columnHeader = m_report.firstBand(BandKind::ColumnHeader);
    m_detail = m_report.firstBand(BandKind::Detail);
    m_footer = m_report.firstBand(BandKind::PageFooter);
    bindAll(m_rows ? source : nullptr);

    startPage();
    if (m_rows)
        printRows(*source);
    finishPage(true);
    return std::move(m_document);
}

} // namespace krep
