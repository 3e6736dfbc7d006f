// The one-step exit driven by keys: the exit, odometer and expected return stored and nothing
// else changed; every refusal storing nothing; F5 filling in the server's time in each
// date-time field of the gatehouse; the detail screen offering the exit of a plate pending
// elsewhere; F8 on the list with its message line.
#include "PortariaFixture.h"

#include "gatehouse/QuickExit.h"

#include "boundary/U_KERVO.h"
#include "ui/DbDateTimeEdit.h"
#include "ui/DbEdit.h"
#include "ui/DbLabel.h"
#include "ui/MessageBoxes.h"
#include "ui/SpeedButton.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QTabBar>
#include <QtTest>

namespace {

// Compared whole with the text of the last message box, so a change of wording in the dialog has
// to be repeated here.
const QString kEarly = QStringLiteral("Atenção! Data de Saída não pode ser menor que a Data de Entrada.");
const QString kOdometer = QStringLiteral("Atenção! Km de Saída não pode ser menor que o Km de Chegada.");

// The one-step exit is made inside the call that shows it: act runs once it is up and
// active; a dialog act left open is then closed, so a failed check never hangs its modal loop.
void whenQuickExitShown(const std::function<void(TF_SaidaRapida &)> &act)
{
    // Without a parent, the timer frees itself on both ways out: when the deadline passes and when
    // the dialog is found. Callers arm it before the call that shows the dialog, since that call
    // does not return until the dialog closes. What act captures by reference has to live until
    // then.
    auto *poll = new QTimer;
    poll->setInterval(5);
    const QDeadlineTimer deadline(10000);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, deadline] {
        // The cast gives null while there is no modal window or another kind of dialog is on top,
        // so polling simply goes on until the one-step exit itself is the active modal window.
        auto *dialog = qobject_cast<TF_SaidaRapida *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (deadline.hasExpired()) {
                // Only a warning, since a timer callback cannot end the test function. act has not
                // run, so the values it would have set keep their initial state and the caller's
                // checks on them fail.
                qWarning("the one-step exit was not shown");
                poll->deleteLater();
                poll->stop();
            }
            return;
        }
        // Stopped before act runs: act types keys and may process events, and another tick in the
        // meantime would run it a second time on the same dialog.
        poll->stop();
        poll->deleteLater();
        // act may close the dialog, and its owner may destroy it, before control comes back here.
        // The guarded pointer turns null in that case, so the check below does not touch a deleted
        // object.
        QPointer<TF_SaidaRapida> guard(dialog);
        // Key presses and hasFocus() depend on an active window, so activation is asked for and
        // waited for before act begins.
        QApplication::setActiveWindow(dialog);
        if (!QTest::qWaitForWindowActive(dialog))
            qWarning("the one-step exit is not active");
        act(*dialog);
        if (guard && guard->isVisible())
            guard->close();
    });
    poll->start();
}

// Every column as read, dates to the millisecond.
QStringList rowOf(qint64 key, const QStringList &columns)
{
    auto q = GatehouseDb::open({QStringLiteral("select %1 from kervo_pec.controle_veiculo"
                                               " where sequencial_controle_veiculo = :k")
                                    .arg(columns.join(QLatin1String(", ")))},
                               {{QStringLiteral("k"), key}});
    QStringList out;
    if (q->isEmpty())
        return out;
    for (int i = 0; i < q->fieldCount(); ++i) {
        const kdb::Value v = q->field(i).value();
        // Seconds and milliseconds are kept so that a date rewritten from its on-screen text,
        // which stops at the minute, shows up as a change: 00:01:37 would come back as 00:01:00.
        out << (v.kind() == kdb::Value::Kind::DateTime
                    ? v.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz"))
                    : v.toString());
    }
    return out;
}

// The format of the screens and messages. Seconds are cut off, not rounded: an entry at 00:01:37
// reads 00:01.
QString minuteText(const QDateTime &at)
{
    return at.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// Read from the server and not from this machine, so it follows setClockOffset(), which the F5
// test relies on.
QDateTime serverNow()
{
    return DataHoraServidor().toQDateTime();
}

} // namespace

class TestQuickExit : public QObject
{
    Q_OBJECT

    std::unique_ptr<PortariaFixture> m_gate;

