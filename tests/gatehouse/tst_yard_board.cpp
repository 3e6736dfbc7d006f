// The yard board as the gate staff use it, over a real enterprise database: the vehicles
// inside with their counts, the company chosen and the plate typed, the colours of the time
// inside, the late returns, the exit button, the reading again when another gate commits,
// and the board opened from the list with F6.
#include "PortariaFixture.h"

#include "gatehouse/U_Patio.h"
#include "gatehouse/YardTime.h"

#include "db/EnterpriseRole.h"
#include "report/Document.h"
#include "report/PageViewer.h"
#include "report/PreviewWindow.h"
#include "ui/CellDrawInfo.h"
#include "ui/DbLookupComboBox.h"
#include "ui/Look.h"
#include "ui/QueryTableModel.h"
#include "ui/SpeedButton.h"
#include "ui/TranslationDispatcher.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>
#include <QtTest>

namespace {

// The server's time minutes ago, whole seconds (the server's clock may be set apart from
// the local one).
QDateTime minutesAgo(double minutes, qint64 serverAheadSeconds = 0)
{
    // The milliseconds are cut first and the offset is cast to whole seconds, so the result has no
    // fraction: 30.5 minutes becomes 1830 seconds back. Most callers add half a minute so that a
    // vehicle entered 30.5 minutes ago still reads "30 min" if the test takes some seconds to get
    // there. A negative argument gives a time ahead: minutesAgo(-60) is an hour from now.
    const QDateTime now = QDateTime::currentDateTime().addSecs(serverAheadSeconds);
    return now.addMSecs(-now.time().msec()).addSecs(qint64(-minutes * 60));
}

// One column of the board's current result, in the order of its rows. It reads by row number and
// calls nothing that moves the current record, so a test can check recNo() before or after it. An
// empty board gives an empty list.
QStringList listed(TF_Patio &board, const char *field = "PLACA_VEICULO")
{
    QStringList out;
    kdb::Query &q = board.MainTable;
    const int column = q.fieldByName(QString::fromLatin1(field)).index();
    for (int row = 0; row < q.recordCount(); ++row)
        out << q.cell(row, column).toString();
    return out;
}

// The cell as the grid is about to draw it, unselected.
kui::CellDrawInfo drawn(TF_Patio &board, int row, const char *field)
{
    // The draw handler is called directly, without painting. The structure is filled beforehand
    // with the model's text, an odd row's background and black, so what comes back shows both what
    // the handler changed and what it left alone.
    kui::CellDrawInfo info;
    info.row = row;
    info.column = board.grdPatio->columnOfField(QString::fromLatin1(field));
    info.text = board.grdPatio->queryModel()
                    ->data(board.grdPatio->queryModel()->index(row, info.column), Qt::DisplayRole)
                    .toString();
    info.background = kui::look::gridOddRow;
    info.textColor = Qt::black;
    board.grdPatio->onCustomDrawCell(info);
    return info;
}

// Changes data as another session would: the statement runs on the connection given, in a
// transaction of its own, and is committed before the function returns. Parameters are set after
// setSql() and before execSql(), since they belong to the statement already loaded.
void commitFrom(kdb::Database &other, const QString &sql, const QueryParams &params = {})
{
    kdb::Query q(other.databaseName());
    q.setSql(sql);
    for (const auto &[name, value] : params)
        q.setParam(name, value);
    other.startTransaction();
    q.execSql();
    other.commit();
}

// Clicks "&Imprime" and reads the listing's first page once its preview is up; the preview
// is then closed whatever was found.
krep::Page printedFirstPage(TF_Patio &board)
{
    // Stays empty when no preview appears or the preview has no page, so the caller's comparisons
    // fail instead of waiting for ever.
    krep::Page page;
    auto *poll = new QTimer(&board);
    // The lambda holds its captures as constants, so the count lives behind a shared pointer. At
    // one try every 10 ms, the 500th try without a window gives up, after about five seconds.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, &board, [=, &page] {
        krep::PreviewWindow *window = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<krep::PreviewWindow *>(w); preview && preview->isVisible())
                window = preview;
        if (!window && ++*tries < 500)
            return;
        // Stopped before the preview is touched, so the timer can't fire again while the window
        // closes. It is deleted later because this code runs inside the timer's own signal.
        poll->stop();
        poll->deleteLater();
        if (!window)
            return;
        // The page is copied out while the window and its document still exist. The count is
        // checked because first() needs a list that isn't empty.
        if (window->viewer()->document().pageCount() > 0)
            page = window->viewer()->document().pages.first();
        window->reject();
    });
    // The timer has to be running before the click: the preview is up while click() is still
    // executing, and the page is returned straight after it. The lambda writes to the local page
    // by reference, so this works only because click() doesn't return until the preview is closed.
    poll->start(10);
    board.B_Print->click();
    return page;
}

// The texts printed for one column. The printed objects carry the grid's name and the field's
// name, so PLACA_VEICULO is looked up as QRDBText_grdPatioPLACA_VEICULO, with one object for each
// row printed.
QStringList printed(const krep::Page &page, const char *field)
{
    QStringList out;
    for (const krep::PageObject *o : page.findAll(QStringLiteral("QRDBText_grdPatio") + QLatin1String(field)))
        out << o->text();
    return out;
}

} // namespace

