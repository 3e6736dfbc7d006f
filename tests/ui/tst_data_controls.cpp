/*
 * Drives the data-aware widgets with key and mouse events over a query on five known rows, and
 * compares what the widget shows with what the field holds. For each test init builds the dialog
 * seam, database, query, data source and an empty window, each resting on the ones before, and
 * cleanup drops them in reverse. A test adds its widgets to the window, binds them to m_source,
 * and calls showAndActivate before anything that depends on focus. Edits stay in the query's
 * record or update cache, except in exitHandlerAbortsSave, which applies them to the table.
 */
#include "tests/support/TestDatabase.h"

#include "ui/DataSource.h"
#include "ui/DbCheckBox.h"
#include "ui/DbComboBox.h"
#include "ui/DbCtrlGrid.h"
#include "ui/DbDateTimeEdit.h"
#include "ui/DbEdit.h"
#include "ui/DbLabel.h"
#include "ui/DbLookupComboBox.h"
#include "ui/DbMemo.h"
#include "ui/DbNavigator.h"
#include "ui/Guard.h"
#include "ui/testing/RecordingDialogSeam.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// Data-aware controls on a real query, typed into with QTest on shown windows.
class TestDataControls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editWritesPendingTextWhenFocusLeaves();
    void postTakesTypedTextWithoutFocusChange();
    void editUpperCase();
    void exitHandlerAbortsSave();
    void exitHandlerRefusalKeepsFocus();
    void editShowsDisplayFormatUnfocused();
    void memoStopsAtItsLimit();
    void dateTimeEditTypesIntoTheMask();
    void dateTimeEditRefusesImpossibleDate();
    void dateTimeEditNowKey_data();
    void dateTimeEditNowKey();
    void labelFollowsCurrentRecord();
    void lookupComboMovesListAndWritesKey();
    void comboWritesChoiceAtOnce();
    void checkBoxWritesItsValues();
    void navigatorInsertsAndDeletes();
    void ctrlGridShowsOnePanelPerRecord();

private:
    QWidget *window();
    void showAndActivate();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<kdb::Query> m_items;
    std::unique_ptr<kui::DataSource> m_source;
    // Parent of the widgets a test adds, so dropping it deletes them as well.
    std::unique_ptr<QWidget> m_window;
    // Records messages and beeps instead of letting a modal box block the run.
    std::unique_ptr<kui::RecordingDialogSeam> m_seam;
};

void TestDataControls::init()
{
    // Made first and dropped last, so it is in place for any message the other objects cause.
    m_seam = std::make_unique<kui::RecordingDialogSeam>();
    m_db = std::make_unique<TestDatabase>();
    m_db->addItems(5);
    m_items = m_db->openItems();
    m_source = std::make_unique<kui::DataSource>(m_items.get());
    m_window = std::make_unique<QWidget>();
    // The window owns this layout, and add() relies on finding it there.
    new QVBoxLayout(m_window.get());
}

void TestDataControls::cleanup()
{
    // The widgets refer to the source, the source to the query, and the query to the database and
    // its update object, so the users go before what they use.
    m_window.reset();
    m_source.reset();
    m_items.reset();
    m_db.reset();
    m_seam.reset();
}

QWidget *TestDataControls::window()
{
    return m_window.get();
}

