// Opening the gatehouse on a plant of a million movements: Ex_F_Portaria (modeless) up to the
// first painted list, against a bare window with a plain table of the same rows made, shown
// and painted, side by side in turns; beside them the list query alone through the engine with
// the same filter (today's pending arrivals of the current company).
#include "BareWindow.h"
#include "BenchUtil.h"
#include "DemoPlant.h"

#include "gatehouse/MovementStatements.h"
#include "gatehouse/U_Portaria.h"
#include "library/Library.h"
#include "library/LibraryScreens.h"

#include "db/Query.h"
#include "ui/DbTableView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The part of the opening spent until the screen has searched (before its first paint).
double g_searched = 1e300;

int openScreenUntilPainted()
{
    QElapsedTimer t;
    t.start();
    library::exPortaria(0);
    g_searched = std::min(g_searched, t.nsecsElapsed() / 1e9);
    TF_Portaria *screen = F_Portaria;
    bench::PaintWatch watch;
    screen->grdPrincipalDBTableView1->viewport()->installEventFilter(&watch);
    bench::waitForPaint(watch);
    const int rows = screen->MainTable.recordCount();
    screen->grdPrincipalDBTableView1->viewport()->removeEventFilter(&watch);
    return watch.paints > 0 ? rows : -1;
}

int listQueryAlone(kdb::Query &q)
{
    q.close();
    bench::setListParams(q, QDate::currentDate());
    q.open();
    return q.recordCount();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The screen opens on the workstation's today, so the plant's last movements arrive today.
    // KERVO_BENCH_MOVEMENTS makes a smaller plant, for a profiler's sake.
    const qint64 movements = qEnvironmentVariableIsSet("KERVO_BENCH_MOVEMENTS")
                                 ? qEnvironmentVariable("KERVO_BENCH_MOVEMENTS").toLongLong()
                                 : 1000000;
    const QString plant = bench::buildDemoPlant(dir.path(), movements, QDate::currentDate());
    qputenv("KERVO_SETTINGS", bench::writePlantSettings(dir.path(), plant).toUtf8());
    library::load();
    auto host = bench::connectTo(plant, QStringLiteral("HOST"));
    library::dbSync(host->handle());

    kdb::Query alone(QStringLiteral("Data_Base"));
    alone.setSql(MovementStatements::listQuery());
    int screenRows = 0;
    int queryRows = 0;
    const auto seconds = [](const std::function<void()> &work) {
        QElapsedTimer t;
        t.start();
        work();
        return t.nsecsElapsed() / 1e9;
    };
    // In turns, best of each; closing a screen is not part of opening it.
    double tScreen = 1e300;
    double tQuery = 1e300;
    double tBare = 1e300;
    // KERVO_BENCH_ROUNDS raises the rounds for a profiler's sake.
    const int rounds = qEnvironmentVariableIsSet("KERVO_BENCH_ROUNDS")
                           ? std::max(2, qEnvironmentVariableIntValue("KERVO_BENCH_ROUNDS"))
                           : 10;
    for (int i = 0; i < rounds; ++i) {
        const double open = seconds([&] { screenRows = openScreenUntilPainted(); });
        closeLibraryScreens();
        const double query = seconds([&] { queryRows = listQueryAlone(alone); });
        const double bare = bench::bareWindowUntilPainted(alone);
        if (i > 0) { // the first round warms them all
            tScreen = std::min(tScreen, open);
            tQuery = std::min(tQuery, query);
            tBare = std::min(tBare, bare);
        }
    }
    // Where the time goes: making the screen (with its detail screen) without showing it.
    const double tCreate = bench::bestSeconds([] { kui::makeForm<TF_Portaria>(); }, 9);
    std::printf(
        "making TF_Portaria and its detail screen, not shown: %.3f ms; Ex_F_Portaria until it has searched: %.3f ms\n",
        tCreate * 1e3, g_searched * 1e3);
    std::printf(
        "Ex_F_Portaria to the first painted list: %d rows in %.3f ms; the list query alone: %d rows in %.3f ms\n",
        screenRows, tScreen * 1e3, queryRows, tQuery * 1e3);
    std::printf(
        "a bare window with a plain table of those rows, made, shown and painted: %.3f ms (%.2f times the query)\n",
        tBare * 1e3, tBare / tQuery);
    alone.close();
    library::exit();
    if (screenRows < 1 || screenRows != queryRows) {
        std::fprintf(stderr, "the screen did not paint today's list\n");
        return 2;
    }
    std::printf("portaria_open_1m_vs_list_query: ratio %.3f (informational: a window costs more than the query)\n",
                tScreen / tQuery);
    return bench::report("portaria_open_1m_vs_bare_window", tScreen / tBare, 1.6) ? 0 : 1;
}
