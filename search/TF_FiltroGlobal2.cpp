/*
 * Lets the user enter rows of criteria and applies them as conditions to a query passed in by the
 * caller. Filtro drives it all: it copies field names and parameters from that query, shows the
 * dialog, turns the rows of Q_Criterio into condition lines, tries the new statement on QryTeste,
 * and then rewrites and reopens the caller's query. The row panels edit Q_Criterio through
 * DS_Criterio, and their controls are listed in m_panels for Filtro, the event filter and
 * finishPendingEntry. Nothing here closes Q_Criterio, so earlier criteria are still there the next
 * time. OK tells the caller whether the filter was applied.
 */
#include "search/TF_FiltroGlobal2.h"
#include "search/SearchStatement.h"

#include "framework/ToolBarStrip.h"

#include "db/DbError.h"
#include "db/SqlText.h"
#include "ui/DataSource.h"
#include "ui/DbComboBox.h"
#include "ui/DbCtrlGrid.h"
#include "ui/DbEdit.h"
#include "ui/DbNavigator.h"
#include "ui/Guard.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"
#include "ui/WaitCursor.h"

#include <QEvent>
#include <QLabel>
#include <QScopeGuard>

namespace {

// Eight panels of 27 pixels need 216 below the tool bar and the 44-pixel header, in a form fixed
// at 309. Change these values together.
constexpr int panelHeight = 27;
constexpr int visiblePanels = 8;

// Types other than Float and DateTime count as text, so their values are written as text literals.
filter::ColumnKind kindOf(const kdb::Field &field)
{
    switch (field.dataType()) {
    case kdb::FieldType::Float: return filter::ColumnKind::Number;
    case kdb::FieldType::DateTime: return filter::ColumnKind::DateTime;
    default: return filter::ColumnKind::Text;
    }
}

QLabel *label(QWidget *parent, const char *name, const QRect &at)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(at);
    return l;
}

} // namespace

// DS_Criterio must exist before buildHeader and buildGrid, which bind the navigator and the grid
// to it.
TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *parent)
    : kui::Form(parent), Q_Criterio(QStringLiteral("Data_base")), QryTeste(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowTitle(tr("Filtro"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(602, 309);
    setUpCriteriaTable(Q_Criterio, Upd_Criterio);
    Q_Criterio.afterInsert = [this](kdb::Query &q) { Q_CriterioAfterInsert(q); };
    DS_Criterio = new kui::DataSource(&Q_Criterio, this);
    DS_Criterio->setObjectName(QStringLiteral("DS_Criterio"));
    QryTeste.setObjectName(QStringLiteral("QryTeste"));
    buildToolBar();
    buildHeader();
    buildGrid();
}

TF_FiltroGlobal2::~TF_FiltroGlobal2() = default;

// Yields no rows, just five text columns with their widths: 2 for the connector ("OU" fits), 30,
// 15, 40 and 40. criteria() reads the columns by position, so their order must match the members
// of filter::Criterion.
QString TF_FiltroGlobal2::criteriaStatement()
{
    return QStringLiteral("select  rpad(' ',2) conector, rpad(' ',30) campo, rpad(' ',15) operador, "
                          "rpad(' ',40) valor1, rpad(' ',40) valor2 from dual where 1 = 0");
}

void TF_FiltroGlobal2::setUpCriteriaTable(kdb::Query &table, kdb::UpdateSql &updates)
{
    // The rows live in memory only: the update statements are comments, never applied.
    updates.modifySql = {QStringLiteral("/* inserido para permitir alterar */")};
    updates.insertSql = {QStringLiteral("/* inserido para permitir inserir */")};
    updates.deleteSql = {QStringLiteral("/* inserido para permitir excluir */")};
    table.setSql(criteriaStatement());
    // With cached updates, posted rows stay in the table instead of being sent to the database.
    table.setCachedUpdates(true);
    table.setUpdateObject(&updates);
}

void TF_FiltroGlobal2::buildToolBar()
{
    const ToolBarStrip strip = ToolBarStrip::build(this);
    Panel_ToolBar = strip.Panel_ToolBar;
    Panel_ToolBar->setGeometry(0, 0, width(), ToolBarStrip::height);
    ToolBar1 = strip.ToolBar1;
    ToolBar1->addSeparator(QStringLiteral("Separator1"), 5);
    B_OK = new kui::SpeedButton(QStringLiteral("B_OK"), tr("&OK"), QString(), ToolBar1);
    B_Cancela = new kui::SpeedButton(QStringLiteral("B_Cancela"), tr("&Cancela"), QString(), ToolBar1);
    ToolBar1->addButton(B_OK);
    ToolBar1->addButton(B_Cancela);
    kui::connectGuarded(B_OK, &QToolButton::clicked, this, [this] { B_OK1Click(B_OK); });
    kui::connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { B_Cancela1Click(B_Cancela); });
}

void TF_FiltroGlobal2::buildHeader()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, ToolBarStrip::height, width(), 44);
    Label5 = label(Panel2, "Label5", QRect(8, 4, 200, 16));
    Label5->setText(tr("Critério de Seleção"));
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    // The three captions start 2 pixels to the right of the fields that buildPanel places at 58,
    // 260 and 380; move them together.
    Label1 = label(Panel2, "Label1", QRect(60, 26, 100, 16));
    Label1->setText(tr("Campo"));
    Label2 = label(Panel2, "Label2", QRect(262, 26, 100, 16));
    Label2->setText(tr("Operador"));
    Label3 = label(Panel2, "Label3", QRect(382, 26, 100, 16));
    Label3->setText(tr("Valor"));
    DBNavigator1 = new kui::DbNavigator(Panel2);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(DS_Criterio);
    // There is no post button, so a row still being edited when OK is pressed is posted by
    // finishPendingEntry.
    DBNavigator1->setVisibleButtons(kui::DbNavigator::Insert | kui::DbNavigator::Delete);
    DBNavigator1->setConfirmDelete(false);
    DBNavigator1->setGeometry(width() - 62, 4, 54, 22);
}

