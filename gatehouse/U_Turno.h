#pragma once

#include "gatehouse/Shifts.h"

#include "ui/Form.h"

class QComboBox;
class QLabel;
class QRadioButton;

namespace kui {
class DateTimeEdit;
class SpeedButton;
class ToolBar;
} // namespace kui

// The shift dialog: the day and a shift of the installation setting TURNOS, or a start and
// an end typed freely; the list's company or every company the user may work with. Enter
// shows the report, Alt+P writes it to a PDF file, Escape leaves. F5 in a date field fills
// the server's date and time.
class TF_Turno : public kui::Form
{
    Q_OBJECT

public:
    enum class Action { None, Preview, Pdf };

    TF_Turno(double company, const QString &companyName, QWidget *parent = nullptr);
    ~TF_Turno() override;

    QWidget *Panel_ToolBar;
    kui::ToolBar *ToolBar1;
    kui::SpeedButton *B_Visualiza;
    kui::SpeedButton *B_PDF;
    kui::SpeedButton *B_Cancela;
    QLabel *L_Dia;
    kui::DateTimeEdit *edtDia;
    QLabel *L_Turno;
    QComboBox *cmbTurno;
    QLabel *L_Inicio;
    kui::DateTimeEdit *edtInicio;
    QLabel *L_Fim;
    kui::DateTimeEdit *edtFim;
    QLabel *L_Empresas;
    QRadioButton *rbEmpresaAtual;
    QRadioButton *rbTodasEmpresas;

    // The shifts offered: the setting's, or the default ones when it does not read.
    const QList<shifts::Shift> &shiftList() const { return m_shifts; }
    // Whether the combo box stands on "Período livre" (start and end typed).
    bool freePeriod() const;

    // What the dialog chose; valid after it closed with an action.
    const ShiftChoice &choice() const { return m_choice; }
    Action action() const { return m_action; }

protected:
    void retranslateUi() override;
    void previewKeyPress(QWidget *target, QChar &key) override;
    void showStep() override;

private:
    void buildToolBar();
    void buildFields();
    void connectHandlers();
    void translateTexts();
    void readSetting();
    void fillShifts();
    void showPeriod();
    void fillNow(kui::DateTimeEdit *edit);
    // Checks the fields and closes with the action; a refused field keeps the dialog open.
    void confirm(Action action);
    shifts::Period chosenPeriod();

    double m_company;
    QString m_companyName;
    QList<shifts::Shift> m_shifts;
    ShiftChoice m_choice;
    Action m_action = Action::None;
};
