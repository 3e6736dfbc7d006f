/*
 * Shows the vehicle movements of one company, narrowed by plate, date window, date kind and a
 * pending/all tab, and starts the actions on the selected one. Leaving the plate or a date field,
 * picking a date kind or switching tabs ends in search(), which sets MainTable's parameters and
 * opens it again. The record actions remember the current key first, then read the list again
 * through scope guards and find the row by key, since positions change between reads. m_searching
 * stops a field exit from searching inside a running search, and m_insertedKey carries a new
 * movement's key from the insert event to that final selection.
 */
#include "gatehouse/U_Portaria.h"

#include "gatehouse/MovementFields.h"
#include "gatehouse/MovementRules.h"
#include "gatehouse/MovementStatements.h"
#include "gatehouse/Plates.h"
#include "gatehouse/QuickExit.h"
#include "gatehouse/ShiftReport.h"
#include "gatehouse/U_Historico.h"
#include "gatehouse/U_Patio.h"
#include "gatehouse/U_PortariaDetalhe.h"

#include "boundary/U_KERVO.h"

#include "db/SqlText.h"
#include "ui/DataControl.h"
#include "ui/DataSource.h"
#include "ui/DateTimeEdit.h"
#include "ui/DbDateTimeEdit.h"
#include "ui/DbEdit.h"
#include "ui/DbLookupComboBox.h"
#include "ui/DbTableView.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"
#include "ui/WaitCursor.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QVBoxLayout>

// The form's destructor sets this back to null when it points to the form being destroyed.
TF_Portaria *F_Portaria = nullptr;

namespace {

using movement::dateTimeFormat;
using movement::keyField;
using movement::kmFormat;
// The date kind's place at design; it widens to the left for a longer item.
constexpr QRect dateKindGeometry{54, 65, 94, 21};

// One row of the list's design: listColumns() turns each into a grid column, and
// translateScreenTexts() reads the captions again by position.
struct ColumnSpec
{
    // Portuguese source text in UTF-8, which doubles as the lookup key for tr().
    const char *caption;
    const char *field;
    int width;
    const char *format;
    // Index into the list given to setBands(): 0 is the untitled band, 1 the one titled "Criação".
    int band;
};

// The list's columns, all sorted ascending at start in this order; captions in Portuguese,
// shown through the screen's translations.
const ColumnSpec columnSpecs[] = {
    {QT_TRANSLATE_NOOP("TF_Portaria", "Placa Carreta"), "PLACA_VEICULO", 99, "", 0},
    {QT_TRANSLATE_NOOP("TF_Portaria", "Data Chegada"), "DESC_DATA_CHEGADA", 150, "dd/mm/yyyy hh:mm", 0},
    {QT_TRANSLATE_NOOP("TF_Portaria", "Km Chegada"), "KM_CHEGADA", 97, "##,###,##0.0", 0},
    {QT_TRANSLATE_NOOP("TF_Portaria", "Data Entrada"), "DESC_DATA_ENTRADA", 135, "dd/mm/yyyy hh:mm", 0},
    {QT_TRANSLATE_NOOP("TF_Portaria", "Data Saída"), "DESC_DATA_SAIDA", 135, "dd/mm/yyyy hh:mm", 0},
    {QT_TRANSLATE_NOOP("TF_Portaria", "KM Saída"), "KM_SAIDA", 75, "##,###,##0.0", 0},
    {QT_TRANSLATE_NOOP("TF_Portaria", "Motorista"), "NOME_MOTORISTA", 190, "", 0},
    {QT_TRANSLATE_NOOP("TF_Portaria", "Usuário"), "USUARIO_CRIACAO", 55, "", 1},
    {QT_TRANSLATE_NOOP("TF_Portaria", "Data"), "DATA_CRIACAO", 60, "dd/mm/yyyy hh:mm", 1},
};

// The dates the list shows as text sort by the date itself, not by "dd/mm/yyyy hh:mm".
QString sortFieldOf(const QString &field)
{
    // Cuts the five characters of "DESC_" only, so "DESC_DATA_SAIDA" sorts by "DATA_SAIDA".
    if (field.startsWith(QLatin1String("DESC_DATA_")))
        return field.mid(5);
    // An unchanged name tells the header click that the ordinary sort will do.
    return field;
}

// Places a label by its right edge: with right = 148 it covers x 8 to 148, four pixels short of
// the editors at 152, and longer translations grow to the left.
QLabel *rightLabel(QWidget *parent, const char *name, int right, int y)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setGeometry(right - 140, y, 140, 21);
    return l;
}

