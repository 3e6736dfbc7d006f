// The detail form driven as a user drives it: typing into its edits, Ctrl+S, Insert, Esc,
// answering the close question, over a real database with a key, a trigger and rights.
#include "browse/C_DetailGrid5.h"

#include "tests/support/ModalTestSupport.h"
#include "tests/support/TestDatabase.h"

#include "ui/DataSource.h"
#include "ui/DbEdit.h"
#include "ui/DbGrid.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/TranslationDispatcher.h"
#include "ui/testing/RecordingDialogSeam.h"

#include "db/DbError.h"
#include "db/Query.h"

#include <QAction>
#include <QKeyEvent>

namespace {

// A screen on the detail form: three edits of the list's record, a refusing exit check on
// the name, and two grids (one editable, one read-only as designed).
class ItemDetail : public TF_DetailGrid5
{
public:
    // The controls are children of the form, so Qt deletes them with it. They are created in the
    // order Codigo, Nome, Valor, which is also Qt's default tab order;
    // enterMovesToTheNextControl() expects focus to go from Codigo to Nome, so moving these lines
    // can break it.
    explicit ItemDetail(kui::DataSource *source)
    {
        setWindowTitle(QStringLiteral("Item"));
        Codigo = edit(source, "CODIGO", 50);
        Nome = edit(source, "NOME", 78);
        Valor = edit(source, "VALOR", 106);
        // The check reads the field, not the text of the edit, so what was typed must have reached
        // the record before this handler runs. The counter goes up before the test of the value,
        // so accepted and refused exits both count. The null check covers an edit that has no
        // field to read.
        Nome->onExit = [this](QObject *) {
            ++nameChecks;
            if (Nome->field() && Nome->field()->asString() == QLatin1String("PROIBIDO"))
                kui::refuse(QStringLiteral("Nome proibido"), this);
        };
        Grid = new kui::DbGrid(this);
        Grid->setGeometry(10, 140, 500, 90);
        Grid->setDataSource(source);
        ReadOnlyGrid = new kui::DbGrid(this);
        ReadOnlyGrid->setGeometry(10, 240, 500, 90);
        ReadOnlyGrid->setDataSource(source);
        // This grid starts read-only so that viewOnlyLockAndItsRestore() can tell a real restore
        // from one that simply makes every grid editable: after the lock is lifted it has to be
        // read-only still, while Grid is not.
        ReadOnlyGrid->setReadOnly(true);
        Codigo->setFocus();
    }

    // Counts before calling the base, so a show is counted even if the base handler throws. Tests
    // use the count to see whether the handler ran again, for a second new record and after the
    // view-only lock is lifted.
    void FormShow(QObject *Sender) override
    {
        ++shows;
        TF_DetailGrid5::FormShow(Sender);
    }

    kui::DbEdit *Codigo;
    kui::DbEdit *Nome;
    kui::DbEdit *Valor;
    kui::DbGrid *Grid;
    kui::DbGrid *ReadOnlyGrid;
    int shows = 0;
    int nameChecks = 0;

private:
    kui::DbEdit *edit(kui::DataSource *source, const char *field, int y)
    {
        auto *e = new kui::DbEdit(this);
        e->setGeometry(130, y, 200, 21);
        e->setDataSource(source);
        e->setDataField(QString::fromLatin1(field));
        return e;
    }
};

// What a user does in an edit: goes into it, replaces its text, and leaves with Tab.
void typeInto(kui::DbEdit *edit, const QString &text)
{
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    // Clearing by a key event and not by a setter makes the edit go through the same path as a
    // user's change, which is what should put the dataset in edit state.
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

// A key as the focused control receives it, modifiers held (one press and one release: a
// separate press of the modifier key alone is not what reaches the form's short-cuts).
void press(QWidget *form, QKeyCombination key)
{
    // The target is looked up once, and press and release both go to it even when the press moves
    // the focus. sendEvent() delivers at once, so callers may read the form's and dataset's state
    // on the line after press().
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form;
    const QString text = key.key() == Qt::Key_Escape ? QStringLiteral("\x1b") : QString();
    QKeyEvent down(QEvent::KeyPress, key.key(), key.keyboardModifiers(), text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key.key(), key.keyboardModifiers(), text);
    QApplication::sendEvent(target, &up);
}

} // namespace

// The database lives for the whole run, while the seam, query, source and form are rebuilt for
// each test. The members are declared in order of dependency, so even plain destruction takes the
// form down before the source, the source before the query, and the query before the database.
class TestDetailForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failedSaveLeavesTableAndRecordThenSavesAfterTheFix_data();
    void failedSaveLeavesTableAndRecordThenSavesAfterTheFix();
    void refusedExitCheckDoesNotPost();
    void closeQuestion_data();
    void closeQuestion();
    void closingAnUntouchedNewRecordAsksNothing();
    void failureInsideTheCloseQuestionKeepsTheWindow();
    void novoSavesAndStartsAnotherRecord();
    void viewOnlyLockAndItsRestore();
    void insertOnlyUserIsAskedBeforeLosingANewRecord();
    void displayOnlyDisablesTheSavePathsForTheDisplay();
    void excluiRegistro_data();
    void excluiRegistro();
    void failedDeleteBringsTheRecordBack();
    void titleClickAddsTheMarkers_data();
    void titleClickAddsTheMarkers();
    void enterMovesToTheNextControl();
    void formFollowsTheLanguage();

private:
    void setRights(bool noInsert, bool noUpdate, bool noDelete);
    // Counts rows in the table itself, in contrast to m_items->recordCount(), which counts what
    // the dataset holds. Comparing the two sides shows whether a change was really stored or is
    // only cached.
    int storedCount() { return m_db->stored(QStringLiteral("SELECT COUNT(*) FROM TESTE_UI")).toInt(); }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<kui::RecordingDialogSeam> m_seam;
    std::unique_ptr<kdb::Query> m_items;
    std::unique_ptr<kui::DataSource> m_source;
    kui::FormPtr<ItemDetail> m_form;
    // Messages of the exceptions that reached the handler set in init(). A refusal by
    // kui::refuse() does not land here but among the seam's messages, and tests rely on that
    // difference.
    QStringList m_errors;
};

