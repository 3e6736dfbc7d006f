/*
 * Plays a gate operator's moves as keys and clicks and checks after them that the screen got where
 * it should. The steps reach the host through m_gate, which openOnTodaysYard() creates and
 * finishScenario() drops. A step that fails returns false at once and leaves the screen as it is,
 * so a scenario should stop there: later keys would land in the wrong window.
 */
#include "GateOperator.h"

#include <QJsonArray>
#include <QProcess>
#include <QtTest>

// The list must have the focus when this is called. Waiting for the plate field matters because
// callers type straight away, and early keys would be lost or land elsewhere.
bool GateOperatorTest::newMovement()
{
    host().key(QStringLiteral("Insert"));
    return host().waitForActive(QStringLiteral("F_PortariaDetalhe")) &&
           host().waitForFocus(QStringLiteral("edtPlacaVeiculo"));
}

// The vehicle's text is compared whole, so it has to be given just as the field shows it.
bool GateOperatorTest::fleetArrival(const QString &plate, const QString &vehicle)
{
    if (!newMovement())
        return false;
    host().type(plate);
    host().key(QStringLiteral("Tab"));
    return host().waitForWidget(QStringLiteral("edtVeiculo"), [&](const QJsonObject &w) { return textIs(w, vehicle); });
}

// The detail window being gone is not enough: until the list is active again, the next Insert has
// no window to go to. If storing is refused and the window stays, the first wait runs out.
bool GateOperatorTest::store()
{
    host().key(QStringLiteral("ctrl+s"));
    return host().waitForWindowGone(QStringLiteral("F_PortariaDetalhe")) &&
           host().waitForActive(QStringLiteral("F_Portaria"));
}

bool GateOperatorTest::choose(const QString &combo, const QString &prefix)
{
    // The items are read before the list opens, to turn the prefix into a number of key presses.
    // The first match wins if several items share the prefix.
    const QJsonArray items = host().widget(combo).value("items").toArray();
    qsizetype index = -1;
    for (qsizetype i = 0; i < items.size() && index < 0; ++i)
        if (items.at(i).toString().startsWith(prefix))
            index = i;
    if (index < 0) {
        qWarning("%s offers no item starting with %s", qPrintable(combo), qPrintable(prefix));
        return false;
    }
    // Without the wait for the popup, the keys below could reach the combo while it is still
    // closed.
    if (!host().click(combo) || !host().waitFor([](const QJsonObject &s) { return s.contains("popupWidget"); }))
        return false;
    // Home makes the count independent of the current choice: index 2 is Home, Down, Down, Return.
    host().key(QStringLiteral("Home"));
    for (qsizetype i = 0; i < index; ++i)
        host().key(QStringLiteral("Down"));
    host().key(QStringLiteral("Return"));
    const QString wanted = items.at(index).toString();
    return host().waitFor([](const QJsonObject &s) { return !s.contains("popupWidget"); }) &&
           host().waitForWidget(combo, [&](const QJsonObject &w) { return textIs(w, wanted); });
}

// The number of rows decides which ending is awaited. With 1 the dialog must close by itself and
// the field show the code; with another number the grid must list that many rows, and code is not
// used.
bool GateOperatorTest::lookUp(const QString &field, const QString &column, const QString &operador,
                              const QString &caseKey, const QString &word, int rows, const QString &code)
{
    if (!focusOn(field))
        return false;
    host().key(QStringLiteral("F3"));
    if (!host().waitForActive(QStringLiteral("F_PesquisaGlobal5")))
        return false;
    if (!choose(QStringLiteral("ComboBox1"), column) || !choose(QStringLiteral("ComboBox2"), operador)) {
        qWarning("the search panel's column or operator could not be chosen");
        return false;
    }
    host().key(caseKey);
    host().click(QStringLiteral("Word_Search"));
    // Selects what the box already holds, so that the typed word replaces it instead of being
    // added to it.
    host().key(QStringLiteral("ctrl+a"));
    host().type(word);
    host().key(QStringLiteral("Return"));
    if (rows == 1)
        return host().waitForWindowGone(QStringLiteral("F_PesquisaGlobal5")) &&
               host().waitForWidget(field, [&](const QJsonObject &w) { return textIs(w, code); });
    if (!host().waitForWidget(QStringLiteral("DBGrid1"),
                              [&](const QJsonObject &w) { return w.value("rows").toInt() == rows; }))
        return false;
    host().key(QStringLiteral("Escape"));
    return host().waitForWindowGone(QStringLiteral("F_PesquisaGlobal5"));
}

