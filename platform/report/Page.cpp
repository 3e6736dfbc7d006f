/*
 * Searches a page's primitives by a linear scan in drawing order, comparing names exactly.
 */
#include "report/Page.h"

namespace krep {

const PageObject *Page::find(const QString &itemName) const
{
    for (const PageObject &o : objects)
        if (o.name == itemName)
            return &o;
    return nullptr;
}

// The pointers lead into this page's own list, so they are good only while that list stays
// unchanged.
QList<const PageObject *> Page::findAll(const QString &itemName) const
{
    QList<const PageObject *> found;
    for (const PageObject &o : objects)
        if (o.name == itemName)
            found << &o;
    return found;
}

QStringList Page::texts() const
{
    QStringList texts;
    for (const PageObject &o : objects)
        if (o.kind == PageObject::Kind::Text)
            texts << o.text();
    return texts;
}

} // namespace krep
