#pragma once

#include "report/Band.h"
#include "report/Document.h"
#include "report/LayoutContext.h"
#include "report/TextMeasure.h"

#include "db/Value.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace krep {

class Report;
class ReportCalc;
class ReportGroup;

// Lays a report out into pages: the page header (unless left off the first page) and the
// column header at the top of each page, one detail band per row, the page footer at the
// bottom (unless left off the last page). Where a group's value changes, the footers of the
// groups that end print (innermost first, with the last row of the run) and then the
// headers of those that begin (outermost first), the headers kept on the page of the row
// they head (or, when its detail prints nothing, of the next band that prints). The footer's room is kept free on every
// page; a band that does not fit the rest of a page starts the next one, and only a band taller than a whole page is
// cut, between lines of its text. A band its beforePrint hides takes no room.
class Paginator
{
public:
    Paginator(Report &report, const QDateTime &printedAt);

    Document run();

private:
    void bindAll(const RowSource *source);
    void printRows(RowSource &source);
    // The first group whose value differs between the keys and the row; the group count
    // when none does.
    int firstBreak(const std::vector<kdb::Value> &keys, const RowSource &row) const;
    std::vector<kdb::Value> keysOf(const RowSource &row) const;
    // Footers of the groups from the innermost to the one at level, reading the row.
    void printFooters(int level, const RowSource *row);
    // Totals that start again with the groups from level inwards, then the row added.
    void countRow(int level, const RowSource &row);
    LayoutContext context(const RowSource *row) const;
    BandContent print(Band *band, const RowSource *row);
    void startPage();
    void finishPage(bool last);
    void put(BandContent content);
    void place(BandContent content);
    void hold(BandContent headers, int level);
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
    std::vector<ReportGroup *> m_groups;
    std::vector<ReportCalc *> m_calcs;
    // The groups under way while a band is placed (the outermost this many), and the row
    // their headers read should a page start in the middle of them.
    int m_groupsUnderWay = 0;
    const RowSource *m_groupRow = nullptr;
    // Group headers waiting for a band to go with, and the outermost group among them.
    std::optional<BandContent> m_held;
    int m_heldLevel = 0;
    double m_left = 0;
    double m_y = 0;
    double m_bodyTop = 0; // where details start on the current page
    double m_bottom = 0;  // where the footer's room begins
};

} // namespace krep