// Runs the plate filter's exit handler when the user leaves it (not when the window only
// loses its activation).
class PlateExitWatch : public QObject
{
public:
    // The edit owns the watch as its QObject parent, so the filter lives exactly as long as the
    // field it watches.
    PlateExitWatch(QWidget *edit, std::function<void()> onExit) : QObject(edit), m_onExit(std::move(onExit)) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Focus gains are passed on too, since m_focus decides from both events whether a later
        // loss counts as leaving the field.
        if (event->type() == QEvent::FocusIn)
            m_focus.entering(static_cast<QFocusEvent *>(event));
        else if (event->type() == QEvent::FocusOut && m_focus.leaving(static_cast<QFocusEvent *>(event)))
            kui::guarded(watched, m_onExit);
        // The event is only observed; returning true would keep the edit from handling its own
        // focus change.
        return false;
    }

private:
    std::function<void()> m_onExit;
    kui::datacontrol::FocusState m_focus;
};

} // namespace

// The builders run before connectScreenHandlers() and translateScreenTexts(), because those two
// use the widgets, buttons and menu items that the builders create. A new control with a text or a
// handler has to exist before those calls.
TF_Portaria::TF_Portaria(QWidget *parent) : TF_EntryGrid5(parent), q_empresa(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("F_Portaria"));
    setKeyPreview(true);
    MainTable.setSql(MovementStatements::listQuery());
    UPD_MainTable.modifySql = MovementStatements::modifyStatement();
    UPD_MainTable.insertSql = MovementStatements::insertStatement();
    UPD_MainTable.deleteSql = MovementStatements::deleteStatement();
    q_empresa.setObjectName(QStringLiteral("q_empresa"));
    q_empresa.setSql(MovementStatements::companyList());
    DS_empresa = new kui::DataSource(&q_empresa, this);
    DS_empresa->setObjectName(QStringLiteral("DS_empresa"));
    DS_empresa->setAutoEdit(false);

    buildFilterPanel();
    buildGrid();
    buildQuickExit();
    B_Filtro->hide();
    // No grid is handed to the browse form's listing: "&Imprime" prints the movement report.
    const auto glyph = [](kui::SpeedButton *b, const char *icon) {
        const kui::icons::Glyph g = kui::icons::glyph(QString::fromLatin1(icon));
        b->setGlyph(g.normal, g.disabled);
    };
    glyph(B_Novo, "document-new");
    glyph(B_Altera, "document-edit");
    glyph(B_Exclui, "edit-delete");
    glyph(B_Localiza, "edit-find");
    glyph(B_Filtro, "view-filter");
    glyph(B_Print, "document-print");
    glyph(B_Exporta, "x-office-spreadsheet");
    glyph(B_Sair, "application-exit");
    // B_Saida exists only once buildQuickExit() has run, so its icon cannot be set earlier.
    glyph(B_Saida, "go-next");
    buildShiftReportCommand();
    addYardBoardButton();
    Historico1 = PopupMenu1->addItem(QStringLiteral("Historico1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_H));
    PopupMenu1->removeAction(Historico1);
    // Taken out of the place addItem() gave it and put before N1. The quick exit item was put
    // before N1 earlier, so the history item lands between the two.
    PopupMenu1->insertAction(N1, Historico1);
    kui::connectGuarded(Historico1, &QAction::triggered, this, [this] { Historico1Click(Historico1); });
    connectScreenHandlers();
    translateScreenTexts();
    setClientSize(1126, 583);
}

TF_Portaria::~TF_Portaria()
{
    // The comparison keeps the destruction of one instance from clearing a pointer that already
    // refers to another.
    if (F_Portaria == this)
        F_Portaria = nullptr;
}

// "Pátio" before the exit, and F6 from anywhere on the list.
void TF_Portaria::addYardBoardButton()
{
    B_Patio = new kui::SpeedButton(ToolBar1);
    B_Patio->setObjectName(QStringLiteral("B_Patio"));
    const kui::icons::Glyph g = kui::icons::glyph(QStringLiteral("clock"));
    B_Patio->setGlyph(g.normal, g.disabled);
    // indexOf() gives -1 for a widget that is not in the layout, and insertWidget() then appends,
    // so the button would still appear, at the end of the bar.
    if (auto *bar = qobject_cast<QHBoxLayout *>(ToolBar1->layout()))
        bar->insertWidget(bar->indexOf(Template_Separator3), B_Patio, 0, Qt::AlignTop);
    Patio1 = PopupMenu1->addItem(QStringLiteral("Patio1"), QString(), QKeySequence(Qt::Key_F6));
    kui::connectGuarded(B_Patio, &QToolButton::clicked, this, [this] { B_PatioClick(B_Patio); });
    // Going through the button makes F6 follow its state: click() does nothing while the button is
    // disabled.
    kui::connectGuarded(Patio1, &QAction::triggered, this, [this] { B_Patio->click(); });
}

void TF_Portaria::buildFilterPanel()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(104);
    Label1 = rightLabel(Panel1, "Label1", 148, 15);
    cmdEmpresa = new kui::DbLookupComboBox(Panel1);
    cmdEmpresa->setObjectName(QStringLiteral("cmdEmpresa"));
    cmdEmpresa->setGeometry(152, 15, 316, 21);
    cmdEmpresa->setListSource(DS_empresa);
    cmdEmpresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    cmdEmpresa->setListField(QStringLiteral("DESCRICAO"));
    Label2 = rightLabel(Panel1, "Label2", 148, 40);
    MaskEdit1 = new QLineEdit(Panel1);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setGeometry(152, 40, 108, 21);
    // Limits typing to letters, digits, spaces and hyphens; search() passes the text through
    // plates::plateKey() before using it as a parameter.
    MaskEdit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9 -]*")), MaskEdit1));
    cmdTipoData = new QComboBox(Panel1);
    cmdTipoData->setObjectName(QStringLiteral("cmdTipoData"));
    cmdTipoData->setGeometry(dateKindGeometry);
    cmdTipoData->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Three blank items hold the places that translateScreenTexts() fills by index, and search()
    // maps those same indexes to the date kind. Their order must stay the same in all three
    // places.
    cmdTipoData->addItems({QString(), QString(), QString()});
    Data1 = new kui::DateTimeEdit(kui::DateTimeEdit::Kind::Date, Panel1);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setGeometry(152, 65, 108, 21);
    Data2 = new kui::DateTimeEdit(kui::DateTimeEdit::Kind::Date, Panel1);
    Data2->setObjectName(QStringLiteral("Data2"));
    Data2->setGeometry(264, 65, 108, 21);
    setTabOrder(cmdEmpresa, MaskEdit1);
    setTabOrder(MaskEdit1, cmdTipoData);
    setTabOrder(cmdTipoData, Data1);
    setTabOrder(Data1, Data2);
    clientLayout()->addWidget(Panel1);

    TagPrincipal = new QTabBar(this);
    TagPrincipal->setObjectName(QStringLiteral("TagPrincipal"));
    TagPrincipal->addTab(QString());
    TagPrincipal->addTab(QString());
    TagPrincipal->setDrawBase(true);
    TagPrincipal->setExpanding(false);
    clientLayout()->addWidget(TagPrincipal);
}