void TF_FiltroGlobal2::buildGrid()
{
    DBCtrlGrid1 = new kui::DbCtrlGrid(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    const int top = ToolBarStrip::height + 44;
    DBCtrlGrid1->setGeometry(0, top, width(), height() - top);
    DBCtrlGrid1->setDataSource(DS_Criterio);
    DBCtrlGrid1->setPanels(visiblePanels, panelHeight,
                           [this](QWidget *panel, kui::DataSource *source) { buildPanel(panel, source); });
}

// Makes the controls of one panel, bound to the source it is given, and records them in m_panels.
// The field list stays empty here because its names depend on the query being filtered; Filtro
// fills it before each showing.
void TF_FiltroGlobal2::buildPanel(QWidget *panel, kui::DataSource *source)
{
    CriterionPanel p;
    const auto combo = [&](const char *name, const char *field, const QRect &at) {
        auto *c = new kui::DbComboBox(panel);
        c->setObjectName(QString::fromLatin1(name));
        c->setDataSource(source);
        c->setDataField(QString::fromLatin1(field));
        c->setGeometry(at);
        return c;
    };
    const auto edit = [&](const char *name, const char *field, const QRect &at) {
        auto *e = new kui::DbEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        e->setDataSource(source);
        e->setDataField(QString::fromLatin1(field));
        e->setGeometry(at);
        // Mouse presses on the edit reach eventFilter through this, where its read-only state is
        // set.
        e->installEventFilter(this);
        return e;
    };
    p.DBComboBox3 = combo("DBComboBox3", "CONECTOR", QRect(4, 3, 50, 21));
    p.DBComboBox3->addItems({QStringLiteral("E"), QStringLiteral("OU")});
    p.DBComboBox1 = combo("DBComboBox1", "CAMPO", QRect(58, 3, 198, 21));
    p.DBComboBox2 = combo("DBComboBox2", "OPERADOR", QRect(260, 3, 116, 21));
    p.DBComboBox2->addItems(filter::operatorNames());
    p.DBComboBox2->onChange = [this](QObject *sender) { DBComboBox2Change(sender); };
    p.DBEdit1 = edit("DBEdit1", "VALOR1", QRect(380, 3, 100, 21));
    p.DBEdit2 = edit("DBEdit2", "VALOR2", QRect(484, 3, 96, 21));
    // A new row starts with IGUAL, which takes one value, so the second edit first shows that it
    // is not available.
    p.DBEdit2->setCursor(Qt::ForbiddenCursor);
    // Covers entering the edit by keyboard as well as by mouse.
    p.DBEdit2->onEnter = [this](QObject *sender) { DBEdit2Click(sender); };
    m_panels.push_back(p);
}

// An event filter runs before the widget handles the event, so the edit is already read-only or
// writable when the press reaches it. The press itself is passed on to the base class.
bool TF_FiltroGlobal2::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        for (const CriterionPanel &p : m_panels) {
            if (watched == p.DBEdit1)
                kui::guarded(this, [&] { DBEdit1Click(watched); });
            else if (watched == p.DBEdit2)
                kui::guarded(this, [&] { DBEdit2Click(watched); });
        }
    }
    return kui::Form::eventFilter(watched, event);
}

