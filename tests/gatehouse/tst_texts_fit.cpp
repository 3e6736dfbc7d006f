// Every caption, label, combo item, column title and grid cell of the library's forms, and
// every caption and cell of its reports, shows its whole text at the default font in
// Portuguese, Spanish and English, clear of its neighbours, over a plant whose values are as
// long as the gate meets them. The report lines print in one size.
#include "PortariaFixture.h"
#include "TextFit.h"

#include "boundary/TF_Erro.h"
#include "gatehouse/MovementStatements.h"
#include "gatehouse/QuickExit.h"
#include "gatehouse/ShiftReport.h"
#include "gatehouse/U_Patio.h"
#include "reports/TF_Listagem5.h"
#include "reports/TF_Preview.h"
#include "reports/TF_ProcessarContabilizacaoInconsistencia.h"
#include "search/TF_FiltroGlobal2.h"
#include "search/TF_PesquisaGlobal.h"
#include "search/TF_PesquisaGlobal2.h"
#include "search/TF_PesquisaGlobal5.h"
#include "search/TF_PesquisaGlobal5Report.h"

#include "ui/TranslationDispatcher.h"

#include <QPlainTextEdit>
#include <QtTest>

namespace {

using Dispatcher = kui::TranslationDispatcher;

// The names are for the labels of the faults, so that a text that does not fit can be traced to
// its language.
const std::pair<int, const char *> languages[] = {
    {Dispatcher::Portuguese, "Portuguese"}, {Dispatcher::Spanish, "Spanish"}, {Dispatcher::English, "English"}};

// The longest values of the demo plant's registers, on a pending movement and a finished one.
void fillPlant(TestEnterprise &f)
{
    // A company with a long name, permitted to the user so that it is among those the user may
    // work with.
    f.company(4, QStringLiteral("Frigorífico Vale do Sul S.A. - Unidade Araguaína"));
    f.permit(f.user(), 4);
    f.vehicle({.code = 4711,
               .plate = QStringLiteral("MNO 4521"),
               .brand = QStringLiteral("VOLKSWAGEN"),
               .model = QStringLiteral("CONSTELLATION 24.280"),
               .type = QStringLiteral("CAMINHÃO FRIGORÍFICO")});
    f.vehicle({.code = 4712,
               .plate = QStringLiteral("QRS8J10"),
               .brand = QStringLiteral("FACCHINI"),
               .model = QStringLiteral("SR FRIGORÍFICA"),
               .type = QStringLiteral("CARRETA FRIGORÍFICA")});
    f.driver({.code = 812, .name = QStringLiteral("SEBASTIÃO NASCIMENTO CONCEIÇÃO")});
    // Five minutes past midnight today; the times of both movements are counted from it.
    const QDateTime arrival = PortariaFixture::todayAt(0, 5);
    // The pending movement: it arrived at 00:05, entered at 00:15 and has no exit. Its vehicle
    // code lets checkQuickExit find it, so it must keep both traits.
    f.movement({.plate = QStringLiteral("MNO 4521"),
                .tractorPlate = QStringLiteral("QRS8J10"),
                .vehicle = 4711,
                .arrival = arrival,
                .entry = arrival.addSecs(600),
                .kmArrival = 987654.0,
                .driverCode = 812,
                .driverName = QStringLiteral("SEBASTIÃO NASCIMENTO CONCEIÇÃO"),
                .destination = QStringLiteral("FAZENDA TRÊS IRMÃOS - RIO VERDE/GO"),
                .reason = QStringLiteral("Carregamento de cortes congelados (exportação)"),
                .createdAt = arrival.addSecs(-60),
                .createdBy = QStringLiteral("PORTARIA01")});
    // The finished movement: arrival at 00:06, entry at 00:20, exit at 02:05. It has no vehicle
    // code, and its exit and kilometres fill columns that the pending one leaves empty.
    f.movement({.plate = QStringLiteral("JKL5B67"),
                .arrival = arrival.addSecs(60),
                .entry = arrival.addSecs(900),
                .exit = arrival.addSecs(7200),
                .kmArrival = 987654.0,
                .kmExit = 988123.0,
                .driverName = QStringLiteral("WANDERLEY GONÇALVES ASSUNÇÃO"),
                .destination = QStringLiteral("CENTRO DE DISTRIBUIÇÃO - CUIABÁ/MT"),
                .reason = QStringLiteral("Transferência entre unidades"),
                .createdAt = arrival,
                .createdBy = QStringLiteral("PORTARIA02")});
}

// The modal dialog that open() shows, checked once it is up (after its own search when it
// has a find button) and then cancelled.
void checkModal(TextFit &fit, const std::function<void()> &open)
{
    bool shown = false;
    // Set before open(), which blocks while the dialog is up: the timer fires inside the dialog's
    // own event loop. The references it captures stay valid because this function is still waiting
    // in open().
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<kui::Form *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        // The lookups name their find button in one of these two ways. A click fills the grid, so
        // its cells are measured too; a hidden button is left alone.
        for (const char *find : {"B_Localiza", "B_Pesquisa"}) {
            if (auto *b = dialog->findChild<QAbstractButton *>(QString::fromLatin1(find)); b && b->isVisible())
                b->click();
        }
        fit.checkForm(dialog);
        // Ends the dialog's modal loop so that open() can return.
        dialog->setModalResult(kui::mrCancel);
    });
    open();
    // Without this, a dialog that did not open would pass, since nothing measured means no faults.
    if (!shown)
        QTest::qFail("the dialog was not shown", __FILE__, __LINE__);
}

