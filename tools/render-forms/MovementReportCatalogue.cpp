/*
 * Appends four entries on printed reports: a preview of the movement report, one page of it, an
 * accounting screen and a page of that screen's report. They all go through sampleGate, which sets
 * the current company and opens the movement list on its first call, then keeps both query and
 * report for later ones. The accounting entries also insert sample rows, once per run of the
 * program.
 */
#include "MovementReportCatalogue.h"

#include "SampleData.h"

#include "gatehouse/MovementReport.h"
#include "gatehouse/MovementStatements.h"
#include "reports/TF_Preview.h"
#include "reports/TF_ProcessarContabilizacaoInconsistencia.h"

#include "report/PageViewer.h"

#include "db/Query.h"

#include <QDate>

namespace {

// The sample plant's gate: company 1 current, its movements arriving in the last days.
struct SampleGate
{
    // Must stay declared before report: members are initialised in this order, and the report is
    // given the address of this query.
    kdb::Query list;
    TMovementReport report{&list};
};

SampleGate &sampleGate()
{
    // Never deleted, so the report and its query stay usable by whatever window still refers to
    // them.
    static SampleGate *gate = [] {
        kdb::Query current;
        current.setSql(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_EMPRESA(1); END;"));
        current.execSql();
        auto *g = new SampleGate;
        g->list.setSql(MovementStatements::listQuery());
        g->list.setParam(QStringLiteral("FILTRA_DATA"), QStringLiteral("C"));
        // The range starts two days back, so on the 15th it runs from the 13th. It is computed
        // once and does not move if the program runs past midnight.
        g->list.setParam(QStringLiteral("DATA_INICIAL"), QDate::currentDate().addDays(-2));
        g->list.setParam(QStringLiteral("DATA_FINAL"), QDate::currentDate());
        g->list.setParam(QStringLiteral("TIPO_FILTRO"), QStringLiteral("T"));
        g->list.setParam(QStringLiteral("PLACA_VEICULO"), QString());
        // The same company as in the SET_EMPRESA call above; change both together.
        g->list.setParam(QStringLiteral("CODIGO_EMPRESA"), 1.0);
        g->list.open();
        return g;
    }();
    return *gate;
}

std::unique_ptr<QWidget> pageAtRealSize(const krep::Document &document)
{
    auto viewer = std::make_unique<krep::PageViewer>();
    viewer->setDocument(document);
    viewer->setZoomPercent(100);
    // The scale is read after the zoom is set, since the window size is derived from it: the
    // scaled page, a gap on both sides and 4 pixels more.
    const QSizeF page = viewer->document().setup.pageSize() * viewer->scale();
    viewer->resize(qRound(page.width()) + 2 * krep::PageViewer::pageGap + 4,
                   qRound(page.height()) + 2 * krep::PageViewer::pageGap + 4);
    return viewer;
}

std::unique_ptr<QWidget> movementReportPage(SampleData &)
{
    return pageAtRealSize(sampleGate().report.ppReport1->layout());
}

std::unique_ptr<QWidget> preview(SampleData &)
{
    auto window = std::unique_ptr<TF_Preview>(kui::createForm<TF_Preview>());
    // The report remains with the shared gate, which outlives this window.
    window->setReport(sampleGate().report.ppReport1);
    window->resize(1100, 760);
    window->NumEdit1Enter(window.get()); // as the page field's first focus does
    return window;
}

void sampleInconsistencies()
{
    // Both accounting entries come through here; without the flag the second would insert the same
    // five rows again.
    static bool written = false;
    if (written)
        return;
    // Set before the inserts, so a call after a failed one does not repeat the rows already
    // written.
    written = true;
    kdb::Query insert;
    insert.setSql(QStringLiteral("insert into kervo_fis.inconsistencia_contabilizacao"
                                 " (codigo_empresa, data, chave, especie, documento, descricao_erro)"
                                 " values (1, trunc(sysdate) - :d, :c, :k, :doc, :descr)"));
    const char *const kinds[] = {"NF-E", "CT-E", "NF-E", "RECIBO", "NF-E"};
    // The long one runs over two lines of the report's memo.
    static const char longError[] =
        "Histórico padrão 55 sem conta de contrapartida configurada. Verifique o cadastro de "
        "integrações contábeis do documento e a natureza de operação informada na nota "
        "fiscal de entrada.";
    const char *const errors[] = {"Conta contábil 3.1.01.002 não encontrada no plano de contas da empresa.",
                                  "Centro de custo 410 inativo para o período de competência.", longError,
                                  "Período contábil fechado para lançamentos.",
                                  "Valor do débito diferente do valor do crédito no lote gerado."};
    // The bound must equal the length of both arrays. Documents advance by 7: 88310/1, 88317/1, up
    // to 88338/1.
    for (int i = 0; i < 5; ++i) {
        // Gives 0, 0, 1, 1, 2, so the oldest day has a single document.
        const int daysBack = i / 2; // two documents a day
        insert.setParam(QStringLiteral("d"), double(daysBack));
        insert.setParam(QStringLiteral("c"), double(1200 + i));
        insert.setParam(QStringLiteral("k"), QString::fromLatin1(kinds[i]));
        insert.setParam(QStringLiteral("doc"), QStringLiteral("%1/1").arg(88310 + i * 7));
        insert.setParam(QStringLiteral("descr"), QString::fromUtf8(errors[i]));
        insert.execSql();
    }
}

std::unique_ptr<QWidget> accountingScreen(SampleData &)
{
    // Called for its side effect of making company 1 current; the sample rows belong to that
    // company.
    sampleGate();
    sampleInconsistencies();
    return std::unique_ptr<QWidget>(kui::createForm<TF_ProcessarContabilizacaoInconsistencia>());
}

std::unique_ptr<QWidget> accountingReportPage(SampleData &data)
{
    // The screen owns the report, so it is held until the layout is done and is destroyed on
    // return; only the page viewer is handed out.
    std::unique_ptr<QWidget> screen = accountingScreen(data);
    const krep::Document doc =
        static_cast<TF_ProcessarContabilizacaoInconsistencia *>(screen.get())->Relatorio->layout();
    return pageAtRealSize(doc);
}

} // namespace

std::vector<FormEntry> withMovementReportForms(std::vector<FormEntry> forms)
{
    // Only registers the builders; the database is not touched until one of them is called.
    forms.push_back({QStringLiteral("F_Preview"), preview});
    forms.push_back({QStringLiteral("RelatorioVeiculos"), movementReportPage});
    forms.push_back({QStringLiteral("F_ProcessarContabilizacaoInconsistencia"), accountingScreen});
    forms.push_back({QStringLiteral("RelacaoInconsistencias"), accountingReportPage});
    return forms;
}
