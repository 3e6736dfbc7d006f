#include "ui/PopupMenu.h"

#include "ui/Look.h"

#include <QKeyEvent>
#include <QVariant>

namespace kui {

namespace {

const char *const menuProperty = "kui_popupMenu";

// The keypad's Enter is the same key as Return for a short-cut.
QKeyCombination normalized(QKeyCombination k)
{
    Qt::Key key = k.key() == Qt::Key_Enter ? Qt::Key_Return : k.key();
    return QKeyCombination(k.keyboardModifiers() & ~Qt::KeypadModifier, key);
}

bool matches(const QKeySequence &shortcut, const QKeySequence &key)
{
    return shortcut.count() == 1 && key.count() == 1 && normalized(shortcut[0]) == normalized(key[0]);
}

QAction *findIn(const QMenu *menu, const QKeySequence &key)
{
    for (QAction *a : menu->actions()) {
        if (!a->isVisible() || !a->isEnabled())
            continue;
        if (a->menu()) {
            if (QAction *inner = findIn(a->menu(), key))
                return inner;
        } else if (matches(a->shortcut(), key)) {
            return a;
        }
    }
    return nullptr;
}

} // namespace

PopupMenu::PopupMenu(QWidget *parent) : QMenu(parent)
{
    setFont(look::formFont());
}

QAction *PopupMenu::addItem(const QString &objectName, const QString &caption, const QKeySequence &shortcut)
{
    QAction *a = addAction(caption);
    a->setObjectName(objectName);
    // Shown in the menu; Form does the routing, so Qt must not take the key itself.
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WidgetShortcut);
    return a;
}

QAction *PopupMenu::addSeparatorItem(const QString &objectName)
{
    QAction *a = addSeparator();
    a->setObjectName(objectName);
    return a;
}

// The property holds a plain QObject pointer, a type of Qt's own, cleared when the menu goes:
// a type of the library's (such as QPointer<PopupMenu>) would stay in Qt's type registry
// after the host unloads the library, and break the next load in the same process.
void PopupMenu::attachTo(QWidget *widget)
{
    widget->setProperty(menuProperty, QVariant::fromValue<QObject *>(this));
    connect(this, &QObject::destroyed, widget, [widget, menu = static_cast<QObject *>(this)] {
        if (widget->property(menuProperty).value<QObject *>() == menu)
            widget->setProperty(menuProperty, QVariant());
    });
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this, [this, widget](const QPoint &pos) {
        // A disabled control's right click arrives at its parents: the control's own menu
        // shows, disabled with it, never a parent's.
        for (QWidget *w = widget->childAt(pos); w && w != widget; w = w->parentWidget()) {
            if (PopupMenu *own = of(w)) {
                if (w->isEnabled())
                    own->popup(widget->mapToGlobal(pos));
                else
                    own->popupDisabled(widget->mapToGlobal(pos));
                return;
            }
        }
        popup(widget->mapToGlobal(pos));
    });
}

void PopupMenu::popupDisabled(const QPoint &at)
{
    QList<QAction *> disabled;
    for (QAction *a : actions()) {
        if (a->isEnabled()) {
            a->setEnabled(false);
            disabled << a;
        }
    }
    connect(
        this, &QMenu::aboutToHide, this,
        [disabled] {
            for (QAction *a : disabled)
                a->setEnabled(true);
        },
        Qt::SingleShotConnection);
    popup(at);
}

void PopupMenu::keyPressEvent(QKeyEvent *event)
{
    // The keys that move through the menu, choose the highlighted item or close it keep
    // that meaning.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: QMenu::keyPressEvent(event); return;
    default: break;
    }
    if (QAction *item = itemForKey(QKeySequence(event->keyCombination()))) {
        close();
        item->trigger();
        return;
    }
    QMenu::keyPressEvent(event);
}

PopupMenu *PopupMenu::of(const QWidget *widget)
{
    return static_cast<PopupMenu *>(widget->property(menuProperty).value<QObject *>());
}

QAction *PopupMenu::itemForKey(const QKeySequence &key) const
{
    return findIn(this, key);
}

} // namespace kui