// Makes prepare() callable from the test and takes over the base's constructors, so the form can
// be prepared and shown without being run as a modal dialog.
class ShownMultiSelect : public TF_PesquisaGlobal5Report
{
public:
    using TF_PesquisaGlobal5Report::prepare;
    using TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report;
};

} // namespace

// Declared ahead because Check names it. A check gets the test object as an argument, so it can be
// written down before the list it works on is open.
class TestTextsFit;
// One form or report, checked in the language active when it runs.
using Check = std::function<void(TestTextsFit &, TextFit &)>;
// Lets QTest carry a Check as a column of a data table.
Q_DECLARE_METATYPE(Check)

class TestTextsFit : public QObject
{
    Q_OBJECT

    std::unique_ptr<PortariaFixture> m_gate;
    // Serves as the parent of most of the forms checked. It stands after m_gate, so it is
    // destroyed before the database it reads from.
    kui::FormPtr<TF_Portaria> m_list;

    // Runs one check in the three languages and judges the faults together at the end, so a text
    // too long in Spanish does not hide one in English.
    void checkEachLanguage(const QString &name, const Check &check)
    {
        QStringList faults;
        for (const auto &[language, languageName] : languages) {
            // Set before the check, so the forms it makes are born in that language. The list is
            // already open and has to change its texts while shown.
            Dispatcher::instance().setActiveLanguage(language);
            TextFit fit(QStringLiteral("%1 [%2]").arg(name, QString::fromLatin1(languageName)));
            check(*this, fit);
            faults << fit.faults();
        }
        // The failure message below quotes just the first fault; the full list goes out as
        // warnings.
        for (const QString &f : faults)
            qWarning().noquote() << f;
        // value(0) gives an empty string when there are no faults, so building the message is
        // harmless on success.
        QVERIFY2(
            faults.isEmpty(),
            qPrintable(QStringLiteral("%1 texts do not fit, the first: %2").arg(faults.size()).arg(faults.value(0))));
    }

    void checkList(TextFit &fit, QSize size)
    {
        m_list->resize(size);
        // Lets the layout settle after the resize; otherwise the old sizes could be measured.
        QApplication::processEvents();
        fit.checkForm(m_list.get());
    }

    void checkYardBoard(TextFit &fit, int tab)
    {
        auto board = kui::makeForm<TF_Patio>(m_list.get());
        board->show();
        // The tab is chosen before the form is measured, so each of the two rows for this board
        // checks it with a different tab in front.
        board->tabPatio->setCurrentIndex(tab);
        QApplication::processEvents();
        fit.checkForm(board.get());
    }