// Lets yard::Level be a column of test data, which QtTest stores by its metatype. The macro
// specialises a global template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(yard::Level)

class TestYardBoard : public QObject
{
    Q_OBJECT

    std::unique_ptr<PortariaFixture> m_gate;

    // Valid only between init() and cleanup(), while m_gate holds a fixture.
    TestEnterprise &db() { return m_gate->db.fixture(); }

    // Shows a new board and gives the caller its ownership. The board reads the database as it
    // opens, so rows, rights and settings that a test needs at opening are put in place before
    // this call.
    static kui::FormPtr<TF_Patio> openBoard()
    {
        kui::FormPtr<TF_Patio> board = kui::makeForm<TF_Patio>();
        board->show();
        QApplication::setActiveWindow(board.get());
        // Focus checks and typed keys need an active window. A failure here only warns, so the
        // tests that don't depend on the focus can still give their result.
        if (!QTest::qWaitForWindowActive(board.get()))
            qWarning("the board is not active");
        return board;
    }

    // The library's connection again, with these installation settings among its lines.
    void reconnectWith(const QStringList &settings)
    {
        // The connection is closed before its lines change and opened with the new ones, the
        // settings following the log-on lines. An enabled role lasts only as long as its session,
        // so it is enabled again on the new one, and the company is chosen after that. A board
        // must be opened after this call to see the settings.
        kdb::Database &connection = m_gate->db.database();
        connection.close();
        connection.setParams(db().logOnParams() + settings);
        connection.open();
        QString rolePassword = db().rolePassword();
        kdb::enableEnterpriseRole(connection, rolePassword);
        PortariaFixture::setCompany(1);
    }

    // Inside for 30 min, 2 h 30 and 5 h: one of each colour class at the default thresholds.
    void threeClasses()
    {
        // Only FRT1A23 points at a registered vehicle and driver. Its movement has no driver name
        // of its own, so a name shown for it must have been found through code 7; the other two
        // carry the name typed at the gate.
        db().vehicle({.code = 10, .plate = QStringLiteral("FRT1A23")});
        db().driver({.code = 7, .name = QStringLiteral("JOSÉ DA SILVA")});
        // At the default limits of 120 and 240 minutes, 300 is red, 150 is amber and 30 is normal.
        // The board lists the longest stay first, so the rows come out in the order they are added
        // here.
        db().movement({.plate = QStringLiteral("VRM0001"),
                       .tractorPlate = QStringLiteral("CAV0001"),
                       .entry = minutesAgo(300.5),
                       .driverName = QStringLiteral("PEDRO ALVES")});
        db().movement({.plate = QStringLiteral("AMA0001"),
                       .company = 2,
                       .entry = minutesAgo(150.5),
                       .driverName = QStringLiteral("MARIA SOUZA")});
        db().movement({.plate = QStringLiteral("FRT1A23"), .vehicle = 10, .entry = minutesAgo(30.5), .driverCode = 7});
    }

private slots:
    // QtTest runs this once before the first init(), so the check for a test database comes before
    // a fixture is built.
    void initTestCase() { KERVO_REQUIRE_TEST_DATABASE(); }
    // Runs before each test and before each row of a data-driven one, so no movement, right or
    // setting is carried over in the fixture from one case to the next.
    void init() { m_gate = std::make_unique<PortariaFixture>(); }
    // The language belongs to a dispatcher shared by the whole process and would outlast the
    // fixture: after the English case, the next test would find "Yard" where it expects "Pátio".
    // QtTest calls this after a failed check too. The boards are locals of the tests, so they are
    // gone before the fixture is released.
    void cleanup()
    {
        kui::TranslationDispatcher::instance().setActiveLanguage(kui::TranslationDispatcher::Portuguese);
        m_gate.reset();
    }