void TestDataControls::showAndActivate()
{
    // Focus changes take effect in an active window only, so tests that move focus have to come
    // through here first.
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

namespace {

// Returns the widget with its own type, so a test can create, place and keep it in one expression.
template<class W>
W *add(QWidget *window, W *w)
{
    window->layout()->addWidget(w);
    return w;
}

kui::DbEdit *boundEdit(QWidget *window, kui::DataSource *source, const QString &field)
{
    auto *e = add(window, new kui::DbEdit(window));
    e->setDataSource(source);
    e->setDataField(field);
    return e;
}

} // namespace

void TestDataControls::editWritesPendingTextWhenFocusLeaves()
{
    auto *nome = boundEdit(window(), m_source.get(), QStringLiteral("NOME"));
    auto *other = add(window(), new QLineEdit(window()));
    showAndActivate();
    QCOMPARE(nome->text(), QStringLiteral("ITEM 1"));
    nome->setFocus();
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("Novo nome"));
    QCOMPARE(m_items->state(), kdb::DataSetState::Edit);
    // Typing has already put the record in edit, yet the field keeps its old value: the new text
    // is still in the widget alone.
    QCOMPARE(m_items->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("ITEM 1"));
    // Losing the focus is what writes the text; no post is needed for the field to change.
    other->setFocus();
    QCOMPARE(m_items->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Novo nome"));
    QVERIFY(!nome->hasPendingText());
}

// Whoever posts, the text still in the focused edit goes into the record first.
void TestDataControls::postTakesTypedTextWithoutFocusChange()
{
    auto *nome = boundEdit(window(), m_source.get(), QStringLiteral("NOME"));
    showAndActivate();
    nome->setFocus();
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("Digitado"));
    // Proves the text is not in the record yet, so it must be post that fetches it.
    QVERIFY(nome->hasPendingText());
    m_items->post();
    QCOMPARE(m_items->state(), kdb::DataSetState::Browse);
    QCOMPARE(m_items->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Digitado"));
}

void TestDataControls::editUpperCase()
{
    auto *nome = boundEdit(window(), m_source.get(), QStringLiteral("NOME"));
    nome->setCharCase(kui::DbEdit::CharCase::Upper);
    auto *other = add(window(), new QLineEdit(window()));
    showAndActivate();
    nome->setFocus();
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("abc 1234"));
    // Letters are raised while typing, before the focus leaves, and digits and the space pass
    // unchanged.
    QCOMPARE(nome->text(), QStringLiteral("ABC 1234"));
    other->setFocus();
    QCOMPARE(m_items->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("ABC 1234"));
}

// A save finishes the entry of the focused edit first; the exit handler refuses the value
// and nothing reaches the database.
void TestDataControls::exitHandlerAbortsSave()
{
    auto *nome = boundEdit(window(), m_source.get(), QStringLiteral("NOME"));
    // Looks at the field and not at the widget's text, so the text must have been written to the
    // record before this runs.
    nome->onExit = [this](QObject *) {
        if (m_items->fieldByName(QStringLiteral("NOME")).asString().trimmed().isEmpty())
            kui::refuse(QStringLiteral("É Necessário Informar o Nome"));
    };
    bool posted = false;
    auto save = [&] {
        // refuse leaves the block by an exception that guarded stops, so after a refusal neither
        // post nor the lines below it run and posted stays false.
        kui::guarded(nome, [&] {
            // Does what a focus change would do, because the save starts while the edit still has
            // the focus: first the text goes to the field, then the handler judges it.
            nome->updateRecord();
            nome->onExit(nome);
            m_items->post();
            // With cached updates post changes the query's own copy; the table gets the row here,
            // through the update object's SQL.
            m_items->applyUpdates();
            m_items->commitUpdates();
            posted = true;
        });
    };
    showAndActivate();
    nome->setFocus();
    nome->selectAll();
    // Deletes the selected text, which gives the empty name the handler refuses.
    QTest::keyClick(nome, Qt::Key_Backspace);
    save();
    QVERIFY(!posted);
    QCOMPARE(m_seam->lastText(), QStringLiteral("É Necessário Informar o Nome"));
    // The record stays in edit after the refusal, so the entry can be corrected instead of typed
    // anew.
    QCOMPARE(m_items->state(), kdb::DataSetState::Edit);
    // Read through a separate connection, so this is the table's value and not the query's pending
    // one.
    QCOMPARE(m_db->stored(QStringLiteral("SELECT NOME FROM TESTE_UI WHERE CODIGO = 1")).toString(),
             QStringLiteral("ITEM 1"));

    // The edit is empty and still focused, so the name is typed straight in, and the same save now
    // runs to its end.
    QTest::keyClicks(nome, QStringLiteral("Corrigido"));
    save();
    QVERIFY(posted);
    QCOMPARE(m_db->stored(QStringLiteral("SELECT NOME FROM TESTE_UI WHERE CODIGO = 1")).toString(),
             QStringLiteral("Corrigido"));
}

