/*
 * Runs a caller's statement as a lookup: the SQL is wrapped, opened once to learn its columns,
 * laid out in the view, then searched and filtered until the user confirms. Open drives this
 * through prepare, the modal loop and results, which has to read the rows before the query is
 * closed. Showing the dialog starts a first search, and the button, the menu items and the filter
 * boxes all end in B_LocalizaClick, which reruns the statement and hands over to
 * confirmUniqueMatch. With multi-selection, the marks are edits to the SEL field of the query's
 * rows, written by markAll and the double click and read by results.
 */
#include "search/TF_PesquisaGlobal5Report.h"

#include "ui/CellDrawInfo.h"
#include "ui/DataSource.h"
#include "ui/DbTableView.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/MessageBoxes.h"
#include "ui/PopupMenu.h"
#include "ui/QueryTableModel.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"
#include "ui/WaitCursor.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqlText.h"
#include "db/UpdateSql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QVBoxLayout>

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {

// Constants made on first use: the library's load step builds these forms before the
// statics of this file would be.
const QStringList &global5ReportOperators()
{
    // The order is part of the interface: callers pick an operator by its 1-based position, so an
    // entry inserted in the middle would shift the meaning of their DefaultOperator.
    static const QStringList value{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                   QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
                                   QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
    return value;
}

// Kept in capitals because prepare compares it with the upper-cased field names.
const QString &selectionField()
{
    static const QString value = QStringLiteral("SEL");
    return value;
}
// Has to stay one below grdAtivo: bindColumns appends the active-flag column right after these,
// which puts it at index 10.
constexpr int resultColumns = 9; // view columns 1 to 9

// A small check box drawn as the glyph of the marking buttons: ticked, empty or half.
QPixmap markGlyph(int kind)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x20, 0x60), 1));
    p.setBrush(Qt::white);
    // The half-pixel offsets centre the one-pixel outline on whole pixels, so it stays sharp under
    // antialiasing.
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    p.setPen(QPen(QColor(0x10, 0x70, 0x20), 2));
    if (kind == 0)
        p.drawPolyline(QPolygonF{{4.5, 8}, {7, 11}, {12, 4.5}});
    else if (kind == 2)
        p.fillRect(QRectF(3, 3, 5, 10), QColor(0x10, 0x70, 0x20));
    return pm;
}

kui::SpeedButton *markButton(const char *name, int kind, QWidget *parent)
{
    auto *b = new kui::SpeedButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(25, 23);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setGlyph(markGlyph(kind));
    return b;
}

