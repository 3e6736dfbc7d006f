#pragma once

#include "report/PageObject.h"

#include <QList>
#include <QSizeF>
#include <QStringList>

namespace krep {

// A laid-out page: its size in millimetres, its number (from 1) and its primitives in
// drawing order.
struct Page
{
    int number = 0;
    QSizeF size;
    QList<PageObject> objects;

    // The first object made by the named item, or nullptr.
    const PageObject *find(const QString &itemName) const;
    // Every object made by the named item, top to bottom.
    QList<const PageObject *> findAll(const QString &itemName) const;
    // The texts of the page in drawing order.
    QStringList texts() const;
};

} // namespace krep
