#pragma once

#include <QKeySequence>
#include <QMenu>

namespace kui {

// A popup menu whose items carry keyboard short-cuts. Attached to a form or a control, it
// opens on a right click there, and its short-cuts act while the focus is on that widget
// or inside it: a key press is offered to the menu of the focused control first, then to
// those of its parents, ending with the form's (Form routes the keys).
class PopupMenu : public QMenu
{
    Q_OBJECT

public:
    explicit PopupMenu(QWidget *parent = nullptr);

    // An item with a caption and a short-cut (none when empty).
    QAction *addItem(const QString &objectName, const QString &caption, const QKeySequence &shortcut = {});
    QAction *addSeparatorItem(const QString &objectName);

    // The widget whose right click shows the menu and whose keys it serves.
    void attachTo(QWidget *widget);
    static PopupMenu *of(const QWidget *widget);

    // The enabled, visible item whose short-cut is the key, or nullptr.
    QAction *itemForKey(const QKeySequence &key) const;

protected:
    // While the menu is open its own items' short-cuts choose them.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Shows the menu with every item disabled, as they were again once it closes.
    void popupDisabled(const QPoint &at);
};

} // namespace kui
