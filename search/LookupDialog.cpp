/*
 * Builds the frame that lookup dialogs share (tool bar, search panel, query, data source, popup
 * menus) and turns the state of the search panel into SQL through the functions of the search
 * namespace. Query is the shared state: openChecked fills it, resultFieldNames and fillColumns
 * carry its columns to the panel, and chosenValue shows the dialog and reads the row the query
 * stands on. So the statement has to be open before the column list is filled or the dialog shown.
 * withPanelCondition just returns the changed lines and leaves running them to its caller, while
 * sortByField rewrites the query's own SQL and reopens it.
 */
#include "search/LookupDialog.h"

#include "framework/ToolBarStrip.h"

#include "ui/DataSource.h"
#include "ui/DbGrid.h"
#include "ui/GridHeaderView.h"
#include "ui/QueryView.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"
#include "ui/WaitCursor.h"

#include "db/DbError.h"
#include "db/Query.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One icon name yields two pictures, for the enabled and the disabled state. The button leaves
// here without a caption, which translateTexts sets.
kui::SpeedButton *toolButton(const char *name, const char *icon, QWidget *parent)
{
    auto *b = new kui::SpeedButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    const kui::icons::Glyph glyph = kui::icons::glyph(QString::fromLatin1(icon));
    b->setGlyph(glyph.normal, glyph.disabled);
    return b;
}

} // namespace

// The operators keep the order they are passed in, and selectOperator counts its 1-based positions
// in that order. translateTexts runs last because it writes to buttons and actions created here.
TLookupDialog::TLookupDialog(const QStringList &operators, QWidget *parent) : kui::Form(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Made once for the whole library under its hidden main window: it opens over the
    // screen that asks for it.
    setCentredOnOpener(true);

    // The strip calls its bar ToolBar1; here it is kept and renamed as ToolBar2, so code that
    // looks it up by object name must use that one.
    const ToolBarStrip strip = ToolBarStrip::build(this);
    Panel_ToolBar = strip.Panel_ToolBar;
    ToolBar2 = strip.ToolBar1;
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->addSeparator(QStringLiteral("ToolButton1"), 5);
    B_OK = toolButton("B_OK", "dialog-ok", ToolBar2);
    B_Cancela = toolButton("B_Cancela", "dialog-cancel", ToolBar2);
    ToolBar2->addButton(B_OK);
    ToolBar2->addButton(B_Cancela);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(54);
    Panel5 = new QWidget(Panel1);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel3 = new QWidget(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));

    ComboBox1 = new QComboBox(Panel5);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(130);
    ComboBox2 = new QComboBox(Panel5);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(operators);
    ComboBox2->setMinimumWidth(86);
    Word_Search = new QLineEdit(Panel5);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    m_searchRow = new QHBoxLayout(Panel5);
    m_searchRow->setContentsMargins(6, 0, 4, 0);
    m_searchRow->setSpacing(4);
    m_searchRow->addWidget(ComboBox1);
    m_searchRow->addWidget(ComboBox2);
    // The stretch of 1 gives the spare width to the search word, while the two lists keep their
    // own size.
    m_searchRow->addWidget(Word_Search, 1);

    RadioMaiuscula = new QRadioButton(Panel3);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    // Radio buttons with the same parent exclude each other in Qt. With one checked from the
    // start, caseOption can treat "neither of the first two" as the third.
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(Panel3);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(Panel3);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    auto *radios = new QVBoxLayout(Panel3);
    radios->setContentsMargins(4, 1, 6, 1);
    radios->setSpacing(0);
    for (QRadioButton *r : {RadioMaiuscula, RadioMinuscula, RadioIdentico})
        radios->addWidget(r);

    auto *panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    panel->addWidget(Panel5, 1);
    panel->addWidget(Panel3);

    // Later additions go below the search panel; addLookupGrid appends its grid with a stretch, so
    // the grid takes the remaining height.
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    m_body->addWidget(Panel_ToolBar);
    m_body->addWidget(Panel1);

    Query = new kdb::Query(QStringLiteral("Data_Base"), this);
    Query->setObjectName(QStringLiteral("Query"));
    DataSource1 = new kui::DataSource(Query, this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setAutoEdit(false);

    PopupMenu1 = new kui::PopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addItem(QStringLiteral("Pesquisar1"), QString(), QKeySequence(Qt::Key_F3));
    N1 = PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), QString(), QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QString(), QKeySequence(Qt::Key_Escape));
    PopupMenu2 = new kui::PopupMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addItem(QStringLiteral("Localizar1"), QString(), QKeySequence(Qt::Key_Return));

    // The handlers are virtual and are called through lambdas, so a dialog's override runs without
    // being connected again.
    kui::connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(B_OK); });
    kui::connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(B_Cancela); });
    kui::connectGuarded(OK1, &QAction::triggered, this, [this] { OK1Click(OK1); });
    kui::connectGuarded(Cancela1, &QAction::triggered, this, [this] { Cancela1Click(Cancela1); });
    translateTexts();
}

// Kept apart from retranslateUi so that the constructor can call it directly and a language change
// can run it again. The ampersands mark the access keys: M is taken by the first option, so the
// second uses its n.
void TLookupDialog::translateTexts()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
}

void TLookupDialog::retranslateUi()
{
    translateTexts();
}

