#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

// Runs the user's part while a dialog is shown modally: once the dialog is up and active,
// act() runs; a dialog the test left open is then closed with Cancel, so a failed check
// never hangs the modal loop. A dialog that closes itself as it appears (a search that
// finds one row confirms it) leaves nothing to do.
inline void whileShown(QDialog *dialog, const std::function<void()> &act)
{
    QPointer<QDialog> guard(dialog);
    QTimer::singleShot(0, dialog, [guard, act] {
        const auto closed = [&guard] { return !guard || !guard->isVisible(); };
        if (closed())
            return;
        QApplication::setActiveWindow(guard);
        // As qWaitForWindowActive waits, but no longer than the dialog stays.
        const auto active = [&guard] { return guard->windowHandle() && guard->windowHandle()->isActive(); };
        if (!QTest::qWaitFor([&] { return closed() || active(); }))
            qWarning("dialog not active");
        if (closed())
            return;
        act();
        if (guard && guard->isVisible())
            guard->done(2);
    });
}

#include "ui/GridHeaderView.h"
#include "ui/QueryView.h"

// A click on a grid's column title, as the mouse does it.
inline void clickTitle(kui::QueryView *grid, int column)
{
    kui::GridHeaderView *titles = grid->titles();
    const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2, titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
}

// Types text key by key, accented letters included (keyClicks takes plain ASCII only).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
}
