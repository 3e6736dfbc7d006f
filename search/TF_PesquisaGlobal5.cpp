/*
 * Runs a caller's statement with an initial order, lets the user search in it and confirms by
 * itself when a search leaves a single row. Open has prepare write and open the statement and
 * record in Tag whether the search panel is wanted; FormShow reads Tag later to place the focus.
 * Each opening of the query passes through QueryAfterOpen, which hides row identifier columns
 * before fitting the rest. The search button, both menu actions and Enter in the word all lead to
 * B_LocalizaClick, which ends in confirmUniqueMatch.
 */
#include "search/TF_PesquisaGlobal5.h"

#include "ui/DbGrid.h"
#include "ui/GridHeaderView.h"
#include "ui/MessageBoxes.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"
#include "ui/WaitCursor.h"

#include "db/DbError.h"
#include "db/Query.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QShowEvent>
#include <QVBoxLayout>

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

namespace {

// Constants made on first use: the library's load step builds these forms before the
// statics of this file would be.
const QStringList &global5Operators()
{
    // "Iniciado" leads here, while TF_PesquisaGlobal2 starts with "Contendo". Callers pass
    // DefaultOperator as a plain number, so the order is not free to change.
    static const QStringList value{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                   QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
                                   QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
    return value;
}

const QString &rowId()
{
    // Must stay in upper case, because QueryAfterOpen converts each field name to upper case
    // before comparing.
    static const QString value = QStringLiteral("ROWID");
    return value;
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent) : TLookupDialog(global5Operators(), parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setClientSize(540, 438);

    B_Localiza = new kui::SpeedButton(ToolBar2);
    B_Localiza->setObjectName(QStringLiteral("B_Localiza"));
    const kui::icons::Glyph find = kui::icons::glyph(QStringLiteral("edit-find"));
    B_Localiza->setGlyph(find.normal, find.disabled);
    // Disabled until there is a word; from then on Word_SearchChange keeps the state in step with
    // the text.
    B_Localiza->setEnabled(false);
    ToolBar2->addButton(B_Localiza);

    DBGrid1 = addLookupGrid();

    PopupMenu1->attachTo(DBGrid1);
    setPopupMenu(PopupMenu1);
    // Attached to the word alone, not to the whole panel as in TF_PesquisaGlobal2.
    PopupMenu2->attachTo(Word_Search);

    Query->afterOpen = [this](kdb::Query &q) { QueryAfterOpen(q); };
    kui::connectGuarded(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(B_Localiza); });
    kui::connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { Pesquisar1Click(Pesquisar1); });
    kui::connectGuarded(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(Localizar1); });
    kui::connectGuarded(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(Word_Search); });
    kui::connectGuarded(DBGrid1, &kui::QueryView::rowDoubleClicked, this, [this] { DBGrid1DblClick(DBGrid1); });
    kui::connectGuarded(DBGrid1, &kui::DbGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    translateTexts();
}

void TF_PesquisaGlobal5::translateTexts()
{
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setHint(tr("Localiza um registro"));
    Pesquisar1->setText(tr("&Localizar"));
    Localizar1->setText(tr("Localizar"));
}

void TF_PesquisaGlobal5::retranslateUi()
{
    TLookupDialog::retranslateUi();
    translateTexts();
}

kdb::Value TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                    pgStyle Style, const QString &OrderField)
{
    Query->close();
    // Set before prepare runs, so the query is closed even when the statement fails to open.
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    prepare(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField);
    return chosenValue(ResultField);
}

void TF_PesquisaGlobal5::prepare(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style, const QString &OrderField)
{
    // OrderField is part of the statement from the first open. The open also has to precede
    // fillColumns, which works from the names of the result's fields.
    openChecked(search::wrappedStatement(SQL, OrderField), ResultField);

    const bool wordSearch = Style == pgWordSearch;
    // The button sits in the toolbar, so hiding Panel1 would not hide it.
    B_Localiza->setVisible(wordSearch);
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        // A row identifier rides along for the caller; it is never a search column.
        fillColumns(resultFieldNames(), DefaultField, {rowId()});
        selectOperator(DefaultOperator);
    }
    // Carries the choice over to FormShow, which runs only once the dialog is shown.
    Tag = wordSearch ? 1 : 0;
}

