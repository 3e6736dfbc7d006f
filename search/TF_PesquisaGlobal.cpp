/*
 * Shows the rows of a statement the caller has put into Query and hands back one column of the row
 * the user confirms. Open runs the form modally; showing it triggers FormShow, which sets up the
 * search panel and runs the statement. On OK, Open copies the current row into m_results before
 * the query closes, and GetResults reads that copy afterwards. A search changes only the parameter
 * value and reruns the same text, while a title click replaces the text in Query, which stays
 * replaced after Open returns. The caller therefore sets the statement, ResultField and WordSearch
 * before calling Open.
 */
#include "search/TF_PesquisaGlobal.h"

#include "framework/ToolBarStrip.h"
#include "search/LookupDialog.h"

#include "ui/DataSource.h"
#include "ui/DbGrid.h"
#include "ui/GridHeaderView.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/MessageBoxes.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"
#include "ui/WaitCursor.h"

#include "db/Query.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QVBoxLayout>

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

namespace {

// Constants made on first use: the library's load step builds these forms before the
// statics of this file would be.
const QString &wordParam()
{
    // setWordParam sets the value by this name alone, so it has to match the parameter written in
    // the caller's statement.
    static const QString value = QStringLiteral("WordSearch");
    return value;
}

// The name becomes the object name, not the caption; captions are set in translateTexts, so that a
// language change can redo them.
kui::SpeedButton *button(const char *name, const char *icon, QWidget *parent)
{
    auto *b = new kui::SpeedButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    const kui::icons::Glyph glyph = kui::icons::glyph(QString::fromLatin1(icon));
    b->setGlyph(glyph.normal, glyph.disabled);
    return b;
}

} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent) : kui::Form(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Made once for the whole library under its hidden main window: it opens over the
    // screen that asks for it.
    setCentredOnOpener(true);
    setClientSize(426, 336);

    const ToolBarStrip strip = ToolBarStrip::build(this);
    Panel_ToolBar = strip.Panel_ToolBar;
    ToolBar2 = strip.ToolBar1;
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->addSeparator(QStringLiteral("ToolButton1"), 5);
    B_OK = button("B_OK", "dialog-ok", ToolBar2);
    B_Cancela = button("B_Cancela", "dialog-cancel", ToolBar2);
    ToolBar2->addButton(B_OK);
    ToolBar2->addButton(B_Cancela);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(Panel1);
    // The three buttons share Panel1 as parent, which is enough for Qt to make them mutually
    // exclusive without a button group.
    RadioButton1 = new QRadioButton(Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    // Makes Contains the starting mode. FormShow clears the word but not this choice, so the mode
    // picked in one run is still set in the next.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = button("B_Pesquisa", "edit-find", Panel1);
    B_Pesquisa->setFixedWidth(80);
    auto *modes = new QHBoxLayout;
    modes->setSpacing(8);
    modes->addWidget(Label1);
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
        modes->addWidget(r);
    modes->addStretch(1);
    auto *word = new QHBoxLayout;
    word->addWidget(Word_Search, 1);
    word->addWidget(B_Pesquisa);
    auto *panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(6, 4, 6, 4);
    panel->setSpacing(4);
    panel->addLayout(modes);
    panel->addLayout(word);

    Query = new kdb::Query(QStringLiteral("Data_Base"), this);
    Query->setObjectName(QStringLiteral("Query"));
    DataSource1 = new kui::DataSource(Query, this);
    DataSource1->setAutoEdit(false);
    DBGrid1 = new kui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->titles()->boldTitles = true;
    DBGrid1->titles()->setHotTrack(true);
    DBGrid1->setDataSource(DataSource1);
    // Set as a hook because the query is reopened on show, on each search and on each sort, and
    // the columns are fitted anew each time.
    Query->afterOpen = [this](kdb::Query &) { TLookupDialog::fitColumns(DBGrid1); };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    PopupMenu1 = new kui::PopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addItem(QStringLiteral("Pesquisar1"), QString(), QKeySequence(Qt::Key_F3));
    N1 = PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), QString(), QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QString(), QKeySequence(Qt::Key_Escape));
    // Return is bound twice: OK1 in the grid's menu confirms, Pesquisar2 in the panel's menu
    // searches. Attaching the menus to different widgets keeps the two meanings apart.
    PopupMenu1->attachTo(DBGrid1);
    PopupMenu2 = new kui::PopupMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Pesquisar2 = PopupMenu2->addItem(QStringLiteral("Pesquisar2"), QString(), QKeySequence(Qt::Key_Return));
    PopupMenu2->attachTo(Panel1);

    // The lambdas call virtual handlers, so an override in a subclass takes effect without
    // connecting anything again.
    kui::connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(B_OK); });
    kui::connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(B_Cancela); });
    kui::connectGuarded(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(B_Pesquisa); });
    kui::connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { Pesquisar1Click(Pesquisar1); });
    kui::connectGuarded(Pesquisar2, &QAction::triggered, this, [this] { Pesquisar2Click(Pesquisar2); });
    kui::connectGuarded(OK1, &QAction::triggered, this, [this] { OK1Click(OK1); });
    kui::connectGuarded(Cancela1, &QAction::triggered, this, [this] { Cancela1Click(Cancela1); });
    kui::connectGuarded(DBGrid1, &kui::QueryView::rowDoubleClicked, this, [this] { DBGrid1DblClick(DBGrid1); });
    kui::connectGuarded(DBGrid1, &kui::DbGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    translateTexts();
}

