#pragma once

#include "report/Units.h"

#include "db/Value.h"

#include <QString>

#include <memory>

namespace krep {

class Band;
class RowSource;

// A break in the report's rows: a run of consecutive rows with the same value of the
// group's field is one group. Its header prints before the first row of each run, placed
// on the page together with that row, and its footer after the last, reading that last
// row's values. Groups nest in the order the report made them (the first is the
// outermost): a new value of an outer group starts every inner group again. The rows are
// not sorted here; they come in the order that makes the runs. It owns its two bands.
class ReportGroup
{
public:
    ReportGroup(const QString &name, const QString &fieldName, Unit unit);
    ~ReportGroup();
    ReportGroup(const ReportGroup &) = delete;
    ReportGroup &operator=(const ReportGroup &) = delete;

    const QString &name() const { return m_name; }
    const QString &fieldName() const { return m_fieldName; }

    // The header and footer: none until added; adding again replaces the band.
    Band *addHeader(const QString &name, double height);
    Band *addFooter(const QString &name, double height);
    Band *header() const { return m_header.get(); }
    Band *footer() const { return m_footer.get(); }
    // The header again at the top of every page the group goes on to, under the page and
    // column headers, so that a run over several pages says what it is on each.
    bool reprintsHeader() const { return m_reprintHeader; }
    void setReprintsHeader(bool on) { m_reprintHeader = on; }

    // Resolves the field and the bands' fields, once per layout. Throws ReportError when a
    // field is missing.
    void bind(const RowSource *source);
    // The group's value in the current row of the source it was bound to.
    kdb::Value key(const RowSource &row) const;

private:
    QString m_name;
    Unit m_unit;
    QString m_fieldName;
    int m_column = -1;
    bool m_reprintHeader = false;
    std::unique_ptr<Band> m_header;
    std::unique_ptr<Band> m_footer;
};

} // namespace krep