// An invalid variant or a text that is no number gives the fallback, so a caller may leave a
// setting unset.
int intOf(const QVariant &v, int fallback)
{
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : fallback;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent)
    : TLookupDialog(global5ReportOperators(), parent), UPD_Query(std::make_unique<kdb::UpdateSql>())
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setClientSize(526, 380);

    B_Localiza = new kui::SpeedButton(ToolBar2);
    B_Localiza->setObjectName(QStringLiteral("B_Localiza"));
    const kui::icons::Glyph find = kui::icons::glyph(QStringLiteral("edit-find"));
    B_Localiza->setGlyph(find.normal, find.disabled);
    B_Localiza->setEnabled(false);
    ToolBar2->addButton(B_Localiza);
    Panel1->setFixedHeight(57);

    pnlAtivo = new QWidget(this);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto *ativo = new QHBoxLayout(pnlAtivo);
    ativo->setContentsMargins(8, 2, 8, 2);
    ativo->setSpacing(16);
    ativo->addWidget(chkAtivos);
    ativo->addWidget(chkInativos);
    ativo->addStretch(1);
    body()->addWidget(pnlAtivo);

    // With cached updates, the edit and post calls that set marks change the query's rows without
    // needing a table to write to.
    Query->setCachedUpdates(true);
    // Marks live in memory only: the update object has no statements.
    Query->setUpdateObject(UPD_Query.get());
    cxGrid1DBTableView1 = new kui::DbTableView(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setReadOnly(true);
    cxGrid1DBTableView1->setDataSource(DataSource1);
    body()->addWidget(cxGrid1DBTableView1, 1);

    pnlMultiplasSelecao = new QWidget(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setFixedHeight(25);
    b_SelecionarTodos = markButton("b_SelecionarTodos", 0, pnlMultiplasSelecao);
    b_DesmarcarTodos = markButton("b_DesmarcarTodos", 1, pnlMultiplasSelecao);
    b_InverterSelecao = markButton("b_InverterSelecao", 2, pnlMultiplasSelecao);
    auto *marks = new QHBoxLayout(pnlMultiplasSelecao);
    marks->setContentsMargins(4, 1, 4, 1);
    marks->setSpacing(2);
    marks->addWidget(b_SelecionarTodos);
    marks->addWidget(b_DesmarcarTodos);
    marks->addWidget(b_InverterSelecao);
    marks->addStretch(1);
    body()->addWidget(pnlMultiplasSelecao);

    setPopupMenu(PopupMenu1);
    PopupMenu1->attachTo(cxGrid1DBTableView1);
    PopupMenu2->attachTo(Word_Search);

    // The handler reads the query while the view paints; the guard keeps an exception from
    // unwinding through Qt's paint code.
    cxGrid1DBTableView1->onCustomDrawCell = [this](kui::CellDrawInfo &info) {
        kui::guarded(this, [&] { cxGrid1DBTableView1CustomDrawCell(info); });
    };
    kui::connectGuarded(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(B_Localiza); });
    kui::connectGuarded(Pesquisar1, &QAction::triggered, this, [this] { Pesquisar1Click(Pesquisar1); });
    kui::connectGuarded(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(Localizar1); });
    kui::connectGuarded(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(Word_Search); });
    kui::connectGuarded(chkAtivos, &QCheckBox::clicked, this, [this] { chkAtivosClick(chkAtivos); });
    kui::connectGuarded(chkInativos, &QCheckBox::clicked, this, [this] { chkInativosClick(chkInativos); });
    kui::connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this,
                        [this] { b_SelecionarTodosClick(b_SelecionarTodos); });
    kui::connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this,
                        [this] { b_DesmarcarTodosClick(b_DesmarcarTodos); });
    kui::connectGuarded(b_InverterSelecao, &QToolButton::clicked, this,
                        [this] { b_InverterSelecaoClick(b_InverterSelecao); });
    kui::connectGuarded(cxGrid1DBTableView1, &kui::QueryView::rowDoubleClicked, this,
                        [this] { cxGrid1DBTableView1DblClick(cxGrid1DBTableView1); });
    translateTexts();
    LimpaParametros();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report()
{
    // The query refers to the update object; let it go first.
    Query->close();
    // UPD_Query is a member of this class and is destroyed before the base class part, so the
    // query has to drop its pointer here.
    Query->setUpdateObject(nullptr);
}

void TF_PesquisaGlobal5Report::translateTexts()
{
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setHint(tr("Localiza um registro"));
    Pesquisar1->setText(tr("&Localizar"));
    Localizar1->setText(tr("Localizar"));
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
    b_SelecionarTodos->setHint(tr("Selecionar Todos"));
    b_DesmarcarTodos->setHint(tr("Desmarcar Todos"));
    b_InverterSelecao->setHint(tr("Inverter Seleção"));
}

void TF_PesquisaGlobal5Report::retranslateUi()
{
    TLookupDialog::retranslateUi();
    translateTexts();
}

void TF_PesquisaGlobal5Report::LimpaParametros()
{
    parametrosPesquisa = TParametrosPesquisa{};
}

// Wrapping the caller's statement as the derived table T lets later conditions name its result
// columns, computed ones included, without parsing the SQL. The two markers hold the places for
// the conditions and the sort order.
QStringList TF_PesquisaGlobal5Report::workingLines() const
{
    return {QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "),
            kdb::sqltext::whereMarker, kdb::sqltext::orderByMarker};
}

