// bench_movement_report: the movement report of 10 000 rows of a demo plant's list query
// written to PDF by the report engine, against the same texts drawn at the same places
// with a bare QPainter on a QPdfWriter; and the library's preview showing the first page of
// that report (layout and the page painted on screen) against writing that first page
// alone to PDF (layout and one page).
#include "BareReport.h"
#include "BenchUtil.h"
#include "DemoPlant.h"

#include "gatehouse/MovementReport.h"
#include "gatehouse/MovementStatements.h"
#include "reports/TF_Preview.h"

#include "report/PdfExport.h"
#include "report/Units.h"

#include "db/Query.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRows = 10000;

// The list of all movements of company 1 entered in the days up to the plant's today,
// going back until it holds at least kRows rows.
bool openList(kdb::Query &list)
{
    list.setSql(MovementStatements::listQuery());
    for (int days = 10; days < 4000; days += 10) {
        list.close();
        list.setParam(QStringLiteral("FILTRA_DATA"), QStringLiteral("E"));
        list.setParam(QStringLiteral("DATA_INICIAL"), bench::kPlantToday.addDays(-days));
        list.setParam(QStringLiteral("DATA_FINAL"), bench::kPlantToday);
        list.setParam(QStringLiteral("TIPO_FILTRO"), QStringLiteral("T"));
        list.setParam(QStringLiteral("PLACA_VEICULO"), QString());
        list.setParam(QStringLiteral("CODIGO_EMPRESA"), 1.0);
        list.open();
        if (list.recordCount() >= kRows)
            return true;
    }
    return false;
}

void engineToPdf(TMovementReport &report, const QString &pdf)
{
    krep::savePdf(report.ppReport1->layout(), pdf);
}

// The preview as it opens: the report laid out into the viewer, its first page painted.
void previewFirstPage(TF_Preview &preview)
{
    preview.Executed = false;
    preview.NumEdit1Enter(&preview);
    preview.ppViewer1->viewport()->repaint();
}

void firstPageToPdf(TMovementReport &report, const QString &pdf)
{
    krep::Document doc = report.ppReport1->layout();
    doc.pages = doc.pages.mid(0, 1);
    krep::savePdf(doc, pdf);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = bench::buildDemoPlant(dir.path(), 3 * qint64(kRows));
    auto database = bench::connectTo(path, QStringLiteral("Data_Base"));
    {
        kdb::Query current;
        current.setSql(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_EMPRESA(1); END;"));
        current.execSql();
    }
    kdb::Query list;
    if (!openList(list)) {
        std::fprintf(stderr, "bench_movement_report: the plant's list never reached %d rows\n", kRows);
        return 2;
    }
    TMovementReport report(&list);
    const krep::Document reference = report.ppReport1->layout();
    const QString ours = dir.filePath(QStringLiteral("engine.pdf"));
    const QString bare = dir.filePath(QStringLiteral("bare.pdf"));
    const QString first = dir.filePath(QStringLiteral("first.pdf"));

    const auto [engine, painter] =
        bench::bestOfBoth([&] { engineToPdf(report, ours); }, [&] { bench::bareTexts(reference, bare); }, 5);
    std::fprintf(stderr, "bench_movement_report: %d rows, %d pages, engine %.0f ms, bare painter %.0f ms\n",
                 list.recordCount(), reference.pageCount(), engine * 1e3, painter * 1e3);
    bool ok = bench::report("movement_report_10k_pdf_vs_bare_painter", engine / painter, 1.5);

    auto preview = kui::makeForm<TF_Preview>();
    preview->setReport(report.ppReport1);
    preview->resize(1280, 900);
    preview->show();
    const auto [shown, pdfPage] =
        bench::bestOfBoth([&] { previewFirstPage(*preview); }, [&] { firstPageToPdf(report, first); }, 5);
    std::fprintf(stderr, "bench_movement_report: preview's first page %.0f ms, first page to PDF %.0f ms\n",
                 shown * 1e3, pdfPage * 1e3);
    ok &= bench::report("movement_report_preview_first_page_vs_pdf_first_page", shown / pdfPage, 1.2);
    return ok ? 0 : 1;
}
