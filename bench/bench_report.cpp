// bench_report: a listing of 10 000 rows written to PDF by the report engine, against the
// same texts drawn at the same places with a bare QPainter on a QPdfWriter. The engine
// does more (it reads and formats the rows, measures, cuts and paginates, fills the
// bands), so its cost over the bare drawing is what the layout adds.
#include "BareReport.h"
#include "BenchUtil.h"
#include "tests/support/TestDatabase.h"

#include "reports/TF_Listagem5.h"

#include "report/PdfExport.h"
#include "report/ReportLabel.h"
#include "report/Units.h"

#include "ui/DataSource.h"
#include "ui/DbGrid.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

QList<kui::GridColumn> columns()
{
    QList<kui::GridColumn> list;
    for (const char *f : {"CODIGO", "NOME", "DATA", "VALOR", "ATIVO"}) {
        kui::GridColumn c;
        c.fieldName = QString::fromLatin1(f);
        c.name = c.fieldName;
        c.caption = c.fieldName;
        c.width = 120;
        list << c;
    }
    return list;
}

krep::Document listing(kdb::Query &query, const QString &pdf)
{
    query.field(2).displayFormat = QStringLiteral("dd/mm/yyyy hh:mm");
    query.field(3).displayFormat = QStringLiteral("#,0.00;-#,0.00");
    kui::DataSource source(&query);
    kui::DbGrid grid;
    grid.setDataSource(&source);
    grid.setGridColumns(columns());
    TF_Listagem5 report;
    report.create();
    report.CriaRelatorio(&grid);
    report.QRLabel1->setCaption(QStringLiteral("Listagem Itens"));
    krep::Document doc = report.Prepare();
    if (!pdf.isEmpty())
        krep::savePdf(doc, pdf);
    return doc;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TestDatabase db;
    db.addItems(10000);
    auto query = db.openItems();
    const krep::Document reference = listing(*query, QString());
    if (reference.pageCount() < 100) {
        std::fprintf(stderr, "bench_report: the listing came out with %d pages\n", reference.pageCount());
        return 2;
    }
    const QString ours = dir.filePath(QStringLiteral("engine.pdf"));
    const QString bare = dir.filePath(QStringLiteral("bare.pdf"));
    listing(*query, ours); // fonts and caches warm up outside the figures
    bench::bareTexts(reference, bare);
    const double engine = bench::bestSeconds([&] { listing(*query, ours); }, 3);
    const double painter = bench::bestSeconds([&] { bench::bareTexts(reference, bare); }, 3);
    std::fprintf(stderr, "bench_report: %d pages, engine %.0f ms, bare painter %.0f ms\n", reference.pageCount(),
                 engine * 1e3, painter * 1e3);
    return bench::report("report_listing_10k_pdf_vs_bare_painter", engine / painter, 1.5) ? 0 : 1;
}