// Shared by the constructor and retranslateUi. It dereferences the buttons, labels and actions, so
// the constructor may call it only after creating them all.
void TF_PesquisaGlobal::translateTexts()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    Label1->setText(tr("Modo de Pesquisa:"));
    RadioButton1->setText(tr("Conteúdo"));
    RadioButton2->setText(tr("Iniciado por"));
    RadioButton3->setText(tr("Finalizado por"));
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Pesquisar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Pesquisar2->setText(tr("&Localizar"));
}

void TF_PesquisaGlobal::retranslateUi()
{
    translateTexts();
}

kdb::Value TF_PesquisaGlobal::Open()
{
    // Closes the query on every way out, including an exception. The guard runs after the return
    // value has been built, and that value comes from m_results, not from the query.
    const auto closeQuery = qScopeGuard([this] { Query->close(); });
    // An OK without an open query or without rows counts as a cancel. These exits leave m_results
    // as it was, so GetResults still answers from the row confirmed before.
    if (showModal() != kui::mrOk || !Query->isOpen() || Query->isEmpty())
        return kdb::Value();
    // Copies all columns of the current row while the query is still open; field 0 lands in slot
    // 0, which callers address as column 1.
    m_results.clear();
    for (int i = 0; i < Query->fieldCount(); ++i)
        m_results.push_back(Query->field(i).value());
    return GetResults(ResultField);
}

kdb::Value TF_PesquisaGlobal::GetResults(int index) const
{
    // With three columns, index 3 reads m_results[2], while 0 and 4 give null. Before the first
    // confirmed row the vector is empty, so any index gives null.
    if (index < 1 || index > int(m_results.size()))
        return kdb::Value();
    return m_results[size_t(index - 1)];
}

void TF_PesquisaGlobal::showEvent(QShowEvent *event)
{
    kui::Form::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Running FormShow then would clear the typed word and rerun the statement.
    if (!event->spontaneous())
        kui::guarded(this, [this] { FormShow(this); });
}

void TF_PesquisaGlobal::FormShow(QObject *)
{
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        // Needed before the open below, so that the first run has a value for the parameter; the
        // word has just been cleared, so that value is built from an empty word. Without the panel
        // no parameter is touched, as the statement need not have one.
        setWordParam();
    } else {
        DBGrid1->setFocus();
    }
    Query->close();
    Query->open();
}

// Contains is the fallback, so RadioButton1 is never asked.
search::WordMode TF_PesquisaGlobal::wordMode() const
{
    if (RadioButton2->isChecked())
        return search::WordMode::StartsWith;
    if (RadioButton3->isChecked())
        return search::WordMode::EndsWith;
    return search::WordMode::Contains;
}

void TF_PesquisaGlobal::setWordParam()
{
    // The mode is worked into the parameter value, so the statement text stays the same for all
    // three modes.
    Query->setParam(wordParam(), kdb::Value(search::wordSearchParam(Word_Search->text(), wordMode())));
}

void TF_PesquisaGlobal::B_PesquisaClick(QObject *)
{
    const kui::WaitCursor wait;
    setWordParam();
    // The query is normally open from the previous run; closing it first makes the open fetch rows
    // for the new parameter value.
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::Pesquisar1Click(QObject *)
{
    B_PesquisaClick(Pesquisar1);
}

void TF_PesquisaGlobal::Pesquisar2Click(QObject *)
{
    B_PesquisaClick(Pesquisar2);
    // Moves on to the grid, so that a first Return in the panel searches and a second one confirms
    // the row.
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal::B_OKClick(QObject *)
{
    setModalResult(kui::mrOk);
}

void TF_PesquisaGlobal::B_CancelaClick(QObject *)
{
    setModalResult(kui::mrCancel);
}

void TF_PesquisaGlobal::OK1Click(QObject *)
{
    setModalResult(kui::mrOk);
}

void TF_PesquisaGlobal::Cancela1Click(QObject *)
{
    setModalResult(kui::mrCancel);
}

void TF_PesquisaGlobal::DBGrid1DblClick(QObject *)
{
    // Goes through the button, so a double click does nothing while B_OK is disabled.
    B_OK->click();
}

// Sorts the whole statement by the column, toggling the direction; a sort the database
// refuses puts the previous statement back.
void TF_PesquisaGlobal::DBGrid1TitleClick(int Column)
{
    const kui::WaitCursor wait;
    if (Column < 0 || Column >= DBGrid1->columnCount())
        return;
    // Kept as the original list of lines for the way back; the joined copy below is only the input
    // for toggledSortText.
    const QStringList previous = Query->sql();
    const QString text = previous.join(QLatin1Char('\n')) + QLatin1Char('\n');
    // Copies names and values before the text changes, so that the same values can be set on the
    // sorted statement and, if that fails, on the old one.
    const QList<std::pair<QString, kdb::Value>> params = [this] {
        QList<std::pair<QString, kdb::Value>> kept;
        for (const QString &name : Query->paramNames())
            kept.append({name, Query->param(name)});
        return kept;
    }();
    const auto restoreParams = [&] {
        for (const auto &[name, value] : params)
            Query->setParam(name, value);
    };
    Query->setSql(QStringList{search::toggledSortText(text, DBGrid1->column(Column).fieldName)});
    restoreParams();
    try {
        Query->close();
        Query->open();
    } catch (const std::exception &) {
        kui::error(tr("Erro no filtro!"), this);
        // Same order as on the way in: text, then parameters, then reopen. The old rows are
        // fetched again so that the grid is not left empty after the refused sort.
        Query->setSql(previous);
        restoreParams();
        Query->close();
        Query->open();
        kui::abortSilently();
    }
}
