/*
 * Puts a numeric edit in a real window next to a plain line edit, so that focus can move between
 * the two and the edit's behaviour shows from outside. A new window and a new dialog seam are made
 * for each test and dropped after it; values are mostly set before the window is shown, and
 * showing it leaves the focus on the neighbour. Painting is checked either against a reference
 * image drawn here or by measuring where the dark columns fall, and refused keys show up as beeps
 * counted by the seam. Expected texts use a comma for decimals and a full stop for thousands.
 */
#include "framework/NumEdit.h"
#include "framework/NumEditRules.h"

#include "ui/testing/RecordingDialogSeam.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Exposes what the edit paints for the checks.
class ProbeNumEdit : public TNumEdit
{
public:
    using TNumEdit::TNumEdit;

    // initStyleOption() is protected in QLineEdit, which is why a subclass has to ask the style
    // for the text rectangle.
    QRect contentsArea() const
    {
        QStyleOptionFrame option;
        initStyleOption(&option);
        return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    }
};

// Columns of the area holding text-coloured ink.
QPair<int, int> inkColumns(const QImage &image, const QRect &area)
{
    // The bounds start inverted, so an area without ink comes back with left greater than right.
    // Callers must test that before they use the numbers.
    int left = INT_MAX;
    int right = INT_MIN;
    // QRect's bottom() and right() are the last row and column inside the area, hence the <= in
    // both loops. Grey below 128 counts as ink, so this needs dark text on a light ground and
    // passes over the pale edges of smoothed glyphs.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

} // namespace

// The numeric edit as a widget: typing, focus, range and the painted value.
class TestNumEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newControlPaintsZeroRightAligned();
    void paintsThousandsSeparatorsUnfocused();
    void paintedAlignment_data();
    void paintedAlignment();
    void enteringShowsPlainTextSelected();
    void enteringNeverChangesTheValue_data();
    void enteringNeverChangesTheValue();
    void minusTogglesKeepingCaret();
    void noSeparatorWithoutDecimals();
    void decimalsLimit();
    void lettersRefusedPasteNot();
    void rangeCheckedOnExit();
    void clickFromOutsideSelectsAll();
    void decimalsPropertyRewritesText();

private:
    void showAndActivate();
    void compareInkWithText(ProbeNumEdit *edit, const QString &expected);

    // Owns both edits through Qt's parent links; the two raw pointers below are valid only as long
    // as this window.
    std::unique_ptr<QWidget> m_window;
    ProbeNumEdit *m_edit = nullptr;
    QLineEdit *m_other = nullptr;
    // Made anew for each test, so the beep counts expected below are totals since init().
    std::unique_ptr<kui::RecordingDialogSeam> m_seam;
};

// QTest calls this before each test function and again for each data row, so no text, limit or
// handler carries over.
void TestNumEdit::init()
{
    m_seam = std::make_unique<kui::RecordingDialogSeam>();
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    // Made before the numeric edit, which puts it first in the tab order: one Tab from here lands
    // on the numeric edit.
    m_other = new QLineEdit(m_window.get());
    m_edit = new ProbeNumEdit(m_window.get());
    m_edit->setObjectName(QStringLiteral("NumEdit1"));
    m_edit->setFixedWidth(140);
    layout->addWidget(m_other);
    layout->addWidget(m_edit);
}

void TestNumEdit::cleanup()
{
    // The window goes first, so the seam outlives the widgets, the reverse of the order in init().
    m_window.reset();
    m_seam.reset();
}

// hasFocus() is true only inside an active window, so this waits for activation. Ending with the
// focus on the neighbour means the edit paints unfocused, and a later move into it is a real
// entry.
void TestNumEdit::showAndActivate()
{
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_other->setFocus();
}

// The edit's render holds exactly the expected text, drawn where the alignment puts it.
void TestNumEdit::compareInkWithText(ProbeNumEdit *edit, const QString &expected)
{
    // The reference has no caret and no selection, so it can match an unfocused edit only.
    QVERIFY(!edit->hasFocus());
    const QImage actual = edit->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRect area = edit->contentsArea();
    QImage reference(actual.size(), QImage::Format_ARGB32);
    // The ground colour is read from the render itself, one pixel inside the corner, so the
    // reference does not depend on the style's base colour.
    reference.fill(actual.pixel(area.left() + 1, area.top() + 1));
    {
        QPainter p(&reference);
        p.setFont(edit->font());
        p.setPen(edit->palette().color(QPalette::Text));
        const QFontMetrics fm(edit->font());
        // The right bound passed is left plus width, one past the last column, unlike
        // QRect::right(). The final 2 is the side margin.
        const int x = numedit::paintedTextX(edit->Alignment(), area.left(), area.left() + area.width(),
                                            fm.horizontalAdvance(expected), 2);
        // drawText() takes a baseline, so the ascent is added to the top of the centred line. The
        // + 1 rounds an odd remainder up: height 20 with a font of 15 starts 3 down, not 2.
        const int y = area.top() + (area.height() - fm.height() + 1) / 2 + fm.ascent();
        p.drawText(x, y, expected);
    }
    const QRect inner = area.adjusted(1, 1, -1, -1);
    QCOMPARE(actual.copy(inner), reference.copy(inner));
}

