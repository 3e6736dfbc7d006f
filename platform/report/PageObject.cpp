/*
 * Joins a text's lines and moves a primitive, shifting rectangle, line and baselines together
 * whatever its kind, so the parts stay aligned.
 */
#include "report/PageObject.h"

#include <QStringList>

namespace krep {

QString PageObject::text() const
{
    QStringList texts;
    texts.reserve(lines.size());
    for (const TextLine &l : lines)
        texts << l.text;
    return texts.join(QLatin1Char('\n'));
}

void PageObject::translate(const QPointF &offset)
{
    rect.translate(offset);
    line.translate(offset);
    for (TextLine &l : lines)
        l.origin += offset;
}

} // namespace krep
