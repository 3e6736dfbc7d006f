/*
 * Drives the base forms with real key presses, clicks and window activation, then checks geometry,
 * colours, focus and captions. Two local screens derive from the single form: one records who
 * triggered the exit handler, the other logs its create and destroy steps. Forms built through
 * makeForm or createForm get their create step after construction, while those declared directly
 * on the stack are just shown. The active language, the error handler and the create-failure flag
 * are shared by the whole process, so the tests that change them have them put back.
 */
#include "framework/C_Form5.h"
#include "framework/C_Global_Form5.h"

#include "tests/support/TestDatabase.h"

#include "ui/DataSource.h"
#include "ui/DbGrid.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"
#include "ui/TranslationDispatcher.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// A screen on the single form: three controls in tab order, and a count of the exit path.
class SampleScreen : public TF_Single_Form5
{
public:
    // The order of creation sets the tab order the Enter tests rely on: edit, memo, last. The
    // screen is their parent and deletes them.
    explicit SampleScreen(bool closeOnExit = true) : m_closeOnExit(closeOnExit)
    {
        edit = new QLineEdit(this);
        memo = new QPlainTextEdit(this);
        last = new QLineEdit(this);
        edit->setGeometry(10, 50, 120, 22);
        memo->setGeometry(10, 80, 120, 60);
        last->setGeometry(10, 150, 120, 22);
    }

    // Records the sender before deciding whether to close, so a call counts even when the screen
    // is told to stay open.
    void B_SairClick(QObject *Sender) override
    {
        exits << Sender;
        if (m_closeOnExit)
            TF_Single_Form5::B_SairClick(Sender);
    }

    QLineEdit *edit;
    QPlainTextEdit *memo;
    QLineEdit *last;
    QList<QObject *> exits;

private:
    bool m_closeOnExit;
};

// A screen whose create step extends the base's: it runs after the whole object is built,
// so it can reach members the derived constructor made; its destroy step runs before them.
class StepScreen : public TF_Single_Form5
{
public:
    // The log is held by pointer and written to as late as the destroy step, so it has to outlive
    // the screen.
    explicit StepScreen(QStringList *log) : m_log(log) { edit = new QLineEdit(this); }

    // The text and the log entry come before the throw, so a failed create step still leaves
    // "criado" in the edit, which the destroy step reports later.
    void FormCreate(QObject *Sender) override
    {
        TF_Single_Form5::FormCreate(Sender);
        edit->setText(QStringLiteral("criado"));
        *m_log << QStringLiteral("create");
        if (failOnCreate)
            throw std::runtime_error("falha na criação");
    }
    // Reading the edit shows that the child still exists at this point; run from the base
    // destructor, the override wouldn't be reached at all.
    void FormDestroy(QObject *Sender) override
    {
        *m_log << QStringLiteral("destroy:") + edit->text();
        TF_Single_Form5::FormDestroy(Sender);
    }

    QLineEdit *edit;
    // Static because the failure has to be arranged before makeForm builds the object. Whoever
    // sets it must clear it, or later screens fail too.
    static inline bool failOnCreate = false;

private:
    QStringList *m_log;
};

// Keyboard focus is reported only inside the active window, so the tests that check focus wait for
// activation and not just for the window to appear.
void showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

} // namespace

// The base forms: their frame, the exit path, the Enter-key rule and the language switch.
class TestBaseForms : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, even a failed one, so a language left switched
    // doesn't reach the next test.
    void cleanup();

    void globalFormFrame();
    void singleFormFrame();
    void enterInEditMovesToNextControl();
    void enterInMemoIsLineBreak();
    void enterInGridMovesColumnAndWraps();
    void escapeClosesFromAnyControlThroughTheButton_data();
    void escapeClosesFromAnyControlThroughTheButton();
    void replacedExitHandlerChangesEscape();
    void formSwitchesLanguageWhileOpen();
    void createAndDestroyStepsRunOnceAroundTheWholeObject();
    void failingCreateStepReachesTheHandlerAndKeepsTheForm();
};

void TestBaseForms::cleanup()
{
    kui::TranslationDispatcher::instance().setActiveLanguage(kui::TranslationDispatcher::Portuguese);
}

