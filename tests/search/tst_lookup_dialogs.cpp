// The lookup dialogs driven as a user drives them: typing a word, Enter, F3, Esc, clicks
// on titles and rows, over a real database.
#include "tests/support/ModalTestSupport.h"

#include "search/TF_PesquisaGlobal.h"
#include "search/TF_PesquisaGlobal2.h"
#include "search/TF_PesquisaGlobal5.h"

#include "tests/support/TestDatabase.h"

#include "ui/DbGrid.h"
#include "ui/GridHeaderView.h"
#include "ui/Guard.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/TranslationDispatcher.h"
#include "ui/testing/RecordingDialogSeam.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqlText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

// The codes run 1, 2, 3, 5, 112 under this order, and the quoted aliases are the titles the tests
// look up. Tests that name a sort column of their own expect it to win over this ORDER BY.
const QString items = QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\" FROM TESTE_UI ORDER BY CODIGO");

// Spells null out, so a comparison tells a cancelled dialog apart from one that returned an empty
// text.
QString valueText(const kdb::Value &v)
{
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

} // namespace

// Each test queues its user actions with whileShown() and only then calls Open(), which blocks
// until the dialog closes; the lambda runs inside that modal loop. Values are copied out to locals
// and compared after Open() returns, because a failing QCOMPARE inside the lambda would leave only
// the lambda and let the test go on. The item rows are shared by all tests, while the message
// recorder is new for each one.
class TestLookupDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a slot with its _data slot by name, so renaming one without the other leaves
    // the test without its rows.
    void searchWordFindsWhatItSays_data();
    void searchWordFindsWhatItSays();
    void aWordLongerThanAnyColumnIsRefused();
    void twoMatchesStayOpenOnTheFirstRowThenEnterInGridConfirms();
    void cancelReturnsNull_data();
    void cancelReturnsNull();
    void okOnEmptyGridReturnsNull();
    void rowIdIsHiddenNeverOfferedAndNeverPreselected_data();
    void rowIdIsHiddenNeverOfferedAndNeverPreselected();
    void searchAndTitleSortKeepEachOther();
    void firstSortColumnOrdersTheRows();
    void singleStyleStartsInTheGridWithoutF3();
    void rejectedStatementRaisesBeforeShowing();
    void wordAndOptionsCarryOverToTheNextCall();
    void secondDialogLeavesOneMatchOpen();
    void oldestDialogFillsItsParameterAndTogglesTheSort();
    void oldestDialogPutsBackAStatementItCannotSort();
    void dialogsFollowTheLanguage();

private:
    // Filled once in initTestCase() and then only read by the tests; expected row counts such as 5
    // depend on it staying unchanged.
    std::unique_ptr<TestDatabase> m_db;
    // Lives from init() to cleanup(), so a message seen in a test was raised by that test.
    std::unique_ptr<kui::RecordingDialogSeam> m_seam;
};

void TestLookupDialogs::initTestCase()
{
    KERVO_REQUIRE_TEST_DATABASE();
    m_db = std::make_unique<TestDatabase>();
    // The expected values below lean on these rows: one name with an accent and an apostrophe, two
    // that contain MARIA, and 112 as the only code that contains 12. ANA is first by name but not
    // by code, which lets the tests tell the two orders apart. Adding or renaming a row can change
    // several results at once.
    m_db->addItem(1, QStringLiteral("JOÃO D'ÁVILA"), 1);
    m_db->addItem(2, QStringLiteral("MARIA DA SILVA"), 1);
    m_db->addItem(3, QStringLiteral("MARIANA SOUZA"), 0);
    m_db->addItem(112, QStringLiteral("PEDRO"), 1);
    m_db->addItem(5, QStringLiteral("ANA"), 1);
}

// Runs before every test function and every data row, so the list of messages starts empty each
// time.
void TestLookupDialogs::init()
{
    m_seam = std::make_unique<kui::RecordingDialogSeam>();
}

