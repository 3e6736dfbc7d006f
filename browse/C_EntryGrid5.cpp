/*
 * Builds a list window: a toolbar and popup menu around one main query with cached updates, plus a
 * second query that remembers the filter criteria. Showing it opens the criteria, reads the user's
 * rights, opens the list and sets the button states; the main query's open, post and delete events
 * set those states again. Menu items act by clicking the matching button, so both share one
 * handler. Sorting rewrites the query's SQL and reopens it, while filter, print and export hand
 * the query or its grid to other forms. The handlers for new, alter and delete are empty here.
 */
#include "browse/C_EntryGrid5.h"

#include "browse/UserRights.h"
#include "framework/EnterKeyRule.h"
#include "framework/ToolBarStrip.h"
#include "reports/TF_Listagem5.h"
#include "search/TF_FiltroGlobal2.h"

#include "db/SqlText.h"
#include "ui/DataSource.h"
#include "ui/DbGrid.h"
#include "ui/DbTableView.h"
#include "ui/ExportToFile.h"
#include "ui/Guard.h"
#include "ui/Look.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"
#include "ui/WaitCursor.h"

#include <QApplication>
#include <QScopeGuard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The name set here is the only label the button has until translateTexts gives it a caption and a
// hint.
kui::SpeedButton *toolButton(kui::ToolBar *bar, const char *name)
{
    auto *b = new kui::SpeedButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    bar->addButton(b);
    return b;
}

} // namespace

