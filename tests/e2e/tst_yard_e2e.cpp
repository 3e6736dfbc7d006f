// The yard as a gate operator meets it, through kervo-host on an X display: the board of the
// vehicles inside with its counts and colours, its reading again when another process
// commits, the late fleet returns, the one-step exit from the board and from the list, the
// key that fills in the time now, the offer of a pending plate's exit, and the shift report
// written to PDF.
#include "GateOperator.h"

#include "tests/support/SheetFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QtTest>

#include <map>

namespace {

// A while ago, with half a minute more: stored to the second, it has surely been that many
// whole minutes when the board reads it.
QDateTime minutesAgo(int minutes)
{
    return QDateTime::currentDateTime().addSecs(-60LL * minutes - 30);
}

QString minuteText(const QDateTime &t)
{
    return t.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// The colour most of a strip of pixels has: the background of a cell, not its text.
QColor backgroundAt(const QImage &screen, int x, int y)
{
    std::map<QRgb, int> seen;
    for (int dx = -12; dx <= 12; ++dx)
        ++seen[screen.pixel(x + dx, y)];
    return QColor(std::max_element(seen.begin(), seen.end(), [](const auto &a, const auto &b) {
                      return a.second < b.second;
                  })->first);
}

} // namespace

class TestYardE2e : public GateOperatorTest
{
    Q_OBJECT

    // The board's rows: the plate column of each.
    QStringList boardPlates() { return listedPlates(QStringLiteral("grdPatio")); }
    bool boardShows(const QStringList &plates) { return listShows(plates, QStringLiteral("grdPatio")); }

    bool widgetTextContains(const QString &name, const QString &words)
    {
        return host().waitForWidget(name,
                                    [&](const QJsonObject &w) { return w.value("text").toString().contains(words); });
    }

    // The screen as the operator sees it, and where a cell's middle is on it.
    QImage screenShot(const QString &name)
    {
        const QString path = m_gate->folder() + QLatin1Char('/') + name + QStringLiteral(".png");
        host().ask(QStringLiteral("grab ") + path);
        return QImage(path);
    }
    QPoint cellMiddle(const QString &view, int row, int column)
    {
        const QJsonObject at = host().ask(QStringLiteral("cell %1 %2 %3").arg(view).arg(row).arg(column));
        return {at.value("x").toInt(), at.value("y").toInt()};
    }

    // F8 on a selected pending movement opens the one-step exit, the odometer focused; the
    // odometer typed and Enter store it.
    bool exitInOneStep(const QString &km)
    {
        host().key(QStringLiteral("F8"));
        if (!host().waitForActive(QStringLiteral("F_SaidaRapida")) ||
            !host().waitForFocus(QStringLiteral("edtKmSaida")))
            return false;
        host().type(km);
        host().key(QStringLiteral("Return"));
        return host().waitForWindowGone(QStringLiteral("F_SaidaRapida"));
    }

    // Ctrl+F on the board: the filter builder keeps the movements of one plate.
    bool filterBoard(const QString &plate)
    {
        host().key(QStringLiteral("ctrl+f"));
        if (!host().waitForActive(QStringLiteral("F_FiltroGlobal2")) || !host().click(QStringLiteral("nbInsert")) ||
            !host().waitForWidget(QStringLiteral("DBComboBox1"),
                                  [](const QJsonObject &w) { return w.value("enabled").toBool(); }) ||
            !choose(QStringLiteral("DBComboBox1"), QStringLiteral("PLACA_V")) ||
            !choose(QStringLiteral("DBComboBox2"), QStringLiteral("IGUAL")) || !focusOn(QStringLiteral("DBEdit1")))
            return false;
        host().type(plate);
        host().click(QStringLiteral("B_OK"));
        return host().waitForActive(QStringLiteral("F_Patio"));
    }

