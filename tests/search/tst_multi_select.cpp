// The multi-select lookup driven by hand: settings that never outlive a call, marking
// rows, the active/inactive filter and what comes back.
#include "tests/support/ModalTestSupport.h"

#include "search/TF_PesquisaGlobal5Report.h"

#include "tests/support/TestDatabase.h"

#include "ui/CellDrawInfo.h"
#include "ui/DbTableView.h"
#include "ui/QueryTableModel.h"
#include "ui/SpeedButton.h"
#include "ui/testing/RecordingDialogSeam.h"

#include "db/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

// SEL holds the mark and is not counted among the result columns: ResultField 1 gives Código here,
// as it does in withActive, and 2 gives Nome.
const QString marked = QStringLiteral("SELECT 0 SEL, CODIGO \"Código\", NOME \"Nome\" FROM TESTE_UI ORDER BY CODIGO");
// With an ATIVO column in the statement the dialog shows its active/inactive panel and lists only
// the active rows at first.
const QString withActive =
    QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\", ATIVO FROM TESTE_UI ORDER BY CODIGO");

void clickCell(kui::DbTableView *view, int row, int column)
{
    const QRect cell = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

QStringList codesShown(kdb::Query *q)
{
    QStringList codes;
    for (int r = 0; r < q->recordCount(); ++r)
        codes << q->cell(r, q->fieldByName(QStringLiteral("Código")).index()).toString();
    return codes;
}

// The values a caller finds when it sets nothing: result from column 1, search in column 2,
// operator 3, which the dialog shows as Contendo.
bool atDefaults(const TParametrosPesquisa &p)
{
    return p.Sql.isEmpty() && p.ResultField.toInt() == 1 && p.DefaultField.toInt() == 2 &&
           p.DefaultOperator.toInt() == 3 && p.nomeCampoAtivo.isEmpty() && p.Style == pgWordSearch &&
           !p.utilizaMultiplasSelecao;
}

} // namespace

// Each test makes its own dialog and gets a fresh message seam, while the table filled in
// initTestCase is shared, so a test must leave its rows as they were. The usual path is to set
// parametrosPesquisa, arm whileShown with the user's actions, call Open, which blocks, and then
// check what was captured.
class TestMultiSelect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void settingsNeverCarryOver_data();
    void settingsNeverCarryOver();
    void markingCommandsDecideTheList_data();
    void markingCommandsDecideTheList();
    void oneRowIsReturnedEvenUnmarked();
    void doubleClickMarksAndConfirms();
    void activePanelShowsActiveRowsThenBothWithInactiveInRed();
    void neitherSituationAsksForOne();
    void nullInTheReturnedColumnIsAnEmptyEntry_data();
    void nullInTheReturnedColumnIsAnEmptyEntry();
    void keptWordMatchingOneRowConfirmsOnShow();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<kui::RecordingDialogSeam> m_seam;
};

void TestMultiSelect::initTestCase()
{
    KERVO_REQUIRE_TEST_DATABASE();
    m_db = std::make_unique<TestDatabase>();
    // The expected lists rest on these rows: 3 and 5 are inactive, 112 is the only match for
    // pedro, and writing 112 before 5 makes the insertion order differ from ORDER BY CODIGO.
    // Ordered by code, rows 0 to 4 are 1, 2, 3, 5, 112.
    m_db->addItem(1, QStringLiteral("JOÃO D'ÁVILA"), 1);
    m_db->addItem(2, QStringLiteral("MARIA DA SILVA"), 1);
    m_db->addItem(3, QStringLiteral("MARIANA SOUZA"), 0);
    m_db->addItem(112, QStringLiteral("PEDRO"), 1);
    m_db->addItem(5, QStringLiteral("ANA"), 0);
}

void TestMultiSelect::init()
{
    m_seam = std::make_unique<kui::RecordingDialogSeam>();
}

void TestMultiSelect::cleanup()
{
    m_seam.reset();
}

void TestMultiSelect::settingsNeverCarryOver_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("OK") << "ok";
    QTest::newRow("Cancela") << "cancel";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("window closed") << "close";
    QTest::newRow("statement refused") << "fail";
}

