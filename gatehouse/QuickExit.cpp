/*
 * Runs the dialog that records the exit of one pending movement. registrarSaida checks the key and
 * the user's right, has Abre load the movement and preset the exit to the server's time, then
 * shows the form. Enter leads to Grava, which posts the row through the checks into the cached
 * updates, then reserves and writes it in one transaction. Another gate may close the movement
 * while the form is open, so its state is tested in Abre and again in Grava.
 */
#include "gatehouse/QuickExit.h"

#include "browse/UserRights.h"
#include "gatehouse/MovementFields.h"
#include "gatehouse/MovementRules.h"
#include "gatehouse/MovementStatements.h"
#include "gatehouse/NowKey.h"

#include "boundary/U_KERVO.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "ui/DataSource.h"
#include "ui/DbDateTimeEdit.h"
#include "ui/DbEdit.h"
#include "ui/DbLabel.h"
#include "ui/Guard.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString shownDateTime(const kdb::Value &value)
{
    return value.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// Values the operator does not type: navy bold, as on the detail screen.
kui::DbLabel *shownValue(QWidget *parent, const char *name, kui::DataSource *source, const char *field)
{
    auto *l = new kui::DbLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(kui::look::boldFont());
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kui::look::navy);
    l->setPalette(p);
    l->setDataSource(source);
    l->setDataField(QString::fromLatin1(field));
    return l;
}

} // namespace

// The order matters: the data source must exist before buildControls binds the controls to it, and
// the labels before translateScreenTexts finds them by object name.
TF_SaidaRapida::TF_SaidaRapida(QWidget *parent) : kui::Form(parent), Movimento(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("F_SaidaRapida"));
    setKeyPreview(true);
    setCentredOnOpener(true);
    Movimento.setObjectName(QStringLiteral("Movimento"));
    Movimento.setSql(MovementStatements::movimentoSaida());
    // With cached updates a post only keeps the row in memory; applyUpdates in Grava sends it,
    // after the reservation.
    Movimento.setCachedUpdates(true);
    // The list's own update statement: the exit writes the row as the list would.
    UPD_Movimento.modifySql = MovementStatements::modifyStatement();
    Movimento.setUpdateObject(&UPD_Movimento);
    Movimento.beforePost = [this](kdb::Query &q) { checkBeforePost(q); };
    DS_Movimento = new kui::DataSource(&Movimento, this);
    DS_Movimento->setObjectName(QStringLiteral("DS_Movimento"));
    buildControls();
    translateScreenTexts();
}

TF_SaidaRapida::~TF_SaidaRapida() = default;