void TestLookupDialogs::cleanup()
{
    // Destroys the recorder before init() builds the next one. Assigning over a live one would
    // have both alive for a moment, since the old object goes only after the new one exists.
    m_seam.reset();
}

void TestLookupDialogs::searchWordFindsWhatItSays_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("result"); // the code returned, or "open" when the dialog stays
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("withoutSeparators"); // the column compares without blanks and hyphens
    QTest::newRow("apostrophe") << "Nome"
                                << "RadioMaiuscula"
                                << "d'ávila"
                                << "1" << 1 << false;
    // Both sides are folded to upper case, the accented letter included: joão becomes JOÃO and
    // finds code 1.
    QTest::newRow("accented upper") << "Nome"
                                    << "RadioMaiuscula"
                                    << "joão"
                                    << "1" << 1 << false;
    QTest::newRow("accented lower") << "Nome"
                                    << "RadioMinuscula"
                                    << "JOÃO"
                                    << "1" << 1 << false;
    // Without folding, joão does not match JOÃO, so no row is left and the dialog stays open.
    QTest::newRow("exact is exact") << "Nome"
                                    << "RadioIdentico"
                                    << "joão"
                                    << "open" << 0 << false;
    // The quotes belong to the searched text. No name contains it, so the count is 0.
    QTest::newRow("quote cannot widen") << "Nome"
                                        << "RadioMaiuscula"
                                        << "x' or 'a'='a"
                                        << "open" << 0 << false;
    // The word is looked for inside the number's digits: of 1, 2, 3, 5 and 112 only the last
    // contains 12. One match closes the dialog with that code.
    QTest::newRow("numeric contains") << "Código"
                                      << "RadioMaiuscula"
                                      << "12"
                                      << "112" << 1 << false;
    QTest::newRow("two matches") << "Nome"
                                 << "RadioMaiuscula"
                                 << "maria"
                                 << "open" << 2 << false;
    // MARIA DA SILVA has a blank where the word has a hyphen, so nothing matches while separators
    // count. The next row searches the same word with separators ignored.
    QTest::newRow("blanks and hyphens count") << "Nome"
                                              << "RadioMaiuscula"
                                              << "maria-da"
                                              << "open" << 0 << false;
    // Both sides lose blanks and hyphens: MARIADA is found in MARIADASILVA but not in
    // MARIANASOUZA, which leaves code 2 alone.
    QTest::newRow("without separators") << "Nome"
                                        << "RadioMaiuscula"
                                        << "maria-da"
                                        << "2" << 1 << true;
    // Dropping separators works without case folding too: MARIADASIL is part of MARIADASILVA, and
    // the word is already in upper case.
    QTest::newRow("without separators, exact") << "Nome"
                                               << "RadioIdentico"
                                               << "MARIA DASIL"
                                               << "2" << 1 << true;
}

void TestLookupDialogs::searchWordFindsWhatItSays()
{
    QFETCH(QString, column);
    QFETCH(QString, radio);
    QFETCH(QString, word);
    QFETCH(QString, result);
    QFETCH(int, rows);
    QFETCH(bool, withoutSeparators);
    auto dialog = kui::makeForm<TF_PesquisaGlobal5>();
    dialog->setColumnsWithoutSeparators(withoutSeparators ? QStringList{column} : QStringList{});
    bool open = false;
    // No query reports -1 rows, so this value surviving to the comparison means the lambda never
    // ran.
    int shownRows = -1;
    whileShown(dialog.get(), [&] {
        dialog->findChild<QRadioButton *>(radio)->click();
        dialog->ComboBox1->setCurrentText(column);
        dialog->Word_Search->clear();
        typeText(dialog->Word_Search, word);
        QTest::keyClick(dialog->Word_Search, Qt::Key_Return);
        // Read straight after Enter, because whileShown() closes a dialog that is still open as
        // soon as the lambda ends.
        open = dialog->isVisible();
        // The count has to be taken here: by the time Open() returns the query is closed, as the
        // last check confirms.
        shownRows = dialog->Query->recordCount();
    });
    const kdb::Value value = dialog->Open(items, 1, 2, 3, pgWordSearch, QString());
    // Checked first, so that an unexpected message is printed itself and not just the wrong row
    // count it led to.
    QVERIFY2(m_seam->messages().isEmpty(), qPrintable(m_seam->lastText()));
    QCOMPARE(shownRows, rows);
    QCOMPARE(open, result == QLatin1String("open"));
    // A dialog left open is cancelled by whileShown(), so "open" goes with a null value; otherwise
    // the value is the code of the single match.
    QCOMPARE(valueText(value), result == QLatin1String("open") ? QStringLiteral("<null>") : result);
    QVERIFY(!dialog->Query->isOpen());
}