// Opens the statement with no search condition. prepare needs this first run for the field names,
// before the view and the search list can be filled.
void TF_PesquisaGlobal5Report::MontaConsulta()
{
    Query->close();
    Query->setSql(workingLines());
    Query->open();
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::unique_ptr<QStringList> list;
    try {
        list = prepareAndShow();
    } catch (...) {
        // A statement the dialog cannot show ends the lookup as a cancel would.
        list.reset();
    }
    // Comes after the values are read, because a search inside the dialog still builds its
    // statement from these settings.
    LimpaParametros();
    // Guarded separately so that a failing close does not lose the list already collected.
    try {
        Query->close();
    } catch (...) {
    }
    return list;
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::prepareAndShow()
{
    const int resultAt = prepare();
    // Any other modal result gives a null list, which the caller can tell from the empty list of a
    // dialog confirmed without rows.
    if (showModal() != kui::mrOk)
        return nullptr;
    return results(resultAt);
}

int TF_PesquisaGlobal5Report::prepare()
{
    TParametrosPesquisa &p = parametrosPesquisa;
    // Copied because queryClose resets the settings on a cancel, while the mode has to hold for as
    // long as the dialog is in use.
    m_multi = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(m_multi);
    // Without a name from the caller, the text ATIVO anywhere in the statement, in any case, turns
    // the active filter on.
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QStringLiteral("ATIVO")))
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
    pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());

    MontaConsulta();
    B_Localiza->setVisible(true);
    Panel1->setVisible(true);
    Pesquisar1->setEnabled(true);

    QStringList names;
    int activeAt = -1;
    int selectionAt = -1;
    for (int i = 0; i < Query->fieldCount(); ++i) {
        const QString name = Query->field(i).fieldName();
        // Only the first field that matches counts, and upper and lower case are treated alike.
        if (activeAt < 0 && !p.nomeCampoAtivo.isEmpty() && name.toUpper() == p.nomeCampoAtivo.toUpper())
            activeAt = i;
        if (m_multi && selectionAt < 0 && name.toUpper() == selectionField())
            selectionAt = i;
        names << name;
    }
    // Takes the spelling of the result, since the name is later quoted and a quoted identifier is
    // case-sensitive. It must be set before bindColumns, which binds the hidden active column to
    // it.
    m_activeColumn = activeAt >= 0 ? names[activeAt] : p.nomeCampoAtivo;
    bindColumns(names, activeAt, selectionAt);

    // Gives a 0-based field index. With multi-selection SEL is field 0, so ResultField 1 is
    // already index 1; without it, ResultField 1 becomes index 0.
    const int resultAt = m_multi ? intOf(p.ResultField, 1) : intOf(p.ResultField, 1) - 1;
    if (resultAt < 0 || resultAt >= Query->fieldCount())
        throw kdb::UsageError(QStringLiteral("Coluna de retorno fora do resultado"));

    // DefaultField counts in this shortened list. For SEL, ID, NOME, ATIVO with multi-selection
    // the list is ID, NOME, and the default of 2 selects NOME.
    QStringList offered;
    for (int i = 0; i < names.size(); ++i)
        if (i != activeAt && i != selectionAt)
            offered << names[i];
    fillColumns(offered, intOf(p.DefaultField, 2));
    selectOperator(intOf(p.DefaultOperator, 3));
    Tag = 1;
    return resultAt;
}

// Without multi-selection the row the query stands on is the answer. With it, the rows are walked
// from the first and those whose mark is 1 are returned, in query order. An empty result gives an
// empty list, not null.
std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::results(int resultAt)
{
    auto list = std::make_unique<QStringList>();
    if (!Query->isOpen() || Query->isEmpty())
        return list;
    // A null becomes an empty entry, so every returned row keeps its place in the list.
    if (!m_multi) {
        *list << Query->field(resultAt).value().toString();
        return list;
    }
    Query->first();
    // A sole row is returned even when unmarked, because confirmUniqueMatch can confirm it before
    // the user has had a chance to tick it.
    const bool single = Query->recordCount() == 1;
    for (; !Query->eof(); Query->next())
        if (single || Query->fieldByName(selectionField()).asFloat() == 1)
            *list << Query->field(resultAt).value().toString();
    return list;
}

