/*
 * Builds a report's bands and groups, finds them by name or kind, and hands the whole to a
 * Paginator. Each band and group is allocated on its own, so the pointers the add methods return
 * stay valid while the lists grow.
 */
#include "report/Report.h"

#include "report/Paginator.h"

#include <cmath>

namespace krep {

Report::Report(Unit unit) : m_unit(unit), m_font(QStringLiteral("Arial"), 10) {}

Report::~Report() = default;

Band *Report::addBand(BandKind kind, const QString &name, double height)
{
    m_bands.push_back(std::make_unique<Band>(kind, name, height, m_unit));
    return m_bands.back().get();
}

ReportGroup *Report::addGroup(const QString &name, const QString &fieldName)
{
    m_groups.push_back(std::make_unique<ReportGroup>(name, fieldName, m_unit));
    return m_groups.back().get();
}

Band *Report::band(const QString &name) const
{
    for (const auto &b : m_bands)
        if (b->name() == name)
            return b.get();
    // Group bands come second, so a plain band of the same name wins.
    for (const auto &g : m_groups)
        for (Band *b : {g->header(), g->footer()})
            if (b && b->name() == name)
                return b;
    return nullptr;
}

Band *Report::firstBand(BandKind kind) const
{
    for (const auto &b : m_bands)
        if (b->kind() == kind && b->isEnabled())
            return b.get();
    return nullptr;
}

double Report::bandWidth() const
{
    const double width = fromMm(m_page.printableRect().width(), m_unit);
    return m_unit == Unit::Pixels ? std::round(width) : width;
}

Document Report::layout(const QDateTime &printedAt)
{
    // Runs before the Paginator is made, so what the event changes reaches this layout.
    if (beforePrint)
        beforePrint(*this);
    return Paginator(*this, printedAt).run();
}

} // namespace krep
