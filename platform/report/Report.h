#pragma once

#include "report/Band.h"
#include "report/Document.h"
#include "report/PageSetup.h"
#include "report/ReportGroup.h"
#include "report/Units.h"

#include <QDateTime>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace krep {

class RowSource;

struct ReportOptions
{
    bool headerOnFirstPage = true;
    bool footerOnLastPage = true;
    // Without rows, print one page with the header and footer instead of none.
    bool printIfEmpty = true;
};

// A banded report: page setup, bands with their items, the rows it reads. Laying it out
// gives the pages that the viewer shows, the printer prints and the PDF writer writes.
// Items read the report's font (Arial 10 point) unless they have their own.
class Report
{
public:
    explicit Report(Unit unit = Unit::Millimetres);
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    Unit unit() const { return m_unit; }
    PageSetup &page() { return m_page; }
    const PageSetup &page() const { return m_page; }
    ReportOptions &options() { return m_options; }
    const ReportOptions &options() const { return m_options; }

    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // One band of each kind is printed: the first enabled one. Group bands are added to
    // their group; band() finds them too.
    Band *addBand(BandKind kind, const QString &name, double height);
    Band *band(const QString &name) const;
    Band *firstBand(BandKind kind) const;
    const std::vector<std::unique_ptr<Band>> &bands() const { return m_bands; }

    // A group on a field, inside the groups made before it; its bands are added to it.
    ReportGroup *addGroup(const QString &name, const QString &fieldName);
    const std::vector<std::unique_ptr<ReportGroup>> &groups() const { return m_groups; }

    // The rows; not owned. Without a source the report prints as one with no rows.
    RowSource *dataSource() const { return m_source; }
    void setDataSource(RowSource *source) { m_source = source; }

    // The bands' width in the report's unit (whole pixels for a design in pixels).
    double bandWidth() const;

    // Runs once at the start of every layout; may throw.
    std::function<void(Report &report)> beforePrint;

    // Lays the report out: runs beforePrint, then each band's beforePrint as the band
    // prints. Throws what the events throw, and ReportError for a missing field.
    Document layout(const QDateTime &printedAt = QDateTime::currentDateTime());

private:
    Unit m_unit;
    PageSetup m_page;
    ReportOptions m_options;
    QFont m_font;
    QString m_title;
    std::vector<std::unique_ptr<Band>> m_bands;
    std::vector<std::unique_ptr<ReportGroup>> m_groups;
    RowSource *m_source = nullptr;
};

} // namespace krep