// A word longer than any column holds is refused with a message; the dialog stays as it was.
void TestLookupDialogs::aWordLongerThanAnyColumnIsRefused()
{
    auto dialog = kui::makeForm<TF_PesquisaGlobal5>();
    int rowsAfter = -1;
    bool open = false;
    whileShown(dialog.get(), [&] {
        // One character past the 4000 named in the message, so this is the shortest word that is
        // refused.
        dialog->Word_Search->setText(QString(4001, QLatin1Char('a')));
        QTest::keyClick(dialog->Word_Search, Qt::Key_Return);
        open = dialog->isVisible();
        rowsAfter = dialog->Query->recordCount();
        QTest::keyClick(dialog->Word_Search, Qt::Key_Escape);
    });
    dialog->Open(items, 1, 2, 3, pgWordSearch, QString());
    QCOMPARE(
        m_seam->lastText(),
        QStringLiteral("O texto pesquisado tem mais de 4000 caracteres: nenhuma coluna guarda um texto tão longo."));
    QVERIFY(open);
    // All five items are still listed, so the refused word did not reach the statement.
    QCOMPARE(rowsAfter, 5);
}

void TestLookupDialogs::twoMatchesStayOpenOnTheFirstRowThenEnterInGridConfirms()
{
    auto dialog = kui::makeForm<TF_PesquisaGlobal5>();
    QWidget *focusAfterSearch = nullptr;
    int row = -1;
    whileShown(dialog.get(), [&] {
        dialog->Word_Search->setText(QStringLiteral("MARIA"));
        // Moves the cursor off the first row beforehand, so that row 0 after the search is the
        // work of the search.
        dialog->Query->last();
        QTest::keyClick(dialog->Word_Search, Qt::Key_Return);
        focusAfterSearch = QApplication::focusWidget();
        row = dialog->Query->recNo();
        dialog->DBGrid1->setFocus();
        // The matches are codes 2 and 3 in that order; Down goes from the first to the second, and
        // Enter confirms MARIANA SOUZA.
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
    });
    // The first number picks the result column, counted from 1: here 2, so the name comes back and
    // not the code.
    const kdb::Value value = dialog->Open(items, 2, 2, 1, pgWordSearch, QString());
    QCOMPARE(focusAfterSearch, dialog->Word_Search);
    QCOMPARE(row, 0);
    QCOMPARE(value.toString(), QStringLiteral("MARIANA SOUZA"));
}

void TestLookupDialogs::cancelReturnsNull_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc in the word") << "esc";
    QTest::newRow("Esc in the grid") << "escgrid";
    QTest::newRow("Cancela button") << "button";
    QTest::newRow("window closed") << "close";
}

void TestLookupDialogs::cancelReturnsNull()
{
    QFETCH(QString, how);
    auto dialog = kui::makeForm<TF_PesquisaGlobal5>();
    bool closed = false;
    whileShown(dialog.get(), [&] {
        if (how == QLatin1String("esc"))
            QTest::keyClick(dialog->Word_Search, Qt::Key_Escape);
        else if (how == QLatin1String("escgrid"))
            QTest::keyClick(dialog->DBGrid1, Qt::Key_Escape);
        else if (how == QLatin1String("button"))
            dialog->B_Cancela->click();
        else
            dialog->close();
        // Taken before whileShown() does its own closing. That would also give a null value, so
        // the null alone would not prove that the user's action closed the dialog.
        closed = !dialog->isVisible();
    });
    const kdb::Value value = dialog->Open(items, 1, 2, 3, pgWordSearch, QString());
    QVERIFY(closed);
    QVERIFY(value.isNull());
}

