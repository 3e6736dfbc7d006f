#include "ui/PopupMenu.h"

#include "ui/Look.h"

#include <QPointer>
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

void PopupMenu::attachTo(QWidget *widget)
{
    m_attachedTo = widget;
    widget->setProperty(menuProperty, QVariant::fromValue(QPointer<PopupMenu>(this)));
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint &pos) { popup(widget->mapToGlobal(pos)); });
}

PopupMenu *PopupMenu::of(const QWidget *widget)
{
    const QVariant v = widget->property(menuProperty);
    return v.isValid() ? v.value<QPointer<PopupMenu>>().data() : nullptr;
}

QAction *PopupMenu::itemForKey(const QKeySequence &key) const
{
    return findIn(this, key);
}

} // namespace kui