void TestDetailForm::initTestCase()
{
    KERVO_REQUIRE_TEST_DATABASE();
    // The triggers are created once, because init() resets rows and not the schema. The first text
    // is in SQLite's syntax and the second in PostgreSQL's, so a change to a rule has to be made
    // in both. A NULL VALOR passes in either, since NULL < 0 is not true;
    // novoSavesAndStartsAnotherRecord() needs this, as it stores records without a value. The
    // PostgreSQL function returns OLD on delete because NEW is null there, and a null result would
    // silently skip the row.
    m_db = std::make_unique<TestDatabase>();
    // A value the database itself refuses, on insert, update and delete.
    m_db->execAsOwner(
        QStringLiteral("CREATE TRIGGER TESTE_UI_VALOR_INS BEFORE INSERT ON TESTE_UI WHEN NEW.VALOR < 0"
                       " BEGIN SELECT RAISE(ABORT, 'valor negativo'); END;"
                       "CREATE TRIGGER TESTE_UI_VALOR_UPD BEFORE UPDATE ON TESTE_UI WHEN NEW.VALOR < 0"
                       " BEGIN SELECT RAISE(ABORT, 'valor negativo'); END;"
                       "CREATE TRIGGER TESTE_UI_EXCLUI BEFORE DELETE ON TESTE_UI WHEN OLD.NOME = 'FIXO'"
                       " BEGIN SELECT RAISE(ABORT, 'registro fixo'); END;"),
        QStringLiteral(R"(CREATE FUNCTION public."TESTE_UI_RECUSA"() RETURNS trigger LANGUAGE plpgsql AS $$
                          BEGIN
                              IF TG_OP = 'DELETE' THEN
                                  IF OLD."NOME" = 'FIXO' THEN
                                      RAISE EXCEPTION 'registro fixo';
                                  END IF;
                                  RETURN OLD;
                              END IF;
                              IF NEW."VALOR" < 0 THEN
                                  RAISE EXCEPTION 'valor negativo';
                              END IF;
                              RETURN NEW;
                          END
                          $$;
                          CREATE TRIGGER "TESTE_UI_RECUSA" BEFORE INSERT OR UPDATE OR DELETE ON public."TESTE_UI"
                              FOR EACH ROW EXECUTE FUNCTION public."TESTE_UI_RECUSA"();)"));
}

void TestDetailForm::init()
{
    // Names first: the trigger keeps a row named FIXO.
    m_db->exec(QStringLiteral("UPDATE TESTE_UI SET NOME = NULL"));
    m_db->exec(QStringLiteral("DELETE FROM TESTE_UI"));
    // The tests count on these rows having the keys 1, 2 and 3 and on the first being named ITEM
    // 1: key 2 serves as the taken key, and moveTo(1) is expected to land on it.
    m_db->addItems(3);
    // Rights are set back here because cleanup() does not do it, and tests such as
    // viewOnlyLockAndItsRestore() end with updates still forbidden.
    setRights(false, false, false);
    m_seam = std::make_unique<kui::RecordingDialogSeam>();
    m_errors.clear();
    kui::setErrorHandler([this](QObject *, const std::exception &e) { m_errors << QString::fromUtf8(e.what()); });
    // The query is opened after the rows are in place, and source and form are then built on top
    // of it. Rows changed later by plain SQL need a close and open, as in
    // failedDeleteBringsTheRecordBack().
    m_items = m_db->openItems();
    m_source = std::make_unique<kui::DataSource>(m_items.get());
    m_form = kui::makeForm<ItemDetail>(m_source.get());
}

void TestDetailForm::cleanup()
{
    // Taken down in the reverse order of init(), as the form's controls point to the source and
    // the source to the query. The error handler captures this object, so it is removed as well.
    // The language goes back to Portuguese because formFollowsTheLanguage() leaves English active,
    // while other tests compare Portuguese messages. QtTest also runs cleanup() after a failed
    // test.
    m_form.reset();
    m_source.reset();
    m_items.reset();
    kui::setErrorHandler({});
    m_seam.reset();
    kui::TranslationDispatcher::instance().setActiveLanguage(kui::TranslationDispatcher::Portuguese);
}

// The flags are prohibitions: true forbids. setRights(false, true, false) therefore describes a
// user who may insert and delete but not update.
void TestDetailForm::setRights(bool noInsert, bool noUpdate, bool noDelete)
{
    kdb::Query q;
    q.setSql(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_NO_INSERT(:i); KERVO.PKG_KERVO.SET_NO_UPDATE(:u); "
                            "KERVO.PKG_KERVO.SET_NO_DELETE(:d); END;"));
    q.setParam(QStringLiteral("i"), noInsert ? 1.0 : 0.0);
    q.setParam(QStringLiteral("u"), noUpdate ? 1.0 : 0.0);
    q.setParam(QStringLiteral("d"), noDelete ? 1.0 : 0.0);
    q.execSql();
}

