#pragma once

#include <QFocusEvent>

#include <functional>

class QObject;
class QWidget;

namespace kui {

// What the data-aware controls share: exit and enter handlers that run as the focus moves
// between controls of a window (not when the window merely loses activation), guarded.
namespace datacontrol {

bool isRealFocusChange(const QFocusEvent *event);

// Tells the user's moves between controls from a window losing and regaining activation
// (or a context menu opening): the focus that comes back to a control it never really
// left is no entry, while the first focus a window gives a control is.
class FocusState
{
public:
    // Whether this focus-in is an entry into the control.
    bool entering(const QFocusEvent *event);
    // Whether this focus-out is the user leaving the control.
    bool leaving(const QFocusEvent *event);

private:
    bool m_suspended = false;
};

// Runs the pending-text write and the exit handler as the focus leaves. When either fails
// the focus goes back to the control (its text selected), so a refused value keeps the
// user there; the error reaches the error handler, a silent abort nothing.
void leave(QWidget *control, const std::function<void()> &updateRecord, const std::function<void(QObject *)> &onExit);

} // namespace datacontrol
} // namespace kui
