// The yard board on a plant of a million movements with some 300 vehicles inside: Ex_F_Patio
// (modeless) up to its first painted rows, and its reading again when another gate commits a
// movement, each against the board's query alone through the engine with the parameters the
// board opens with (every company, no plate); and its opening against a bare window with a
// plain table of the same rows and columns.
#include "BareWindow.h"
#include "BenchUtil.h"
#include "DemoPlant.h"

#include "gatehouse/Plates.h"
#include "gatehouse/U_Patio.h"
#include "gatehouse/YardStatements.h"
#include "library/Library.h"
#include "library/LibraryScreens.h"

#include "db/ChangeWatcher.h"
#include "db/Query.h"
#include "ui/DbTableView.h"
#include "ui/QueryTableModel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QString kOtherGate = QStringLiteral("OUTRA_PORTARIA");
constexpr int kInsideLow = 250;
constexpr int kInsideHigh = 350;
constexpr int kInsideWanted = 300;

double seconds(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The board Ex_F_Patio left shown.
TF_Patio *shownBoard()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *board = qobject_cast<TF_Patio *>(w); board && board->isVisible())
            return board;
    }
    return nullptr;
}

// What the board lists, or -1 when its grid does not show the rows its query holds.
int rowsShown(TF_Patio &board)
{
    const int rows = board.MainTable.recordCount();
    return board.grdPatio->queryModel()->rowCount() == rows ? rows : -1;
}

void run(kdb::Database &connection, const QString &sql, const QList<std::pair<QString, kdb::Value>> &params = {})
{
    kdb::Query q(connection.databaseName());
    q.setSql(sql);
    for (const auto &[name, value] : params)
        q.setParam(name, value);
    q.execSql();
}

// The keys and plates of the plant's movements without an exit, newest first.
std::vector<std::pair<kdb::Value, QString>> openMovements(kdb::Database &connection)
{
    kdb::Query q(connection.databaseName());
    q.setSql(QStringLiteral("SELECT SEQUENCIAL_CONTROLE_VEICULO, PLACA_VEICULO FROM KERVO_PEC.CONTROLE_VEICULO "
                            "WHERE DATA_SAIDA IS NULL ORDER BY SEQUENCIAL_CONTROLE_VEICULO DESC"));
    q.open();
    std::vector<std::pair<kdb::Value, QString>> rows;
    rows.reserve(size_t(q.recordCount()));
    for (int r = 0; r < q.recordCount(); ++r)
        rows.emplace_back(q.cell(r, 0), q.cell(r, 1).toString());
    return rows;
}

// The movements without an exit of the companies the connection's user may work with.
int insideListed(kdb::Database &connection)
{
    kdb::Query q(connection.databaseName());
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM KERVO_PEC.CONTROLE_VEICULO C "
                            "WHERE C.DATA_SAIDA IS NULL AND KERVO.PERMISSAO_EMPRESA(C.CODIGO_EMPRESA) = 1"));
    q.open();
    return int(q.cell(0, 0).toInteger());
}

// A plate as the pending-plate index keys it.
QString indexedPlate(QString plate)
{
    return plate.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
}

// Brings the vehicles inside to kInsideWanted: the newest movements without an exit leave
// now, or the newest movements with one, of plates not inside and not twice, open again.
// Returns what it did, for the output.
QString bringInsideToWanted(kdb::Database &connection, const std::vector<std::pair<kdb::Value, QString>> &inside)
{
    const int count = int(inside.size());
    connection.startTransaction();
    if (count > kInsideWanted) {
        for (int i = 0; i < count - kInsideWanted; ++i)
            run(connection,
                QStringLiteral("UPDATE KERVO_PEC.CONTROLE_VEICULO SET DATA_SAIDA = SYSDATE "
                               "WHERE SEQUENCIAL_CONTROLE_VEICULO = :K"),
                {{QStringLiteral("K"), inside[i].first}});
        connection.commit();
        return QStringLiteral("closed the %1 newest open movements").arg(count - kInsideWanted);
    }
    QSet<QString> plates;
    for (const auto &row : inside)
        plates.insert(indexedPlate(row.second));
    kdb::Query closed(connection.databaseName());
    closed.setSql(QStringLiteral("SELECT SEQUENCIAL_CONTROLE_VEICULO, PLACA_VEICULO FROM KERVO_PEC.CONTROLE_VEICULO "
                                 "WHERE DATA_SAIDA IS NOT NULL AND SEQUENCIAL_CONTROLE_VEICULO > "
                                 "(SELECT MAX(SEQUENCIAL_CONTROLE_VEICULO) - 5000 FROM KERVO_PEC.CONTROLE_VEICULO) "
                                 "ORDER BY SEQUENCIAL_CONTROLE_VEICULO DESC"));
    closed.open();
    int opened = 0;
    for (int r = 0; r < closed.recordCount() && count + opened < kInsideWanted; ++r) {
        const QString plate = indexedPlate(closed.cell(r, 1).toString());
        if (plates.contains(plate))
            continue;
        plates.insert(plate);
        run(connection,
            QStringLiteral("UPDATE KERVO_PEC.CONTROLE_VEICULO SET DATA_SAIDA = NULL, KM_SAIDA = NULL "
                           "WHERE SEQUENCIAL_CONTROLE_VEICULO = :K"),
            {{QStringLiteral("K"), closed.cell(r, 0)}});
        ++opened;
    }
    connection.commit();
    return QStringLiteral("opened again the %1 newest closed movements of plates not inside").arg(opened);
}

