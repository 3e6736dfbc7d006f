#pragma once

#include "GatehouseDb.h"

#include "gatehouse/U_Portaria.h"
#include "gatehouse/U_PortariaDetalhe.h"

#include "db/Query.h"
#include "ui/DbTableView.h"
#include "ui/Form.h"
#include "ui/GridHeaderView.h"
#include "ui/testing/RecordingDialogSeam.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

// The gate of a small plant: companies 1 and 2 (1 current), the test user may work with
// both; movements, vehicles and drivers as each test states them. Screens are real forms on
// the offscreen platform; message boxes and the picture dialog go through a recording seam.
class PortariaFixture
{
public:
    PortariaFixture()
    {
        TestEnterprise &f = db.fixture();
        f.company(1, QStringLiteral("Frigorífico Sul"));
        f.company(2, QStringLiteral("Frigorífico Norte"));
        f.company(3, QStringLiteral("Curtume Oeste"));
        f.permit(f.user(), 1);
        f.permit(f.user(), 2);
        setCompany(1);
    }

    static QDateTime todayAt(int hour, int minute) { return QDateTime(QDate::currentDate(), QTime(hour, minute)); }

    static void run(const QString &sql, const QueryParams &params = {})
    {
        kdb::Query q;
        q.setSql(sql);
        for (const auto &[name, value] : params)
            q.setParam(name, value);
        q.execSql();
    }

    static void setCompany(double code)
    {
        run(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_EMPRESA(:e); END;"), {{QStringLiteral("e"), code}});
    }

    // "INSERT", "UPDATE" or "DELETE": 1 withholds the right.
    static void setRight(const char *right, int withheld)
    {
        run(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_NO_%1(:v); END;").arg(QString::fromLatin1(right)),
            {{QStringLiteral("v"), withheld}});
    }

    static kdb::Value scalar(const QString &sql, const QueryParams &params = {})
    {
        auto q = GatehouseDb::open({sql}, params);
        return q->isEmpty() ? kdb::Value() : q->field(0).value();
    }

    // The gatehouse list, shown: it has searched for today's pending arrivals.
    static kui::FormPtr<TF_Portaria> openList()
    {
        kui::FormPtr<TF_Portaria> list = kui::makeForm<TF_Portaria>();
        list->show();
        QApplication::setActiveWindow(list.get());
        if (!QTest::qWaitForWindowActive(list.get()))
            qWarning("the list is not active");
        return list;
    }

    // The plates listed, in the order listed.
    static QStringList plates(TF_Portaria &list)
    {
        QStringList out;
        kdb::Query &q = list.MainTable;
        const int column = q.fieldByName(QStringLiteral("PLACA_VEICULO")).index();
        for (int row = 0; row < q.recordCount(); ++row)
            out << q.cell(row, column).toString();
        return out;
    }

    // Runs the user's part while the detail screen is up (it is modal); a screen the part
    // left open is then hidden, so a failed check never hangs the modal loop.
    static void whileDetailShown(TF_Portaria &list, const std::function<void(TF_PortariaDetalhe &)> &act)
    {
        QPointer<TF_PortariaDetalhe> detail = list.F_PortariaDetalhe;
        QTimer::singleShot(0, detail, [detail, act] {
            if (!detail || !detail->isVisible()) {
                qWarning("the detail screen is not shown");
                return;
            }
            QApplication::setActiveWindow(detail);
            if (!QTest::qWaitForWindowActive(detail))
                qWarning("the detail screen is not active");
            act(*detail);
            if (detail && detail->isVisible())
                detail->hide();
        });
    }

    // What a user does in an edit: goes into it, replaces its text, leaves it with Tab.
    static void typeInto(QWidget *edit, const QString &text, bool leave = true)
    {
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
        if (leave)
            QTest::keyClick(edit, Qt::Key_Tab);
    }

    // A short-cut as the focused control receives it: one press with the modifiers held.
    static void press(QKeyCombination key)
    {
        QWidget *target = QApplication::focusWidget();
        const QString text = key.key() == Qt::Key_Escape ? QStringLiteral("\x1b") : QString();
        QKeyEvent down(QEvent::KeyPress, key.key(), key.keyboardModifiers(), text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key.key(), key.keyboardModifiers(), text);
        QApplication::sendEvent(target, &up);
    }

    static void clickTitle(kui::QueryView *grid, int column)
    {
        kui::GridHeaderView *titles = grid->titles();
        const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                        titles->height() / 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
    }

    GatehouseDb db;
    kui::RecordingDialogSeam seam;
};