void TestLookupDialogs::okOnEmptyGridReturnsNull()
{
    auto dialog = kui::makeForm<TF_PesquisaGlobal5>();
    whileShown(dialog.get(), [&] { dialog->B_OK->click(); });
    // The condition is never true, so the grid has its column but no row for OK to take a value
    // from.
    QVERIFY(
        dialog->Open(QStringLiteral("SELECT CODIGO FROM TESTE_UI WHERE 1 = 0"), 1, 1, 3, pgWordSearch, {}).isNull());
}

void TestLookupDialogs::rowIdIsHiddenNeverOfferedAndNeverPreselected_data()
{
    QTest::addColumn<int>("defaultField");
    QTest::addColumn<QString>("preselected");
    // Positions count from 1 and include the hidden row id: ROWID is 1, Código 2, Nome 3. Position
    // 1 falls on the row id and 9 and 0 on no column, so those three fall back to the first column
    // offered, Código.
    QTest::newRow("counted with the row id") << 3 << "Nome";
    QTest::newRow("on the row id") << 1 << "Código";
    QTest::newRow("past the last column") << 9 << "Código";
    QTest::newRow("zero") << 0 << "Código";
}

void TestLookupDialogs::rowIdIsHiddenNeverOfferedAndNeverPreselected()
{
    QFETCH(int, defaultField);
    QFETCH(QString, preselected);
    auto dialog = kui::makeForm<TF_PesquisaGlobal5>();
    QStringList offered;
    QString selected;
    QStringList visibleTitles;
    QString condition;
    bool searched = false;
    whileShown(dialog.get(), [&] {
        for (int i = 0; i < dialog->ComboBox1->count(); ++i)
            offered << dialog->ComboBox1->itemText(i);
        selected = dialog->ComboBox1->currentText();
        for (int c = 0; c < dialog->DBGrid1->columnCount(); ++c)
            if (!dialog->DBGrid1->isColumnHidden(c))
                visibleTitles << dialog->DBGrid1->column(c).fieldName;
        // The search runs on the preselected column and stays a valid statement.
        dialog->Word_Search->setText(QStringLiteral("A"));
        QTest::keyClick(dialog->Word_Search, Qt::Key_F3);
        condition = dialog->Query->sql().value(4);
        searched = dialog->Query->isOpen();
    });
    QString refused;
    // An exception from Open() is turned into text, so the failure shows what the database said
    // about the statement.
    try {
        dialog->Open(QStringLiteral("SELECT ROWID, CODIGO \"Código\", NOME \"Nome\" FROM TESTE_UI"), 2, defaultField, 3,
                     pgWordSearch, QString());
    } catch (const kdb::DatabaseError &e) {
        refused = e.message();
    }
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    QVERIFY2(m_seam->messages().isEmpty(), qPrintable(m_seam->lastText()));
    QCOMPARE(offered, (QStringList{QStringLiteral("Código"), QStringLiteral("Nome")}));
    // The grid must show exactly the columns the combo offers, in the same order; ROWID may appear
    // in neither.
    QCOMPARE(visibleTitles, offered);
    QCOMPARE(selected, preselected);
    QVERIFY(searched);
    QCOMPARE(condition, QStringLiteral("WHERE Upper(\"") + preselected + QStringLiteral("\") LIKE '%A%' "));
}

