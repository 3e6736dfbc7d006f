#pragma once

#include "report/Band.h"
#include "report/ReportShape.h"

#include <QFont>
#include <QString>

#include <memory>
#include <utility>

// What the gatehouse's reports build their bands from: A4 landscape pages, lines of 0.75
// point, Arial texts.
namespace gatereport {

inline constexpr double lineWeight = 0.75 * 25.4 / 72.0;
inline constexpr double printableWidth = 297.0 - 2 * 6.35;

inline QFont font(const QString &family, double points, bool bold = false, bool italic = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

inline QFont arial(double points, bool bold = false, bool italic = false)
{
    return font(QStringLiteral("Arial"), points, bold, italic);
}

// An item of the band, placed in millimetres.
template<class T, class... Args>
T *placeAt(krep::Band *band, double left, double top, double width, double height, Args &&...args)
{
    auto item = std::make_unique<T>(std::forward<Args>(args)...);
    item->setGeometry(left, top, width, height);
    return band->add(std::move(item));
}

// A line across the printable width.
inline void line(krep::Band *band, const char *name, double top)
{
    auto *item = placeAt<krep::ReportShape>(band, 0, top, printableWidth, 0, QString::fromLatin1(name),
                                            krep::ReportShape::Kind::HorizontalLine);
    item->setPenWidth(lineWeight);
}

} // namespace gatereport