// Lays out all eleven view columns every time, so the fixed indexes of the check box and active
// columns hold however few fields the statement has. For SEL, ID, NOME, ATIVO with
// multi-selection, ID goes to view column 1, NOME to 2, and 3 to 9 stay hidden.
void TF_PesquisaGlobal5Report::bindColumns(const QStringList &names, int activeAt, int selectionAt)
{
    QList<kui::GridColumn> columns;
    kui::GridColumn check;
    check.name = QStringLiteral("grdColunSelecionado");
    check.fieldName = selectionField();
    check.width = 41;
    check.checkBox = true;
    check.visible = m_multi;
    columns << check;
    for (int c = 1; c <= resultColumns; ++c) {
        kui::GridColumn column;
        column.name = QStringLiteral("cxGrid1DBTableView1Column%1").arg(c + 1);
        column.width = 100;
        column.visible = false;
        columns << column;
    }
    kui::GridColumn active;
    active.name = QStringLiteral("grdAtivo");
    active.fieldName = m_activeColumn;
    active.visible = false;
    columns << active;

    int view = 1;
    for (int i = 0; i < names.size(); ++i) {
        if (i == activeAt || i == selectionAt)
            continue;
        // A tenth result column has no place left in the view. The error ends up in Open, which
        // then returns no list.
        if (view > resultColumns)
            throw kdb::UsageError(QStringLiteral("A consulta tem mais colunas do que a grade mostra"));
        columns[view].fieldName = names[i];
        columns[view].caption = names[i];
        columns[view].visible = true;
        ++view;
    }
    cxGrid1DBTableView1->setColumns(columns);
    // Few columns share the width; more are sized to what they hold.
    const qsizetype listed = names.size() - (activeAt >= 0 ? 1 : 0);
    if (listed > 3) {
        cxGrid1DBTableView1->setColumnAutoWidth(false);
        cxGrid1DBTableView1->resizeColumnsToContents();
        // Restores the width of the check box column, which the sizing to contents has just
        // changed.
        cxGrid1DBTableView1->setColumnWidth(grdColunSelecionado, 41);
    } else {
        cxGrid1DBTableView1->setColumnAutoWidth(true);
    }
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent *event)
{
    TLookupDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for example when a minimized window
    // is restored; it must not reset the filter and search again.
    if (!event->spontaneous())
        kui::guarded(this, [this] { FormShow(this); });
}

void TF_PesquisaGlobal5Report::FormShow(QObject *)
{
    Word_Search->setFocus();
    Word_Search->selectAll();
    // The shared instance may still hold the last user's choice, so each showing starts with
    // active rows only. setChecked does not emit clicked, so neither line starts a search of its
    // own.
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    // The rollback resets the flag even when the search leaves by an exception, as it does for two
    // or more rows.
    const QScopedValueRollback showing(m_showing, true);
    B_LocalizaClick(this);
}

// A cancel clears the settings here already; after a confirmation they stay until Open has read
// the results.
bool TF_PesquisaGlobal5Report::queryClose()
{
    if (modalResult() != kui::mrOk)
        LimpaParametros();
    return true;
}

bool TF_PesquisaGlobal5Report::activePanelShown() const
{
    // Asks for the panel's own hidden state rather than isVisible, which also depends on whether
    // the dialog itself is on screen.
    return !pnlAtivo->isHidden();
}

