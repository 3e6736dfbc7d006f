/*
 * Edits one vehicle movement, working directly on the list's current row, so what is typed here
 * changes the same dataset the list shows. Leaving the vehicle, plate or driver field compares the
 * value with the one last looked up, queries the master data when it differs, and fills the
 * dependent fields or refuses the entry with a silent abort. Photographs go to the database by the
 * movement's key, apart from the row's own save, so a row being edited is saved first and a new
 * movement's key is remembered for discarding it. A plate read from a photograph holds that
 * photograph back until the operator confirms it.
 */
#include "gatehouse/U_PortariaDetalhe.h"

#include "gatehouse/MovementCamera.h"
#include "gatehouse/MovementPhoto.h"
#include "gatehouse/MovementStatements.h"
#include "gatehouse/NowKey.h"
#include "gatehouse/Plates.h"
#include "gatehouse/QuickExit.h"
#include "gatehouse/U_Historico.h"
#include "gatehouse/U_Portaria.h"
#include "search/TF_PesquisaGlobal5.h"

#include "db/Database.h"
#include "db/Session.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/DataSource.h"
#include "ui/DbDateTimeEdit.h"
#include "ui/DbEdit.h"
#include "ui/DbLabel.h"
#include "ui/DbMemo.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/PictureBox.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/WaitCursor.h"
#include "vision/PlateReaderLibrary.h"

#include <QAction>
#include <QColor>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QResizeEvent>
#include <QThread>
#include <QToolButton>

