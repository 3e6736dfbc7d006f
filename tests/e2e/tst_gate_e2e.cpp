// The gatehouse as an operator meets it: kervo-host loads the real library on an X display
// with a window manager, and every step is a key or a click sent through the X server.
// Afterwards the database is read through the engine.
#include "GateOperator.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

#include <memory>

// Runs the gate's workflows end to end, one fresh GateScenario per test function or data row, held
// in m_gate. A test seeds rows and settings first, opens the list, then alternates input with
// waits on the JSON state that the probe reports, so that each key reaches the screen meant for
// it. Screen checks tell that the operator sees the right thing; movements() then counts stored
// rows, usually with a condition first and without one last, to catch extra rows. The helpers that
// are not defined here come from GateOperatorTest.
class TestGateE2e : public GateOperatorTest
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first scenario; a failure or a skip in here keeps the test
    // functions from running.
    void initTestCase() { KERVO_REQUIRE_TEST_DATABASE(); }

    // Qt Test calls this after each test function and each data row, also when a QVERIFY2 has
    // returned early. The scenario is therefore finished here and not at the end of the tests,
    // where a failed check would jump over it.
    void cleanup() { finishScenario(); }

    // The operator's morning: a fleet plate with its driver found by the lookup's search,
    // a third-party plate with a driver typed by code and a photograph from a .jpg file, and
    // a fleet plate with its photograph from a .bmp through the photograph's menu.
    void morningOfArrivals()
    {
        m_gate = std::make_unique<GateScenario>(QStringLiteral("morning"));
        QVERIFY2(m_gate->openGatehouse(), qPrintable(host().lastState()));

        QVERIFY2(fleetArrival(QStringLiteral("ABC1234"), QStringLiteral("10")), qPrintable(host().lastState()));
        // The arguments follow the order of the searches in lookupSearches_data: column, operator,
        // case key, word, expected rows, code taken. The word is lower case while the stored name
        // is VALDIR SOUZA, so one row is found only if alt+m ignores case.
        QVERIFY2(lookUp(QStringLiteral("edtMotorista"), QStringLiteral("Nome"), QStringLiteral("Contendo"),
                        QStringLiteral("alt+m"), QStringLiteral("valdir"), 1, QStringLiteral("501")),
                 qPrintable(host().lastState()));
        QVERIFY2(host().waitForWidget(QStringLiteral("edtNomeMotorista"),
                                      [](const QJsonObject &w) { return textIs(w, "VALDIR SOUZA"); }),
                 qPrintable(host().lastState()));
        // Driver 501 has a photograph in the plant and no file is chosen here, so a filled box
        // shows that the driver's picture was copied. The row check at the end asks for the same
        // through "foto is not null".
        QVERIFY2(host().waitForWidget(QStringLiteral("Foto"),
                                      [](const QJsonObject &w) { return !w.value("empty").toBool(); }),
                 qPrintable(host().lastState()));
        QVERIFY2(store(), qPrintable(host().lastState()));

        QVERIFY2(newMovement(), qPrintable(host().lastState()));
        // Typed without a focus step: a new movement has to open with the caret in the plate
        // field, or these keys land elsewhere.
        host().type(QStringLiteral("XYZ9876"));
        QVERIFY(focusOn(QStringLiteral("edtMotorista")));
        host().type(QStringLiteral("502"));
        // Tab leaves the code field, and the driver's name has to appear as a result. Waiting for
        // the name keeps the next click from overtaking the look-up.
        host().key(QStringLiteral("Tab"));
        QVERIFY2(host().waitForWidget(QStringLiteral("edtNomeMotorista"),
                                      [](const QJsonObject &w) { return textIs(w, "MARIA LIMA"); }),
                 qPrintable(host().lastState()));
        // Driver 502 has no photograph, so the box stays empty and usable. With driver 501 it
        // would be filled and disabled, as photographMenu shows, and could not take a file.
        host().doubleClick(QStringLiteral("Foto"));
        QVERIFY2(chooseFile(m_gate->pictureFile(QStringLiteral("xyz.jpg"), "JPEG")), qPrintable(host().lastState()));
        QVERIFY2(host().waitForWidget(QStringLiteral("Foto"),
                                      [](const QJsonObject &w) { return !w.value("empty").toBool(); }),
                 qPrintable(host().lastState()));
        QVERIFY2(store(), qPrintable(host().lastState()));

        QVERIFY2(fleetArrival(QStringLiteral("DEF5678"), QStringLiteral("12")), qPrintable(host().lastState()));
        // Button 3 is the right button in X. The menu must be reported open before its letter is
        // typed, or the "a" would go to the screen beneath it.
        host().click(QStringLiteral("Foto"), 3);
        QVERIFY2(host().waitFor([](const QJsonObject &s) {
            return s.value("popup").toObject().value("name").toString() == QLatin1String("PopupMenu2");
        }),
                 qPrintable(host().lastState()));
        host().type(QStringLiteral("a")); // "&Adiciona"
        QVERIFY2(chooseFile(m_gate->pictureFile(QStringLiteral("def.bmp"), "BMP")), qPrintable(host().lastState()));
        QVERIFY2(host().waitForWidget(QStringLiteral("Foto"),
                                      [](const QJsonObject &w) { return !w.value("empty").toBool(); }),
                 qPrintable(host().lastState()));
        QVERIFY2(store(), qPrintable(host().lastState()));

        QCOMPARE(
            movements(QStringLiteral("placa_veiculo = 'ABC1234' and codigo_veiculo = 10 and codigo_motorista = 501 "
                                     "and motorista = 'VALDIR SOUZA' and foto is not null and data_saida is null")),
            1.0);
        // XYZ9876 is not in the fleet, so its vehicle code must stay null while the typed driver
        // code is kept. The file name is stored without its folder: the chosen path ends in
        // xyz.jpg and only that part is expected.
        QCOMPARE(
            movements(QStringLiteral("placa_veiculo = 'XYZ9876' and codigo_veiculo is null and codigo_motorista = 502 "
                                     "and nome_arquivo_foto = 'xyz.jpg'")),
            1.0);
        QCOMPARE(movements(QStringLiteral(
                     "placa_veiculo = 'DEF5678' and codigo_veiculo = 12 and nome_arquivo_foto = 'def.bmp'")),
                 1.0);
        // The total without a condition catches what the three checks above cannot: a row stored
        // twice under other values, or one left over from an early store.
        QCOMPARE(movements(), 3.0);
    }

    // Every operator and case option of the lookups' search panel, on a text and a number
    // column of the driver and the vehicle look-ups; the dialog opens centred on the screen
    // that opened it.
    void lookupSearches_data()
    {
        // Names and types here must match the QFETCH lines of lookupSearches, and each row gives
        // its values in this order.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("searches"); // column|operator|case key|word|rows|code taken
        // Whether leaving asks about unsaved changes: a chosen driver stores the movement.
        QTest::addColumn<bool>("asks");
        // The expected rows follow from the plant's two drivers, 501 and 502. "Cód > 501" leaves
        // 502 alone, "Cód <= 502" keeps both, and "Contendo 50" matches both because the number is
        // searched as text. A search that ends in "|" expects no code to be taken, which suits
        // results with two rows or none.
        QTest::newRow("drivers") << QStringLiteral("edtMotorista") << QStringList{"Nome|Contendo|alt+m|valdir|1|501",
                                                                                  "Nome|Iniciado|alt+n|MARIA|1|502",
                                                                                  "Nome|Finalizado|alt+i|SOUZA|1|501",
                                                                                  "Nome|=|alt+i|MARIA LIMA|1|502",
                                                                                  "Cód|=|alt+m|501|1|501",
                                                                                  "Cód|>|alt+i|501|1|502",
                                                                                  "Cód|<>|alt+i|501|1|502",
                                                                                  "Cód|Contendo|alt+m|50|2|",
                                                                                  "Cód|<=|alt+n|502|2|",
                                                                                  "Nome|Contendo|alt+m|zzz|0|"}
                                 << false;
        // Vehicles 10, 11 and 12 give the counts: "Cód >= 11" finds 11 and 12, so a blocked
        // vehicle is still listed, while "Situa = Desbloqueado" drops 11 and leaves two. A change
        // to the plant's vehicles or their descriptions has to be followed here.
        QTest::newRow("vehicles") << QStringLiteral("edtVeiculo") << QStringList{"Descri|Contendo|alt+m|volvo|3|",
                                                                                 "Descri|Contendo|alt+i|CAMINH|1|12",
                                                                                 "Cód|=|alt+i|12|1|12",
                                                                                 "Cód|>=|alt+m|11|2|",
                                                                                 "Placa|Iniciado|alt+m|abc|1|10",
                                                                                 "Situa|=|alt+i|Desbloqueado|2|"}
                                  << true;
    }

    // One detail screen serves all the searches of a data row, so each search starts with whatever
    // the one before left in the field. The dialog is opened once beforehand just to measure its
    // place, then closed again.
    void lookupSearches()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, searches);
        QFETCH(bool, asks);
        // The data tag makes the scenario's name differ per row, "lookup-drivers" and
        // "lookup-vehicles", so what is kept under that name can be told apart.
        m_gate = std::make_unique<GateScenario>(QStringLiteral("lookup-") + QTest::currentDataTag());
        QVERIFY2(m_gate->openGatehouse(), qPrintable(host().lastState()));
        QVERIFY2(newMovement(), qPrintable(host().lastState()));
        host().type(QStringLiteral("LKP1234"));
        QVERIFY(focusOn(field));
        host().key(QStringLiteral("F3"));
        QVERIFY2(host().waitForActive(QStringLiteral("F_PesquisaGlobal5")), qPrintable(host().lastState()));
        // The window manager may place the detail screen a little after the dialog shows;
        // the dialog follows it.
        const auto centre = [](const QJsonObject &r, const char *pos, const char *size) {
            // Middle of a rectangle along one axis in whole pixels: x 100 with w 801 gives 100 +
            // 400 = 500.
            return r.value(pos).toInt() + r.value(size).toInt() / 2;
        };
        // Lives outside the lambda so that the rectangles of the last attempt are still there for
        // the message.
        QString places;
        QVERIFY2(
            host().waitFor(
                [&](const QJsonObject &) {
                    // Both rectangles are asked for again on every attempt, because either window
                    // may still be moving; the state passed in is not used. They are screen
                    // coordinates and can be compared directly.
                    const QJsonObject form =
                        host().widget(QStringLiteral("F_PortariaDetalhe")).value("rect").toObject();
                    const QJsonObject dialog =
                        host().widget(QStringLiteral("F_PesquisaGlobal5")).value("rect").toObject();
                    places =
                        QJsonDocument(QJsonObject{{"form", form}, {"dialog", dialog}}).toJson(QJsonDocument::Compact);
                    // Up to 40 pixels of difference pass on each axis: centres at 640 and 610 are
                    // accepted, while 640 and 590 lead to another attempt.
                    return qAbs(centre(form, "x", "w") - centre(dialog, "x", "w")) <= 40 &&
                           qAbs(centre(form, "y", "h") - centre(dialog, "y", "h")) <= 40;
                },
                10000),
            qPrintable(places));
        // The measured dialog is closed first, so that the searches below start from the detail
        // screen.
        host().key(QStringLiteral("Escape"));
        QVERIFY2(host().waitForWindowGone(QStringLiteral("F_PesquisaGlobal5")), qPrintable(host().lastState()));
        for (const QString &search : searches) {
            // split() keeps empty parts by default, so "Cód|<=|alt+n|502|2|" still yields six
            // parts with p[5] empty. Skipping empty parts would leave five and make p[5] run past
            // the end. A search word cannot contain "|".
            const QStringList p = search.split(u'|');
            QVERIFY2(lookUp(field, p[0], p[1], p[2], p[3], p[4].toInt(), p[5]),
                     qPrintable(search + QStringLiteral(": ") + host().lastState()));
        }
        host().key(QStringLiteral("Escape"));
        // The question has to be answered when it comes, and must not be waited for when it does
        // not. After the drivers row the movement is already stored and the screen closes
        // directly; after the vehicles row its values are still unsaved.
        if (asks)
            QVERIFY2(answer(QStringLiteral("Deseja gravar"), QStringLiteral("alt+n")), qPrintable(host().lastState()));
        QVERIFY2(host().waitForActive(QStringLiteral("F_Portaria")), qPrintable(host().lastState()));
        // Zero is expected for both rows. For the drivers this also shows that the early stored
        // movement was removed on leaving.
        QCOMPARE(movements(), 0.0);
    }

    // A movement that the driver check or the photograph stored early goes again when the
    // operator leaves it unsaved, whichever way: Esc, Esc and "Não", "&Sair", the window's
    // close; a cancelled picture dialog stores nothing. A saved one stays.
    void earlyStoresDiscarded()
    {
        m_gate = std::make_unique<GateScenario>(QStringLiteral("early-stores"));
        QVERIFY2(m_gate->openGatehouse(), qPrintable(host().lastState()));
        // Brings a new movement to the point where the driver check has stored it, without any
        // save. The count must be exactly 1 for the whole table, so this also proves that the
        // previous round left nothing: had EEE1111 remained, the round of EEE2222 would count 2
        // and fail.
        const auto driverTyped = [&](const QString &plate) {
            if (!newMovement())
                return false;
            host().type(plate);
            if (!focusOn(QStringLiteral("edtMotorista")))
                return false;
            host().type(QStringLiteral("501"));
            host().key(QStringLiteral("Tab"));
            return host().waitForWidget(QStringLiteral("edtNomeMotorista"), [](const QJsonObject &w) {
                return textIs(w, "VALDIR SOUZA");
            }) && movements() == 1.0;
        };
        // The list must be active before the rows are counted, because leaving the screen is what
        // removes the movement. The count is read once, not polled, so the removal has to be
        // complete by the time the list is back.
        const auto closedTo = [&](double stored) {
            return host().waitForActive(QStringLiteral("F_Portaria")) && movements() == stored;
        };

        QVERIFY2(driverTyped(QStringLiteral("EEE1111")), qPrintable(host().lastState()));
        host().key(QStringLiteral("Escape"));
        QVERIFY2(closedTo(0), qPrintable(host().lastState()));

        QVERIFY2(driverTyped(QStringLiteral("EEE2222")), qPrintable(host().lastState()));
        QVERIFY(focusOn(QStringLiteral("DBEdit3")));
        // A change made after the early store is what brings up the question; the round before,
        // without one, closed on Escape alone. "Não" must then drop the stored row too, not just
        // this change.
        host().type(QStringLiteral("SAO PAULO"));
        host().key(QStringLiteral("Escape"));
        QVERIFY2(answer(QStringLiteral("Deseja gravar"), QStringLiteral("alt+n")), qPrintable(host().lastState()));
        QVERIFY2(closedTo(0), qPrintable(host().lastState()));

        QVERIFY2(driverTyped(QStringLiteral("EEE3333")), qPrintable(host().lastState()));
        // The same untouched state as in the first round, left by the button: no question is
        // expected here either.
        host().click(QStringLiteral("B_Sair"));
        QVERIFY2(closedTo(0), qPrintable(host().lastState()));

        QVERIFY2(driverTyped(QStringLiteral("EEE4444")), qPrintable(host().lastState()));
        host().key(QStringLiteral("alt+F4"));
        QVERIFY2(closedTo(0), qPrintable(host().lastState()));

        // The photograph: cancelled, nothing stored; chosen, stored early and then left.
        QVERIFY2(newMovement(), qPrintable(host().lastState()));
        host().type(QStringLiteral("EEE5555"));
        host().doubleClick(QStringLiteral("Foto"));
        QVERIFY2(host().waitForActive(QStringLiteral("QFileDialog")), qPrintable(host().lastState()));
        host().key(QStringLiteral("Escape"));
        QVERIFY2(host().waitForActive(QStringLiteral("F_PortariaDetalhe")), qPrintable(host().lastState()));
        // Counted after the detail screen is active again, so a store caused by the closing dialog
        // would be seen.
        QCOMPARE(movements(), 0.0);
        // Tried again on the same movement, which shows that a cancelled dialog leaves the box
        // usable.
        host().doubleClick(QStringLiteral("Foto"));
        QVERIFY2(chooseFile(m_gate->pictureFile(QStringLiteral("e5.jpg"), "JPEG")), qPrintable(host().lastState()));
        QVERIFY2(host().waitForWidget(QStringLiteral("Foto"),
                                      [](const QJsonObject &w) { return !w.value("empty").toBool(); }),
                 qPrintable(host().lastState()));
        // No save was asked for, so this one row comes from choosing the picture. Without this
        // check the zero after Escape could also mean that nothing had ever been stored.
        QCOMPARE(movements(), 1.0);
        host().key(QStringLiteral("Escape"));
        QVERIFY2(closedTo(0), qPrintable(host().lastState()));

        QVERIFY2(driverTyped(QStringLiteral("EEE6666")), qPrintable(host().lastState()));
        QVERIFY2(store(), qPrintable(host().lastState()));
        QCOMPARE(movements(QStringLiteral("placa_veiculo = 'EEE6666' and codigo_motorista = 501 and foto is not null")),
                 1.0);
        // The saved movement is the only one left of six plates, EEE1111 to EEE6666.
        QCOMPARE(movements(), 1.0);
    }

    // F9 in the detail screen opens the gate's camera (a camera of picture files, as the
    // settings name it); Space takes the photograph, which the movement keeps.
    void photographFromTheCamera()
    {
        m_gate = std::make_unique<GateScenario>(QStringLiteral("camera"));
        // Has to come before openGatehouse, which starts the host on the settings file. The
        // picture is named by its full path in the scenario's folder.
        m_gate->addSetting(QStringLiteral("CAMERA=imagem:") +
                           m_gate->pictureFile(QStringLiteral("portao.jpg"), "JPEG"));
        QVERIFY2(m_gate->openGatehouse(), qPrintable(host().lastState()));
        QVERIFY2(newMovement(), qPrintable(host().lastState()));
        host().type(QStringLiteral("CAM1234"));
        host().key(QStringLiteral("F9"));
        QVERIFY2(host().waitForActive(QStringLiteral("CameraDialog")), qPrintable(host().lastState()));
        // A disabled button ignores the space bar, so the key waits until the dialog offers the
        // capture.
        QVERIFY2(host().waitForWidget(QStringLiteral("capturar"),
                                      [](const QJsonObject &w) { return w.value("enabled").toBool(); }),
                 qPrintable(host().lastState()));
        host().key(QStringLiteral("space"));
        QVERIFY2(host().waitForActive(QStringLiteral("F_PortariaDetalhe")), qPrintable(host().lastState()));
        QVERIFY2(host().waitForWidget(QStringLiteral("Foto"),
                                      [](const QJsonObject &w) { return !w.value("empty").toBool(); }),
                 qPrintable(host().lastState()));
        QVERIFY2(store(), qPrintable(host().lastState()));
        // In LIKE a bare underscore stands for any one character. Escaped with "!" it is taken
        // literally, so a name starting with "camera_" matches and "cameraX1.jpg" does not. The
        // part after it is left open.
        QCOMPARE(movements(QStringLiteral("placa_veiculo = 'CAM1234' and nome_arquivo_foto like 'camera!_%' escape '!'"
                                          " and foto is not null")),
                 1.0);
    }

    // Insert in the photograph's open menu, or on the box focused by a click, adds a
    // photograph instead of starting a new movement. Once a driver's photograph was copied
    // the box is disabled, but its right click still shows its own menu (not the form's),
    // disabled with it; the next movement's box works again.
    void photographMenu()
    {
        m_gate = std::make_unique<GateScenario>(QStringLiteral("photo-menu"));
        QVERIFY2(m_gate->openGatehouse(), qPrintable(host().lastState()));
        // The probe lists only visible entries that are not separators, and the first one stands
        // for the whole menu's enabled state. With no menu open the name is empty, and an empty
        // list is refused too, so the wait goes on until the menu is really shown.
        const auto menuShown = [&](bool enabled) {
            return host().waitFor([&](const QJsonObject &s) {
                const QJsonObject popup = s.value("popup").toObject();
                const QJsonArray items = popup.value("items").toArray();
                return popup.value("name").toString() == QLatin1String("PopupMenu2") && !items.isEmpty() &&
                       items.first().toObject().value("enabled").toBool() == enabled;
            });
        };

        QVERIFY2(newMovement(), qPrintable(host().lastState()));
        host().type(QStringLiteral("PHO1111"));
        // The plate must have arrived before the menu opens, because it is the mark that tells
        // this movement from a new one further down.
        QVERIFY2(host().waitForWidget(QStringLiteral("edtPlacaVeiculo"),
                                      [](const QJsonObject &w) { return textIs(w, "PHO1111"); }),
                 qPrintable(host().lastState()));
        host().click(QStringLiteral("Foto"), 3);
        QVERIFY2(menuShown(true), qPrintable(host().lastState()));
        host().key(QStringLiteral("Insert"));
        QVERIFY2(host().waitForActive(QStringLiteral("QFileDialog")), qPrintable(host().lastState()));
        host().key(QStringLiteral("Escape"));
        QVERIFY2(host().waitForActive(QStringLiteral("F_PortariaDetalhe")), qPrintable(host().lastState()));
        // Had Insert reached the form and started a new movement, the plate would no longer read
        // PHO1111.
        QVERIFY2(host().waitForWidget(QStringLiteral("edtPlacaVeiculo"),
                                      [](const QJsonObject &w) { return textIs(w, "PHO1111"); }),
                 qPrintable(host().lastState()));
        QCOMPARE(movements(), 0.0);
        // The box itself, focused by a click, takes its menu's short-cut.
        host().click(QStringLiteral("Foto"));
        // The short-cut is expected to work on the box only while it has the focus, so the key
        // must not be sent before the click has moved it there.
        QVERIFY2(host().waitForFocus(QStringLiteral("Foto")), qPrintable(host().lastState()));
        host().key(QStringLiteral("Insert"));
        QVERIFY2(chooseFile(m_gate->pictureFile(QStringLiteral("pho.bmp"), "BMP")), qPrintable(host().lastState()));
        // A second picture over the first: the row must end up with pho2.jpg, not pho.bmp, and
        // still be a single row.
        host().doubleClick(QStringLiteral("Foto"));
        QVERIFY2(chooseFile(m_gate->pictureFile(QStringLiteral("pho2.jpg"), "JPEG")), qPrintable(host().lastState()));
        QVERIFY2(store(), qPrintable(host().lastState()));

        QVERIFY2(newMovement(), qPrintable(host().lastState()));
        host().type(QStringLiteral("PHO2222"));
        QVERIFY(focusOn(QStringLiteral("edtMotorista")));
        host().type(QStringLiteral("501"));
        host().key(QStringLiteral("Tab"));
        // Both conditions are read from one answer of the probe, so the box has to be filled and
        // disabled at the same moment.
        QVERIFY2(host().waitForWidget(
                     QStringLiteral("Foto"),
                     [](const QJsonObject &w) { return !w.value("empty").toBool() && !w.value("enabled").toBool(); }),
                 qPrintable(host().lastState()));
        host().click(QStringLiteral("Foto"), 3);
        QVERIFY2(menuShown(false), qPrintable(host().lastState()));
        host().key(QStringLiteral("Escape"));
        // The probe adds "popup" to the state only while a menu is open, so its absence means the
        // menu is closed and the following keys reach the detail screen again.
        QVERIFY2(host().waitFor([](const QJsonObject &s) { return !s.contains("popup"); }),
                 qPrintable(host().lastState()));
        QVERIFY2(store(), qPrintable(host().lastState()));

        // The next movement's box is usable again.
        QVERIFY2(newMovement(), qPrintable(host().lastState()));
        QVERIFY2(host().waitForWidget(QStringLiteral("Foto"),
                                      [](const QJsonObject &w) { return w.value("enabled").toBool(); }),
                 qPrintable(host().lastState()));
        host().click(QStringLiteral("B_Sair"));
        // The question comes here because this movement was never stored, unlike the early stored
        // ones that B_Sair closes without asking.
        QVERIFY2(answer(QStringLiteral("Deseja gravar"), QStringLiteral("alt+n")), qPrintable(host().lastState()));
        QVERIFY2(host().waitForActive(QStringLiteral("F_Portaria")), qPrintable(host().lastState()));
        QCOMPARE(movements(QStringLiteral("placa_veiculo = 'PHO1111' and nome_arquivo_foto = 'pho2.jpg'")), 1.0);
        // No file was chosen for PHO2222: valdir.jpg is the name that came along with driver 501's
        // photograph.
        QCOMPARE(movements(QStringLiteral("placa_veiculo = 'PHO2222' and nome_arquivo_foto = 'valdir.jpg'")), 1.0);
        // Two saved movements; the third, left with "Não", must not be among them.
        QCOMPARE(movements(), 2.0);
    }

    // The exit of a pending movement through the list's double-click; the list by tab, by
    // plate and sorted by a date column's title.
    void exitAndList()
    {
        QVERIFY2(openOnTodaysYard(QStringLiteral("exit-list")), qPrintable(host().lastState()));

        // Row 0 has to be AAA1111, which the plate check below confirms before anything is typed
        // into the wrong movement.
        QVERIFY(host().clickCell(QStringLiteral("grdPrincipalDBTableView1"), 0, 0, 2));
        QVERIFY2(host().waitForActive(QStringLiteral("F_PortariaDetalhe")), qPrintable(host().lastState()));
        QVERIFY2(host().waitForWidget(QStringLiteral("edtPlacaVeiculo"),
                                      [](const QJsonObject &w) { return textIs(w, "AAA1111"); }),
                 qPrintable(host().lastState()));
        QVERIFY(focusOn(QStringLiteral("AdrockDBDateTimeEdit2")));
        // Home puts the caret at the start of the field, as the digits fill it from the left and
        // without separators: 5 March 2024 at 10:30 is typed as 050320241030.
        host().key(QStringLiteral("Home"));
        host().type(QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("1030"));
        QVERIFY(focusOn(QStringLiteral("DBEdit5")));
        host().type(QStringLiteral("1500"));
        QVERIFY2(store(), qPrintable(host().lastState()));
        // The moment is bound as a typed value rather than written into the SQL, which avoids each
        // engine's own date format. It must equal the typed date and time exactly.
        QCOMPARE(movements(QStringLiteral("placa_veiculo = 'AAA1111' and km_saida = 1500 and data_saida = :saida"),
                           {{QStringLiteral("saida"), kdb::Value(kdb::DateTime::fromQDateTime(todayAt(10, 30)))}}),
                 1.0);
        // With its exit stored, AAA1111 has to drop out of the pending list without any refresh by
        // the operator.
        QVERIFY2(listShows({QStringLiteral("BBB2222")}), qPrintable(host().lastState()));

        const QJsonArray tabs = host().widget(QStringLiteral("TagPrincipal")).value("tabs").toArray();
        QCOMPARE(tabs.size(), 2);
        // For a tab the probe gives x and y as its middle on the screen, with no width or height,
        // so they can be clicked as they are. Tab 0 holds the pending movements, tab 1 also those
        // that have left.
        const QJsonObject all = tabs.at(1).toObject().value("rect").toObject();
        host().clickAt(all.value("x").toInt(), all.value("y").toInt());
        QVERIFY2(host().waitForWidget(QStringLiteral("grdPrincipalDBTableView1"),
                                      [](const QJsonObject &w) { return w.value("rows").toInt() == 3; }),
                 qPrintable(host().lastState()));

        QVERIFY(focusOn(QStringLiteral("MaskEdit1")));
        // Lower case on purpose: the filter has to find CCC3333 all the same, and it takes effect
        // when Tab leaves the field.
        host().type(QStringLiteral("ccc3333"));
        host().key(QStringLiteral("Tab"));
        QVERIFY2(listShows({QStringLiteral("CCC3333")}), qPrintable(host().lastState()));
        QVERIFY(focusOn(QStringLiteral("MaskEdit1")));
        host().key(QStringLiteral("ctrl+a"));
        host().key(QStringLiteral("BackSpace"));
        host().key(QStringLiteral("Tab"));
        // All three rows must be back before sorting, since the order of a list still filtered to
        // one plate would show nothing.
        QVERIFY2(host().waitForWidget(QStringLiteral("grdPrincipalDBTableView1"),
                                      [](const QJsonObject &w) { return w.value("rows").toInt() == 3; }),
                 qPrintable(host().lastState()));

        // A title's click sorts by its column; the next click turns the order round.
        const QStringList byEntry{QStringLiteral("CCC3333"), QStringLiteral("AAA1111"), QStringLiteral("BBB2222")};
        const QStringList byEntryDown{byEntry.crbegin(), byEntry.crend()};
        QVERIFY(host().clickTitle(QStringLiteral("grdPrincipalDBTableView1"), QStringLiteral("Data Entrada")));
        QStringList first;
        // Either direction is accepted after the first click, as the test does not fix which one
        // comes first. The list read last stays in first for the comparison below.
        QVERIFY2(host().waitFor([&](const QJsonObject &) {
            first = listedPlates();
            return first == byEntry || first == byEntryDown;
        }),
                 qPrintable(first.join(u',')));
        QVERIFY(host().clickTitle(QStringLiteral("grdPrincipalDBTableView1"), QStringLiteral("Data Entrada"), 20));
        // The second click must give exactly the opposite order: after CCC3333, AAA1111, BBB2222
        // it has to be BBB2222, AAA1111, CCC3333.
        QVERIFY2(listShows(first == byEntry ? byEntryDown : byEntry), qPrintable(listedPlates().join(u',')));
    }

    // The checks an operator meets: a plate pending in another company, a blocked fleet
    // vehicle. Nothing is stored.
    void checksAtTheGate()
    {
        m_gate = std::make_unique<GateScenario>(QStringLiteral("checks"));
        // Pending in company 2 while the host works in company 1, so the warning appears only if
        // the check looks beyond the current company. It is seeded before the host starts.
        m_gate->db().movement({.plate = QStringLiteral("ABC1234"),
                               .vehicle = 10,
                               .company = 2,
                               .arrival = todayAt(6, 0),
                               .entry = todayAt(6, 10)});
        QVERIFY2(m_gate->openGatehouse(), qPrintable(host().lastState()));

        // Leaving the plate tells at once that it is pending, and offers its exit; declined,
        // the plate stays and the store refuses it.
        QVERIFY2(newMovement(), qPrintable(host().lastState()));
        host().type(QStringLiteral("ABC1234"));
        host().key(QStringLiteral("Tab"));
        QVERIFY2(answer(QStringLiteral("ainda está pendente"), QStringLiteral("alt+n")),
                 qPrintable(host().lastState()));
        QVERIFY2(host().waitForFocus(QStringLiteral("edtPlacaVeiculo")), qPrintable(host().lastState()));
        // The second Tab is expected to pass without the question and to fill in vehicle 10, which
        // brings the movement to the point where the store itself can refuse it.
        host().key(QStringLiteral("Tab"));
        QVERIFY2(
            host().waitForWidget(QStringLiteral("edtVeiculo"), [](const QJsonObject &w) { return textIs(w, "10"); }),
            qPrintable(host().lastState()));
        host().key(QStringLiteral("ctrl+s"));
        QVERIFY2(answer(QStringLiteral("já existe um veículo cadastrado com esta mesma placa")),
                 qPrintable(host().lastState()));
        QVERIFY2(host().waitForActive(QStringLiteral("F_PortariaDetalhe")), qPrintable(host().lastState()));
        host().key(QStringLiteral("Escape"));
        QVERIFY2(answer(QStringLiteral("Deseja gravar"), QStringLiteral("alt+n")), qPrintable(host().lastState()));
        QVERIFY2(host().waitForActive(QStringLiteral("F_Portaria")), qPrintable(host().lastState()));
        // Only the seeded row may carry this plate; a second one would mean that the refused store
        // had gone through.
        QCOMPARE(movements(QStringLiteral("placa_veiculo = 'ABC1234'")), 1.0);

        QVERIFY2(newMovement(), qPrintable(host().lastState()));
        host().type(QStringLiteral("BLK0001"));
        host().key(QStringLiteral("Tab"));
        QVERIFY2(answer(QStringLiteral("Bloqueado")), qPrintable(host().lastState()));
        // After the refusal the plate is emptied and the caret waits in the vehicle code, so the
        // blocked vehicle cannot be stored by simply going on.
        QVERIFY2(host().waitForFocus(QStringLiteral("edtVeiculo")), qPrintable(host().lastState()));
        QVERIFY2(
            host().waitForWidget(QStringLiteral("edtPlacaVeiculo"), [](const QJsonObject &w) { return textIs(w, ""); }),
            qPrintable(host().lastState()));
        host().key(QStringLiteral("Escape"));
        QVERIFY2(answer(QStringLiteral("Deseja gravar"), QStringLiteral("alt+n")), qPrintable(host().lastState()));
        QVERIFY2(host().waitForActive(QStringLiteral("F_Portaria")), qPrintable(host().lastState()));
        // Still the seeded movement alone, after both refused arrivals.
        QCOMPARE(movements(), 1.0);
    }

    // Ctrl+F builds a condition in the filter builder; Ctrl+P shows the movement report, whose
    // PDF button writes the file.
    void filterAndReport()
    {
        QVERIFY2(openOnTodaysYard(QStringLiteral("filter-report")), qPrintable(host().lastState()));

        host().key(QStringLiteral("ctrl+f"));
        QVERIFY2(host().waitForActive(QStringLiteral("F_FiltroGlobal2")), qPrintable(host().lastState()));
        QVERIFY(host().click(QStringLiteral("nbInsert")));
        // The condition's fields become usable only once nbInsert has added a row, so the choices
        // below wait for that.
        QVERIFY2(host().waitForWidget(QStringLiteral("DBComboBox1"),
                                      [](const QJsonObject &w) { return w.value("enabled").toBool(); }),
                 qPrintable(host().lastState()));
        QVERIFY2(choose(QStringLiteral("DBComboBox1"), QStringLiteral("PLACA_V")), qPrintable(host().lastState()));
        QVERIFY2(choose(QStringLiteral("DBComboBox2"), QStringLiteral("IGUAL")), qPrintable(host().lastState()));
        QVERIFY(focusOn(QStringLiteral("DBEdit1")));
        host().type(QStringLiteral("BBB2222"));
        host().click(QStringLiteral("B_OK"));
        QVERIFY2(host().waitForActive(QStringLiteral("F_Portaria")), qPrintable(host().lastState()));
        QVERIFY2(listShows({QStringLiteral("BBB2222")}), qPrintable(host().lastState()));

        host().key(QStringLiteral("ctrl+p"));
        // The preview gets a longer limit than the other waits, since the report has to be built
        // before it shows.
        QVERIFY2(host().waitForActive(QStringLiteral("F_Preview"), 60000), qPrintable(host().lastState()));
        // Written into the scenario's temporary folder, so the file goes away with it.
        const QString pdf = m_gate->folder() + QStringLiteral("/movimentos.pdf");
        QVERIFY(host().click(QStringLiteral("B_SalvaPDF")));
        QVERIFY2(chooseFile(pdf), qPrintable(host().lastState()));
        // A missing file has size 0 as well, so one test covers both "not there yet" and "still
        // empty". QFileInfo caches what it has read, which is why a new one is made on every
        // attempt.
        QVERIFY2(host().waitFor([&](const QJsonObject &) { return QFileInfo(pdf).size() > 0; }), qPrintable(pdf));
        const QString words = pdfText(pdf);
        // The report must follow the list's filter: the wanted plate is in it and the other
        // pending one is not. Checking only for BBB2222 would also pass on an unfiltered report.
        QVERIFY2(words.contains(QStringLiteral("BBB2222")) && !words.contains(QStringLiteral("AAA1111")),
                 qPrintable(words));
        host().key(QStringLiteral("Escape"));
        QVERIFY2(host().waitForActive(QStringLiteral("F_Portaria")), qPrintable(host().lastState()));
    }
};

// Provides main() for the test. The class is declared in a .cpp file, so its moc output has to be
// included after it, or the meta-object is missing at link time.
QTEST_MAIN(TestGateE2e)
#include "tst_gate_e2e.moc"
