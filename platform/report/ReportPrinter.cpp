/*
 * Sets up a printer from the document, lets the dialog change it, then paints the chosen pages in
 * one print job. Cancelling returns before the job starts.
 */
#include "report/ReportPrinter.h"

#include "report/Document.h"
#include "report/PagePainter.h"
#include "report/ReportError.h"
#include "report/Units.h"

#include "ui/MessageBoxes.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace krep {

namespace {

// The pages to print, 0-based and inclusive, from the range the dialog left.
std::pair<int, int> chosenRange(const QPrinter &printer, int pageCount)
{
    // A first page of 0, as set before the dialog, also means the whole document.
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return {0, pageCount - 1};
    // Dialog pages count from 1: 2 to 9 of 5 pages becomes 1 to 4.
    const int from = std::clamp(printer.fromPage(), 1, pageCount) - 1;
    const int to = printer.toPage() <= 0 ? pageCount - 1 : std::clamp(printer.toPage(), 1, pageCount) - 1;
    // A reversed range prints its first page only.
    return {from, std::max(from, to)};
}

} // namespace

bool printDocument(const Document &document, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title);
    printer.setFullPage(true);
    printer.setPageLayout(document.setup.pageLayout());
    printer.setFromTo(0, 0);
    if (!kui::choosePrinter(parent, printer, std::max(1, document.pageCount())))
        return false;
    // The layout is made for its own paper and orientation, whatever the dialog shows.
    printer.setPageLayout(document.setup.pageLayout());
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QCoreApplication::translate("krep::Report", "Não foi possível iniciar a impressão."));
    // Read after the dialog, since the chosen printer may have another resolution.
    const double dotsPerMm = printer.resolution() / mmPerInch;
    const auto [from, to] = chosenRange(printer, document.pageCount());
    for (int i = from; i <= to; ++i) {
        // The job begins on a fresh page, so a new one is needed only between pages; otherwise a
        // blank sheet would come first.
        if (i > from)
            printer.newPage();
        paintPage(painter, document.pages[i], dotsPerMm);
    }
    painter.end();
    return true;
}

} // namespace krep