    // Valid only between init() and cleanup(), as the fixture is made anew for each test and each
    // data row.
    TestEnterprise &db() { return m_gate->db.fixture(); }
    kui::RecordingDialogSeam &seam() { return m_gate->seam; }

    // A fleet lorry pending since 00:01:37 today (so that the exit now is after it), with
    // everything a movement holds.
    qint64 pendingLorry()
    {
        // Arrival at 00:00:12 and entry at 00:01:37 carry seconds on purpose of the comparison:
        // storing them again at minute precision would change what rowOf() returns.
        const QDateTime arrival = PortariaFixture::todayAt(0, 0).addSecs(12);
        // Vehicle 10 and driver 501 are the ones init() registers. The arrival odometer of 1200 is
        // the lower limit for the exit: 1250.5 is accepted and 900 refused.
        return db().movement({.plate = QStringLiteral("ABC1234"),
                              .tractorPlate = QStringLiteral("CAV 0001"),
                              .vehicle = 10,
                              .arrival = arrival,
                              .entry = PortariaFixture::todayAt(0, 1).addSecs(37),
                              .kmArrival = 1200,
                              .driverCode = 501,
                              .driverName = QStringLiteral("JOÃO DA SILVA"),
                              .destination = QStringLiteral("PORTO"),
                              .reason = QStringLiteral("Carga de couro"),
                              .createdAt = arrival,
                              .createdBy = QStringLiteral("PORTARIA01")});
    }

private slots:
    void initTestCase() { KERVO_REQUIRE_TEST_DATABASE(); }
    void init()
    {
        m_gate = std::make_unique<PortariaFixture>();
        db().vehicle({.code = 10, .plate = QStringLiteral("ABC1234"), .type = QStringLiteral("CARRETA")});
        db().vehicle({.code = 11, .plate = QStringLiteral("INA0001"), .active = false});
        db().driver({.code = 501, .name = QStringLiteral("JOÃO DA SILVA")});
    }
    void cleanup()
    {
        // The clock is put back here and not at the end of the test, because a failed check
        // returns from the test early. It has to come before the reset, as db() goes through the
        // fixture.
        db().setClockOffset(0);
        m_gate.reset();
    }