// Builds the controls without captions; the labels get object names, by which translateScreenTexts
// and Abre find them again.
void TF_SaidaRapida::buildControls()
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    int row = 0;
    // Each call takes the next grid row, so the order of the calls is the order on screen.
    const auto add = [&](const char *labelName, QWidget *value) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(labelName));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, 0);
        grid->addWidget(value, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    };
    const auto dateTime = [this](const char *name, const char *field) {
        auto *e = new kui::DbDateTimeEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setKind(kui::DateTimeEdit::Kind::DateTime);
        e->setDataSource(DS_Movimento);
        e->setDataField(QString::fromLatin1(field));
        e->setFixedWidth(130);
        nowkey::attach(e);
        return e;
    };
    txtEmpresa = shownValue(this, "txtEmpresa", DS_Movimento, "DESC_EMPRESA");
    txtPlacaVeiculo = shownValue(this, "txtPlacaVeiculo", DS_Movimento, "PLACA_VEICULO");
    txtPlacaCavalo = shownValue(this, "txtPlacaCavalo", DS_Movimento, "PLACA_CAVALO");
    txtMotorista = shownValue(this, "txtMotorista", DS_Movimento, "NOME_MOTORISTA");
    txtDataEntrada = shownValue(this, "txtDataEntrada", DS_Movimento, "DATA_ENTRADA");
    txtKmChegada = shownValue(this, "txtKmChegada", DS_Movimento, "KM_CHEGADA");
    edtDataSaida = dateTime("edtDataSaida", "DATA_SAIDA");
    edtKmSaida = new kui::DbEdit(this);
    edtKmSaida->setObjectName(QStringLiteral("edtKmSaida"));
    edtKmSaida->setDataSource(DS_Movimento);
    edtKmSaida->setDataField(QStringLiteral("KM_SAIDA"));
    edtKmSaida->setAlignment(Qt::AlignRight);
    edtKmSaida->setFixedWidth(130);
    edtPrevisaoRetorno = dateTime("edtPrevisaoRetorno", "PREVISAO_RETORNO");
    add("lblEmpresa", txtEmpresa);
    add("lblPlacaVeiculo", txtPlacaVeiculo);
    add("lblPlacaCavalo", txtPlacaCavalo);
    add("lblMotorista", txtMotorista);
    add("lblDataEntrada", txtDataEntrada);
    add("lblKmChegada", txtKmChegada);
    // What the gate types, under a rule.
    auto *rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Bevel1"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    grid->addWidget(rule, row++, 0, 1, 2);
    add("lblDataSaida", edtDataSaida);
    add("lblKmSaida", edtKmSaida);
    add("lblPrevisaoRetorno", edtPrevisaoRetorno);
    grid->setColumnStretch(1, 1);
    setTabOrder(edtDataSaida, edtKmSaida);
    setTabOrder(edtKmSaida, edtPrevisaoRetorno);

    lblTeclas = new QLabel(this);
    lblTeclas->setObjectName(QStringLiteral("lblTeclas"));
    lblTeclas->setWordWrap(true);
    QPalette hintColours = lblTeclas->palette();
    hintColours.setColor(QPalette::WindowText, QColor(90, 90, 90));
    lblTeclas->setPalette(hintColours);
    btnGravar = new QPushButton(this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnSair = new QPushButton(this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    // Enter is the form's; the buttons serve the mouse.
    for (QPushButton *b : {btnGravar, btnSair}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    kui::connectGuarded(btnGravar, &QPushButton::clicked, this, [this] { Grava(); });
    kui::connectGuarded(btnSair, &QPushButton::clicked, this, [this] { close(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnGravar);
    buttons->addWidget(btnSair);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(12);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(lblTeclas);
    layout->addLayout(buttons);
    setMinimumWidth(470);
}

// Runs at construction and again from retranslateUi, so the form's fixed texts belong here and not
// in buildControls.
void TF_SaidaRapida::translateScreenTexts()
{
    setWindowTitle(tr("Saída do Veículo"));
    const std::pair<const char *, QString> captions[] = {
        {"lblEmpresa", tr("Empresa")},
        {"lblPlacaVeiculo", tr("Placa Carreta")},
        {"lblPlacaCavalo", tr("Placa Cavalo")},
        {"lblMotorista", tr("Motorista")},
        {"lblDataEntrada", tr("Data Entrada")},
        {"lblKmChegada", tr("Km Chegada")},
        {"lblDataSaida", tr("Data Saída")},
        {"lblKmSaida", tr("Km Saída")},
        {"lblPrevisaoRetorno", tr("Previsão Retorno")},
    };
    for (const auto &[name, caption] : captions) {
        if (auto *l = findChild<QLabel *>(QString::fromLatin1(name)))
            l->setText(caption);
    }
    for (kui::DbDateTimeEdit *e : {edtDataSaida, edtPrevisaoRetorno})
        e->setToolTip(nowkey::hint());
    lblTeclas->setText(tr("Enter grava · Esc sai sem gravar · F5 data e hora atuais"));
    btnGravar->setText(tr("Gravar"));
    btnSair->setText(tr("Sair"));
}

void TF_SaidaRapida::retranslateUi()
{
    translateScreenTexts();
}

// ---------------------------------------------------------------------------------------
// The movement

QString TF_SaidaRapida::notPendingReason(const kdb::Value &key)
{
    // Asks the database anew instead of reading Movimento, whose row may be out of date or hold a
    // typed exit. Empty text means still pending; otherwise the text tells whether the movement
    // was deleted or already closed.
    kdb::Query now;
    now.setSql(MovementStatements::movimentoSaida());
    now.setParam(movement::keyField, key);
    now.open();
    if (now.isEmpty())
        return tr("Este movimento não existe mais: foi excluído em outra estação. Nada foi gravado.");
    const kdb::Field &exit = now.fieldByName(QStringLiteral("DATA_SAIDA"));
    if (exit.isNull())
        return {};
    // Both values go into one arg call, so a percent sign in the plate cannot be taken for the
    // next place marker.
    return tr("A saída da placa %1 já foi registrada em %2, em outra estação. Nada foi gravado.")
        .arg(now.fieldByName(QStringLiteral("PLACA_VEICULO")).asString().trimmed(), shownDateTime(exit.value()));
}

// Has to succeed before the form is shown, since it loads the row the controls display. Returns
// false, with the reason already shown, when the movement is no longer pending.
bool TF_SaidaRapida::Abre(const kdb::Value &key, QWidget *messageParent)
{
    const QString reason = notPendingReason(key);
    if (!reason.isEmpty()) {
        kui::warning(reason, messageParent);
        return false;
    }
    Movimento.close();
    Movimento.setParam(movement::keyField, key);
    Movimento.open();
    for (const char *name : {"DATA_ENTRADA", "DATA_SAIDA", "PREVISAO_RETORNO"})
        Movimento.fieldByName(QString::fromLatin1(name)).displayFormat = movement::dateTimeFormat;
    for (const char *name : {"KM_CHEGADA", "KM_SAIDA"})
        Movimento.fieldByName(QString::fromLatin1(name)).displayFormat = movement::kmFormat;
    const auto showRow = [this](const char *label, QWidget *value, bool shown) {
        if (auto *l = findChild<QLabel *>(QString::fromLatin1(label)))
            l->setVisible(shown);
        value->setVisible(shown);
    };
    const auto has = [this](const char *name) { return !Movimento.fieldByName(QString::fromLatin1(name)).isNull(); };
    showRow("lblPlacaCavalo", txtPlacaCavalo, has("PLACA_CAVALO"));
    showRow("lblKmChegada", txtKmChegada, has("KM_CHEGADA"));
    // Only a fleet vehicle is expected back.
    const kdb::Field &vehicle = Movimento.fieldByName(QStringLiteral("CODIGO_VEICULO"));
    // A vehicle code of 0 counts as none, just like null.
    showRow("lblPrevisaoRetorno", edtPrevisaoRetorno, !vehicle.isNull() && vehicle.asFloat() != 0);
    // The row enters edit state before the exit is set. The time is the server's, not the
    // station's, so gates with differing clocks record comparable exits.
    Movimento.edit();
    Movimento.fieldByName(QStringLiteral("DATA_SAIDA")).setValue(DataHoraServidor());
    // Comes after the rows are hidden, so that the form fits what is left.
    adjustSize();
    return true;
}

void TF_SaidaRapida::showStep()
{
    // The exit is preset to now: what is usually left to type is the odometer.
    edtKmSaida->setFocus(Qt::OtherFocusReason);
}

// Enter (13) stores and Esc (27) leaves, whichever control has the focus. The key is cleared
// first, so it stays consumed even when Grava ends in an exception.
void TF_SaidaRapida::previewKeyPress(QWidget *, QChar &key)
{
    if (key == QChar(13)) {
        key = QChar();
        Grava();
    } else if (key == QChar(27)) {
        key = QChar();
        close();
    }
}

// Runs inside the post that Grava starts. abortSilently ends that post and the rest of Grava with
// it, so the focus has to be set before the call.
void TF_SaidaRapida::checkBeforePost(kdb::Query &row)
{
    if (row.fieldByName(QStringLiteral("DATA_SAIDA")).isNull()) {
        kui::showMessage(kui::MessageIcon::Warning, tr("É Necessário Informar a Data de Saída"), kui::mbOk, this);
        edtDataSaida->setFocus(Qt::OtherFocusReason);
        kui::abortSilently();
    }
    // The arrival and the plates have no editor on this form, so those members stay null.
    MovementRules::Screen screen;
    screen.owner = this;
    screen.editing = this;
    screen.exit = edtDataSaida;
    screen.kmExit = edtKmSaida;
    MovementRules::beforePost(row, screen);
}

// Must run inside Grava's transaction, since the row is held only until that ends. One affected
// row means still pending and now held; 0 means closed or deleted.
bool TF_SaidaRapida::reserve()
{
    kdb::Query hold;
    hold.setSql(MovementStatements::reservaSaida());
    hold.setParam(movement::keyField, Movimento.fieldByName(movement::keyField).value());
    hold.execSql();
    return hold.rowsAffected() == 1;
}

void TF_SaidaRapida::Grava()
{
    // Posting comes before the transaction: the checks may open message boxes, and the row must
    // not stay locked while one waits for an answer.
    DS_Movimento->post();
    kdb::Database *db = Movimento.database();
    if (!db)
        throw kdb::UsageError(QStringLiteral("Conexão '%1' não encontrada").arg(Movimento.databaseName()));
    bool reserved = false;
    try {
        kdb::Transaction transaction(*db);
        // Reserve before writing: the update finds its row by key alone and would replace an exit
        // another gate has just stored.
        reserved = reserve();
        if (reserved) {
            Movimento.applyUpdates();
            transaction.commit();
        }
    } catch (...) {
        // Nothing was written: the exit stays typed, to be stored again or left.
        if (Movimento.isOpen() && Movimento.state() == kdb::DataSetState::Browse)
            Movimento.edit();
        // No modal result has been set on this path, so the failure does not close the form.
        throw;
    }
    if (!reserved) {
        // Another gate closed or removed it meanwhile: what it stored stays.
        const QString reason = notPendingReason(Movimento.fieldByName(movement::keyField).value());
        // Drops the cached exit, which was never written. The key for the reason is read before
        // this.
        Movimento.cancelUpdates();
        // The reason is empty if the movement reads as pending after all; the general text then
        // takes its place.
        kui::warning(reason.isEmpty() ? tr("O movimento mudou em outra estação. Nada foi gravado.") : reason, this);
        setModalResult(kui::mrCancel);
        return;
    }
    // Only after the commit: until then the cached change must survive, so that a failed write can
    // be tried again.
    Movimento.commitUpdates();
    m_message = tr("Saída registrada: %1 %2")
                    .arg(Movimento.fieldByName(QStringLiteral("PLACA_VEICULO")).asString().trimmed(),
                         shownDateTime(Movimento.fieldByName(QStringLiteral("DATA_SAIDA")).value()));
    setModalResult(kui::mrOk);
}

// Returns the message of a stored exit, or empty text for a null key, a missing right, a movement
// no longer pending, or a form left without storing.
QString registrarSaida(const kdb::Value &key, QWidget *parent)
{
    if (key.isNull())
        return {};
    // Tested before the form is made, so a user without the right never gets to type an exit.
    if (UserRights::read().noUpdate) {
        kui::warning(TF_SaidaRapida::tr("Você não tem permissão para alterar movimentos: a saída não pode ser "
                                        "registrada."),
                     parent);
        return {};
    }
    kui::FormPtr<TF_SaidaRapida> dialog = kui::makeForm<TF_SaidaRapida>(parent);
    if (!dialog->Abre(key, parent))
        return {};
    dialog->showModal();
    return dialog->mensagem();
}
