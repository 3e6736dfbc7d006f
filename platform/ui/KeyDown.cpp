/*
 * Runs a control's key handler at most once per event: keyDown() stores the event's address and
 * the key left, which keyDownOnce() uses up instead of running it again.
 */
#include "ui/KeyDown.h"

#include "ui/Guard.h"

#include <QKeyEvent>
#include <QWidget>

namespace kui {

KeyDownHandler *KeyDownHandler::of(QWidget *control)
{
    auto *handler = dynamic_cast<KeyDownHandler *>(control);
    return handler && handler->onKeyDown ? handler : nullptr;
}

int KeyDownHandler::keyDown(QWidget *control, const QKeyEvent *event)
{
    int key = event->key();
    if (onKeyDown)
        guarded(control, [&] { onKeyDown(control, key, event->modifiers()); });
    m_ranFor = event;
    m_keyLeft = key;
    return key;
}

int KeyDownHandler::keyDownOnce(QWidget *control, const QKeyEvent *event)
{
    if (m_ranFor == event) {
        m_ranFor = nullptr;
        return m_keyLeft;
    }
    const int key = keyDown(control, event);
    // Dropped at once, since a later event may reuse the same address.
    m_ranFor = nullptr;
    return key;
}

} // namespace kui
