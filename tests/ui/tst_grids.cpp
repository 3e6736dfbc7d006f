/*
 * Runs the table model, the classic grid and the banded view over a live query on a test database
 * and checks what they show and what they write back. Data flows from the database through the
 * query and the data source to the model and grid; clicks and edits go back the same way to the
 * query's current record. Every test gets a new chain of these objects with thirty items, built
 * before it and taken down in reverse order after it. Posted changes stay in the query's memory,
 * so reading the rows again brings back the database's values. Tests that click or look at pixels
 * wait until the view is exposed.
 */
#include "tests/support/TestDatabase.h"

#include "db/DbError.h"

#include "ui/DataSource.h"
#include "ui/DbGrid.h"
#include "ui/DbTableView.h"
#include "ui/Guard.h"
#include "ui/GridHeaderView.h"
#include "ui/Look.h"
#include "ui/QueryTableModel.h"
#include "ui/testing/RecordingDialogSeam.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

// The grids over a real query: the model, the classic grid and the banded table view.
class TestGrids : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modelReadsCellsWithFormats();
    void singleRowChangeUpdatesOneRow();
    void gridFollowsQueryBothWays();
    void classicGridColumnsTitlesAndSelectedColumn();
    void classicGridEditsUnlessReadOnly();
    void refusedGridEditReachesTheHandlerNotQt();
    void headerClickRunsHandlerThenTurnsIndicator();
    void bandsStandOverTheirColumns();
    void columnsFillTheWidth();
    void columnsFollowTheirValues();
    void rowColoursAndCustomDrawing();
    void emptyViewShowsNotice();
    void checkBoxColumnTogglesInMemory();

private:
    QList<kui::GridColumn> listColumns() const;

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<kdb::Query> m_items;
    std::unique_ptr<kui::DataSource> m_source;
    std::unique_ptr<kui::RecordingDialogSeam> m_seam;
};

// Qt Test calls this before each test function, so hooks, formats and edits left on the query by
// one test do not reach the next. The seam comes first, in place before anything could report a
// message.
void TestGrids::init()
{
    m_seam = std::make_unique<kui::RecordingDialogSeam>();
    m_db = std::make_unique<TestDatabase>();
    m_db->addItems(30);
    m_items = m_db->openItems();
    // The data source gets a bare pointer and does not own the query, so m_items must outlive
    // m_source.
    m_source = std::make_unique<kui::DataSource>(m_items.get());
}

void TestGrids::cleanup()
{
    // Reverse order of init(): the source points at the query, and the query was opened from the
    // database.
    m_source.reset();
    m_items.reset();
    m_db.reset();
    m_seam.reset();
}

namespace {

// The texts are read as UTF-8 because captions such as "Código" are not plain ASCII. An empty
// format leaves the choice to the field's own display format.
kui::GridColumn column(const char *name, const char *field, const char *caption, int width, const char *format = "")
{
    kui::GridColumn c;
    c.name = QString::fromUtf8(name);
    c.fieldName = QString::fromUtf8(field);
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    c.displayFormat = QString::fromUtf8(format);
    return c;
}

} // namespace

// Four columns in an order that differs from the query's: CODIGO is the query's first field but
// the last column here. The first three keep band 0 and their widths add up to 340; CODIGO stands
// in band 1 with 60. The bands and width tests count on these numbers.
QList<kui::GridColumn> TestGrids::listColumns() const
{
    kui::GridColumn nome = column("colNome", "NOME", "Nome", 120);
    kui::GridColumn data = column("colData", "DATA", "Data", 130, "dd/mm/yyyy hh:mm");
    kui::GridColumn valor = column("colValor", "VALOR", "Valor", 90);
    kui::GridColumn codigo = column("colCodigo", "CODIGO", "Código", 60);
    codigo.band = 1;
    // All four start as ascending, although a click later leaves the indicator on one column. The
    // header click test relies on this start. The loop changes the local objects before they are
    // copied into the list.
    for (kui::GridColumn *c : {&nome, &data, &valor, &codigo})
        c->sortOrder = kui::SortIndicator::Ascending;
    return {nome, data, valor, codigo};
}