    void checkDetail(TextFit &fit)
    {
        bool shown = false;
        // The steps are given before the click on the button that opens the detail.
        PortariaFixture::whileDetailShown(*m_list, [&](TF_PortariaDetalhe &d) {
            shown = true;
            fit.checkForm(&d);
        });
        m_list->B_Altera->click();
        // Catches a click that opened nothing, which would otherwise count as a check without
        // faults.
        QVERIFY(shown);
    }

    // The one-step exit of the plant's pending fleet lorry, every row shown.
    void checkQuickExit(TextFit &fit)
    {
        // fillPlant makes one movement that is both pending and tied to a registered vehicle, so
        // the query finds a single key.
        const kdb::Value key =
            PortariaFixture::scalar(QStringLiteral("select sequencial_controle_veiculo from kervo_pec.controle_veiculo"
                                                   " where data_saida is null and codigo_veiculo is not null"));
        checkModal(fit, [&] { registrarSaida(key, m_list.get()); });
    }

    void checkLookup5(TextFit &fit, const QStringList &sql)
    {
        auto dialog = kui::makeForm<TF_PesquisaGlobal5>(m_list.get());
        checkModal(fit, [&] { dialog->Open(sql.join(QLatin1Char('\n')), 1, 2, 3, pgWordSearch, QString()); });
    }

    void checkLookup2(TextFit &fit)
    {
        auto dialog = kui::makeForm<TF_PesquisaGlobal2>(m_list.get());
        checkModal(fit, [&] {
            dialog->Open(MovementStatements::listaMotoristas().join(QLatin1Char('\n')), 1, 3, 1, pgWordSearch);
        });
    }

    void checkOldestLookup(TextFit &fit)
    {
        auto dialog = kui::makeForm<TF_PesquisaGlobal>(m_list.get());
        // This lookup takes its statement through its query, set before Open(), and not as an
        // argument as the newer ones do.
        dialog->Query->setSql(MovementStatements::listaVeiculos());
        checkModal(fit, [&] { dialog->Open(); });
    }

    void checkMultiSelect(TextFit &fit)
    {
        auto dialog = kui::makeForm<ShownMultiSelect>(m_list.get());
        // SEL starts at 0 on each row, so nothing is marked. DECODE gives 1 for 'A' and 0 for
        // other values, null included.
        dialog->parametrosPesquisa.Sql =
            QStringLiteral("SELECT 0 SEL, E.CODIGO_EQUIPAMENTO \"Código\", E.NUMERO_PLACA \"Placa\","
                           " DECODE(E.ATIVO_INATIVO, 'A', 1, 0) ATIVO FROM KERVO_FRO.EQUIPAMENTO E ORDER BY 2");
        // The parameters must be complete before prepare() is called.
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
        dialog->prepare();
        dialog->show();
        fit.checkForm(dialog.get());
    }

    void checkFilter(TextFit &fit)
    {
        auto filter = kui::makeForm<TF_FiltroGlobal2>(m_list.get());
        checkModal(fit, [&] { filter->Filtro(m_list->MainTable); });
    }

    void checkErrorDialog(TextFit &fit)
    {
        TF_Erro dialog;
        dialog.Memo1->setPlainText(QStringLiteral("Já existe um registro com esta chave."));
        dialog.show();
        fit.checkForm(&dialog);
    }

    void checkPreview(TextFit &fit)
    {
        auto preview = kui::makeForm<TF_Preview>(m_list.get());
        preview->setReport(m_list->MovementReport.ppReport1);
        preview->resize(1100, 760);
        preview->show();
        QApplication::processEvents();
        fit.checkForm(preview.get());
    }

    // One screen gives both the form and the report. The row that addInconsistencies inserts fills
    // them with a long description.
    void checkAccounting(TextFit &fit, bool report)
    {
        auto screen = kui::makeForm<TF_ProcessarContabilizacaoInconsistencia>(m_list.get());
        screen->show();
        QApplication::processEvents();
        if (report)
            fit.checkReport(*screen->Relatorio);
        else
            fit.checkForm(screen.get());
    }

