// bench_lookup: the vehicle lookup over a fleet of 50 000: the dialog opened on the fleet
// statement and one search typed into it, against the same two statements opened and read
// through the engine alone. The dialog's own work (grid, lists, the window) must stay small
// beside the statements it runs.
#include "BenchUtil.h"
#include "tests/support/TestDatabase.h"

#include "gatehouse/MovementStatements.h"

#include "search/TF_PesquisaGlobal5.h"
#include "search/SearchStatement.h"

#include "ui/GridSuite.h"
#include "ui/MessageBoxes.h"

#include "db/Query.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int fleetSize = 50000;

// The gatehouse's own vehicle lookup statement.
const QString &vehicles()
{
    static const QString text = MovementStatements::listaVeiculos().join(QLatin1Char('\n'));
    return text;
}

const QString word = QStringLiteral("scania");

// A fleet of two models: one vehicle made through the fixture brings its model, type and
// owner, the rest are copies of it with their own plates.
void buildFleet(TestDatabase &db)
{
    EnterpriseFixture &f = db.sqliteFixture();
    f.vehicle({.code = 1, .plate = QStringLiteral("AAA0001")});
    f.vehicle({.code = 2,
               .plate = QStringLiteral("AAA0002"),
               .brand = QStringLiteral("SCANIA"),
               .model = QStringLiteral("R 450")});
    f.db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
                QString::number(fleetSize) +
                QStringLiteral(
                    ") INSERT INTO \"KERVO_FRO.EQUIPAMENTO\" (CODIGO_EQUIPAMENTO, NUMERO_PLACA, CODIGO_MODELO,"
                    " CODIGO_TIPO_EQUIPAMENTO, CODIGO_PROPRIETARIO, ATIVO_INATIVO, SITUACAO_BLOQUEIO)"
                    " SELECT i, printf('B%02d%04d', i / 10000, i % 10000), e.CODIGO_MODELO,"
                    " e.CODIGO_TIPO_EQUIPAMENTO, e.CODIGO_PROPRIETARIO, 'A', CASE WHEN i % 7 = 0 THEN 'B' ELSE 'D' END"
                    " FROM n JOIN \"KERVO_FRO.EQUIPAMENTO\" e ON e.CODIGO_EQUIPAMENTO = 1 + i % 2"));
}

// The dialog: opened, the word typed and searched with F3, then closed.
int throughTheDialog(TF_PesquisaGlobal5 &dialog)
{
    int rows = -1;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.Word_Search->setText(word);
        dialog.Pesquisar1->trigger();
        rows = dialog.Query->recordCount();
        dialog.done(kui::mrCancel);
    });
    dialog.Open(vehicles(), 1, 2, 3, pgWordSearch, QString());
    return rows;
}

// The same two statements, each opened and read whole, through the engine alone.
int throughTheEngine()
{
    kdb::Query q;
    const QStringList wrapped = search::wrappedStatement(vehicles());
    q.setSql(wrapped);
    q.open();
    q.close();
    q.setSql(search::withSearchCondition(wrapped,
                                         search::conditionLine(QStringLiteral("Descrição"), QStringLiteral("Contendo"),
                                                               word, search::CaseOption::Upper)));
    q.open();
    const int rows = q.recordCount();
    q.close();
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kui::initializeGridSuite();
    TestDatabase db;
    buildFleet(db);
    const auto dialog = kui::makeForm<TF_PesquisaGlobal5>();

    int dialogRows = throughTheDialog(*dialog); // fonts, statements and caches warm up
    const int engineRows = throughTheEngine();
    if (dialogRows != engineRows || engineRows < fleetSize / 4) {
        std::fprintf(stderr, "bench_lookup: the dialog found %d rows, the engine %d\n", dialogRows, engineRows);
        return 2;
    }
    double bestDialog = 1e300;
    double bestEngine = 1e300;
    // Taken in turns, so a burst of load on the machine hits both sides alike.
    for (int i = 0; i < 5; ++i) {
        bestDialog = std::min(bestDialog, bench::bestSeconds([&] { dialogRows = throughTheDialog(*dialog); }, 1));
        bestEngine = std::min(bestEngine, bench::bestSeconds([&] { throughTheEngine(); }, 1));
    }
    std::fprintf(stderr, "bench_lookup: %d vehicles, %d found; dialog %.1f ms, engine %.1f ms\n", fleetSize, dialogRows,
                 bestDialog * 1e3, bestEngine * 1e3);
    return bench::report("lookup_open_search_50k_vs_engine", bestDialog / bestEngine, 1.3) ? 0 : 1;
}
