#pragma once

#include "framework/C_Form5.h"

// The report's items are public members, so their classes come with the form.
#include "report/Band.h"
#include "report/QueryRowSource.h"
#include "report/Report.h"
#include "report/ReportDataText.h"
#include "report/ReportLabel.h"
#include "report/ReportMemo.h"
#include "report/ReportShape.h"
#include "report/ReportSystemData.h"

#include "db/Query.h"

#include "boundary/AccountingScreen.h"

#include <memory>

class QLabel;

namespace kui {
class DataSource;
class DbTableView;
class SpeedButton;
} // namespace kui

// The inconsistencies a failed online accounting posting left in
// KERVO_FIS.INCONSISTENCIA_CONTABILIZACAO, listed for the user to read and print. The
// error dialog creates it, reopens its query, shows it when it holds rows and releases it.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5, public AccountingScreen
{
    Q_OBJECT

public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    QWidget *ToolButton1;
    kui::SpeedButton *B_Imprime;
    kui::DbTableView *cxGrid1DBTableView1;
    QLabel *cxGrid1Footer;
    kdb::Query Q_Inconsistencia;
    kui::DataSource *DS_Inconsistencia;

    krep::Report *Relatorio;
    krep::QueryRowSource Q_Relatorio;
    krep::ReportLabel *ppLabel1;
    krep::ReportLabel *pplbEmpresa;
    krep::ReportLabel *pplbPeriodo;
    krep::ReportMemo *ppDBMemo1;
    krep::ReportSystemData *ppSystemVariable5;
    krep::ReportSystemData *ppSystemVariable6;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    // Prints the report through the print dialog; false when it was cancelled.
    virtual bool B_ImprimeClick(QObject *Sender);
    virtual void RelatorioBeforePrint(QObject *Sender);

    // The footer's text for the grid's rows: "Total:" and the count.
    QString footerText() const;

    // AccountingScreen
    void reopenInconsistencies() override;
    bool hasInconsistencies() override;
    void showInconsistencies() override;

protected:
    void retranslateUi() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildGrid();
    void buildReport();
    void buildReportHeader();
    void buildReportDetail();
    void buildReportFooter();
    void translateTexts();
    void placeFooter();

    std::unique_ptr<krep::Report> m_report;
};

// The accounting screen while the error dialog shows it.
extern TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia;
