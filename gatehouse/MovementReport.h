#pragma once

// The report's items are public members, so their classes come with it.
#include "report/Band.h"
#include "report/QueryRowSource.h"
#include "report/Report.h"
#include "report/ReportCheckBox.h"
#include "report/ReportDataText.h"
#include "report/ReportLabel.h"
#include "report/ReportMemo.h"
#include "report/ReportPicture.h"
#include "report/ReportShape.h"
#include "report/ReportSystemData.h"

#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace kdb {
class Query;
}

// "Relatório de Veículos": one line per row of the gatehouse list query, in the list's
// filter and order, under a header that repeats the filter and over a footer with the
// printing user, the moment of printing and the page number. It reads the query's rows in
// place, so the list stays on the row it was on. The company logo is fetched once in the
// report's life, at its first printing.
class TMovementReport
{
public:
    // The report's captions with the Portuguese text each was made from.
    using Captions = std::vector<std::pair<krep::ReportLabel *, const char *>>;

    // The list query is not owned and must outlive the report.
    explicit TMovementReport(kdb::Query *mainTable);
    ~TMovementReport();
    TMovementReport(const TMovementReport &) = delete;
    TMovementReport &operator=(const TMovementReport &) = delete;

    krep::Report *ppReport1;
    krep::QueryRowSource ppBDEPipeline1;
    krep::ReportPicture *ppLogotipo;
    krep::ReportCheckBox *ppPendentes;
    krep::ReportCheckBox *ppTodos;
    krep::ReportMemo *ppMotivo;

    // Before each layout: the logo, once.
    void ppReport1BeforePrint();

    // The captions again, in the active language.
    void retranslate();

    // Shows the report in the library's preview, owned by the owner for the one showing and
    // released after it, also after a failure (which then passes on).
    void Preview(QWidget *owner);

private:
    void buildHeader();
    void buildFilter(krep::Band *header);
    void buildColumnHeadings(krep::Band *header);
    void buildDetail();
    void buildFooter();

    std::unique_ptr<krep::Report> m_report;
    Captions m_captions;
};