namespace {

// The width the control coordinates were laid out for. resizeEvent measures growth against it, so
// changing it without moving the controls shifts everything that follows the right edge.
constexpr int designWidth = 670;

// PLACA CONFIANCA of the installation settings: how sure, in percent (1 to 100), the reading of
// a photograph's plate must be for the plate to be offered; anything else keeps the default.
double plateThresholdSetting()
{
    // A missing database, an absent setting and text that is not a number all leave ok false or
    // the percentage at 0, and so end at the default. For example, "85" gives 0.85, while "0",
    // "101" and "abc" give kvis::defaultPlateThreshold.
    const kdb::Database *db = kdb::Session::defaultSession().findDatabase(QStringLiteral("Data_Base"));
    bool ok = false;
    const int percent = db ? db->params().value(QStringLiteral("PLACA CONFIANCA")).trimmed().toInt(&ok) : 0;
    return ok && percent >= 1 && percent <= 100 ? percent / 100.0 : kvis::defaultPlateThreshold;
}

constexpr int designHeight = 441;
// Counts the extension too, since choosePhoto measures the whole file name: 30 characters pass and
// 31 are refused. The message to the user spells the number out in words, so both have to change
// together.
constexpr int maxPhotoNameLength = 30;

// Accepts null. Visibility in Qt includes the parents, so while the form itself is hidden this is
// false for every control on it and the focus moves guarded by it are skipped.
bool canTakeFocus(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

// Returns the widget with its own type, so that creating, naming, placing and assigning fit in one
// expression. The object name matters beyond debugging: translateScreenTexts and resizeEvent find
// the caption labels by it.
template<class W>
W *placed(W *w, const char *name, int x, int y, int width, int height = 21)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(x, y, width, height);
    return w;
}

// Takes the right edge, not the left: with right = 126 the label runs from 6 to 126 and ends six
// pixels before the fields at 132. With right = 568 it starts at 448, the position resizeEvent
// uses for the two odometer captions.
QLabel *label(QWidget *parent, const char *name, int right, int y)
{
    auto *l = placed(new QLabel(parent), name, right - 120, y, 120);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

void setLookupGlyph(QToolButton *button)
{
    const QIcon icon = kui::icons::themeIcon(QStringLiteral("edit-find"));
    button->setIcon(icon);
    // Without the icon theme the button still shows what it does.
    button->setText(icon.isNull() ? QStringLiteral("…") : QString());
}

// withoutSeparators: the plate columns, searched as plates compare.
kdb::Value lookUp(QWidget *owner, const QStringList &sql, const QStringList &withoutSeparators = {})
{
    // Uses the shared search screen when there is one and otherwise a dialog that lives only for
    // this call. The plate columns are passed each time, even as an empty list, so that a vehicle
    // search does not leave its columns behind for a driver search. Callers treat a null result as
    // nothing chosen.
    const QString text = sql.join(QLatin1Char('\n'));
    if (F_PesquisaGlobal5) {
        F_PesquisaGlobal5->setColumnsWithoutSeparators(withoutSeparators);
        return F_PesquisaGlobal5->Open(text, 1, 2, 3, pgWordSearch, QString());
    }
    kui::FormPtr<TF_PesquisaGlobal5> dialog = kui::makeForm<TF_PesquisaGlobal5>(owner);
    dialog->setColumnsWithoutSeparators(withoutSeparators);
    return dialog->Open(text, 1, 2, 3, pgWordSearch, QString());
}

} // namespace

// The order counts: setGlyphs, connectScreenHandlers and translateScreenTexts all use the pointers
// that buildControls fills, and resizeEvent moves those same controls, so the size is set last.
// m_list must be set before the body runs, because the controls are bound to the list's data
// sources.
TF_PortariaDetalhe::TF_PortariaDetalhe(TF_Portaria *list)
    : TF_DetailGrid5(list), plateReadingThreshold(plateThresholdSetting()), m_list(list)
{
    setObjectName(QStringLiteral("F_PortariaDetalhe"));
    buildControls();
    setGlyphs();
    connectScreenHandlers();
    translateScreenTexts();
    setClientSize(designWidth, designHeight);
}

TF_PortariaDetalhe::~TF_PortariaDetalhe() = default;

void TF_PortariaDetalhe::buildControls()
{
    // The list's own data source, not a copy: the bound controls read and write the row that is
    // current in the list. The company name is the exception, as it comes from DS_empresa.
    kui::DataSource *source = m_list->DS_MainTable;
    const auto edit = [&](const char *name, const char *field, int x, int y, int width) {
        auto *e = placed(new kui::DbEdit(this), name, x, y, width);
        e->setDataSource(source);
        e->setDataField(QString::fromLatin1(field));
        return e;
    };
    const auto dateTime = [&](const char *name, const char *field, int y) {
        auto *e = placed(new kui::DbDateTimeEdit(this), name, 132, y, 130);
        e->setKind(kui::DateTimeEdit::Kind::DateTime);
        e->setDataSource(source);
        e->setDataField(QString::fromLatin1(field));
        nowkey::attach(e);
        return e;
    };
    // Values the user does not type: navy bold.
    const auto dataLabel = [&](const char *name, kui::DataSource *from, const char *field, int x, int y, int width) {
        auto *l = placed(new kui::DbLabel(this), name, x, y, width, 16);
        l->setFont(kui::look::boldFont());
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, kui::look::navy);
        l->setPalette(p);
        l->setDataSource(from);
        l->setDataField(QString::fromLatin1(field));
        return l;
    };
    // These buttons sit two pixels after the 70-pixel code fields (132 + 70 + 2 = 204). They take
    // no focus, so a click by itself does not leave the field being edited; btnVeiculoClick moves
    // the focus on purpose.
    const auto lookupButton = [&](const char *name, int y) {
        auto *b = placed(new QToolButton(this), name, 204, y, 21);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    // The company's name sits a little higher than the design had it: its descenders touched
    // the plate's box below.
    label(this, "lblEmpresa", 126, 77);
    txtEmpresa = dataLabel("txtEmpresa", m_list->DS_empresa, "DESCRICAO", 132, 80, 340);
    label(this, "lblPlacaVeiculo", 126, 99);
    edtPlacaVeiculo = edit("edtPlacaVeiculo", "PLACA_VEICULO", 132, 99, 108);
    edtPlacaVeiculo->setCharCase(kui::DbEdit::CharCase::Upper);
    edtPlacaVeiculo->setCharacterFilter(plates::isPlateCharacter);
    lblPlacaLida = placed(new QLabel(this), "lblPlacaLida", 246, 99, 236);
    // Blue italics, by palette and font: a style sheet would cost the screen's making more
    // than the rest of its labels together.
    QPalette readPalette = lblPlacaLida->palette();
    readPalette.setColor(QPalette::WindowText, QColor(0x1f, 0x5f, 0xa8));
    lblPlacaLida->setPalette(readPalette);
    QFont readFont = lblPlacaLida->font();
    readFont.setItalic(true);
    lblPlacaLida->setFont(readFont);
    lblPlacaLida->hide();
    label(this, "lblVeiculo", 126, 125);
    edtVeiculo = edit("edtVeiculo", "CODIGO_VEICULO", 132, 125, 70);
    btnVeiculo = lookupButton("btnVeiculo", 125);
    txtDescricaoVeiculo = dataLabel("txtDescricaoVeiculo", source, "DESC_VEICULO", 229, 128, 255);
    label(this, "lblPlacaCavalo", 126, 150);
    edtPlacaCavalo = edit("edtPlacaCavalo", "PLACA_CAVALO", 132, 150, 108);
    edtPlacaCavalo->setCharCase(kui::DbEdit::CharCase::Upper);
    edtPlacaCavalo->setCharacterFilter(plates::isPlateCharacter);
    label(this, "lblTipoVeiculo", 126, 177);
    txtTipoVeiculo = dataLabel("txtTipoVeiculo", source, "DESCRICAO_TIPO", 132, 180, 340);
    label(this, "lblDataCriacao", 126, 196);
    DBTDataCriacao = dataLabel("DBTDataCriacao", source, "DATA_CRIACAO", 132, 199, 130);
    label(this, "lblUsuario", 300, 196);
    DBTUsuarioCriacao = dataLabel("DBTUsuarioCriacao", source, "USUARIO_CRIACAO", 306, 199, 170);
    label(this, "lblDataChegada", 126, 216);
    AdrockDBDateTimeEdit1 = dateTime("AdrockDBDateTimeEdit1", "DATA_CHEGADA", 216);
    label(this, "lblKmChegada", 568, 216);
    DBEdit6 = edit("DBEdit6", "KM_CHEGADA", 574, 216, 86);
    label(this, "lblDataEntrada", 126, 240);
    edtDataEntrada = dateTime("edtDataEntrada", "DATA_ENTRADA", 240);
    label(this, "lblDataSaida", 126, 264);
    AdrockDBDateTimeEdit2 = dateTime("AdrockDBDateTimeEdit2", "DATA_SAIDA", 264);
    label(this, "lblKmSaida", 568, 264);
    DBEdit5 = edit("DBEdit5", "KM_SAIDA", 574, 264, 86);
    label(this, "lblMotorista", 126, 288);
    edtMotorista = edit("edtMotorista", "CODIGO_MOTORISTA", 132, 288, 70);
    btnMotorista = lookupButton("btnMotorista", 288);
    edtNomeMotorista = edit("edtNomeMotorista", "MOTORISTA", 229, 288, 431);
    edtNomeMotorista->setCharCase(kui::DbEdit::CharCase::Upper);
    label(this, "lblDestino", 126, 313);
    DBEdit3 = edit("DBEdit3", "DESTINO", 132, 313, 528);
    DBEdit3->setCharCase(kui::DbEdit::CharCase::Upper);
    label(this, "lblMotivo", 126, 338);
    DBMemo1 = placed(new kui::DbMemo(this), "DBMemo1", 132, 338, 528, 56);
    DBMemo1->setMaxLength(250);
    DBMemo1->setDataSource(source);
    DBMemo1->setDataField(QStringLiteral("MOTIVO"));
    for (kui::DbEdit *e : {DBEdit6, DBEdit5})
        e->setAlignment(Qt::AlignRight);

    GroupBox1 = placed(new QGroupBox(this), "GroupBox1", 489, 43, 112, 144);
    Foto = new kui::PictureBox(GroupBox1);
    Foto->setObjectName(QStringLiteral("Foto"));
    Foto->setGeometry(6, 18, 100, 120);
    Foto->setStretch(true);
    PopupMenu2->attachTo(Foto);
    Modifica1->setVisible(false);
    // One action behind the popup entry and the button: F9 takes the picture wherever the
    // focus is in the screen, and both are off together when there is no camera.
    Camera1 = new QAction(this);
    Camera1->setObjectName(QStringLiteral("Camera1"));
    Camera1->setShortcut(QKeySequence(Qt::Key_F9));
    Camera1->setShortcutContext(Qt::WindowShortcut);
    PopupMenu2->insertAction(Exclui1, Camera1);
    btnCamera = placed(new QToolButton(this), "btnCamera", 489, 189, 112, 22);
    btnCamera->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnCamera->setFocusPolicy(Qt::NoFocus);
    // As the default action, Camera1 gives the button its icon, text, tool tip and enabled state,
    // so setting these on the action is enough and the button needs no handler of its own.
    btnCamera->setDefaultAction(Camera1);
    Historico1 = PopupMenu1->addItem(QStringLiteral("Historico1"), QString(), QKeySequence(Qt::CTRL | Qt::Key_H));
    // addItem has already put the action in the menu; it is taken out and inserted again to stand
    // before N1.
    PopupMenu1->removeAction(Historico1);
    PopupMenu1->insertAction(N1, Historico1);

    // The order follows the screen from top to bottom, and the loop links each control to the one
    // before it. A new input field has to be added here, or its place in the tab chain is left to
    // its creation order.
    const QList<QWidget *> order{
        edtPlacaVeiculo,       edtVeiculo, edtPlacaCavalo, AdrockDBDateTimeEdit1, DBEdit6, edtDataEntrada,
        AdrockDBDateTimeEdit2, DBEdit5,    edtMotorista,   edtNomeMotorista,      DBEdit3, DBMemo1};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TF_PortariaDetalhe::setGlyphs()
{
    const auto glyph = [](kui::SpeedButton *b, const char *icon) {
        const kui::icons::Glyph g = kui::icons::glyph(QString::fromLatin1(icon));
        b->setGlyph(g.normal, g.disabled);
    };
    glyph(B_Novo, "document-new");
    glyph(B_Grava, "document-save");
    glyph(B_Sair, "application-exit");
    setLookupGlyph(btnVeiculo);
    setLookupGlyph(btnMotorista);
    Camera1->setIcon(kui::icons::themeIcon(QStringLiteral("camera-photo")));
}

// The exit and key handlers are plain callbacks stored on the edits, while clicks and actions go
// through connectGuarded. Each handler only forwards to a named method, except the plate's exit,
// which also settles the suggestion and the photograph held with it.
void TF_PortariaDetalhe::connectScreenHandlers()
{
    // Typing over a plate read from the photograph makes the plate the operator's; leaving
    // the field with it confirms it, and stores the photograph it was read from.
    connect(edtPlacaVeiculo, &QLineEdit::textEdited, this, [this] { forgetPlateSuggestion(); });
    // The suggestion is forgotten first, because leaving the field already makes the plate the
    // operator's. The photograph is stored only after the plate check has passed: an abort in the
    // check skips storeHeldPhoto and the photograph stays held for the next exit or save.
    edtPlacaVeiculo->onExit = [this](QObject *s) {
        forgetPlateSuggestion();
        try {
            edtPlacaVeiculoExit(s);
            storeHeldPhoto();
        } catch (const kui::SilentAbort &) {
            // A refused plate sends the user to the vehicle code. Only a save in progress
            // (which takes the handler aside while it runs) must stop as well. The form's
            // focus widget, not hasFocus(): the window is not active again yet when the
            // message box has just closed.
            if (edtPlacaVeiculo->onExit && focusWidget() == edtVeiculo)
                return;
            // Reached when the operator is to stay on the plate, for instance after declining the
            // exit of a pending movement, and during a save. Passing the abort on is what stops
            // the action that caused the exit.
            throw;
        }
    };
    edtVeiculo->onExit = [this](QObject *s) { edtVeiculoExit(s); };
    edtVeiculo->onKeyDown = [this](QObject *s, int &key, Qt::KeyboardModifiers m) { edtVeiculoKeyDown(s, key, m); };
    edtMotorista->onExit = [this](QObject *s) { edtMotoristaExit(s); };
    edtMotorista->onKeyDown = [this](QObject *s, int &key, Qt::KeyboardModifiers m) { edtMotoristaKeyDown(s, key, m); };
    kui::connectGuarded(btnVeiculo, &QToolButton::clicked, this, [this] { btnVeiculoClick(btnVeiculo); });
    kui::connectGuarded(btnMotorista, &QToolButton::clicked, this, [this] { btnMotoristaClick(btnMotorista); });
    kui::connectGuarded(Foto, &kui::PictureBox::doubleClicked, this, [this] { FotoDblClick(Foto); });
    kui::connectGuarded(Adiciona1, &QAction::triggered, this, [this] { Adiciona1Click(Adiciona1); });
    kui::connectGuarded(Exclui1, &QAction::triggered, this, [this] { Exclui1Click(Exclui1); });
    kui::connectGuarded(Camera1, &QAction::triggered, this, [this] { CameraClick(Camera1); });
    kui::connectGuarded(Historico1, &QAction::triggered, this, [this] { Historico1Click(Historico1); });
}

// Runs once from the constructor and again from retranslateUi, so it may only set texts and must
// give the same result when repeated. The captions are matched to their labels by object name; a
// name that finds no label is skipped.
void TF_PortariaDetalhe::translateScreenTexts()
{
    setWindowTitle(tr("Detalhes do Veículo"));
    const std::pair<const char *, QString> captions[] = {
        {"lblEmpresa", tr("Empresa")},
        {"lblPlacaVeiculo", tr("Placa Carreta")},
        {"lblVeiculo", tr("Veículo")},
        {"lblPlacaCavalo", tr("Placa Cavalo")},
        {"lblTipoVeiculo", tr("Tipo Veículo")},
        {"lblDataCriacao", tr("Data Criação")},
        {"lblUsuario", tr("Usuário")},
        {"lblDataChegada", tr("Data Chegada")},
        {"lblKmChegada", tr("Km Chegada")},
        {"lblDataEntrada", tr("Data Entrada")},
        {"lblDataSaida", tr("Data Saída")},
        {"lblKmSaida", tr("Km Saída")},
        {"lblMotorista", tr("Motorista")},
        {"lblDestino", tr("Destino")},
        {"lblMotivo", tr("Motivo")},
    };
    for (const auto &[name, caption] : captions) {
        if (auto *l = findChild<QLabel *>(QString::fromLatin1(name)))
            l->setText(caption);
    }
    GroupBox1->setTitle(tr(" Foto "));
    GroupBox1->setToolTip(tr("Duplo click para selecionar a foto"));
    for (kui::DbDateTimeEdit *e : {AdrockDBDateTimeEdit1, edtDataEntrada, AdrockDBDateTimeEdit2})
        e->setToolTip(nowkey::hint());
    Camera1->setText(tr("&Câmera"));
    // Made, the screen asks for its camera when it is shown; shown, its hint follows the language.
    if (isVisible())
        updateCamera();
    Historico1->setText(tr("Histórico"));
}

void TF_PortariaDetalhe::retranslateUi()
{
    TF_DetailGrid5::retranslateUi();
    translateScreenTexts();
}

QString TF_PortariaDetalhe::pictureFilter()
{
    // Names compare by case on this system, so each pattern is given in both. The first entry
    // offers every kind of picture the photograph takes.
    return tr("Fotos (*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG)") + QStringLiteral(";;") + tr("Bitmaps (*.bmp *.BMP)") +
           QStringLiteral(";;") + tr("Jpg (*.jpg *.JPG)") + QStringLiteral(";;") + tr("(*.*)");
}

// Destination, reason and the driver's name take the width; the odometers and the photo keep
// to the right edge.
void TF_PortariaDetalhe::resizeEvent(QResizeEvent *event)
{
    TF_DetailGrid5::resizeEvent(event);
    // Positions are worked out from the design coordinates, not from where the controls are now,
    // so repeated resizing does not add up. At a width of 770 the growth is 100: DBEdit6 moves
    // from 574 to 674 and DBEdit3 widens from 528 to 628.
    const int grow = event->size().width() - designWidth;
    const auto right = [&](QWidget *w, int x) { w->move(x + grow, w->y()); };
    // The floor of 40 keeps a field from reaching a zero or negative width in a narrow window. The
    // driver's name, 431 wide by design, meets it once the width falls below 279.
    const auto stretch = [&](QWidget *w, int width) { w->resize(std::max(40, width + grow), w->height()); };
    right(GroupBox1, 489);
    right(btnCamera, 489);
    right(DBEdit6, 574);
    right(DBEdit5, 574);
    for (const char *name : {"lblKmChegada", "lblKmSaida"}) {
        if (auto *l = findChild<QLabel *>(QString::fromLatin1(name)))
            right(l, 448);
    }
    stretch(edtNomeMotorista, 431);
    stretch(DBEdit3, 528);
    stretch(DBMemo1, 528);
}

// ---------------------------------------------------------------------------------------
// The row

kdb::Query &TF_PortariaDetalhe::row() const
{
    // The single way to the data in this class. The row belongs to the list, so moving the list's
    // query to another record would change what this screen edits.
    return m_list->MainTable;
}

kdb::Field &TF_PortariaDetalhe::field(const char *name) const
{
    return row().fieldByName(QString::fromLatin1(name));
}

// Null and 0 both come back as 0, which the handlers read as no vehicle, no driver or no weighing.
// Callers can therefore compare codes without testing for null first.
double TF_PortariaDetalhe::code(const char *name) const
{
    const kdb::Field &f = field(name);
    return f.isNull() ? 0.0 : f.asFloat();
}

bool TF_PortariaDetalhe::isNewRow() const
{
    return row().state() == kdb::DataSetState::Insert;
}

bool TF_PortariaDetalhe::isEditingRow() const
{
    return row().state() == kdb::DataSetState::Edit || row().state() == kdb::DataSetState::Insert;
}

// Both conditions are needed before anything is written on the operator's behalf: choosing, taking
// or deleting a photograph, and the early save after a driver is entered. storePhoto does not ask
// again, so a new path to it has to check here first.
bool TF_PortariaDetalhe::mayStore() const
{
    return savedObjects().empty() && B_Grava->isEnabled();
}

// The state is read before Grava, since afterwards the row no longer counts as new, and the key is
// read after it, once the row is stored. Only a row that was new is remembered, so
// discardEarlyStore cannot delete a movement that existed before this visit; later early saves
// leave the remembered key alone.
void TF_PortariaDetalhe::storeNow()
{
    const kui::WaitCursor wait;
    const bool wasNew = isNewRow();
    Grava();
    if (wasNew)
        m_storedEarly = field("SEQUENCIAL_CONTROLE_VEICULO").value();
}

// The operator's own save makes a movement stored early theirs.
void TF_PortariaDetalhe::B_NovoClick(QObject *Sender)
{
    // The pending exit handler comes first because it can refuse the value and abort before
    // anything is saved. The held photograph follows, then the row. The early key is dropped only
    // after Grava has succeeded, so a failed save leaves the movement open to discarding.
    ExecutaOnExit();
    storeHeldPhoto();
    Grava();
    m_storedEarly = kdb::Value();
    Novo();
    // The same window stays open for the next movement, so the show handler, where one is set, is
    // run again for the new row.
    if (OnShow)
        OnShow(Sender);
}

void TF_PortariaDetalhe::B_GravaClick(QObject *Sender)
{
    // The same order as in B_NovoClick, ending with the window closed. An abort in the exit
    // handler or an error in a save leaves the window open with the entry in it.
    ExecutaOnExit();
    storeHeldPhoto();
    Grava();
    m_storedEarly = kdb::Value();
    close();
}

void TF_PortariaDetalhe::discardEarlyStore()
{
    // The key is taken out and cleared in one step, so a second call does nothing and a delete
    // that fails is not tried again. A null key means no movement was stored early, or that the
    // operator's own save has since claimed it.
    const kdb::Value key = std::exchange(m_storedEarly, kdb::Value());
    if (key.isNull())
        return;
    kdb::Query erase;
    erase.setSql(MovementStatements::deleteStatement());
    erase.setParam(QStringLiteral("OLD_SEQUENCIAL_CONTROLE_VEICULO"), key);
    kdb::Database *db = erase.database();
    // Checked before the transaction is opened, because that dereferences the pointer.
    if (!db)
        throw kdb::UsageError(QStringLiteral("Conexão '%1' não encontrada").arg(erase.databaseName()));
    // The commit is reached only when the delete has run without an exception.
    kdb::Transaction transaction(*db);
    erase.execSql();
    transaction.commit();
}

QString TF_PortariaDetalhe::deleteQuestion() const
{
    // The entry time is added only when there is one, to tell apart several movements of the same
    // plate; without it the shorter question is used. An entry on 5 March 2024 at 14:07 reads
    // "05/03/2024 14:07".
    const QString plate = field("PLACA_VEICULO").asString().trimmed();
    const kdb::Field &entry = field("DATA_ENTRADA");
    if (entry.isNull())
        return tr("Deseja excluir o movimento da placa %1?").arg(plate);
    const QString at = entry.value().toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    return tr("Deseja excluir o movimento da placa %1, entrada %2?").arg(plate, at);
}

// ---------------------------------------------------------------------------------------
// Show

void TF_PortariaDetalhe::FormCreate(QObject *Sender)
{
    TF_DetailGrid5::FormCreate(Sender);
    FirstTabField = edtPlacaVeiculo;
}

void TF_PortariaDetalhe::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    if (isNewRow())
        Foto->clear();
    // Each movement starts with the photo box usable; only copying a driver's photograph
    // during this visit disables it.
    Foto->setEnabled(true);
    // These three are the baselines of the exit handlers: a field left with the value it had on
    // show starts no lookup. They are taken before the focus is set below, and a movement opened
    // only for viewing therefore raises no warning about its vehicle or driver.
    vOldCodigoMotorista = code("CODIGO_MOTORISTA");
    vOldVeiculo = code("CODIGO_VEICULO");
    vOldPlacaVeiculo = field("PLACA_VEICULO").asString();
    m_offeredPlate.clear();
    forgetPlateSuggestion();
    // The screen is reused for one movement after another, so a photograph, suggestion or offered
    // plate left over from the previous one must not reach this row.
    m_heldPhoto.reset();
    updateCamera();
    // With a vehicle code the plate comes from the vehicle and is read-only; without one it can be
    // typed. The driver's name follows the same rule with the driver's code.
    HabilitaPlaca(code("CODIGO_VEICULO") == 0);
    setNameWritable(code("CODIGO_MOTORISTA") == 0);
    CarregaFoto();
    // A date counts as set only when its day number is above zero, so a stored zero date is
    // treated like null.
    const auto set = [this](const char *name) {
        const kdb::Field &f = field(name);
        return !f.isNull() && f.asDateTime().days > 0;
    };
    // A movement tied to a weighing, or one with arrival, entry and exit all filled in, no longer
    // lets its vehicle be changed. With arrival and entry but no exit it stays open. The plate is
    // closed below as well, overriding the choice made above for a movement without a vehicle
    // code.
    const bool locked = code("ID_PESAGEM") != 0 || (set("DATA_ENTRADA") && set("DATA_SAIDA") && set("DATA_CHEGADA"));
    btnVeiculo->setEnabled(!locked);
    edtVeiculo->setEnabled(!locked);
    paintReadOnly(edtVeiculo, locked);
    if (locked)
        HabilitaPlaca(false);
    // The plate first when it can be typed in; read-only, it comes last.
    // NOLINTBEGIN(bugprone-branch-clone)
    if (canTakeFocus(edtPlacaVeiculo) && !edtPlacaVeiculo->isReadOnly())
        edtPlacaVeiculo->setFocus(Qt::OtherFocusReason);
    else if (canTakeFocus(edtVeiculo))
        edtVeiculo->setFocus(Qt::OtherFocusReason);
    else if (canTakeFocus(edtPlacaVeiculo))
        edtPlacaVeiculo->setFocus(Qt::OtherFocusReason);
    // NOLINTEND(bugprone-branch-clone)
}

// Changes the colour only; the caller sets the state itself. The vehicle code is closed by
// disabling it, whereas the plate and the driver's name become read-only and can still take the
// focus.
void TF_PortariaDetalhe::paintReadOnly(QWidget *edit, bool readOnly)
{
    QPalette p = edit->palette();
    const QColor background = readOnly ? kui::look::buttonFace : QColor(Qt::white);
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Disabled, QPalette::Base, background);
    edit->setPalette(p);
}