    // The yard of these scenarios: four vehicles inside company 1 (one for a month, one for
    // five hours, one for two and a half, one for half an hour), one inside company 2, one
    // gone out, and fleet vehicle 12 out since three hours ago, expected back an hour ago.
    void busyYard()
    {
        TestEnterprise &db = m_gate->db();
        db.movement(
            {.plate = QStringLiteral("MES0001"), .arrival = minutesAgo(35 * 1440), .entry = minutesAgo(35 * 1440)});
        db.movement({.plate = QStringLiteral("RED0005"), .arrival = minutesAgo(300), .entry = minutesAgo(300)});
        db.movement({.plate = QStringLiteral("AMB0002"),
                     .arrival = minutesAgo(150),
                     .entry = minutesAgo(150),
                     .kmArrival = 1000,
                     .driverName = QStringLiteral("JOÃO PEREIRA")});
        db.movement({.plate = QStringLiteral("NOR0030"), .arrival = minutesAgo(30), .entry = minutesAgo(30)});
        db.movement(
            {.plate = QStringLiteral("OUT0002"), .company = 2, .arrival = minutesAgo(10), .entry = minutesAgo(10)});
        db.movement({.plate = QStringLiteral("GON0001"),
                     .arrival = minutesAgo(600),
                     .entry = minutesAgo(600),
                     .exit = minutesAgo(500)});
        db.movement({.plate = QStringLiteral("DEF5678"),
                     .vehicle = 12,
                     .arrival = minutesAgo(400),
                     .entry = minutesAgo(400),
                     .exit = minutesAgo(180),
                     .expectedReturn = minutesAgo(60)});
    }

    const QStringList m_inside{QStringLiteral("MES0001"), QStringLiteral("RED0005"), QStringLiteral("AMB0002"),
                               QStringLiteral("NOR0030"), QStringLiteral("OUT0002")};

private slots:
    void initTestCase() { KERVO_REQUIRE_TEST_DATABASE(); }
    void cleanup() { finishScenario(); }

