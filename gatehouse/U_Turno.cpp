/*
 * Lets the user choose a period, either one of the configured shifts on a given day or a freely
 * typed start and end, and whether it covers the current company or all permitted ones. The
 * constructor builds the widgets and fills the combo with a first list of shifts; showStep then
 * rereads the setting, selects the current shift and resets the action. Combo item i stands for
 * m_shifts[i] and the last item is the free period, so the list and the combo have to change
 * together. Every confirmation goes through confirm, which validates with chosenPeriod before it
 * records the choice and sets the modal result.
 */
#include "gatehouse/U_Turno.h"

#include "boundary/U_KERVO.h"
#include "framework/ToolBarStrip.h"

#include "db/Database.h"
#include "db/Session.h"
#include "ui/DateTimeEdit.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Look.h"
#include "ui/MessageBoxes.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QLabel *fieldLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

kui::DateTimeEdit *dateEdit(QWidget *parent, const char *name, kui::DateTimeEdit::Kind kind)
{
    auto *edit = new kui::DateTimeEdit(kind, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(kind == kui::DateTimeEdit::Kind::Date ? 100 : 140);
    return edit;
}

// The installation's shifts as the connection's parameters carry them.
QString shiftSetting()
{
    // Without a registered database the result is an empty string, which readSetting parses like
    // any other text.
    const kdb::Database *db = kdb::Session::defaultSession().findDatabase(QStringLiteral("Data_Base"));
    return db ? db->params().value(QStringLiteral("TURNOS")) : QString();
}

// Each setting that does not read is explained once in the program's life.
bool firstTimeTold(const QString &setting)
{
    // The set outlives the dialog and is keyed by the setting's text, so a setting changed to
    // another unreadable text is explained again.
    static QSet<QString> told;
    if (told.contains(setting))
        return false;
    told.insert(setting);
    return true;
}

// Focus moves only after the message has been closed. The abort does not return, so it also leaves
// the calling handler: callers need no return after it, and confirm records nothing.
[[noreturn]] void refuseAt(QWidget *field, const QString &message, QWidget *parent)
{
    kui::showMessage(kui::MessageIcon::Warning, message, kui::mbOk, parent);
    field->setFocus(Qt::OtherFocusReason);
    kui::abortSilently();
}

} // namespace

// The order matters: the tool bar panel must exist before it joins the layout, and buildFields
// adds its panel to the layout installed here. The texts are set while the combo is still empty;
// fillShifts then adds its items, the free period included.
TF_Turno::TF_Turno(double company, const QString &companyName, QWidget *parent)
    : kui::Form(parent), m_company(company), m_companyName(companyName)
{
    setObjectName(QStringLiteral("F_Turno"));
    setCentredOnOpener(true);
    setKeyPreview(true);
    kui::look::applyFormLook(this, Qt::black);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(8);
    buildToolBar();
    layout->addWidget(Panel_ToolBar);
    buildFields();
    connectHandlers();
    translateTexts();
    m_shifts = shifts::readSetting({}).shifts;
    fillShifts();
}

TF_Turno::~TF_Turno() = default;

void TF_Turno::buildToolBar()
{
    const ToolBarStrip strip = ToolBarStrip::build(this);
    Panel_ToolBar = strip.Panel_ToolBar;
    Panel_ToolBar->setFixedHeight(ToolBarStrip::height);
    ToolBar1 = strip.ToolBar1;
    ToolBar1->addSeparator(QStringLiteral("Separator1"), 5);
    const auto button = [this](const char *name, const char *icon) {
        auto *b = new kui::SpeedButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        const kui::icons::Glyph g = kui::icons::glyph(QString::fromLatin1(icon));
        b->setGlyph(g.normal, g.disabled);
        ToolBar1->addButton(b);
        return b;
    };
    B_Visualiza = button("B_Visualiza", "document-print-preview");
    B_PDF = button("B_PDF", "document-save");
    ToolBar1->addDivider(QStringLiteral("Separator2"), 8);
    B_Cancela = button("B_Cancela", "application-exit");
}