    // The listing of the list's grid; narrowed, of the same columns each 60 pixels wide, as a
    // user may have dragged them.
    void checkListing(TextFit &fit, bool narrowed)
    {
        // A second view on the list's own data, so the narrowed listing has the same rows. It is
        // declared before the listing and so outlives it.
        kui::DbTableView narrow;
        narrow.setDataSource(m_list->DS_MainTable);
        QList<kui::GridColumn> columns;
        for (int c = 0; c < m_list->grdPrincipalDBTableView1->columnCount(); ++c) {
            // The column is copied and the width is set on the copy, so the list's own grid keeps
            // its widths for the other languages.
            columns << m_list->grdPrincipalDBTableView1->column(c);
            columns.last().width = 60;
        }
        narrow.setColumns(columns);
        auto listing = kui::makeForm<TF_Listagem5>();
        listing->CriaRelatorio(narrowed ? &narrow : m_list->grdPrincipalDBTableView1);
        listing->QRLabel1->setCaption(QStringLiteral("Listagem ") + m_list->windowTitle());
        fit.checkReport(*listing->QuickRep);
    }

    void checkShiftDialog(TextFit &fit)
    {
        // checkModal cancels the dialog, so no report is made here; checkShiftReport measures that
        // one.
        checkModal(fit, [&] { relatorioTurno(1, QStringLiteral("(1) - Frigorífico Sul"), m_list.get()); });
    }

    // Today's movements from midnight to now, of every company.
    static void checkShiftReport(TextFit &fit)
    {
        TShiftReport report;
        ShiftChoice choice;
        // The extra minute keeps the end after the start even at midnight exactly, and takes in an
        // arrival of this very moment, since the end itself is not part of the period.
        choice.period = {QDateTime(QDate::currentDate(), QTime(0, 0)), QDateTime::currentDateTime().addSecs(60)};
        choice.shiftCaption = QStringLiteral("00:00 às 23:59");
        choice.company = 1;
        choice.companyName = QStringLiteral("(1) - Frigorífico Sul");
        report.load(choice);
        fit.checkReport(*report.ppReport1);
    }

    static void addInconsistencies()
    {
        // Dated today at midnight by the database's own clock. The description is long on purpose,
        // as it has to fit its column.
        PortariaFixture::run(QStringLiteral(
            "insert into kervo_fis.inconsistencia_contabilizacao"
            " (codigo_empresa, data, chave, especie, documento, descricao_erro) values"
            " (1, trunc(sysdate), 1204, 'RECIBO', '88338/1', 'Histórico padrão 55 sem conta de contrapartida"
            " configurada. Verifique o cadastro de integrações contábeis do documento.')"));
    }

private slots:
    // Comes before init(), which makes a fixture for each row of the tables below.
    void initTestCase() { KERVO_REQUIRE_TEST_DATABASE(); }

    void init()
    {
        // The order matters: the fixture, then the rows, then the list, so that the list finds the
        // rows when it first reads.
        m_gate = std::make_unique<PortariaFixture>();
        fillPlant(m_gate->db.fixture());
        addInconsistencies();
        m_list = PortariaFixture::openList();
        // The window of every movement, the pending and the finished.
        m_list->TagPrincipal->setCurrentIndex(1);
    }

    void cleanup()
    {
        // The dispatcher is one object for the whole program, so the language of the last check
        // would stay for the next test.
        Dispatcher::instance().setActiveLanguage(Dispatcher::Portuguese);
        // The list goes first, while the connection it uses still exists.
        m_list.reset();
        m_gate.reset();
    }