// Searches twice, then sorts by a title, and checks that each step replaces its own part of the
// statement and leaves the other part alone.
void TestLookupDialogs::searchAndTitleSortKeepEachOther()
{
    auto dialog = kui::makeForm<TF_PesquisaGlobal5>();
    QStringList afterSort;
    QStringList names;
    whileShown(dialog.get(), [&] {
        dialog->Word_Search->setText(QStringLiteral("A"));
        QTest::keyClick(dialog->Word_Search, Qt::Key_F3);
        dialog->Word_Search->setText(QStringLiteral("AN"));
        QTest::keyClick(dialog->Word_Search, Qt::Key_F3);
        // Open() was given Código as the sort column, so this click has to replace an existing
        // order, not just add one.
        clickTitle(dialog->DBGrid1, dialog->DBGrid1->columnOfField(QStringLiteral("Nome")));
        afterSort = dialog->Query->sql();
        for (dialog->Query->first(); !dialog->Query->eof(); dialog->Query->next())
            names << dialog->Query->fieldByName(QStringLiteral("Nome")).asString();
    });
    dialog->Open(items, 1, 2, 3, pgWordSearch, QStringLiteral("Código"));
    // Skips the three lines before the WHERE marker. Exactly one condition and one order may
    // follow: '%AN%' has taken the place of '%A%', and "Nome" that of "Código".
    const QStringList tail = afterSort.mid(3);
    QCOMPARE(tail, (QStringList{kdb::sqltext::whereMarker, QStringLiteral("WHERE Upper(\"Nome\") LIKE '%AN%' "),
                                kdb::sqltext::orderByMarker, QStringLiteral("ORDER BY \"Nome\"")}));
    // By code, MARIANA SOUZA (3) would come before ANA (5), so this sequence shows that the name
    // order took effect.
    QCOMPARE(names, (QStringList{QStringLiteral("ANA"), QStringLiteral("MARIANA SOUZA")}));
}

void TestLookupDialogs::firstSortColumnOrdersTheRows()
{
    auto dialog = kui::makeForm<TF_PesquisaGlobal5>();
    QString first;
    whileShown(dialog.get(), [&] { first = dialog->Query->fieldByName(QStringLiteral("Nome")).asString(); });
    // The blanks around the name must not matter. The statement's own order by code would put JOÃO
    // D'ÁVILA first, not ANA.
    dialog->Open(items, 1, 2, 3, pgWordSearch, QStringLiteral(" Nome "));
    QCOMPARE(first, QStringLiteral("ANA"));
}

void TestLookupDialogs::singleStyleStartsInTheGridWithoutF3()
{
    auto dialog = kui::makeForm<TF_PesquisaGlobal5>();
    QWidget *focus = nullptr;
    bool panel = true;
    QString sqlBefore, sqlAfter;
    whileShown(dialog.get(), [&] {
        focus = QApplication::focusWidget();
        // Visibility is read while the dialog is up; once it closes, its children count as
        // invisible and the check would pass for nothing.
        panel = dialog->Panel1->isVisible() || dialog->B_Localiza->isVisible();
        sqlBefore = dialog->Query->sqlText();
        QTest::keyClick(dialog->DBGrid1, Qt::Key_F3);
        sqlAfter = dialog->Query->sqlText();
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
    });
    const kdb::Value value = dialog->Open(items, 1, 2, 3, pgSingle, QString());
    QCOMPARE(focus, dialog->DBGrid1);
    QVERIFY(!panel);
    QVERIFY(!dialog->Pesquisar1->isEnabled());
    QCOMPARE(sqlAfter, sqlBefore);
    // F3 left the rows alone, so Down goes from code 1 to code 2 and Enter returns it.
    QCOMPARE(value.toInteger(), 2);
}

void TestLookupDialogs::rejectedStatementRaisesBeforeShowing()
{
    auto dialog = kui::makeForm<TF_PesquisaGlobal5>();
    bool shown = false;
    whileShown(dialog.get(), [&] { shown = true; });
    QVERIFY_THROWS_EXCEPTION(kdb::DatabaseError,
                             dialog->Open(QStringLiteral("SELECT NADA FROM TESTE_UI"), 1, 1, 3, pgWordSearch, {}));
    // Open() threw before running a modal loop, so the timer queued by whileShown() is still
    // pending. It fires here, finds no visible dialog and skips the lambda; without this step the
    // flag would be false merely because nothing had run.
    QCoreApplication::processEvents();
    QVERIFY(!shown);
    QVERIFY(!dialog->Query->isOpen());
}

