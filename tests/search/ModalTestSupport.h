#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs the user's part while a dialog is shown modally: once the dialog is up and active,
// act() runs; a dialog the test left open is then closed with Cancel, so a failed check
// never hangs the modal loop.
inline void whileShown(QDialog *dialog, const std::function<void()> &act)
{
    QPointer<QDialog> guard(dialog);
    QTimer::singleShot(0, dialog, [guard, act] {
        if (!guard || !guard->isVisible())
            return;
        QApplication::setActiveWindow(guard);
        if (!QTest::qWaitForWindowActive(guard))
            qWarning("dialog not active");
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
