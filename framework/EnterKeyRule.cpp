/*
 * Decides what Enter does from the control that has the focus, testing for a grid first, then for
 * a memo.
 */
#include "framework/EnterKeyRule.h"

#include "ui/DbGrid.h"
#include "ui/Form.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The grid whose cell editor may hold the focus counts as the grid.
kui::DbGrid *gridOf(QWidget *w)
{
    // The climb stops at the first window, so a grid in a window that owns this one is not taken.
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (auto *grid = qobject_cast<kui::DbGrid *>(w))
            return grid;
    return nullptr;
}

bool isMemo(const QWidget *w)
{
    return qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

} // namespace

void applyEnterKeyRule(kui::Form *form, QChar &key, bool memoExempt)
{
    if (key != QChar(13))
        return;
    QWidget *active = form->focusWidget();
    if (kui::DbGrid *grid = gridOf(active)) {
        // With 4 fields, column 1 goes to 2 and column 3 back to 0.
        const int next = grid->selectedIndex() == grid->fieldCount() - 1 ? 0 : grid->selectedIndex() + 1;
        grid->setSelectedIndex(next);
        return;
    }
    if (memoExempt && isMemo(active))
        return;
    // The null character tells the caller that the key is used up.
    key = QChar();
    form->selectNextControl();
}