    // kervo-host --patio: every vehicle inside whatever its arrival day, longest first, counted
    // per company, coloured by its time inside; the late fleet vehicle on the second tab.
    // Another process's commit shows without a key, the selected vehicle staying selected.
    void boardOnItsOwn()
    {
        m_gate = std::make_unique<GateScenario>(QStringLiteral("board"));
        busyYard();
        QVERIFY2(m_gate->openYardBoard(), qPrintable(host().lastState()));
        QVERIFY2(boardShows(m_inside), qPrintable(boardPlates().join(u',')));
        QVERIFY2(widgetTextContains(QStringLiteral("lblContagem"), QStringLiteral("Frigorífico Sul: 4")),
                 qPrintable(host().lastState()));
        QVERIFY(widgetTextContains(QStringLiteral("lblContagem"), QStringLiteral("Frigorífico Norte: 1")));
        QVERIFY(widgetTextContains(QStringLiteral("lblContagem"), QStringLiteral("Total: 5")));
        const QList<QStringList> rows = host().cells(QStringLiteral("grdPatio"), 5);
        QCOMPARE(rows.value(1).value(1), QStringLiteral("5 h"));
        QCOMPARE(rows.value(2).value(1), QStringLiteral("2 h 30 min"));
        QCOMPARE(rows.value(3).value(1), QStringLiteral("30 min"));
        QVERIFY2(rows.value(0).value(1).startsWith(QStringLiteral("35 d")), qPrintable(rows.value(0).join(u',')));

        // The row colours as painted: red from 4 h, amber from 2 h, plain below (the first row
        // is the selected one and shows the selection's colour).
        host().click(QStringLiteral("edtBusca"));
        QVERIFY(host().waitForFocus(QStringLiteral("edtBusca")));
        const QImage shot = screenShot(QStringLiteral("board"));
        QVERIFY(!shot.isNull());
        const QColor red = backgroundAt(shot, cellMiddle("grdPatio", 1, 3).x(), cellMiddle("grdPatio", 1, 3).y());
        const QColor amber = backgroundAt(shot, cellMiddle("grdPatio", 2, 3).x(), cellMiddle("grdPatio", 2, 3).y());
        const QColor plain = backgroundAt(shot, cellMiddle("grdPatio", 3, 3).x(), cellMiddle("grdPatio", 3, 3).y());
        QVERIFY2(red.red() > 150 && red.green() < 110 && red.blue() < 110, qPrintable(red.name()));
        QVERIFY2(amber.red() > 200 && amber.green() > 150 && amber.blue() < 150, qPrintable(amber.name()));
        QVERIFY2(plain.red() > 200 && plain.green() > 200 && plain.blue() > 200, qPrintable(plain.name()));

        // The search box: part of a plate, a hyphen typed or not.
        host().type(QStringLiteral("amb-0"));
        QVERIFY2(boardShows({QStringLiteral("AMB0002")}), qPrintable(boardPlates().join(u',')));
        QVERIFY(widgetTextContains(QStringLiteral("lblContagem"), QStringLiteral("Total: 1")));
        host().key(QStringLiteral("ctrl+a"));
        host().key(QStringLiteral("BackSpace"));
        QVERIFY2(boardShows(m_inside), qPrintable(boardPlates().join(u',')));

        // Another process commits a new arrival: it shows by itself, the selection kept.
        QVERIFY(host().clickCell(QStringLiteral("grdPatio"), 2, 0));
        QVERIFY(host().waitForWidget(QStringLiteral("grdPatio"),
                                     [](const QJsonObject &w) { return w.value("currentRow").toInt() == 2; }));
        m_gate->db().movement(
            {.plate = QStringLiteral("NEW0001"), .arrival = minutesAgo(400), .entry = minutesAgo(400)});
        QVERIFY2(boardShows({QStringLiteral("MES0001"), QStringLiteral("NEW0001"), QStringLiteral("RED0005"),
                             QStringLiteral("AMB0002"), QStringLiteral("NOR0030"), QStringLiteral("OUT0002")}),
                 qPrintable(boardPlates().join(u',')));
        QVERIFY2(host().waitForWidget(QStringLiteral("grdPatio"),
                                      [](const QJsonObject &w) { return w.value("currentRow").toInt() == 3; }),
                 qPrintable(host().lastState()));
        QVERIFY(widgetTextContains(QStringLiteral("lblContagem"), QStringLiteral("Total: 6")));

        // The late fleet vehicle, an hour late.
        const QJsonArray tabs = host().widget(QStringLiteral("tabPatio")).value("tabs").toArray();
        QCOMPARE(tabs.size(), 2);
        QCOMPARE(tabs.at(1).toObject().value("text").toString(), QStringLiteral("Retorno atrasado"));
        const QJsonObject late = tabs.at(1).toObject().value("rect").toObject();
        host().clickAt(late.value("x").toInt(), late.value("y").toInt());
        QVERIFY2(boardShows({QStringLiteral("DEF5678")}), qPrintable(boardPlates().join(u',')));
        QCOMPARE(host().cells(QStringLiteral("grdPatio"), 1).value(0).value(1), QStringLiteral("1 h"));

        // Back on the vehicles inside, the browse form's filter builder (Ctrl+F) narrows them.
        const QJsonObject inside = tabs.at(0).toObject().value("rect").toObject();
        host().clickAt(inside.value("x").toInt(), inside.value("y").toInt());
        QVERIFY2(host().waitForWidget(QStringLiteral("grdPatio"),
                                      [](const QJsonObject &w) { return w.value("rows").toInt() == 6; }),
                 qPrintable(host().lastState()));
        QVERIFY2(filterBoard(QStringLiteral("RED0005")), qPrintable(host().lastState()));
        QVERIFY2(boardShows({QStringLiteral("RED0005")}), qPrintable(boardPlates().join(u',')));
        QVERIFY(widgetTextContains(QStringLiteral("lblContagem"), QStringLiteral("Total: 1")));
    }

