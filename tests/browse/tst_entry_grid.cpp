// The browse form over a real database: buttons from rights and rows, title sorts, the
// filter builder end to end, the generated listing and the window-wide short-cuts.
#include "browse/C_EntryGrid5.h"
#include "search/TF_FiltroGlobal2.h"

#include "tests/support/SheetFiles.h"
#include "tests/support/TestDatabase.h"

#include "db/DbError.h"
#include "db/SqlText.h"
#include "ui/DataSource.h"
#include "ui/DbComboBox.h"
#include "ui/DbEdit.h"
#include "ui/DbGrid.h"
#include "ui/DbNavigator.h"
#include "ui/DbTableView.h"
#include "ui/Guard.h"
#include "ui/PopupMenu.h"
#include "ui/TranslationDispatcher.h"
#include "ui/SpeedButton.h"
#include "ui/testing/RecordingDialogSeam.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QSettings>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace {

// Tests compare this statement line by line, so its breaks matter: the select is one line, the
// marker comment the second and the ORDER BY the third. The column order matters too, because
// cells are read by index: 0 is CODIGO, 1 is NOME and 3 is VALOR.
const QString listStatement = QStringLiteral(
    "select CODIGO, NOME, DATA, VALOR, MOTIVO, ATIVO from TESTE_UI\n/* Clausula ORDER BY */\nORDER BY CODIGO");

// A list screen of the scratch items with a table view, a classic grid and an edit.
class ItemList : public TF_EntryGrid5
{
public:
    // Both grids read the same DS_MainTable, so a sort started in one shows in the other. The SQL
    // is set here but not opened, which lets a test swap the statement between making the form and
    // showing it.
    ItemList()
    {
        setWindowTitle(QStringLiteral("Itens"));
        MainTable.setSql(listStatement);
        view = new kui::DbTableView(this);
        view->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
        view->setDataSource(DS_MainTable);
        // The order of this list gives the column numbers the tests use: 0 CODIGO, 1 NOME, 2 DATA,
        // 3 VALOR. MOTIVO and ATIVO are selected but have no column in the view.
        QList<kui::GridColumn> columns;
        for (const char *f : {"CODIGO", "NOME", "DATA", "VALOR"}) {
            kui::GridColumn c;
            c.name = QStringLiteral("col") + QString::fromLatin1(f);
            c.fieldName = QString::fromLatin1(f);
            c.caption = c.fieldName;
            columns << c;
        }
        view->setColumns(columns);
        // The handler focuses the column and sorts, but does not turn the sort indicator. A test
        // that calls it directly has to turn the indicator itself afterwards, or the next click
        // would start from a stale direction.
        view->onColumnHeaderClick = [this](kui::DbTableView *v, int column) {
            v->setFocusedColumn(column);
            CliqueTituloCxGrid(v, column);
        };
        grid = new kui::DbGrid(this);
        grid->setDataSource(DS_MainTable);
        // The guarded connection matters here: an exception from the sort ends up in the handler
        // set with kui::setErrorHandler, where the tests collect it, instead of unwinding through
        // the signal emission.
        kui::connectGuarded(grid, &kui::DbGrid::titleClicked, this, [this](int c) { CliqueTitulo(grid, c); });
        edit = new QLineEdit(this);
        clientLayout()->addWidget(edit);
        clientLayout()->addWidget(view);
        clientLayout()->addWidget(grid);
        // These counters let the short-cut tests see that a key press reached the button, and that
        // it did so exactly once.
        kui::connectGuarded(B_Altera, &QToolButton::clicked, this, [this] { ++alters; });
        kui::connectGuarded(B_Exclui, &QToolButton::clicked, this, [this] { ++deletes; });
    }

    // Reads column 1 of the query, not of a grid, so hidden or moved grid columns do not affect
    // it. A statement used with it must keep NOME in second place.
    QStringList names()
    {
        QStringList out;
        for (int r = 0; r < MainTable.recordCount(); ++r)
            out << MainTable.cell(r, 1).toString();
        return out;
    }

    kui::DbTableView *view;
    kui::DbGrid *grid;
    QLineEdit *edit;
    int alters = 0;
    int deletes = 0;
};

// A procedure name cannot be a bind variable, so it is spliced into the block, while the value is
// bound: "NO_INSERT" with 1 runs SET_NO_INSERT(1). The rights are negative: 1 withholds the right
// and 0 grants it. Call it before the form is shown, as the show sequence reads them.
void setRight(kdb::Database &db, const char *name, int value)
{
    kdb::Query q(db.databaseName());
    q.setSql(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_%1(:v); END;").arg(QString::fromLatin1(name)));
    q.setParam(QStringLiteral("v"), value);
    q.execSql();
}

// Runs `act` on the filter dialog once it is up; the dialog is modal.
void onFilterDialog(const std::function<void(TF_FiltroGlobal2 *)> &act)
{
    // Call this before the action that opens the dialog. That action blocks until the dialog
    // closes, so the queued call can run only inside the dialog's own event loop. The function is
    // captured by copy because the caller's temporary is gone by the time the timer fires.
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<TF_FiltroGlobal2 *>(QApplication::activeModalWidget());
        // With no dialog up there is nothing to act on, so the case goes on and its own checks
        // report the failure.
        if (!dialog) {
            qWarning("no filter dialog");
            return;
        }
        act(dialog);
    });
}