// The order of the build steps matters: connectHandlers and translateTexts use the button and menu
// pointers directly, so both builders must have run first.
TF_EntryGrid5::TF_EntryGrid5(QWidget *parent)
    : kui::Form(parent), MainTable(QStringLiteral("Data_Base")), Q_Criterio_Filtro2(QStringLiteral("Data_base"))
{
    setCentredOnScreen(true);
    setObjectName(QStringLiteral("F_EntryGrid5"));
    kui::look::applyFormLook(this, Qt::black);
    MainTable.setObjectName(QStringLiteral("MainTable"));
    // The record-editing form relies on this: its save applies the updates held in the cache, and
    // its question about unsaved changes is skipped for a query without cached updates.
    MainTable.setCachedUpdates(true);
    MainTable.setUpdateObject(&UPD_MainTable);
    DS_MainTable = new kui::DataSource(&MainTable, this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    Q_Criterio_Filtro2.setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    TF_FiltroGlobal2::setUpCriteriaTable(Q_Criterio_Filtro2, Upd_Criterio);

    // Must exist before buildToolBar, which adds its panel to it.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    buildToolBar();
    buildMenu();
    connectHandlers();
    translateTexts();
    setClientSize(619, 323);
}

TF_EntryGrid5::~TF_EntryGrid5() = default;

void TF_EntryGrid5::buildToolBar()
{
    Template_Panel1 = new QWidget(this);
    Template_Panel1->setObjectName(QStringLiteral("Template_Panel1"));
    Template_Panel1->setFixedHeight(41);
    const ToolBarStrip strip = ToolBarStrip::build(Template_Panel1);
    Panel_ToolBar = strip.Panel_ToolBar;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;
    Bevel_Panel = strip.Bevel_Panel;
    auto *strip4 = new QVBoxLayout(Template_Panel1);
    // The 4 pixels at the bottom come out of the panel's fixed height of 41, which leaves 37 for
    // the strip.
    strip4->setContentsMargins(0, 0, 0, 4);
    strip4->addWidget(Panel_ToolBar);
    m_layout->addWidget(Template_Panel1);

    Template_Separator1 = ToolBar1->addSeparator(QStringLiteral("Template_Separator1"), 5);
    B_Novo = toolButton(ToolBar1, "B_Novo");
    B_Altera = toolButton(ToolBar1, "B_Altera");
    B_Exclui = toolButton(ToolBar1, "B_Exclui");
    Template_Separator2 = ToolBar1->addDivider(QStringLiteral("Template_Separator2"), 8);
    B_Localiza = toolButton(ToolBar1, "B_Localiza");
    B_Pesquisa_Principal = toolButton(ToolBar1, "B_Pesquisa_Principal");
    // Starts hidden and gets no click handler in connectHandlers, though translateTexts still
    // captions it. Ativa_Desativa_Botoes leaves it alone.
    B_Pesquisa_Principal->hide();
    B_Filtro = toolButton(ToolBar1, "B_Filtro");
    B_Print = toolButton(ToolBar1, "B_Print");
    B_Exporta = toolButton(ToolBar1, "B_Exporta");
    Template_Separator3 = ToolBar1->addDivider(QStringLiteral("Template_Separator3"), 8);
    B_Sair = toolButton(ToolBar1, "B_Sair");
}

void TF_EntryGrid5::buildMenu()
{
    PopupMenu1 = new kui::PopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The items are created with an empty text and only get their captions in translateTexts; the
    // shortcuts are fixed here.
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QString(), QKeySequence(Qt::Key_Insert));
    Altera1 = PopupMenu1->addItem(QStringLiteral("Altera1"), QString(), QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = PopupMenu1->addItem(QStringLiteral("Exclui1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    N1 = PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    Filtro1 = PopupMenu1->addItem(QStringLiteral("Filtro1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_P));
    Exporta1 = PopupMenu1->addItem(QStringLiteral("Exporta1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_E));
    N2 = PopupMenu1->addSeparatorItem(QStringLiteral("N2"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QString(), QKeySequence(Qt::ALT | Qt::Key_F4));
    setPopupMenu(PopupMenu1);
}

void TF_EntryGrid5::connectHandlers()
{
    // The button and the member pointer are captured by value because the connection outlives this
    // call. Where a handler is virtual, calling it through the pointer still reaches a derived
    // class's override, and the button itself arrives as the sender.
    const auto button = [this](kui::SpeedButton *b, void (TF_EntryGrid5::*handler)(QObject *)) {
        kui::connectGuarded(b, &QToolButton::clicked, this, [this, b, handler] { (this->*handler)(b); });
    };
    button(B_Novo, &TF_EntryGrid5::B_NovoClick);
    button(B_Altera, &TF_EntryGrid5::B_AlteraClick);
    button(B_Exclui, &TF_EntryGrid5::B_ExcluiClick);
    button(B_Localiza, &TF_EntryGrid5::B_LocalizaClick);
    button(B_Filtro, &TF_EntryGrid5::B_FiltroClick);
    button(B_Print, &TF_EntryGrid5::B_PrintClick);
    button(B_Exporta, &TF_EntryGrid5::B_ExportaClick);
    button(B_Sair, &TF_EntryGrid5::B_SairClick);
    const auto item = [this](QAction *a, void (TF_EntryGrid5::*handler)(QObject *)) {
        kui::connectGuarded(a, &QAction::triggered, this, [this, a, handler] { (this->*handler)(a); });
    };
    item(Novo1, &TF_EntryGrid5::Novo1Click);
    item(Altera1, &TF_EntryGrid5::Altera1Click);
    item(Exclui1, &TF_EntryGrid5::Exclui1Click);
    item(Filtro1, &TF_EntryGrid5::Filtro1Click);
    item(Imprime1, &TF_EntryGrid5::Imprime1Click);
    item(Exporta1, &TF_EntryGrid5::Exporta1Click);
    item(Sair1, &TF_EntryGrid5::Sair1Click);
    // These events keep the buttons in step with the list. Code that replaces one of them must
    // call Ativa_Desativa_Botoes itself. The record-editing form sets afterPost and afterDelete
    // aside while it puts back a new record whose save failed, so the buttons do not change during
    // that step.
    MainTable.afterOpen = [this](kdb::Query &q) { MainTableAfterOpen(q); };
    MainTable.afterPost = [this](kdb::Query &q) { MainTableAfterPost(q); };
    MainTable.afterDelete = [this](kdb::Query &q) { MainTableAfterDelete(q); };
}

// Runs at construction and again from retranslateUi, so a title given to the window in between is
// overwritten. The title matters beyond the caption bar: the printed listing and the export name
// are made from it.
void TF_EntryGrid5::translateTexts()
{
    setWindowTitle(tr("EntryGrid5"));
    const auto text = [](kui::SpeedButton *b, const QString &caption, const QString &hint) {
        b->setText(caption);
        b->setHint(hint);
    };
    text(B_Novo, tr("&Novo"), tr("Cria um novo registro"));
    text(B_Altera, tr("&Altera"), tr("Altera o registro corrente"));
    text(B_Exclui, tr("&Exclui"), tr("Exclui o registro corrente"));
    text(B_Localiza, tr("&Localiza"), tr("Localiza um registro"));
    text(B_Pesquisa_Principal, tr("&Pesquisa"), tr("Localiza um registro"));
    text(B_Filtro, tr("&Filtro"), tr("Filtra os dados"));
    text(B_Print, tr("&Imprime"), tr("Imprime relatório de conferência"));
    text(B_Exporta, tr("E&xportar"), tr("Exporta a lista para uma planilha ou um arquivo CSV"));
    text(B_Sair, tr("&Sair"), tr("Fechar a janela"));
    Novo1->setText(tr("&Novo"));
    Altera1->setText(tr("&Altera"));
    Exclui1->setText(tr("&Exclui"));
    Filtro1->setText(tr("&Filtro"));
    Imprime1->setText(tr("&Imprime"));
    Exporta1->setText(tr("E&xportar"));
    Sair1->setText(tr("&Sair"));
}

void TF_EntryGrid5::retranslateUi()
{
    translateTexts();
}

// An error of the show sequence (the rights, the list) reaches the code that shows the
// form, which then does not open.
void TF_EntryGrid5::showStep()
{
    FormShow(this);
}

void TF_EntryGrid5::closeEvent(QCloseEvent *event)
{
    kui::Form::closeEvent(event);
    // The base class has decided by now whether the window may close. A refused close skips
    // FormClose, so the criteria stay open for a window that stays in use.
    if (event->isAccepted())
        kui::guarded(this, [this] { FormClose(this); });
}

void TF_EntryGrid5::FormCreate(QObject *) {}

void TF_EntryGrid5::readRights()
{
    const UserRights rights = UserRights::read();
    NO_Insert = rights.noInsert;
    NO_Update = rights.noUpdate;
    NO_Delete = rights.noDelete;
}

void TF_EntryGrid5::FormShow(QObject *)
{
    Q_Criterio_Filtro2.open();
    // Lets pending events, such as painting, run before the list query starts. Handlers that run
    // here can meet a main query that is not open yet.
    QCoreApplication::processEvents();
    // Must come before the open below: opening fires MainTableAfterOpen, which already uses these
    // flags to set the buttons.
    readRights();
    MainTable.open();
    // Repeats what the afterOpen event does, so the states are also right when that event has been
    // replaced.
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(QObject *)
{
    // Only the criteria close with the window; the main query stays open until FormDestroy.
    Q_Criterio_Filtro2.close();
}

void TF_EntryGrid5::FormDestroy(QObject *)
{
    MainTable.close();
}

void TF_EntryGrid5::FormKeyPress(QObject *, QChar &Key)
{
    applyEnterKeyRule(this, Key, false);
}

void TF_EntryGrid5::previewKeyPress(QWidget *, QChar &key)
{
    // The key goes on by reference, so a change made by the Enter rule reaches the caller.
    FormKeyPress(this, key);
}

// Does nothing here, like the two handlers after it: creating, altering and deleting need a
// record-editing form, and this class names none.
void TF_EntryGrid5::B_NovoClick(QObject *) {}

void TF_EntryGrid5::B_AlteraClick(QObject *) {}

void TF_EntryGrid5::B_ExcluiClick(QObject *) {}

void TF_EntryGrid5::B_LocalizaClick(QObject *)
{
    // Leaving the active control finishes its entry and runs its exit handling.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

void TF_EntryGrid5::B_SairClick(QObject *)
{
    close();
}

void TF_EntryGrid5::Novo1Click(QObject *)
{
    // Clicking the button instead of calling its handler keeps the rules in one place: click()
    // does nothing on a disabled button, and the handler gets the button as sender, not the menu
    // item. The other menu handlers work the same way.
    B_Novo->click();
}

void TF_EntryGrid5::Altera1Click(QObject *)
{
    B_Altera->click();
}

void TF_EntryGrid5::Exclui1Click(QObject *)
{
    B_Exclui->click();
}

void TF_EntryGrid5::Filtro1Click(QObject *)
{
    B_Filtro->click();
}

void TF_EntryGrid5::Imprime1Click(QObject *)
{
    B_Print->click();
}

void TF_EntryGrid5::Exporta1Click(QObject *)
{
    B_Exporta->click();
}

void TF_EntryGrid5::Sair1Click(QObject *)
{
    B_Sair->click();
}

void TF_EntryGrid5::MainTableAfterOpen(kdb::Query &)
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost(kdb::Query &)
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete(kdb::Query &)
{
    // Deleting the only row leaves the list empty, which turns off alter, delete, print and
    // export.
    Ativa_Desativa_Botoes();
}

// Combines the user's rights with whether the list has rows. With rows and NO_Delete set, alter,
// print and export are on and delete is off. NO_Update is not consulted, since the record-editing
// form opens view-only for a user without that right.
void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->setEnabled(!NO_Insert);
    // A closed query counts as empty; isOpen() is tested first so that isEmpty() is not asked of a
    // closed one.
    const bool empty = !MainTable.isOpen() || MainTable.isEmpty();
    // A hidden button keeps whatever state it had.
    const auto set = [](kui::SpeedButton *b, bool on) {
        // isHidden() is true only for a button hidden explicitly. isVisible() would not do: it is
        // false for all buttons while the window is not yet on screen, and none would be set then.
        if (!b->isHidden())
            b->setEnabled(on);
    };
    set(B_Altera, !empty);
    set(B_Exclui, !empty && !NO_Delete);
    set(B_Print, !empty);
    set(B_Exporta, !empty);
    // The items copy the state the buttons ended up with, including one kept by a hidden button,
    // so this must follow the calls above.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
    Exporta1->setEnabled(B_Exporta->isEnabled());
}

void TF_EntryGrid5::sortBy(kdb::Query &dataSet, const QString &orderBy)
{
    kui::WaitCursor wait;
    // A copy of the text taken before the change; the failure path depends on it.
    const QStringList previous = dataSet.sql();
    dataSet.setSql(kdb::sqltext::withSort(previous, orderBy));
    try {
        dataSet.open();
    } catch (...) {
        // A sort the statement cannot take must not break every later search: the old text
        // comes back, the list reopens with it, and the error still reaches the user.
        dataSet.setSql(previous);
        // A second failure is swallowed here so that the throw below still reports the first
        // error, the one that names the real cause. The list may then stay closed.
        try {
            dataSet.open();
        } catch (...) {
        }
        throw;
    }
}

// Sorts by the clicked column without a direction, which SQL takes as ascending, so a repeated
// click does not reverse it. The grid must not be null; a column outside the range is ignored, so
// five columns accept 0 to 4.
void TF_EntryGrid5::CliqueTitulo(kui::DbGrid *grid, int Column)
{
    kdb::Query *dataSet = grid->dataSource() ? grid->dataSource()->dataSet() : nullptr;
    if (!dataSet || Column < 0 || Column >= grid->columnCount())
        return;
    const QString field = grid->column(Column).fieldName;
    sortBy(*dataSet, QStringLiteral("ORDER BY ") + kdb::sqltext::quotedIdentifier(field));
}

void TF_EntryGrid5::CliqueTituloCxGrid(kui::DbTableView *pGrid, int Column)
{
    // Looks for this form's own view with the same name first and falls back to the one passed in.
    auto *view = findChild<kui::DbTableView *>(pGrid->objectName());
    if (!view)
        view = pGrid;
    // A negative column means the focused one; if that is negative too, the check below ends the
    // call.
    const int focused = Column >= 0 ? Column : view->focusedColumn();
    kdb::Query *dataSet = view->dataSource() ? view->dataSource()->dataSet() : nullptr;
    if (!dataSet || focused < 0 || focused >= view->columnCount())
        return;
    const QString field = view->column(focused).fieldName;
    // Only a column now shown as ascending turns to DESC. One that is descending or unsorted gets
    // ASC, so the first click on a fresh column sorts upwards.
    const QString direction =
        view->sortOrder(focused) == kui::SortIndicator::Ascending ? QStringLiteral("DESC") : QStringLiteral("ASC");
    sortBy(*dataSet,
           QStringLiteral("ORDER BY ") + kdb::sqltext::quotedIdentifier(field) + QLatin1Char(' ') + direction);
}

// Copies rows field by field, by position and not by name, so both queries need the same column
// order. With 5 source fields and 4 in the destination, fields 0 to 3 are copied. The two must be
// different queries, because the destination is closed first. An empty source adds no rows.
void TF_EntryGrid5::Copia_Criterios(kdb::Query &destination, kdb::Query &source)
{
    destination.close();
    destination.open();
    // A source already open is not reopened, only moved to its first row; the loop leaves it at
    // its end.
    if (!source.isOpen())
        source.open();
    source.first();
    while (!source.eof()) {
        destination.append();
        for (int i = 0; i < source.fieldCount() && i < destination.fieldCount(); ++i)
            destination.field(i).setValue(source.field(i).value());
        source.next();
        destination.post();
    }
}

// The builder edits its own copy of the criteria. They are copied in before it runs and back only
// when it ends with OK, so a cancelled filter leaves the remembered ones as they were.
void TF_EntryGrid5::B_FiltroClick(QObject *)
{
    kui::FormPtr<TF_FiltroGlobal2> builder = kui::makeForm<TF_FiltroGlobal2>(this);
    F_FiltroGlobal2 = builder.get();
    // The member does not own the form. This guard is declared after the owner and so runs first,
    // clearing the pointer before the form is destroyed, also when an error leaves the function.
    const auto forget = qScopeGuard([this] { F_FiltroGlobal2 = nullptr; });
    Copia_Criterios(builder->Q_Criterio, Q_Criterio_Filtro2);
    builder->Filtro(MainTable);
    if (builder->OK)
        Copia_Criterios(Q_Criterio_Filtro2, builder->Q_Criterio);
}

void TF_EntryGrid5::B_PrintClick(QObject *)
{
    // The print button's state depends on rows, not on a grid, so a click can get here with no
    // grid set and then does nothing.
    if (!Grid && !cxGridTV && !cxGridBandTV)
        return;
    kui::FormPtr<TF_Listagem5> listing = kui::makeForm<TF_Listagem5>();
    F_Listagem5 = listing.get();
    // Clears the shared pointer before the listing it points to is destroyed, on the error path
    // too.
    const auto forget = qScopeGuard([] { F_Listagem5 = nullptr; });
    if (Grid)
        listing->CriaRelatorio(Grid);
    else if (cxGridTV)
        listing->CriaRelatorio(cxGridTV);
    else
        listing->CriaRelatorio(TF_Listagem5::BandedView{cxGridBandTV});
    listing->QRLabel1->setCaption(tr("Listagem ") + windowTitle());
    listing->Preview();
}

kui::QueryView *TF_EntryGrid5::exportGrid() const
{
    if (Grid)
        return Grid;
    if (cxGridTV)
        return cxGridTV;
    if (cxGridBandTV)
        return cxGridBandTV;
    // With no grid assigned, takes the first child view bound to the main data source; views on
    // other data sources are passed over. Printing has no such fallback.
    const auto grids = findChildren<kui::QueryView *>();
    for (kui::QueryView *grid : grids)
        if (grid->dataSource() == DS_MainTable)
            return grid;
    return nullptr;
}

QString TF_EntryGrid5::exportName() const
{
    // Drops the accelerator marks, so "&Clientes" gives "Clientes". windowTitle() returns a copy,
    // so the window keeps its title.
    return windowTitle().remove(QLatin1Char('&'));
}

// A hook that leaves the layout as it is. B_ExportaClick passes it in the request, with the layout
// open to change and the rows read-only.
void TF_EntryGrid5::exportLayout(kexp::SheetLayout &, const kexp::RowReader &) {}

void TF_EntryGrid5::B_ExportaClick(QObject *)
{
    kui::QueryView *grid = exportGrid();
    kdb::Query *dataSet = grid && grid->dataSource() ? grid->dataSource()->dataSet() : nullptr;
    // Covers three cases at once: no grid, a grid without a data source or query, and a query that
    // is not open.
    if (!dataSet || !dataSet->isOpen())
        return;
    kui::ExportRequest request;
    request.screen = exportName();
    request.layout = kui::sheetLayoutOf(*grid);
    request.expectedRows = dataSet->recordCount();
    // The rows are opened only when this function is called. It holds a plain pointer, so the
    // query must outlive the export.
    request.openRows = [dataSet] { return kui::openQueryRows(*dataSet); };
    request.bind = [this](kexp::SheetLayout &layout, const kexp::RowReader &rows) { exportLayout(layout, rows); };
    kui::exportToFile(this, request);
}
