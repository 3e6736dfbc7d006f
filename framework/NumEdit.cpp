/*
 * Connects the rules in numedit to a Qt line edit. A key press becomes a character, passes
 * OnKeyPress and then the filter, which refuses it, hands it to QLineEdit or supplies a new text.
 * The text is the only store of the value: each reading parses it and each setter writes it again.
 * Gaining the focus rewrites it for editing, losing the focus checks the range, and painting
 * without focus shows a formatted copy that is not stored.
 */
#include "framework/NumEdit.h"

#include "framework/NumEditRules.h"

#include "format/FormatSettings.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

QChar decimalSeparator()
{
    return kui::formatSettings().decimalSeparator;
}

// The character a key press types, as the filter sees it; null for keys that type none.
QChar typedCharacter(const QKeyEvent *event)
{
    // Tested before Ctrl, so Ctrl+Backspace also counts as a backspace.
    if (event->key() == Qt::Key_Backspace)
        return QChar(numedit::backspace);
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_C: return QChar(numedit::ctrlC);
        case Qt::Key_V: return QChar(numedit::ctrlV);
        case Qt::Key_X: return QChar(numedit::ctrlX);
        default: return {};
        }
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QChar(13);
    if (event->key() == Qt::Key_Escape)
        return QChar(27);
    const QString text = event->text();
    // Arrows, Delete and the like give null here, and keyPressEvent leaves them to QLineEdit.
    return text.size() == 1 && text[0].isPrint() ? text[0] : QChar();
}

} // namespace

TNumEdit::TNumEdit(QWidget *parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
}

long double TNumEdit::Value() const
{
    // Without this test the digits in the name would be read as a number: a control named Edit1
    // would have the value 1.
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    return numedit::textToValue(text(), decimalSeparator());
}

void TNumEdit::SetValue(long double value)
{
    // Digits beyond FDecimals are lost here: with 2 decimals, 1.239 is stored as 1.24 and Value()
    // returns that.
    setText(numedit::formatFixed(value, FDecimals, decimalSeparator()));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::SetAlignment(Qt::Alignment alignment)
{
    // Only the horizontal part is kept, since the text is centred vertically in any case.
    FAlignment = alignment & Qt::AlignHorizontal_Mask;
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

void TNumEdit::SetDecimals(quint8 decimals)
{
    // Must be read before the text is rewritten. Going from 2 decimals to 0 drops the fraction for
    // good.
    const long double value = Value();
    FDecimals = decimals;
    setText(numedit::formatFixed(value, FDecimals, decimalSeparator()));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::SetShowSeparator(bool on)
{
    FShowSeparator = on;
    update();
}

QString TNumEdit::formattedText() const
{
    const QChar sep = decimalSeparator();
    if (FShowSeparator)
        return numedit::formatNumber(Value(), FDecimals, sep, kui::formatSettings().thousandSeparator);
    return numedit::formatFixed(Value(), FDecimals, sep);
}

bool TNumEdit::CheckRange()
{
    return numedit::inRange(Value(), FMinValue, FMaxValue);
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    QChar key = typedCharacter(event);
    if (key.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The handler gets the character by reference: it can put another in its place, which the
    // filter then judges, or clear it to stop the key.
    if (OnKeyPress)
        kui::guarded(this, [&] { OnKeyPress(this, key); });
    if (!key.isNull())
        filterKey(event, key);
}

void TNumEdit::filterKey(QKeyEvent *event, QChar key)
{
    // selectionStart() is -1 when nothing is selected; the cursor position then stands for an
    // empty selection.
    numedit::EditState state{text(), selectionStart() >= 0 ? selectionStart() : cursorPosition(),
                             int(selectedText().size())};
    const numedit::KeyResult r = numedit::applyKey(state, key, FDecimals, decimalSeparator());
    if (r.refused || (!r.passToEdit && !fitsWidth(r.state.text))) {
        kui::beep();
        return;
    }
    if (r.passToEdit) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // setText moves the cursor to the end, so the position worked out by the rules is restored
    // afterwards.
    setText(r.state.text);
    if (r.state.selLength > 0)
        setSelection(r.state.selStart, r.state.selLength);
    else
        setCursorPosition(r.state.selStart);
}

// The control shows its whole text: a key that would push it past the visible width is
// refused, as the edit does not scroll.
bool TNumEdit::fitsWidth(const QString &candidate) const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    return fontMetrics().horizontalAdvance(candidate) <= r.width() - 4;
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    if (!m_focus.entering(event)) {
        QLineEdit::focusInEvent(event);
        return;
    }
    // A text that is still the control's name turns into a zero here, and a value with more
    // decimals than FDecimals keeps them while it is edited.
    setText(numedit::plainTextKeeping(Value(), FDecimals, decimalSeparator()));
    QLineEdit::focusInEvent(event);
    if (OnEnter)
        kui::guarded(this, [&] { OnEnter(this); });
    selectAll();
    // On a click the focus arrives before the mouse press, which would then clear the selection;
    // the flag lets mousePressEvent select all once more.
    m_clickedIn = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!m_focus.leaving(event))
        return;
    if (CheckRange()) {
        update();
        if (OnExit)
            kui::guarded(this, [&] { OnExit(this); });
        return;
    }
    // OnExit does not run on this path, and the focus comes back even if the handler has corrected
    // the value. The reason given to setFocus is not a mouse one, so m_clickedIn stays off.
    if (OnOutOfRange)
        kui::guarded(this, [&] { OnOutOfRange(this); });
    else
        kui::beep();
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (m_clickedIn && event->button() == Qt::LeftButton)
        selectAll();
    m_clickedIn = false;
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    // With the focus QLineEdit paints its own text, cursor and selection; without it the formatted
    // value is painted instead.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    paintValue();
}

void TNumEdit::paintValue()
{
    QPainter p(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, this);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QString text = formattedText();
    const QFontMetrics fm = fontMetrics();
    // The margin the edit keeps on its own, so the text does not move when focus comes.
    const int margin = 2;
    const int x = numedit::paintedTextX(FAlignment, r.left(), r.left() + r.width(), fm.horizontalAdvance(text), margin);
    // The added 1 rounds an odd remainder up: a height of 20 and a font height of 15 give an
    // offset of 3. drawText expects the baseline, hence the ascent added below.
    const int y = r.top() + (r.height() - fm.height() + 1) / 2;
    p.setClipRect(r);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(x, y + fm.ascent(), text);
}