// Adds a criterion row after the others (the navigator's insert puts it before the current
// one) and fills it.
void addCriterion(TF_FiltroGlobal2 *d, const QString &conector, const QString &campo, const QString &operador,
                  const QString &valor1, const QString &valor2 = {})
{
    // The first row goes through the navigator, as a user would add it; later rows are appended so
    // that the criteria keep the order of the calls. That order decides how the E and OU
    // connectors combine.
    kdb::Query &q = d->Q_Criterio;
    if (q.isEmpty())
        d->DBNavigator1->trigger(kui::DbNavigator::Insert);
    else
        q.append();
    // Fields can be set only while the row is being edited or inserted, so a query still in Browse
    // is put into edit first.
    if (q.state() == kdb::DataSetState::Browse)
        q.edit();
    // The values go straight to the query rather than through the row's combo boxes, so
    // combinations a user could hardly enter by hand can be tested too. The post at the end makes
    // the row part of the criteria before OK is clicked.
    q.fieldByName(QStringLiteral("CONECTOR")).setValue(kdb::Value(conector));
    q.fieldByName(QStringLiteral("CAMPO")).setValue(kdb::Value(campo));
    q.fieldByName(QStringLiteral("OPERADOR")).setValue(kdb::Value(operador));
    q.fieldByName(QStringLiteral("VALOR1")).setValue(kdb::Value(valor1));
    q.fieldByName(QStringLiteral("VALOR2")).setValue(kdb::Value(valor2));
    q.post();
}

} // namespace

// Qt Test runs the private slots in declaration order. init and cleanup surround every data row,
// not just every function, and each _data slot feeds the function of the same name. Keep
// showErrorsReachTheCaller last: its final row closes the shared connection and points it
// elsewhere, and nothing here points it back.
class TestEntryGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void buttonsFollowRightsAndRows_data();
    void buttonsFollowRightsAndRows();
    void classicTitleClickSortsAscending();
    void viewHeaderClicksAlternateDirection();
    void failingSortPutsTheStatementBack();
    void filterAppliesRemembersAndClears();
    void filterValuesChangeOnlyTheLiteral_data();
    void filterValuesChangeOnlyTheLiteral();
    void filterRangeOnADateTakesTheWholeLastDay();
    void badFilterValuesLeaveTheListAsItWas_data();
    void badFilterValuesLeaveTheListAsItWas();
    void cancelledFilterKeepsTheRememberedCriteria();
    void windowShortcutsActFromAnyControl_data();
    void windowShortcutsActFromAnyControl();
    void printWithoutGridDoesNothing();
    void exportWritesTheGridAsShown();
    void exportRemembersTheFolderAndTheType();
    void exportThatCannotBeWrittenSaysSo();
    void criterionRowDefaultsAndOperatorRules();
    void showErrorsReachTheCaller_data();
    void showErrorsReachTheCaller();

private:
    // A new seam is made for every case, so its save requests and messages start empty and tests
    // can check their exact number.
    std::unique_ptr<kui::RecordingDialogSeam> m_seam;
    std::unique_ptr<TestDatabase> m_db;
    // Texts of the exceptions that reached the global error handler during the current case. An
    // empty list means that no guarded slot failed.
    QStringList m_errors;
    QTemporaryDir m_files; // the user's settings and the exported files
};

// One database for the run, as a server's takes a while to make; every case starts from the
// same twelve items and every right.
void TestEntryGrid::initTestCase()
{
    KERVO_REQUIRE_TEST_DATABASE();
    // The user's settings (the export's folder) in a folder of the run's own.
    qputenv("XDG_CONFIG_HOME", m_files.filePath(QStringLiteral("config")).toLocal8Bit());
    m_db = std::make_unique<TestDatabase>();
}

// Resets all that a case may have changed: the seam, the rows, both rights, the collected errors
// and the saved settings. A case can therefore change any of these without undoing it.
void TestEntryGrid::init()
{
    m_seam = std::make_unique<kui::RecordingDialogSeam>();
    // Removes rows a previous case added, such as item 99 of the filter value tests, before the
    // twelve items are put back.
    m_db->exec(QStringLiteral("DELETE FROM TESTE_UI"));
    m_db->addItems(12);
    setRight(m_db->database(), "NO_INSERT", 0);
    setRight(m_db->database(), "NO_DELETE", 0);
    m_errors.clear();
    kui::setErrorHandler([this](QObject *, const std::exception &e) { m_errors << QString::fromUtf8(e.what()); });
    // An export stores its folder and file type. Without this, the test that expects the home
    // folder and .xlsx would depend on which export ran before it.
    QSettings(QStringLiteral("KERVO"), QStringLiteral("Portaria")).clear();
}

// Runs after the test function has returned, so the form, a local there, is already destroyed and
// cannot use the seam once it is gone.
void TestEntryGrid::cleanup()
{
    kui::setErrorHandler({});
    m_seam.reset();
}

void TestEntryGrid::cleanupTestCase()
{
    m_db.reset();
}

// The print column also gives the expected state of the export controls. Altera depends on rows
// alone, while Exclui needs both rows and the right: in an empty list it stays off whatever
// noDelete says. Novo follows its right alone, so it is still on in an empty list.
void TestEntryGrid::buttonsFollowRightsAndRows_data()
{
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("noInsert");
    QTest::addColumn<int>("noDelete");
    QTest::addColumn<bool>("novo");
    QTest::addColumn<bool>("altera");
    QTest::addColumn<bool>("exclui");
    QTest::addColumn<bool>("print");
    QTest::newRow("rows, every right") << true << 0 << 0 << true << true << true << true;
    QTest::newRow("rows, no delete") << true << 0 << 1 << true << true << false << true;
    QTest::newRow("rows, no insert") << true << 1 << 0 << false << true << true << true;
    QTest::newRow("empty list") << false << 0 << 0 << true << false << false << false;
    QTest::newRow("empty list, no delete") << false << 0 << 1 << true << false << false << false;
}

