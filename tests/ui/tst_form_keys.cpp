/*
 * Drives real forms with simulated keys, timers and window moves, and checks how they answer. A
 * small form subclass supplies two edits, a popup menu with Escape and Insert shortcuts, and
 * overrides that record calls or block closing. Tests that press keys first make the form the
 * active window, then set the focus, because the key's route depends on the focused control. The
 * language dispatcher is shared by the whole program, while forms and counters are local to each
 * test.
 */
#include "ui/Form.h"
#include "ui/MessageBoxes.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/TranslationDispatcher.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The form used by most tests. Its fields are public so that a test can reach the edits and
// actions, change the answer to queryClose() and read what the overrides recorded.
class TestForm : public kui::Form
{
public:
    TestForm()
    {
        auto *layout = new QVBoxLayout(this);
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        layout->addWidget(first);
        layout->addWidget(second);
        menu = new kui::PopupMenu(this);
        escape = menu->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape));
        insert = menu->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
        setPopupMenu(menu);
        // Escape closes through the menu action, so a test pressing it goes through the shortcut,
        // the action and close() in turn.
        QObject::connect(escape, &QAction::triggered, this, [this] { close(); });
    }

    bool allowClose = true;
    QStringList previewed;
    int retranslations = 0;
    QLineEdit *first;
    QLineEdit *second;
    kui::PopupMenu *menu;
    QAction *escape;
    QAction *insert;

protected:
    // The key comes by reference: setting it to a null QChar swallows it, and leaving it alone
    // lets it go on to the control. Return, character 13, is recorded and then swallowed.
    void previewKeyPress(QWidget *, QChar &key) override
    {
        previewed << QString(key);
        if (key == QChar(13))
            key = QChar();
    }
    bool queryClose() override { return allowClose; }
    void retranslateUi() override { ++retranslations; }
};

// Keyboard focus depends on the window being active, and activation arrives through events, so the
// helper waits for it before a test sends keys.
void showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

} // namespace

// Key routing, closing, retranslation and placement of the forms.
class TestFormKeys : public QObject
{
    Q_OBJECT

private slots:
    void formShortcutActsFromAnyControl();
    void controlMenuComesBeforeTheForms();
    void disabledOrHiddenItemDoesNotAct();
    void keyPreviewSeesKeysFirst();
    void closeAsksQueryCloseOnEveryPath();
    void modalResultEndsTheModalLoop();
    void formRetranslatesWhenLanguageChanges();
    void speedButtonLook();
    void staysCentredOnTheWindowItOpenedOver();
};

void TestFormKeys::formShortcutActsFromAnyControl()
{
    TestForm form;
    int inserted = 0;
    connect(form.insert, &QAction::triggered, &form, [&] { ++inserted; });
    showActive(&form);
    // The focus is on an edit that has no menu of its own, so the key has to find its way to the
    // form's menu.
    form.second->setFocus();
    QTest::keyClick(form.second, Qt::Key_Insert);
    QCOMPARE(inserted, 1);
    QTest::keyClick(form.second, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
}

void TestFormKeys::controlMenuComesBeforeTheForms()
{
    TestForm form;
    // Declared after the form, so it is destroyed before the form it was given.
    kui::PopupMenu controlMenu(&form);
    QAction *adiciona =
        controlMenu.addItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert));
    controlMenu.attachTo(form.first);
    QStringList order;
    connect(adiciona, &QAction::triggered, &form, [&] { order << QStringLiteral("control"); });
    connect(form.insert, &QAction::triggered, &form, [&] { order << QStringLiteral("form"); });
    showActive(&form);
    form.first->setFocus();
    QTest::keyClick(form.first, Qt::Key_Insert);
    form.second->setFocus();
    QTest::keyClick(form.second, Qt::Key_Insert);
    // Both menus use Insert. The exact list shows that the key in the first edit ran the attached
    // menu's action and not the form's as well, and that the second edit still reaches the form's.
    QCOMPARE(order, (QStringList{"control", "form"}));
    QCOMPARE(form.first->text(), QString());
}

void TestFormKeys::disabledOrHiddenItemDoesNotAct()
{
    TestForm form;
    int inserted = 0;
    connect(form.insert, &QAction::triggered, &form, [&] { ++inserted; });
    showActive(&form);
    form.first->setFocus();
    form.insert->setEnabled(false);
    QTest::keyClick(form.first, Qt::Key_Insert);
    // Enabled again before it is hidden, so the second press tests the hidden state alone.
    form.insert->setEnabled(true);
    form.insert->setVisible(false);
    QTest::keyClick(form.first, Qt::Key_Insert);
    QCOMPARE(inserted, 0);
    form.insert->setVisible(true);
    QTest::keyClick(form.first, Qt::Key_Insert);
    QCOMPARE(inserted, 1);
}

void TestFormKeys::keyPreviewSeesKeysFirst()
{
    TestForm form;
    showActive(&form);
    form.first->setFocus();
    QTest::keyClicks(form.first, QStringLiteral("ab"));
    QTest::keyClick(form.first, Qt::Key_Return);
    // Key preview is off at first: the three keys so far reach the edit without passing through
    // previewKeyPress().
    QCOMPARE(form.previewed, QStringList());
    form.setKeyPreview(true);
    QTest::keyClicks(form.first, QStringLiteral("c"));
    QTest::keyClick(form.first, Qt::Key_Return);
    QCOMPARE(form.previewed, (QStringList{"c", QString(QChar(13))}));
    // The "c" was seen by the preview and still typed, since the override left it unchanged.
    QCOMPARE(form.first->text(), QStringLiteral("abc"));
}

