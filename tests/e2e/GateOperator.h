#pragma once

#include "GateScenario.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <memory>

// What a gate operator does, step by step, for the end-to-end scenarios: each step is a key
// or a click sent through the X server, and each returns whether the screen reached the
// state it leads to.
class GateOperatorTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<GateScenario> m_gate;

    GateHost &host() { return m_gate->host(); }

    static bool textIs(const QJsonObject &w, const QString &text) { return w.value("text").toString() == text; }
    static QDateTime todayAt(int hour, int minute) { return QDateTime(QDate::currentDate(), QTime(hour, minute)); }

    // Insert on the list opens the detail screen on a new movement, the focus on the plate.
    bool newMovement();
    // A new movement of a fleet plate: the plate typed, Tab, and the fleet vehicle found.
    bool fleetArrival(const QString &plate, const QString &vehicle);
    // Ctrl+S stores and closes the detail screen; the list is active again.
    bool store();
    // A click opens the combo's list; Home, Down to the first item that starts with the
    // prefix and Enter choose it; true once the combo shows that item.
    bool choose(const QString &combo, const QString &prefix);
    // F3 on the field opens its lookup; the column, the operator and the case option are
    // chosen, the word typed and Enter searches. A single match is taken at once and fills
    // the field with its code; otherwise the grid lists the rows, and Esc closes the dialog.
    bool lookUp(const QString &field, const QString &column, const QString &operador, const QString &caseKey,
                const QString &word, int rows, const QString &code = {});
    // A message box with these words is shown; the key answers it.
    bool answer(const QString &words, const QString &key = QStringLiteral("Return"));
    // The file dialog is open: the path typed into its name box, Enter, and it goes.
    bool chooseFile(const QString &path);
    double movements(const QString &condition = QStringLiteral("1 = 1"),
                     const QList<std::pair<QString, kdb::Value>> &params = {});
    bool focusOn(const QString &field);
    // A view's rows as the grid shows them: the first column of each.
    QStringList listedPlates(const QString &view = QStringLiteral("grdPrincipalDBTableView1"));
    bool listShows(const QStringList &plates, const QString &view = QStringLiteral("grdPrincipalDBTableView1"));
    // A scenario over today's yard, the list open on its two pending movements.
    bool openOnTodaysYard(const QString &name);
    // Three movements of today: two pending, one gone out.
    void todaysYard();
    // The text a PDF file holds, as pdftotext reads it.
    static QString pdfText(const QString &path);
    // After each scenario: the evidence of a failure kept, the host and its display gone.
    void finishScenario();
};