// Keeps the read-only state and the colour together; calling setReadOnly on the edit alone would
// leave a closed field looking open.
void TF_PortariaDetalhe::HabilitaPlaca(bool Habilita)
{
    edtPlacaVeiculo->setReadOnly(!Habilita);
    paintReadOnly(edtPlacaVeiculo, !Habilita);
}

void TF_PortariaDetalhe::setNameWritable(bool writable)
{
    edtNomeMotorista->setReadOnly(!writable);
    paintReadOnly(edtNomeMotorista, !writable);
}

// The photograph is read from the database by the movement's key, not from the row, so a change to
// it appears only after it has been stored. The query runs outside the try block: a database error
// reaches the caller, and only a picture that fails to decode is turned into an empty box.
void TF_PortariaDetalhe::CarregaFoto()
{
    const kdb::Value key = field("SEQUENCIAL_CONTROLE_VEICULO").value();
    kdb::Query photo;
    photo.setSql(MovementStatements::leFoto());
    photo.setParam(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), key);
    photo.open();
    if (photo.isEmpty() || photo.fieldByName(QStringLiteral("FOTO")).isNull()) {
        Foto->clear();
        return;
    }
    // A stored picture that does not decode shows as none; the rest of the show goes on.
    try {
        Foto->setPicture(decodeMovementPhoto(photo.fieldByName(QStringLiteral("FOTO")).asBytes(),
                                             photo.fieldByName(QStringLiteral("NOME_ARQUIVO_FOTO")).asString()));
    } catch (const kdb::Error &) {
        Foto->clear();
    }
}