void TF_Turno::buildFields()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 4, 16, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    L_Dia = fieldLabel(panel, "L_Dia");
    edtDia = dateEdit(panel, "edtDia", kui::DateTimeEdit::Kind::Date);
    L_Turno = fieldLabel(panel, "L_Turno");
    cmbTurno = new QComboBox(panel);
    cmbTurno->setObjectName(QStringLiteral("cmbTurno"));
    cmbTurno->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    L_Inicio = fieldLabel(panel, "L_Inicio");
    edtInicio = dateEdit(panel, "edtInicio", kui::DateTimeEdit::Kind::DateTime);
    L_Fim = fieldLabel(panel, "L_Fim");
    edtFim = dateEdit(panel, "edtFim", kui::DateTimeEdit::Kind::DateTime);
    L_Empresas = fieldLabel(panel, "L_Empresas");
    L_Empresas->setAlignment(Qt::AlignRight | Qt::AlignTop);
    rbEmpresaAtual = new QRadioButton(panel);
    rbEmpresaAtual->setObjectName(QStringLiteral("rbEmpresaAtual"));
    rbEmpresaAtual->setChecked(true);
    rbTodasEmpresas = new QRadioButton(panel);
    rbTodasEmpresas->setObjectName(QStringLiteral("rbTodasEmpresas"));
    // Label and field pairs fill grid rows 0 to 4, and each label becomes its field's buddy. The
    // second radio button has no label of its own, so it goes below them in row 5.
    const QList<std::pair<QLabel *, QWidget *>> rows = {
        {L_Dia, edtDia}, {L_Turno, cmbTurno}, {L_Inicio, edtInicio}, {L_Fim, edtFim}, {L_Empresas, rbEmpresaAtual}};
    for (int r = 0; r < rows.size(); ++r) {
        grid->addWidget(rows[r].first, r, 0);
        grid->addWidget(rows[r].second, r, 1, Qt::AlignLeft);
        rows[r].first->setBuddy(rows[r].second);
    }
    grid->addWidget(rbTodasEmpresas, int(rows.size()), 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    // The cast relies on the constructor having installed a QVBoxLayout. The stretch of 1 gives
    // the spare height to this panel.
    static_cast<QVBoxLayout *>(layout())->addWidget(panel, 1);
    setTabOrder(edtDia, cmbTurno);
    setTabOrder(cmbTurno, edtInicio);
    setTabOrder(edtInicio, edtFim);
    setTabOrder(edtFim, rbEmpresaAtual);
    setTabOrder(rbEmpresaAtual, rbTodasEmpresas);
}

void TF_Turno::connectHandlers()
{
    kui::connectGuarded(B_Visualiza, &QToolButton::clicked, this, [this] { confirm(Action::Preview); });
    kui::connectGuarded(B_PDF, &QToolButton::clicked, this, [this] { confirm(Action::Pdf); });
    kui::connectGuarded(B_Cancela, &QToolButton::clicked, this, [this] { close(); });
    kui::connectGuarded(cmbTurno, &QComboBox::currentIndexChanged, this, [this] { showPeriod(); });
    // A changed day moves the shift's period at once. In the free period the day plays no part, so
    // typed times stay untouched.
    connect(edtDia, &QLineEdit::textChanged, this, [this] {
        if (!freePeriod())
            showPeriod();
    });
    for (kui::DateTimeEdit *edit : {edtDia, edtInicio, edtFim}) {
        // The edit is captured by value because the loop variable changes with each pass. Zeroing
        // the key marks F5 as handled, even where fillNow leaves a read-only field alone.
        edit->onKeyDown = [this, edit](QObject *, int &key, Qt::KeyboardModifiers) {
            if (key != Qt::Key_F5)
                return;
            fillNow(edit);
            key = 0;
        };
    }
}

void TF_Turno::translateTexts()
{
    setWindowTitle(tr("Relatório de Turno"));
    B_Visualiza->setText(tr("&Visualiza"));
    B_Visualiza->setHint(tr("Visualizar o relatório do turno (Enter)"));
    B_PDF->setText(tr("&PDF"));
    B_PDF->setHint(tr("Salvar o relatório do turno em PDF (Alt+P)"));
    B_Cancela->setText(tr("&Cancela"));
    B_Cancela->setHint(tr("Fechar sem emitir (Esc)"));
    L_Dia->setText(tr("Dia:"));
    L_Turno->setText(tr("Turno:"));
    L_Inicio->setText(tr("Início:"));
    L_Fim->setText(tr("Fim:"));
    L_Empresas->setText(tr("Empresas:"));
    rbEmpresaAtual->setText(tr("Empresa atual: %1").arg(m_companyName));
    rbTodasEmpresas->setText(tr("Todas as empresas permitidas"));
    // Only the last item is set here, as retranslateUi renews the shift captions. The count is 0
    // when the constructor calls this, hence the check.
    if (cmbTurno->count() > 0)
        cmbTurno->setItemText(cmbTurno->count() - 1, tr("Período livre"));
}

void TF_Turno::retranslateUi()
{
    translateTexts();
    for (int i = 0; i < m_shifts.size(); ++i)
        cmbTurno->setItemText(i, shifts::caption(m_shifts[i]));
}

