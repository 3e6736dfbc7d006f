#pragma once

#include "reports/TF_Preview.h"

#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>

// Runs the steps on the library's preview once it is up (its showing is modal), then closes
// it whatever they found. Call it just before the code that shows the preview.
inline void onPreview(QObject *context, const std::function<void(TF_Preview &preview)> &steps)
{
    QTimer::singleShot(0, context, [steps] {
        const auto close = qScopeGuard([] {
            if (F_Preview)
                F_Preview->close();
        });
        QVERIFY(F_Preview);
        QVERIFY(QTest::qWaitForWindowActive(F_Preview));
        steps(*F_Preview);
    });
}