// ---------------------------------------------------------------------------------------
// Vehicle and plate

void TF_PortariaDetalhe::clearVehicle(bool focusVehicle)
{
    if (focusVehicle && canTakeFocus(edtVeiculo))
        edtVeiculo->setFocus(Qt::OtherFocusReason);
    // Fields can be changed only while the row is being edited or inserted, so a row merely being
    // viewed is switched to editing first.
    if (!isEditingRow())
        row().edit();
    for (const char *name : {"DESC_VEICULO", "CODIGO_VEICULO", "PLACA_VEICULO", "DESCRICAO_TIPO"})
        field(name).clear();
    // Nothing is looked up any more: a refused plate or code typed again is checked again.
    vOldVeiculo = 0;
    vOldPlacaVeiculo.clear();
    HabilitaPlaca(true);
}

// Does not return: abortSilently leaves by throwing. checkEquipment and edtVeiculoExit depend on
// that, as they go on to use the equipment row without a return after the refusal. The vehicle is
// cleared before the abort, so the refused value does not stay in the record.
void TF_PortariaDetalhe::refuseVehicle(const QString &message)
{
    kui::warning(message, this);
    clearVehicle(true);
    kui::abortSilently();
}

// Needs an open equipment query with a current row. Inactive and written-off vehicles are refused
// in every case; a blocked one only when it is new to the movement, so an existing movement can
// still be completed after its vehicle was blocked. With 12 stored, code 12 passes the block and
// 15 does not. A new row counts as another vehicle whatever the codes are.
void TF_PortariaDetalhe::checkEquipment(kdb::Query &equipment, double codeBefore)
{
    if (equipment.fieldByName(QStringLiteral("ATIVO_INATIVO")).asString() != QLatin1String("A"))
        refuseVehicle(tr("Veículo encontra-se Inativo no sistema. Verifique!"));
    if (!equipment.fieldByName(QStringLiteral("DATA_BAIXA")).isNull())
        refuseVehicle(tr("Veículo encontra-se Baixado no sistema. Verifique!"));
    const kdb::Field &vehicle = field("CODIGO_VEICULO");
    const double stored = vehicle.oldValue().isNull() ? 0.0 : vehicle.oldValue().toDouble();
    const bool otherVehicle = isNewRow() || codeBefore != stored;
    if (otherVehicle && equipment.fieldByName(QStringLiteral("SITUACAO_BLOQUEIO")).asString() == QLatin1String("B"))
        refuseVehicle(tr("Veículo Informado esta Bloqueado, Verifique o Histórico de Bloqueio Transporte!"));
}

