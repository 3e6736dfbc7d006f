// Starting the host: from the start of kervo-host's process to the first painted gatehouse
// list (the host logs on, loads the library and opens the list on a plant of 1 000 000
// movements), against a bare Qt Widgets program that opens one window with a plain table of
// as many rows and columns, from its start to the table's first paint. Both run as programs
// of their own, in turns, each ended at that paint by the same preloaded watcher.
#include "BenchUtil.h"
#include "ChildRun.h"
#include "DemoPlant.h"

#include "gatehouse/MovementStatements.h"

#include "db/Query.h"

#include <QApplication>
#include <QDir>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

// The bare program: one window, one table of rows × columns of short texts.
int bareProgram(int argc, char *argv[], int rows, int columns)
{
    QApplication app(argc, argv);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *table = new QTableView(&window);
    table->setObjectName(QStringLiteral("tabela"));
    auto *model = new QStandardItemModel(rows, columns, table);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            model->setItem(r, c, new QStandardItem(QStringLiteral("ABC%1-%2").arg(r).arg(c)));
    table->setModel(model);
    layout->addWidget(table);
    window.resize(1024, 600);
    window.show();
    return app.exec();
}

// Today's pending arrivals of company 1: the rows the list opens on.
int listedRows(const QString &plant)
{
    auto db = bench::connectTo(plant, QStringLiteral("Data_Base"));
    kdb::Query q(QStringLiteral("Data_Base"));
    q.setSql(MovementStatements::listQuery());
    bench::setListParams(q, QDate::currentDate());
    q.open();
    return q.recordCount();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--bare") == 0)
        return bareProgram(argc, argv, std::atoi(argv[2]), std::atoi(argv[3]));
    QApplication app(argc, argv); // the demo draws its pictures
    QTemporaryDir dir;
    const QString plant = bench::buildDemoPlant(dir.path(), 1000000, QDate::currentDate());
    const int rows = listedRows(plant);
    const QString settings = bench::writePlantSettings(dir.path(), plant);
    const QString bin = QCoreApplication::applicationDirPath();
    qputenv("LD_PRELOAD", QDir(bin).filePath(QStringLiteral("kervo_paint_exit.so")).toLocal8Bit());
    const QStringList host = {QDir(bin).filePath(QStringLiteral("kervo-host")), QStringLiteral("--settings"), settings,
                              QStringLiteral("--modeless")};
    const QStringList bare = {QDir(bin).filePath(QStringLiteral("bench_host_start")), QStringLiteral("--bare"),
                              QString::number(rows), QStringLiteral("14")};
    const QString out = dir.filePath(QStringLiteral("saida.txt"));
    double tHost = 1e300;
    double tBare = 1e300;
    for (int turn = 0; turn < 6; ++turn) {
        qputenv("KERVO_EXIT_ON_PAINT", "grdPrincipalDBTableView1");
        const double h = bench::runChild(host, out).seconds;
        qputenv("KERVO_EXIT_ON_PAINT", "tabela");
        const double b = bench::runChild(bare, out).seconds;
        if (turn > 0) { // the first turn warms the caches of both
            tHost = std::min(tHost, h);
            tBare = std::min(tBare, b);
        }
    }
    std::printf("kervo-host to the first painted list of %d rows: %.1f ms; a bare window with a table of as many "
                "rows: %.1f ms\n",
                rows, tHost * 1e3, tBare * 1e3);
    return bench::report("host_start_vs_bare_program", tHost / tBare, 2) ? 0 : 1;
}
