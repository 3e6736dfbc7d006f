#pragma once

#include "report/Band.h"
#include "report/Document.h"
#include "report/LayoutContext.h"
#include "report/TextMeasure.h"

#include <QDateTime>

namespace krep {

class Report;

// Lays a report out into pages: the page header (unless left off the first page) and the
// column header at the top of each page, one detail band per row, the page footer at the
// bottom (unless left off the last page). The footer's room is kept free on every page;
// a band that does not fit the rest of a page starts the next one, and only a band
// taller than a whole page is cut, between lines of its text.
class Paginator
{
public:
    Paginator(Report &report, const QDateTime &printedAt);

    Document run();

private:
    LayoutContext context(const RowSource *row) const;
    BandContent print(Band *band, const RowSource *row);
    void startPage();
    void finishPage(bool last);
    void put(BandContent content);
    void place(BandContent content);
    double room() const { return m_bottom - m_y; }

    Report &m_report;
    QDateTime m_printedAt;
    mutable TextMeasure m_measure;
    Document m_document;
    const RowSource *m_rows = nullptr;
    Band *m_header = nullptr;
    Band *m_columnHeader = nullptr;
    Band *m_detail = nullptr;
    Band *m_footer = nullptr;
    double m_left = 0;
    double m_y = 0;
    double m_bodyTop = 0; // where details start on the current page
    double m_bottom = 0;  // where the footer's room begins
};

} // namespace krep
