/*
 * Paints each page of a laid-out document through one QPainter onto a QPdfWriter, checking for
 * failure both when painting begins and when it ends.
 */
#include "report/PdfExport.h"

#include "report/Document.h"
#include "report/PagePainter.h"
#include "report/ReportError.h"
#include "report/Units.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>

namespace krep {

void savePdf(const Document &document, const QString &path)
{
    QPdfWriter writer(path);
    writer.setPageLayout(document.setup.pageLayout());
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("KERVO"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(
            QCoreApplication::translate("krep::Report", "Não foi possível gravar o arquivo %1.").arg(path));
    const double dotsPerMm = writer.resolution() / mmPerInch;
    for (int i = 0; i < document.pageCount(); ++i) {
        // The writer opens with a page ready, so newPage() comes only between pages; calling it
        // before the first would leave a blank one in front.
        if (i > 0)
            writer.newPage();
        paintPage(painter, document.pages[i], dotsPerMm);
    }
    if (!painter.end())
        throw ReportError(
            QCoreApplication::translate("krep::Report", "Não foi possível gravar o arquivo %1.").arg(path));
}

} // namespace krep
