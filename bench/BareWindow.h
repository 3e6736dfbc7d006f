#pragma once

#include "db/Query.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <QList>

namespace bench {

// Paints of a widget, counted.
struct PaintWatch : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the event loop until the watch has seen a paint (at most timeoutMs); false when none came.
inline bool waitForPaint(const PaintWatch &watch, int timeoutMs = 10000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (watch.paints == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return watch.paints > 0;
}

// The least any window can cost: a bare dialog with a plain table of the same rows and
// columns (the fields given by index; none: all of them), made, shown and painted, in
// seconds. It says how far a goal is from what the toolkit itself needs before a screen
// adds anything.
inline double bareWindowUntilPainted(const kdb::Query &rows, QList<int> fields = {})
{
    QElapsedTimer t;
    t.start();
    if (fields.isEmpty()) {
        for (int c = 0; c < rows.fieldCount(); ++c)
            fields << c;
    }
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    auto *table = new QTableView(&window);
    layout->addWidget(table);
    QStandardItemModel model(rows.recordCount(), int(fields.size()));
    for (int r = 0; r < rows.recordCount(); ++r)
        for (int c = 0; c < fields.size(); ++c)
            model.setItem(r, c, new QStandardItem(rows.cell(r, fields[c]).toString()));
    table->setModel(&model);
    window.resize(1000, 500);
    PaintWatch watch;
    table->viewport()->installEventFilter(&watch);
    window.show();
    waitForPaint(watch);
    return t.nsecsElapsed() / 1e9;
}

} // namespace bench