// Returns once the key is sent, without waiting for the box to close; the caller's next wait has
// to cover that.
bool GateOperatorTest::answer(const QString &words, const QString &key)
{
    if (!host().waitForMessage(words))
        return false;
    host().key(key);
    return true;
}

// Both names belong to Qt's own file dialog, so the host must not be showing the platform's native
// one.
bool GateOperatorTest::chooseFile(const QString &path)
{
    if (!host().waitForActive(QStringLiteral("QFileDialog")) || !host().waitForFocus(QStringLiteral("fileNameEdit")))
        return false;
    host().type(path);
    host().key(QStringLiteral("Return"));
    return host().waitForWindowGone(QStringLiteral("QFileDialog"));
}

// The condition becomes part of the SQL text, while values are bound through params. The count is
// read from the database, so it tests what was stored and not what the screen shows.
double GateOperatorTest::movements(const QString &condition, const QList<std::pair<QString, kdb::Value>> &params)
{
    return m_gate->count(QStringLiteral("select count(*) from kervo_pec.controle_veiculo where ") + condition, params);
}

bool GateOperatorTest::focusOn(const QString &field)
{
    // The click's result can be ignored: if the field is missing, the wait for its focus fails.
    host().click(field);
    return host().waitForFocus(field);
}

QStringList GateOperatorTest::listedPlates(const QString &view)
{
    QStringList plates;
    for (const QStringList &row : host().cells(view, 50))
        plates << row.value(0);
    return plates;
}

// waitFor() only sets the pace here: the condition ignores the state it is given and asks for the
// cells anew each round. Plates must match in number and order.
bool GateOperatorTest::listShows(const QStringList &plates, const QString &view)
{
    return host().waitFor([&](const QJsonObject &) { return listedPlates(view) == plates; });
}

// The movements go in before the host starts, so the list's first load finds them. CCC3333 has an
// exit time and is therefore not expected.
bool GateOperatorTest::openOnTodaysYard(const QString &name)
{
    m_gate = std::make_unique<GateScenario>(name);
    todaysYard();
    return m_gate->openGatehouse() && listShows({QStringLiteral("AAA1111"), QStringLiteral("BBB2222")});
}

void GateOperatorTest::todaysYard()
{
    TestEnterprise &db = m_gate->db();
    db.movement({.plate = QStringLiteral("AAA1111"),
                 .arrival = todayAt(6, 50),
                 .entry = todayAt(7, 0),
                 .kmArrival = 1000,
                 .createdBy = QStringLiteral("PORTARIA")});
    db.movement({.plate = QStringLiteral("BBB2222"),
                 .arrival = todayAt(7, 40),
                 .entry = todayAt(8, 0),
                 .createdBy = QStringLiteral("PORTARIA")});
    db.movement({.plate = QStringLiteral("CCC3333"),
                 .arrival = todayAt(5, 50),
                 .entry = todayAt(6, 0),
                 .exit = todayAt(7, 30),
                 .createdBy = QStringLiteral("PORTARIA")});
}
QString GateOperatorTest::pdfText(const QString &path)
{
    QProcess text;
    // The "-" sends the text to standard output instead of a file beside the PDF.
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!text.waitForFinished(30000))
        return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The evidence comes first, since the screenshot needs a running host. m_gate is empty when a
// scenario failed before creating it.
void GateOperatorTest::finishScenario()
{
    if (m_gate)
        m_gate->keepEvidenceOnFailure();
    m_gate.reset();
}