// Rights and statement are both set before show, because showing opens the table and works out the
// button states from them.
void TestEntryGrid::buttonsFollowRightsAndRows()
{
    QFETCH(bool, rows);
    QFETCH(int, noInsert);
    QFETCH(int, noDelete);
    setRight(m_db->database(), "NO_INSERT", noInsert);
    setRight(m_db->database(), "NO_DELETE", noDelete);
    kui::FormPtr<ItemList> list = kui::makeForm<ItemList>();
    // The condition 1 = 0 gives no rows but keeps the same columns, so the grids still find their
    // fields.
    if (!rows)
        list->MainTable.setSql(
            QStringLiteral("select CODIGO, NOME, DATA, VALOR, MOTIVO, ATIVO from TESTE_UI where 1 = 0"));
    list->show();
    QVERIFY(m_errors.isEmpty());
    QFETCH(bool, novo);
    QFETCH(bool, altera);
    QFETCH(bool, exclui);
    QFETCH(bool, print);
    QCOMPARE(list->B_Novo->isEnabled(), novo);
    QCOMPARE(list->B_Altera->isEnabled(), altera);
    QCOMPARE(list->B_Exclui->isEnabled(), exclui);
    QCOMPARE(list->B_Print->isEnabled(), print);
    // Each menu item must agree with its button, so that an action disabled in one place cannot be
    // started from the other.
    QCOMPARE(list->Novo1->isEnabled(), novo);
    QCOMPARE(list->Altera1->isEnabled(), altera);
    QCOMPARE(list->Exclui1->isEnabled(), exclui);
    QCOMPARE(list->Imprime1->isEnabled(), print);
    QCOMPARE(list->B_Exporta->isEnabled(), print);
    QCOMPARE(list->Exporta1->isEnabled(), print);
    // Filter and exit stay enabled even without rows; otherwise a filter that matches nothing
    // could not be changed again.
    QVERIFY(list->Filtro1->isEnabled());
    QVERIFY(list->Sair1->isEnabled());
}

// Starts from a statement with neither marker nor ORDER BY, so the first click has to add the
// marker lines itself, and the second has to find and reuse them.
void TestEntryGrid::classicTitleClickSortsAscending()
{
    kui::FormPtr<ItemList> list = kui::makeForm<ItemList>();
    list->MainTable.setSql(QStringLiteral("select CODIGO, NOME, DATA, VALOR, MOTIVO, ATIVO from TESTE_UI"));
    list->show();
    emit list->grid->titleClicked(1);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    // mid(1) skips the select line. What follows must be the condition marker, the sort marker and
    // one ORDER BY without a direction, which sorts ascending.
    QCOMPARE(list->MainTable.sql().mid(1), (QStringList{kdb::sqltext::whereMarker, kdb::sqltext::orderByMarker,
                                                        QStringLiteral("ORDER BY \"NOME\"")}));
    QStringList sorted = list->names();
    QCOMPARE(sorted.first(), QStringLiteral("ITEM 1"));
    // NOME sorts as text, so "ITEM 10" comes before "ITEM 2".
    QCOMPARE(sorted.at(1), QStringLiteral("ITEM 10"));
    // A second click replaces only the sort lines.
    emit list->grid->titleClicked(0);
    // Four lines are the select, two markers and one ORDER BY. A fifth would mean that the old
    // sort had been kept beside the new one.
    QCOMPARE(list->MainTable.sql().size(), 4);
    QCOMPARE(list->MainTable.sql().last(), QStringLiteral("ORDER BY \"CODIGO\""));
}

// The direction follows the indicator as it stands before the click. With nothing sorted the first
// click gives ASC; the indicator is then Ascending, so the second gives DESC, and the third gives
// ASC again.
void TestEntryGrid::viewHeaderClicksAlternateDirection()
{
    kui::FormPtr<ItemList> list = kui::makeForm<ItemList>();
    list->show();
    QStringList directions;
    for (int i = 0; i < 3; ++i) {
        list->view->onColumnHeaderClick(list->view, 3);
        // The view turns its indicator after the handler, as a real header click does.
        list->view->setSortOrder(3, list->view->sortOrder(3) == kui::SortIndicator::Ascending
                                        ? kui::SortIndicator::Descending
                                        : kui::SortIndicator::Ascending);
        directions << list->MainTable.sql().last();
        const double first = list->MainTable.cell(0, 3).toDouble();
        const double last = list->MainTable.cell(list->MainTable.recordCount() - 1, 3).toDouble();
        // Even passes must be ascending and odd ones descending. Comparing the first and last
        // VALOR shows that the query was really run again, not just that its text changed.
        QCOMPARE(first < last, i % 2 == 0);
    }
    QCOMPARE(directions, (QStringList{"ORDER BY \"VALOR\" ASC", "ORDER BY \"VALOR\" DESC", "ORDER BY \"VALOR\" ASC"}));
}