void TestGrids::modelReadsCellsWithFormats()
{
    m_items->fieldByName(QStringLiteral("VALOR")).displayFormat = QStringLiteral("##,###,##0.0");
    kui::QueryTableModel model;
    model.setDataSource(m_source.get());
    model.setColumns(listColumns());
    QCOMPARE(model.rowCount(), 30);
    QCOMPARE(model.columnCount(), 4);
    // Rows count from zero and items from one, so row 1 is ITEM 2 and row 29 is the thirtieth.
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("ITEM 2"));
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("01/03/2024 02:00"));
    // The VALOR column has no format of its own, so the one set on the field applies. The date
    // above uses the format of its column.
    QCOMPARE(model.index(29, 2).data().toString(), QStringLiteral("30.015,0"));
    QCOMPARE(model.index(29, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Código"));
    // Maps a column to its place among the query's fields: column 3 is CODIGO, field 0.
    QCOMPARE(model.fieldIndex(3), 0);
}

void TestGrids::singleRowChangeUpdatesOneRow()
{
    kui::QueryTableModel model;
    model.setDataSource(m_source.get());
    model.setColumns(listColumns());
    // The spies start after the set-up, so resets caused by setting the source and the columns are
    // not counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    m_items->moveTo(7);
    m_items->edit();
    m_items->fieldByName(QStringLiteral("NOME")).setValue(kdb::Value(QStringLiteral("OITAVO")));
    // The model reads the record being edited, so the new text shows before it is posted.
    QCOMPARE(model.index(7, 0).data().toString(), QStringLiteral("OITAVO"));
    m_items->post();
    QCOMPARE(resets.size(), 0);
    QVERIFY(!changed.isEmpty());
    for (const QList<QVariant> &signal : changed) {
        // The first two arguments of dataChanged are the top left and bottom right cells. Both
        // must lie in row 7, or a single edit would repaint other rows.
        QCOMPARE(signal[0].toModelIndex().row(), 7);
        QCOMPARE(signal[1].toModelIndex().row(), 7);
    }
    // Reading again replaces all rows, so here a reset is right. The posted name was held in
    // memory, not stored, and ITEM 8 comes back.
    m_items->refresh();
    QVERIFY(!resets.isEmpty());
    QCOMPARE(model.index(7, 0).data().toString(), QStringLiteral("ITEM 8"));
}

void TestGrids::gridFollowsQueryBothWays()
{
    kui::DbTableView view;
    view.setDataSource(m_source.get());
    view.setColumns(listColumns());
    view.resize(500, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.focusedRow(), 0);
    m_items->moveTo(25);
    QCOMPARE(view.focusedRow(), 25);
    // Thirty rows do not fit in 300 pixels of height, so focusing row 25 has to scroll the view.
    QVERIFY(view.verticalScrollBar()->value() > 0);
    // Row 3 must be inside the viewport for the click to land on it, so the scrolling above is
    // undone first.
    view.scrollToTop();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(3, 0)).center());
    QCOMPARE(m_items->recNo(), 3);

    // A record that cannot post keeps the grid on it.
    m_items->beforePost = [](kdb::Query &) { throw kdb::UsageError(QStringLiteral("Registro inválido")); };
    m_items->edit();
    // Leaving a record in edit posts it first. The hook throws, so the query stays on row 3, the
    // grid has to take its focus back there, and the message ends in the seam instead of a dialog.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(5, 0)).center());
    QCOMPARE(m_items->recNo(), 3);
    QCOMPARE(view.focusedRow(), 3);
    QCOMPARE(m_seam->lastText(), QStringLiteral("Registro inválido"));
    m_items->beforePost = {};
    // The hook is removed and the edit dropped, so the test ends without a record waiting to be
    // posted.
    m_items->cancel();
}