// The board's statement as it reads it when opened: every company, no plate typed.
int yardQueryAlone(kdb::Query &q)
{
    q.close();
    q.setParam(QStringLiteral("CODIGO_EMPRESA"), kdb::Value());
    q.setParam(QStringLiteral("BUSCA"), plates::plateKey(QString()));
    q.open();
    return q.recordCount();
}

// The part of the opening spent until the board has read (before its first paint).
double g_read = 1e300;

int openBoardUntilPainted()
{
    QElapsedTimer t;
    t.start();
    library::exPatio(0);
    g_read = std::min(g_read, t.nsecsElapsed() / 1e9);
    TF_Patio *board = shownBoard();
    if (!board)
        return -1;
    bench::PaintWatch watch;
    board->grdPatio->viewport()->installEventFilter(&watch);
    const bool painted = bench::waitForPaint(watch);
    board->grdPatio->viewport()->removeEventFilter(&watch);
    return painted ? rowsShown(*board) : -1;
}

// One commit of the other gate and the board's answer to it, in seconds: from the commit
// to the board's watcher telling it (the board starts reading at once), and from there to
// the rows painted again.
struct Refresh
{
    double notice = -1;
    double reading = -1;
    int rows = -1;
};

// Runs the event loop for ms milliseconds.
void idle(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The commit comes afterMs into the board's idle time, so that the commits of the rounds
// fall at every point of the watcher's interval.
Refresh commitAndWaitForBoard(TF_Patio &board, kdb::Database &other, const kdb::Value &key, int round, int afterMs)
{
    auto *watcher = board.findChild<kdb::ChangeWatcher *>();
    if (!watcher)
        return {};
    idle(afterMs);
    QElapsedTimer clock;
    bench::PaintWatch watch;
    qint64 committed = -1;
    qint64 readFrom = -1;
    bool told = false;
    // readAgain() closes the rows first: the moment the board took the notice.
    const std::function<void(kdb::Query &)> boardsOwn = board.MainTable.beforeClose;
    board.MainTable.beforeClose = [&](kdb::Query &q) {
        if (committed >= 0 && readFrom < 0) {
            readFrom = clock.nsecsElapsed();
            watch.paints = 0;
        }
        if (boardsOwn)
            boardsOwn(q);
    };
    const QMetaObject::Connection telling =
        QObject::connect(watcher, &kdb::ChangeWatcher::changed, &board, [&] { told = committed >= 0; });
    board.grdPatio->viewport()->installEventFilter(&watch);
    clock.start();
    other.startTransaction();
    run(other,
        QStringLiteral("UPDATE KERVO_PEC.CONTROLE_VEICULO SET MOTIVO = :M WHERE SEQUENCIAL_CONTROLE_VEICULO = :K"),
        {{QStringLiteral("M"), QStringLiteral("Conferência de carga %1").arg(round)}, {QStringLiteral("K"), key}});
    other.commit();
    committed = clock.nsecsElapsed();
    const QDeadlineTimer deadline(10000);
    while (!(told && readFrom >= 0 && watch.paints > 0) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 painted = clock.nsecsElapsed();
    board.grdPatio->viewport()->removeEventFilter(&watch);
    board.MainTable.beforeClose = boardsOwn;
    QObject::disconnect(telling);
    if (!told || readFrom < 0 || watch.paints == 0)
        return {};
    return {(readFrom - committed) / 1e9, (painted - readFrom) / 1e9, rowsShown(board)};
}

// The fields of the query that the board's yard columns show.
QList<int> boardFields(kdb::Query &q)
{
    QList<int> fields;
    for (const kui::GridColumn &c : TF_Patio::yardColumns())
        fields << q.fieldByName(c.fieldName).index();
    return fields;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The board times the vehicles inside against the workstation's clock: the plant ends today.
    const QString plant = bench::buildDemoPlant(dir.path(), 1000000, QDate::currentDate());
    qputenv("KERVO_SETTINGS", bench::writePlantSettings(dir.path(), plant).toUtf8());
    library::load();
    auto host = bench::connectTo(plant, QStringLiteral("HOST"));
    library::dbSync(host->handle());
    auto other = bench::connectTo(plant, kOtherGate);

    const auto inside = openMovements(*other);
    std::printf("movements without an exit (vehicles inside) in the plant: %d\n", int(inside.size()));
    if (int(inside.size()) < kInsideLow || int(inside.size()) > kInsideHigh) {
        const QString done = bringInsideToWanted(*other, inside);
        std::printf("not between %d and %d: %s, now %d inside\n", kInsideLow, kInsideHigh, qPrintable(done),
                    int(openMovements(*other).size()));
    }
    std::printf("of them in the companies the plant's user may work with, which the board lists: %d\n",
                insideListed(*other));
    std::fflush(stdout);

    kdb::Query alone(QStringLiteral("Data_Base"));
    alone.setSql(YardStatements::yardQuery());
    int boardRows = 0;
    int queryRows = yardQueryAlone(alone);
    const QList<int> fields = boardFields(alone);
    // KERVO_BENCH_ROUNDS raises the rounds for a profiler's sake.
    const int rounds = qEnvironmentVariableIsSet("KERVO_BENCH_ROUNDS")
                           ? std::max(2, qEnvironmentVariableIntValue("KERVO_BENCH_ROUNDS"))
                           : 10;

    // Opening: the board, its query alone and the bare window in turns, best of each;
    // closing a board is not part of opening it.
    double tBoard = 1e300;
    double tQuery = 1e300;
    double tBare = 1e300;
    double tFirstBoard = 0;
    for (int i = 0; i < rounds; ++i) {
        const double open = seconds([&] { boardRows = openBoardUntilPainted(); });
        closeLibraryScreens();
        const double query = seconds([&] { queryRows = yardQueryAlone(alone); });
        const double bare = seconds([&] { bench::bareWindowUntilPainted(alone, fields); });
        if (i == 0)
            tFirstBoard = open;
        if (i > 0) { // the first round warms all three
            tBoard = std::min(tBoard, open);
            tQuery = std::min(tQuery, query);
            tBare = std::min(tBare, bare);
        }
        if (boardRows != queryRows)
            break;
    }

    // Reading again: the other gate changes the reason of a vehicle inside, the board's
    // watcher tells it, and it reads and paints again; its query alone in turns.
    const int shownRows = openBoardUntilPainted();
    TF_Patio *board = shownBoard();
    std::vector<double> notices;
    double tReading = 1e300;
    double tQueryAgain = 1e300;
    int refreshedRows = shownRows;
    int watchInterval = 0;
    // Twice the rounds: a reading again waits on the event loop, and its best comes less often.
    const int refreshRounds = 2 * rounds;
    if (board && shownRows > 0) {
        watchInterval = board->findChild<kdb::ChangeWatcher *>()->interval();
        const kdb::Value key = board->currentKey();
        for (int i = 0; i < refreshRounds && refreshedRows == queryRows; ++i) {
            const Refresh r = commitAndWaitForBoard(*board, *other, key, i, i * watchInterval / refreshRounds);
            const double query = seconds([&] { queryRows = yardQueryAlone(alone); });
            refreshedRows = r.rows;
            if (r.rows < 0)
                break;
            notices.push_back(r.notice);
            if (i > 0) {
                tReading = std::min(tReading, r.reading);
                tQueryAgain = std::min(tQueryAgain, query);
            }
        }
    }

    std::printf("Ex_F_Patio until the board has read, before its first paint: %.3f ms; the first opening of the "
                "run (nothing measured or read before): %.3f ms\n",
                g_read * 1e3, tFirstBoard * 1e3);
    std::printf("Ex_F_Patio to the board's first painted rows: %d rows in %.3f ms; the yard query alone "
                "(every company, no plate), opened and all fetched: %d rows in %.3f ms\n",
                boardRows, tBoard * 1e3, queryRows, tQuery * 1e3);
    std::printf("a bare window with a plain table of those rows and the board's %d columns, made, shown and "
                "painted: %.3f ms (%.2f times the query)\n",
                int(fields.size()), tBare * 1e3, tBare / tQuery);
    if (!notices.empty()) {
        std::printf("another gate's commit to the board's watcher telling it: best %.1f ms, median %.1f ms, worst "
                    "%.1f ms over %d commits (the watcher looks every %d ms)\n",
                    *std::min_element(notices.begin(), notices.end()) * 1e3, median(notices) * 1e3,
                    *std::max_element(notices.begin(), notices.end()) * 1e3, int(notices.size()), watchInterval);
        std::printf("the board reading again on that notice until its rows are painted again: %d rows in %.3f ms; "
                    "the yard query alone meanwhile: %.3f ms\n",
                    refreshedRows, tReading * 1e3, tQueryAgain * 1e3);
    }
    closeLibraryScreens();
    alone.close();
    other.reset();
    library::exit();
    if (boardRows < 1 || boardRows != queryRows) {
        std::fprintf(stderr, "the board did not paint the %d rows its query returns (it showed %d)\n", queryRows,
                     boardRows);
        return 2;
    }
    if (notices.empty() || refreshedRows != queryRows) {
        std::fprintf(stderr,
                     "the board did not read again the %d rows of its query after another gate's commit "
                     "(it showed %d)\n",
                     queryRows, refreshedRows);
        return 2;
    }
    bool met = bench::report("patio_open_1m_vs_yard_query", tBoard / tQuery, 8);
    met = bench::report("patio_refresh_1m_vs_yard_query", tReading / tQueryAgain, 8) && met;
    met = bench::report("patio_open_vs_bare_window", tBoard / tBare, 1.6) && met;
    return met ? 0 : 1;
}