// The plain base form has a fixed size, its minimum and maximum being equal.
void TestBaseForms::globalFormFrame()
{
    TF_Global_Form5 form;
    QCOMPARE(form.windowTitle(), QStringLiteral("<Inserir um Título>"));
    QCOMPARE(form.size(), QSize(398, 210));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.palette().color(QPalette::WindowText), QColor(Qt::white));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.Panel_ToolBar->geometry(), QRect(0, 0, 398, 37));
    QCOMPARE(form.Panel_ToolBar->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(form.Panel_TopToolBar->height(), 5);
    QCOMPARE(form.ToolBar1->y(), 5);
    QCOMPARE(form.Bevel_Panel->height(), 3);
    QCOMPARE(form.Panel_Separator_1->size(), QSize(1, 26));
    // Samples one column of pixels at three heights: the white tool bar at 20, the grey line
    // within its last three rows (34 to 36) at 35, and the form's own colour at 100.
    const QImage image = form.grab().toImage();
    QCOMPARE(image.pixelColor(200, 20), QColor(Qt::white));
    QCOMPARE(image.pixelColor(200, 35), QColor(0x80, 0x80, 0x80));
    QCOMPARE(image.pixelColor(200, 100), QColor(0xD4, 0xD0, 0xC8));
}

// Unlike its base, this form can be resized, though it has no maximize button, and it sees keys
// before its controls do, which the Enter rule needs.
void TestBaseForms::singleFormFrame()
{
    TF_Single_Form5 form;
    QVERIFY(form.keyPreview());
    QCOMPARE(form.popupMenu(), form.PopupMenu3);
    QCOMPARE(form.palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(form.maximumSize().width() > 398);
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form.B_Sair->text(), QStringLiteral("&Sair"));
    QCOMPARE(form.B_Sair->hint(), QStringLiteral("Fechar a tela"));
    QCOMPARE(form.Sair1->text(), QStringLiteral("&Sair"));
    QCOMPARE(form.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.B_Sair->geometry(), QRect(1, 0, 65, 26));
}

// Return must not change the text; it moves the focus on as Tab would.
void TestBaseForms::enterInEditMovesToNextControl()
{
    SampleScreen screen;
    showActive(&screen);
    screen.edit->setFocus();
    QTest::keyClicks(screen.edit, QStringLiteral("abc"));
    QTest::keyClick(screen.edit, Qt::Key_Return);
    QCOMPARE(screen.edit->text(), QStringLiteral("abc"));
    QVERIFY(screen.memo->hasFocus());
}

void TestBaseForms::enterInMemoIsLineBreak()
{
    SampleScreen screen;
    showActive(&screen);
    screen.memo->setFocus();
    QTest::keyClicks(screen.memo, QStringLiteral("um"));
    QTest::keyClick(screen.memo, Qt::Key_Return);
    QTest::keyClicks(screen.memo, QStringLiteral("dois"));
    QCOMPARE(screen.memo->toPlainText(), QStringLiteral("um\ndois"));
    QVERIFY(screen.memo->hasFocus());
}

// In a grid Enter walks through the columns: from 4 to 5, the last of six, then back to 0. It
// stays on the same record and keeps the focus. The database, the items and the source are
// declared before the screen, so they outlive the grid that uses them.
void TestBaseForms::enterInGridMovesColumnAndWraps()
{
    TestDatabase db;
    // With three records there is room to move down, so a wrong step would show in recNo.
    db.addItems(3);
    auto items = db.openItems();
    kui::DataSource source(items.get());
    SampleScreen screen;
    auto *grid = new kui::DbGrid(&screen);
    grid->setGeometry(140, 50, 250, 120);
    grid->setDataSource(&source);
    showActive(&screen);
    grid->setFocus();
    QCOMPARE(grid->fieldCount(), 6);
    grid->setSelectedIndex(4);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->selectedIndex(), 5);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->selectedIndex(), 0);
    QVERIFY(grid->hasFocus());
    QCOMPARE(items->recNo(), 0);
}

void TestBaseForms::escapeClosesFromAnyControlThroughTheButton_data()
{
    QTest::addColumn<int>("control");
    QTest::newRow("edit") << 0;
    QTest::newRow("memo") << 1;
    QTest::newRow("last edit") << 2;
}

void TestBaseForms::escapeClosesFromAnyControlThroughTheButton()
{
    QFETCH(int, control);
    SampleScreen screen;
    showActive(&screen);
    QWidget *target = QList<QWidget *>{screen.edit, screen.memo, screen.last}[control];
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    // Exactly one call, with the button as sender, although Escape is the shortcut of the menu
    // item.
    QCOMPARE(screen.exits, QList<QObject *>{screen.B_Sair});
    QVERIFY(!screen.isVisible());
    // Leaving this way gives the same result as cancelling a dialog.
    QCOMPARE(screen.result(), int(kui::mrCancel));
}