void TF_PortariaDetalhe::edtVeiculoExit(QObject *)
{
    // An unchanged code ends here, so tabbing through the field costs no query. An emptied code
    // clears the vehicle's description, plate and type with it and makes the plate writable again,
    // without moving the focus.
    const double vehicle = code("CODIGO_VEICULO");
    if (vehicle == vOldVeiculo)
        return;
    if (vehicle == 0) {
        clearVehicle(false);
        return;
    }
    // Recorded before the lookup, so a later exit with the same accepted code does nothing. When
    // the vehicle is refused, clearVehicle sets it back to 0 and the same code typed again is
    // checked again.
    vOldVeiculo = vehicle;
    kdb::Query equipment;
    equipment.setSql(MovementStatements::consultaVeiculo());
    equipment.setParam(QStringLiteral("veiculo"), field("CODIGO_VEICULO").asString());
    {
        const kui::WaitCursor wait;
        equipment.open();
    }
    if (equipment.isEmpty())
        refuseVehicle(tr("Veículo inválido ou não cadastrado."));
    checkEquipment(equipment, vehicle);
    field("DESC_VEICULO").setValue(equipment.fieldByName(QStringLiteral("descricao_veiculo")).value());
    field("PLACA_VEICULO").setValue(equipment.fieldByName(QStringLiteral("NUMERO_PLACA")).value());
    field("DESCRICAO_TIPO").setValue(equipment.fieldByName(QStringLiteral("DESCRICAO_TIPO")).value());
    // From here on the plate is the vehicle's, so it is closed to typing until the vehicle code is
    // cleared.
    HabilitaPlaca(false);
}

