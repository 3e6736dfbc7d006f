// Preloaded into a Qt Widgets program (LD_PRELOAD), it ends the program as soon as the widget
// named in KERVO_EXIT_ON_PAINT (or the viewport of a view of that name, once the view has
// rows) has painted, so that the time from starting the program to that paint can be measured
// from outside. It prints nothing and touches nothing else.
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

class PaintExit : public QObject
{
public:
    explicit PaintExit(QString name) : QObject(qApp), m_name(std::move(name)) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_done || !watched->isWidgetType())
            return false;
        QObject *parent = watched->parent();
        if (watched->objectName() != m_name && !(parent && parent->objectName() == m_name))
            return false;
        // A view counts once it paints rows, not while it is still empty.
        auto *view = qobject_cast<QAbstractItemView *>(watched->objectName() == m_name ? watched : parent);
        if (view && (!view->model() || view->model()->rowCount() == 0))
            return false;
        m_done = true;
        // Once this paint is through.
        QTimer::singleShot(0, [] {
            std::fflush(stdout);
            _exit(0);
        });
        return false;
    }

private:
    QString m_name;
    bool m_done = false;
};

void install()
{
    const QString name = qEnvironmentVariable("KERVO_EXIT_ON_PAINT");
    if (!name.isEmpty())
        qApp->installEventFilter(new PaintExit(name));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
