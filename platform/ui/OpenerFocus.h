#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace kui {

// For the life of a modal window: the window that was active when it opened takes the keys
// again when it closes. A window manager may otherwise leave no window active after a modal
// one closed, and the operator's next key would go nowhere.
class OpenerFocus
{
public:
    OpenerFocus() : m_opener(QApplication::activeWindow()) {}
    ~OpenerFocus()
    {
        if (m_opener && m_opener->isVisible()) {
            m_opener->activateWindow();
            m_opener->raise();
        }
    }
    OpenerFocus(const OpenerFocus &) = delete;
    OpenerFocus &operator=(const OpenerFocus &) = delete;

private:
    QPointer<QWidget> m_opener;
};

} // namespace kui