// A column gets the larger of its title's and its contents' width, up to 320 pixels. A title of 60
// pixels counts as 84: contents of 40 give 84, contents of 200 give 200, and contents of 500 are
// cut to 320.
void TLookupDialog::fitColumns(kui::QueryView *grid)
{
    constexpr int widest = 320;
    // A few screens of rows tell the width; a result of thousands need not be measured whole.
    grid->titles()->setResizeContentsPrecision(100);
    const QFontMetrics titleFont(grid->titles()->font());
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const int title = titleFont.horizontalAdvance(grid->column(c).caption) + 24;
        // This has to come before the next line, which reads back the width measured here.
        grid->resizeColumnToContents(c);
        grid->setColumnWidth(c, std::min(widest, std::max(title, grid->columnWidth(c))));
    }
}

// Setting the modal result ends showModal, and chosenValue goes on to read the row only for mrOk.
void TLookupDialog::B_OKClick(QObject *)
{
    setModalResult(kui::mrOk);
}

void TLookupDialog::B_CancelaClick(QObject *)
{
    setModalResult(kui::mrCancel);
}

// Sets the result itself instead of calling B_OKClick. A dialog that overrides one of the two to
// do more must override the other, or button and short-cut will differ.
void TLookupDialog::OK1Click(QObject *)
{
    setModalResult(kui::mrOk);
}

void TLookupDialog::Cancela1Click(QObject *)
{
    setModalResult(kui::mrCancel);
}

search::CaseOption TLookupDialog::caseOption() const
{
    if (RadioMaiuscula->isChecked())
        return search::CaseOption::Upper;
    if (RadioMinuscula->isChecked())
        return search::CaseOption::Lower;
    return search::CaseOption::Exact;
}

// The grid shows Query through DataSource1 and so follows each reopening. Every call would add
// another grid of the same name, so call it once per dialog.
kui::DbGrid *TLookupDialog::addLookupGrid()
{
    auto *grid = new kui::DbGrid(this);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setReadOnly(true);
    grid->titles()->boldTitles = true;
    grid->titles()->setHotTrack(true);
    grid->setDataSource(DataSource1);
    m_body->addWidget(grid, 1);
    return grid;
}

// The columns are counted on the opened result, hence the check after open. With three columns, 1
// to 3 pass, and 0 or 4 throw with the query left open.
void TLookupDialog::openChecked(const QStringList &statement, int resultField)
{
    Query->setSql(statement);
    Query->open();
    if (resultField < 1 || resultField > Query->fieldCount())
        throw kdb::UsageError(QStringLiteral("Coluna de retorno %1 fora do resultado").arg(resultField));
}

// Index i in this list is position i + 1 for resultField and defaultField.
QStringList TLookupDialog::resultFieldNames() const
{
    QStringList names;
    for (int i = 0; i < Query->fieldCount(); ++i)
        names << Query->field(i).fieldName();
    return names;
}

// A cancelled dialog returns before the query is touched. resultField is not checked here, so it
// must be one that openChecked has accepted for the same statement.
kdb::Value TLookupDialog::chosenValue(int resultField)
{
    if (showModal() != kui::mrOk || Query->isEmpty())
        return kdb::Value();
    return Query->field(resultField - 1).value();
}

// Names are compared in upper case, so leftOut must hold upper-case names. For ID, NOME, PLACA
// with ID left out, defaultField 3 means PLACA, which is index 1 of the offered list; defaultField
// 1 falls on the left-out ID and selects NOME.
void TLookupDialog::fillColumns(const QStringList &names, int defaultField, const QStringList &leftOut)
{
    const auto isLeftOut = [&](const QString &name) { return leftOut.contains(name.toUpper()); };
    QString preselected;
    if (defaultField >= 1 && defaultField <= names.size() && !isLeftOut(names[defaultField - 1]))
        preselected = names[defaultField - 1];
    QStringList offered;
    for (const QString &n : names)
        if (!isLeftOut(n))
            offered << n;
    ComboBox1->clear();
    ComboBox1->addItems(offered);
    const qsizetype at = preselected.isEmpty() ? 0 : offered.indexOf(preselected);
    // The default position is turned back into an index by name, because leaving columns out
    // shifts the positions. An empty list selects nothing (-1).
    ComboBox1->setCurrentIndex(offered.isEmpty() ? -1 : int(std::max<qsizetype>(0, at)));
}

void TLookupDialog::selectOperator(int defaultOperator)
{
    const bool inRange = defaultOperator >= 1 && defaultOperator <= ComboBox2->count();
    ComboBox2->setCurrentIndex(inRange ? defaultOperator - 1 : 0);
}

// The length is checked on the text as typed, before trimming or the removal of separators. The
// method is const, but the message needs a non-const parent, hence the cast.
QStringList TLookupDialog::withPanelCondition(const QStringList &lines) const
{
    if (Word_Search->text().size() > search::maxSearchTextLength)
        kui::refuse(tr("O texto pesquisado tem mais de %1 caracteres: nenhuma coluna guarda um texto tão longo.")
                        .arg(search::maxSearchTextLength),
                    const_cast<TLookupDialog *>(this));
    return search::withSearchCondition(
        lines,
        search::conditionLine(ComboBox1->currentText(), ComboBox2->currentText(), Word_Search->text(), caseOption(),
                              m_withoutSeparators.contains(ComboBox1->currentText(), Qt::CaseInsensitive)));
}

// Starts from the SQL the query holds now, so a condition added by an earlier search survives. The
// sort is ascending each time; a second call for the same field does not reverse it.
void TLookupDialog::sortByField(const QString &fieldName)
{
    const kui::WaitCursor wait;
    Query->setSql(search::withTitleSort(Query->sql(), fieldName));
    Query->open();
}