// Rebuilds the statement from the caller's SQL on every search, so conditions never pile up. With
// neither box ticked it stops before touching the query, and the rows on screen remain.
void TF_PesquisaGlobal5Report::B_LocalizaClick(QObject *)
{
    if (activePanelShown() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        kui::information(tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"), this);
        return;
    }
    {
        const kui::WaitCursor wait;
        QStringList lines = withPanelCondition(workingLines());
        if (activePanelShown()) {
            const QString name = kdb::sqltext::quotedIdentifier(m_activeColumn);
            // Ticking only the active box adds a test for 1, only the inactive one a test for 0;
            // both together add an empty line and no restriction. The fragment begins with AND, so
            // it relies on a condition standing before it.
            if (chkAtivos->isChecked() && !chkInativos->isChecked())
                lines << QStringLiteral(" AND ") + name + QStringLiteral(" = 1 ");
            else if (chkInativos->isChecked() && !chkAtivos->isChecked())
                lines << QStringLiteral(" AND ") + name + QStringLiteral(" = 0 ");
            else
                lines << QString();
        }
        Query->close();
        Query->setSql(lines);
        Query->open();
    }
    confirmUniqueMatch();
}

// No row leaves the dialog open with an empty grid, and a single row presses OK. For two or more,
// the abort has to leave the function, or the first row would be confirmed unasked.
void TF_PesquisaGlobal5Report::confirmUniqueMatch()
{
    if (Query->isEmpty())
        return;
    Query->first();
    if (Query->recordCount() >= 2)
        kui::abortSilently();
    // While the dialog is still appearing its modal loop has not begun: confirm from it.
    if (m_showing)
        QMetaObject::invokeMethod(B_OK, &QAbstractButton::click, Qt::QueuedConnection);
    else
        B_OK->click();
}

void TF_PesquisaGlobal5Report::Pesquisar1Click(QObject *)
{
    // Calls the search directly, so unlike the button it also works with an empty search word.
    B_LocalizaClick(Pesquisar1);
}

void TF_PesquisaGlobal5Report::Localizar1Click(QObject *)
{
    B_LocalizaClick(Localizar1);
    cxGrid1DBTableView1->setFocus();
}

void TF_PesquisaGlobal5Report::Word_SearchChange(QObject *)
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5Report::Word_SearchKeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    // click does nothing on a disabled button, so Enter with an empty word starts no search.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        B_Localiza->click();
}

void TF_PesquisaGlobal5Report::chkAtivosClick(QObject *Sender)
{
    B_LocalizaClick(Sender);
}

void TF_PesquisaGlobal5Report::chkInativosClick(QObject *Sender)
{
    B_LocalizaClick(Sender);
}

// Needs the SEL field, which is why its buttons sit on a panel shown only with multi-selection.
// The new mark is computed from the old one before the row goes into edit.
void TF_PesquisaGlobal5Report::markAll(const std::function<double(double)> &mark)
{
    if (!Query->isOpen() || Query->isEmpty())
        return;
    const int current = Query->recNo();
    for (Query->first(); !Query->eof(); Query->next()) {
        kdb::Field &sel = Query->fieldByName(selectionField());
        const double next = mark(sel.asFloat());
        Query->edit();
        sel.setValue(kdb::Value(next));
        Query->post();
    }
    Query->moveTo(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(QObject *)
{
    markAll([](double) { return 1.0; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(QObject *)
{
    markAll([](double) { return 0.0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(QObject *)
{
    // Any mark other than 0 counts as set and becomes 0.
    markAll([](double mark) { return mark != 0 ? 0.0 : 1.0; });
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(QObject *)
{
    if (!Query->isOpen() || Query->isEmpty())
        return;
    // The row is marked first because results looks only at marks; rows ticked earlier are
    // returned along with it.
    if (m_multi) {
        Query->edit();
        Query->fieldByName(selectionField()).setValue(kdb::Value(1.0));
        Query->post();
    }
    B_OK->click();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(kui::CellDrawInfo &Info)
{
    if (Info.selected) {
        Info.textColor = Qt::white;
        Info.background = QColor(10, 36, 106);
        return;
    }
    bool inactive = false;
    if (activePanelShown()) {
        // The active column is hidden in the view but still bound, so its field can be found
        // through the view index. Without such a field, or with a value other than 1, the row is
        // drawn in red.
        const int field = cxGrid1DBTableView1->queryModel()->fieldIndex(grdAtivo);
        inactive = field < 0 || Query->cell(Info.row, field).toString() != QLatin1String("1");
    }
    Info.textColor = inactive ? QColor(255, 0, 0) : QColor(Qt::black);
}

// The key-down handler of the search word sees only the keys no short-cut has taken.
bool TF_PesquisaGlobal5Report::eventFilter(QObject *watched, QEvent *event)
{
    if (TLookupDialog::eventFilter(watched, event))
        return true;
    if (watched != Word_Search || event->type() != QEvent::KeyPress)
        return false;
    int key = static_cast<QKeyEvent *>(event)->key();
    const auto modifiers = static_cast<QKeyEvent *>(event)->modifiers();
    kui::guarded(this, [&] { Word_SearchKeyDown(Word_Search, key, modifiers); });
    // A handler that sets the key to 0 consumes the event; otherwise the edit field still receives
    // it.
    return key == 0;
}
