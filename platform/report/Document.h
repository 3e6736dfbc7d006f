#pragma once

#include "report/Page.h"
#include "report/PageSetup.h"

#include <QList>
#include <QString>

namespace krep {

// A report laid out into pages: what the viewer shows, the printer prints and the PDF
// writer writes, all from the same pages.
struct Document
{
    QString title;
    PageSetup setup;
    QList<Page> pages;

    int pageCount() const { return int(pages.size()); }
};

} // namespace krep
