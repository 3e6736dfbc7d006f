// bench_browse: opening a list screen built on the browse form over a 100 000-row statement,
// against opening the same statement through the engine alone. What the form adds (the
// criteria table, the rights statement, the button states, the grid's first paint) must
// stay small beside reading the rows.
#include "BenchUtil.h"
#include "tests/support/TestDatabase.h"

#include "browse/C_EntryGrid5.h"

#include "ui/DataSource.h"
#include "ui/DbTableView.h"
#include "ui/GridSuite.h"

#include <QApplication>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {

const QString statement = QStringLiteral(
    "SELECT CODIGO, NOME, DATA, VALOR, MOTIVO, ATIVO FROM TESTE_UI\n/* Clausula ORDER BY */\nORDER BY CODIGO");

class ItemList : public TF_EntryGrid5
{
public:
    ItemList()
    {
        MainTable.setSql(statement);
        auto *view = new kui::DbTableView(this);
        view->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
        QList<kui::GridColumn> columns;
        for (const char *f : {"CODIGO", "NOME", "DATA", "VALOR"}) {
            kui::GridColumn c;
            c.fieldName = QString::fromLatin1(f);
            c.caption = c.fieldName;
            columns << c;
        }
        view->setColumns(columns);
        view->setDataSource(DS_MainTable);
        clientLayout()->addWidget(view);
        cxGridTV = view;
        resize(900, 500);
    }
};

void openScreen()
{
    kui::FormPtr<ItemList> list = kui::makeForm<ItemList>();
    list->show();
    QApplication::processEvents();
    const QPixmap painted = list->grab();
    if (painted.isNull() || list->MainTable.recordCount() != 100000) {
        std::fprintf(stderr, "bench_browse: the list did not open with every row\n");
        std::exit(2);
    }
}

void openQuery()
{
    kdb::Query q(QStringLiteral("Data_Base"));
    q.setSql(statement);
    q.open();
    if (q.recordCount() != 100000) {
        std::fprintf(stderr, "bench_browse: the query did not read every row\n");
        std::exit(2);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Freed pages stay with the process, so neither side pays for the other's page faults.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    QApplication app(argc, argv);
    kui::initializeGridSuite();
    TestDatabase db;
    db.addItems(100000);
    openScreen(); // fonts, styles and caches warm up outside the figures
    // In turns, so both sides see the same machine.
    double screen = 1e300, query = 1e300;
    for (int i = 0; i < 9; ++i) {
        query = std::min(query, bench::bestSeconds(openQuery, 1));
        screen = std::min(screen, bench::bestSeconds(openScreen, 1));
    }
    std::fprintf(stderr, "bench_browse: query %.1f ms, browse form %.1f ms\n", query * 1e3, screen * 1e3);
    return bench::report("browse_open_100k_vs_query", screen / query, 1.2) ? 0 : 1;
}