// A plate still inside the plant in another movement is named at once, where it is pending
// and since when, with its exit offered; the store would refuse it anyway. Each typed plate
// is offered once: leaving it again goes on with it as typed.
void TF_PortariaDetalhe::offerPendingExit(const QString &plate)
{
    // Remembered by its comparison key, and only once a pending movement was found. A different
    // plate typed afterwards takes its place, so going back to the first one raises the question
    // again.
    const QString key = plates::plateKey(plate);
    if (key == m_offeredPlate)
        return;
    kdb::Query pending;
    pending.setSql(MovementStatements::movimentoAbertoEmpresa());
    pending.setParam(QStringLiteral("sequencial_controle_veiculo"), field("SEQUENCIAL_CONTROLE_VEICULO").value());
    pending.setParam(QStringLiteral("placa_veiculo"), plate);
    {
        const kui::WaitCursor wait;
        pending.open();
    }
    if (pending.isEmpty())
        return;
    m_offeredPlate = key;
    const QString since = pending.fieldByName(QStringLiteral("DATA_ENTRADA"))
                              .value()
                              .toQDateTime()
                              .toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const QString question =
        tr("A placa %1 ainda está pendente:\nempresa %2 - %3,\nentrada em %4, sem Data de Saída.\n\nDeseja "
           "registrar a saída desse movimento agora?")
            .arg(plate.trimmed(), pending.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asString(),
                 pending.fieldByName(QStringLiteral("NOME_EMPRESA")).asString().trimmed(), since);
    // The exit handler goes on only when the answer was yes and registrarSaida returned something.
    // A no and an empty result both end in the abort below, with the focus back on the plate.
    if (kui::confirm(question, kui::mbYes | kui::mbNo, this, kui::mbYes) == kui::mrYes &&
        !registrarSaida(pending.fieldByName(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO")).value(), this).isEmpty())
        return;
    // The operator stays on the plate, to correct it or go on with it.
    if (canTakeFocus(edtPlacaVeiculo))
        edtPlacaVeiculo->setFocus(Qt::OtherFocusReason);
    kui::abortSilently();
}

void TF_PortariaDetalhe::edtPlacaVeiculoExit(QObject *)
{
    const QString plate = field("PLACA_VEICULO").asString();
    // Plates are compared through plateKey, not as raw text, so a change the key ignores starts no
    // new lookup. A blank plate is accepted without any check.
    if (plates::plateKey(plate) == plates::plateKey(vOldPlacaVeiculo) || plate.trimmed().isEmpty())
        return;
    offerPendingExit(plate);
    // Set after the offer on purpose. When the operator declines, the abort leaves the old
    // baseline in place, so the next exit passes the comparison above, offerPendingExit returns at
    // once for the plate already offered, and the vehicle lookup finally runs.
    vOldPlacaVeiculo = plate;
    kdb::Query equipment;
    equipment.setSql(MovementStatements::consultaVeiculoPlaca());
    equipment.setParam(QStringLiteral("numero_placa"), plate);
    {
        const kui::WaitCursor wait;
        equipment.open();
    }
    // A plate that belongs to no registered vehicle is allowed: it stays as typed and writable,
    // and the vehicle code is left as it was.
    if (equipment.isEmpty())
        return;
    // The code is passed as it stands before the next lines overwrite it with the vehicle found by
    // the plate.
    checkEquipment(equipment, code("CODIGO_VEICULO"));
    field("DESC_VEICULO").setValue(equipment.fieldByName(QStringLiteral("DESCRICAO_VEICULO")).value());
    field("CODIGO_VEICULO").setValue(equipment.fieldByName(QStringLiteral("CODIGO_EQUIPAMENTO")).value());
    field("DESCRICAO_TIPO").setValue(equipment.fieldByName(QStringLiteral("DESCRICAO_TIPO")).value());
    HabilitaPlaca(false);
}

void TF_PortariaDetalhe::edtVeiculoKeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        btnVeiculoClick(btnVeiculo);
}

void TF_PortariaDetalhe::btnVeiculoClick(QObject *)
{
    // The button takes no focus itself, so the focus is moved here before the search opens, and
    // the user is on the vehicle code when it closes.
    if (canTakeFocus(edtVeiculo))
        edtVeiculo->setFocus(Qt::OtherFocusReason);
    const kdb::Value chosen = lookUp(this, MovementStatements::listaVeiculos(), {QStringLiteral("Placa")});
    if (chosen.isNull())
        return;
    // Only after a choice, so cancelling the search leaves a row that was being viewed out of
    // editing.
    if (!isEditingRow())
        row().edit();
    field("CODIGO_VEICULO").setValue(chosen);
    // A value set by code does not leave the field, so the lookup is started directly. It also
    // records the new code, which makes the real exit later on do nothing.
    edtVeiculoExit(edtVeiculo);
}

// ---------------------------------------------------------------------------------------
// Driver

void TF_PortariaDetalhe::edtMotoristaExit(QObject *)
{
    const double driver = code("CODIGO_MOTORISTA");
    if (driver == vOldCodigoMotorista)
        return;
    // Set before the query, so that leaving the field again with the same code neither repeats the
    // lookup nor saves the row a second time.
    vOldCodigoMotorista = driver;
    // Shared by an emptied code and an unknown one: the name becomes free text again, and the
    // photo box is enabled in case a driver's photograph had disabled it.
    const auto noDriver = [this] {
        setNameWritable(true);
        field("MOTORISTA").clear();
        Foto->clear();
        Foto->setEnabled(true);
    };
    if (driver == 0) {
        noDriver();
        return;
    }
    kdb::Query employee;
    employee.setSql(MovementStatements::consultaMotorista());
    employee.setParam(QStringLiteral("CODIGO_FUNCIONARIO"), driver);
    {
        const kui::WaitCursor wait;
        employee.open();
    }
    if (employee.isEmpty()) {
        kui::warning(tr("Motorista não Cadastrado no Sistema como Funcionário!"), this);
        // An unknown code is removed from the record before the abort, so that it cannot be saved
        // with the movement.
        field("CODIGO_MOTORISTA").clear();
        noDriver();
        kui::abortSilently();
    }
    setNameWritable(false);
    field("MOTORISTA").setValue(employee.fieldByName(QStringLiteral("NOME")).value());
    const QByteArray photo = employee.fieldByName(QStringLiteral("FOTO")).asBytes();
    const QString photoName = employee.fieldByName(QStringLiteral("NOME_ARQUIVO_FOTO")).asString();
    // Without the right to save, the driver is shown but nothing is written.
    if (!mayStore()) {
        Foto->clear();
        if (!photoName.isEmpty()) {
            try {
                Foto->setPicture(decodeMovementPhoto(photo, photoName));
            } catch (const kdb::Error &) {
            }
        }
        return;
    }
    // The photograph is written by a statement that looks the movement up by its key, so the row
    // has to be saved before copyDriverPhoto runs. This happens even when the driver has no
    // photograph.
    storeNow();
    Altera();
    if (photoName.isEmpty()) {
        Foto->clear();
        return;
    }
    copyDriverPhoto(photo, photoName);
}

// The driver's picture becomes the movement's, unless it cannot be shown.
void TF_PortariaDetalhe::copyDriverPhoto(const QByteArray &photo, const QString &fileName)
{
    // Decoded before anything is written, so a picture that cannot be shown does not replace the
    // movement's photograph in the database.
    QImage picture;
    try {
        picture = decodeMovementPhoto(photo, fileName);
    } catch (const kdb::Error &) {
        Foto->clear();
        return;
    }
    Foto->setPicture(picture);
    // While the box is disabled CameraClick refuses to take a picture over the driver's. It is
    // enabled again when the driver is removed or the screen is next shown.
    Foto->setEnabled(false);
    kdb::Query store;
    store.setSql(MovementStatements::gravaFoto());
    store.setParam(QStringLiteral("FOTO"), photo);
    store.setParam(QStringLiteral("NOME_ARQUIVO_FOTO"), fileName);
    store.setParam(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), field("SEQUENCIAL_CONTROLE_VEICULO").value());
    store.execSql();
}

void TF_PortariaDetalhe::edtMotoristaKeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F3)
        btnMotorista->click();
}