void TestDataControls::exitHandlerRefusalKeepsFocus()
{
    auto *nome = boundEdit(window(), m_source.get(), QStringLiteral("NOME"));
    auto *next = add(window(), new QLineEdit(window()));
    nome->onExit = [](QObject *sender) {
        // Judges the widget's text through the sender; the cast holds because the handler is set
        // on a DbEdit.
        if (static_cast<kui::DbEdit *>(sender)->text() == QLatin1String("X"))
            kui::refuse(QStringLiteral("Valor recusado"));
    };
    showAndActivate();
    nome->setFocus();
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("X"));
    QTest::keyClick(nome, Qt::Key_Tab);
    QVERIFY(nome->hasFocus());
    // Exactly one message: handing the focus back must not run the handler a second time.
    QCOMPARE(m_seam->messages().size(), 1);
    // Typed without selecting first. The result XY shows that the refusal kept both the text and
    // the cursor behind it.
    QTest::keyClicks(nome, QStringLiteral("Y"));
    QTest::keyClick(nome, Qt::Key_Tab);
    QVERIFY(next->hasFocus());
    QCOMPARE(m_items->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("XY"));
}

void TestDataControls::editShowsDisplayFormatUnfocused()
{
    m_items->fieldByName(QStringLiteral("VALOR")).displayFormat = QStringLiteral("##,###,##0.0");
    m_items->last();
    // Placed before valor in the tab order, so activating the window does not put the focus on
    // valor, whose unfocused text is checked first.
    auto *other = add(window(), new QLineEdit(window()));
    auto *valor = boundEdit(window(), m_source.get(), QStringLiteral("VALOR"));
    showAndActivate();
    // Row 5 holds 5 * 1000.5 = 5002.5, shown by the format with a point for thousands and a comma
    // for decimals.
    QCOMPARE(valor->text(), QStringLiteral("5.002,5"));
    valor->setFocus();
    // With the focus the display format gives way to the plain number, which is what the user
    // edits.
    QCOMPARE(valor->text(), QStringLiteral("5002,5"));
    valor->selectAll();
    QTest::keyClicks(valor, QStringLiteral("1234,25"));
    other->setFocus();
    QCOMPARE(m_items->fieldByName(QStringLiteral("VALOR")).asFloat(), 1234.25);
    // The format has one decimal, so 1234.25 is shown rounded up as 1.234,3 while the field keeps
    // both decimals.
    QCOMPARE(valor->text(), QStringLiteral("1.234,3"));
}

void TestDataControls::memoStopsAtItsLimit()
{
    auto *memo = add(window(), new kui::DbMemo(window()));
    memo->setDataSource(m_source.get());
    memo->setDataField(QStringLiteral("MOTIVO"));
    memo->setMaxLength(10);
    auto *other = add(window(), new QLineEdit(window()));
    showAndActivate();
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("abcde"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("fghijklmn"));
    // The line break counts as one character: five letters, the break and fghi make 10, and jklmn
    // is dropped.
    QCOMPARE(memo->text(), QStringLiteral("abcde\nfghi"));
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Backspace);
    // Two backspaces leave 8 characters, so two of the three pasted ones fit and the Z is cut off.
    memo->paste();
    QCOMPARE(memo->text(), QStringLiteral("abcde\nfgXY"));
    other->setFocus();
    QCOMPARE(m_items->fieldByName(QStringLiteral("MOTIVO")).asString(), QStringLiteral("abcde\nfgXY"));
}

