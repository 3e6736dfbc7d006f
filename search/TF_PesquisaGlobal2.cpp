/*
 * Lets the user narrow, sort and pick from the rows of a caller's statement, building on the
 * query, search panel and menus of TLookupDialog. Open has prepare run the wrapped statement and
 * set up the panel, then returns what chosenValue yields for the result column. A search rewrites
 * the statement held in Query from the panel's condition and opens it again. Key presses that the
 * base class does not consume pass through eventFilter to the key-down handlers, where Enter
 * searches from the word and confirms from the grid.
 */
#include "search/TF_PesquisaGlobal2.h"

#include "ui/DbGrid.h"
#include "ui/GridHeaderView.h"
#include "ui/MessageBoxes.h"
#include "ui/GridHeaderView.h"
#include "ui/MessageBoxes.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/WaitCursor.h"

#include "db/DbError.h"
#include "db/Query.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QShowEvent>
#include <QVBoxLayout>

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

namespace {

// Constants made on first use: the library's load step builds these forms before the
// statics of this file would be.
const QStringList &global2Operators()
{
    // The order differs from the list in TF_PesquisaGlobal5, where "Contendo" comes third.
    // DefaultOperator is a plain number passed to selectOperator, so check the callers before
    // reordering.
    static const QStringList value{QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                                   QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
                                   QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
    return value;
}

// Qt reports the main key as Key_Return and the one on the numeric keypad as Key_Enter, so both
// are tested.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent) : TLookupDialog(global2Operators(), parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setClientSize(705, 440);

    B_Pesquisa = new kui::SpeedButton(Panel5);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    const kui::icons::Glyph find = kui::icons::glyph(QStringLiteral("edit-find"));
    B_Pesquisa->setGlyph(find.normal, find.disabled);
    B_Pesquisa->setFixedWidth(80);
    searchRow()->addWidget(B_Pesquisa);

    DBGrid1 = addLookupGrid();
    Query->afterOpen = [this](kdb::Query &) { fitColumns(DBGrid1); };

    setPopupMenu(PopupMenu1);
    PopupMenu1->attachTo(DBGrid1);
    // Enter anywhere in the search panel searches.
    PopupMenu2->attachTo(Panel1);

    kui::connectGuarded(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(B_Pesquisa); });
    kui::connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { Pesquisar1Click(Pesquisar1); });
    kui::connectGuarded(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(Localizar1); });
    kui::connectGuarded(DBGrid1, &kui::QueryView::rowDoubleClicked, this, [this] { DBGrid1DblClick(DBGrid1); });
    kui::connectGuarded(DBGrid1, &kui::DbGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    translateTexts();
}

void TF_PesquisaGlobal2::translateTexts()
{
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Pesquisar"));
    Localizar1->setText(tr("&Localizar"));
}

void TF_PesquisaGlobal2::retranslateUi()
{
    // The base class goes first, so the captions set here have the last word.
    TLookupDialog::retranslateUi();
    translateTexts();
}

kdb::Value TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                    pgStyle Style)
{
    // Ends any earlier run before the new statement is written. The guard below closes the query
    // again on every way out, also when prepare throws.
    Query->close();
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    prepare(SQL, ResultField, DefaultField, DefaultOperator, Style);
    return chosenValue(ResultField);
}

void TF_PesquisaGlobal2::prepare(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style)
{
    // Has to come before the panel is filled, because the search columns are taken from the fields
    // of the opened result.
    openChecked(search::wrappedStatement(SQL), ResultField);

    // In any other style the panel is hidden and Pesquisar1 disabled, while the column and
    // operator lists keep what they held.
    const bool wordSearch = Style == pgWordSearch;
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        fillColumns(resultFieldNames(), DefaultField);
        selectOperator(DefaultOperator);
    }
}

void TF_PesquisaGlobal2::showEvent(QShowEvent *event)
{
    TLookupDialog::showEvent(event);
    // Only the program's own show sets the focus; a restore by the window system leaves it where
    // the user had it.
    if (!event->spontaneous())
        kui::guarded(this, [this] { FormShow(this); });
}

void TF_PesquisaGlobal2::FormShow(QObject *)
{
    // isVisibleTo also takes a hidden parent into account, so when prepare has hidden Panel1 the
    // focus goes to the grid.
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick(QObject *)
{
    const kui::WaitCursor wait;
    // Starts from the statement as it now stands in Query, not from the SQL passed to Open, so the
    // text left by earlier searches is the input here.
    Query->setSql(withPanelCondition(Query->sql()));
    Query->open();
}

void TF_PesquisaGlobal2::Pesquisar1Click(QObject *)
{
    B_PesquisaClick(Pesquisar1);
}

void TF_PesquisaGlobal2::Localizar1Click(QObject *)
{
    B_PesquisaClick(Localizar1);
    // With the focus in the grid, the next Enter confirms the row instead of searching again.
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::Word_SearchKeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    if (isEnter(Key))
        B_Pesquisa->click();
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    if (isEnter(Key))
        B_OK->click();
}

void TF_PesquisaGlobal2::DBGrid1DblClick(QObject *)
{
    B_OK->click();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int Column)
{
    if (Column < 0 || Column >= DBGrid1->columnCount())
        return;
    sortByField(DBGrid1->column(Column).fieldName);
}

// The key-down handlers see only the keys no short-cut has taken.
bool TF_PesquisaGlobal2::eventFilter(QObject *watched, QEvent *event)
{
    // A key press the base class has consumed must not reach the handlers below as well.
    if (TLookupDialog::eventFilter(watched, event))
        return true;
    if (event->type() != QEvent::KeyPress || (watched != Word_Search && watched != DBGrid1))
        return false;
    // A local copy passed by reference: a handler swallows the key by setting it to 0. The two
    // handlers here leave it unchanged, so Enter still travels on to the widget after the click.
    int key = static_cast<QKeyEvent *>(event)->key();
    const auto modifiers = static_cast<QKeyEvent *>(event)->modifiers();
    kui::guarded(this, [&] {
        if (watched == Word_Search)
            Word_SearchKeyDown(Word_Search, key, modifiers);
        else
            DBGrid1KeyDown(DBGrid1, key, modifiers);
    });
    return key == 0;
}