void TF_PortariaDetalhe::btnMotoristaClick(QObject *)
{
    if (!isEditingRow())
        row().edit();
    const kdb::Value chosen = lookUp(this, MovementStatements::listaMotoristas());
    if (chosen.isNull())
        return;
    field("CODIGO_MOTORISTA").setValue(chosen);
    // As with the vehicle search, the exit handler is called directly because setting the field
    // does not leave it. Choosing the driver already looked up changes nothing.
    edtMotoristaExit(edtMotorista);
}

// ---------------------------------------------------------------------------------------
// Photograph

void TF_PortariaDetalhe::FotoDblClick(QObject *)
{
    choosePhoto();
}

void TF_PortariaDetalhe::Adiciona1Click(QObject *)
{
    choosePhoto();
}

void TF_PortariaDetalhe::choosePhoto()
{
    // The permission is checked before the dialog opens, so the operator does not pick a file in
    // vain. After that come the name's length and the file's content, and only a file that passes
    // both reaches takePhoto.
    if (!mayStore()) {
        kui::beep();
        return;
    }
    // Nothing is stored until a picture was chosen: a cancelled dialog leaves the record as
    // it was.
    const QString path = kui::openPicture(this, tr("Foto"), pictureFilter());
    if (path.isEmpty())
        return;
    const QString name = QFileInfo(path).fileName();
    if (name.size() > maxPhotoNameLength) {
        kui::information(tr("O nome do arquivo não pode ter mais que trinta caracteres!"), this);
        kui::abortSilently();
    }
    const MovementPhotoFile file = readMovementPhotoFile(path);
    if (!file.refusal.isEmpty()) {
        kui::information(file.refusal, this);
        kui::abortSilently();
    }
    takePhoto(file.bytes, name);
}

// A photograph picked or taken. The plate is read from it first; a plate read into the record
// is only offered, so the record, and the photograph with it, wait until the operator has
// confirmed the plate (by leaving its field, Enter included) or saved.
void TF_PortariaDetalhe::takePhoto(const QByteArray &bytes, const QString &fileName)
{
    // Decides between holding and storing. The test below is also true when an earlier suggestion
    // still stands and this picture gave no reading; the new photograph then replaces the one
    // held. With no suggestion, or a plate field that cannot take the focus, the photograph is
    // stored at once.
    suggestPlate(bytes);
    if (!m_plateSuggestion.isEmpty() && canTakeFocus(edtPlacaVeiculo)) {
        m_heldPhoto = HeldPhoto{bytes, fileName};
        Foto->clear();
        Foto->setPicture(decodeMovementPhoto(bytes, fileName));
        edtPlacaVeiculo->setFocus(Qt::OtherFocusReason);
        // With the whole plate selected, typing replaces a wrong reading and Enter accepts a right
        // one.
        edtPlacaVeiculo->selectAll();
        return;
    }
    storePhoto(bytes, fileName);
}

