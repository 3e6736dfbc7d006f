#pragma once

#include "report/ReportItem.h"
#include "report/Units.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace krep {

struct LayoutContext;

enum class BandKind { PageHeader, ColumnHeader, Detail, PageFooter, GroupHeader, GroupFooter };

// The laid-out contents of one band: primitives from the band's top-left corner and the
// height it takes (its design height, or more when an item stretches it).
struct BandContent
{
    QList<PageObject> objects;
    double height = 0; // millimetres
};

// A horizontal strip of a report: a page header, a column header, a detail (one per row),
// a page footer, or a group's header or footer, as wide as the printable area. It owns its items. Heights and
// positions are in the report's unit.
class Band
{
public:
    Band(BandKind kind, const QString &name, double height, Unit unit);
    ~Band();
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    BandKind kind() const { return m_kind; }
    const QString &name() const { return m_name; }
    Unit unit() const { return m_unit; }

    double height() const { return m_height; }
    void setHeight(double height) { m_height = height; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    // Whether the band prints this time: its beforePrint may leave it out for the row at
    // hand (it then takes no room) and must show it again for the next one that prints.
    bool isVisible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    // An invalid colour (the default) leaves the band transparent.
    void setBackground(const QColor &color) { m_background = color; }
    QColor background() const { return m_background; }
    // A line along the band's top edge.
    void setFrameTop(bool on) { m_frameTop = on; }

    // Adds an item at the geometry it has.
    template<class T>
    T *add(std::unique_ptr<T> item)
    {
        T *raw = item.get();
        m_items.push_back(std::move(item));
        return raw;
    }
    // Adds an item where the writer places a new one: top 0, left 1 pixel, or 10 pixels
    // right of the right edge of every item already on the band that reaches past it,
    // taken in their order.
    template<class T>
    T *place(std::unique_ptr<T> item)
    {
        item->setLeft(nextFreeLeft());
        item->setTop(0);
        return add(std::move(item));
    }
    // The left position the placing rule gives now.
    double nextFreeLeft() const;
    // Destroys an item of the band.
    void remove(const ReportItem *item);

    const std::vector<std::unique_ptr<ReportItem>> &items() const { return m_items; }
    ReportItem *item(const QString &name) const;

    // Runs before each printing of the band; may throw.
    std::function<void(Band &band)> beforePrint;

    void bind(const class RowSource *source);
    BandContent layout(const LayoutContext &context) const;

private:
    BandKind m_kind;
    QString m_name;
    double m_height;
    Unit m_unit;
    bool m_enabled = true;
    bool m_visible = true;
    QColor m_background;
    bool m_frameTop = false;
    std::vector<std::unique_ptr<ReportItem>> m_items;
};

} // namespace krep
