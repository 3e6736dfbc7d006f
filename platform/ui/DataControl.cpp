/*
 * Separates focus moves between controls from window activation and popups, and runs the write and
 * exit handler for a real leave. leaving() records a suspended focus, and the next entering() uses
 * it up.
 */
#include "ui/DataControl.h"

#include "ui/Guard.h"

#include <QLineEdit>
#include <QWidget>

namespace kui::datacontrol {

bool isRealFocusChange(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

bool FocusState::entering(const QFocusEvent *event)
{
    const bool resumed = m_suspended && !isRealFocusChange(event);
    m_suspended = false;
    return !resumed;
}

bool FocusState::leaving(const QFocusEvent *event)
{
    m_suspended = !isRealFocusChange(event);
    return !m_suspended;
}

void leave(QWidget *control, const std::function<void()> &updateRecord, const std::function<void(QObject *)> &onExit)
{
    guarded(control, [&] {
        // A failed write skips onExit. The focus is restored before the rethrow, so guarded still
        // receives the error.
        try {
            updateRecord();
            if (onExit)
                onExit(control);
        } catch (...) {
            if (auto *edit = qobject_cast<QLineEdit *>(control))
                edit->selectAll();
            control->setFocus(Qt::OtherFocusReason);
            throw;
        }
    });
}

} // namespace kui::datacontrol