void TF_PortariaDetalhe::storeHeldPhoto()
{
    if (!m_heldPhoto)
        return;
    // Emptied before storing, so the photograph is stored at most once. A save button first runs
    // the exit handler, which may already have stored it, and the call that follows then finds
    // nothing.
    const HeldPhoto photo = *std::exchange(m_heldPhoto, std::nullopt);
    storePhoto(photo.bytes, photo.fileName);
}

void TF_PortariaDetalhe::storePhoto(const QByteArray &bytes, const QString &fileName)
{
    // The row must exist under its key before the photograph can be attached to it, so pending
    // edits are saved first. For a new movement storeNow also remembers the key, so that
    // abandoning the screen can still remove it.
    if (isEditingRow())
        storeNow();
    kdb::Query store;
    store.setSql(MovementStatements::gravaFoto());
    store.setParam(QStringLiteral("FOTO"), bytes);
    store.setParam(QStringLiteral("NOME_ARQUIVO_FOTO"), fileName);
    store.setParam(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), field("SEQUENCIAL_CONTROLE_VEICULO").value());
    store.execSql();
    // Read back from the database, so the box shows the photograph that was stored and not the one
    // handed in.
    CarregaFoto();
    Altera();
}

// Offered only while the plate is writable and blank, or still holds the plate read from an
// earlier photograph: a plate the operator typed or confirmed is theirs.
void TF_PortariaDetalhe::suggestPlate(const QByteArray &photo)
{
    const QString plate = field("PLACA_VEICULO").asString().trimmed();
    // With no suggestion standing, m_plateSuggestion is empty and any plate in the field stops the
    // reading. With a suggestion standing, the field must still hold exactly that plate for a new
    // reading to replace it.
    if (edtPlacaVeiculo->isReadOnly() || (!plate.isEmpty() && plate != m_plateSuggestion))
        return;
    const std::optional<kvis::PlateReading> reading = readPlate(photo);
    if (!reading)
        return;
    if (!isEditingRow())
        row().edit();
    // Set through the field, not typed, so the textEdited handler does not run and the suggestion
    // noted on the next line survives until the operator acts.
    field("PLACA_VEICULO").setValue(reading->plate);
    m_plateSuggestion = reading->plate;
    // The confidence is a fraction and is shown as a rounded percentage: 0.874 appears as 87%.
    lblPlacaLida->setText(tr("Placa lida da foto (%1%)").arg(qRound(reading->confidence * 100)));
    lblPlacaLida->show();
}

// The reader, loaded with its library on first use, reads on a thread of its own; the screen
// goes on painting, without taking input, until it has answered.
std::optional<kvis::PlateReading> TF_PortariaDetalhe::readPlate(const QByteArray &photo)
{
    const kui::WaitCursor wait;
    std::optional<kvis::PlateReading> reading;
    const double threshold = plateReadingThreshold;
    // The worker uses the local reading and the caller's photo by reference, so this method must
    // not return before the thread has ended. The threshold is copied beforehand, so one value
    // serves both the comparison and the loading.
    std::unique_ptr<QThread> worker(QThread::create([this, &reading, &photo, threshold] {
        // The reader is kept between photographs and loaded again only when the threshold has
        // changed. When loading fails the pointer stays null, no plate is returned, and the next
        // photograph tries again.
        if (!m_plateReader || m_plateReader->threshold() != threshold) {
            QString error;
            m_plateReader = kvis::loadPlateReader(threshold, &error);
            if (!m_plateReader) {
                qWarning("Placa não lida da foto: %s", qPrintable(error));
                return;
            }
        }
        reading = m_plateReader->read(QImage::fromData(photo));
    }));
    QEventLoop answered;
    // Connected before the thread starts, so even a very quick finish is noticed: the signal comes
    // from another thread, is queued for this one, and ends the loop once it runs.
    connect(worker.get(), &QThread::finished, &answered, &QEventLoop::quit);
    worker->start();
    // Keys and clicks made meanwhile are not lost; Qt holds them back and delivers them after this
    // loop has ended.
    answered.exec(QEventLoop::ExcludeUserInputEvents);
    // The finished signal is sent just before the thread really ends, so this wait is needed
    // before the references go out of scope and the QThread is destroyed.
    worker->wait();
    return reading;
}

// Drops only the mark that the plate came from a photograph. The plate stays in the record and a
// held photograph stays held; from now on suggestPlate treats the plate as the operator's and does
// not overwrite it.
void TF_PortariaDetalhe::forgetPlateSuggestion()
{
    m_plateSuggestion.clear();
    lblPlacaLida->hide();
}

void TF_PortariaDetalhe::updateCamera()
{
    // An empty text means a camera is available. Otherwise the text is the reason, added as a
    // second line to the tool tip, so the disabled button explains itself.
    const QString absence = movementcamera::absence();
    const QString hint = tr("Tirar a foto com a câmera (F9)");
    Camera1->setEnabled(absence.isEmpty());
    Camera1->setToolTip(absence.isEmpty() ? hint : hint + QLatin1Char('\n') + absence);
}

// The camera's still goes where a chosen picture file goes, under the same checks; nothing is
// written when the operator cancels or the camera fails.
void TF_PortariaDetalhe::CameraClick(QObject *)
{
    // A disabled photo box means the driver's photograph was copied into this movement, and the
    // camera must not replace it. The beep is the only reply.
    if (!mayStore() || !Foto->isEnabled()) {
        kui::beep();
        return;
    }
    const std::optional<movementcamera::Photo> photo = movementcamera::take(this);
    if (!photo)
        return;
    if (const QString refusal = movementPhotoRefusal(photo->bytes, photo->fileName); !refusal.isEmpty()) {
        kui::information(refusal, this);
        kui::abortSilently();
    }
    takePhoto(photo->bytes, photo->fileName);
}

void TF_PortariaDetalhe::Exclui1Click(QObject *)
{
    if (!mayStore()) {
        kui::beep();
        return;
    }
    // The box is cleared and the stored photograph erased at once, apart from the row's save, so
    // closing the screen without saving does not bring it back.
    Foto->clear();
    kdb::Query erase;
    erase.setSql(MovementStatements::apagaFoto());
    erase.setParam(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), field("SEQUENCIAL_CONTROLE_VEICULO").value());
    erase.execSql();
}

void TF_PortariaDetalhe::Historico1Click(QObject *)
{
    mostraHistorico(field("SEQUENCIAL_CONTROLE_VEICULO").value(), this);
}