void TestDetailForm::failedSaveLeavesTableAndRecordThenSavesAfterTheFix_data()
{
    // The fault column picks what refuses the first save: a key already in the table, the trigger
    // on VALOR, or the OnCommit handler. An empty fixField marks the rows where no typed value is
    // wrong, so the repair is to stop the handler from throwing.
    QTest::addColumn<bool>("newRecord");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("fixField");
    QTest::addColumn<QString>("fixValue");
    QTest::newRow("new record, taken key") << true << "key"
                                           << "CODIGO"
                                           << "9";
    QTest::newRow("new record, trigger") << true << "trigger"
                                         << "VALOR"
                                         << "7";
    QTest::newRow("new record, OnCommit") << true << "oncommit"
                                          << ""
                                          << "";
    QTest::newRow("altered record, trigger") << false << "trigger"
                                             << "VALOR"
                                             << "7";
    QTest::newRow("altered record, OnCommit") << false << "oncommit"
                                              << ""
                                              << "";
}

// Saves twice with Ctrl+S during one display, first with the fault and then with it repaired.
// Results are copied into locals and compared after the form has closed, because a failing
// QCOMPARE inside the lambda would return from the lambda alone and the test would carry on.
void TestDetailForm::failedSaveLeavesTableAndRecordThenSavesAfterTheFix()
{
    QFETCH(bool, newRecord);
    QFETCH(QString, fault);
    QFETCH(QString, fixField);
    QFETCH(QString, fixValue);
    ItemDetail &form = *m_form;
    bool failOnCommit = fault == QLatin1String("oncommit");
    QList<bool> commits;
    // The call is recorded before the throw, so a failed commit leaves an entry too. That is why
    // the OnCommit rows expect two entries, {false, false}, and the others one: a refused key or
    // trigger stops the save before this handler is reached. The flag is captured by reference, so
    // clearing it during the display lets the second save through.
    form.OnCommit = [&](bool deleting) {
        commits << deleting;
        if (failOnCommit)
            throw kdb::UsageError(QStringLiteral("falha no OnCommit"));
    };
    // For an altered record this is the value that must survive the failed save. For a new record
    // it belongs to a neighbouring row, which must not change either.
    const QString valueBefore = m_db->stored(QStringLiteral("SELECT VALOR FROM TESTE_UI WHERE CODIGO = 1")).toString();
    // The starting values are ones the later checks reject, such as Inactive, false and -1, so a
    // lambda that never ran cannot pass for a correct result.
    kdb::DataSetState stateAfterFailure = kdb::DataSetState::Inactive;
    QString codeAfterFailure, nameAfterFailure, valueAfterFailure;
    bool openAfterFailure = false;
    int countAfterFailure = -1;
    QString storedValueAfterFailure;
    bool pendingAfterFailure = true;
    whileShown(&form, [&] {
        if (newRecord)
            typeInto(form.Codigo, fault == QLatin1String("key") ? QStringLiteral("2") : QStringLiteral("9"));
        typeInto(form.Nome, QStringLiteral("GRAVADO"));
        typeInto(form.Valor, fault == QLatin1String("trigger") ? QStringLiteral("-5") : QStringLiteral("3"));
        press(&form, QKeyCombination(Qt::ControlModifier, Qt::Key_S));
        openAfterFailure = form.isVisible();
        stateAfterFailure = m_items->state();
        codeAfterFailure = form.Codigo->text();
        nameAfterFailure = m_items->fieldByName(QStringLiteral("NOME")).asString();
        valueAfterFailure = form.Valor->text();
        countAfterFailure = storedCount();
        storedValueAfterFailure =
            m_db->stored(QStringLiteral("SELECT VALOR FROM TESTE_UI WHERE CODIGO = 1")).toString();
        pendingAfterFailure = m_items->updatesPending();
        // With nothing to retype, the same record is sent again unchanged, which shows that the
        // failed save left the form in a state from which it can save.
        if (fixField.isEmpty())
            failOnCommit = false;
        else
            typeInto(fixField == QLatin1String("CODIGO") ? form.Codigo : form.Valor, fixValue);
        press(&form, QKeyCombination(Qt::ControlModifier, Qt::Key_S));
    });
    if (newRecord)
        form.NovoRegistro(*m_items);
    else
        form.AlteraRegistro(*m_items);

    // Exactly one error, counted after both saves: the first save reported its failure once and
    // the second reported none.
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(openAfterFailure);
    QCOMPARE(stateAfterFailure, newRecord ? kdb::DataSetState::Insert : kdb::DataSetState::Edit);
    QCOMPARE(nameAfterFailure, QStringLiteral("GRAVADO"));
    QCOMPARE(valueAfterFailure, fault == QLatin1String("trigger") ? QStringLiteral("-5") : QStringLiteral("3"));
    if (newRecord)
        QCOMPARE(codeAfterFailure, fault == QLatin1String("key") ? QStringLiteral("2") : QStringLiteral("9"));
    QCOMPARE(countAfterFailure, 3);
    if (newRecord)
        QVERIFY(!pendingAfterFailure); // a new record again, not a cached insert
    QCOMPARE(storedValueAfterFailure, valueBefore);

    // After the fix the second save went through and closed the form.
    QVERIFY(!form.isVisible());
    // OnCommit runs inside the transaction, only once the updates are applied.
    QCOMPARE(commits, (fault == QLatin1String("oncommit") ? QList<bool>{false, false} : QList<bool>{false}));
    QCOMPARE(m_items->state(), kdb::DataSetState::Browse);
    QVERIFY(!m_items->updatesPending());
    // The new record adds one row to the three from init(), while altering keeps the count at 3.
    // The fixed key case ends under code 9, as do the other new records; altered ones stay under
    // code 1.
    QCOMPARE(storedCount(), newRecord ? 4 : 3);
    const QString code = newRecord ? QStringLiteral("9") : QStringLiteral("1");
    QCOMPARE(m_db->stored(QStringLiteral("SELECT NOME FROM TESTE_UI WHERE CODIGO = ") + code).toString(),
             QStringLiteral("GRAVADO"));
}

