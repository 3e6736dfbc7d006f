/*
 * Edits a date or date-time as masked text, which is the only place the value is kept. Reading
 * parses the text each time, and a real loss of focus parses it once more, so an impossible date
 * throws and holds the focus. Keys and the now key both ask beginTyping() before the text changes.
 */
#include "ui/DateTimeEdit.h"

#include "ui/DataControl.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"

#include "db/Value.h"

#include <QKeyEvent>

namespace kui {

DateTimeEdit::DateTimeEdit(QWidget *parent) : DateTimeEdit(Kind::Date, parent) {}

DateTimeEdit::DateTimeEdit(Kind kind, QWidget *parent) : QLineEdit(parent)
{
    setKind(kind);
}

void DateTimeEdit::setKind(Kind kind)
{
    m_kind = kind;
    setInputMask(kind == Kind::Date ? QStringLiteral("00/00/0000;_") : QStringLiteral("00/00/0000 00:00;_"));
}

bool DateTimeEdit::isBlank() const
{
    // The mask's separators are part of the text even when nothing is typed, so only a digit
    // counts as input.
    for (const QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

QDateTime DateTimeEdit::dateTime() const
{
    if (isBlank())
        return {};
    QString t = text().trimmed();
    // A date-time without its time is the start of the day.
    if (m_kind == Kind::DateTime && t.size() > 10 && t.mid(10).remove(QLatin1Char(':')).trimmed().isEmpty())
        t.truncate(10);
    return kdb::parseShortDateTime(t).toQDateTime();
}

void DateTimeEdit::setDateTime(const QDateTime &value)
{
    if (!value.isValid()) {
        clear();
        return;
    }
    setText(textOf(value));
}

QString DateTimeEdit::textOf(const QDateTime &value) const
{
    return value.toString(m_kind == Kind::Date ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy HH:mm"));
}

void DateTimeEdit::commit()
{
    // The value is dropped; the call is made for the exception it throws on a bad date.
    dateTime();
}

bool DateTimeEdit::fillNow()
{
    if (!m_now)
        return false;
    if (isReadOnly()) {
        kui::beep();
        return false;
    }
    // A record that may not change refuses with its own beep.
    if (!beginTyping())
        return false;
    const QDateTime now = m_now();
    if (!now.isValid())
        return false;
    setText(textOf(now));
    // Typed, as far as the record and the screen can tell.
    emit textEdited(text());
    return true;
}

void DateTimeEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = keyDownOnce(this, event);
    if (key == 0)
        return;
    if (key == Qt::Key_F5 && m_now && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        fillNow();
        return;
    }
    const bool typing = !event->text().isEmpty() && (event->text()[0].isPrint() || key == Qt::Key_Backspace) &&
                        !(event->modifiers() & Qt::ControlModifier);
    // Delete is tested by key because it carries no printable text. A refusal swallows the key
    // before the line edit sees it.
    if ((typing || key == Qt::Key_Delete) && !isReadOnly() && !beginTyping())
        return;
    QLineEdit::keyPressEvent(event);
}

void DateTimeEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (m_focus.leaving(event))
        datacontrol::leave(
            this, [this] { commit(); }, onExit);
}

} // namespace kui