void TestDataControls::dateTimeEditTypesIntoTheMask()
{
    auto *data = add(window(), new kui::DbDateTimeEdit(window()));
    data->setDataSource(m_source.get());
    data->setDataField(QStringLiteral("DATA"));
    auto *other = add(window(), new QLineEdit(window()));
    showAndActivate();
    QCOMPARE(data->text(), QStringLiteral("01/03/2024 01:00"));
    data->setFocus();
    // The digits go in from the cursor onwards, so it must stand at the first place of the mask.
    data->setCursorPosition(0);
    // Digits alone are enough, as the mask supplies the separators: 15 03 2024 10 30 becomes
    // 15/03/2024 10:30.
    QTest::keyClicks(data, QStringLiteral("150320241030"));
    other->setFocus();
    QCOMPARE(m_items->fieldByName(QStringLiteral("DATA")).asDateTime().toQDateTime(),
             QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
}

void TestDataControls::dateTimeEditRefusesImpossibleDate()
{
    auto *data = add(window(), new kui::DbDateTimeEdit(window()));
    data->setDataSource(m_source.get());
    data->setDataField(QStringLiteral("DATA"));
    // Gives Tab somewhere to go; without a second widget the edit would keep the focus in any
    // case.
    add(window(), new QLineEdit(window()));
    QStringList errors;
    // A bad date comes as an error through the general handler, not as a recorded warning, so the
    // test collects it here.
    kui::setErrorHandler([&](QObject *, const std::exception &e) { errors << QString::fromUtf8(e.what()); });
    showAndActivate();
    data->setFocus();
    data->setCursorPosition(0);
    // Replaces the date digits only; 31 February fits the mask and fails when it has to become a
    // date.
    QTest::keyClicks(data, QStringLiteral("31022024"));
    QTest::keyClick(data, Qt::Key_Tab);
    // Taken off before the checks, because a failing check returns at once and the handler refers
    // to the local list.
    kui::setErrorHandler({});
    QVERIFY(data->hasFocus());
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.front().contains(QLatin1String("31/02/2024")), qPrintable(errors.front()));
    QCOMPARE(m_items->fieldByName(QStringLiteral("DATA")).asDateTime().toQDateTime().date(), QDate(2024, 3, 1));
}

// F5 types in the source's moment to the minute, the record in edit and the text written as
// the focus leaves; without a source the key does nothing, and a read-only edit beeps.
void TestDataControls::dateTimeEditNowKey_data()
{
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    QTest::newRow("typed in") << true << false << "17/05/2025 14:07" << 0;
    QTest::newRow("no source") << false << false << "01/03/2024 01:00" << 0;
    QTest::newRow("read-only") << true << true << "01/03/2024 01:00" << 1;
}

void TestDataControls::dateTimeEditNowKey()
{
    QFETCH(bool, withSource);
    QFETCH(bool, readOnly);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    auto *data = add(window(), new kui::DbDateTimeEdit(window()));
    data->setDataSource(m_source.get());
    data->setDataField(QStringLiteral("DATA"));
    data->setReadOnly(readOnly);
    // The 42 seconds are there to be dropped: both the text and the stored value are expected at
    // 14:07 sharp.
    if (withSource)
        data->setNowSource([] { return QDateTime(QDate(2025, 5, 17), QTime(14, 7, 42)); });
    auto *other = add(window(), new QLineEdit(window()));
    showAndActivate();
    data->setFocus();
    QTest::keyClick(data, Qt::Key_F5);
    QCOMPARE(data->text(), shown);
    QCOMPARE(m_seam->beeps(), beeps);
    // The key has an effect only with a source on a writable edit; otherwise the record stays out
    // of edit and keeps row 1's 01:00.
    const bool typed = withSource && !readOnly;
    QCOMPARE(m_items->state() == kdb::DataSetState::Edit, typed);
    other->setFocus();
    QCOMPARE(m_items->fieldByName(QStringLiteral("DATA")).asDateTime().toQDateTime(),
             typed ? QDateTime(QDate(2025, 5, 17), QTime(14, 7)) : QDateTime(QDate(2024, 3, 1), QTime(1, 0)));
}