void TestDetailForm::refusedExitCheckDoesNotPost()
{
    ItemDetail &form = *m_form;
    QWidget *focusAfter = nullptr;
    kdb::DataSetState state = kdb::DataSetState::Inactive;
    whileShown(&form, [&] {
        typeInto(form.Codigo, QStringLiteral("9"));
        typeInto(form.Nome, QStringLiteral("PROIBIDO"));
        // Zeroed after the typing so that exit checks run while moving between edits do not count.
        // What remains is the check caused by Ctrl+S, which has to run once even though the focus
        // has not left the edit.
        form.nameChecks = 0;
        press(&form, QKeyCombination(Qt::ControlModifier, Qt::Key_S));
        focusAfter = QApplication::focusWidget();
        state = m_items->state();
        QCOMPARE(storedCount(), 3);
    });
    form.NovoRegistro(*m_items);
    QCOMPARE(form.nameChecks, 1);
    QCOMPARE(m_seam->lastText(), QStringLiteral("Nome proibido"));
    // A refusal is shown as a message and is not passed to the error handler, unlike the trigger's
    // refusals in the other tests. The dataset stays in Insert with the focus on the refused edit,
    // so the user can correct the name.
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(state, kdb::DataSetState::Insert);
    QCOMPARE(focusAfter, form.Nome);
    QCOMPARE(storedCount(), 3);
}

void TestDetailForm::closeQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Yes saves") << int(kui::mrYes) << true << "ALTERADO";
    QTest::newRow("No discards") << int(kui::mrNo) << true << "ITEM 1";
    // The form is still open right after Esc here, so the typed name is still in the edit. The
    // stored name is compared after the display has ended without a save, which is why ITEM 1 is
    // expected as for No.
    QTest::newRow("Cancel stays") << int(kui::mrCancel) << false << "ITEM 1";
}