// Runs the same dialog twice. The first call changes the columns, the operator and the multiple
// selection and ends in one of five ways; the second sets only the statement, so a leftover would
// show in the panel, the column, the operator or the returned value.
void TestMultiSelect::settingsNeverCarryOver()
{
    QFETCH(QString, ending);
    auto dialog = kui::makeForm<TF_PesquisaGlobal5Report>();
    TParametrosPesquisa &p = dialog->parametrosPesquisa;
    p.Sql = ending == QLatin1String("fail") ? QStringLiteral("SELECT NADA FROM TESTE_UI") : marked;
    p.utilizaMultiplasSelecao = true;
    // Each value differs from the defaults 1, 2 and 3, so one that survived the call fails
    // atDefaults.
    p.ResultField = 2;
    p.DefaultField = 1;
    p.DefaultOperator = 4;
    // A refused statement never shows the dialog.
    if (ending != QLatin1String("fail")) {
        whileShown(dialog.get(), [&] {
            if (ending == QLatin1String("ok"))
                dialog->B_OK->click();
            else if (ending == QLatin1String("cancel"))
                dialog->B_Cancela->click();
            else if (ending == QLatin1String("esc"))
                QTest::keyClick(dialog->Word_Search, Qt::Key_Escape);
            else
                dialog->close();
        });
    }
    const std::unique_ptr<QStringList> list = dialog->Open();
    // Of these endings only OK yields a list. A null pointer means no choice was made, which
    // differs from the empty list that OK gives with nothing marked.
    QCOMPARE(bool(list), ending == QLatin1String("ok"));
    QVERIFY(atDefaults(dialog->parametrosPesquisa));
    QVERIFY(!dialog->Query->isOpen());

    // The next caller sets only the statement: one row, no marks, the default column.
    dialog->parametrosPesquisa.Sql = withActive;
    // Starts as true so that a dialog which did not appear fails the check below instead of
    // passing it.
    bool multiShown = true;
    QString column;
    QString op;
    whileShown(dialog.get(), [&] {
        multiShown = dialog->pnlMultiplasSelecao->isVisible();
        column = dialog->ComboBox1->currentText();
        op = dialog->ComboBox2->currentText();
        dialog->Query->first();
        QTest::keyClick(dialog->cxGrid1DBTableView1, Qt::Key_Return);
    });
    const std::unique_ptr<QStringList> next = dialog->Open();
    QVERIFY(!multiShown);
    QCOMPARE(column, QStringLiteral("Nome"));
    QCOMPARE(op, QStringLiteral("Contendo"));
    QVERIFY(next);
    QCOMPARE(*next, QStringList{QStringLiteral("1")});
}

// The number after click is a row counted from 0 in code order: click1 is code 2 and click3 is
// code 5. Clicks toggle, so the same row twice ends unmarked.
void TestMultiSelect::markingCommandsDecideTheList_data()
{
    QTest::addColumn<QString>("commands");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("nothing marked") << "" << QStringList{};
    QTest::newRow("select all") << "all" << QStringList{"1", "2", "3", "5", "112"};
    QTest::newRow("select all, unselect all") << "all none" << QStringList{};
    QTest::newRow("click two rows") << "click1 click3" << QStringList{"2", "5"};
    QTest::newRow("click a row twice") << "click1 click1" << QStringList{};
    QTest::newRow("click, invert") << "click1 invert" << QStringList{"1", "3", "5", "112"};
}

void TestMultiSelect::markingCommandsDecideTheList()
{
    QFETCH(QString, commands);
    QFETCH(QStringList, expected);
    auto dialog = kui::makeForm<TF_PesquisaGlobal5Report>();
    dialog->parametrosPesquisa.Sql = marked;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    int currentAfter = -1;
    bool checkColumnShown = false;
    whileShown(dialog.get(), [&] {
        checkColumnShown = !dialog->cxGrid1DBTableView1->isColumnHidden(TF_PesquisaGlobal5Report::grdColunSelecionado);
        // The bulk buttons must leave the current record where it was, so it is first moved off
        // the top. A click on a cell can move it, which is why recNo is checked only for commands
        // without one.
        dialog->Query->moveTo(2);
        // Without SkipEmptyParts the empty text would give one empty command, which falls through
        // to the last branch: mid(5) of it converts to 0 and row 0 would be clicked.
        for (const QString &c : commands.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (c == QLatin1String("all"))
                dialog->b_SelecionarTodos->click();
            else if (c == QLatin1String("none"))
                dialog->b_DesmarcarTodos->click();
            else if (c == QLatin1String("invert"))
                dialog->b_InverterSelecao->click();
            else
                clickCell(dialog->cxGrid1DBTableView1, c.mid(5).toInt(), TF_PesquisaGlobal5Report::grdColunSelecionado);
        }
        if (!commands.contains(QLatin1String("click")))
            currentAfter = dialog->Query->recNo();
        dialog->B_OK->click();
    });
    const std::unique_ptr<QStringList> list = dialog->Open();
    QVERIFY(checkColumnShown);
    QVERIFY(list);
    QCOMPARE(*list, expected);
    if (!commands.contains(QLatin1String("click")))
        QCOMPARE(currentAfter, 2);
    QVERIFY(!dialog->Query->isOpen());
    QCOMPARE(m_db->stored(QStringLiteral("SELECT COUNT(*) FROM TESTE_UI")).toInt(), 5);
}