void TestDataControls::labelFollowsCurrentRecord()
{
    m_items->fieldByName(QStringLiteral("DATA")).displayFormat = QStringLiteral("dd/mm/yyyy hh:mm");
    auto *label = add(window(), new kui::DbLabel(window()));
    label->setDataSource(m_source.get());
    label->setDataField(QStringLiteral("DATA"));
    QCOMPARE(label->text(), QStringLiteral("01/03/2024 01:00"));
    // Records count from 0, so this is the fourth row, whose DATA is four hours past midnight.
    m_items->moveTo(3);
    QCOMPARE(label->text(), QStringLiteral("01/03/2024 04:00"));
    m_items->edit();
    m_items->fieldByName(QStringLiteral("DATA")).clear();
    // The label follows the field while the record is still in edit, and a null date shows as
    // empty text.
    QCOMPARE(label->text(), QString());
}

void TestDataControls::lookupComboMovesListAndWritesKey()
{
    // A second query on the same table, so moving through the list leaves the edited record where
    // it is.
    auto list = m_db->openItems();
    kui::DataSource listSource(list.get());
    auto *combo = add(window(), new kui::DbLookupComboBox(window()));
    combo->setListSource(&listSource);
    combo->setKeyField(QStringLiteral("CODIGO"));
    combo->setListField(QStringLiteral("NOME"));
    QCOMPARE(combo->count(), 5);
    QCOMPARE(combo->currentText(), QStringLiteral("ITEM 1"));

    combo->setDataSource(m_source.get());
    combo->setDataField(QStringLiteral("ATIVO"));
    // Row 1 has ATIVO 1, which as a key finds CODIGO 1 in the list. ATIVO is borrowed here just as
    // a number field to hold a key.
    QCOMPARE(combo->currentText(), QStringLiteral("ITEM 1"));
    showAndActivate();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QStringLiteral("ITEM 3"));
    // Two steps down from record 0. Record 2 has CODIGO 3, and that key, not the name shown, is
    // written to ATIVO.
    QCOMPARE(list->recNo(), 2);
    QCOMPARE(combo->keyValue().toDouble(), 3.0);
    QCOMPARE(m_items->fieldByName(QStringLiteral("ATIVO")).asFloat(), 3.0);

    // Setting the key in code moves the list as well: CODIGO 5 is record 4.
    combo->setKeyValue(kdb::Value(5));
    QCOMPARE(list->recNo(), 4);
    QCOMPARE(combo->currentText(), QStringLiteral("ITEM 5"));
}

void TestDataControls::comboWritesChoiceAtOnce()
{
    auto *combo = add(window(), new kui::DbComboBox(window()));
    combo->addItems({QStringLiteral("E"), QStringLiteral("OU")});
    combo->setDataSource(m_source.get());
    combo->setDataField(QStringLiteral("NOME"));
    int changes = 0;
    combo->onChange = [&](QObject *) { ++changes; };
    // The record's ITEM 1 is not one of the choices, so nothing is selected; the same holds again
    // after the cancel below.
    QCOMPARE(combo->currentIndex(), -1);
    showAndActivate();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(m_items->state(), kdb::DataSetState::Edit);
    // Unlike the text edits, the combo writes its choice while it still has the focus.
    QCOMPARE(m_items->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("E"));
    QCOMPARE(changes, 1);
    m_items->cancel();
    QCOMPARE(combo->currentIndex(), -1);
}

void TestDataControls::checkBoxWritesItsValues()
{
    auto *check = add(window(), new kui::DbCheckBox(window()));
    check->setDataSource(m_source.get());
    check->setDataField(QStringLiteral("ATIVO"));
    // ATIVO is n % 2, so row 1 starts checked and row 2, reached next, unchecked.
    QVERIFY(check->isChecked());
    m_items->next();
    QVERIFY(!check->isChecked());
    showAndActivate();
    QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
    QVERIFY(check->isChecked());
    QCOMPARE(m_items->fieldByName(QStringLiteral("ATIVO")).asFloat(), 1.0);
}