// A sort that the database rejects must leave the list as it was before the click: same statement,
// still open, same rows.
void TestEntryGrid::failingSortPutsTheStatementBack()
{
    kui::FormPtr<ItemList> list = kui::makeForm<ItemList>();
    list->show();
    const QStringList before = list->MainTable.sql();
    // This column names a field that the table does not have, so sorting by it builds an ORDER BY
    // the database refuses.
    kui::GridColumn ghost;
    ghost.fieldName = QStringLiteral("NAO_EXISTE");
    ghost.caption = QStringLiteral("?");
    list->grid->setGridColumns({ghost});
    emit list->grid->titleClicked(0);
    QCOMPARE(m_errors.size(), 1);
    QCOMPARE(list->MainTable.sql(), before);
    // Putting the text back is not enough: the table has to be open again on the old statement, or
    // the user would be left with an empty list after the error.
    QVERIFY(list->MainTable.isOpen());
    QCOMPARE(list->MainTable.recordCount(), 12);
    // The next search works.
    list->MainTable.close();
    list->MainTable.open();
    QCOMPARE(list->MainTable.recordCount(), 12);
}

void TestEntryGrid::filterAppliesRemembersAndClears()
{
    kui::FormPtr<ItemList> list = kui::makeForm<ItemList>();
    list->B_Filtro->hide(); // as the gatehouse list does: Ctrl+F still filters
    list->show();
    // A short-cut is delivered only in the active window, so the form is activated before the key
    // is sent to its edit.
    QApplication::setActiveWindow(list.get());
    list->edit->setFocus();
    onFilterDialog([](TF_FiltroGlobal2 *d) {
        addCriterion(d, "E", "NOME", "INICIADO", "ITEM 1");
        addCriterion(d, "E", "VALOR", "MENOR", "5000");
        addCriterion(d, "OU", "CODIGO", "DENTRO", "7, 8");
        d->B_OK->click();
    });
    // Ctrl+F opens the modal dialog, so this call returns only after the queued function has
    // clicked OK. The checks below therefore see the filtered list.
    QTest::keyClick(list->edit, Qt::Key_F, Qt::ControlModifier);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    // (NOME starts with "ITEM 1" AND VALOR < 5000) OR CODIGO IN (7, 8): AND binds first.
    QStringList names = list->names();
    names.sort();
    // "ITEM 1" as a prefix matches items 1, 10, 11 and 12, and VALOR below 5000 leaves item 1 of
    // these. The OR then adds 7 and 8. Had OR bound first, 7 and 8 would have failed the NOME test
    // and only item 1 would remain.
    QCOMPARE(names, (QStringList{"ITEM 1", "ITEM 7", "ITEM 8"}));
    // The first condition has no connector, just two leading spaces, and INICIADO becomes a LIKE
    // with % at the end. The connector of a later row is written in front of it, and the list "7,
    // 8" loses its space.
    QVERIFY(list->MainTable.sqlText().contains(QStringLiteral("  \"NOME\" LIKE 'ITEM 1%'")));
    QVERIFY(list->MainTable.sqlText().contains(QStringLiteral("OR  \"CODIGO\" IN (7,8)")));
    QCOMPARE(list->MainTable.sql().last(), QStringLiteral("ORDER BY CODIGO"));
    QCOMPARE(list->Q_Criterio_Filtro2.recordCount(), 3);

    // The next run starts with the remembered criteria; removing them all clears the filter.
    int offered = -1;
    // Capturing offered by reference works because trigger() below does not return until the
    // dialog has closed, so the variable is still alive when this runs.
    onFilterDialog([&offered](TF_FiltroGlobal2 *d) {
        offered = d->Q_Criterio.recordCount();
        while (!d->Q_Criterio.isEmpty())
            d->DBNavigator1->trigger(kui::DbNavigator::Delete);
        d->B_OK->click();
    });
    list->Filtro1->trigger();
    QCOMPARE(offered, 3);
    QCOMPARE(list->MainTable.recordCount(), 12);
    // The whole statement must be back, line for line. A condition marker left behind would make
    // it differ from the original.
    QCOMPARE(list->MainTable.sql(), listStatement.split(u'\n'));
    QCOMPARE(list->Q_Criterio_Filtro2.recordCount(), 0);
}

// Each text contains something that has a meaning in SQL or is easily damaged on the way: quotes,
// a comment start, a statement end, a line break, accents. All of it has to stay inside the
// literal.
void TestEntryGrid::filterValuesChangeOnlyTheLiteral_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("apostrophe") << "D'ÁVILA";
    QTest::newRow("comment") << "x' -- comentário";
    QTest::newRow("semicolon") << "x'; delete from TESTE_UI; --";
    QTest::newRow("or 1=1") << "' OR 1=1 OR NOME = '";
    QTest::newRow("line break") << "linha\nOR 1=1";
    QTest::newRow("accents") << "ação ÇÃO";
    QTest::newRow("double quote") << "\"NOME\" = \"NOME\"";
}

void TestEntryGrid::filterValuesChangeOnlyTheLiteral()
{
    QFETCH(QString, typed);
    // One stored row holds the text exactly: the filter must find it and nothing else.
    kdb::Query insert(QStringLiteral("Data_Base"));
    insert.setSql(QStringLiteral("insert into TESTE_UI (CODIGO, NOME) values (99, :n)"));
    // The text is stored through a parameter, so the stored row does not depend on the quoting
    // this test checks.
    insert.setParam(QStringLiteral("n"), typed);
    insert.execSql();
    kui::FormPtr<ItemList> list = kui::makeForm<ItemList>();
    list->show();
    onFilterDialog([typed](TF_FiltroGlobal2 *d) {
        addCriterion(d, "E", "NOME", "IGUAL", typed);
        d->B_OK->click();
    });
    list->B_Filtro->click();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    // The expected literal is built from the trimmed text, as the filter drops outer spaces. None
    // of the data rows has any, so the stored text still matches exactly.
    const QStringList expected = kdb::sqltext::withConditions(
        listStatement.split(u'\n'), {QStringLiteral("  \"NOME\" = ") + kdb::sqltext::textLiteral(typed.trimmed())});
    QCOMPARE(list->MainTable.sql(), expected);
    QCOMPARE(list->MainTable.recordCount(), 1);
    QCOMPARE(list->MainTable.cell(0, 0).toDouble(), 99.0);
    // The twelve items and the inserted one must all still be there, which shows that no part of
    // the typed text ran as a statement.
    QCOMPARE(m_db->stored(QStringLiteral("select count(*) from TESTE_UI")).toInt(), 13);
}