// With a single row in the list OK returns it though SEL is still 0; with five rows and nothing
// marked the same click gives an empty list.
void TestMultiSelect::oneRowIsReturnedEvenUnmarked()
{
    auto dialog = kui::makeForm<TF_PesquisaGlobal5Report>();
    dialog->parametrosPesquisa.Sql = QStringLiteral("SELECT 0 SEL, CODIGO, NOME FROM TESTE_UI WHERE CODIGO = 112");
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    whileShown(dialog.get(), [&] { dialog->B_OK->click(); });
    const std::unique_ptr<QStringList> list = dialog->Open();
    QVERIFY(list);
    QCOMPARE(*list, QStringList{QStringLiteral("112")});
}

void TestMultiSelect::doubleClickMarksAndConfirms()
{
    auto dialog = kui::makeForm<TF_PesquisaGlobal5Report>();
    dialog->parametrosPesquisa.Sql = marked;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    dialog->parametrosPesquisa.ResultField = 2;
    whileShown(dialog.get(), [&] {
        clickCell(dialog->cxGrid1DBTableView1, 0, TF_PesquisaGlobal5Report::grdColunSelecionado);
        // Row 3 is code 5, and column 2 is Nome because SEL takes column 0. The double click marks
        // this row and confirms, so B_OK is not pressed and both marked names come back.
        const QRect cell = dialog->cxGrid1DBTableView1->visualRect(dialog->cxGrid1DBTableView1->model()->index(3, 2));
        QTest::mouseDClick(dialog->cxGrid1DBTableView1->viewport(), Qt::LeftButton, {}, cell.center());
    });
    const std::unique_ptr<QStringList> list = dialog->Open();
    QVERIFY(list);
    QCOMPARE(*list, (QStringList{QStringLiteral("JOÃO D'ÁVILA"), QStringLiteral("ANA")}));
}

void TestMultiSelect::activePanelShowsActiveRowsThenBothWithInactiveInRed()
{
    auto dialog = kui::makeForm<TF_PesquisaGlobal5Report>();
    dialog->parametrosPesquisa.Sql = withActive;
    QStringList activeOnly, both, inactiveOnly;
    bool panel = false;
    QColor inactiveColor, activeColor, selectedColor, selectedBackground;
    QStringList offered;
    whileShown(dialog.get(), [&] {
        panel = dialog->pnlAtivo->isVisible();
        for (int i = 0; i < dialog->ComboBox1->count(); ++i)
            offered << dialog->ComboBox1->itemText(i);
        activeOnly = codesShown(dialog->Query);
        // chkAtivos starts ticked, so ticking this one as well shows both kinds; unticking
        // chkAtivos further down leaves the inactive ones.
        QTest::mouseClick(dialog->chkInativos, Qt::LeftButton);
        both = codesShown(dialog->Query);
        // Calls the grid's drawing hook directly and reads back the colours it chose. It has to
        // run while both kinds are listed: row 2 is then code 3, whereas the inactive list has
        // only rows 0 and 1.
        const auto paint = [&](int row, bool selected) {
            kui::CellDrawInfo info;
            info.row = row;
            info.column = 1;
            info.selected = selected;
            dialog->cxGrid1DBTableView1->onCustomDrawCell(info);
            return info;
        };
        inactiveColor = paint(2, false).textColor; // 3 MARIANA SOUZA, inactive
        activeColor = paint(1, false).textColor;
        // Selection wins over the inactive colour: the same row gives white text on the selection
        // background instead of red.
        const kui::CellDrawInfo sel = paint(2, true);
        selectedColor = sel.textColor;
        selectedBackground = sel.background;
        QTest::mouseClick(dialog->chkAtivos, Qt::LeftButton);
        inactiveOnly = codesShown(dialog->Query);
    });
    dialog->Open();
    QVERIFY(panel);
    QCOMPARE(offered, (QStringList{QStringLiteral("Código"), QStringLiteral("Nome")}));
    QCOMPARE(activeOnly, (QStringList{"1", "2", "112"}));
    QCOMPARE(both, (QStringList{"1", "2", "3", "5", "112"}));
    QCOMPARE(inactiveOnly, (QStringList{"3", "5"}));
    QCOMPARE(inactiveColor, QColor(255, 0, 0));
    QCOMPARE(activeColor, QColor(Qt::black));
    QCOMPARE(selectedColor, QColor(Qt::white));
    QCOMPARE(selectedBackground, QColor(10, 36, 106));
}