// Opens the same dialog object twice: what was typed and chosen before Esc must still be there on
// the second call.
void TestLookupDialogs::wordAndOptionsCarryOverToTheNextCall()
{
    auto dialog = kui::makeForm<TF_PesquisaGlobal5>();
    whileShown(dialog.get(), [&] {
        dialog->RadioIdentico->click();
        typeText(dialog->Word_Search, QStringLiteral("PED"));
        QTest::keyClick(dialog->Word_Search, Qt::Key_Escape);
    });
    dialog->Open(items, 1, 2, 3, pgWordSearch, QString());
    QString word;
    bool exact = false;
    bool searchEnabled = false;
    QWidget *focus = nullptr;
    whileShown(dialog.get(), [&] {
        // The selected text equals the word only if it was both kept and fully selected, so typing
        // would replace it.
        word = dialog->Word_Search->selectedText();
        exact = dialog->RadioIdentico->isChecked();
        searchEnabled = dialog->B_Localiza->isEnabled();
        focus = QApplication::focusWidget();
        // Enter searches with the carried word alone. PED matches PEDRO as typed, the only match,
        // so the dialog closes with 112.
        QTest::keyClick(dialog->Word_Search, Qt::Key_Return);
    });
    const kdb::Value value = dialog->Open(items, 1, 2, 3, pgWordSearch, QString());
    QCOMPARE(word, QStringLiteral("PED"));
    QVERIFY(exact);
    QVERIFY(searchEnabled);
    QCOMPARE(focus, dialog->Word_Search);
    QCOMPARE(value.toInteger(), 112);
}

// Unlike TF_PesquisaGlobal5, this dialog does not close on a single match: it moves the focus to
// the grid and waits for Enter there.
void TestLookupDialogs::secondDialogLeavesOneMatchOpen()
{
    auto dialog = kui::makeForm<TF_PesquisaGlobal2>();
    bool open = false;
    int rows = -1;
    QWidget *focus = nullptr;
    whileShown(dialog.get(), [&] {
        typeText(dialog->Word_Search, QStringLiteral("pedro"));
        QTest::keyClick(dialog->Word_Search, Qt::Key_Return);
        open = dialog->isVisible();
        rows = dialog->Query->recordCount();
        focus = QApplication::focusWidget();
        QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
    });
    const kdb::Value value = dialog->Open(items, 1, 2, 1, pgWordSearch);
    QVERIFY(open);
    QCOMPARE(rows, 1);
    QCOMPARE(focus, dialog->DBGrid1);
    QCOMPARE(dialog->ComboBox2->currentText(), QStringLiteral("Contendo"));
    QCOMPARE(value.toInteger(), 112);
}

void TestLookupDialogs::oldestDialogFillsItsParameterAndTogglesTheSort()
{
    auto dialog = kui::makeForm<TF_PesquisaGlobal>();
    // This dialog gets its statement and settings through its members before a call to Open()
    // without arguments. The statement compares UPPER(NOME) with the bare parameter, so for mari
    // to find both names the dialog has to supply the upper case and the wildcard.
    dialog->Query->setSql(QStringLiteral("SELECT CODIGO, NOME FROM TESTE_UI WHERE UPPER(NOME) LIKE :WordSearch"));
    dialog->ResultField = 2;
    dialog->WordSearch = true;
    QStringList first, second;
    whileShown(dialog.get(), [&] {
        const auto names = [&] {
            QStringList n;
            for (dialog->Query->first(); !dialog->Query->eof(); dialog->Query->next())
                n << dialog->Query->fieldByName(QStringLiteral("NOME")).asString();
            return n;
        };
        dialog->RadioButton2->click();
        typeText(dialog->Word_Search, QStringLiteral("mari"));
        QTest::keyClick(dialog->Word_Search, Qt::Key_Return);
        const int nome = dialog->DBGrid1->columnOfField(QStringLiteral("NOME"));
        clickTitle(dialog->DBGrid1, nome);
        first = names();
        // A second click on the same title reverses the order.
        clickTitle(dialog->DBGrid1, nome);
        second = names();
        // Collecting the names ran the cursor to the end, so it is put back on the first row
        // before the double click.
        dialog->Query->first();
        // Item views take mouse events on their viewport, so the click goes there, at the centre
        // of the name cell in row 0. After the reversed sort that row is MARIANA SOUZA.
        QTest::mouseDClick(dialog->DBGrid1->viewport(), Qt::LeftButton, {},
                           dialog->DBGrid1->visualRect(dialog->DBGrid1->model()->index(0, nome)).center());
    });
    const kdb::Value value = dialog->Open();
    QCOMPARE(first, (QStringList{QStringLiteral("MARIA DA SILVA"), QStringLiteral("MARIANA SOUZA")}));
    QCOMPARE(second, (QStringList{QStringLiteral("MARIANA SOUZA"), QStringLiteral("MARIA DA SILVA")}));
    QCOMPARE(value.toString(), QStringLiteral("MARIANA SOUZA"));
    // The other columns of the confirmed row can still be read after Open(), counted from 1,
    // although the query is already closed.
    QCOMPARE(dialog->GetResults(1).toInteger(), 3);
    QVERIFY(!dialog->Query->isOpen());
}