    // From the list, F6 opens the board; F8 there registers the selected vehicle's exit in
    // one step. The vehicle leaves the board and the message line says so.
    void exitFromTheBoard()
    {
        m_gate = std::make_unique<GateScenario>(QStringLiteral("board-exit"));
        busyYard();
        QVERIFY2(m_gate->openGatehouse(), qPrintable(host().lastState()));
        host().key(QStringLiteral("F6"));
        QVERIFY2(host().waitForActive(QStringLiteral("F_Patio")), qPrintable(host().lastState()));
        QVERIFY2(boardShows(m_inside), qPrintable(boardPlates().join(u',')));
        QVERIFY(host().clickCell(QStringLiteral("grdPatio"), 2, 0));
        QVERIFY(host().waitForWidget(QStringLiteral("grdPatio"),
                                     [](const QJsonObject &w) { return w.value("currentRow").toInt() == 2; }));

        // F8 opens the one-step exit. F5 in the exit's field puts back the time now over an
        // old date typed there; an odometer below the arrival's is refused.
        host().key(QStringLiteral("F8"));
        QVERIFY2(host().waitForActive(QStringLiteral("F_SaidaRapida")), qPrintable(host().lastState()));
        QVERIFY2(host().waitForFocus(QStringLiteral("edtKmSaida")), qPrintable(host().lastState()));
        QVERIFY(focusOn(QStringLiteral("edtDataSaida")));
        host().key(QStringLiteral("Home"));
        host().type(QStringLiteral("010120200000"));
        QVERIFY(host().waitForWidget(QStringLiteral("edtDataSaida"),
                                     [](const QJsonObject &w) { return textIs(w, "01/01/2020 00:00"); }));
        host().key(QStringLiteral("F5"));
        QVERIFY2(host().waitForWidget(QStringLiteral("edtDataSaida"),
                                      [](const QJsonObject &w) {
                                          const QString t = w.value("text").toString();
                                          const QDateTime now = QDateTime::currentDateTime();
                                          return t == minuteText(now) || t == minuteText(now.addSecs(-60));
                                      }),
                 qPrintable(host().lastState()));
        QVERIFY(focusOn(QStringLiteral("edtKmSaida")));
        host().type(QStringLiteral("900"));
        host().key(QStringLiteral("Return"));
        QVERIFY2(answer(QStringLiteral("Km de Saída não pode ser menor")), qPrintable(host().lastState()));
        QVERIFY2(host().waitForFocus(QStringLiteral("edtKmSaida")), qPrintable(host().lastState()));
        QCOMPARE(movements(QStringLiteral("placa_veiculo = 'AMB0002' and data_saida is null")), 1.0);

        host().key(QStringLiteral("ctrl+a"));
        host().type(QStringLiteral("1500"));
        host().key(QStringLiteral("Return"));
        QVERIFY2(host().waitForWindowGone(QStringLiteral("F_SaidaRapida")), qPrintable(host().lastState()));
        QVERIFY2(widgetTextContains(QStringLiteral("lblMensagem"), QStringLiteral("Saída registrada: AMB0002 ")),
                 qPrintable(host().lastState()));
        QStringList left = m_inside;
        left.removeAll(QStringLiteral("AMB0002"));
        QVERIFY2(boardShows(left), qPrintable(boardPlates().join(u',')));
        QCOMPARE(movements(QStringLiteral("placa_veiculo = 'AMB0002' and km_saida = 1500 and data_saida is not null "
                                          "and data_saida >= data_entrada")),
                 1.0);
    }