void TestDetailForm::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(QString, stored);
    ItemDetail &form = *m_form;
    bool closed = false;
    QString typedAfter;
    whileShown(&form, [&] {
        typeInto(form.Nome, QStringLiteral("ALTERADO"));
        // The answer has to be given to the seam before the key is sent, because the question is
        // asked and answered inside press().
        m_seam->answer(answer);
        press(&form, Qt::Key_Escape);
        closed = !form.isVisible();
        typedAfter = form.Nome->text();
    });
    form.AlteraRegistro(*m_items);
    QCOMPARE(m_seam->messages().size(), 1);
    const kui::MessageRequest &question = m_seam->messages().front();
    QCOMPARE(question.text, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    QCOMPARE(question.buttons, kui::mbYes | kui::mbNo | kui::mbCancel);
    QCOMPARE(closed, closes);
    if (!closes)
        QCOMPARE(typedAfter, QStringLiteral("ALTERADO"));
    QCOMPARE(m_db->stored(QStringLiteral("SELECT NOME FROM TESTE_UI WHERE CODIGO = 1")).toString(), stored);
    QCOMPARE(m_items->state(), kdb::DataSetState::Browse);
    QVERIFY(!m_items->updatesPending());
    QCOMPARE(m_items->fieldByName(QStringLiteral("NOME")).asString(), stored);
}

void TestDetailForm::closingAnUntouchedNewRecordAsksNothing()
{
    ItemDetail &form = *m_form;
    bool closed = false;
    whileShown(&form, [&] {
        press(&form, Qt::Key_Escape);
        closed = !form.isVisible();
    });
    form.NovoRegistro(*m_items);
    QVERIFY(closed);
    QVERIFY(m_seam->messages().isEmpty());
    // The empty record started by NovoRegistro() must be gone from the dataset as well, so the
    // count is back at the three stored rows.
    QCOMPARE(m_items->recordCount(), 3);
    QCOMPARE(m_items->state(), kdb::DataSetState::Browse);
}

// Tries to close three times in one display. First VALOR is -1: the question is answered Yes, the
// trigger refuses the save and the error handler gets one entry. Then the name is PROIBIDO: the
// exit check refuses before any question, so the messages go from 1 to 2 and no answer is prepared
// for that Esc. Last, LIVRE and 8 are valid, the question is answered Yes again and the window
// closes.
void TestDetailForm::failureInsideTheCloseQuestionKeepsTheWindow()
{
    ItemDetail &form = *m_form;
    bool openAfterRefusedSave = false;
    bool openAfterRefusedExit = false;
    int questionsAfterRefusedExit = -1;
    whileShown(&form, [&] {
        typeInto(form.Valor, QStringLiteral("-1"));
        m_seam->answer(kui::mrYes);
        press(&form, Qt::Key_Escape);
        openAfterRefusedSave = form.isVisible();
        typeInto(form.Nome, QStringLiteral("PROIBIDO"));
        press(&form, Qt::Key_Escape);
        openAfterRefusedExit = form.isVisible();
        questionsAfterRefusedExit = int(m_seam->messages().size());
        typeInto(form.Nome, QStringLiteral("LIVRE"));
        typeInto(form.Valor, QStringLiteral("8"));
        m_seam->answer(kui::mrYes);
        press(&form, Qt::Key_Escape);
    });
    form.AlteraRegistro(*m_items);
    QVERIFY(openAfterRefusedSave);
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(openAfterRefusedExit);
    QCOMPARE(questionsAfterRefusedExit, 2); // the question, then the refusal: no second question
    QCOMPARE(m_seam->messages().at(1).text, QStringLiteral("Nome proibido"));
    QVERIFY(!form.isVisible());
    QCOMPARE(m_db->stored(QStringLiteral("SELECT NOME || '/' || VALOR FROM TESTE_UI WHERE CODIGO = 1")).toString(),
             QStringLiteral("LIVRE/8"));
}

void TestDetailForm::novoSavesAndStartsAnotherRecord()
{
    ItemDetail &form = *m_form;
    kdb::DataSetState state = kdb::DataSetState::Inactive;
    QString codeShown;
    int showsAfterNovo = 0;
    whileShown(&form, [&] {
        typeInto(form.Codigo, QStringLiteral("10"));
        typeInto(form.Nome, QStringLiteral("PRIMEIRO"));
        // Insert saves record 10 and begins another in the same display. The code edit is then
        // empty, the dataset is in Insert again, and FormShow has run a second time, so shows is
        // 2. The second record is saved through the button, which covers that path too.
        press(&form, Qt::Key_Insert);
        state = m_items->state();
        codeShown = form.Codigo->text();
        showsAfterNovo = form.shows;
        typeInto(form.Codigo, QStringLiteral("11"));
        typeInto(form.Nome, QStringLiteral("SEGUNDO"));
        form.B_Grava->click();
    });
    form.NovoRegistro(*m_items);
    QCOMPARE(state, kdb::DataSetState::Insert);
    QCOMPARE(codeShown, QString());
    QCOMPARE(showsAfterNovo, 2);
    QCOMPARE(m_db->stored(QStringLiteral("SELECT COUNT(*) FROM TESTE_UI WHERE CODIGO IN (10, 11)")).toInt(), 2);
}