void TestDataControls::navigatorInsertsAndDeletes()
{
    auto *nav = add(window(), new kui::DbNavigator(window()));
    nav->setDataSource(m_source.get());
    nav->setVisibleButtons(kui::DbNavigator::Insert | kui::DbNavigator::Delete);
    // The window is never shown in this test, so isVisible would be false for both buttons;
    // isVisibleTo tells whether the navigator itself hides one.
    QVERIFY(nav->button(kui::DbNavigator::Insert)->isVisibleTo(nav));
    QVERIFY(!nav->button(kui::DbNavigator::Next)->isVisibleTo(nav));
    m_items->moveTo(2);
    QTest::mouseClick(nav->button(kui::DbNavigator::Insert), Qt::LeftButton);
    QCOMPARE(m_items->state(), kdb::DataSetState::Insert);
    QCOMPARE(m_items->recordCount(), 6);
    // The new record goes in at the current position, so the number stays 2 while the former
    // record moves down by one.
    QCOMPARE(m_items->recNo(), 2);
    QVERIFY(m_items->fieldByName(QStringLiteral("CODIGO")).isNull());
    m_items->cancel();

    // Declines the question that Delete asks, so all five records remain and the question counts
    // as the one message.
    m_seam->answer(kui::mrCancel);
    QTest::mouseClick(nav->button(kui::DbNavigator::Delete), Qt::LeftButton);
    QCOMPARE(m_items->recordCount(), 5);
    QCOMPARE(m_seam->messages().size(), 1);

    nav->setConfirmDelete(false);
    QTest::mouseClick(nav->button(kui::DbNavigator::Delete), Qt::LeftButton);
    QCOMPARE(m_items->recordCount(), 4);
    // Still one message, so this time the record went without a question.
    QCOMPARE(m_seam->messages().size(), 1);
    // CODIGO 3 was current; once it is deleted the following record takes its place.
    QCOMPARE(m_items->fieldByName(QStringLiteral("CODIGO")).asFloat(), 4.0);
}

void TestDataControls::ctrlGridShowsOnePanelPerRecord()
{
    auto *grid = add(window(), new kui::DbCtrlGrid(window()));
    grid->setDataSource(m_source.get());
    QList<kui::DbEdit *> edits;
    // The builder gets a data source for its own panel. The edit must bind to that one, since
    // m_source follows the current record and would show the same name in each panel.
    grid->setPanels(3, 26, [&](QWidget *panel, kui::DataSource *source) {
        auto *layout = new QHBoxLayout(panel);
        auto *e = new kui::DbEdit(panel);
        e->setDataSource(source);
        e->setDataField(QStringLiteral("NOME"));
        layout->addWidget(e);
        edits << e;
    });
    showAndActivate();
    QCOMPARE(edits[0]->text(), QStringLiteral("ITEM 1"));
    QCOMPARE(edits[2]->text(), QStringLiteral("ITEM 3"));

    // Focusing a control in a panel makes that panel's record current.
    edits[2]->setFocus();
    QCOMPARE(m_items->recNo(), 2);
    edits[2]->selectAll();
    QTest::keyClicks(edits[2], QStringLiteral("Terceiro"));
    // The text has to reach the third record before the current record changes, or it would be
    // lost or land in the second.
    edits[1]->setFocus();
    QCOMPARE(m_items->recNo(), 1);
    // Row 2, column 1, both from 0: the third record's NOME in the order of the SELECT.
    QCOMPARE(m_items->cell(2, 1).toString(), QStringLiteral("Terceiro"));

    m_items->last();
    // The last record is number 4 and three panels fit, so the top one shows record 2.
    QCOMPARE(grid->topRow(), 2);
    QCOMPARE(edits[0]->text(), QStringLiteral("Terceiro"));
    QCOMPARE(edits[2]->text(), QStringLiteral("ITEM 5"));

    m_items->first();
    // Each remove makes the following record current, so three calls delete the first three and
    // leave CODIGO 4 and 5.
    m_items->remove();
    m_items->remove();
    m_items->remove();
    QCOMPARE(m_items->recordCount(), 2);
    QVERIFY(edits[1]->isVisible());
    // With two records the third panel has nothing to show and is hidden instead of left blank.
    QVERIFY(!edits[2]->isVisible());
}

QTEST_MAIN(TestDataControls)
#include "tst_data_controls.moc"