    void formsShowTheirTextsWhole_data()
    {
        QTest::addColumn<Check>("check");
        const auto row = [](const char *name, const Check &check) { QTest::newRow(name) << check; };
        // The list's size is read inside the lambda, when the check runs. While this table is
        // built, init() has not yet opened a list for the row.
        row("TF_Portaria", [](TestTextsFit &t, TextFit &fit) { t.checkList(fit, t.m_list->size()); });
        // Maximised on a small laptop's screen.
        row("TF_Portaria maximised", [](TestTextsFit &t, TextFit &fit) { t.checkList(fit, QSize(1366, 738)); });
        row("TF_PortariaDetalhe", [](TestTextsFit &t, TextFit &fit) { t.checkDetail(fit); });
        row("TF_SaidaRapida", [](TestTextsFit &t, TextFit &fit) { t.checkQuickExit(fit); });
        row("TF_Patio", [](TestTextsFit &t, TextFit &fit) { t.checkYardBoard(fit, TF_Patio::YardTab); });
        row("TF_Patio late returns", [](TestTextsFit &t, TextFit &fit) { t.checkYardBoard(fit, TF_Patio::LateTab); });
        // The same dialog is checked with two statements, since its titles and cells depend on the
        // columns that the statement returns.
        row("vehicle lookup",
            [](TestTextsFit &t, TextFit &fit) { t.checkLookup5(fit, MovementStatements::listaVeiculos()); });
        row("driver lookup",
            [](TestTextsFit &t, TextFit &fit) { t.checkLookup5(fit, MovementStatements::listaMotoristas()); });
        row("TF_PesquisaGlobal2", [](TestTextsFit &t, TextFit &fit) { t.checkLookup2(fit); });
        row("TF_PesquisaGlobal", [](TestTextsFit &t, TextFit &fit) { t.checkOldestLookup(fit); });
        row("TF_PesquisaGlobal5Report", [](TestTextsFit &t, TextFit &fit) { t.checkMultiSelect(fit); });
        row("TF_FiltroGlobal2", [](TestTextsFit &t, TextFit &fit) { t.checkFilter(fit); });
        row("TF_Erro", [](TestTextsFit &t, TextFit &fit) { t.checkErrorDialog(fit); });
        row("TF_Preview", [](TestTextsFit &t, TextFit &fit) { t.checkPreview(fit); });
        row("TF_ProcessarContabilizacaoInconsistencia",
            [](TestTextsFit &t, TextFit &fit) { t.checkAccounting(fit, false); });
        row("F_Turno", [](TestTextsFit &t, TextFit &fit) { t.checkShiftDialog(fit); });
    }

    void formsShowTheirTextsWhole()
    {
        QFETCH(Check, check);
        // These row names are plain ASCII; the reports below have accented ones and so read theirs
        // as UTF-8.
        checkEachLanguage(QString::fromLatin1(QTest::currentDataTag()), check);
    }

    void reportsPrintTheirTextsWhole_data()
    {
        QTest::addColumn<Check>("check");
        // The list owns this report, so it is measured directly, without a form of its own.
        QTest::newRow("Relatório de Veículos")
            << Check([](TestTextsFit &t, TextFit &fit) { fit.checkReport(*t.m_list->MovementReport.ppReport1); });
        QTest::newRow("TF_Listagem5") << Check([](TestTextsFit &t, TextFit &fit) { t.checkListing(fit, false); });
        // Narrow columns are the hard case for a printed grid: the listing must still show whole
        // texts when the user has squeezed the columns on the screen.
        QTest::newRow("TF_Listagem5 narrowed")
            << Check([](TestTextsFit &t, TextFit &fit) { t.checkListing(fit, true); });
        QTest::newRow("Relação Inconsistências")
            << Check([](TestTextsFit &t, TextFit &fit) { t.checkAccounting(fit, true); });
        QTest::newRow("Relatório de Turno") << Check([](TestTextsFit &, TextFit &fit) { checkShiftReport(fit); });
    }

    void reportsPrintTheirTextsWhole()
    {
        QFETCH(Check, check);
        checkEachLanguage(QString::fromUtf8(QTest::currentDataTag()), check);
    }
};

QTEST_MAIN(TestTextsFit)
#include "tst_texts_fit.moc"