// The entry is finished before the modal result is set, because Filtro reads the rows as soon as
// showModal returns.
void TF_FiltroGlobal2::B_OK1Click(QObject *)
{
    finishPendingEntry();
    setModalResult(kui::mrOk);
}

void TF_FiltroGlobal2::B_Cancela1Click(QObject *)
{
    setModalResult(kui::mrCancel);
}

void TF_FiltroGlobal2::finishPendingEntry()
{
    // The buttons take no focus: what is still being typed goes into the row first.
    for (const CriterionPanel &p : m_panels) {
        for (kui::DbEdit *e : {p.DBEdit1, p.DBEdit2}) {
            if (e->hasPendingText())
                e->updateRecord();
        }
    }
    // Tested after the loop, since the row must hold the typed texts before it is posted. A table
    // that is merely browsing has nothing to post.
    if (Q_Criterio.state() == kdb::DataSetState::Edit || Q_Criterio.state() == kdb::DataSetState::Insert)
        Q_Criterio.post();
}

// The new row gets values that already form a usable start: connector E, operator IGUAL and, if
// the field is blank, CampoDefault, which Filtro sets before showing the dialog.
void TF_FiltroGlobal2::Q_CriterioAfterInsert(kdb::Query &DataSet)
{
    DataSet.fieldByName(QStringLiteral("CONECTOR")).setValue(kdb::Value(QStringLiteral("E")));
    DataSet.fieldByName(QStringLiteral("OPERADOR")).setValue(kdb::Value(QStringLiteral("IGUAL")));
    if (DataSet.fieldByName(QStringLiteral("CAMPO")).asString().trimmed().isEmpty())
        DataSet.fieldByName(QStringLiteral("CAMPO")).setValue(kdb::Value(CampoDefault));
}

// Drops values the new operator does not use: NULO clears both, since it also differs from ENTRE;
// ENTRE keeps both; IGUAL and the rest clear just the second.
void TF_FiltroGlobal2::DBComboBox2Change(QObject *)
{
    const QString operador = Q_Criterio.fieldByName(QStringLiteral("OPERADOR")).asString().trimmed();
    if (operador == QLatin1String("NULO"))
        Q_Criterio.fieldByName(QStringLiteral("VALOR1")).clear();
    if (operador != QLatin1String("ENTRE"))
        Q_Criterio.fieldByName(QStringLiteral("VALOR2")).clear();
}

