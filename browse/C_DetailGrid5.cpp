#include "browse/C_DetailGrid5.h"

#include "browse/UserRights.h"
#include "framework/EnterKeyRule.h"
#include "framework/ToolBarStrip.h"

#include "boundary/U_KERVO.h"

#include "ui/DbEdit.h"
#include "ui/DbGrid.h"
#include "ui/Guard.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"
#include "ui/WaitCursor.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqlText.h"
#include "db/Transaction.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <optional>

namespace {

// Constants made on first use: the library's load step builds these forms before the
// statics of this file would be.
const QString &speedButtonClass()
{
    static const QString value = QStringLiteral("TSpeedButton");
    return value;
}
const QString &menuItemClass()
{
    static const QString value = QStringLiteral("TMenuItem");
    return value;
}
const QString &gridClass()
{
    static const QString value = QStringLiteral("TDBGrid");
    return value;
}

bool isEditing(const kdb::Query *q)
{
    return q && (q->state() == kdb::DataSetState::Edit || q->state() == kdb::DataSetState::Insert);
}

bool canTakeFocus(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

bool isReadOnlyBox(const QWidget *w)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(w))
        return line->isReadOnly();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(w))
        return memo->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return text->isReadOnly();
    return false;
}

// A control Tab may stop on, as Qt's own focus chain decides, and one that takes typing.
bool takesTabFocus(const QWidget *form, const QWidget *w)
{
    return w->window() == form && !w->focusProxy() && w->isVisibleTo(form) && w->isEnabled() &&
           (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !isReadOnlyBox(w);
}

kdb::Database &databaseOf(const kdb::Query &q)
{
    kdb::Database *db = q.database();
    if (!db)
        throw kdb::UsageError(QStringLiteral("Conexão '%1' não encontrada").arg(q.databaseName()));
    return *db;
}

// Runs work inside the connection's transaction, starting one when none is open, and
// commits; any failure rolls the transaction back and propagates.
void runInTransaction(kdb::Database &db, const std::function<void()> &work)
{
    std::optional<kdb::Transaction> own;
    if (!db.inTransaction())
        own.emplace(db);
    try {
        work();
        if (own && db.inTransaction())
            own->commit();
        else if (db.inTransaction())
            db.commit();
    } catch (...) {
        if (own) {
            own.reset();
        } else {
            try {
                if (db.inTransaction())
                    db.rollback();
            } catch (...) {
                // The error that brought us here is the one to report.
            }
        }
        throw;
    }
}

// The record as it was just before a save: its state, position and values.
struct RecordBeforeSave
{
    kdb::DataSetState state;
    int row;
    std::vector<kdb::Value> values;

    static RecordBeforeSave of(kdb::Query &q)
    {
        RecordBeforeSave r{q.state(), q.recNo(), {}};
        for (int i = 0; i < q.fieldCount(); ++i)
            r.values.push_back(q.field(i).value());
        return r;
    }
};

// The query's own events stay out of putting a record back: a new record must not draw a
// new key or stamp a new time.
class QuietEvents
{
public:
    explicit QuietEvents(kdb::Query &q)
        : m_events{&q.beforeInsert, &q.afterInsert, &q.onNewRecord, &q.beforeDelete, &q.afterDelete,
                   &q.afterScroll,  &q.beforePost,  &q.afterPost,   &q.beforeCancel, &q.afterCancel}
    {
        for (auto *e : m_events)
            m_saved.push_back(std::exchange(*e, nullptr));
    }
    ~QuietEvents()
    {
        for (size_t i = 0; i < m_events.size(); ++i)
            *m_events[i] = std::move(m_saved[i]);
    }
    QuietEvents(const QuietEvents &) = delete;
    QuietEvents &operator=(const QuietEvents &) = delete;

private:
    std::vector<std::function<void(kdb::Query &)> *> m_events;
    std::vector<std::function<void(kdb::Query &)>> m_saved;
};

// After a failed save: a record posted as new becomes a new record again with the same
// values (its cached insert is dropped, so nothing of it can reach the database later); an
// altered record goes back to edit state.
void putBack(kdb::Query &q, const RecordBeforeSave &before)
{
    if (!q.isOpen() || isEditing(&q))
        return; // the post itself failed: the record is as it was
    if (before.state != kdb::DataSetState::Insert) {
        if (!q.isEmpty())
            q.edit();
        return;
    }
    const QuietEvents quiet(q);
    if (before.row < 0 || before.row >= q.recordCount())
        return;
    if (q.recNo() != before.row)
        q.moveTo(before.row);
    const bool last = before.row == q.recordCount() - 1;
    q.remove();
    if (last)
        q.append();
    else
        q.insert();
    for (int i = 0; i < q.fieldCount() && i < int(before.values.size()); ++i)
        q.field(i).setValue(before.values[size_t(i)]);
}

} // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget *parent) : kui::Form(parent)
{
    setCentredOnScreen(true);
    setObjectName(QStringLiteral("F_DetailGrid5"));
    kui::look::applyFormLook(this, Qt::black);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setKeyPreview(true);

    const ToolBarStrip strip = ToolBarStrip::build(this);
    Panel_ToolBar = strip.Panel_ToolBar;
    Panel_TopToolBar = strip.Panel_TopToolBar;
    ToolBar1 = strip.ToolBar1;
    Bevel_Panel = strip.Bevel_Panel;
    Template_Separator1 = ToolBar1->addSeparator(QStringLiteral("Template_Separator1"), 5);
    B_Novo = new kui::SpeedButton(ToolBar1);
    B_Novo->setObjectName(QStringLiteral("B_Novo"));
    ToolBar1->addButton(B_Novo);
    B_Grava = new kui::SpeedButton(ToolBar1);
    B_Grava->setObjectName(QStringLiteral("B_Grava"));
    ToolBar1->addButton(B_Grava);
    Template_Separator2 = ToolBar1->addDivider(QStringLiteral("Template_Separator2"), 8);
    B_Sair = new kui::SpeedButton(ToolBar1);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    ToolBar1->addButton(B_Sair);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    // Screens place their controls below the strip.
    layout->addStretch(1);

    PopupMenu1 = new kui::PopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QString(), QKeySequence(Qt::Key_Insert));
    Grava1 = PopupMenu1->addItem(QStringLiteral("Grava1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QString(), QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu1);
    PopupMenu2 = new kui::PopupMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 = PopupMenu2->addItem(QStringLiteral("Adiciona1"), QString(), QKeySequence(Qt::Key_Insert));
    Modifica1 = PopupMenu2->addItem(QStringLiteral("Modifica1"), QString(), QKeySequence(Qt::Key_Return));
    Exclui1 = PopupMenu2->addItem(QStringLiteral("Exclui1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_Delete));

    OnShow = [this](QObject *sender) { FormShow(sender); };
    kui::connectGuarded(B_Novo, &QToolButton::clicked, this, [this] { B_NovoClick(B_Novo); });
    kui::connectGuarded(B_Grava, &QToolButton::clicked, this, [this] { B_GravaClick(B_Grava); });
    kui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    kui::connectGuarded(Novo1, &QAction::triggered, this, [this] { Novo1Click(Novo1); });
    kui::connectGuarded(Grava1, &QAction::triggered, this, [this] { Grava1Click(Grava1); });
    kui::connectGuarded(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });

    setClientSize(525, 347);
    translateTexts();
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

void TF_DetailGrid5::translateTexts()
{
    setWindowTitle(tr("F_DetailGrid5"));
    B_Novo->setText(tr("&Novo"));
    B_Novo->setHint(tr("Gravar e inserir um registro"));
    B_Grava->setText(tr("&Grava"));
    B_Grava->setHint(tr("Gravar e fechar a tela"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setHint(tr("Fechar a janela"));
    Novo1->setText(tr("&Novo"));
    Grava1->setText(tr("&Grava"));
    Sair1->setText(tr("&Sair"));
    Adiciona1->setText(tr("&Adiciona"));
    Modifica1->setText(tr("&Modifica"));
    Exclui1->setText(tr("&Exclui"));
}

void TF_DetailGrid5::retranslateUi()
{
    translateTexts();
}

void TF_DetailGrid5::FormCreate(QObject *)
{
    OnCommit = [](bool) {};
    OnCancel = [](bool) {};
    FirstTabField = focusWidget();
}

// ---------------------------------------------------------------------------------------
// Modes

void TF_DetailGrid5::readRights()
{
    const UserRights rights = UserRights::read();
    NO_Insert = rights.noInsert;
    NO_Update = rights.noUpdate;
    NO_Delete = rights.noDelete;
}

void TF_DetailGrid5::NovoRegistro(kdb::Query &MainQuery)
{
    MainTable = &MainQuery;
    readRights();
    restoreLock();
    Novo();
    showInMode();
}

void TF_DetailGrid5::AlteraRegistro(kdb::Query &MainQuery)
{
    MainTable = &MainQuery;
    readRights();
    restoreLock();
    SaveObjectsNow = NO_Update;
    Altera();
    showInMode();
}

void TF_DetailGrid5::showInMode()
{
    showModal();
    if (isEditing(MainTable))
        MainTable->cancel();
}

void TF_DetailGrid5::ConsultaRegistro(kdb::Query &MainQuery)
{
    MainTable = &MainQuery;
    const bool grava = B_Grava->isEnabled();
    const bool novo = B_Novo->isEnabled();
    const bool grava1 = Grava1->isEnabled();
    const bool novo1 = Novo1->isEnabled();
    const auto restore = qScopeGuard([&] {
        B_Grava->setEnabled(grava);
        B_Novo->setEnabled(novo);
        Grava1->setEnabled(grava1);
        Novo1->setEnabled(novo1);
    });
    for (QWidget *b : {static_cast<QWidget *>(B_Grava), static_cast<QWidget *>(B_Novo)})
        b->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    showModal();
}

void TF_DetailGrid5::ExcluiRegistro(kdb::Query &MainQuery, bool Pergunta, int Retorno)
{
    // "Não" is the default: Enter alone deletes nothing.
    const int answer = Pergunta ? kui::confirm(deleteQuestion(), kui::mbYes | kui::mbNo, this, kui::mbNo) : Retorno;
    if (answer != kui::mrYes)
        return;
    MainTable = &MainQuery;
    try {
        runInTransaction(databaseOf(*MainTable), [this] {
            MainTable->remove();
            MainTable->applyUpdates();
            if (OnCommit)
                OnCommit(true);
        });
    } catch (...) {
        Cancela();
        throw;
    }
    MainTable->commitUpdates();
}

QString TF_DetailGrid5::deleteQuestion() const
{
    return tr("Deseja excluir registro?");
}

// ---------------------------------------------------------------------------------------
// Record operations

void TF_DetailGrid5::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid5::Altera()
{
    MainTable->edit();
}

void TF_DetailGrid5::Cancela()
{
    MainTable->cancelUpdates();
}

void TF_DetailGrid5::Grava()
{
    const RecordBeforeSave before = RecordBeforeSave::of(*MainTable);
    try {
        runInTransaction(databaseOf(*MainTable), [this] {
            MainTable->post();
            MainTable->applyUpdates();
            if (OnCommit)
                OnCommit(false);
        });
    } catch (...) {
        putBack(*MainTable, before);
        throw;
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid5::ExecutaOnExit()
{
    const QPointer<QWidget> active = focusWidget();
    const QPointer<kui::DbEdit> edit = qobject_cast<kui::DbEdit *>(active.data());
    std::function<void(QObject *)> handler;
    if (edit)
        handler = std::exchange(edit->onExit, nullptr);
    const auto restore = qScopeGuard([&] {
        if (edit)
            edit->onExit = handler;
        if (canTakeFocus(active))
            active->setFocus(Qt::OtherFocusReason);
    });
    // A value the field refuses ends the save here, the text still typed.
    if (edit)
        edit->updateRecord();
    if (active)
        active->clearFocus();
    // A control whose own exit check refused the value took the focus back and said why.
    // (The form's focus widget: after a message box the window is not active again yet.)
    if (active && focusWidget() == active)
        kui::abortSilently();
    if (edit && handler)
        handler(edit);
}

// ---------------------------------------------------------------------------------------
// Buttons and keys

void TF_DetailGrid5::B_NovoClick(QObject *Sender)
{
    ExecutaOnExit();
    Grava();
    Novo();
    if (OnShow)
        OnShow(Sender);
}

void TF_DetailGrid5::B_GravaClick(QObject *)
{
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::B_SairClick(QObject *)
{
    close();
}

void TF_DetailGrid5::Novo1Click(QObject *)
{
    B_Novo->click();
}

void TF_DetailGrid5::Grava1Click(QObject *)
{
    B_Grava->click();
}

void TF_DetailGrid5::Sair1Click(QObject *)
{
    B_Sair->click();
}

void TF_DetailGrid5::FormKeyPress(QObject *, QChar &Key)
{
    applyEnterKeyRule(this, Key, true);
}

// A character typed into a read-only box would be lost without a sign: the operator hears
// it instead. Control characters (copying, Enter, Esc) pass.
void TF_DetailGrid5::previewKeyPress(QWidget *target, QChar &key)
{
    if (key.isPrint() && isReadOnlyBox(target)) {
        kui::beep();
        key = QChar();
        return;
    }
    FormKeyPress(this, key);
}

bool TF_DetailGrid5::focusNextPrevChild(bool next)
{
    QWidget *const start = focusWidget();
    if (!start)
        return kui::Form::focusNextPrevChild(next);
    const auto step = [next](QWidget *w) { return next ? w->nextInFocusChain() : w->previousInFocusChain(); };
    for (QWidget *w = step(start); w && w != start; w = step(w)) {
        if (!takesTabFocus(this, w))
            continue;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // Leaving the last control ran its exit check: a check that sent the focus
        // elsewhere decides; one that made this control read-only (a registered driver
        // fills in the name) passes it on.
        if (focusWidget() != w || !isReadOnlyBox(w))
            return true;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Show, activation and close

void TF_DetailGrid5::FormShow(QObject *)
{
    if (canTakeFocus(FirstTabField))
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGrid5::showEvent(QShowEvent *event)
{
    // A fixed border at the size the screen chose.
    if (!m_placed && !event->spontaneous()) {
        m_placed = true;
        setFixedSize(size());
    }
    kui::Form::showEvent(event);
    if (event->spontaneous())
        return;
    if (OnShow)
        kui::guarded(this, [&] { OnShow(this); });
    // The lock must not wait for the window system to activate the window.
    kui::guarded(this, [&] { lockForViewOnly(); });
}

bool TF_DetailGrid5::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        kui::guarded(this, [&] { FormActivate(this); });
    return kui::Form::event(event);
}

void TF_DetailGrid5::FormActivate(QObject *)
{
    lockForViewOnly();
}

void TF_DetailGrid5::lockForViewOnly()
{
    if (!SaveObjectsNow)
        return;
    if (!isVisible())
        show();
    raise();
    SavedObjects.clear();
    TSavedObject showEntry;
    showEntry.OnShow = std::exchange(OnShow, nullptr);
    SavedObjects.push_back(std::move(showEntry));
    const auto save = [this](QObject *object, const QString &kind, bool enabled, bool readOnly) {
        TSavedObject entry;
        entry.SavedObject = object;
        entry.SavedClass = kind;
        entry.Enabled = enabled;
        entry.ReadOnly = readOnly;
        SavedObjects.push_back(std::move(entry));
    };
    const std::function<void(QMenu *)> lockMenu = [&](QMenu *menu) {
        for (QAction *item : menu->actions()) {
            if (item->menu())
                lockMenu(item->menu());
            if (item == Sair1)
                continue;
            save(item, menuItemClass(), item->isEnabled(), false);
            item->setEnabled(false);
        }
    };
    // Only these exact kinds: a descendant class is the screen's own business.
    for (QObject *object : findChildren<QObject *>()) {
        const QMetaObject *kind = object->metaObject();
        if (kind == &kui::SpeedButton::staticMetaObject && object != B_Sair) {
            auto *button = static_cast<kui::SpeedButton *>(object);
            save(button, speedButtonClass(), button->isEnabled(), false);
            button->setEnabled(false);
        } else if (kind == &kui::PopupMenu::staticMetaObject) {
            lockMenu(static_cast<QMenu *>(object));
        } else if (kind == &kui::DbGrid::staticMetaObject) {
            auto *grid = static_cast<kui::DbGrid *>(object);
            save(grid, gridClass(), false, grid->isReadOnly());
            grid->setReadOnly(true);
        }
    }
    SavedObjectsCount = int(SavedObjects.size());
    SaveObjectsNow = false;
}

void TF_DetailGrid5::restoreLock()
{
    for (size_t i = 0; i < SavedObjects.size(); ++i) {
        TSavedObject &entry = SavedObjects[i];
        if (i == 0) {
            OnShow = std::move(entry.OnShow);
            continue;
        }
        QObject *object = entry.SavedObject.data();
        if (!object)
            continue;
        if (entry.SavedClass == speedButtonClass())
            static_cast<kui::SpeedButton *>(object)->setEnabled(entry.Enabled);
        else if (entry.SavedClass == menuItemClass())
            static_cast<QAction *>(object)->setEnabled(entry.Enabled);
        else if (entry.SavedClass == gridClass())
            static_cast<kui::DbGrid *>(object)->setReadOnly(entry.ReadOnly);
    }
    SavedObjects.clear();
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
}

// Saving is possible unless the user may not alter and the lock has taken the save away:
// a user who may only insert is still asked before a typed new record is dropped.
bool TF_DetailGrid5::canSave() const
{
    return !NO_Update || B_Grava->isEnabled();
}

void TF_DetailGrid5::FormClose(QObject *, TCloseAction &Action)
{
    if (!MainTable || !canSave())
        return;
    if (isEditing(MainTable))
        ExecutaOnExit();
    if (!MainTable->cachedUpdates() || !(MainTable->updatesPending() || RegistroAlterado(MainTable)))
        return;
    switch (
        kui::confirm(tr("Dados alterados. Deseja gravar o registro?"), kui::mbYes | kui::mbNo | kui::mbCancel, this)) {
    case kui::mrYes: Grava(); break;
    case kui::mrNo: Cancela(); break;
    default: Action = caNone; break;
    }
}

bool TF_DetailGrid5::queryClose()
{
    TCloseAction action = caHide;
    FormClose(this, action);
    return action != caNone;
}

// The same sort as the browse form's, except that a statement without a sort marker always
// gets a condition marker too.
void TF_DetailGrid5::CliqueTitulo(kui::DbGrid *Grid, int Column)
{
    const kui::WaitCursor wait;
    if (!Grid || !Grid->dataSource() || !Grid->dataSource()->dataSet() || Column < 0 || Column >= Grid->columnCount())
        return;
    kdb::Query *q = Grid->dataSource()->dataSet();
    QStringList lines = q->sql();
    // A marker on the first line is not taken for one: a statement starts with its select.
    const int sortAt = kdb::sqltext::findMarker(lines, kdb::sqltext::orderByMarker);
    if (sortAt > 0)
        lines = lines.mid(0, sortAt);
    else
        lines << kdb::sqltext::whereMarker;
    lines << kdb::sqltext::orderByMarker
          << QStringLiteral("ORDER BY ") + kdb::sqltext::quotedIdentifier(Grid->column(Column).fieldName);
    q->setSql(lines);
    q->open();
}
