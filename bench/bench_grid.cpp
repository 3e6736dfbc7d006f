// bench_grid: the grid over a large query. Opening the grid on the query and scrolling to
// its last row must not take longer as the query grows: the table model reads cells on
// demand, so 100 000 rows should cost about what 1 000 do. The query is read before the
// clock starts; what is timed is the grid's own work.
#include "BenchUtil.h"
#include "tests/support/TestDatabase.h"

#include "ui/DataSource.h"
#include "ui/DbTableView.h"
#include "ui/GridSuite.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {

QList<kui::GridColumn> columns()
{
    QList<kui::GridColumn> list;
    const char *fields[] = {"CODIGO", "NOME", "DATA", "VALOR", "ATIVO"};
    for (const char *f : fields) {
        kui::GridColumn c;
        c.fieldName = QString::fromLatin1(f);
        c.caption = c.fieldName;
        c.width = 110;
        c.displayFormat = c.fieldName == QLatin1String("DATA")    ? QStringLiteral("dd/mm/yyyy hh:mm")
                          : c.fieldName == QLatin1String("VALOR") ? QStringLiteral("##,###,##0.0")
                                                                  : QString();
        c.sortOrder = kui::SortIndicator::Ascending;
        list << c;
    }
    return list;
}

// Shows the grid on the open query, goes to its last row and paints it.
void showAtLastRow(kdb::Query &query)
{
    query.first();
    kui::DataSource source(&query);
    kui::DbTableView view;
    view.setColumns(columns());
    view.setDataSource(&source);
    view.setColumnAutoWidth(true);
    view.resize(900, 500);
    view.show();
    query.last();
    QApplication::processEvents();
    const QPixmap painted = view.grab();
    if (painted.isNull() || view.focusedRow() != query.recordCount() - 1) {
        std::fprintf(stderr, "bench_grid: the grid did not reach the last row\n");
        std::exit(2);
    }
}

double secondsFor(int rows)
{
    TestDatabase db;
    db.addItems(rows);
    auto query = db.openItems();
    return bench::bestSeconds([&] { showAtLastRow(*query); }, 15);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kui::initializeGridSuite();
    secondsFor(1000); // fonts, styles and caches warm up outside the figures
    const double small = secondsFor(1000);
    const double large = secondsFor(100000);
    std::fprintf(stderr, "bench_grid: 1 000 rows %.2f ms, 100 000 rows %.2f ms\n", small * 1e3, large * 1e3);
    return bench::report("grid_scroll_100k_vs_1k", large / small, 3.0) ? 0 : 1;
}
