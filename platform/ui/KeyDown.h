#pragma once

#include <QtGlobal>
#include <qnamespace.h>

#include <functional>

class QKeyEvent;
class QObject;
class QWidget;

namespace kui {

// A control's key-down handler. The key goes down on the control before it becomes a
// character: a form that previews key presses runs this handler first (KeyDownHandler::of)
// and applies its own rule to what is left, and the control then does not run it again
// for the same key.
class KeyDownHandler
{
public:
    virtual ~KeyDownHandler() = default;

    // Sees the key first; setting key to 0 consumes it. May throw (a silent abort included).
    std::function<void(QObject *sender, int &key, Qt::KeyboardModifiers modifiers)> onKeyDown;

    // The control's handler, if it has one.
    static KeyDownHandler *of(QWidget *control);

    // Runs the handler for the event (guarded) and remembers that it ran; the key left.
    int keyDown(QWidget *control, const QKeyEvent *event);
    // Called as the control receives the event: the key left, the handler run unless the
    // form ran it already for this very event.
    int keyDownOnce(QWidget *control, const QKeyEvent *event);
    // The form kept the event from the control: nothing is remembered for it.
    void forget() { m_ranFor = nullptr; }

private:
    const QKeyEvent *m_ranFor = nullptr;
    int m_keyLeft = 0;
};

} // namespace kui