void TestEntryGrid::filterRangeOnADateTakesTheWholeLastDay()
{
    kui::FormPtr<ItemList> list = kui::makeForm<ItemList>();
    list->show();
    onFilterDialog([](TF_FiltroGlobal2 *d) {
        // Equal bounds are the narrowest range possible. If the upper one meant 00:00 of the day,
        // nothing would match, as the first item is at 01:00.
        addCriterion(d, "E", "DATA", "ENTRE", "01/03/2024", "01/03/2024");
        d->B_OK->click();
    });
    list->B_Filtro->click();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    // Items 1 to 12 fall at 01:00 to 12:00 of that day: all of them, not just midnight.
    QCOMPARE(list->MainTable.recordCount(), 12);
}

// The expected message depends on the column: a date column gives the date message, even when it
// is the operator that does not fit, and a number column gives the general one. Messages are
// compared whole, so the unusual order \n\r in the date text has to stay.
void TestEntryGrid::badFilterValuesLeaveTheListAsItWas_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("message");
    const QString invalid = QStringLiteral("Erro no Critério de Seleção!");
    const QString badDate = QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA");
    QTest::newRow("number with an expression") << "VALOR"
                                               << "IGUAL"
                                               << "1 OR 1=1" << invalid;
    QTest::newRow("number with an exponent") << "VALOR"
                                             << "MAIOR"
                                             << "1e3" << invalid;
    QTest::newRow("starts-with on a number") << "CODIGO"
                                             << "INICIADO"
                                             << "1" << invalid;
    QTest::newRow("list element not a number") << "CODIGO"
                                               << "DENTRO"
                                               << "1, 2) OR (1=1" << invalid;
    QTest::newRow("starts-with on a date") << "DATA"
                                           << "INICIADO"
                                           << "01/03/2024" << badDate;
    // This value has the right format but is not a day of the calendar, so checking the pattern
    // alone would let it through.
    QTest::newRow("not a date") << "DATA"
                                << "IGUAL"
                                << "31/02/2024" << badDate;
    // 4001 characters is one more than the longest text accepted, so this tests the limit itself.
    QTest::newRow("longer than any column")
        << "NOME"
        << "IGUAL" << QString(4001, QLatin1Char('x'))
        << "O valor do critério de NOME tem mais de 4000 caracteres: nenhuma coluna guarda um texto tão longo.";
}

void TestEntryGrid::badFilterValuesLeaveTheListAsItWas()
{
    QFETCH(QString, campo);
    QFETCH(QString, operador);
    QFETCH(QString, valor);
    QFETCH(QString, message);
    kui::FormPtr<ItemList> list = kui::makeForm<ItemList>();
    list->show();
    const QStringList before = list->MainTable.sql();
    // The strings are captured by copy because the function runs later, from the dialog's event
    // loop.
    onFilterDialog([=](TF_FiltroGlobal2 *d) {
        addCriterion(d, "E", campo, operador, valor);
        d->B_OK->click();
    });
    list->B_Filtro->click();
    // The message goes through the dialog seam, which records it rather than opening a window that
    // would wait for a click.
    QCOMPARE(m_seam->lastText(), message);
    QCOMPARE(list->MainTable.sql(), before);
    QCOMPARE(list->MainTable.recordCount(), 12);
    // Criteria that could not be applied must not be remembered, or the next dialog would open
    // with the same bad row.
    QCOMPARE(list->Q_Criterio_Filtro2.recordCount(), 0);
}

// The dialog edits its own set of criteria, and they reach Q_Criterio_Filtro2 only on OK. The
// first run gives something to remember, the second tries to change it and is cancelled.
void TestEntryGrid::cancelledFilterKeepsTheRememberedCriteria()
{
    kui::FormPtr<ItemList> list = kui::makeForm<ItemList>();
    list->show();
    onFilterDialog([](TF_FiltroGlobal2 *d) {
        addCriterion(d, "E", "CODIGO", "MENOR", "4");
        d->B_OK->click();
    });
    list->B_Filtro->click();
    // CODIGO below 4 leaves items 1, 2 and 3.
    QCOMPARE(list->MainTable.recordCount(), 3);
    const QStringList filtered = list->MainTable.sql();
    onFilterDialog([](TF_FiltroGlobal2 *d) {
        addCriterion(d, "E", "CODIGO", "MAIOR", "10");
        d->B_Cancela->click();
    });
    list->B_Filtro->click();
    QCOMPARE(list->MainTable.sql(), filtered);
    // The cancelled dialog had two posted criteria, so a count of 1 shows that the second was
    // dropped.
    QCOMPARE(list->Q_Criterio_Filtro2.recordCount(), 1);
    // Closing the form forgets the criteria: the next show starts without them.
    list->close();
    list->show();
    QCOMPARE(list->Q_Criterio_Filtro2.recordCount(), 0);
}