// The state is worked out again on each press from the row the table stands on, as the operator
// may have changed since. With no row the edit stays writable. Sender must be a DbEdit, because
// the cast is not checked.
void TF_FiltroGlobal2::DBEdit1Click(QObject *Sender)
{
    auto *edit = qobject_cast<kui::DbEdit *>(Sender);
    const bool none = Q_Criterio.isOpen() && !Q_Criterio.isEmpty() &&
                      Q_Criterio.fieldByName(QStringLiteral("OPERADOR")).asString().trimmed() == QLatin1String("NULO");
    edit->setReadOnly(none);
    edit->setCursor(none ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

// The opposite default to DBEdit1Click: without a row, or with an operator other than ENTRE, the
// edit is read-only.
void TF_FiltroGlobal2::DBEdit2Click(QObject *Sender)
{
    auto *edit = qobject_cast<kui::DbEdit *>(Sender);
    const bool range =
        Q_Criterio.isOpen() && !Q_Criterio.isEmpty() &&
        Q_Criterio.fieldByName(QStringLiteral("OPERADOR")).asString().trimmed() == QLatin1String("ENTRE");
    edit->setReadOnly(!range);
    edit->setCursor(range ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

// Cells are read by row number, so the table need not be moved to each row. The numbers 0 to 4
// follow the column order of criteriaStatement.
std::vector<filter::Criterion> TF_FiltroGlobal2::criteria()
{
    std::vector<filter::Criterion> rows;
    for (int row = 0; row < Q_Criterio.recordCount(); ++row) {
        const auto text = [&](int column) { return Q_Criterio.cell(row, column).toString(); };
        rows.push_back({text(0), text(1), text(2), text(3), text(4)});
    }
    return rows;
}

// Call it after setSql, as the values are set on the parameters of the new statement.
void TF_FiltroGlobal2::restoreParameters(kdb::Query &query) const
{
    for (const auto &[name, value] : ParametersValues)
        query.setParam(name, value);
}

// Asks the database itself whether the statement is valid: what counts is whether it opens, not
// what it returns. The extra line starts with AND when there are criteria, as a second WHERE would
// be a syntax error. The candidate must come without its sort, or the line would land after ORDER
// BY.
bool TF_FiltroGlobal2::TestaCriterio(const QStringList &candidate, bool hasCriteria)
{
    QryTeste.setSql(candidate);
    QryTeste.addSql(hasCriteria ? QStringLiteral("AND 1 = 0") : QStringLiteral("WHERE 1 = 0"));
    restoreParameters(QryTeste);
    try {
        QryTeste.open();
    } catch (const std::exception &) {
        // Whatever the database refuses makes the criteria invalid; the user is told below.
    }
    // A refused statement leaves the query closed, so its state gives the answer; it is read
    // before close resets it.
    const bool passed = QryTeste.isOpen();
    QryTeste.close();
    return passed;
}

// OK becomes true once MTable has been reopened with the new conditions. Cancelling, an overlong
// value, an invalid date and a failed test each return with OK false and MTable's statement
// unchanged.
void TF_FiltroGlobal2::Filtro(kdb::Query &MTable)
{
    QStringList fields;
    for (int i = 0; i < MTable.fieldCount(); ++i)
        fields << MTable.field(i).fieldName();
    for (const CriterionPanel &p : m_panels) {
        p.DBComboBox1->clear();
        p.DBComboBox1->addItems(fields);
    }
    // Gives an empty text instead of failing when the query has no fields.
    CampoDefault = fields.value(0);
    // Parameters are kept by name: the rewritten statement may hold them in another order.
    ParametersValues.clear();
    for (const QString &name : MTable.paramNames())
        ParametersValues.emplace_back(name, MTable.param(name));
    // Clears the saved values on every way out, including exceptions, yet late enough for both
    // QryTeste and MTable to receive them.
    const auto clearParameters = qScopeGuard([this] { ParametersValues.clear(); });

    if (!Q_Criterio.isOpen())
        Q_Criterio.open();
    Q_Criterio.first();
    OK = false;
    if (showModal() != kui::mrOk)
        return;
    Q_Criterio.first();

    // Checked before any statement is built: a value of 4000 characters passes, one of 4001 ends
    // the filter with a message naming the field.
    for (const filter::Criterion &c : criteria()) {
        if (std::max(c.valor1.size(), c.valor2.size()) > search::maxSearchTextLength) {
            kui::error(tr("O valor do critério de %1 tem mais de %2 caracteres: nenhuma coluna guarda um texto tão "
                          "longo.")
                           .arg(c.campo)
                           .arg(search::maxSearchTextLength),
                       this);
            return;
        }
    }
    QStringList conditions;
    bool valid = true;
    try {
        // The callback looks up the kind of each column in MTable; an empty answer is what leads
        // to UnknownColumn.
        conditions = filter::conditionLines(criteria(), [&](const QString &name) -> std::optional<filter::ColumnKind> {
            if (kdb::Field *f = MTable.findField(name))
                return kindOf(*f);
            return std::nullopt;
        });
    } catch (const filter::UnknownColumn &e) {
        // Called for the exception it raises, not for its result.
        MTable.fieldByName(e.column); // the engine's own field-not-found error
    } catch (const filter::InvalidDate &) {
        kui::error(tr("Data Inválida!") + QStringLiteral("\n\r") + tr("Formato válido : DD/MM/AAAA"), this);
        return;
    } catch (const filter::InvalidLiteral &) {
        // Does not return: the flag skips the test below, and the general message at the end is
        // shown.
        valid = false;
    }
    const QStringList candidate = kdb::sqltext::withConditions(MTable.sql(), conditions);
    const int sortAt = kdb::sqltext::findMarker(candidate, kdb::sqltext::orderByMarker);
    // The part before the ORDER BY marker, so that the line TestaCriterio adds joins the
    // conditions. MTable later gets the whole candidate, sort included.
    const QStringList head = sortAt >= 0 ? candidate.mid(0, sortAt) : candidate;
    {
        // The inner block ends the wait cursor before the error message opens.
        kui::WaitCursor wait;
        if (valid && TestaCriterio(head, !conditions.isEmpty())) {
            MTable.setSql(candidate);
            restoreParameters(MTable);
            MTable.open();
            OK = true;
            return;
        }
    }
    kui::error(tr("Erro no Critério de Seleção!"), this);
}