void TestGrids::classicGridColumnsTitlesAndSelectedColumn()
{
    m_items->fieldByName(QStringLiteral("NOME")).displayLabel = QStringLiteral("Nome do item");
    m_items->fieldByName(QStringLiteral("MOTIVO")).visible = false;
    kui::DbGrid grid;
    grid.setDataSource(m_source.get());
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // No columns are set, so the grid makes them from the query's fields. The hidden MOTIVO still
    // counts as a column, giving 6, while fieldCount() counts the visible ones, giving 5.
    QCOMPARE(grid.columnCount(), 6);
    QCOMPARE(grid.column(1).caption, QStringLiteral("Nome do item"));
    QCOMPARE(grid.fieldCount(), 5);
    QSignalSpy titles(&grid, &kui::DbGrid::titleClicked);
    // Five pixels into the section, to stay clear of its edge. The signal must then carry column
    // 2.
    const int x = grid.titles()->sectionViewportPosition(2) + 5;
    QTest::mouseClick(grid.titles()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    QCOMPARE(titles.size(), 1);
    QCOMPARE(titles.front().front().toInt(), 2);

    // The selected index counts visible columns. Index 4 is column 5 because the hidden MOTIVO
    // lies before it. Hiding column 0 as well lowers the index to 3, though the same column stays
    // selected.
    grid.setSelectedIndex(4);
    QCOMPARE(grid.selectedIndex(), 4);
    QCOMPARE(grid.currentIndex().column(), 5);
    grid.setColumnVisible(0, false);
    QCOMPARE(grid.fieldCount(), 4);
    QCOMPARE(grid.selectedIndex(), 3);
}

void TestGrids::classicGridEditsUnlessReadOnly()
{
    kui::DbGrid grid;
    grid.setDataSource(m_source.get());
    const QModelIndex nome = grid.model()->index(2, 1);
    QVERIFY(grid.model()->flags(nome) & Qt::ItemIsEditable);
    // An edit through the model first brings the query to the row of the cell, then puts it into
    // edit and writes the field. The query starts on row 0, so recNo() of 2 proves the move.
    QVERIFY(grid.model()->setData(nome, QStringLiteral("EDITADO")));
    QCOMPARE(m_items->recNo(), 2);
    QCOMPARE(m_items->state(), kdb::DataSetState::Edit);
    QCOMPARE(m_items->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("EDITADO"));
    m_items->cancel();
    grid.setReadOnly(true);
    QVERIFY(!(grid.model()->flags(nome) & Qt::ItemIsEditable));
    // The read-only state is kept by the model too and not just by the edit triggers, so a direct
    // setData() is refused as well.
    QVERIFY(!grid.model()->setData(nome, QStringLiteral("OUTRO")));
    QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestGrids::refusedGridEditReachesTheHandlerNotQt()
{
    QStringList handled;
    kui::setErrorHandler([&](QObject *, const std::exception &e) { handled << QString::fromUtf8(e.what()); });
    // The error handler is global and refers to a local list. The guard is declared after the
    // list, so it removes the handler before the list goes, even when a failed check leaves the
    // test early.
    const auto restore = qScopeGuard([] { kui::setErrorHandler({}); });
    m_items->beforeEdit = [](kdb::Query &) { throw std::runtime_error("registro bloqueado"); };
    kui::DbGrid grid;
    grid.setDataSource(m_source.get());
    // The exception from the hook must stop inside setData(), since Qt does not support exceptions
    // passing through its event handling. The caller sees false, and the handler gets the text.
    QVERIFY(!grid.model()->setData(grid.model()->index(3, 1), QStringLiteral("EDITADO")));
    QCOMPARE(handled, QStringList{QStringLiteral("registro bloqueado")});
    QCOMPARE(m_items->state(), kdb::DataSetState::Browse);
    // A silent abort from the same place shows nothing.
    m_items->beforeEdit = [](kdb::Query &) { kui::abortSilently(); };
    QVERIFY(!grid.model()->setData(grid.model()->index(3, 1), QStringLiteral("EDITADO")));
    QCOMPARE(handled.size(), 1);
}

void TestGrids::headerClickRunsHandlerThenTurnsIndicator()
{
    kui::DbTableView view;
    view.setDataSource(m_source.get());
    view.setColumns(listColumns());
    view.resize(600, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QList<kui::SortIndicator> seen;
    // The handler records the order it finds, which shows that it runs before the indicator is
    // turned.
    view.onColumnHeaderClick = [&](kui::DbTableView *v, int column) { seen << v->sortOrder(column); };
    auto click = [&](int column) {
        const int x = view.titles()->sectionViewportPosition(column) + 5;
        QTest::mouseClick(view.titles()->viewport(), Qt::LeftButton, {}, QPoint(x, view.titles()->height() - 5));
    };
    // Column 0 goes from ascending to descending, and the other columns lose their indicator. The
    // second click on it turns it back to ascending.
    click(0);
    QCOMPARE(view.sortOrder(0), kui::SortIndicator::Descending);
    QCOMPARE(view.sortOrder(1), kui::SortIndicator::None);
    click(0);
    QCOMPARE(view.sortOrder(0), kui::SortIndicator::Ascending);
    // Column 2 was cleared by the first click, so the handler sees None here, and a column without
    // an order starts with ascending.
    click(2);
    QCOMPARE(view.sortOrder(2), kui::SortIndicator::Ascending);
    QCOMPARE(view.sortOrder(0), kui::SortIndicator::None);
    QCOMPARE(seen, (QList<kui::SortIndicator>{kui::SortIndicator::Ascending, kui::SortIndicator::Descending,
                                              kui::SortIndicator::None}));
}

void TestGrids::bandsStandOverTheirColumns()
{
    kui::DbTableView view;
    view.setDataSource(m_source.get());
    view.setColumns(listColumns());
    // Measured before any band is set, as the height of one title row. With bands the header must
    // be exactly twice as high.
    const int oneRow = view.titles()->sizeHint().height();
    view.setBands({{QString(), 340}, {QStringLiteral("Criação"), 60}});
    view.resize(600, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.titles()->height(), 2 * oneRow);
    // A band is as wide as the columns under it together, so the sum is taken from the current
    // column widths and not from the 340 given above.
    QCOMPARE(view.bandWidth(0), view.columnWidth(0) + view.columnWidth(1) + view.columnWidth(2));
    QCOMPARE(view.bandWidth(1), view.columnWidth(3));
    // Three pixels from the top lies in the band row, above the title of column 3.
    const QPoint overCodigo(view.titles()->sectionViewportPosition(3) + 5, 3);
    QCOMPARE(view.titles()->bandAt(overCodigo), 1);
    // The band row is a caption: clicking it sorts nothing.
    int clicks = 0;
    view.onColumnHeaderClick = [&](kui::DbTableView *, int) { ++clicks; };
    QTest::mouseClick(view.titles()->viewport(), Qt::LeftButton, {}, overCodigo);
    QCOMPARE(clicks, 0);
}

void TestGrids::columnsFillTheWidth()
{
    kui::DbTableView view;
    view.setDataSource(m_source.get());
    view.setColumns(listColumns());
    view.setColumnAutoWidth(true);
    view.resize(800, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    int total = 0;
    for (int c = 0; c < 4; ++c)
        total += view.columnWidth(c);
    // The widths must add up to the viewport exactly. Pixels lost by rounding each share have to
    // go to some column, or a gap or a scroll bar would appear.
    QCOMPARE(total, view.viewport()->width());
    // Proportions follow the design widths (120 : 60).
    QVERIFY2(qAbs(view.columnWidth(0) - 2 * view.columnWidth(3)) <= 4,
             qPrintable(QStringLiteral("%1 %2").arg(view.columnWidth(0)).arg(view.columnWidth(3))));
    view.resize(500, 300);
    QApplication::processEvents();
    total = 0;
    for (int c = 0; c < 4; ++c)
        total += view.columnWidth(c);
    QCOMPARE(total, view.viewport()->width());
}

// A column is as wide as its longest value: rows read while the view is hidden count once it
// shows (the first time or again), a new size keeps them, and rows read again are measured
// again.
void TestGrids::columnsFollowTheirValues()
{
    const QString longName =
        QStringLiteral("ITEM DE NOME COMPRIDO, BEM MAIS LARGO DO QUE A PARTE DA LARGURA DA COLUNA");
    m_db->addItem(31, longName, 1);
    kui::DbTableView view;
    view.setDataSource(m_source.get());
    view.setColumns(listColumns());
    view.setColumnAutoWidth(true);
    view.resize(800, 300);
    // The view was set up before this read and has not been shown yet, so the long name arrives
    // while it is hidden.
    m_items->refresh();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Measured with the view's own font, and rounded up because the text width can be a fraction
    // of a pixel.
    const int longWidth = qCeil(QFontMetricsF(view.font()).horizontalAdvance(longName));
    QVERIFY2(view.columnWidth(0) >= longWidth, qPrintable(QString::number(view.columnWidth(0))));
    view.resize(700, 300);
    QApplication::processEvents();
    QVERIFY2(view.columnWidth(0) >= longWidth, qPrintable(QString::number(view.columnWidth(0))));
    // The row is deleted straight in the database, so the view learns of it only through the
    // refresh that follows.
    m_db->exec(QStringLiteral("DELETE FROM TESTE_UI WHERE CODIGO = 31"));
    m_items->refresh();
    QApplication::processEvents();
    QVERIFY2(view.columnWidth(0) < longWidth, qPrintable(QString::number(view.columnWidth(0))));
    // Shown again at the same size after reading the long name while hidden.
    view.hide();
    m_db->addItem(31, longName, 1);
    m_items->refresh();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY2(view.columnWidth(0) >= longWidth, qPrintable(QString::number(view.columnWidth(0))));
}

void TestGrids::rowColoursAndCustomDrawing()
{
    kui::DbTableView view;
    view.setDataSource(m_source.get());
    view.setColumns(listColumns());
    view.resize(600, 300);
    view.onCustomDrawCell = [](kui::CellDrawInfo &cell) {
        // Row 3 is coloured only while it is not selected, so the selection colour would win
        // there. The test keeps the selection on row 1.
        if (cell.row == 3 && !cell.selected) {
            cell.textColor = Qt::red;
            cell.background = Qt::yellow;
        }
    };
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    m_items->moveTo(1);
    const QImage image = view.grab().toImage();
    // Samples a point two pixels in from the right and top edges of the first column's cell, to
    // meet the background and not the letters. The image covers the whole view with its header, so
    // the point is mapped from the viewport to the view.
    auto pixelOfRow = [&](int row) {
        const QRect r = view.visualRect(view.model()->index(row, 0));
        return image.pixelColor(view.viewport()->mapTo(&view, QPoint(r.right() - 2, r.top() + 2)));
    };
    QCOMPARE(pixelOfRow(0), kui::look::gridEvenRow);
    QCOMPARE(pixelOfRow(1), kui::look::gridSelection);
    QCOMPARE(pixelOfRow(2), kui::look::gridEvenRow);
    QCOMPARE(pixelOfRow(3), QColor(Qt::yellow));
    QCOMPARE(pixelOfRow(4), kui::look::gridEvenRow);
    // Row 5 is the one that shows the odd colour: row 1 is selected and row 3 is drawn by the
    // handler.
    QCOMPARE(pixelOfRow(5), kui::look::gridOddRow);
    const QPoint inHeader =
        view.titles()->mapTo(&view, QPoint(view.titles()->sectionViewportPosition(1) + 3, view.titles()->height() / 2));
    QCOMPARE(image.pixelColor(inHeader), kui::look::gridHeader);
}

void TestGrids::emptyViewShowsNotice()
{
    m_items->close();
    // The condition is false for all rows, so the query opens with its fields but no records. The
    // SQL is changed between close() and open().
    m_items->setSql(QStringLiteral("SELECT CODIGO, NOME, DATA, VALOR FROM TESTE_UI WHERE 1 = 0"));
    m_items->open();
    kui::DbTableView view;
    view.setDataSource(m_source.get());
    view.setColumns(listColumns());
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.model()->rowCount(), 0);
    const QImage image = view.viewport()->grab().toImage();
    int ink = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
    QVERIFY(ink > 20);
}

void TestGrids::checkBoxColumnTogglesInMemory()
{
    kui::GridColumn sel = column("grdColunSelecionado", "ATIVO", "Sel", 41);
    sel.checkBox = true;
    kui::DbTableView view;
    view.setDataSource(m_source.get());
    view.setColumns({sel, column("colNome", "NOME", "Nome", 120)});
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The view is read-only, yet its check box column still answers to clicks, as the steps below
    // show.
    QVERIFY(view.isReadOnly());
    QCOMPARE(view.model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(view.model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // A check box cell gives no display text, so the stored 0 or 1 is not drawn beside the box.
    QCOMPARE(view.model()->index(1, 0).data(Qt::DisplayRole), QVariant());

    QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
    // Changing a caption must not reset the model; the spy set just above is checked at the end of
    // the test.
    view.setColumnCaption(0, QString());
    QCOMPARE(view.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString());

    // The query is on row 0, so this one click has to move it to row 1 and toggle the box there.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(1, 0)).center());
    QCOMPARE(m_items->recNo(), 1);
    // Back in browse means that the toggle has already been posted. It stays among the pending
    // updates, and the database still holds 0 for CODIGO 2, which is row 1.
    QCOMPARE(m_items->state(), kdb::DataSetState::Browse);
    QCOMPARE(m_items->fieldByName(QStringLiteral("ATIVO")).asString(), QStringLiteral("1"));
    QCOMPARE(view.model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(m_items->updatesPending());
    QCOMPARE(m_db->stored(QStringLiteral("SELECT ATIVO FROM TESTE_UI WHERE CODIGO = 2")).toInt(), 0);
    // A click on the name in the same row must leave the box as it is.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(1, 1)).center());
    QCOMPARE(m_items->fieldByName(QStringLiteral("ATIVO")).asString(), QStringLiteral("1"));
    QCOMPARE(resets.size(), 0);
}

QTEST_MAIN(TestGrids)
#include "tst_grids.moc"