void TF_PesquisaGlobal5::showEvent(QShowEvent *event)
{
    TLookupDialog::showEvent(event);
    if (!event->spontaneous())
        kui::guarded(this, [this] { FormShow(this); });
}

void TF_PesquisaGlobal5::FormShow(QObject *)
{
    if (Tag == 1) {
        Word_Search->setFocus();
        // Selects any text already in the box, so that typing replaces it.
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

// Runs after every open, because a search opens the query anew and the identifier column would
// otherwise show up again.
void TF_PesquisaGlobal5::QueryAfterOpen(kdb::Query &DataSet)
{
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        kdb::Field &f = DataSet.field(i);
        // The comparison ignores case: a field named "RowId" becomes "ROWID" and is hidden. The
        // loop does not stop at the first match, so further fields of that name are marked too.
        if (f.fieldName().toUpper() != rowId())
            continue;
        f.visible = false;
        const int column = DBGrid1->columnOfField(f.fieldName());
        // A negative index means the grid has no column for the field, so there is nothing to
        // hide.
        if (column >= 0)
            DBGrid1->setColumnVisible(column, false);
    }
    // Comes after the hiding, so that the columns are fitted as the user will see them.
    fitColumns(DBGrid1);
}

void TF_PesquisaGlobal5::B_LocalizaClick(QObject *)
{
    {
        // The inner block ends the wait cursor before confirmUniqueMatch, which may close the
        // dialog.
        const kui::WaitCursor wait;
        Query->setSql(withPanelCondition(Query->sql()));
        Query->open();
    }
    confirmUniqueMatch();
}

// Decides by the number of rows: none leaves the dialog open for another word, one clicks OK, two
// or more stop for the user to choose. There is no else before the click, so it relies on
// abortSilently not returning.
void TF_PesquisaGlobal5::confirmUniqueMatch()
{
    if (Query->isEmpty())
        return;
    // Puts the cursor on the first row, which is the one OK takes when it is the only one.
    Query->first();
    if (Query->recordCount() >= 2)
        kui::abortSilently();
    B_OK->click();
}

void TF_PesquisaGlobal5::Pesquisar1Click(QObject *)
{
    // Calls the handler directly instead of clicking the button, so it also runs while B_Localiza
    // is disabled for an empty word.
    B_LocalizaClick(Pesquisar1);
}

void TF_PesquisaGlobal5::Localizar1Click(QObject *)
{
    B_LocalizaClick(Localizar1);
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::Word_SearchChange(QObject *)
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::Word_SearchKeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        B_Localiza->click();
}

void TF_PesquisaGlobal5::DBGrid1DblClick(QObject *)
{
    B_OK->click();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int Column)
{
    if (Column < 0 || Column >= DBGrid1->columnCount())
        return;
    sortByField(DBGrid1->column(Column).fieldName);
}

// The key-down handler of the search word sees only the keys no short-cut has taken.
bool TF_PesquisaGlobal5::eventFilter(QObject *watched, QEvent *event)
{
    if (TLookupDialog::eventFilter(watched, event))
        return true;
    if (watched != Word_Search || event->type() != QEvent::KeyPress)
        return false;
    // The handler gets this copy by reference and can swallow the key by setting it to 0.
    // Word_SearchKeyDown as written does not, so the edit still receives the key.
    int key = static_cast<QKeyEvent *>(event)->key();
    const auto modifiers = static_cast<QKeyEvent *>(event)->modifiers();
    kui::guarded(this, [&] { Word_SearchKeyDown(Word_Search, key, modifiers); });
    return key == 0;
}
