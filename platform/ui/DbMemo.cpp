/*
 * Binds a multi-line text box to a field. Typing and pasting first check the room left, then ask
 * the link to begin editing; the changed text stays pending until updateRecord() writes it, on
 * leaving or at the link's request.
 */
#include "ui/DbMemo.h"

#include "ui/DataControl.h"
#include "ui/FieldLink.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"

#include <QKeyEvent>
#include <QMimeData>

namespace kui {

DbMemo::DbMemo(QWidget *parent) : QPlainTextEdit(parent), FieldBound(new FieldLink(this))
{
    setTabChangesFocus(true);
    m_link->onDataChanged = [this](bool keepPending) { load(keepPending); };
    m_link->onUpdateRecord = [this] { updateRecord(); };
    // textChanged also fires when load() sets the text, so m_loading tells the two apart.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_pending = true;
    });
}

void DbMemo::load(bool keepPending)
{
    if (keepPending && m_pending)
        return;
    m_loading = true;
    QString text = m_link->value().toString();
    // toPlainText() separates lines with a bare \n; unconverted, the comparison below would always
    // differ and each load would reset the caret.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text != toPlainText())
        setPlainText(text);
    m_loading = false;
    m_pending = false;
}

void DbMemo::updateRecord()
{
    if (!m_pending)
        return;
    m_link->write(kdb::Value(toPlainText()));
    m_pending = false;
}

// Characters that may still be added, with the selection about to be replaced.
int DbMemo::room() const
{
    if (m_maxLength <= 0)
        return INT_MAX;
    // With a limit of 10, 8 characters and 3 of them selected, 5 may come in. A loaded text longer
    // than the limit makes this negative.
    return m_maxLength - int(toPlainText().size()) + int(textCursor().selectedText().size());
}

void DbMemo::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = enter ? QStringLiteral("\n") : event->text();
    const bool inserts =
        !typed.isEmpty() && (typed[0].isPrint() || enter) && !(event->modifiers() & Qt::ControlModifier);
    const bool deletes =
        event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete || event->matches(QKeySequence::Cut);
    if (!isReadOnly() && (inserts || deletes)) {
        // Tested before beginTyping(), so a key without room does not start an edit.
        if (inserts && room() < 1)
            return;
        if (!m_link->beginTyping())
            return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DbMemo::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source->hasText() || !m_link->beginTyping())
        return;
    // left() with a negative count returns the whole string, hence the max.
    textCursor().insertText(source->text().left(std::max(0, room())));
}

void DbMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (m_focus.leaving(event))
        datacontrol::leave(
            this, [this] { updateRecord(); }, onExit);
}

} // namespace kui