// The setting is read again each time the dialog shows; a setting that does not read is
// explained once, and the default shifts stand in.
void TF_Turno::showStep()
{
    readSetting();
    const QDateTime now = DataHoraServidor().toQDateTime();
    const shifts::Current current = shifts::currentShift(m_shifts, now);
    edtDia->setDate(current.day);
    cmbTurno->setCurrentIndex(current.index);
    // Called explicitly because setting the index signals nothing when the combo already stands on
    // that shift, and the fields must still be refreshed.
    showPeriod();
    // Clears the action left by an earlier showing, so closing without confirming leaves None.
    m_action = Action::None;
    edtDia->setFocus(Qt::OtherFocusReason);
    edtDia->selectAll();
}

void TF_Turno::readSetting()
{
    const QString setting = shiftSetting();
    const shifts::Setting read = shifts::readSetting(setting);
    // The problem is tested first so that only settings that failed to read are remembered as
    // told.
    if (!read.problem.isEmpty() && firstTimeTold(setting))
        kui::showMessage(kui::MessageIcon::Warning,
                         tr("A configuração TURNOS não pôde ser lida: %1. Valem os turnos %2.")
                             .arg(read.problem, shifts::defaultText()),
                         kui::mbOk, this);
    if (read.shifts != m_shifts) {
        m_shifts = read.shifts;
        fillShifts();
    }
}

void TF_Turno::fillShifts()
{
    // Refilling moves the current index, which would run showPeriod on a half-built list: after
    // the first addItem the index is 0 and the count 1, which freePeriod takes for the free
    // period.
    const QSignalBlocker quiet(cmbTurno);
    cmbTurno->clear();
    for (const shifts::Shift &shift : m_shifts)
        cmbTurno->addItem(shifts::caption(shift));
    cmbTurno->addItem(tr("Período livre"));
}

bool TF_Turno::freePeriod() const
{
    // With three shifts the combo has four items, and index 3 is the free period.
    return cmbTurno->currentIndex() == cmbTurno->count() - 1;
}

// A shift of the setting shows its period, fixed; the free period lets it be typed.
void TF_Turno::showPeriod()
{
    const bool free = freePeriod();
    edtDia->setEnabled(!free);
    edtInicio->setReadOnly(!free);
    edtFim->setReadOnly(!free);
    // The start and end keep the last shift's times, which serve as a starting point for typing.
    if (free)
        return;
    // While the day does not read, the fields go on showing the previous period.
    try {
        const shifts::Period p = shifts::periodOf(m_shifts.value(cmbTurno->currentIndex()), edtDia->date());
        edtInicio->setDateTime(p.start);
        edtFim->setDateTime(p.end);
    } catch (const std::exception &) {
        // A day still being typed: the period follows once it reads.
    }
}

void TF_Turno::fillNow(kui::DateTimeEdit *edit)
{
    if (edit->isReadOnly())
        return;
    const QDateTime now = DataHoraServidor().toQDateTime();
    if (edit->kind() == kui::DateTimeEdit::Kind::Date)
        edit->setDate(now.date());
    else
        edit->setDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())));
}

// Enter confirms the preview from whichever field has the focus. The key is cleared first so that
// it is not handled again afterwards.
void TF_Turno::previewKeyPress(QWidget *, QChar &key)
{
    if (key != QChar(13))
        return;
    key = QChar();
    confirm(Action::Preview);
}

shifts::Period TF_Turno::chosenPeriod()
{
    if (!freePeriod()) {
        if (edtDia->isBlank())
            refuseAt(edtDia, tr("Informe o dia do turno."), this);
        // Unlike in showPeriod, an exception from an unreadable day is not caught here; it leaves
        // confirm before anything is recorded.
        return shifts::periodOf(m_shifts.value(cmbTurno->currentIndex()), edtDia->date());
    }
    for (kui::DateTimeEdit *edit : {edtInicio, edtFim})
        if (edit->isBlank())
            refuseAt(edit, tr("Informe o início e o fim do período."), this);
    shifts::Period p{edtInicio->dateTime(), edtFim->dateTime()};
    // An empty period is refused too: 06:00 to 06:00 on the same day does not pass.
    if (p.end <= p.start)
        refuseAt(edtFim, tr("O fim do período deve ser depois do início."), this);
    return p;
}

void TF_Turno::confirm(Action action)
{
    // The choice is gathered in a local first, so a refusal in chosenPeriod leaves m_choice and
    // m_action as they were. An empty shiftCaption stands for the free period.
    ShiftChoice choice;
    choice.period = chosenPeriod();
    choice.shiftCaption = freePeriod() ? QString() : cmbTurno->currentText();
    choice.company = m_company;
    choice.companyName = m_companyName;
    choice.allCompanies = rbTodasEmpresas->isChecked();
    m_choice = choice;
    m_action = action;
    setModalResult(kui::mrOk);
}
