#pragma once

// The items are public members that callers set (the title above all), so their
// classes come with the form.
#include "report/Band.h"
#include "report/Report.h"
#include "report/ReportLabel.h"
#include "report/ReportPicture.h"
#include "report/ReportShape.h"
#include "report/ReportSystemData.h"

#include "ui/Form.h"

#include <memory>

// The report base: an A4 page with 10 mm margins, designed in pixels, whose header holds
// the company's logo and the report title and whose footer holds the product line, the
// printing date and time and the page number. The form itself is never shown; its
// report is previewed in the writer's own preview.
class TF_Relatorio_Default5 : public kui::Form
{
    Q_OBJECT

public:
    explicit TF_Relatorio_Default5(QWidget *parent = nullptr);
    ~TF_Relatorio_Default5() override;

    krep::Report *QuickRep;

    krep::Band *QRBand2;
    krep::ReportLabel *QRLabel1;
    krep::ReportPicture *QRImage1;
    krep::ReportShape *QRShape2;

    krep::Band *QRBand4;
    krep::ReportLabel *QRLabel4;
    krep::ReportLabel *QRLabel5;
    krep::ReportSystemData *QRSysData1;
    krep::ReportLabel *QRLabel6;
    krep::ReportSystemData *QRSysData2;
    krep::ReportShape *ShapeRodape;

    // Loads the current company's logo into QRImage1, once per report instance; an
    // empty picture when the company has none. Never fails.
    void CarregaLogotipo();

    virtual void QuickRepBeforePrint(QObject *Sender);
    virtual void QRBand2BeforePrint(QObject *Sender);

    // Lays the report out (its before-print events run).
    krep::Document Prepare();
    // The writer's own preview, modal: maximised, fitted to the page, with printing and
    // saving as PDF.
    void Preview();

protected:
    void retranslateUi() override;

private:
    void buildHeader();
    void buildFooter();
    void translateTexts();

    std::unique_ptr<krep::Report> m_report;
};