void TestLookupDialogs::oldestDialogPutsBackAStatementItCannotSort()
{
    auto dialog = kui::makeForm<TF_PesquisaGlobal>();
    // "where" inside an alias cuts the statement in the wrong place.
    const QString statement = QStringLiteral("SELECT NOME \"somewhere\" FROM TESTE_UI ORDER BY 1");
    dialog->Query->setSql(statement);
    dialog->WordSearch = false;
    bool stillOpen = false;
    int rows = -1;
    whileShown(dialog.get(), [&] {
        // The click makes the dialog rewrite the statement and fail. It must then report the error
        // and run the old statement again, so the query is open with all five rows.
        clickTitle(dialog->DBGrid1, 0);
        stillOpen = dialog->Query->isOpen();
        rows = dialog->Query->recordCount();
    });
    dialog->Open();
    QCOMPARE(m_seam->lastText(), QStringLiteral("Erro no filtro!"));
    QVERIFY(stillOpen);
    QCOMPARE(rows, 5);
    // The text must come back unchanged, its ORDER BY included.
    QCOMPARE(dialog->Query->sqlText(), statement);
}

void TestLookupDialogs::dialogsFollowTheLanguage()
{
    // Both dialogs are built before the language changes, so the texts checked below come from
    // retranslating existing forms.
    auto lookup = kui::makeForm<TF_PesquisaGlobal5>();
    auto oldest = kui::makeForm<TF_PesquisaGlobal>();
    // Restores Portuguese on every way out, including the early return of a failed QCOMPARE. The
    // active language is shared by the whole program, and other tests compare Portuguese messages.
    const auto portuguese = qScopeGuard(
        [] { kui::TranslationDispatcher::instance().setActiveLanguage(kui::TranslationDispatcher::Portuguese); });
    kui::TranslationDispatcher::instance().setActiveLanguage(kui::TranslationDispatcher::English);
    QCOMPARE(lookup->B_Cancela->text(), QStringLiteral("&Cancel"));
    QCOMPARE(lookup->B_Localiza->text(), QStringLiteral("&Find"));
    QCOMPARE(oldest->RadioButton1->text(), QStringLiteral("Contents"));
    // The operators are the statement's own words, never translated.
    QCOMPARE(lookup->ComboBox2->itemText(2), QStringLiteral("Contendo"));
    // Switches straight from English to Spanish, so a form must follow each change and not only
    // the first one.
    kui::TranslationDispatcher::instance().setActiveLanguage(kui::TranslationDispatcher::Spanish);
    QCOMPARE(lookup->RadioMaiuscula->text(), QStringLiteral("&Mayúsculas"));
}

// Supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT is declared
// in this .cpp, so its moc output is included after it.
QTEST_MAIN(TestLookupDialogs)
#include "tst_lookup_dialogs.moc"