void TestDetailForm::viewOnlyLockAndItsRestore()
{
    ItemDetail &form = *m_form;
    // With updates forbidden, AlteraRegistro() opens the form for viewing only. Both buttons and
    // the five menu actions are expected to be off, seven in total, while the two ways out stay
    // enabled.
    setRights(false, true, false);
    QList<bool> lockedCommands, exitCommands;
    bool gridReadOnly = false;
    bool closedWithoutQuestion = false;
    whileShown(&form, [&] {
        for (QObject *o : {static_cast<QObject *>(form.B_Novo), static_cast<QObject *>(form.B_Grava)})
            lockedCommands << static_cast<QWidget *>(o)->isEnabled();
        for (QAction *a : {form.Novo1, form.Grava1, form.Adiciona1, form.Modifica1, form.Exclui1})
            lockedCommands << a->isEnabled();
        exitCommands << form.B_Sair->isEnabled() << form.Sair1->isEnabled();
        gridReadOnly = form.Grid->isReadOnly();
        // Typing, Ctrl+S and Esc are sent despite the lock. Neither the table nor the dataset may
        // take the new name, and Esc must not ask about it, as there is nothing to save.
        typeInto(form.Nome, QStringLiteral("SO OLHANDO"));
        press(&form, QKeyCombination(Qt::ControlModifier, Qt::Key_S));
        press(&form, Qt::Key_Escape);
        closedWithoutQuestion = !form.isVisible() && m_seam->messages().isEmpty();
    });
    form.AlteraRegistro(*m_items);
    QCOMPARE(lockedCommands, QList<bool>(7, false));
    QCOMPARE(exitCommands, (QList<bool>{true, true}));
    QVERIFY(gridReadOnly);
    QVERIFY(closedWithoutQuestion);
    QCOMPARE(m_items->state(), kdb::DataSetState::Browse);
    QCOMPARE(m_items->fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("ITEM 1"));
    QCOMPARE(m_db->stored(QStringLiteral("SELECT NOME FROM TESTE_UI WHERE CODIGO = 1")).toString(),
             QStringLiteral("ITEM 1"));
    // The lock outlives the display; the show handler is held in entry 0.
    QVERIFY(!form.B_Grava->isEnabled());
    QVERIFY(form.Grid->isReadOnly());
    QVERIFY(!form.OnShow);
    // More than one entry means that controls were saved too, not just the show handler.
    QVERIFY(form.savedObjects().size() > 1);

    // A second look locks again over the first.
    whileShown(&form, [&] { press(&form, Qt::Key_Escape); });
    // Locking an already locked form must not save the locked settings over the original ones. If
    // it did, the restore checked below would bring the commands back disabled.
    form.AlteraRegistro(*m_items);
    QVERIFY(!form.B_Novo->isEnabled());

    // The next new record gets everything back, each grid as it was designed.
    QList<bool> restored;
    // Both start as the opposite of what is expected. gridBack holds the grid's read-only flag, so
    // false is the good result.
    bool gridBack = true, readOnlyGridKept = false;
    int shows = form.shows;
    whileShown(&form, [&] {
        restored << form.B_Novo->isEnabled() << form.B_Grava->isEnabled() << form.Novo1->isEnabled()
                 << form.Grava1->isEnabled() << form.Adiciona1->isEnabled();
        gridBack = form.Grid->isReadOnly();
        readOnlyGridKept = form.ReadOnlyGrid->isReadOnly();
        // Ends the display directly, without Esc, so the close question plays no part in this
        // step.
        form.done(kui::mrCancel);
    });
    form.NovoRegistro(*m_items);
    QCOMPARE(restored, QList<bool>(5, true));
    QVERIFY(!gridBack);
    QVERIFY(readOnlyGridKept);
    QVERIFY(form.savedObjects().empty());
    // One more show proves that the handler was put back and ran, and that it ran once.
    QCOMPARE(form.shows, shows + 1);
}

