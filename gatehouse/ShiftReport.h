#pragma once

#include "gatehouse/Shifts.h"

// The report's items are public members, so their classes come with it.
#include "report/Band.h"
#include "report/Report.h"
#include "report/ReportCalc.h"
#include "report/ReportLabel.h"
#include "report/ReportPicture.h"
#include "report/TableRowSource.h"

#include <memory>

class QWidget;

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
    ShiftChoice m_choice;
};

// "Relatório de Turno" from the gatehouse list: the shift dialog over parent for the list's
// company (its code, and its name as the list's companies show it), then the report it asks
// for: the preview, or the PDF written straight to a file chosen in the save dialog.
void relatorioTurno(double company, const QString &companyName, QWidget *parent);