void TestMultiSelect::neitherSituationAsksForOne()
{
    auto dialog = kui::makeForm<TF_PesquisaGlobal5Report>();
    dialog->parametrosPesquisa.Sql = withActive;
    QStringList before, after;
    whileShown(dialog.get(), [&] {
        before = codesShown(dialog->Query);
        // Only chkAtivos is ticked at first, so this click would leave neither. The dialog answers
        // with one message, caught by the seam, and the list stays as it was.
        QTest::mouseClick(dialog->chkAtivos, Qt::LeftButton);
        after = codesShown(dialog->Query);
    });
    dialog->Open();
    QCOMPARE(m_seam->messages().size(), 1);
    QCOMPARE(m_seam->messages().front().icon, kui::MessageIcon::Information);
    QCOMPARE(m_seam->lastText(), QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    QCOMPARE(after, before);
}

void TestMultiSelect::nullInTheReturnedColumnIsAnEmptyEntry_data()
{
    QTest::addColumn<bool>("multi");
    QTest::newRow("one row") << false;
    QTest::newRow("marked rows") << true;
}

void TestMultiSelect::nullInTheReturnedColumnIsAnEmptyEntry()
{
    QFETCH(bool, multi);
    auto dialog = kui::makeForm<TF_PesquisaGlobal5Report>();
    // SEL is 1 in the first statement, so both rows arrive marked and OK alone returns them.
    // MOTIVO is result column 2 in either form, since SEL is not counted; a null there must still
    // produce an entry, keeping one entry per returned row.
    dialog->parametrosPesquisa.Sql =
        multi ? QStringLiteral("SELECT 1 SEL, NOME, MOTIVO FROM TESTE_UI WHERE CODIGO IN (1, 2) ORDER BY CODIGO")
              : QStringLiteral("SELECT NOME, MOTIVO FROM TESTE_UI WHERE CODIGO IN (1, 2) ORDER BY CODIGO");
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = multi;
    dialog->parametrosPesquisa.ResultField = 2;
    dialog->parametrosPesquisa.DefaultField = 1;
    whileShown(dialog.get(), [&] { dialog->B_OK->click(); });
    const std::unique_ptr<QStringList> list = dialog->Open();
    QVERIFY(list);
    QCOMPARE(*list, (multi ? QStringList{QString(), QString()} : QStringList{QString()}));
    QVERIFY(!dialog->Query->isOpen());
}

// Uses one dialog for two calls: the settings are reset between them but the typed word stays in
// Word_Search. On the second show the search for pedro leaves code 112 alone, and the dialog
// accepts it by itself.
void TestMultiSelect::keptWordMatchingOneRowConfirmsOnShow()
{
    auto dialog = kui::makeForm<TF_PesquisaGlobal5Report>();
    dialog->parametrosPesquisa.Sql = withActive;
    whileShown(dialog.get(), [&] {
        typeText(dialog->Word_Search, QStringLiteral("pedro"));
        QTest::keyClick(dialog->Word_Search, Qt::Key_Escape);
    });
    QVERIFY(!dialog->Open());

    // The first call cleared the statement, so it is set again. The timer cancels after five
    // seconds, so a dialog that waits for input fails the check of list instead of hanging the
    // run.
    dialog->parametrosPesquisa.Sql = withActive;
    // Nothing is clicked: the search the dialog runs as it appears confirms the one row.
    QTimer::singleShot(5000, dialog.get(), [&] { dialog->done(kui::mrCancel); });
    const std::unique_ptr<QStringList> list = dialog->Open();
    QVERIFY(list);
    QCOMPARE(*list, QStringList{QStringLiteral("112")});
}

QTEST_MAIN(TestMultiSelect)
#include "tst_multi_select.moc"