    // The odometer and the expected return typed, Enter in the odometer: the exit (the
    // server's time it was preset to), the odometer and the return are stored, every other
    // column as it was, and the message line names the plate and the exit.
    void storesTheExitAndLeavesTheRestAsItWas()
    {
        const qint64 key = pendingLorry();
        // The columns an exit has no business changing. They are read before and after and
        // compared as a whole; the three that do change are read separately below.
        const QStringList kept{
            QStringLiteral("PLACA_VEICULO"),  QStringLiteral("PLACA_CAVALO"),     QStringLiteral("CODIGO_VEICULO"),
            QStringLiteral("DATA_CHEGADA"),   QStringLiteral("KM_CHEGADA"),       QStringLiteral("DATA_ENTRADA"),
            QStringLiteral("MOTORISTA"),      QStringLiteral("CODIGO_MOTORISTA"), QStringLiteral("DESTINO"),
            QStringLiteral("MOTIVO"),         QStringLiteral("CODIGO_EMPRESA"),   QStringLiteral("DATA_CRIACAO"),
            QStringLiteral("USUARIO_CRIACAO")};
        const QStringList before = rowOf(key, kept);
        // Taken before the dialog opens, to have a server time against which the stored exit can
        // be measured.
        const QDateTime opened = serverNow();
        // Collected while the dialog is up and checked after it has closed: a failed QCOMPARE
        // inside the callback would return from the callback alone and let the test go on.
        QString shownPlates, shownDriver, shownEntry, presetExit;
        bool odometerFocused = false, returnShown = false;
        whenQuickExitShown([&](TF_SaidaRapida &d) {
            shownPlates = d.txtPlacaVeiculo->text() + QLatin1Char('/') + d.txtPlacaCavalo->text();
            shownDriver = d.txtMotorista->text();
            shownEntry = d.txtDataEntrada->text();
            presetExit = d.edtDataSaida->text();
            odometerFocused = d.edtKmSaida->hasFocus();
            returnShown = d.edtPrevisaoRetorno->isVisible();
            // Typed as bare digits, day first, with 1730 as the time; the row is expected to hold
            // 17:30:00.000 two days from now.
            PortariaFixture::typeInto(d.edtPrevisaoRetorno,
                                      QDate::currentDate().addDays(2).toString(QStringLiteral("ddMMyyyy")) + "1730");
            // Brazilian notation, with a point for thousands and a comma for decimals: 1.250,5 is
            // stored as 1250.5, above the 1200 of the arrival.
            PortariaFixture::typeInto(d.edtKmSaida, QStringLiteral("1.250,5"), false);
            QTest::keyClick(d.edtKmSaida, Qt::Key_Return);
        });
        // Does not return until the dialog has closed, so the callback armed above has run by the
        // next line. The result is the text for the message line, empty when nothing was stored.
        const QString message = registrarSaida(key, nullptr);
        // An empty last text means that no message box came up on the way.
        QCOMPARE(seam().lastText(), QString());
        QCOMPARE(shownPlates, QStringLiteral("ABC1234/CAV 0001"));
        QCOMPARE(shownDriver, QStringLiteral("JOÃO DA SILVA"));
        QCOMPARE(shownEntry, minuteText(PortariaFixture::todayAt(0, 1)));
        QVERIFY(odometerFocused);
        QVERIFY(returnShown);
        const QStringList stored =
            rowOf(key, {QStringLiteral("DATA_SAIDA"), QStringLiteral("KM_SAIDA"), QStringLiteral("PREVISAO_RETORNO")});
        QCOMPARE(stored.size(), 3);
        const QDateTime exit = QDateTime::fromString(stored[0], QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz"));
        // The difference is taken without its sign and has to stay under a minute, which leaves
        // room for the time the dialog takes to open and be filled in.
        QVERIFY2(qAbs(exit.secsTo(opened)) < 60, qPrintable(stored[0]));
        // The exit field was not touched, so the preset shown has to match the stored value to the
        // minute.
        QCOMPARE(presetExit, minuteText(exit));
        QCOMPARE(stored[1], QStringLiteral("1250.5"));
        QCOMPARE(stored[2], QDate::currentDate().addDays(2).toString(QStringLiteral("dd/MM/yyyy")) +
                                QStringLiteral(" 17:30:00.000"));
        QCOMPARE(rowOf(key, kept), before);
        QCOMPARE(message, QStringLiteral("Saída registrada: ABC1234 ") + minuteText(exit));
    }

    // Each refusal leaves the row as it was: those of a typed value keep the dialog open on
    // the field at fault; a movement another gate closed or removed meanwhile is not written.
    void refusalsStoreNothing_data()
    {
        QTest::addColumn<QString>("act");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused"); // empty: the dialog closed
        // The case types today at 00:00, before the entry at 00:01:37.
        QTest::newRow("exit before the entry") << "early" << kEarly << "edtDataSaida";
        QTest::newRow("odometer below the arrival's") << "odometer" << kOdometer << "edtKmSaida";
        QTest::newRow("no exit") << "blank"
                                 << "É Necessário Informar a Data de Saída"
                                 << "edtDataSaida";
        // No typed value is at fault here, so the focus is expected to stay in the odometer, where
        // the dialog opens.
        QTest::newRow("vehicle inactive since it came in") << "inactive"
                                                           << "Veículo encontra-se Inativo no sistema. Verifique!"
                                                           << "edtKmSaida";
        // The message carries the exit the other gate stored, 07:15, and not the one preset in
        // this dialog.
        QTest::newRow("closed by another gate")
            << "closed"
            << QStringLiteral("A saída da placa ABC1234 já foi registrada em %1, em outra estação. Nada foi gravado.")
                   .arg(minuteText(PortariaFixture::todayAt(7, 15)))
            << "";
        QTest::newRow("removed by another gate") << "removed"
                                                 << "Este movimento não existe mais: foi excluído em outra "
                                                    "estação. Nada foi gravado."
                                                 << "";
    }

    void refusalsStoreNothing()
    {
        QFETCH(QString, act);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        const qint64 key = pendingLorry();
        const QStringList columns{QStringLiteral("DATA_SAIDA"), QStringLiteral("KM_SAIDA"),
                                  QStringLiteral("PREVISAO_RETORNO"), QStringLiteral("CODIGO_VEICULO"),
                                  QStringLiteral("PLACA_VEICULO")};
        // Read before anything happens. It stands as the expected row for the refusals of the
        // dialog itself, and is adjusted further down for the two cases in which the other gate
        // changes the movement.
        QStringList expected = rowOf(key, columns);
        // Held for the whole test, because byOtherGate names this connection in its queries. The
        // changes thus come from a second connection, as they would from another station.
        std::unique_ptr<kdb::Database> otherGate = m_gate->db.connect(QStringLiteral("Outra_Portaria"));
        const auto byOtherGate = [](const QString &sql, const QueryParams &params) {
            kdb::Query q(QStringLiteral("Outra_Portaria"));
            q.setSql(sql);
            for (const auto &[name, value] : params)
                q.setParam(name, value);
            q.execSql();
        };
        QString shownFocus;
        bool stillShown = false;
        // The other gate acts after the dialog has opened, so those refusals can come only from
        // what is checked on storing, not from what was read on opening.
        whenQuickExitShown([&](TF_SaidaRapida &d) {
            if (act == QLatin1String("early")) {
                // Today at midnight lies 97 seconds before the entry at 00:01:37.
                PortariaFixture::typeInto(d.edtDataSaida,
                                          QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + "0000", false);
            } else if (act == QLatin1String("odometer")) {
                // Below the 1200 of the arrival.
                PortariaFixture::typeInto(d.edtKmSaida, QStringLiteral("900"), false);
            } else if (act == QLatin1String("blank")) {
                PortariaFixture::typeInto(d.edtDataSaida, QString(), false);
            } else if (act == QLatin1String("inactive")) {
                // Vehicle 10 was active when the dialog opened, so the refusal needs its state to
                // be read again on storing.
                byOtherGate(QStringLiteral("update kervo_fro.equipamento set ativo_inativo = 'I'"
                                           " where codigo_equipamento = 10"),
                            {});
            } else if (act == QLatin1String("closed")) {
                byOtherGate(
                    QStringLiteral("update kervo_pec.controle_veiculo set data_saida = :s"
                                   " where sequencial_controle_veiculo = :k"),
                    {{QStringLiteral("s"), kdb::Value(PortariaFixture::todayAt(7, 15))}, {QStringLiteral("k"), key}});
            } else {
                // What remains is the "removed" row: the movement is deleted under the open
                // dialog.
                byOtherGate(QStringLiteral("delete from kervo_pec.controle_veiculo"
                                           " where sequencial_controle_veiculo = :k"),
                            {{QStringLiteral("k"), key}});
            }
            // Sent to whichever field has the focus, since the cases leave it in different places:
            // the exit field after "early" and "blank", the odometer in the others.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
            // Has to be read here, before whenQuickExitShown() closes a dialog left open;
            // afterwards a refusal that kept it open would look like one that closed it.
            stillShown = d.isVisible();
            // Asks the dialog for its own focus child, which it remembers even when its window is
            // not the active one.
            shownFocus = d.focusWidget() ? d.focusWidget()->objectName() : QString();
        });
        QCOMPARE(registrarSaida(key, nullptr), QString());
        QCOMPARE(seam().messages().size(), 1);
        QCOMPARE(seam().lastText(), message);
        // An empty name in the data row means that the dialog closes, so the focus is compared
        // only where it stayed open.
        QCOMPARE(stillShown, !focused.isEmpty());
        if (stillShown)
            QCOMPARE(shownFocus, focused);
        // Column 0 is DATA_SAIDA. The 07:15 of the other gate has to survive, and the other
        // columns stay as read at the start.
        if (act == QLatin1String("closed"))
            expected[0] = PortariaFixture::todayAt(7, 15).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz"));
        // rowOf() gives an empty list for a row that no longer exists, which also shows that the
        // refused exit did not bring it back.
        if (act == QLatin1String("removed"))
            expected.clear();
        QCOMPARE(rowOf(key, columns), expected);
    }

    // A movement already closed when the dialog would open is named, and no dialog shows.
    void aClosedMovementOpensNoDialog()
    {
        const QDateTime entry = PortariaFixture::todayAt(0, 1);
        const qint64 key = db().movement({.plate = QStringLiteral("FEC0001"),
                                          .arrival = entry,
                                          .entry = entry,
                                          .exit = PortariaFixture::todayAt(8, 5)});
        // No callback is armed, as no dialog is expected: the refusal has to come from reading the
        // movement before anything is shown.
        QCOMPARE(registrarSaida(key, nullptr), QString());
        QCOMPARE(seam().lastText(),
                 QStringLiteral("A saída da placa FEC0001 já foi registrada em %1, em outra estação. Nada foi "
                                "gravado.")
                     .arg(minuteText(PortariaFixture::todayAt(8, 5))));
    }

    // F5 in each date-time field of the gatehouse types in the server's time (three hours
    // ahead of this machine here), to the minute, with the record in edit and the tool tip
    // naming the key.
    void nowKeyTypesTheServersTime_data()
    {
        // The object name of the field; it also decides below which of the two screens is opened.
        QTest::addColumn<QString>("editor");
        QTest::newRow("detail: arrival") << "AdrockDBDateTimeEdit1";
        QTest::newRow("detail: entry") << "edtDataEntrada";
        QTest::newRow("detail: exit") << "AdrockDBDateTimeEdit2";
        QTest::newRow("one-step exit: exit") << "edtDataSaida";
        QTest::newRow("one-step exit: expected return") << "edtPrevisaoRetorno";
    }

    void nowKeyTypesTheServersTime()
    {
        QFETCH(QString, editor);
        const qint64 key = pendingLorry();
        QString typed, tip, before, after;
        bool pending = false;
        // Shared by both screens. A failed QVERIFY in here leaves only the lambda, but typed then
        // stays empty and the comparison at the end fails.
        const auto pressF5 = [&](QWidget &screen) {
            auto *edit = screen.findChild<kui::DbDateTimeEdit *>(editor);
            QVERIFY(edit);
            tip = edit->toolTip();
            // Moved only once the screen is up, so a value preset on opening still has the old
            // time and cannot pass for the one F5 types.
            db().setClockOffset(qint64(3) * 3600);
            edit->setFocus(Qt::MouseFocusReason);
            // The server's minute is read on both sides of the key press, because it may turn in
            // between: pressed at 10:59:59, the field may rightly hold 10:59 or 11:00.
            before = minuteText(serverNow());
            QTest::keyClick(edit, Qt::Key_F5);
            after = minuteText(serverNow());
            typed = edit->text();
            pending = edit->hasPendingText();
        };
        // Fields whose names start with "edt" are those of the one-step exit, except
        // edtDataEntrada, which belongs to the detail. So edtPrevisaoRetorno opens the dialog,
        // while AdrockDBDateTimeEdit1 goes through the list.
        if (editor.startsWith(QLatin1String("edt")) && editor != QLatin1String("edtDataEntrada")) {
            whenQuickExitShown([&](TF_SaidaRapida &d) {
                // The exit opens already filled with the server's time; emptied first, whatever it
                // holds afterwards came from F5.
                if (editor == QLatin1String("edtDataSaida"))
                    PortariaFixture::typeInto(d.edtDataSaida, QString(), false);
                pressF5(d);
            });
            registrarSaida(key, nullptr);
        } else {
            auto list = PortariaFixture::openList();
            // The lorry is the only row, so it is the one the alter button opens.
            QCOMPARE(PortariaFixture::plates(*list), QStringList{QStringLiteral("ABC1234")});
            PortariaFixture::whileDetailShown(*list, [&](TF_PortariaDetalhe &d) {
                pressF5(d);
                QCOMPARE(d.MainTable->state(), kdb::DataSetState::Edit);
                // The answer has to be waiting before Escape, because the question about leaving
                // the altered record is asked while the key is being handled.
                m_gate->seam.answer(kui::mrNo);
                PortariaFixture::press(Qt::Key_Escape);
            });
            list->B_Altera->click();
        }
        QVERIFY2(typed == before || typed == after, qPrintable(typed + QLatin1String(" / ") + before));
        // Three hours apart, the two clocks cannot show the same minute, so a field filled from
        // this machine's time fails here.
        QVERIFY(minuteText(QDateTime::currentDateTime()) != typed);
        QVERIFY(pending);
        QVERIFY2(tip.contains(QLatin1String("F5")), qPrintable(tip));
    }

    // Leaving the plate of a new movement with a plate pending in another company names that
    // movement at once. Yes opens its one-step exit, Enter stores it, and the new movement
    // goes on to be saved; No leaves the operator on the plate, nothing stored.
    void pendingPlateOfferedOnLeavingThePlate_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void pendingPlateOfferedOnLeavingThePlate()
    {
        QFETCH(bool, yes);
        const QDateTime entry = PortariaFixture::todayAt(0, 1);
        // Stored in company 2 with a space in the plate, while "pen-2222" is typed below. The
        // match therefore has to look beyond the current company and disregard case and separator.
        const qint64 other =
            db().movement({.plate = QStringLiteral("PEN 2222"), .company = 2, .arrival = entry, .entry = entry});
        auto list = PortariaFixture::openList();
        QString question, exitShownFor;
        bool plateFocused = false, stored = false;
        PortariaFixture::whileDetailShown(*list, [&](TF_PortariaDetalhe &d) {
            // Queued before the plate is typed, since the question comes up during the typing
            // call, as the field is left.
            seam().answer(yes ? kui::mrYes : kui::mrNo);
            if (yes) {
                // Armed inside the detail's callback and before the typing: after Yes, the
                // one-step exit runs its own modal loop inside that same call. With No there is
                // nothing to wait for, so no poll is started.
                whenQuickExitShown([&](TF_SaidaRapida &q) {
                    exitShownFor = q.txtPlacaVeiculo->text();
                    // Nothing is typed: the preset exit alone is enough to store, without an
                    // odometer or an expected return.
                    QTest::keyClick(q.edtKmSaida, Qt::Key_Return);
                });
            }
            PortariaFixture::typeInto(d.edtPlacaVeiculo, QStringLiteral("pen-2222"));
            // The offscreen platform leaves no window active once a dialog over it closes.
            QApplication::setActiveWindow(&d);
            QVERIFY(QTest::qWaitForWindowActive(&d));
            // Kept now, because Escape or saving may bring up another message and replace the last
            // text.
            question = seam().lastText();
            plateFocused = d.edtPlacaVeiculo->hasFocus();
            // The new movement is abandoned, with the answer to the question on leaving queued
            // before the key. stored stays false.
            if (!yes) {
                seam().answer(kui::mrNo);
                PortariaFixture::press(Qt::Key_Escape);
                return;
            }
            PortariaFixture::press(Qt::CTRL | Qt::Key_S);
            // The detail closes once the record is saved, so a screen still open means that the
            // save was refused.
            stored = !d.isVisible();
        });
        list->B_Novo->click();
        // The question shows the plate as typed, in capitals: PEN-2222. The dialog opened by Yes
        // shows it as stored: PEN 2222.
        QCOMPARE(question, QStringLiteral("A placa PEN-2222 ainda está pendente:\nempresa 2 - Frigorífico Norte,\n"
                                          "entrada em %1, sem Data de Saída.\n\nDeseja registrar a saída desse "
                                          "movimento agora?")
                               .arg(minuteText(entry)));
        QCOMPARE(plateFocused, !yes);
        QCOMPARE(exitShownFor, yes ? QStringLiteral("PEN 2222") : QString());
        QCOMPARE(stored, yes);
        // An expression in place of a column: 1 once the other movement has an exit, 0 while it is
        // pending.
        QCOMPARE(rowOf(other, {QStringLiteral("case when data_saida is null then 0 else 1 end")}),
                 QStringList{yes ? QStringLiteral("1") : QStringLiteral("0")});
        // Yes leaves two movements, the one now closed and the new one. No leaves only the one
        // that was there.
        QCOMPARE(PortariaFixture::scalar(QStringLiteral("select count(*) from kervo_pec.controle_veiculo")).toDouble(),
                 yes ? 2.0 : 1.0);
    }

    // F8 on the list's current pending movement: the exit stored, the list read again on
    // the row that took its place, and the message line saying what was stored.
    void f8OnTheListWithItsMessageLine()
    {
        const QDateTime entry = PortariaFixture::todayAt(0, 1);
        db().movement({.plate = QStringLiteral("AAA0001"), .arrival = entry, .entry = entry});
        db().movement({.plate = QStringLiteral("BBB0002"), .arrival = entry, .entry = entry});
        db().movement({.plate = QStringLiteral("CCC0003"), .arrival = entry, .entry = entry});
        auto list = PortariaFixture::openList();
        QCOMPARE(PortariaFixture::plates(*list),
                 (QStringList{QStringLiteral("AAA0001"), QStringLiteral("BBB0002"), QStringLiteral("CCC0003")}));
        // Rows count from zero, so this is BBB0002: there is a row before it and one after it,
        // which makes the position after the reload telling.
        list->MainTable.moveTo(1);
        QVERIFY(list->B_Saida->isEnabled());
        QVERIFY(list->B_Saida->hint().contains(QLatin1String("F8")));
        // Asks for the label's own hidden flag, which does not depend on whether the window around
        // it is visible.
        QVERIFY(list->lblMensagem->isHidden());
        QString exitText;
        whenQuickExitShown([&](TF_SaidaRapida &d) {
            // Read from the dialog so that the message is compared with the exit actually offered,
            // whatever minute the test runs in.
            exitText = d.edtDataSaida->text();
            QTest::keyClick(d.edtKmSaida, Qt::Key_Enter);
        });
        // The key goes to the grid, as it would for an operator moving through the rows.
        list->grdPrincipalDBTableView1->setFocus(Qt::OtherFocusReason);
        PortariaFixture::press(Qt::Key_F8);
        QCOMPARE(seam().lastText(), QString());
        QCOMPARE(PortariaFixture::plates(*list), (QStringList{QStringLiteral("AAA0001"), QStringLiteral("CCC0003")}));
        // BBB0002 is no longer pending and drops out, so row 1 is now CCC0003. Going back to the
        // first row would give AAA0001 instead.
        QCOMPARE(list->MainTable.fieldByName(QStringLiteral("PLACA_VEICULO")).asString(), QStringLiteral("CCC0003"));
        QVERIFY(list->lblMensagem->isVisible());
        QCOMPARE(list->lblMensagem->text(), QStringLiteral("Saída registrada: BBB0002 ") + exitText);
    }

    // The exit is offered for a pending movement to a user who may alter it, and only then.
    void exitOfferedOnlyWhereItApplies_data()
    {
        QTest::addColumn<bool>("closedRow");
        QTest::addColumn<bool>("mayAlter");
        QTest::newRow("pending, may alter") << false << true;
        QTest::newRow("closed") << true << true;
        QTest::newRow("pending, may not alter") << false << false;
    }

    void exitOfferedOnlyWhereItApplies()
    {
        QFETCH(bool, closedRow);
        QFETCH(bool, mayAlter);
        const QDateTime entry = PortariaFixture::todayAt(0, 1);
        // A null date leaves the movement pending; the closed case exits ten minutes after the
        // entry, at 00:11.
        db().movement({.plate = QStringLiteral("AAA0001"),
                       .arrival = entry,
                       .entry = entry,
                       .exit = closedRow ? entry.addSecs(600) : QDateTime()});
        // As used here, 0 grants the right and 1 withholds it. It is set before the list opens.
        PortariaFixture::setRight("UPDATE", mayAlter ? 0 : 1);
        auto list = PortariaFixture::openList();
        // A closed movement is not on the pending tab, so the second tab is clicked to make it the
        // current row.
        if (closedRow)
            QTest::mouseClick(list->TagPrincipal, Qt::LeftButton, {}, list->TagPrincipal->tabRect(1).center());
        // Makes sure the row is there, so a disabled button is not merely the result of an empty
        // list.
        QCOMPARE(PortariaFixture::plates(*list), QStringList{QStringLiteral("AAA0001")});
        const bool offered = !closedRow && mayAlter;
        // The button and the Saida1 action have to agree, or the exit could still be reached by
        // the other one.
        QCOMPARE(list->B_Saida->isEnabled(), offered);
        QCOMPARE(list->Saida1->isEnabled(), offered);
        // The offered case ends here, since pressing F8 would open the dialog with no callback
        // armed to close it; f8OnTheListWithItsMessageLine() covers that path.
        if (offered)
            return;
        // F8 passes by: nothing opens, nothing is said.
        list->grdPrincipalDBTableView1->setFocus(Qt::OtherFocusReason);
        PortariaFixture::press(Qt::Key_F8);
        QCOMPARE(seam().messages().size(), 0);
        QVERIFY(list->lblMensagem->isHidden());
    }
};

QTEST_MAIN(TestQuickExit)
#include "tst_quick_exit.moc"
