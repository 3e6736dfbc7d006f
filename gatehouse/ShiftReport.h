#pragma once

#include "gatehouse/Shifts.h"

// The report's items are public members, so their classes come with it.
#include "report/Band.h"
#include "report/Report.h"
#include "report/ReportCalc.h"
#include "report/ReportLabel.h"
#include "report/ReportPicture.h"
#include "report/TableRowSource.h"

#include "ui/Form.h"

#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QRadioButton;

namespace kui {
class DateTimeEdit;
class SpeedButton;
class ToolBar;
} // namespace kui

// What the shift dialog chose: the period, the shift it came from and the companies.
struct ShiftChoice
{
    shifts::Period period;
    // "06:00 às 14:00"; empty for a period typed freely.
    QString shiftCaption;
    // The gatehouse list's company, as its list of companies names it.
    double company = 0;
    QString companyName;
    // Every company the user may work with instead of the list's one.
    bool allCompanies = false;
};

// "Relatório de Turno": the movements of a shift in four sections (vehicles inside at the
// start, arrivals, exits, vehicles inside at the end; the boundaries are explained with the
// statement, ShiftStatements::shiftMovements), each with its rows by company, the total of
// each company and of the section. A header with the shift, the companies and the moment
// of printing, a footer with the user, the moment and the page, as the movement report.
// The rows are read once per choice into memory: the report is laid out from them as often
// as it is shown, printed or saved.
class TShiftReport
{
public:
    // The report's captions with the Portuguese text each was made from.
    using Captions = std::vector<std::pair<krep::ReportLabel *, const char *>>;

    TShiftReport();
    ~TShiftReport();
    TShiftReport(const TShiftReport &) = delete;
    TShiftReport &operator=(const TShiftReport &) = delete;

    krep::Report *ppReport1;
    krep::TableRowSource ppRows;
    krep::ReportGroup *ppSecao;
    krep::ReportGroup *ppEmpresa;
    krep::ReportPicture *ppLogotipo;
    krep::ReportLabel *ppTurno;
    krep::ReportLabel *ppInicio;
    krep::ReportLabel *ppFim;
    krep::ReportLabel *ppEmpresas;
    krep::ReportLabel *ppUsuario;
    krep::ReportCalc *ppTotalEmpresa;
    krep::ReportCalc *ppTotalSecao;
    krep::ReportLabel *ppNenhum;

    // Reads the shift's movements, the companies' names, the user and the logo on
    // "Data_Base". Throws what the database throws.
    void load(const ShiftChoice &choice);

    // The captions again, in the active language.
    void retranslate();

    // Shows the report in the library's preview (print and PDF are there), owned by the
    // owner for the one showing and released after it, also after a failure.
    void Preview(QWidget *owner);
    // Lays the report out and writes it to a PDF file, without the preview. Throws
    // krep::ReportError when the file cannot be written.
    void savePdf(const QString &path);

private:
    void buildHeader();
    void buildShiftLines(krep::Band *header);
    void buildColumnHeadings(krep::Band *header);
    void buildGroups();
    void buildDetail();
    void buildFooter();
    void readRows(const ShiftChoice &choice);
    void fillHeader();

    std::unique_ptr<krep::Report> m_report;
    Captions m_captions;
    ShiftChoice m_choice;
};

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

    // Opens the dialog over parent for the list's company, then the report it asks for: the
    // preview, or the PDF straight to a file chosen in the save dialog.
    static void execute(double company, const QString &companyName, QWidget *parent);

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