    // At opening: every company the user may work with, every vehicle inside however long
    // ago it came, counted per company; the plate box has the focus.
    void opensOnEveryVehicleInsideWithTheCounts()
    {
        // 31 × 1440 minutes is exactly 31 days, which the time column writes as "31 d" with no
        // hours. The arrival is set as far back as the entry.
        db().movement(
            {.plate = QStringLiteral("MES0001"), .arrival = minutesAgo(31 * 1440), .entry = minutesAgo(31 * 1440)});
        db().movement({.plate = QStringLiteral("HOJ0001"), .entry = minutesAgo(20)});
        db().movement({.plate = QStringLiteral("HOJ0002"), .entry = minutesAgo(10)});
        db().movement({.plate = QStringLiteral("NOR0001"), .company = 2, .entry = minutesAgo(300)});
        db().movement({.plate = QStringLiteral("NOR0002"), .company = 2, .entry = minutesAgo(5)});
        // Has an exit, so it must be missing from both the list and the counts.
        db().movement({.plate = QStringLiteral("SAI0001"), .entry = minutesAgo(100), .exit = minutesAgo(50)});
        // Company 3 is outside what the user may work with: its vehicle isn't listed or counted,
        // and the company box holds only "Todas" and the other two, three items in all.
        db().movement({.plate = QStringLiteral("OES0001"), .company = 3, .entry = minutesAgo(20)});
        auto board = openBoard();
        QCOMPARE(board->windowTitle(), QStringLiteral("Pátio"));
        // The longest inside comes first, whatever the company: NOR0001 with 300 minutes falls
        // between two vehicles of company 1. The counts group by company all the same.
        QCOMPARE(listed(*board), (QStringList{"MES0001", "NOR0001", "HOJ0001", "HOJ0002", "NOR0002"}));
        QCOMPARE(board->lblContagem->text(), QStringLiteral("Frigorífico Sul: 3 · Frigorífico Norte: 2 · Total: 5"));
        QCOMPARE(board->cmbEmpresa->currentText(), QStringLiteral("Todas"));
        QCOMPARE(board->cmbEmpresa->count(), 3);
        QCOMPARE(board->tabPatio->tabText(0), QStringLiteral("No pátio"));
        QCOMPARE(board->tabPatio->tabText(1), QStringLiteral("Retorno atrasado"));
        QVERIFY(board->edtBusca->hasFocus());
        QVERIFY(board->B_Novo->isHidden());
        QVERIFY(board->B_Exclui->isHidden());
        QCOMPARE(board->B_Altera->text(), QStringLiteral("Saída"));
        QVERIFY(board->lblMensagem->text().isEmpty());
        QCOMPARE(drawn(*board, 0, "TEMPO_PATIO").text, QStringLiteral("31 d"));

        // One company, chosen with the keyboard: the list and the counts follow.
        board->cmbEmpresa->setFocus(Qt::OtherFocusReason);
        // The box starts at "Todas", so the first press reaches company 1 and the second company
        // 2. The list is compared straight after, so the new choice must have been read within the
        // key press.
        QTest::keyClick(board->cmbEmpresa, Qt::Key_Down);
        QTest::keyClick(board->cmbEmpresa, Qt::Key_Down);
        QCOMPARE(board->cmbEmpresa->currentText(), QStringLiteral("(2) - Frigorífico Norte"));
        QCOMPARE(listed(*board), (QStringList{"NOR0001", "NOR0002"}));
        QCOMPARE(board->lblContagem->text(), QStringLiteral("Frigorífico Norte: 2 · Total: 2"));
    }