void TestNumEdit::newControlPaintsZeroRightAligned()
{
    showAndActivate();
    QCOMPARE(double(m_edit->Value()), 0.0);
    QCOMPARE(m_edit->Decimals(), 2);
    QCOMPARE(m_edit->Alignment(), Qt::AlignRight);
    QCOMPARE(m_edit->formattedText(), QStringLiteral("0,00"));
    compareInkWithText(m_edit, QStringLiteral("0,00"));
}

// text() keeps the plain form throughout; the thousands separator exists in the painting alone, so
// switching it off changes the picture without touching the text.
void TestNumEdit::paintsThousandsSeparatorsUnfocused()
{
    m_edit->SetValue(1234.5);
    showAndActivate();
    QCOMPARE(m_edit->text(), QStringLiteral("1234,50"));
    compareInkWithText(m_edit, QStringLiteral("1.234,50"));
    m_edit->SetShowSeparator(false);
    compareInkWithText(m_edit, QStringLiteral("1234,50"));
}

void TestNumEdit::paintedAlignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(Qt::AlignLeft);
    QTest::newRow("right") << int(Qt::AlignRight);
    QTest::newRow("centre") << int(Qt::AlignHCenter);
}

// Measures the ink without paintedTextX(), on which the reference in compareInkWithText() depends.
// The tolerances leave room for the margin and the blank columns around a glyph.
void TestNumEdit::paintedAlignment()
{
    QFETCH(int, alignment);
    m_edit->SetDecimals(0);
    m_edit->SetAlignment(Qt::Alignment(alignment));
    m_edit->SetValue(1);
    showAndActivate();
    const QRect area = m_edit->contentsArea();
    const auto [left, right] = inkColumns(m_edit->grab().toImage(), area.adjusted(1, 1, -1, -1));
    QVERIFY(left <= right);
    if (alignment == Qt::AlignLeft)
        QVERIFY2(left - area.left() <= 5, qPrintable(QString::number(left - area.left())));
    else if (alignment == Qt::AlignRight)
        QVERIFY2(area.right() - right <= 5, qPrintable(QString::number(area.right() - right)));
    else
        QVERIFY(qAbs((left + right) / 2 - area.center().x()) <= 2);
}

void TestNumEdit::enteringShowsPlainTextSelected()
{
    m_edit->SetValue(1234.5);
    int entered = 0;
    // Set before the window is shown, so the count of 1 also proves that showing it with the focus
    // on the neighbour raises no entry.
    m_edit->OnEnter = [&](QObject *) { ++entered; };
    showAndActivate();
    QTest::keyClick(m_other, Qt::Key_Tab);
    QVERIFY(m_edit->hasFocus());
    QCOMPARE(entered, 1);
    QCOMPARE(m_edit->text(), QStringLiteral("1234,50"));
    QCOMPARE(m_edit->selectedText(), QStringLiteral("1234,50"));
}

// With the default two decimals, rewriting "2,345" or "0,125" on entry would lose a digit, so
// those texts must stay. "1.234,5" may become "1234,50" because both read as 1234.5.
void TestNumEdit::enteringNeverChangesTheValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("more decimals than the edit keeps") << "2,345"
                                                       << "2,345";
    QTest::newRow("an exact half") << "0,125"
                                   << "0,125";
    QTest::newRow("thousands separators go") << "1.234,5"
                                             << "1234,50";
}

void TestNumEdit::enteringNeverChangesTheValue()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    m_edit->setText(text);
    const long double before = m_edit->Value();
    showAndActivate();
    QTest::keyClick(m_other, Qt::Key_Tab);
    QVERIFY(m_edit->hasFocus());
    QCOMPARE(m_edit->text(), shown);
    QCOMPARE(double(m_edit->Value()), double(before));
}

void TestNumEdit::minusTogglesKeepingCaret()
{
    m_edit->SetDecimals(0);
    m_edit->SetValue(5);
    showAndActivate();
    m_edit->setFocus();
    // Entering selects the whole text, and a minus typed over a full selection replaces it.
    // Placing the caret drops the selection first.
    m_edit->setCursorPosition(1);
    QTest::keyClick(m_edit, Qt::Key_Minus);
    QCOMPARE(m_edit->text(), QStringLiteral("-5"));
    QCOMPARE(m_edit->cursorPosition(), 2);
    QTest::keyClick(m_edit, Qt::Key_Minus);
    QCOMPARE(m_edit->text(), QStringLiteral("5"));
    QCOMPARE(m_edit->cursorPosition(), 1);
    // A minus on zero is swallowed: the text stays and no beep sounds, so it differs from a
    // refused key.
    m_edit->SetValue(0);
    m_edit->setCursorPosition(1);
    QTest::keyClick(m_edit, Qt::Key_Minus);
    QCOMPARE(m_edit->text(), QStringLiteral("0"));
    QCOMPARE(m_seam->beeps(), 0);
}