    // On the list, F8 registers a fleet vehicle's exit with its expected return. In the
    // detail screen, a plate pending in another company is told on leaving its field, and
    // the offered exit closes that movement so that the new one can be stored.
    void exitFromTheListAndPendingPlate()
    {
        m_gate = std::make_unique<GateScenario>(QStringLiteral("list-exit"));
        m_gate->db().movement({.plate = QStringLiteral("ABC1234"),
                               .vehicle = 10,
                               .arrival = minutesAgo(90),
                               .entry = minutesAgo(90),
                               .kmArrival = 1000});
        m_gate->db().movement({.plate = QStringLiteral("DEF5678"),
                               .vehicle = 12,
                               .company = 2,
                               .arrival = minutesAgo(60 * 24 * 3),
                               .entry = minutesAgo(60 * 24 * 3)});
        QVERIFY2(m_gate->openGatehouse(), qPrintable(host().lastState()));
        QVERIFY2(listShows({QStringLiteral("ABC1234")}), qPrintable(host().lastState()));

        host().key(QStringLiteral("F8"));
        QVERIFY2(host().waitForActive(QStringLiteral("F_SaidaRapida")), qPrintable(host().lastState()));
        QVERIFY2(host().waitForFocus(QStringLiteral("edtKmSaida")), qPrintable(host().lastState()));
        host().type(QStringLiteral("1250"));
        host().key(QStringLiteral("Tab"));
        QVERIFY2(host().waitForFocus(QStringLiteral("edtPrevisaoRetorno")), qPrintable(host().lastState()));
        const QDateTime back(QDate::currentDate().addDays(1), QTime(8, 0));
        host().key(QStringLiteral("Home"));
        host().type(back.toString(QStringLiteral("ddMMyyyyHHmm")));
        host().key(QStringLiteral("Return"));
        QVERIFY2(host().waitForWindowGone(QStringLiteral("F_SaidaRapida")), qPrintable(host().lastState()));
        QVERIFY2(widgetTextContains(QStringLiteral("lblMensagem"), QStringLiteral("Saída registrada: ABC1234 ")),
                 qPrintable(host().lastState()));
        QCOMPARE(movements(QStringLiteral("placa_veiculo = 'ABC1234' and km_saida = 1250 and data_saida is not null "
                                          "and previsao_retorno = :back"),
                           {{QStringLiteral("back"), kdb::Value(kdb::DateTime::fromQDateTime(back))}}),
                 1.0);
        QVERIFY2(listShows({}), qPrintable(host().lastState()));

        // DEF5678 is still inside company 2, for three days.
        QVERIFY2(newMovement(), qPrintable(host().lastState()));
        host().type(QStringLiteral("DEF-5678"));
        host().key(QStringLiteral("Tab"));
        QVERIFY2(host().waitForMessage(QStringLiteral("Frigorífico Norte")), qPrintable(host().lastState()));
        QVERIFY2(answer(QStringLiteral("Deseja registrar a saída"), QStringLiteral("alt+s")),
                 qPrintable(host().lastState()));
        QVERIFY2(host().waitForActive(QStringLiteral("F_SaidaRapida")), qPrintable(host().lastState()));
        QVERIFY2(host().waitForFocus(QStringLiteral("edtKmSaida")), qPrintable(host().lastState()));
        host().key(QStringLiteral("Return"));
        QVERIFY2(host().waitForWindowGone(QStringLiteral("F_SaidaRapida")), qPrintable(host().lastState()));
        QVERIFY2(host().waitForActive(QStringLiteral("F_PortariaDetalhe")), qPrintable(host().lastState()));
        QCOMPARE(movements(QStringLiteral("codigo_empresa = 2 and data_saida is not null")), 1.0);
        QVERIFY2(store(), qPrintable(host().lastState()));
        QCOMPARE(movements(QStringLiteral("codigo_empresa = 1 and replace(placa_veiculo, '-', '') = 'DEF5678' and "
                                          "data_saida is null")),
                 1.0);
    }

    // Ctrl+T on the list, Enter for the shift in progress, and the preview's PDF: the vehicle
    // inside is in the report, the one gone days ago is not.
    // The screen as a picture, for a look (KERVO_PICTURES names the folder).
    void picture(const QString &name)
    {
        const QString folder = qEnvironmentVariable("KERVO_PICTURES");
        if (!folder.isEmpty())
            host().ask(QStringLiteral("grab ") + QDir(folder).filePath(name));
    }