    // The plate box narrows the board key by key; blanks and hyphens count for nothing, and
    // the counts are of what is listed.
    void plateTypedNarrowsTheBoard_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("plates");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<int>("reads"); // one a key that changes the plate searched
        // Matches a plate in each company, so the counts name both. Each of the three keys changes
        // the plate searched: A, AB, ABC.
        QTest::newRow("part, lower case") << "abc" << QStringList{"ABC-1234", "ABC 9999"}
                                          << "Frigorífico Sul: 1 · Frigorífico Norte: 1 · Total: 2" << 3;
        // Four keys but three reads: the hyphen leaves the searched plate at C, so that key must
        // not read the database again. The next two make it C9 and C99.
        QTest::newRow("typed with a hyphen, stored with a blank")
            << "C-99" << QStringList{"ABC 9999"} << "Frigorífico Norte: 1 · Total: 1" << 3;
        QTest::newRow("typed with a blank, stored with a hyphen")
            << "C 12" << QStringList{"ABC-1234"} << "Frigorífico Sul: 1 · Total: 1" << 3;
        // Only the tractor's plate, stored as KLM-4B56, matches; the row is still listed under the
        // vehicle's own plate.
        QTest::newRow("the tractor's plate")
            << "KLM4B" << QStringList{"XYZ9K88"} << "Frigorífico Sul: 1 · Total: 1" << 5;
        // With no rows, no company is named and the total is written as zero.
        QTest::newRow("nothing matches") << "QQQ" << QStringList{} << "Total: 0" << 3;
    }

    void plateTypedNarrowsTheBoard()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, plates);
        QFETCH(QString, counts);
        QFETCH(int, reads);
        db().movement({.plate = QStringLiteral("ABC-1234"), .entry = minutesAgo(30)});
        db().movement({.plate = QStringLiteral("ABC 9999"), .company = 2, .entry = minutesAgo(20)});
        db().movement(
            {.plate = QStringLiteral("XYZ9K88"), .tractorPlate = QStringLiteral("KLM-4B56"), .entry = minutesAgo(10)});
        auto board = openBoard();
        int read = 0;
        // The counter wraps the board's own handler and still calls it, because the board depends
        // on its work after each read. It goes in once the board is open, so the opening read
        // isn't counted.
        const auto afterOpen = board->MainTable.afterOpen;
        board->MainTable.afterOpen = [&read, afterOpen](kdb::Query &q) {
            ++read;
            afterOpen(q);
        };
        // The keys are sent one by one and nothing waits afterwards, so each read must be finished
        // within its key press for the checks below to hold.
        QTest::keyClicks(board->edtBusca, typed);
        // The box shows capitals but keeps the hyphen or blank as typed; those are dropped only
        // from the plate searched.
        QCOMPARE(board->edtBusca->text(), typed.toUpper());
        QCOMPARE(listed(*board), plates);
        QCOMPARE(board->lblContagem->text(), counts);
        QCOMPARE(read, reads);
        QVERIFY(board->edtBusca->hasFocus());
        // Down picks a row without leaving the box.
        if (!plates.isEmpty()) {
            QTest::keyClick(board->edtBusca, Qt::Key_Down);
            // Record numbers start at zero. With two plates listed, Down goes from 0 to 1; with a
            // single one it has nowhere to go and stays at 0.
            QCOMPARE(board->MainTable.recNo(), plates.size() > 1 ? 1 : 0);
            QVERIFY(board->edtBusca->hasFocus());
        }
        // Emptied with its clear button, the board lists everything again.
        board->edtBusca->clear();
        QCOMPARE(board->MainTable.recordCount(), 3);
    }

    // Each row takes the colour of its time inside; the time is written in every row, the
    // selected one included; the legend names the colours and their ranges.
    void rowsColouredByTheirTimeInside()
    {
        threeClasses();
        auto board = openBoard();
        QCOMPARE(listed(*board), (QStringList{"VRM0001", "AMA0001", "FRT1A23"}));
        // In the order of the rows, longest stay first, as are the texts below.
        const yard::Level levels[] = {yard::Level::Red, yard::Level::Amber, yard::Level::Normal};
        const char *times[] = {"5 h", "2 h 30 min", "30 min"};
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(board->levelOfRow(row), levels[row]);
            // One ordinary column and the time column, whose text is written by the same handler
            // that colours it; both must take the row's colour.
            for (const char *field : {"PLACA_VEICULO", "TEMPO_PATIO"}) {
                const kui::CellDrawInfo cell = drawn(*board, row, field);
                QCOMPARE(cell.background, TF_Patio::levelBackground(levels[row]));
                QCOMPARE(cell.textColor, TF_Patio::levelText(levels[row]));
            }
            QCOMPARE(drawn(*board, row, "TEMPO_PATIO").text, QString::fromLatin1(times[row]));
        }
        // Built by hand because drawn() makes unselected cells. Its text starts empty, so "5 h"
        // can only come from the handler, while the selection's background must come back
        // unchanged.
        kui::CellDrawInfo selected;
        selected.row = 0;
        selected.column = board->grdPatio->columnOfField(QStringLiteral("TEMPO_PATIO"));
        selected.selected = true;
        selected.background = kui::look::gridSelection;
        board->grdPatio->onCustomDrawCell(selected);
        QCOMPARE(selected.background, kui::look::gridSelection);
        QCOMPARE(selected.text, QStringLiteral("5 h"));
        // Each limit belongs to the class above it: exactly 2 h is already amber and exactly 4 h
        // is red.
        QCOMPARE(board->lblLegendaNormal->text(), QStringLiteral("Normal: menos de 2 h"));
        QCOMPARE(board->lblLegendaAmarelo->text(), QStringLiteral("Amarelo: de 2 h a 4 h"));
        QCOMPARE(board->lblLegendaVermelho->text(), QStringLiteral("Vermelho: 4 h ou mais"));
        QCOMPARE(drawn(*board, 2, "VEICULO").text, QStringLiteral("VOLVO FH 540 - CAVALO MECÂNICO"));
        QCOMPARE(drawn(*board, 2, "NOME_MOTORISTA").text, QStringLiteral("JOSÉ DA SILVA"));
    }

    // The thresholds come from the installation settings the connection carries.
    void thresholdsComeFromTheSettings_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("legend");
        QTest::addColumn<yard::Level>("level"); // of a vehicle inside 45 minutes
        // 45 minutes lies between 30 and 90, so amber; the legend writes 90 minutes as 1 h 30 min.
        QTest::newRow("set") << QStringList{"PATIO AMARELO MINUTOS=30", "PATIO VERMELHO MINUTOS=90"}
                             << "Amarelo: de 30 min a 1 h 30 min" << yard::Level::Amber;
        // A red limit equal to the amber one would leave amber no range. The red one goes back to
        // its default of 4 h while the 40 minutes are kept, so 45 minutes is amber.
        QTest::newRow("red not above amber") << QStringList{"PATIO AMARELO MINUTOS=40", "PATIO VERMELHO MINUTOS=40"}
                                             << "Amarelo: de 40 min a 4 h" << yard::Level::Amber;
        // Text that isn't a number leaves the default of 2 h, below which 45 minutes is normal.
        QTest::newRow("bad") << QStringList{"PATIO AMARELO MINUTOS=meia hora"} << "Amarelo: de 2 h a 4 h"
                             << yard::Level::Normal;
    }

    void thresholdsComeFromTheSettings()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, legend);
        QFETCH(yard::Level, level);
        // Comes before the board is opened, since the limits are taken from the connection's
        // lines.
        reconnectWith(settings);
        db().movement({.plate = QStringLiteral("ABC1234"), .entry = minutesAgo(45.5)});
        auto board = openBoard();
        QCOMPARE(board->lblLegendaAmarelo->text(), legend);
        QCOMPARE(board->levelOfRow(0), level);
        QCOMPARE(drawn(*board, 0, "PLACA_VEICULO").background, TF_Patio::levelBackground(level));
    }

    // The time is the server's: its clock three hours ahead of this one, a vehicle that came
    // in 45 minutes ago by it has been inside 45 minutes. It stays current without reading.
    void timeInsideFollowsTheServersClock()
    {
        const qint64 ahead = qint64(3) * 3600;
        // By the local clock the first vehicle's entry would lie more than two hours in the
        // future, so "45 min" comes out only if the server's time is the one used.
        db().setClockOffset(ahead);
        db().movement({.plate = QStringLiteral("ABC1234"), .entry = minutesAgo(45.5, ahead)});
        // Two seconds short of an hour by the server's clock.
        const QDateTime almostAnHour = minutesAgo(60, ahead).addSecs(2);
        db().movement({.plate = QStringLiteral("DEF5678"), .entry = almostAnHour});
        auto board = openBoard();
        QCOMPARE(listed(*board), (QStringList{"DEF5678", "ABC1234"}));
        QCOMPARE(drawn(*board, 1, "TEMPO_PATIO").text, QStringLiteral("45 min"));
        int reads = 0;
        const auto afterOpen = board->MainTable.afterOpen;
        board->MainTable.afterOpen = [&reads, afterOpen](kdb::Query &q) {
            ++reads;
            afterOpen(q);
        };
        // Each try calls the draw handler again, so the text is seen to change on the open board.
        // The count of reads below must still be zero then: the passing time alone changes the
        // text.
        QTRY_COMPARE_WITH_TIMEOUT(drawn(*board, 0, "TEMPO_PATIO").text, QStringLiteral("1 h"), 8000);
        QCOMPARE(board->tmrMinuto.interval(), 60 * 1000);
        QVERIFY(board->tmrMinuto.isActive());
        QCOMPARE(reads, 0);
    }

    // The second tab: fleet vehicles out past their expected return, how late each is.
    void lateTabListsOverdueFleetVehicles()
    {
        // Both vehicles are registered and their movements refer to them by code, which makes them
        // fleet vehicles.
        db().vehicle({.code = 20, .plate = QStringLiteral("ATR0001")});
        db().vehicle({.code = 21, .plate = QStringLiteral("NOV0001")});
        // Left 300 minutes ago and was expected 90.5 minutes ago. The delay counts from the
        // expected return, not from the exit, so it reads "1 h 30 min".
        db().movement({.plate = QStringLiteral("ATR0001"),
                       .vehicle = 20,
                       .entry = minutesAgo(600),
                       .exit = minutesAgo(300),
                       .driverName = QStringLiteral("PEDRO ALVES"),
                       .expectedReturn = minutesAgo(90.5)});
        // The negative argument puts the expected return an hour ahead: this vehicle is out but
        // not late, so it is in neither list and only sets the timer checked below.
        db().movement({.plate = QStringLiteral("NOV0001"),
                       .vehicle = 21,
                       .entry = minutesAgo(300),
                       .exit = minutesAgo(100),
                       .expectedReturn = minutesAgo(-60)});
        db().movement({.plate = QStringLiteral("DEN0001"), .entry = minutesAgo(10)});
        auto board = openBoard();
        QVERIFY(board->B_Altera->isEnabled());
        QTest::mouseClick(board->tabPatio, Qt::LeftButton, {}, board->tabPatio->tabRect(TF_Patio::LateTab).center());
        QCOMPARE(listed(*board), QStringList{"ATR0001"});
        QCOMPARE(drawn(*board, 0, "ATRASO").text, QStringLiteral("1 h 30 min"));
        QCOMPARE(board->MainTable.fieldByName(QStringLiteral("NOME_MOTORISTA")).asString(),
                 QStringLiteral("PEDRO ALVES"));
        QStringList captions;
        // The late tab has its own columns, so the captions are compared as a whole, order
        // included.
        for (int c = 0; c < board->grdPatio->columnCount(); ++c)
            captions << board->grdPatio->queryModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(captions, (QStringList{"Placa Carreta", "Atraso", "Previsão Retorno", "Saída", "Veículo", "Motorista",
                                        "Empresa"}));
        QCOMPARE(board->lblContagem->text(), QStringLiteral("Frigorífico Sul: 1 · Total: 1"));
        // The exit is for vehicles inside; NOV0001's return is looked at again when due.
        QVERIFY(!board->B_Altera->isEnabled());
        QVERIFY(board->lblLegendaAmarelo->isHidden());
        QVERIFY(board->tmrRetorno.isActive());
        // NOV0001 is due in 60 minutes, 3600 seconds. The limit is 59 minutes because the dropped
        // milliseconds and the running of the test take a little off the time left.
        QVERIFY(board->tmrRetorno.remainingTime() > 59 * 60 * 1000);
        QTest::mouseClick(board->tabPatio, Qt::LeftButton, {}, board->tabPatio->tabRect(TF_Patio::YardTab).center());
        QCOMPARE(listed(*board), QStringList{"DEN0001"});
        QVERIFY(board->B_Altera->isEnabled());
        // The vehicles inside have no return to wait for, so the timer doesn't run on this tab.
        QVERIFY(!board->tmrRetorno.isActive());
    }

    // The exit button: a vehicle selected, and the right to change movements.
    void exitNeedsARowAndTheRight_data()
    {
        QTest::addColumn<bool>("inside");
        QTest::addColumn<bool>("mayUpdate");
        QTest::newRow("a row, the right") << true << true;
        QTest::newRow("a row, no right") << true << false;
        QTest::newRow("no row, the right") << false << true;
    }

    void exitNeedsARowAndTheRight()
    {
        QFETCH(bool, inside);
        QFETCH(bool, mayUpdate);
        if (inside)
            db().movement({.plate = QStringLiteral("ABC1234"), .entry = minutesAgo(10)});
        // The value runs against the usual sense of a flag: 0 grants the right and 1 withholds it.
        // It is set before the board opens.
        PortariaFixture::setRight("UPDATE", mayUpdate ? 0 : 1);
        auto board = openBoard();
        QCOMPARE(board->B_Altera->isEnabled(), inside && mayUpdate);
        // The menu entry must agree with the button, or the exit could be reached by one and
        // refused by the other.
        QCOMPARE(board->Altera1->isEnabled(), inside && mayUpdate);
        QVERIFY(!board->Novo1->isVisible());
        QVERIFY(!board->Exclui1->isVisible());
    }

    // A title click sorts by that column; the time by its minutes, not its text.
    void titleClickSortsTheBoard()
    {
        // The minutes are chosen so that text and number disagree. As text, "1 h 40 min" comes
        // before "11 min" and "9 min", exactly the reverse of 9, 11, 100.
        db().movement({.plate = QStringLiteral("BBB0001"), .entry = minutesAgo(9)});
        db().movement({.plate = QStringLiteral("AAA0001"), .entry = minutesAgo(100)});
        db().movement({.plate = QStringLiteral("CCC0001"), .entry = minutesAgo(11)});
        auto board = openBoard();
        QCOMPARE(listed(*board), (QStringList{"AAA0001", "CCC0001", "BBB0001"}));
        // The first click on a title sorts upwards, so the shortest stay leads; the second click
        // on the same title turns it round. A click on another title starts upwards again.
        PortariaFixture::clickTitle(board->grdPatio, board->grdPatio->columnOfField(QStringLiteral("TEMPO_PATIO")));
        QCOMPARE(listed(*board), (QStringList{"BBB0001", "CCC0001", "AAA0001"}));
        PortariaFixture::clickTitle(board->grdPatio, board->grdPatio->columnOfField(QStringLiteral("TEMPO_PATIO")));
        QCOMPARE(listed(*board), (QStringList{"AAA0001", "CCC0001", "BBB0001"}));
        PortariaFixture::clickTitle(board->grdPatio, board->grdPatio->columnOfField(QStringLiteral("PLACA_VEICULO")));
        QCOMPARE(listed(*board), (QStringList{"AAA0001", "BBB0001", "CCC0001"}));
    }

    // Another gate commits: the board reads again by itself, the selected movement (or the
    // row in its place, when it left) and the scroll position kept.
    void readsAgainWhenAnotherGateCommits_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("sameKey");
        // NOV0001 entered 500 minutes ago, before all the others, so it takes row 0 and pushes the
        // selected movement from row 25 to row 26.
        QTest::newRow("a vehicle comes in, listed first") << "insert" << 41 << true;
        // PAT0025 leaves the list, so its row 25 is taken by the next one, PAT0026, and that
        // becomes the selected movement.
        QTest::newRow("the selected vehicle leaves") << "exit" << 39 << false;
    }

    void readsAgainWhenAnotherGateCommits()
    {
        QFETCH(QString, change);
        QFETCH(int, rows);
        QFETCH(bool, sameKey);
        // Entries run from 400 minutes ago to 361, one minute apart, so row i holds the plate
        // numbered i.
        for (int i = 0; i < 40; ++i)
            db().movement(
                {.plate = QStringLiteral("PAT%1").arg(i, 4, 10, QLatin1Char('0')), .entry = minutesAgo(400 - i)});
        auto board = openBoard();
        QCOMPARE(board->MainTable.recordCount(), 40);
        QScrollBar *scroll = board->grdPatio->verticalScrollBar();
        // If all the rows fitted in the grid there would be no scroll position to lose, and the
        // later comparison would prove nothing.
        QVERIFY(scroll->maximum() > 0);
        board->MainTable.moveTo(25);
        // Set after the record is moved, so that scrolling caused by the move can't change it.
        // Halfway down is also different from the top, where a grid filled anew would start.
        scroll->setValue(scroll->maximum() / 2);
        const int position = scroll->value();
        const kdb::Value key = board->currentKey();
        // Created once the board is open, so it counts only the readings that follow.
        QSignalSpy reads(board->DS_MainTable->dataSet()->notifier(), &kdb::QueryNotifier::layoutChanged);

        // A second connection is needed: the change must come from a session other than the
        // board's own.
        auto other = m_gate->db.connect(QStringLiteral("OTHER_GATE"));
        // The insert gives one value, :e, to both the arrival and the entry. The other branch sets
        // the exit on the very movement whose key was kept above.
        if (change == QLatin1String("insert"))
            commitFrom(
                *other,
                QStringLiteral("INSERT INTO KERVO_PEC.CONTROLE_VEICULO (SEQUENCIAL_CONTROLE_VEICULO, PLACA_VEICULO, "
                               "CODIGO_EMPRESA, DATA_CHEGADA, DATA_ENTRADA) VALUES "
                               "(KERVO_PEC.SQ_CONTROLE_VEICULO.NEXTVAL, 'NOV0001', 1, :e, :e)"),
                {{QStringLiteral("e"), minutesAgo(500)}});
        else
            commitFrom(*other,
                       QStringLiteral("UPDATE KERVO_PEC.CONTROLE_VEICULO SET DATA_SAIDA = SYSDATE "
                                      "WHERE SEQUENCIAL_CONTROLE_VEICULO = :k"),
                       {{QStringLiteral("k"), key}});
        // Nothing here asks the board to read. The macro keeps the event loop running, so the news
        // of the commit can arrive and be handled before the time is up.
        QTRY_COMPARE(board->MainTable.recordCount(), rows);
        QVERIFY(reads.count() >= 1);
        QCOMPARE(scroll->value(), position);
        if (sameKey) {
            QVERIFY(kui::sameKey(board->currentKey(), key));
            QCOMPARE(board->MainTable.recNo(), 26);
        } else {
            QCOMPARE(board->MainTable.recNo(), 25);
            QCOMPARE(listed(*board).at(25), QStringLiteral("PAT0026"));
        }
        // The grid's current row and the query's record must still point at the same movement
        // after the reading, or the button would act on a row other than the one highlighted.
        QCOMPARE(board->grdPatio->currentIndex().row(), board->MainTable.recNo());
    }

    // F6 on the list opens its board over it; again, brings the same board to the front.
    void f6OpensOneBoardOverTheList()
    {
        db().movement({.plate = QStringLiteral("ABC1234"), .entry = minutesAgo(10)});
        auto list = PortariaFixture::openList();
        QVERIFY(list->B_Patio->hint().contains(QStringLiteral("(F6)")));
        QCOMPARE(list->B_Patio->text(), QStringLiteral("Pátio"));
        PortariaFixture::press(QKeyCombination(Qt::Key_F6));
        // Becomes null if the form is destroyed, so the later checks also show that the list still
        // has the same living board.
        QPointer<TF_Patio> board = list->F_Patio;
        QVERIFY(board);
        QTRY_VERIFY(board->isVisible());
        QCOMPARE(board->parentWidget(), list.get());
        QCOMPARE(listed(*board), QStringList{"ABC1234"});
        // The board has taken the activation, so the list is brought back and its grid focused for
        // the second F6 to be pressed there.
        QApplication::setActiveWindow(list.get());
        QVERIFY(QTest::qWaitForWindowActive(list.get()));
        list->grdPrincipalDBTableView1->setFocus();
        PortariaFixture::press(QKeyCombination(Qt::Key_F6));
        QCOMPARE(list->F_Patio, board.data());
        QTRY_COMPARE(QApplication::activeWindow(), board.data());
        // Closed, it opens again as it was left, read anew.
        board->close();
        QVERIFY(!board->isVisible());
        db().movement({.plate = QStringLiteral("DEF5678"), .entry = minutesAgo(5)});
        list->B_Patio->click();
        QCOMPARE(list->F_Patio, board.data());
        QTRY_VERIFY(board->isVisible());
        QCOMPARE(listed(*board), (QStringList{"ABC1234", "DEF5678"}));
    }

    // "&Imprime" lists the board as the grid shows it, the times as of the click.
    void printsTheBoardsListing()
    {
        threeClasses();
        auto board = openBoard();
        // Returns with the preview already closed, so the checks use a copy of the page.
        const krep::Page page = printedFirstPage(*board);
        QCOMPARE(printed(page, "PLACA_VEICULO"), (QStringList{"VRM0001", "AMA0001", "FRT1A23"}));
        QCOMPARE(printed(page, "TEMPO_PATIO"), (QStringList{"5 h", "2 h 30 min", "30 min"}));
        QCOMPARE(page.findAll(QStringLiteral("QRLabel_grdPatioTEMPO_PATIO")).value(0)->text(),
                 QStringLiteral("Tempo no pátio"));
    }

    // The host's language reaches the open board; back in Portuguese its own texts return.
    void followsTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts"); // title, all companies, tab, time column, amber, exit
        // The language travels as a plain int, so the enum needs no metatype of its own, and is
        // turned back when it is set. The seventh text is the total, which closes the counts.
        QTest::newRow("Spanish") << int(kui::TranslationDispatcher::Spanish)
                                 << QStringList{
                                        "Patio",  "Todas",   "En el patio", "Tiempo en patio", "Amarillo: de 2 h a 4 h",
                                        "Salida", "Total: 1"};
        QTest::newRow("English") << int(kui::TranslationDispatcher::English)
                                 << QStringList{"Yard", "All",     "In the yard", "Time in yard", "Amber: 2 h to 4 h",
                                                "Exit", "Total: 1"};
        QTest::newRow("Portuguese") << int(kui::TranslationDispatcher::Portuguese)
                                    << QStringList{
                                           "Pátio", "Todas",   "No pátio", "Tempo no pátio", "Amarelo: de 2 h a 4 h",
                                           "Saída", "Total: 1"};
    }

    void followsTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        db().movement({.plate = QStringLiteral("ABC1234"), .company = 2, .entry = minutesAgo(10)});
        auto board = openBoard();
        // Changed with the board already open, so its captions, legend and counts must all be
        // written again without reopening it.
        kui::TranslationDispatcher::instance().setActiveLanguage(kui::TranslationDispatcher::Language(language));
        const int time = board->grdPatio->columnOfField(QStringLiteral("TEMPO_PATIO"));
        // In the order of the data column. The counts begin with the company's name, which isn't
        // translated, so only the part after the last separator is taken: "Total: 1" out of
        // "Frigorífico Norte: 1 · Total: 1".
        QCOMPARE(
            (QStringList{board->windowTitle(), board->cmbEmpresa->itemText(0), board->tabPatio->tabText(0),
                         board->grdPatio->queryModel()->headerData(time, Qt::Horizontal, Qt::DisplayRole).toString(),
                         board->lblLegendaAmarelo->text(), board->B_Altera->text(),
                         board->lblContagem->text().section(QStringLiteral(" · "), -1)}),
            texts);
    }

    // Opened on its own, modeless, it goes once closed.
    void opensOnItsOwn()
    {
        db().movement({.plate = QStringLiteral("ABC1234"), .entry = minutesAgo(10)});
        // No smart pointer owns this board: it must delete itself when closed. The guarded pointer
        // turns null when that happens, and the test waits for it since the deletion may need a
        // turn of the event loop.
        QPointer<TF_Patio> board = openYardBoard(false);
        QVERIFY(board);
        QVERIFY(board->isVisible());
        QCOMPARE(board->parentWidget(), nullptr);
        QCOMPARE(listed(*board), QStringList{"ABC1234"});
        board->close();
        QTRY_VERIFY(!board);
    }

    // The board as painted: each colour class reaches the screen. KERVO_PICTURES names a
    // folder to keep the pictures in.
    void paintsTheColours()
    {
        threeClasses();
        // This one has left, so it isn't among the yard's rows and appears only on the second tab.
        db().vehicle({.code = 20, .plate = QStringLiteral("ATR0001")});
        db().movement({.plate = QStringLiteral("ATR0001"),
                       .vehicle = 20,
                       .entry = minutesAgo(600),
                       .exit = minutesAgo(300),
                       .driverCode = 7,
                       .expectedReturn = minutesAgo(90.5)});
        db().movement(
            {.plate = QStringLiteral("NRM0002"), .entry = minutesAgo(5.5), .driverName = QStringLiteral("ANA LIMA")});
        auto board = openBoard();
        board->resize(1000, 420);
        // The selection is put on the fourth row because a selected row keeps the selection's
        // colour and would hide the colour of its class. The three rows checked below stay
        // unselected.
        board->MainTable.moveTo(3);
        board->showMessageLine(QStringLiteral("Saída registrada: ABC1234 10/03/2024 14:20"));
        // Lets the new size and the message line take effect before the picture is taken.
        QApplication::processEvents();
        const QImage yardPicture = board->grab().toImage();
        // Red, amber, then two normal rows, the last selected.
        const yard::Level levels[] = {yard::Level::Red, yard::Level::Amber, yard::Level::Normal};
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(board->levelOfRow(row), levels[row]);
            const QRect cell = board->grdPatio->visualRect(board->grdPatio->queryModel()->index(row, 0));
            // Two pixels in from the right edge and halfway down, where the sample should meet
            // background and not a letter of the plate. The point is moved from the grid's
            // viewport to the board, because the picture is of the whole window.
            const QPoint at =
                board->grdPatio->viewport()->mapTo(board.get(), QPoint(cell.right() - 2, cell.center().y()));
            const QColor painted = yardPicture.pixelColor(at);
            // Normal rows follow the grid's alternating stripes, so either of the two colours is
            // right.
            if (levels[row] == yard::Level::Normal)
                QVERIFY(painted == kui::look::gridEvenRow || painted == kui::look::gridOddRow);
            else
                QCOMPARE(painted, TF_Patio::levelBackground(levels[row]));
        }
        QTest::mouseClick(board->tabPatio, Qt::LeftButton, {}, board->tabPatio->tabRect(TF_Patio::LateTab).center());
        QApplication::processEvents();
        // The late tab is drawn and grabbed in each run, but its picture is only saved; no pixel
        // of it is compared.
        const QImage latePicture = board->grab().toImage();
        const QString folder = qEnvironmentVariable("KERVO_PICTURES");
        // With the variable unset or empty nothing is written. Otherwise a picture that can't be
        // saved fails the test, so the folder must exist.
        if (!folder.isEmpty()) {
            QVERIFY(yardPicture.save(QDir(folder).filePath(QStringLiteral("patio.png"))));
            QVERIFY(latePicture.save(QDir(folder).filePath(QStringLiteral("patio-atrasado.png"))));
        }
    }
};

// Builds the application object and runs the private slots in the order they are declared. The
// generated file is included after it because the class with Q_OBJECT is defined in this source
// and not in a header.
QTEST_MAIN(TestYardBoard)
#include "tst_yard_board.moc"