void TestEntryGrid::windowShortcutsActFromAnyControl_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("edit") << "edit";
    QTest::newRow("table view") << "view";
    QTest::newRow("classic grid") << "grid";
}

// The keys are sent to the focused control, not to the form, because that control could take them
// first: a line edit, for example, has its own use for Ctrl+Delete. The form's short-cut has to
// win in all three.
void TestEntryGrid::windowShortcutsActFromAnyControl()
{
    QFETCH(QString, where);
    kui::FormPtr<ItemList> list = kui::makeForm<ItemList>();
    list->show();
    QApplication::setActiveWindow(list.get());
    QVERIFY(QTest::qWaitForWindowActive(list.get()));
    // The casts give the conditional one common type, as the three pointers are of different
    // classes.
    QWidget *target = where == QLatin1String("edit")   ? static_cast<QWidget *>(list->edit)
                      : where == QLatin1String("view") ? static_cast<QWidget *>(list->view)
                                                       : static_cast<QWidget *>(list->grid);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return, Qt::AltModifier);
    QCOMPARE(list->alters, 1);
    QTest::keyClick(target, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(list->deletes, 1);
    // Alt+F4 comes last because it closes the form, and a hidden window receives no more
    // short-cuts.
    QTest::keyClick(target, Qt::Key_F4, Qt::AltModifier);
    QVERIFY(!list->isVisible());
}

void TestEntryGrid::printWithoutGridDoesNothing()
{
    kui::FormPtr<ItemList> list = kui::makeForm<ItemList>();
    list->show();
    list->Imprime1->trigger();
    QVERIFY(m_errors.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
}

// Builds a spreadsheet reference from column and row, so 'A' and 2 give "A2".
QString cellRef(char column, int row)
{
    return QLatin1Char(column) + QString::number(row);
}

// The grid as the user arranged it: a column hidden, another moved first, five rows of a
// filtered statement sorted downwards.
kui::FormPtr<ItemList> arrangedList()
{
    kui::FormPtr<ItemList> list = kui::makeForm<ItemList>();
    // Descending order puts item 5 first and item 1 last, so an export that ignored the
    // statement's order would show at once.
    list->MainTable.setSql(QStringLiteral("select CODIGO, NOME, DATA, VALOR, MOTIVO, ATIVO from TESTE_UI\n"
                                          "where CODIGO <= 5\n/* Clausula ORDER BY */\nORDER BY CODIGO DESC"));
    QList<kui::GridColumn> columns = list->view->columns();
    columns[2].displayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
    columns[3].displayFormat = QStringLiteral("#,##0.0");
    columns[3].caption = QStringLiteral("Valor (R$)");
    list->view->setColumns(columns);
    list->view->setColumnVisible(1, false);
    // moveSection takes visual positions, which still equal the column numbers as nothing has
    // moved yet. VALOR goes to the front, and with NOME hidden the visible order is VALOR, CODIGO,
    // DATA.
    list->view->horizontalHeader()->moveSection(3, 0);
    list->resize(700, 400);
    list->show();
    return list;
}

void TestEntryGrid::exportWritesTheGridAsShown()
{
    kui::FormPtr<ItemList> list = arrangedList();
    const QString path = m_files.filePath(QStringLiteral("itens.xlsx"));
    // The answer to the save dialog has to be set before the export starts, as the seam gives it
    // while the key press is being handled.
    m_seam->chooseSaveFile(path);
    QTest::keyClick(list->edit, Qt::Key_E, Qt::ControlModifier);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));

    // The dialog offered a spreadsheet named after the screen and the day, in the user's home.
    QCOMPARE(m_seam->saveRequests().size(), 1);
    const auto request = m_seam->saveRequests().first();
    // The proposed name is the window title in lower case plus today's date in ISO form, so
    // "Itens" gives "itens-", the date and ".xlsx".
    QCOMPARE(request.fileName,
             QDir(QDir::homePath())
                 .filePath(QStringLiteral("itens-%1.xlsx").arg(QDate::currentDate().toString(Qt::ISODate))));
    QVERIFY(request.filter.contains(QStringLiteral("*.xlsx")) && request.filter.contains(QStringLiteral("*.csv")));
    QVERIFY2(m_seam->lastText().contains(QStringLiteral("5 linhas exportadas")), qPrintable(m_seam->lastText()));

    const SheetFile sheet = readSheet(path);
    QCOMPARE(sheet.name, QStringLiteral("Itens"));
    QCOMPARE(sheet.row(1),
             (QStringList{QStringLiteral("Valor (R$)"), QStringLiteral("CODIGO"), QStringLiteral("DATA")}));
    // Six rows are the header and the five items. The frozen pane of one row and the filter range
    // A1:C6 follow from the same layout.
    QCOMPARE(sheet.rowCount(), 6);
    QCOMPARE(sheet.paneSplit, QStringLiteral("1"));
    QCOMPARE(sheet.autoFilter, QStringLiteral("A1:C6"));
    // Spreadsheets store a date as a count of days from 30 December 1899, which makes 1 March 2024
    // day 45352. The time of day is the fraction.
    const int march1 = int(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 1)));
    for (int row = 2; row <= 6; ++row) {
        // Items run downwards from row 2: row 2 holds item 5 and row 6 holds item 1.
        const int code = 7 - row;
        const auto at = [row](char column) { return cellRef(column, row); };
        QCOMPARE(sheet.cell(at('A')).type, QString()); // numbers, not texts
        QCOMPARE(sheet.cell(at('A')).value.toDouble(), code * 1000.5);
        QCOMPARE(sheet.cell(at('A')).format, QStringLiteral("#,##0.0"));
        QCOMPARE(sheet.cell(at('B')).value.toInt(), code);
        // Item 5 is at 05:00, so its cell holds 45352 + 5/24, about 45352.2083. The tolerance is
        // under a tenth of a second and allows for rounding of the stored number.
        QVERIFY(qAbs(sheet.cell(at('C')).value.toDouble() - (march1 + code / 24.0)) < 1e-6);
        // The grid writes minutes as nn, but a spreadsheet uses mm, so the format has to be
        // translated rather than copied.
        QCOMPARE(sheet.cell(at('C')).format, QStringLiteral("dd/mm/yyyy hh:mm"));
    }
    // The widths follow the grid's.
    QVERIFY(sheet.widths.value(1) > 0);
    // The export must leave no other file beside its result. As the folder is shared by the whole
    // run, a case placed earlier that writes directly into it would break this check.
    QCOMPARE(filesIn(m_files.path()), QStringList{QStringLiteral("itens.xlsx")});
}