void TF_Portaria::buildGrid()
{
    grdPrincipalDBTableView1 = new kui::DbTableView(this);
    grdPrincipalDBTableView1->setObjectName(QStringLiteral("grdPrincipalDBTableView1"));
    grdPrincipalDBTableView1->setDataSource(DS_MainTable);
    grdPrincipalDBTableView1->setReadOnly(true);
    grdPrincipalDBTableView1->setColumns(listColumns());
    grdPrincipalDBTableView1->setBands({{QString(), 694}, {QString(), 270}});
    grdPrincipalDBTableView1->setColumnAutoWidth(true);
    // The stretch of 1 gives the grid the height left over by the filter panel, the tabs and the
    // message line.
    clientLayout()->addWidget(grdPrincipalDBTableView1, 1);
}

// The button sits with the record actions, the menu item above "Sair"; the message line under
// the grid shows once there is something to say.
void TF_Portaria::buildQuickExit()
{
    B_Saida = new kui::SpeedButton(ToolBar1);
    B_Saida->setObjectName(QStringLiteral("B_Saida"));
    // Placed before Template_Separator2, which keeps it in the group of the record actions.
    if (auto *row = qobject_cast<QHBoxLayout *>(ToolBar1->layout()))
        row->insertWidget(row->indexOf(Template_Separator2), B_Saida, 0, Qt::AlignTop);
    Saida1 = PopupMenu1->addItem(QStringLiteral("Saida1"), QString(), QKeySequence(Qt::Key_F8));
    PopupMenu1->removeAction(Saida1);
    PopupMenu1->insertAction(N1, Saida1);
    kui::connectGuarded(B_Saida, &QToolButton::clicked, this, [this] { B_SaidaClick(B_Saida); });
    kui::connectGuarded(Saida1, &QAction::triggered, this, [this] { B_SaidaClick(Saida1); });
    // Whether the exit is allowed depends on the current row, on the dataset's state and on the
    // fields present, so each of the three signals evaluates it again.
    connect(MainTable.notifier(), &kdb::QueryNotifier::stateChanged, this, [this] { enableQuickExit(); });
    connect(MainTable.notifier(), &kdb::QueryNotifier::layoutChanged, this, [this] { enableQuickExit(); });
    connect(MainTable.notifier(), &kdb::QueryNotifier::currentChanged, this, [this] { enableQuickExit(); });
    lblMensagem = new QLabel(this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setContentsMargins(6, 3, 6, 3);
    lblMensagem->setFont(kui::look::boldFont());
    QPalette p = lblMensagem->palette();
    p.setColor(QPalette::WindowText, kui::look::navy);
    lblMensagem->setPalette(p);
    lblMensagem->hide();
    clientLayout()->addWidget(lblMensagem);
    // Sets the first state by hand, as no signal may have come from MainTable yet. It needs both
    // B_Saida and Saida1 to exist.
    enableQuickExit();
}

void TF_Portaria::enableQuickExit()
{
    // Stays null when the table is closed or empty or has no such column, and the exit is then
    // disabled.
    const kdb::Field *exit =
        MainTable.isOpen() && !MainTable.isEmpty() ? MainTable.findField(QStringLiteral("DATA_SAIDA")) : nullptr;
    // An exit can be registered only while DATA_SAIDA is still null and the row is not being
    // edited or inserted.
    const bool pending = exit && exit->isNull() && MainTable.state() == kdb::DataSetState::Browse;
    B_Saida->setEnabled(pending && !noUpdate());
    // The menu item copies the button's state, so F8 and the toolbar always agree.
    Saida1->setEnabled(B_Saida->isEnabled());
}

QList<kui::GridColumn> TF_Portaria::listColumns()
{
    QList<kui::GridColumn> columns;
    for (const ColumnSpec &c : columnSpecs) {
        kui::GridColumn g;
        g.fieldName = QString::fromLatin1(c.field);
        g.name = QStringLiteral("grdPrincipalDBTableView1") + g.fieldName;
        // The captions stay in Portuguese here; translateScreenTexts() replaces them, also when
        // the language changes later.
        g.caption = QString::fromUtf8(c.caption);
        g.width = c.width;
        g.displayFormat = QString::fromLatin1(c.format);
        g.band = c.band;
        // All columns start as ascending, so the first click on a date title that sorts by SQL
        // asks for descending order.
        g.sortOrder = kui::SortIndicator::Ascending;
        g.headerAlignment = Qt::AlignCenter;
        columns << g;
    }
    return columns;
}

// After the print and export buttons and items.
void TF_Portaria::buildShiftReportCommand()
{
    B_Turno = new kui::SpeedButton(ToolBar1);
    B_Turno->setObjectName(QStringLiteral("B_Turno"));
    const kui::icons::Glyph g = kui::icons::glyph(QStringLiteral("view-calendar-day"));
    B_Turno->setGlyph(g.normal, g.disabled);
    auto *bar = static_cast<QBoxLayout *>(ToolBar1->layout());
    // One place after B_Exporta, so the button follows the export button directly.
    bar->insertWidget(bar->indexOf(B_Exporta) + 1, B_Turno);
    RelatorioTurno1 =
        PopupMenu1->addItem(QStringLiteral("RelatorioTurno1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_T));
    PopupMenu1->removeAction(RelatorioTurno1);
    PopupMenu1->insertAction(N2, RelatorioTurno1);
    kui::connectGuarded(B_Turno, &QToolButton::clicked, this, [this] { B_TurnoClick(B_Turno); });
    kui::connectGuarded(RelatorioTurno1, &QAction::triggered, this, [this] { B_TurnoClick(RelatorioTurno1); });
}

void TF_Portaria::connectScreenHandlers()
{
    MainTable.afterInsert = [this](kdb::Query &q) { MainTableAfterInsert(q); };
    MainTable.beforePost = [this](kdb::Query &q) { MainTableBeforePost(q); };
    // QLineEdit's own editingFinished also fires on Enter, and a window losing its activation is
    // no exit either, hence the separate watch.
    MaskEdit1->installEventFilter(new PlateExitWatch(MaskEdit1, [this] { MaskEdit1Exit(MaskEdit1); }));
    // Typed plates are upper case.
    connect(MaskEdit1, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText() does not emit textEdited, so this handler does not call itself. It does move
        // the cursor to the end, which is why the position is saved and restored; the validator's
        // characters keep their count in upper case, so the position still fits.
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int cursor = MaskEdit1->cursorPosition();
        MaskEdit1->setText(upper);
        MaskEdit1->setCursorPosition(cursor);
    });
    Data1->onExit = [this](QObject *sender) { Data1Exit(sender); };
    Data2->onExit = [this](QObject *sender) { Data2Exit(sender); };
    Data2->onKeyDown = [this](QObject *sender, int &key, Qt::KeyboardModifiers shift) {
        Data2KeyDown(sender, key, shift);
    };
    // activated comes only from a choice by the user, so filling or translating the items does not
    // start a search.
    kui::connectGuarded(cmdTipoData, &QComboBox::activated, this, [this] { cmdTipoDataCloseUp(cmdTipoData); });
    // Connected after the tabs were added, because a QTabBar emits currentChanged when it gets its
    // first tab and that would search during construction.
    kui::connectGuarded(TagPrincipal, &QTabBar::currentChanged, this, [this] { TagPrincipalChange(TagPrincipal); });
    kui::connectGuarded(grdPrincipalDBTableView1, &kui::DbTableView::rowDoubleClicked, this,
                        [this] { grdPrincipalDBTableView1DblClick(grdPrincipalDBTableView1); });
    grdPrincipalDBTableView1->onColumnHeaderClick = [this](kui::DbTableView *view, int column) {
        grdPrincipalDBTableView1ColumnHeaderClick(view, column);
    };
}

void TF_Portaria::translateScreenTexts()
{
    setWindowTitle(tr("Portaria"));
    Label1->setText(tr("Empresa"));
    Label2->setText(tr("Placa Carreta"));
    // The date kind's box is narrower than a column title: its items are translated apart.
    cmdTipoData->setItemText(0, tr("Data Chegada", "date kind"));
    cmdTipoData->setItemText(1, tr("Data Entrada", "date kind"));
    cmdTipoData->setItemText(2, tr("Data Saída", "date kind"));
    fitDateKind();
    B_Patio->setText(tr("Pátio"));
    B_Patio->setHint(tr("Mostra os veículos no pátio (F6)"));
    Patio1->setText(tr("Pátio"));
    TagPrincipal->setTabText(0, tr("Pendentes"));
    TagPrincipal->setTabText(1, tr("Todos"));
    // Pairs grid column i with columnSpecs[i], so the grid must hold the columns of listColumns()
    // in that same order.
    for (int i = 0; i < grdPrincipalDBTableView1->columnCount(); ++i)
        grdPrincipalDBTableView1->setColumnCaption(i, tr(columnSpecs[i].caption));
    // Setting the bands again replaces the widths too, so 694 and 270 must match those in
    // buildGrid().
    grdPrincipalDBTableView1->setBands({{QString(), 694}, {tr("Criação"), 270}});
    B_Saida->setText(tr("Saída"));
    B_Saida->setHint(tr("Registra a saída do veículo em um passo (F8)"));
    Saida1->setText(tr("Saída"));
    B_Turno->setText(tr("&Turno"));
    B_Turno->setHint(tr("Relatório de Turno (Ctrl+T)"));
    RelatorioTurno1->setText(tr("Relatório de Turno"));
    Historico1->setText(tr("Histórico"));
}

// The date kind grows leftwards to its longest item, against the dates it qualifies.
void TF_Portaria::fitDateKind()
{
    // The right edge stays at 54 + 94 = 148. An item needing 120 pixels gives x = 28 and width
    // 120; one needing 80 keeps the design's x = 54 and width 94.
    const int right = dateKindGeometry.x() + dateKindGeometry.width();
    const int width = std::max(dateKindGeometry.width(), cmdTipoData->sizeHint().width());
    cmdTipoData->setGeometry(right - width, dateKindGeometry.y(), width, dateKindGeometry.height());
}

void TF_Portaria::retranslateUi()
{
    TF_EntryGrid5::retranslateUi();
    translateScreenTexts();
    MovementReport.retranslate();
}

// ---------------------------------------------------------------------------------------
// Life of the form

void TF_Portaria::FormCreate(QObject *Sender)
{
    TF_EntryGrid5::FormCreate(Sender);
    // Made once and reused by the record actions, which rely on it without a null check; it lasts
    // until FormDestroy().
    F_PortariaDetalhe = kui::createForm<TF_PortariaDetalhe>(this);
}

void TF_Portaria::FormDestroy(QObject *Sender)
{
    TF_EntryGrid5::FormDestroy(Sender);
    // std::exchange clears the member before the form is destroyed, so code that runs during the
    // destruction, such as MainTableBeforePost(), finds null instead of a dying form.
    if (F_PortariaDetalhe)
        kui::destroyForm(std::exchange(F_PortariaDetalhe, nullptr));
    if (F_Patio)
        kui::destroyForm(std::exchange(F_Patio, nullptr));
}

// Each showing resets the window to today and reads the companies again. The company has to be
// chosen before the click, because search() takes it from the row q_empresa stands on.
void TF_Portaria::FormShow(QObject *Sender)
{
    TF_EntryGrid5::FormShow(Sender);
    const QDate today = QDate::currentDate();
    Data1->setDate(today);
    Data2->setDate(today);
    q_empresa.close();
    q_empresa.open();
    chooseCurrentCompany();
    B_Localiza->click();
}

// The combo shows the company the search will use: the current one, or, when the user may
// not work with it, the row the company list stands on.
void TF_Portaria::chooseCurrentCompany()
{
    cmdEmpresa->setKeyValue(kdb::Value(EmpresaAtual().toDouble()));
    // A key value still null after being set means the list has no such company. The combo then
    // takes the dataset's current row, so what it shows and what search() reads agree.
    if (cmdEmpresa->keyValue().isNull() && !q_empresa.isEmpty())
        cmdEmpresa->setCurrentIndex(q_empresa.recNo());
}

// ---------------------------------------------------------------------------------------
// Search

bool TF_Portaria::windowIsValid(const QString &message)
{
    const QDate start = Data1->date();
    const QDate end = Data2->date();
    // A blank date leaves that side open and passes, and so does a window of a single day. Only an
    // end before the start, such as 10 May to 9 May, is refused.
    if (!start.isValid() || !end.isValid() || end >= start)
        return true;
    kui::showMessage(kui::MessageIcon::Error, message, kui::mbOk, this);
    return false;
}

void TF_Portaria::search()
{
    // Checked before the table is closed, so a refused window leaves the current list on screen.
    // windowIsValid() has already shown the message.
    if (!windowIsValid(tr("A data inicial não pode ser maior que a final")))
        kui::abortSilently();
    const kui::WaitCursor wait;
    // A date becomes midnight of its day, and a blank date becomes a null parameter.
    const auto day = [](const QDate &d) { return d.isValid() ? kdb::Value(QDateTime(d, QTime(0, 0))) : kdb::Value(); };
    const QDate start = Data1->date();
    const QDate end = Data2->date();
    MainTable.close();
    MainTable.setParam(QStringLiteral("PLACA_VEICULO"), plates::plateKey(MaskEdit1->text()));
    MainTable.setParam(QStringLiteral("DATA_INICIAL"), day(start));
    MainTable.setParam(QStringLiteral("DATA_FINAL"), day(end));
    // Read from q_empresa's current row and not from the combo; null when the company list is
    // closed or empty.
    MainTable.setParam(QStringLiteral("CODIGO_EMPRESA"),
                       q_empresa.isOpen() && !q_empresa.isEmpty()
                           ? q_empresa.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()
                           : kdb::Value());
    // Follows the item order: 1 is the entry date and 2 the exit date, while 0, or no selection at
    // all, means the arrival date.
    const int kind = cmdTipoData->currentIndex();
    MainTable.setParam(QStringLiteral("FILTRA_DATA"), kind == 1   ? QStringLiteral("E")
                                                      : kind == 2 ? QStringLiteral("S")
                                                                  : QStringLiteral("C"));
    // The first tab asks for the pending movements, the other for all of them.
    MainTable.setParam(QStringLiteral("TIPO_FILTRO"),
                       TagPrincipal->currentIndex() == 0 ? QStringLiteral("P") : QStringLiteral("T"));
    MainTable.open();
}

void TF_Portaria::B_LocalizaClick(QObject *Sender)
{
    {
        // Leaving the field finishes its entry; the search below covers its own.
        const QScopedValueRollback<bool> searching(m_searching, true);
        // The base handler may move the focus out of a filter field, whose exit handler would then
        // search as well. The rollback restores the flag even when this call throws.
        TF_EntryGrid5::B_LocalizaClick(Sender);
    }
    search();
    // With both keys null this only puts the focus on the grid. After a search from the tabs or
    // the date kind, a control that already has the focus keeps it.
    if (!focusWidget() || Sender == B_Localiza)
        focusMovement(kdb::Value(), kdb::Value());
}

// Common end of the plate and date exits; it gives up silently while B_LocalizaClick() is running,
// which reads the list itself.
void TF_Portaria::searchOnExit(const QString &windowMessage)
{
    // A refused window ends the handler without keeping the focus: two date fields that
    // each took it back would pass it to each other for ever.
    if (m_searching || !windowIsValid(windowMessage))
        return;
    search();
}

void TF_Portaria::MaskEdit1Exit(QObject *)
{
    searchOnExit(tr("A data inicial não pode ser maior que a final"));
}

void TF_Portaria::Data1Exit(QObject *)
{
    searchOnExit(tr("A data inicial não pode ser maior que a final"));
}

void TF_Portaria::Data2Exit(QObject *)
{
    searchOnExit(tr("A data final é menor que a inicial"));
}

void TF_Portaria::Data2KeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        B_Localiza->click();
}

void TF_Portaria::cmdTipoDataCloseUp(QObject *Sender)
{
    B_LocalizaClick(Sender);
    // The focus returns to the combo after the search, so another kind can be picked with the
    // keyboard.
    cmdTipoData->setFocus(Qt::OtherFocusReason);
}

void TF_Portaria::TagPrincipalChange(QObject *Sender)
{
    B_LocalizaClick(Sender);
}

// ---------------------------------------------------------------------------------------
// Record actions

kdb::Value TF_Portaria::currentKey()
{
    // A null value means that no row is selected: the list is closed, empty or lacks the key
    // column. focusMovement() skips null keys, so callers can pass the result on unchecked.
    if (!MainTable.isOpen() || MainTable.isEmpty())
        return {};
    const kdb::Field *key = MainTable.findField(keyField);
    return key ? key->value() : kdb::Value();
}

// Looks for the key in the whole list before trying the fallback, so the fallback counts only when
// the first is null or no longer listed. When neither is found, the current row stays and only the
// focus moves.
void TF_Portaria::focusMovement(const kdb::Value &key, const kdb::Value &fallback)
{
    if (MainTable.isOpen() && !MainTable.isEmpty()) {
        if (const kdb::Field *field = MainTable.findField(keyField)) {
            for (const kdb::Value &wanted : {key, fallback}) {
                if (wanted.isNull())
                    continue;
                for (int row = 0; row < MainTable.recordCount(); ++row) {
                    if (kui::sameKey(MainTable.cell(row, field->index()), wanted)) {
                        MainTable.moveTo(row);
                        grdPrincipalDBTableView1->setFocus(Qt::OtherFocusReason);
                        return;
                    }
                }
            }
        }
    }
    grdPrincipalDBTableView1->setFocus(Qt::OtherFocusReason);
}

void TF_Portaria::B_NovoClick(QObject *Sender)
{
    // Taken before anything changes, as the row to return to when no movement is inserted.
    const kdb::Value before = currentKey();
    // Cleared so that a key left from an earlier insert is not selected after this action;
    // MainTableAfterInsert() fills it again.
    m_insertedKey = kdb::Value();
    // The list is read again whatever happened, an error included.
    const auto reread = qScopeGuard([this, before] {
        B_Localiza->click();
        // Runs inside a scope guard's destructor, where an escaping exception would end the
        // program, hence the guarded call.
        kui::guarded(this, [&] { focusMovement(m_insertedKey.isNull() ? before : m_insertedKey, before); });
    });
    // A new movement the operator left unsaved goes again, also when the screen failed.
    const auto discard = qScopeGuard([this] { kui::guarded(this, [&] { F_PortariaDetalhe->discardEarlyStore(); }); });
    // Guards run in reverse order on leaving: the unsaved movement is discarded first and the list
    // read afterwards, so it does not show a row about to vanish. Any sender other than the new
    // and delete buttons, the grid's double-click included, means an alteration.
    if (Sender == B_Novo)
        F_PortariaDetalhe->NovoRegistro(MainTable);
    else if (Sender == B_Exclui)
        F_PortariaDetalhe->ExcluiRegistro(MainTable, true, 0);
    else
        F_PortariaDetalhe->AlteraRegistro(MainTable);
}

void TF_Portaria::B_SaidaClick(QObject *)
{
    // The menu item calls this handler directly, without the check a click on a disabled button
    // would give.
    if (!B_Saida->isEnabled())
        return;
    const kdb::Value key = currentKey();
    // The row that takes the current one's place when the exit takes it off the pending list.
    kdb::Value neighbour;
    if (const kdb::Field *field = MainTable.findField(keyField)) {
        const int row = MainTable.recNo();
        // recNo() counts from 0. In a list of three, row 1 gives row 2, and the last row, 2, falls
        // back to row 1; a single row gives -1, which leaves the neighbour null.
        const int next = row + 1 < MainTable.recordCount() ? row + 1 : row - 1;
        if (next >= 0)
            neighbour = MainTable.cell(next, field->index());
    }
    // The list is read again whatever happened: another gate may have closed the movement.
    const auto reread = qScopeGuard([this, key, neighbour] {
        B_Localiza->click();
        kui::guarded(this, [&] { focusMovement(key, neighbour); });
    });
    const QString stored = registrarSaida(key, this);
    // An empty result means there is nothing to announce; the message line keeps its earlier text,
    // and the list is still read again on the way out.
    if (stored.isEmpty())
        return;
    lblMensagem->setText(stored);
    lblMensagem->show();
}

void TF_Portaria::B_AlteraClick(QObject *Sender)
{
    B_NovoClick(Sender);
}

void TF_Portaria::B_ExcluiClick(QObject *Sender)
{
    B_NovoClick(Sender);
}

void TF_Portaria::grdPrincipalDBTableView1DblClick(QObject *Sender)
{
    // An empty list would take the double-click as a new movement: only with the right to.
    if ((!MainTable.isOpen() || MainTable.isEmpty()) && !B_Novo->isEnabled())
        return;
    B_NovoClick(Sender);
}

void TF_Portaria::grdPrincipalDBTableView1ColumnHeaderClick(kui::DbTableView *Sender, int Column)
{
    if (Column < 0 || Column >= Sender->columnCount())
        return;
    Sender->setFocusedColumn(Column);
    const QString field = Sender->column(Column).fieldName;
    const QString sortField = sortFieldOf(field);
    // Columns sorted by their own field use the base form's sort; the code below handles only the
    // dates shown as text.
    if (sortField == field) {
        CliqueTituloCxGrid(Sender, Column);
        return;
    }
    const kui::WaitCursor wait;
    // Turns the order shown by the column around, so an ascending DESC_DATA_SAIDA is read again by
    // DATA_SAIDA descending.
    const QString direction =
        Sender->sortOrder(Column) == kui::SortIndicator::Ascending ? QStringLiteral("DESC") : QStringLiteral("ASC");
    const QStringList previous = MainTable.sql();
    // The sort becomes part of MainTable's SQL. search() changes only parameters, so the order
    // chosen here also holds for the searches that follow.
    MainTable.setSql(kdb::sqltext::withSort(previous, QStringLiteral("ORDER BY ") +
                                                          kdb::sqltext::quotedIdentifier(sortField) + QLatin1Char(' ') +
                                                          direction));
    try {
        MainTable.open();
    } catch (...) {
        // If the sorted query fails, the former SQL is put back and opened so the list stays
        // usable, and the error then goes on to the caller.
        MainTable.setSql(previous);
        MainTable.open();
        throw;
    }
}

// ---------------------------------------------------------------------------------------
// The movement's events

void TF_Portaria::B_PrintClick(QObject *Sender)
{
    TF_EntryGrid5::B_PrintClick(Sender);
    MovementReport.Preview(this);
}

void TF_Portaria::B_TurnoClick(QObject *)
{
    const bool hasCompany = q_empresa.isOpen() && !q_empresa.isEmpty();
    // Without a company the report gets code 0 and an empty name.
    const double company = hasCompany ? q_empresa.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat() : 0.0;
    const QString name = hasCompany ? q_empresa.fieldByName(QStringLiteral("DESCRICAO")).asString() : QString();
    relatorioTurno(company, name, this);
}

void TF_Portaria::Historico1Click(QObject *)
{
    // Does nothing without a row, as there would be no key to show a history for.
    if (MainTable.isOpen() && !MainTable.isEmpty())
        mostraHistorico(MainTable.fieldByName(keyField).value(), this);
}

void TF_Portaria::B_PatioClick(QObject *)
{
    // The returned board is kept, so the next press brings the same one to the front. When showing
    // it throws, the assignment does not happen and F_Patio keeps its former value.
    F_Patio = showYardBoard(F_Patio, this);
}

void TF_Portaria::MainTableAfterOpen(kdb::Query &DataSet)
{
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    for (const char *name : {"KM_CHEGADA", "KM_SAIDA"}) {
        if (kdb::Field *f = DataSet.findField(QString::fromLatin1(name)))
            f->displayFormat = kmFormat;
    }
    // Only the creation date needs a format here; the other dates arrive as text in the DESC_DATA_
    // columns.
    for (const char *name : {"DATA_CRIACAO"}) {
        if (kdb::Field *f = DataSet.findField(QString::fromLatin1(name)))
            f->displayFormat = dateTimeFormat;
    }
}

void TF_Portaria::MainTableAfterInsert(kdb::Query &DataSet)
{
    // The key comes from the sequence when the insert begins, before anything is stored, so an
    // abandoned movement uses up a number. Keeping it in m_insertedKey lets B_NovoClick() select
    // the new row after the list is read again.
    DataSet.fieldByName(keyField).setValue(ProximaSequencia(QStringLiteral("KERVO_PEC.SQ_CONTROLE_VEICULO")));
    m_insertedKey = DataSet.fieldByName(keyField).value();
    DataSet.fieldByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(q_empresa.isOpen() && !q_empresa.isEmpty()
                      ? q_empresa.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()
                      : kdb::Value());
    // Both times come from the server, so a wrong clock at the gate does not matter. They are two
    // separate calls and may differ by a moment.
    DataSet.fieldByName(QStringLiteral("DATA_ENTRADA")).setValue(DataHoraServidor());
    DataSet.fieldByName(QStringLiteral("DATA_CRIACAO")).setValue(DataHoraServidor());
    DataSet.fieldByName(QStringLiteral("USUARIO_CRIACAO")).setValue(UsuarioBanco());
}

// The rules every stored movement meets; their refusals show over the detail screen when it
// is the one storing, and focus its editors.
void TF_Portaria::MainTableBeforePost(kdb::Query &DataSet)
{
    TF_PortariaDetalhe *detail = F_PortariaDetalhe;
    MovementRules::Screen screen;
    screen.owner = this;
    // Refusals appear over the detail screen only while it is visible; a post made from the list
    // shows them over this form.
    screen.editing = detail && detail->isVisible() ? static_cast<QWidget *>(detail) : this;
    // Without a detail form the editor pointers keep the defaults of Screen, and the rules are
    // still applied.
    if (detail) {
        screen.arrival = detail->AdrockDBDateTimeEdit1;
        screen.exit = detail->AdrockDBDateTimeEdit2;
        screen.kmExit = detail->DBEdit5;
        screen.plate = detail->edtPlacaVeiculo;
        screen.tractorPlate = detail->edtPlacaCavalo;
    }
    MovementRules::beforePost(DataSet, screen);
}