void TestNumEdit::noSeparatorWithoutDecimals()
{
    m_edit->SetDecimals(0);
    showAndActivate();
    m_edit->setFocus();
    m_edit->setCursorPosition(int(m_edit->text().size()));
    QTest::keyClick(m_edit, Qt::Key_Comma);
    QTest::keyClick(m_edit, Qt::Key_Period);
    QCOMPARE(m_edit->text(), QStringLiteral("0"));
    QCOMPARE(m_seam->beeps(), 2);
}

void TestNumEdit::decimalsLimit()
{
    m_edit->SetValue(1.23);
    showAndActivate();
    m_edit->setFocus();
    // At the end both decimals are taken and the 5 is refused with a beep. With the caret before
    // the 3, the 9 overwrites it instead, and the beep count stays at 1.
    m_edit->setCursorPosition(4);
    QTest::keyClick(m_edit, Qt::Key_5);
    QCOMPARE(m_edit->text(), QStringLiteral("1,23"));
    QCOMPARE(m_seam->beeps(), 1);
    m_edit->setCursorPosition(3);
    QTest::keyClick(m_edit, Qt::Key_9);
    QCOMPARE(m_edit->text(), QStringLiteral("1,29"));
    QCOMPARE(m_seam->beeps(), 1);
}

void TestNumEdit::lettersRefusedPasteNot()
{
    showAndActivate();
    m_edit->setFocus();
    m_edit->selectAll();
    QTest::keyClicks(m_edit, QStringLiteral("1a2"));
    QCOMPARE(m_edit->text(), QStringLiteral("12"));
    QCOMPARE(m_seam->beeps(), 1);
    // Pasting skips the key filter, so letters can get into the text; reading the value then picks
    // out 7,5.
    QApplication::clipboard()->setText(QStringLiteral("R$ 7,5"));
    m_edit->selectAll();
    QTest::keyClick(m_edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_edit->text(), QStringLiteral("R$ 7,5"));
    QCOMPARE(double(m_edit->Value()), 7.5);
}

void TestNumEdit::rangeCheckedOnExit()
{
    m_edit->SetMinValue(1);
    m_edit->SetMaxValue(10);
    int outOfRange = 0;
    int exits = 0;
    m_edit->OnOutOfRange = [&](QObject *sender) {
        QCOMPARE(sender, m_edit);
        ++outOfRange;
    };
    m_edit->OnExit = [&](QObject *) { ++exits; };
    m_edit->SetValue(11);
    showAndActivate();
    m_edit->setFocus();
    // 11 is above the limit of 10: the handler runs, OnExit does not, and the focus comes back
    // with everything selected.
    m_other->setFocus();
    QCOMPARE(outOfRange, 1);
    QCOMPARE(exits, 0);
    QVERIFY(m_edit->hasFocus());
    QCOMPARE(m_edit->selectedText(), m_edit->text());

    // Without a handler a beep takes its place. The total of 1 also shows that the first attempt,
    // with a handler, was silent.
    m_edit->OnOutOfRange = {};
    m_other->setFocus();
    QCOMPARE(m_seam->beeps(), 1);
    QVERIFY(m_edit->hasFocus());

    // The text is still selected after the refused exit, so the 7 replaces it and the value is
    // back in range.
    QTest::keyClicks(m_edit, QStringLiteral("7"));
    m_other->setFocus();
    QVERIFY(m_other->hasFocus());
    QCOMPARE(exits, 1);

    // Both limits at zero switch the check off, so a million may leave.
    m_edit->SetMinValue(0);
    m_edit->SetMaxValue(0);
    m_edit->SetValue(1e6);
    m_edit->setFocus();
    m_other->setFocus();
    QVERIFY(m_other->hasFocus());
    QCOMPARE(exits, 2);
}

void TestNumEdit::clickFromOutsideSelectsAll()
{
    m_edit->SetValue(42);
    showAndActivate();
    QTest::mouseClick(m_edit, Qt::LeftButton, {}, m_edit->rect().center());
    QVERIFY(m_edit->hasFocus());
    QCOMPARE(m_edit->selectedText(), QStringLiteral("42,00"));
    // The edit already has the focus, so this click just places the caret and clears the
    // selection.
    QTest::mouseClick(m_edit, Qt::LeftButton, {}, m_edit->rect().center());
    QCOMPARE(m_edit->selectedText(), QString());
}

void TestNumEdit::decimalsPropertyRewritesText()
{
    m_edit->SetValue(3.14159L);
    QCOMPARE(m_edit->text(), QStringLiteral("3,14"));
    // The value lives in the text: SetValue() wrote "3,14", so more decimals give "3,1400" and not
    // "3,1416".
    m_edit->SetDecimals(4);
    QCOMPARE(m_edit->text(), QStringLiteral("3,1400"));
    // The name ends in a digit, yet a text equal to the object name must read as zero, not 1.
    m_edit->setText(m_edit->objectName());
    QCOMPARE(double(m_edit->Value()), 0.0);
}

QTEST_MAIN(TestNumEdit)
#include "tst_numedit.moc"
