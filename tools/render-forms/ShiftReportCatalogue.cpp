/*
 * Builds the shift dialog and a page viewer holding the shift report for yesterday from 06:00 to
 * 14:00. The report is loaded from the database with a choice filled in by hand, as the dialog is
 * not run to obtain one.
 */
#include "ShiftReportCatalogue.h"

#include "SampleData.h"

#include "gatehouse/ShiftReport.h"
#include "gatehouse/U_Turno.h"

#include "report/PageViewer.h"

#include "db/Query.h"

#include <QDate>

std::unique_ptr<QWidget> shiftDialogForm(SampleData &)
{
    auto dialog =
        std::unique_ptr<TF_Turno>(kui::createForm<TF_Turno>(1.0, QStringLiteral("(1) - FRIGORÍFICO SUL - MATRIZ")));
    return dialog;
}

std::unique_ptr<QWidget> shiftReportPageForm(SampleData &)
{
    // Sets company 1 in the database before the report loads; choice.company below carries the
    // same number.
    kdb::Query current;
    current.setSql(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_EMPRESA(1); END;"));
    current.execSql();
    // Static, so the report still exists after the return, when the viewer is shown with the
    // layout taken from it.
    static TShiftReport report;
    ShiftChoice choice;
    const QDate day = QDate::currentDate().addDays(-1);
    choice.period = {QDateTime(day, QTime(6, 0)), QDateTime(day, QTime(14, 0))};
    choice.shiftCaption = QStringLiteral("06:00 às 14:00");
    choice.company = 1;
    choice.companyName = QStringLiteral("(1) - FRIGORÍFICO SUL - MATRIZ");
    choice.allCompanies = true;
    report.load(choice);
    auto viewer = std::make_unique<krep::PageViewer>();
    viewer->setDocument(report.ppReport1->layout());
    viewer->setZoomPercent(100);
    // The document and the zoom are set first because the size is worked out from them. The gap is
    // added on both sides of the page, so the picture holds the whole page.
    const QSizeF page = viewer->document().setup.pageSize() * viewer->scale();
    viewer->resize(qRound(page.width()) + 2 * krep::PageViewer::pageGap + 4,
                   qRound(page.height()) + 2 * krep::PageViewer::pageGap + 4);
    return viewer;
}