void TestBaseForms::replacedExitHandlerChangesEscape()
{
    // With false the override doesn't call the base handler, so Escape and a click are both
    // recorded and neither closes the screen.
    SampleScreen screen(false);
    showActive(&screen);
    screen.edit->setFocus();
    QTest::keyClick(screen.edit, Qt::Key_Escape);
    QTest::mouseClick(screen.B_Sair, Qt::LeftButton);
    QCOMPARE(screen.exits.size(), 2);
    QVERIFY(screen.isVisible());
}

// The second form isn't active, yet it has to follow the switch as well: open forms are translated
// in place, without being reopened.
void TestBaseForms::formSwitchesLanguageWhileOpen()
{
    SampleScreen screen;
    TF_Global_Form5 global;
    showActive(&screen);
    global.show();
    kui::TranslationDispatcher &dispatcher = kui::TranslationDispatcher::instance();
    dispatcher.setActiveLanguage(kui::TranslationDispatcher::English);
    QCOMPARE(screen.B_Sair->text(), QStringLiteral("E&xit"));
    QCOMPARE(screen.B_Sair->hint(), QStringLiteral("Close the screen"));
    QCOMPARE(screen.Sair1->text(), QStringLiteral("E&xit"));
    QCOMPARE(global.windowTitle(), QStringLiteral("<Insert a Title>"));
    dispatcher.setActiveLanguage(kui::TranslationDispatcher::Spanish);
    QCOMPARE(screen.B_Sair->text(), QStringLiteral("&Salir"));
    dispatcher.setActiveLanguage(kui::TranslationDispatcher::Portuguese);
    QCOMPARE(screen.B_Sair->text(), QStringLiteral("&Sair"));
    QCOMPARE(global.windowTitle(), QStringLiteral("<Inserir um Título>"));
}

void TestBaseForms::createAndDestroyStepsRunOnceAroundTheWholeObject()
{
    QStringList log;
    {
        kui::FormPtr<StepScreen> screen = kui::makeForm<StepScreen>(&log);
        QVERIFY(screen->isCreated());
        QCOMPARE(screen->edit->text(), QStringLiteral("criado"));
        // A second call must do nothing; the log still holds one entry.
        screen->create();
        QCOMPARE(log, QStringList{QStringLiteral("create")});
    }
    QCOMPARE(log, (QStringList{QStringLiteral("create"), QStringLiteral("destroy:criado")}));

    // A form closed with delete-on-close runs its destroy step too, once.
    log.clear();
    // Returns a plain pointer, which suits a form that deletes itself on close; an owning pointer
    // would delete it a second time.
    auto *closing = kui::createForm<StepScreen>(&log);
    closing->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<StepScreen> watch(closing);
    closing->show();
    closing->close();
    // Qt puts the deletion off until the event loop runs, so this waits while events are
    // processed; a direct check right after close would come too early.
    QTRY_VERIFY(watch.isNull());
    QCOMPARE(log, (QStringList{QStringLiteral("create"), QStringLiteral("destroy:criado")}));
}

// An error in the create step goes to the handler and doesn't escape makeForm. The form counts as
// created, so its destroy step still runs.
void TestBaseForms::failingCreateStepReachesTheHandlerAndKeepsTheForm()
{
    QStringList handled;
    // The handler captures the local list by reference. The guard below is declared after that
    // list and so runs before it is destroyed, removing the handler while the reference still
    // holds.
    kui::setErrorHandler([&](QObject *, const std::exception &e) { handled << QString::fromUtf8(e.what()); });
    const auto restore = qScopeGuard([] {
        kui::setErrorHandler({});
        StepScreen::failOnCreate = false;
    });
    StepScreen::failOnCreate = true;
    QStringList log;
    kui::FormPtr<StepScreen> screen = kui::makeForm<StepScreen>(&log);
    QCOMPARE(handled, QStringList{QStringLiteral("falha na criação")});
    QVERIFY(screen->isCreated());
    // Destroys the form here, while the log can still be examined.
    screen.reset();
    QCOMPARE(log.last(), QStringLiteral("destroy:criado"));
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestBaseForms)
#include "tst_base_forms.moc"