    // Ctrl+E on the list writes it as a spreadsheet (the bands over its titles, the rows as
    // listed); on the board, the same key writes a CSV file.
    void listAndBoardToFiles()
    {
        QVERIFY2(openOnTodaysYard(QStringLiteral("export")), qPrintable(host().lastState()));
        const QString xlsx = m_gate->folder() + QStringLiteral("/lista.xlsx");
        host().key(QStringLiteral("ctrl+e"));
        QVERIFY2(host().waitForActive(QStringLiteral("QFileDialog")), qPrintable(host().lastState()));
        // A workbook named after the screen and the day is offered.
        const QString offered = QStringLiteral("portaria-%1.xlsx").arg(QDate::currentDate().toString(Qt::ISODate));
        QVERIFY2(host().waitForWidget(QStringLiteral("fileNameEdit"),
                                      [&](const QJsonObject &w) { return textIs(w, offered); }),
                 qPrintable(host().lastState()));
        picture(QStringLiteral("exportar-dialogo.png"));
        QVERIFY2(chooseFile(xlsx), qPrintable(host().lastState()));
        QVERIFY2(host().waitForMessage(QStringLiteral("2 linhas exportadas")), qPrintable(host().lastState()));
        picture(QStringLiteral("exportar-concluido.png"));
        host().key(QStringLiteral("Return"));
        const SheetFile sheet = readSheet(xlsx);
        QCOMPARE(sheet.paneSplit, QStringLiteral("2"));
        QVERIFY2(sheet.row(1).contains(QStringLiteral("Criação")), qPrintable(sheet.row(1).join(u';')));
        QCOMPARE(QStringList({sheet.cell(QStringLiteral("A3")).value, sheet.cell(QStringLiteral("A4")).value}),
                 (QStringList{QStringLiteral("AAA1111"), QStringLiteral("BBB2222")}));
        QCOMPARE(sheet.rowCount(), 4);

        host().key(QStringLiteral("F6"));
        QVERIFY2(host().waitForActive(QStringLiteral("F_Patio")), qPrintable(host().lastState()));
        const QString csv = m_gate->folder() + QStringLiteral("/patio.csv");
        host().key(QStringLiteral("ctrl+e"));
        QVERIFY2(chooseFile(csv), qPrintable(host().lastState()));
        QVERIFY2(answer(QStringLiteral("linhas exportadas")), qPrintable(host().lastState()));
        const QList<QStringList> rows = readCsv(csv, QLatin1Char(';'));
        QVERIFY2(rows.size() >= 3 && rows.at(0).contains(QStringLiteral("Tempo no pátio")),
                 qPrintable(rows.value(0).join(u';')));
        QStringList plates;
        for (const QStringList &row : rows.mid(1))
            plates << row.value(0);
        plates.sort();
        QCOMPARE(plates, (QStringList{QStringLiteral("AAA1111"), QStringLiteral("BBB2222")}));
    }

    void shiftReportToPdf()
    {
        m_gate = std::make_unique<GateScenario>(QStringLiteral("shift"));
        m_gate->db().movement({.plate = QStringLiteral("TUR0001"), .arrival = minutesAgo(1), .entry = minutesAgo(1)});
        m_gate->db().movement({.plate = QStringLiteral("OLD0001"),
                               .arrival = minutesAgo(5 * 1440),
                               .entry = minutesAgo(5 * 1440),
                               .exit = minutesAgo(5 * 1440 - 60)});
        QVERIFY2(m_gate->openGatehouse(), qPrintable(host().lastState()));
        host().key(QStringLiteral("ctrl+t"));
        QVERIFY2(host().waitForActive(QStringLiteral("F_Turno")), qPrintable(host().lastState()));
        host().key(QStringLiteral("Return"));
        QVERIFY2(host().waitForActive(QStringLiteral("F_Preview"), 60000), qPrintable(host().lastState()));
        const QString pdf = m_gate->folder() + QStringLiteral("/turno.pdf");
        QVERIFY(host().click(QStringLiteral("B_SalvaPDF")));
        QVERIFY2(chooseFile(pdf), qPrintable(host().lastState()));
        QVERIFY2(host().waitFor([&](const QJsonObject &) { return QFileInfo(pdf).size() > 0; }), qPrintable(pdf));
        const QString words = pdfText(pdf);
        QVERIFY2(words.contains(QStringLiteral("Relatório de Turno")) && words.contains(QStringLiteral("TUR0001")) &&
                     !words.contains(QStringLiteral("OLD0001")),
                 qPrintable(words));
        host().key(QStringLiteral("Escape"));
        QVERIFY2(host().waitForWindowGone(QStringLiteral("F_Preview")), qPrintable(host().lastState()));
    }
};

QTEST_MAIN(TestYardE2e)
#include "tst_yard_e2e.moc"