void TestDetailForm::insertOnlyUserIsAskedBeforeLosingANewRecord()
{
    ItemDetail &form = *m_form;
    // These are the rights of the view-only test, but here the form is opened through
    // NovoRegistro(). Forbidden updates must not lock a new record, and the question and the save
    // have to work as usual.
    setRights(false, true, false);
    whileShown(&form, [&] {
        typeInto(form.Codigo, QStringLiteral("20"));
        typeInto(form.Nome, QStringLiteral("NOVO"));
        m_seam->answer(kui::mrYes);
        press(&form, Qt::Key_Escape);
    });
    form.NovoRegistro(*m_items);
    QCOMPARE(m_seam->lastText(), QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    QCOMPARE(m_db->stored(QStringLiteral("SELECT NOME FROM TESTE_UI WHERE CODIGO = 20")).toString(),
             QStringLiteral("NOVO"));
}

void TestDetailForm::displayOnlyDisablesTheSavePathsForTheDisplay()
{
    ItemDetail &form = *m_form;
    form.Novo1->setEnabled(false); // a screen's own setting comes back as it was
    QList<bool> during;
    whileShown(&form, [&] {
        during << form.B_Grava->isEnabled() << form.B_Novo->isEnabled() << form.Grava1->isEnabled()
               << form.Novo1->isEnabled();
        // The disabled paths are also tried by key, since a short-cut could work where a button
        // does not. An Insert that got through would start another record, which the count of 3
        // and the Browse state rule out.
        press(&form, QKeyCombination(Qt::ControlModifier, Qt::Key_S));
        press(&form, Qt::Key_Insert);
        press(&form, Qt::Key_Escape);
    });
    form.ConsultaRegistro(*m_items);
    QCOMPARE(during, QList<bool>(4, false));
    QCOMPARE(m_items->recordCount(), 3);
    QVERIFY(form.B_Grava->isEnabled() && form.B_Novo->isEnabled() && form.Grava1->isEnabled());
    QVERIFY(!form.Novo1->isEnabled());
    QCOMPARE(m_items->state(), kdb::DataSetState::Browse);
}

void TestDetailForm::excluiRegistro_data()
{
    QTest::addColumn<bool>("ask");
    QTest::addColumn<int>("given"); // Retorno, or the answer to the question
    QTest::addColumn<bool>("deleted");
    // Without a question the given value is taken as the reply already made, and mrYes alone
    // deletes; the OK row shows that another positive result is not enough.
    QTest::newRow("no question, Yes") << false << int(kui::mrYes) << true;
    QTest::newRow("no question, No") << false << int(kui::mrNo) << false;
    QTest::newRow("no question, OK") << false << int(kui::mrOk) << false;
    QTest::newRow("asked, Yes") << true << int(kui::mrYes) << true;
    QTest::newRow("asked, No") << true << int(kui::mrNo) << false;
}

void TestDetailForm::excluiRegistro()
{
    QFETCH(bool, ask);
    QFETCH(int, given);
    QFETCH(bool, deleted);
    ItemDetail &form = *m_form;
    QList<bool> commits;
    form.OnCommit = [&](bool deleting) { commits << deleting; };
    // Positions start at 0, so this is the second row, the one with code 2 that is looked up
    // afterwards.
    m_items->moveTo(1);
    if (ask)
        m_seam->answer(given);
    // When the form asks, mrYes is passed as the ready-made reply on purpose. In the row "asked,
    // No" the record must survive, so the user's answer has to win over the argument.
    form.ExcluiRegistro(*m_items, ask, ask ? kui::mrYes : given);
    QCOMPARE(m_seam->messages().size(), ask ? 1 : 0);
    if (ask) {
        QCOMPARE(m_seam->lastText(), QStringLiteral("Deseja excluir registro?"));
        // No is the default button, so a hasty Enter does not delete.
        QCOMPARE(m_seam->messages().last().defaultButton, int(kui::mbNo));
    }
    QCOMPARE(storedCount(), deleted ? 2 : 3);
    QCOMPARE(m_db->stored(QStringLiteral("SELECT COUNT(*) FROM TESTE_UI WHERE CODIGO = 2")).toInt(), deleted ? 0 : 1);
    QCOMPARE(commits, deleted ? QList<bool>{true} : QList<bool>{});
    QVERIFY(!form.isVisible());
    QVERIFY(!m_items->updatesPending());
}

void TestDetailForm::failedDeleteBringsTheRecordBack()
{
    ItemDetail &form = *m_form;
    m_db->exec(QStringLiteral("UPDATE TESTE_UI SET NOME = 'FIXO' WHERE CODIGO = 3"));
    // The query was opened in init() before the row was renamed, so it is read again to hold FIXO.
    // moveTo(2) then stands on the third row, code 3.
    m_items->close();
    m_items->open();
    m_items->moveTo(2);
    // Called without the form being shown, the failure reaches the caller as an exception and not
    // the error handler. The record must be back in the dataset with no delete pending, or the
    // next save would send it again.
    QVERIFY_THROWS_EXCEPTION(kdb::DatabaseError, form.ExcluiRegistro(*m_items, false, kui::mrYes));
    QCOMPARE(storedCount(), 3);
    QCOMPARE(m_items->recordCount(), 3);
    QVERIFY(!m_items->updatesPending());
    // The connection is usable again: the next delete goes through.
    m_items->moveTo(0);
    form.ExcluiRegistro(*m_items, false, kui::mrYes);
    QCOMPARE(storedCount(), 2);
}

void TestDetailForm::titleClickAddsTheMarkers_data()
{
    QTest::addColumn<QStringList>("statement");
    // The lines expected after the first one, which holds the SELECT.
    QTest::addColumn<QStringList>("expectedTail");
    const QString where = QStringLiteral("/* Clausula WHERE */");
    const QString order = QStringLiteral("/* Clausula ORDER BY */");
    QTest::newRow("no markers") << QStringList{"SELECT CODIGO, NOME FROM TESTE_UI"}
                                << QStringList{where, order, "ORDER BY \"NOME\""};
    // A marker that already has a condition under it is kept, and a second pair of markers goes
    // after that condition, so the condition still applies and the sort comes last.
    QTest::newRow("condition marker only")
        << QStringList{"SELECT CODIGO, NOME FROM TESTE_UI", where, "WHERE CODIGO > 0"}
        << QStringList{where, "WHERE CODIGO > 0", where, order, "ORDER BY \"NOME\""};
    // With both markers present nothing is added; the text after the second one is replaced, so
    // ORDER BY CODIGO gives way to the clicked column.
    QTest::newRow("both markers") << QStringList{"SELECT CODIGO, NOME FROM TESTE_UI", where, order, "ORDER BY CODIGO"}
                                  << QStringList{where, order, "ORDER BY \"NOME\""};
}

void TestDetailForm::titleClickAddsTheMarkers()
{
    QFETCH(QStringList, statement);
    QFETCH(QStringList, expectedTail);
    ItemDetail &form = *m_form;
    kdb::Query q;
    q.setSql(statement);
    q.open();
    kui::DataSource source(&q);
    form.Grid->setDataSource(&source);
    const int nome = form.Grid->columnOfField(QStringLiteral("NOME"));
    kui::guarded(&form, [&] { form.CliqueTitulo(form.Grid, nome); });
    QVERIFY(q.isOpen());
    // mid(1) drops the SELECT line. The query must also be open again after the change, with its
    // first row by name being ITEM 1.
    QCOMPARE(q.sql().mid(1), expectedTail);
    QCOMPARE(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("ITEM 1"));
    // source and q are locals, so the grid goes back to the fixture's source before they go out of
    // scope.
    form.Grid->setDataSource(m_source.get());
}

void TestDetailForm::enterMovesToTheNextControl()
{
    ItemDetail &form = *m_form;
    QWidget *afterEnter = nullptr;
    QString codeText;
    whileShown(&form, [&] {
        typeInto(form.Codigo, QStringLiteral("30"));
        press(&form, Qt::Key_Return);
        afterEnter = QApplication::focusWidget();
        codeText = m_items->fieldByName(QStringLiteral("CODIGO")).asString();
        press(&form, Qt::Key_Escape);
    });
    // Prepared before the form opens, because the Esc in the lambda raises the question: code 30
    // has been typed by then. No discards the record.
    m_seam->answer(kui::mrNo);
    form.NovoRegistro(*m_items);
    QCOMPARE(afterEnter, form.Nome);
    QCOMPARE(codeText, QStringLiteral("30")); // the text reached the record as the focus left
}

void TestDetailForm::formFollowsTheLanguage()
{
    ItemDetail &form = *m_form;
    // The form was built in init() under Portuguese, so these checks show that existing controls
    // change their texts, without the form being shown or rebuilt.
    kui::TranslationDispatcher::instance().setActiveLanguage(kui::TranslationDispatcher::Spanish);
    QCOMPARE(form.B_Novo->text(), QStringLiteral("&Nuevo"));
    QCOMPARE(form.B_Grava->text(), QStringLiteral("&Grava"));
    QCOMPARE(form.Adiciona1->text(), QStringLiteral("&Añade"));
    kui::TranslationDispatcher::instance().setActiveLanguage(kui::TranslationDispatcher::English);
    QCOMPARE(form.B_Sair->text(), QStringLiteral("E&xit"));
    QCOMPARE(form.Exclui1->text(), QStringLiteral("&Delete"));
    m_seam->answer(kui::mrNo);
    m_items->moveTo(0);
    // Asked with a neutral 0 as the ready-made reply and answered No, so the row stays. The
    // message has to follow the active language just as the captions do.
    form.ExcluiRegistro(*m_items, true, 0);
    QCOMPARE(m_seam->lastText(), QStringLiteral("Do you delete record?"));
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output is included here, after the
// class it refers to.
QTEST_MAIN(TestDetailForm)
#include "tst_detail_form.moc"