void TestFormKeys::closeAsksQueryCloseOnEveryPath()
{
    TestForm form;
    showActive(&form);
    // While queryClose() says no, three ways of closing are tried: the Escape action, reject() and
    // a modal result. The form must stay visible after each.
    form.allowClose = false;
    form.first->setFocus();
    QTest::keyClick(form.first, Qt::Key_Escape);
    QVERIFY(form.isVisible());
    form.reject();
    QVERIFY(form.isVisible());
    form.setModalResult(kui::mrOk);
    QVERIFY(form.isVisible());
    // A refused close also takes the result back to mrNone; otherwise the form would stay open
    // with mrOk already set.
    QCOMPARE(form.modalResult(), int(kui::mrNone));
    form.allowClose = true;
    form.reject();
    QVERIFY(!form.isVisible());
}

void TestFormKeys::modalResultEndsTheModalLoop()
{
    TestForm form;
    // showModal() blocks, so the call that ends it is queued first and runs once the modal loop
    // handles events.
    QTimer::singleShot(0, &form, [&] { form.setModalResult(kui::mrOk); });
    QCOMPARE(form.showModal(), int(kui::mrOk));
    QTimer::singleShot(0, &form, [&] { form.close(); });
    // The same form is shown again after ending with mrOk. A plain close gives mrCancel, so the
    // earlier result is not carried over.
    QCOMPARE(form.showModal(), int(kui::mrCancel));
    QTimer::singleShot(0, &form, [&] { QTest::keyClick(form.first, Qt::Key_Escape); });
    QCOMPARE(form.showModal(), int(kui::mrCancel));
}

void TestFormKeys::formRetranslatesWhenLanguageChanges()
{
    TestForm form;
    TestForm other;
    form.show();
    other.show();
    kui::TranslationDispatcher::instance().setActiveLanguage(kui::TranslationDispatcher::English);
    // The counts are lower bounds: the test asks that a switch reaches both open forms, not how
    // many calls it makes.
    QVERIFY(form.retranslations >= 1);
    QVERIFY(other.retranslations >= 1);
    const int before = form.retranslations;
    // The dispatcher is a single instance, so this switch also leaves Portuguese active for the
    // tests that run later.
    kui::TranslationDispatcher::instance().setActiveLanguage(kui::TranslationDispatcher::Portuguese);
    QVERIFY(form.retranslations > before);
}

void TestFormKeys::speedButtonLook()
{
    kui::SpeedButton b(QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Cria um novo registro"),
                       nullptr);
    QCOMPARE(b.size(), QSize(65, 26));
    QVERIFY(b.font().bold());
    QCOMPARE(b.palette().color(QPalette::ButtonText), QColor(0, 0, 128));
    QCOMPARE(b.toolTip(), QStringLiteral("Cria um novo registro"));
    // With no focus policy, a click on the button leaves the keyboard focus in the control being
    // edited.
    QCOMPARE(b.focusPolicy(), Qt::NoFocus);
    QCOMPARE(b.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Two plain colours let one pixel in the middle tell which pixmap was used. QIcon would derive
    // a disabled look from the normal one if none were given.
    QPixmap normal(16, 16);
    normal.fill(Qt::blue);
    QPixmap disabled(16, 16);
    disabled.fill(Qt::gray);
    b.setGlyph(normal, disabled);
    QCOMPARE(b.icon().pixmap(16, 16, QIcon::Disabled).toImage().pixelColor(8, 8), QColor(Qt::gray));
    QCOMPARE(b.icon().pixmap(16, 16, QIcon::Normal).toImage().pixelColor(8, 8), QColor(Qt::blue));
}

// The window manager may report where it put the window a dialog opens over only after the
// dialog was placed (until then the window reads as sitting in the screen's corner).
void TestFormKeys::staysCentredOnTheWindowItOpenedOver()
{
    QWidget opener;
    opener.setGeometry(40, 50, 600, 400);
    // The dialog is not handed its opener anywhere, so the test makes that window the active one
    // before each show.
    showActive(&opener);
    TestForm dialog;
    dialog.setCentredOnOpener(true);
    dialog.resize(200, 100);
    const auto centred = [&] {
        // Compares frames, not client areas, and allows two pixels for centres rounded to whole
        // numbers. Frames aside, the opener's centre is (339, 249), which puts a dialog of 200 by
        // 100 at about (240, 200).
        return (dialog.frameGeometry().center() - opener.frameGeometry().center()).manhattanLength() <= 2;
    };
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(centred());

    opener.move(320, 240);
    // Moves and resizes are reported through events, so the check is repeated until it holds or
    // times out.
    QTRY_VERIFY(centred());
    opener.resize(700, 500);
    QTRY_VERIFY(centred());

    // Once closed, it no longer follows; shown again, it is centred again.
    dialog.hide();
    // The position is taken after hiding and compared after the opener's move has been processed,
    // so a dialog that still followed would be caught.
    const QPoint closedAt = dialog.pos();
    opener.move(100, 80);
    QCoreApplication::processEvents();
    QCOMPARE(dialog.pos(), closedAt);
    QApplication::setActiveWindow(&opener);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(centred());
}

QTEST_MAIN(TestFormKeys)
#include "tst_form_keys.moc"
