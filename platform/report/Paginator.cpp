#include "report/Paginator.h"

#include "report/Report.h"
#include "report/RowSource.h"

#include <algorithm>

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
    parts.tail.height = content.height - cut;
    for (const PageObject &o : parts.tail.objects)
        parts.tail.height = std::max(parts.tail.height, o.rect.bottom());
    return parts;
}

} // namespace

Paginator::Paginator(Report &report, const QDateTime &printedAt) : m_report(report), m_printedAt(printedAt) {}

LayoutContext Paginator::context(const RowSource *row) const
{
    LayoutContext c(m_measure);
    c.row = row;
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
    m_bottom = area.bottom() - (m_footer ? toMm(m_footer->height(), m_report.unit()) : 0.0);
    if (m_header && (m_document.pages.size() > 1 || m_report.options().headerOnFirstPage))
        put(print(m_header, m_rows));
    if (m_columnHeader)
        put(print(m_columnHeader, m_rows));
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
    m_rows = hasRows ? source : nullptr;
    m_header = m_report.firstBand(BandKind::PageHeader);
    m_columnHeader = m_report.firstBand(BandKind::ColumnHeader);
    m_detail = m_report.firstBand(BandKind::Detail);
    m_footer = m_report.firstBand(BandKind::PageFooter);
    for (const auto &band : m_report.bands())
        band->bind(m_rows ? source : nullptr);

    startPage();
    if (m_rows && m_detail)
        for (; !source->atEnd(); source->next())
            place(print(m_detail, m_rows));
    finishPage(true);
    return std::move(m_document);
}

} // namespace krep