void TestEntryGrid::exportRemembersTheFolderAndTheType()
{
    kui::FormPtr<ItemList> list = arrangedList();
    const QString folder = m_files.filePath(QStringLiteral("planilhas"));
    QVERIFY(QDir().mkpath(folder));
    m_seam->chooseSaveFile(folder + QStringLiteral("/itens.csv"));
    list->Exporta1->trigger();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    bool bom = false;
    const QList<QStringList> rows = readCsv(folder + QStringLiteral("/itens.csv"), QLatin1Char(';'), &bom);
    QVERIFY(bom);
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows.at(0), (QStringList{QStringLiteral("Valor (R$)"), QStringLiteral("CODIGO"), QStringLiteral("DATA")}));
    // Numbers keep their plain value with a decimal comma, 5002,5, without the thousands separator
    // of the grid's format; dates are written as the grid shows them. The comma is why the fields
    // are separated by semicolons.
    QCOMPARE(rows.at(1),
             (QStringList{QStringLiteral("5002,5"), QStringLiteral("5"), QStringLiteral("01/03/2024 05:00")}));

    // The next export starts in that folder with that type; a name typed without an extension
    // takes the type's.
    m_seam->chooseSaveFile(folder + QStringLiteral("/sem-extensao"));
    list->B_Exporta->click();
    const auto request = m_seam->saveRequests().last();
    QCOMPARE(QFileInfo(request.fileName).absolutePath(), folder);
    QVERIFY(request.fileName.endsWith(QStringLiteral(".csv")));
    QVERIFY(request.selectedFilter.contains(QStringLiteral("*.csv")));
    QCOMPARE(readCsv(folder + QStringLiteral("/sem-extensao.csv"), QLatin1Char(';')).size(), 6);

    // Cancelling the dialog writes nothing and says nothing.
    const int messages = int(m_seam->messages().size());
    // An empty path is how the seam plays a cancelled dialog.
    m_seam->chooseSaveFile(QString());
    list->B_Exporta->click();
    QCOMPARE(m_seam->messages().size(), messages);
    // The two files are itens.csv and sem-extensao.csv, so the cancelled export added none.
    QCOMPARE(filesIn(folder).size(), 2);
}

// The parent folder of this path does not exist and must not be created. The failure is told to
// the user in one error message and does not reach the error handler.
void TestEntryGrid::exportThatCannotBeWrittenSaysSo()
{
    kui::FormPtr<ItemList> list = arrangedList();
    const QString path = m_files.filePath(QStringLiteral("nao-existe/itens.xlsx"));
    m_seam->chooseSaveFile(path);
    list->B_Exporta->click();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
    QCOMPARE(m_seam->messages().size(), 1);
    QCOMPARE(m_seam->messages().first().icon, kui::MessageIcon::Error);
    QVERIFY2(m_seam->lastText().contains(QStringLiteral("itens.xlsx")) &&
                 m_seam->lastText().contains(QStringLiteral("a pasta não existe")),
             qPrintable(m_seam->lastText()));
    QVERIFY(!QFileInfo::exists(path));

    // In the user's language.
    auto &dispatcher = kui::TranslationDispatcher::instance();
    // The dispatcher is shared by the whole process, and a failing check returns early. The guard
    // restores Portuguese on every way out, so later cases still find the texts they expect.
    const auto portuguese = qScopeGuard([&] { dispatcher.setActiveLanguage(kui::TranslationDispatcher::Portuguese); });
    dispatcher.setActiveLanguage(kui::TranslationDispatcher::English);
    m_seam->chooseSaveFile(path);
    list->B_Exporta->click();
    QVERIFY2(m_seam->lastText().startsWith(QStringLiteral("Could not write the file")) &&
                 m_seam->lastText().contains(QStringLiteral("the folder does not exist")),
             qPrintable(m_seam->lastText()));
}

