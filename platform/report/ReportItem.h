#pragma once

#include "report/PageObject.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <optional>

namespace krep {

struct LayoutContext;
class RowSource;

// A printable item of a band. Its geometry is in the report's unit from the band's
// top-left corner. An item aligned to the band sits against the band's left or right
// edge (or its middle) by its alignment, whatever its left. A disabled item prints
// nothing but still takes its place when new items are placed.
class ReportItem
{
public:
    explicit ReportItem(const QString &name);
    virtual ~ReportItem();
    ReportItem(const ReportItem &) = delete;
    ReportItem &operator=(const ReportItem &) = delete;

    const QString &name() const { return m_name; }

    double left() const { return m_left; }
    double top() const { return m_top; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    double right() const { return m_left + m_width; }
    void setLeft(double left) { m_left = left; }
    void setTop(double top) { m_top = top; }
    void setWidth(double width) { m_width = width; }
    void setHeight(double height) { m_height = height; }
    void setGeometry(double left, double top, double width, double height);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    // A number the report's owner keeps with the item; the engine never reads it.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    bool alignToBand() const { return m_alignToBand; }
    void setAlignToBand(bool on) { m_alignToBand = on; }

    // The report's font unless the item has its own.
    QFont font(const LayoutContext &context) const;
    void setFont(const QFont &font) { m_font = font; }

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    // An invalid colour (the default) is transparent.
    QColor background() const { return m_background; }
    void setBackground(const QColor &color) { m_background = color; }

    // Resolves what the item reads from the data, once per layout. Throws ReportError
    // when a field it names is missing.
    virtual void bind(const RowSource *source);
    // Appends the item's primitives, in millimetres from the band's top-left corner, and
    // returns the band height (millimetres) it needs for them: 0 unless it stretches its
    // band.
    virtual double layout(const LayoutContext &context, QList<PageObject> &out) const = 0;

protected:
    // The item's box in millimetres for the given width (in the report's unit), placed
    // against the band when aligned to it.
    QRectF boxMm(const LayoutContext &context, double width) const;

private:
    QString m_name;
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    bool m_enabled = true;
    int m_tag = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_alignToBand = false;
    std::optional<QFont> m_font;
    QColor m_color = Qt::black;
    QColor m_background;
};

} // namespace krep