void TestEntryGrid::criterionRowDefaultsAndOperatorRules()
{
    kui::FormPtr<ItemList> list = kui::makeForm<ItemList>();
    list->show();
    bool reached = false;
    onFilterDialog([&reached](TF_FiltroGlobal2 *d) {
        // A failing check returns from this lambda alone. The guard then still closes the dialog;
        // without it the click that opened the dialog would not return and the run would hang.
        const auto closeDialog = qScopeGuard([d] { d->B_Cancela->click(); });
        // A new row: "E", "IGUAL" and the first column of the list.
        d->DBNavigator1->trigger(kui::DbNavigator::Insert);
        kdb::Query &q = d->Q_Criterio;
        QCOMPARE(q.fieldByName(QStringLiteral("CONECTOR")).asString(), QStringLiteral("E"));
        QCOMPARE(q.fieldByName(QStringLiteral("OPERADOR")).asString(), QStringLiteral("IGUAL"));
        QCOMPARE(q.fieldByName(QStringLiteral("CAMPO")).asString(), QStringLiteral("CODIGO"));
        const TF_FiltroGlobal2::CriterionPanel &row = d->panels().front();
        q.fieldByName(QStringLiteral("VALOR1")).setValue(kdb::Value(QStringLiteral("1")));
        q.fieldByName(QStringLiteral("VALOR2")).setValue(kdb::Value(QStringLiteral("9")));
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user. The signal is emitted by hand so that the operator's rules run.
        const auto choose = [&row](const char *op) {
            row.DBComboBox2->setCurrentIndex(row.DBComboBox2->findText(QString::fromLatin1(op)));
            emit row.DBComboBox2->activated(row.DBComboBox2->currentIndex());
        };
        // Any operator but "ENTRE" empties the second value only, and locks its edit.
        choose("MAIOR");
        QCOMPARE(q.fieldByName(QStringLiteral("VALOR1")).asString(), QStringLiteral("1"));
        QVERIFY(q.fieldByName(QStringLiteral("VALOR2")).isNull());
        // The edit is clicked before its state is read, as a user would enter it, so the lock is
        // checked at the moment it matters.
        QTest::mouseClick(row.DBEdit2, Qt::LeftButton);
        QVERIFY(row.DBEdit2->isReadOnly());
        // "NULO" empties both and locks the first value.
        choose("NULO");
        // VALOR1 still held "1" here, as MAIOR left it alone, so this shows that NULO is what
        // emptied it.
        QVERIFY(q.fieldByName(QStringLiteral("VALOR1")).isNull());
        QTest::mouseClick(row.DBEdit1, Qt::LeftButton);
        QVERIFY(row.DBEdit1->isReadOnly());
        // "ENTRE" opens the second value.
        choose("ENTRE");
        QTest::mouseClick(row.DBEdit2, Qt::LeftButton);
        QVERIFY(!row.DBEdit2->isReadOnly());
        reached = true;
    });
    list->B_Filtro->click();
    // Stays false if a check inside the dialog failed or the dialog did not come up, so such a
    // case cannot pass unnoticed.
    QVERIFY(reached);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n')));
}

// An error of the show sequence reaches the code that shows the form, as the database
// gave it, and no window is left open.
void TestEntryGrid::showErrorsReachTheCaller_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("modal");
    QTest::newRow("list of a missing table, modal") << "list" << true;
    QTest::newRow("list of a missing table, modeless") << "list" << false;
    // Keep this row last: it closes the shared connection and redirects it, and the init of a
    // later row would set the rights through it.
    QTest::newRow("rights, the connection gone, modal") << "rights" << true;
}

void TestEntryGrid::showErrorsReachTheCaller()
{
    QFETCH(QString, failing);
    QFETCH(bool, modal);
    QTemporaryDir dir;
    // Nothing creates this file, and its path is unique to the run. Finding it in the error text
    // shows that the error came from the redirected connection.
    const QString gone = dir.filePath(QStringLiteral("sumiu.db"));
    kui::FormPtr<ItemList> list = kui::makeForm<ItemList>();
    if (failing == QLatin1String("list")) {
        list->MainTable.setSql(QStringLiteral("select CODIGO, NOME from TABELA_QUE_NAO_EXISTE"));
    } else {
        // The connection goes while the show sequence lets pending events run, after the
        // criteria and before the rights.
        QTimer::singleShot(0, list.get(), [&] {
            m_db->database().close();
            m_db->database().setParams({QStringLiteral("SERVER NAME=") + gone});
        });
    }
    // Should the form open all the same, it is closed again so that the test goes on.
    bool opened = false;
    // A modal form that opened by mistake would block showModal, and with it the test. The timer
    // keeps checking because the moment of opening is not known beforehand, and it runs inside the
    // form's own event loop.
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, list.get(), [&] {
        // For a modal show, being visible is not enough: the form must also be the active modal
        // widget, so that done() ends the loop that is really waiting.
        if (list->isVisible() && (!modal || QApplication::activeModalWidget() == list.get())) {
            opened = true;
            list->done(kui::mrCancel);
        }
    });
    closer.start();
    QString error;
    try {
        // The result of showModal is cast to void so that both branches of the conditional have
        // the same type.
        modal ? void(list->showModal()) : list->showModeless();
    } catch (const kdb::Error &e) {
        error = e.message();
    }
    // Lets events still queued run before the checks, so that a window opened late, or an error
    // raised late, is noticed.
    QCoreApplication::processEvents();
    closer.stop();
    // The comparison ignores case because a database may report a table name in another case than
    // the statement used.
    QVERIFY2(error.contains(failing == QLatin1String("list") ? QStringLiteral("TABELA_QUE_NAO_EXISTE") : gone,
                            Qt::CaseInsensitive),
             qPrintable(error));
    QVERIFY(!opened);
    QVERIFY(!list->isVisible());
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(u'\n'))); // not swallowed on the way
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestEntryGrid)
#include "tst_entry_grid.moc"
