// The gatehouse list driven as the gate staff drive it: the opening search, the filter
// fields left with Enter and Tab, the tabs, the title clicks, the validation every stored
// movement passes and the record actions, over a real enterprise database.
#include "PortariaFixture.h"

#include "boundary/U_KERVO.h"
#include "db/DbError.h"
#include "ui/DataSource.h"
#include "ui/DbDateTimeEdit.h"
#include "ui/DbEdit.h"
#include "ui/DateTimeEdit.h"
#include "ui/DbLookupComboBox.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/MessageBoxes.h"
#include "ui/SpeedButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using kui::MessageIcon;

namespace {

struct Expected
{
    MessageIcon icon;
    QString text;
};

} // namespace

Q_DECLARE_METATYPE(MessageIcon)

class TestPortariaList : public QObject
{
    Q_OBJECT

    std::unique_ptr<PortariaFixture> m_gate;

    // Goes through m_gate, which is null outside a test, so this may be called only after init()
    // has built the fixture and before cleanup() resets it.
    TestEnterprise &db() { return m_gate->db.fixture(); }

    // Posts the new row: refused with the one message of that icon, the row still new, or
    // stored without a word when no message is expected.
    void postChecked(kdb::Query &row, const QString &message, int icon)
    {
        // SilentAbort is how a refused post() reaches the caller. Only that type is caught, so a
        // database error or other exception passes through this helper and is not mistaken for a
        // refusal.
        bool aborted = false;
        try {
            row.post();
        } catch (const kui::SilentAbort &) {
            aborted = true;
        }
        // An empty message stands for "must be stored" and a non-empty one for "must be refused".
        // A failed QCOMPARE returns from this helper only, so the caller's row.cancel() still
        // runs.
        QCOMPARE(aborted, !message.isEmpty());
        QCOMPARE(m_gate->seam.lastText(), message);
        if (!message.isEmpty()) {
            // The count takes in whatever the seam has recorded so far, so callers clear the seam
            // before they insert the row; a second message for the same refusal fails here.
            QCOMPARE(m_gate->seam.messages().size(), 1);
            QCOMPARE(int(m_gate->seam.messages().first().icon), icon);
            // A refused row has to stay in Insert so that the user can correct it. The caller is
            // the one that discards it, with cancel().
            QCOMPARE(row.state(), kdb::DataSetState::Insert);
        }
    }

private slots:
    // QtTest runs this once before anything else; a failure or skip raised here keeps the test
    // functions from running.
    void initTestCase() { KERVO_REQUIRE_TEST_DATABASE(); }
    void init()
    {
        // QtTest calls init() before each data row as well as each plain test, so no row sees the
        // movements another row created through the fixture object. The validation rows refer to
        // these vehicles by code: 10 is active, 11 inactive, 12 written off.
        m_gate = std::make_unique<PortariaFixture>();
        db().vehicle({.code = 10, .plate = QStringLiteral("ABC1234")});
        db().vehicle({.code = 11, .plate = QStringLiteral("INA0001"), .active = false});
        db().vehicle({.code = 12, .plate = QStringLiteral("BXA0002"), .writtenOff = QDate(2023, 1, 5)});
    }
    void cleanup() { m_gate.reset(); }

    // At opening: today to today on the arrival date, pending, no plate, the current
    // company; the grid has the focus on the first movement.
    void opensOnTodaysPendingArrivalsOfTheCurrentCompany()
    {
        // PEN0001 is the one movement that meets the whole opening filter. The other three fail
        // one condition apiece: SAI0001 has an exit, ONT0001 arrived yesterday, OUT0001 belongs to
        // company 2.
        const QDateTime now = PortariaFixture::todayAt(8, 0);
        db().movement({.plate = QStringLiteral("PEN0001"), .arrival = now, .entry = now.addSecs(600)});
        db().movement({.plate = QStringLiteral("SAI0001"), .arrival = now, .entry = now, .exit = now.addSecs(3600)});
        db().movement({.plate = QStringLiteral("ONT0001"), .arrival = now.addDays(-1), .entry = now.addDays(-1)});
        db().movement({.plate = QStringLiteral("OUT0001"), .company = 2, .arrival = now, .entry = now});
        auto list = PortariaFixture::openList();
        QCOMPARE(PortariaFixture::plates(*list), QStringList{QStringLiteral("PEN0001")});
        QCOMPARE(list->Data1->date(), QDate::currentDate());
        QCOMPARE(list->Data2->date(), QDate::currentDate());
        QCOMPARE(list->cmdTipoData->currentText(), QStringLiteral("Data Chegada"));
        QCOMPARE(list->TagPrincipal->tabText(list->TagPrincipal->currentIndex()), QStringLiteral("Pendentes"));
        QCOMPARE(list->cmdEmpresa->currentText(), QStringLiteral("(1) - Frigorífico Sul"));
        QVERIFY(list->grdPrincipalDBTableView1->hasFocus());
        QVERIFY(list->B_Filtro->isHidden());
        QCOMPARE(list->windowTitle(), QStringLiteral("Portaria"));
        // dateTitlesSortChronologically clicks titles by column index and counts on index 1 being
        // the arrival date, so moving this column means changing that test too.
        QCOMPARE(list->grdPrincipalDBTableView1->column(1).caption, QStringLiteral("Data Chegada"));
        QCOMPARE(list->grdPrincipalDBTableView1->bands().at(1).caption, QStringLiteral("Criação"));
    }

    // Each way the user changes the filter, and what is listed after it.
    void filtersSearchAsTheUserLeavesThem_data()
    {
        // dateKind is the combo index (0 arrival, 1 entry, 2 exit) and tab the tab index (0
        // pending, 1 all). The listed plates must be written in sorted order, because the test
        // sorts what is shown before comparing.
        QTest::addColumn<QString>("plate");
        QTest::addColumn<int>("dateKind");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("listed");
        // The typed text differs from the stored plate in both case and blank, so the search has
        // to even out both: "abc 1234" must find ABC1234.
        QTest::newRow("plate typed with a blank finds it without") << "abc 1234" << 0 << 0 << QStringList{"ABC1234"};
        QTest::newRow("stored with a blank, typed without") << "DEF5678" << 0 << 0 << QStringList{"DEF 5678"};
        QTest::newRow("all on arrival") << "" << 0 << 1 << QStringList{"ABC1234", "DEF 5678", "SAI0001"};
        // DEF 5678 arrived today but entered yesterday, so it is inside today's window by arrival
        // and drops out of it by entry.
        QTest::newRow("all on entry") << "" << 1 << 1 << QStringList{"ABC1234", "SAI0001"};
        QTest::newRow("all on exit") << "" << 2 << 1 << QStringList{"SAI0001"};
        // A pending movement has no exit date, so no exit window can contain it; an empty list is
        // the right answer, and it must come without a message.
        QTest::newRow("pending on exit lists nothing") << "" << 2 << 0 << QStringList{};
    }

    void filtersSearchAsTheUserLeavesThem()
    {
        QFETCH(QString, plate);
        QFETCH(int, dateKind);
        QFETCH(int, tab);
        QFETCH(QStringList, listed);
        // The three movements share today's arrival and differ in what the other date kinds look
        // at: DEF 5678 entered a day earlier, and only SAI0001 has an exit, one minute after its
        // entry.
        const QDateTime now = PortariaFixture::todayAt(9, 0);
        db().movement({.plate = QStringLiteral("ABC1234"), .vehicle = 10, .arrival = now, .entry = now});
        db().movement({.plate = QStringLiteral("DEF 5678"), .arrival = now, .entry = now.addDays(-1)});
        db().movement({.plate = QStringLiteral("SAI0001"), .arrival = now, .entry = now, .exit = now.addSecs(60)});
        auto list = PortariaFixture::openList();
        int searches = 0;
        // The list's own afterOpen handler is kept and called from the replacement, so counting
        // does not switch off what the list does after a search. The wrapper goes in after
        // openList(), which leaves the opening search out of the count.
        const auto afterOpen = list->MainTable.afterOpen;
        list->MainTable.afterOpen = [&searches, afterOpen](kdb::Query &q) {
            ++searches;
            afterOpen(q);
        };
        // The plate is left with Enter, which moves on to the date kind and searches once.
        PortariaFixture::typeInto(list->MaskEdit1, plate, false);
        // Enter is sent separately from the typing, so the single search counted below covers both
        // steps: typing must not search, and Enter together with the loss of focus must not search
        // twice.
        QTest::keyClick(list->MaskEdit1, Qt::Key_Return);
        QVERIFY(list->cmdTipoData->hasFocus());
        QCOMPARE(searches, 1);
        // The field shows capitals but keeps the blank: "abc 1234" becomes "ABC 1234". The blank
        // is ignored in the search, not removed from what the user typed.
        QCOMPARE(list->MaskEdit1->text(), plate.toUpper());
        // QComboBox::setCurrentIndex() does not emit activated(), which Qt reserves for a choice
        // made by the user, so the signal is emitted by hand. Index 0 is already current and needs
        // neither step.
        if (dateKind != list->cmdTipoData->currentIndex()) {
            list->cmdTipoData->setCurrentIndex(dateKind);
            emit list->cmdTipoData->activated(dateKind);
        }
        if (tab != list->TagPrincipal->currentIndex())
            QTest::mouseClick(list->TagPrincipal, Qt::LeftButton, {}, list->TagPrincipal->tabRect(tab).center());
        // Row order is not under test here, so the plates are sorted to match the sorted lists in
        // the data.
        QStringList shown = PortariaFixture::plates(*list);
        shown.sort();
        QCOMPARE(shown, listed);
        QVERIFY(m_gate->seam.messages().isEmpty());
    }

    // Enter in the end date searches the window typed, and the focus moves on.
    void enterInTheEndDateSearches()
    {
        // ONT0001 lies one day before the opening window. It can appear only if the search uses
        // the start date set further down.
        const QDateTime now = PortariaFixture::todayAt(8, 0);
        db().movement({.plate = QStringLiteral("ONT0001"), .arrival = now.addDays(-1), .entry = now.addDays(-1)});
        db().movement({.plate = QStringLiteral("HOJ0001"), .arrival = now, .entry = now});
        auto list = PortariaFixture::openList();
        QCOMPARE(PortariaFixture::plates(*list), QStringList{QStringLiteral("HOJ0001")});
        int searches = 0;
        const auto afterOpen = list->MainTable.afterOpen;
        list->MainTable.afterOpen = [&searches, afterOpen](kdb::Query &q) {
            ++searches;
            afterOpen(q);
        };
        // Only the start date is changed, and from code; the end date still holds today from the
        // opening. Enter in the end date must therefore read both fields, giving a window from
        // yesterday to today.
        list->Data1->setDate(QDate::currentDate().addDays(-1));
        list->Data2->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(list->Data2, Qt::Key_Return);
        QStringList shown = PortariaFixture::plates(*list);
        shown.sort();
        QCOMPARE(shown, (QStringList{QStringLiteral("HOJ0001"), QStringLiteral("ONT0001")}));
        // At least one search is asked for here, not exactly one as for the plate. The listed rows
        // and the moved focus decide the result.
        QVERIFY(searches >= 1);
        QVERIFY(!list->Data2->hasFocus());
        QVERIFY(m_gate->seam.messages().isEmpty());
    }

    // A start later than the end refuses the search with the message of the field left, and
    // the rows on screen stay.
    void windowTestRefusesAndKeepsTheRows_data()
    {
        // "how" names the control the test acts on. The wording of the refusal depends on it:
        // leaving the end date blames the end date, while the find button gives the same text as
        // leaving the start date.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::newRow("leaving the start date") << "Data1"
                                                << "A data inicial não pode ser maior que a final";
        QTest::newRow("leaving the end date") << "Data2"
                                              << "A data final é menor que a inicial";
        QTest::newRow("the find button") << "B_Localiza"
                                         << "A data inicial não pode ser maior que a final";
        // The key goes down on the end date first, which clicks the find button.
        QTest::newRow("Enter in the end date") << "Data2 Enter"
                                               << "A data inicial não pode ser maior que a final";
    }

    void windowTestRefusesAndKeepsTheRows()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        const QDateTime now = PortariaFixture::todayAt(7, 0);
        db().movement({.plate = QStringLiteral("PEN0001"), .arrival = now, .entry = now});
        auto list = PortariaFixture::openList();
        m_gate->seam.clear();
        // The end date stays at today, so a start of tomorrow turns the window round by one day.
        // Setting the date must not complain by itself, since exactly one message is allowed from
        // the clear above to the end.
        list->Data1->setDate(QDate::currentDate().addDays(1));
        if (how == QLatin1String("B_Localiza")) {
            list->B_Localiza->click();
        } else if (how == QLatin1String("Data2 Enter")) {
            list->Data2->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(list->Data2, Qt::Key_Return);
        } else {
            // Focus has to be in the edit before Tab is sent, since it is leaving the field that
            // triggers the check.
            kui::DateTimeEdit *edit = how == QLatin1String("Data1") ? list->Data1 : list->Data2;
            edit->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(edit, Qt::Key_Tab);
        }
        // Enter in the end date both clicks the find button and can move the focus off the field.
        // Two ways lead to the same check, and the user must still see one message.
        QCOMPARE(m_gate->seam.messages().size(), 1);
        QCOMPARE(m_gate->seam.messages().first().text, message);
        QCOMPARE(m_gate->seam.messages().first().icon, MessageIcon::Error);
        // PEN0001 arrived today, outside a window that starts tomorrow. Had the refused search run
        // all the same, this row would be gone.
        QCOMPARE(PortariaFixture::plates(*list), QStringList{QStringLiteral("PEN0001")});
    }

    // Choosing a company searches nothing by itself; the next search takes it.
    void companyTakesEffectAtTheNextSearch()
    {
        // One pending movement per company, both arriving today, so the company is the only thing
        // that tells the two searches apart.
        const QDateTime now = PortariaFixture::todayAt(7, 0);
        db().movement({.plate = QStringLiteral("UM00001"), .arrival = now, .entry = now});
        db().movement({.plate = QStringLiteral("DOIS001"), .company = 2, .arrival = now, .entry = now});
        auto list = PortariaFixture::openList();
        list->cmdEmpresa->setCurrentIndex(1);
        emit list->cmdEmpresa->activated(1);
        // The combo now stands on company 2, yet the rows are still those of company 1. The tab
        // click that follows is the next search, and it swaps them.
        QCOMPARE(PortariaFixture::plates(*list), QStringList{QStringLiteral("UM00001")});
        QTest::mouseClick(list->TagPrincipal, Qt::LeftButton, {}, list->TagPrincipal->tabRect(1).center());
        QCOMPARE(PortariaFixture::plates(*list), QStringList{QStringLiteral("DOIS001")});
    }

    // A current company the user may not work with: the combo shows the company searched.
    void theCompanyShownIsTheCompanySearched()
    {
        const QDateTime now = PortariaFixture::todayAt(7, 0);
        db().movement({.plate = QStringLiteral("UM00001"), .arrival = now, .entry = now});
        db().movement({.plate = QStringLiteral("TRES001"), .company = 3, .arrival = now, .entry = now});
        // The company is set before the list opens because the opening search already depends on
        // it.
        PortariaFixture::setCompany(3);
        auto list = PortariaFixture::openList();
        // Both the combo and the rows must fall back to company 1. Checking one alone would let
        // the screen name a company whose movements are not the ones listed.
        QCOMPARE(list->cmdEmpresa->currentText(), QStringLiteral("(1) - Frigorífico Sul"));
        QCOMPARE(PortariaFixture::plates(*list), QStringList{QStringLiteral("UM00001")});
    }

    // A new movement's defaults, before the user types anything.
    void newMovementDefaults()
    {
        auto list = PortariaFixture::openList();
        // The company is chosen but not searched, and the new row must still take it:
        // CODIGO_EMPRESA is expected to be 2, the company in the combo, not the one whose rows are
        // listed.
        list->cmdEmpresa->setCurrentIndex(1);
        emit list->cmdEmpresa->activated(1);
        // Reading NEXTVAL uses up a number, so the insert gets the one after it: if this query
        // draws 41, it returns 42 and the new row must carry 42. This holds only while the
        // sequence steps by one and nothing else draws from it before the insert.
        const double expectedKey =
            PortariaFixture::scalar(QStringLiteral("select KERVO_PEC.SQ_CONTROLE_VEICULO.NEXTVAL + 1 from dual"))
                .toDouble();
        list->MainTable.insert();
        kdb::Query &row = list->MainTable;
        QCOMPARE(row.fieldByName(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO")).asFloat(), expectedKey);
        QCOMPARE(row.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat(), 2.0);
        // The reference is the server's clock, not this machine's, so a workstation with the wrong
        // time does not matter. The values count days, so 1.0 / 1440 allows a difference of under
        // one minute.
        const double server = DataHoraServidor().days;
        QVERIFY(qAbs(row.fieldByName(QStringLiteral("DATA_ENTRADA")).asDateTime().days - server) < 1.0 / 1440);
        QVERIFY(qAbs(row.fieldByName(QStringLiteral("DATA_CRIACAO")).asDateTime().days - server) < 1.0 / 1440);
        QCOMPARE(row.fieldByName(QStringLiteral("USUARIO_CRIACAO")).asString(), UsuarioBanco());
        row.cancel();
    }

    // The validation of a stored movement, step by step: the first that fails shows its
    // message and the row stays unposted.
    void validationOfAStoredMovement_data()
    {
        // Zero in vehicle or company means the field is left null. The minutes count from 10:00,
        // so 30 is 10:30, and the icon is not looked at when the message is empty.
        QTest::addColumn<double>("vehicle");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("entryMinute");   // -1: no entry
        QTest::addColumn<int>("arrivalMinute"); // -1: no arrival
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("message");
        const int warning = int(MessageIcon::Warning);
        const int info = int(MessageIcon::Information);
        // Code 10 belongs to ABC1234 while INA0001 is the plate of vehicle 11. Both exist, but not
        // as a pair. The inactive state of 11 is not what gets reported, so the pairing is checked
        // first.
        QTest::newRow("code and plate of different vehicles")
            << 10.0 << "INA0001" << 1 << 30 << 0 << warning
            << "Código Veículo e Número da Placa não cadastrado no Sistema.";
        // Here code and plate do match, although "INA 0001" has a blank the registered plate
        // lacks. Were the blank to count, the mismatch message would come instead of the inactive
        // one.
        QTest::newRow("inactive vehicle")
            << 11.0 << "INA 0001" << 1 << 30 << 0 << info << "Veículo encontra-se Inativo no sistema. Verifique!";
        QTest::newRow("written-off vehicle")
            << 12.0 << "BXA0002" << 1 << 30 << 0 << info << "Veículo encontra-se Baixado no sistema. Verifique!";
        // The pending movement is stored as PEN2222 in company 2 and the new row is for company 1.
        // The rule crosses companies and ignores the blank, and the message names the company
        // where the vehicle is still pending.
        QTest::newRow("pending in another company")
            << 0.0 << "PEN 2222" << 1 << 30 << 0 << warning
            << "Na empresa 2, já existe um veículo cadastrado com esta mesma placa, que ainda não possui Data de "
               "Saída! Por favor, verifique!";
        QTest::newRow("pending in the same company") << 0.0 << "PEN1111" << 1 << 30 << 0 << warning
                                                     << "Já existe um veículo cadastrado com esta mesma placa, que "
                                                        "ainda não possui Data de Saída! Por favor, verifique!";
        // Two blanks are not null, yet they count as no plate.
        QTest::newRow("no plate") << 0.0 << "  " << 1 << 30 << 0 << warning
                                  << "É Necessário Informar a Placa do Veículo";
        // The arrival is filled in at 10:00 and the row is still refused: despite the wording of
        // the message, an arrival alone does not stand in for the entry.
        QTest::newRow("no entry") << 0.0 << "NOV0001" << 1 << -1 << 0 << warning
                                  << "É Necessário Informar a Data de Entrada ou Data de Chegada";
        QTest::newRow("no company") << 0.0 << "NOV0001" << 0 << 30 << 0 << warning << "É Necessário Informar a Empresa";
        QTest::newRow("arrival a minute after the entry")
            << 0.0 << "NOV0001" << 1 << 30 << 31 << int(MessageIcon::Error)
            << "Atenção! Data de Chegada não pode ser maior que a Data de Entrada.";
        // The limit itself is allowed: 10:30 against 10:30 passes, while 10:31 against 10:30 in
        // the row above is refused.
        QTest::newRow("arrival equal to the entry") << 0.0 << "NOV0001" << 1 << 30 << 30 << 0 << "";
        QTest::newRow("no arrival") << 0.0 << "NOV0001" << 1 << 30 << -1 << 0 << "";
        QTest::newRow("fleet vehicle with its plate") << 10.0 << "ABC1234" << 1 << 30 << 0 << 0 << "";
    }

    void validationOfAStoredMovement()
    {
        QFETCH(double, vehicle);
        QFETCH(QString, plate);
        QFETCH(int, company);
        QFETCH(int, entryMinute);
        QFETCH(int, arrivalMinute);
        QFETCH(int, icon);
        QFETCH(QString, message);
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        // These two pending movements serve the two "pending in" rows. The other rows use
        // different plates, so they never meet this rule and fail, or pass, for their own reason.
        db().movement({.plate = QStringLiteral("PEN2222"), .company = 2, .arrival = now, .entry = now});
        db().movement({.plate = QStringLiteral("PEN1111"), .arrival = now, .entry = now});
        auto list = PortariaFixture::openList();
        m_gate->seam.clear();
        kdb::Query &row = list->MainTable;
        row.insert();
        const auto set = [&row](const char *name, const kdb::Value &v) {
            row.fieldByName(QString::fromLatin1(name)).setValue(v);
        };
        set("CODIGO_VEICULO", vehicle == 0 ? kdb::Value() : kdb::Value(vehicle));
        set("PLACA_VEICULO", plate);
        set("CODIGO_EMPRESA", company == 0 ? kdb::Value() : kdb::Value(double(company)));
        // The date fields are built from a fixed hour of today and replace the defaults set by the
        // insert, so the minute comparisons do not depend on when the test runs.
        const QDateTime base = PortariaFixture::todayAt(10, 0);
        set("DATA_ENTRADA", entryMinute < 0 ? kdb::Value() : kdb::Value(base.addSecs(qint64(entryMinute) * 60)));
        set("DATA_CHEGADA", arrivalMinute < 0 ? kdb::Value() : kdb::Value(base.addSecs(qint64(arrivalMinute) * 60)));
        // Only post() is run, without the applyUpdates() and commitUpdates() used in
        // pendingRuleOnEveryWayToPending, so the refusals must come from the checks made at
        // post().
        postChecked(row, message, icon);
        row.cancel();
    }

    // An exit is not before the entry (nor so before the arrival), by the minute the editors
    // show, and its odometer is not below the arrival's.
    void exitsAreConsistent_data()
    {
        // The columns hold seconds and kilometres, with -1 for null. Zero is a real value: an
        // exitSecond of 0 is 10:00:00, well before the entry at 10:30:40.
        QTest::addColumn<int>("arrivalSecond"); // from 10:00; -1: none; the entry is 10:30:40
        QTest::addColumn<int>("exitSecond");
        QTest::addColumn<double>("kmArrival"); // -1: none
        QTest::addColumn<double>("kmExit");
        QTest::addColumn<QString>("message");
        const QString early = QStringLiteral("Atenção! Data de Saída não pode ser menor que a Data de Entrada.");
        const QString km = QStringLiteral("Atenção! Km de Saída não pode ser menor que o Km de Chegada.");
        QTest::newRow("exit a minute before the entry") << -1 << 29 * 60 << -1.0 << -1.0 << early;
        // The exit is 10:30:00 and the entry 10:30:40, so by the second the exit is 40 seconds too
        // early. Both show as 10:30 in the editors, and a user could not see why it was refused,
        // so the comparison drops the seconds.
        QTest::newRow("exit in the entry's minute") << -1 << 30 * 60 << -1.0 << -1.0 << "";
        // The exit at 10:10 is before the arrival at 10:20 and also before the entry at 10:30, and
        // the one message shown speaks of the entry.
        QTest::newRow("exit before the arrival") << 20 * 60 << 10 * 60 << -1.0 << -1.0 << early;
        QTest::newRow("exit after the entry") << 20 * 60 << 60 * 60 << 1200.0 << 1500.0 << "";
        QTest::newRow("exit odometer below the arrival's") << 20 * 60 << 60 * 60 << 1200.0 << 1199.9 << km;
        QTest::newRow("exit odometer equal to the arrival's") << 20 * 60 << 60 * 60 << 1200.0 << 1200.0 << "";
        // The odometer check does not wait for an exit date: 900 against 1200 is refused while
        // DATA_SAIDA is still null.
        QTest::newRow("exit odometer below, no exit yet") << 20 * 60 << -1 << 1200.0 << 900.0 << km;
        // With no arrival odometer there is nothing to compare with, so 900 is accepted. A null
        // taken as a number would make this a matter of chance.
        QTest::newRow("exit odometer without the arrival's") << 20 * 60 << 60 * 60 << -1.0 << 900.0 << "";
        // The exit at 10:00 and the odometer of 900 against 1200 are both wrong. Only the date
        // message may appear, which fixes the order of the two checks.
        QTest::newRow("both wrong: the date first") << -1 << 0 << 1200.0 << 900.0 << early;
    }

    void exitsAreConsistent()
    {
        QFETCH(int, arrivalSecond);
        QFETCH(int, exitSecond);
        QFETCH(double, kmArrival);
        QFETCH(double, kmExit);
        QFETCH(QString, message);
        auto list = PortariaFixture::openList();
        m_gate->seam.clear();
        kdb::Query &row = list->MainTable;
        row.insert();
        const auto set = [&row](const char *name, const kdb::Value &v) {
            row.fieldByName(QString::fromLatin1(name)).setValue(v);
        };
        const QDateTime base = PortariaFixture::todayAt(10, 0);
        // Both helpers turn a negative number into a null Value, so the data rows can leave a
        // field out without an extra column.
        const auto at = [&base](int second) { return second < 0 ? kdb::Value() : kdb::Value(base.addSecs(second)); };
        const auto km = [](double value) { return value < 0 ? kdb::Value() : kdb::Value(value); };
        set("PLACA_VEICULO", QStringLiteral("SAI0001"));
        set("DATA_ENTRADA", at(30 * 60 + 40));
        set("DATA_CHEGADA", at(arrivalSecond));
        set("DATA_SAIDA", at(exitSecond));
        set("KM_CHEGADA", km(kmArrival));
        set("KM_SAIDA", km(kmExit));
        // Both kinds of refusal use the Error icon, so it is fixed here and not part of the data;
        // for the accepted rows postChecked() ignores it.
        postChecked(row, message, int(MessageIcon::Error));
        row.cancel();
    }

    // A refused exit in the detail screen puts the operator on the exit's editor.
    void refusedExitFocusesItsEditor_data()
    {
        QTest::addColumn<bool>("odometer");
        QTest::newRow("exit date") << false;
        QTest::newRow("exit odometer") << true;
    }

    void refusedExitFocusesItsEditor()
    {
        QFETCH(bool, odometer);
        auto list = PortariaFixture::openList();
        // The results are kept in flags and checked after the detail has closed. A failing QVERIFY
        // inside the callback would return from the callback alone, before the Escape that closes
        // the screen.
        bool exitFocused = false, stillShown = false;
        // The callback is set up before B_Novo is clicked, because the click is what brings up the
        // detail screen and the work has to happen while it is shown.
        PortariaFixture::whileDetailShown(*list, [&](TF_PortariaDetalhe &d) {
            PortariaFixture::typeInto(d.edtPlacaVeiculo, QStringLiteral("SAI0001"));
            PortariaFixture::typeInto(d.DBEdit6, QStringLiteral("1200"));
            if (odometer) {
                // 900 is below the arrival odometer of 1200 typed just before, and no exit date is
                // entered, so the odometer is the only thing left to refuse.
                PortariaFixture::typeInto(d.DBEdit5, QStringLiteral("900"));
            } else {
                // The digits are yesterday's date followed by 0000 for midnight. The entry keeps
                // its default, the server's current time, so this exit is certain to be earlier.
                d.AdrockDBDateTimeEdit2->setFocus(Qt::MouseFocusReason);
                QTest::keyClicks(d.AdrockDBDateTimeEdit2,
                                 QDate::currentDate().addDays(-1).toString(QStringLiteral("ddMMyyyy")) + "0000");
            }
            // Focus is parked on an unrelated editor before saving. If it stayed in the exit field
            // just typed into, the focus check would pass even when the refusal moved nothing.
            d.DBEdit3->setFocus(Qt::MouseFocusReason);
            PortariaFixture::press(Qt::CTRL | Qt::Key_S);
            stillShown = d.isVisible();
            exitFocused = d.focusWidget() == (odometer ? static_cast<QWidget *>(d.DBEdit5) : d.AdrockDBDateTimeEdit2);
            // If the save went through, the screen is already gone: there is no question to answer
            // and no window to take the Escape.
            if (!stillShown)
                return;
            // The answer is queued before the key is pressed, because Escape on a changed row
            // raises a question that has to be answered while the key is being handled.
            m_gate->seam.answer(kui::mrNo);
            PortariaFixture::press(Qt::Key_Escape);
        });
        list->B_Novo->click();
        // The refusal is the first message; the question raised by Escape comes after it. value(0)
        // gives an empty entry when nothing was shown, so the comparison fails cleanly where
        // first() would not be allowed on an empty list.
        QCOMPARE(m_gate->seam.messages().value(0).text,
                 odometer ? QStringLiteral("Atenção! Km de Saída não pode ser menor que o Km de Chegada.")
                          : QStringLiteral("Atenção! Data de Saída não pode ser menor que a Data de Entrada."));
        QVERIFY(stillShown);
        QVERIFY(exitFocused);
        // Counting in the table itself shows that neither the refused save nor the Escape left a
        // movement behind.
        QCOMPARE(PortariaFixture::scalar(QStringLiteral("select count(*) from kervo_pec.controle_veiculo")).toDouble(),
                 0.0);
    }

    // A new movement stored without its arrival arrived when it entered, so the arrival
    // window of the day lists it.
    void movementWithoutArrivalArrivesAtItsEntry()
    {
        auto list = PortariaFixture::openList();
        // Only the plate is typed. The entry comes from the new row's defaults and the arrival is
        // left empty, which is the case being tested.
        PortariaFixture::whileDetailShown(*list, [&](TF_PortariaDetalhe &d) {
            PortariaFixture::typeInto(d.edtPlacaVeiculo, QStringLiteral("SEM0001"));
            PortariaFixture::press(Qt::CTRL | Qt::Key_S);
        });
        list->B_Novo->click();
        QCOMPARE(m_gate->seam.lastText(), QString());
        QCOMPARE(PortariaFixture::scalar(QStringLiteral("select count(*) from kervo_pec.controle_veiculo"
                                                        " where data_chegada = data_entrada"))
                     .toDouble(),
                 1.0);
        // The list filters on today's arrival. A null arrival would fall outside that window, so
        // the plate shows up only because the arrival was filled in from the entry.
        QCOMPARE(PortariaFixture::plates(*list), QStringList{QStringLiteral("SEM0001")});
    }

    // Every way a movement becomes pending meets the one-pending-per-plate rule: also a
    // stored movement whose exit is cleared. Changing anything else is allowed.
    void pendingRuleOnEveryWayToPending_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("exit cleared") << "exit"
                                      << "Já existe um veículo cadastrado com esta mesma placa, que ainda não possui "
                                         "Data de Saída! Por favor, verifique!";
        QTest::newRow("destination changed") << "destination"
                                             << "";
    }

    void pendingRuleOnEveryWayToPending()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        db().movement({.plate = QStringLiteral("DUP 0001"), .arrival = now, .entry = now});
        // Keeps the key of the movement that has already left, so the row can be found again
        // below. Its plate differs from the pending one by a blank only, which the rule must not
        // take for another vehicle.
        const qint64 left =
            db().movement({.plate = QStringLiteral("DUP0001"), .arrival = now, .entry = now, .exit = now.addSecs(60)});
        auto list = PortariaFixture::openList();
        // A movement with an exit is not under the pending tab, so the list is switched to all
        // before the row is looked up.
        QTest::mouseClick(list->TagPrincipal, Qt::LeftButton, {}, list->TagPrincipal->tabRect(1).center());
        QVERIFY(PortariaFixture::plates(*list).contains(QStringLiteral("DUP0001")));
        // The loop has no end test of its own. It relies on the check just above, which proves
        // that the movement sought is among the listed rows.
        list->MainTable.first();
        while (list->MainTable.fieldByName(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO")).asInteger() != left)
            list->MainTable.next();
        m_gate->seam.clear();
        list->MainTable.edit();
        if (change == QLatin1String("exit"))
            list->MainTable.fieldByName(QStringLiteral("DATA_SAIDA")).clear();
        else
            list->MainTable.fieldByName(QStringLiteral("DESTINO")).setValue(QStringLiteral("PORTO"));
        bool aborted = false;
        // Posting, applying and committing are tried together because the result is read back from
        // the database by a separate query, which would not see a row that had only been posted.
        try {
            list->MainTable.post();
            list->MainTable.applyUpdates();
            list->MainTable.commitUpdates();
        } catch (const kui::SilentAbort &) {
            aborted = true;
            // The edit is dropped after the refusal, which gives the row its exit back and leaves
            // the table out of Edit state.
            list->MainTable.cancel();
        }
        QCOMPARE(aborted, !message.isEmpty());
        QCOMPARE(m_gate->seam.lastText(), message);
        // One pending movement is expected in both cases: DUP 0001 stays pending throughout, and
        // DUP0001 keeps its exit either because clearing it was refused or because only the
        // destination changed.
        QCOMPARE(PortariaFixture::scalar(
                     QStringLiteral("select count(*) from kervo_pec.controle_veiculo where data_saida is null"))
                     .toDouble(),
                 1.0);
    }

    // A title click on a date shown as text orders by the date; again, the other way.
    void dateTitlesSortChronologically_data()
    {
        // The column is the grid index to click. The field is used twice: to read the values back
        // and to look for the name in the SQL.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("field");
        QTest::newRow("Data Chegada") << 1 << "DATA_CHEGADA";
        QTest::newRow("Data Entrada") << 3 << "DATA_ENTRADA";
        QTest::newRow("Data") << 8 << "DATA_CRIACAO";
    }

    void dateTitlesSortChronologically()
    {
        QFETCH(int, column);
        QFETCH(QString, field);
        // 09/.. sorts after 10/.. as text, before it as a date.
        const QDate first = QDate::currentDate().addDays(-40);
        // The dates are 40 and 30 days ago and today. Run on 20 June they are 11 May, 21 May and
        // 20 June; as day-first text 21/05 would come after 20/06, and only a sort by date puts
        // today last.
        const QDate second = first.addDays(10);
        for (const QDate d : {first, second, QDate::currentDate()}) {
            // Arrival, entry and creation all get the same moment, so one set of movements serves
            // whichever of the three columns is clicked.
            const QDateTime at(d, QTime(8, 0));
            db().movement(
                {.plate = d.toString(QStringLiteral("'P'ddMMyy")), .arrival = at, .entry = at, .createdAt = at});
        }
        auto list = PortariaFixture::openList();
        // Setting the start date does not search; the tab click after it does. The start lies one
        // day before the oldest movement, so all three are listed.
        list->Data1->setDate(first.addDays(-1));
        QTest::mouseClick(list->TagPrincipal, Qt::LeftButton, {}, list->TagPrincipal->tabRect(1).center());
        QCOMPARE(list->MainTable.recordCount(), 3);
        // Reads the dates from the table's cells in row order, as day numbers, so the check does
        // not rest on the text the grid shows.
        const auto order = [&] {
            QList<double> days;
            for (int r = 0; r < list->MainTable.recordCount(); ++r)
                days << list->MainTable.cell(r, list->MainTable.fieldByName(field).index()).toDateTime().days;
            return days;
        };
        // The first click must sort descending, newest first, and the second click on the same
        // title turns it round. The comparisons are strict, which works because the three dates
        // differ.
        PortariaFixture::clickTitle(list->grdPrincipalDBTableView1, column);
        QList<double> days = order();
        QVERIFY2(days[0] > days[1] && days[1] > days[2], "descending by date");
        // The ordering must be done by the query, not just on screen: the last line of the SQL has
        // to name the quoted field with DESC.
        QVERIFY(list->MainTable.sql().last().contains(QStringLiteral("\"%1\" DESC").arg(field)));
        PortariaFixture::clickTitle(list->grdPrincipalDBTableView1, column);
        days = order();
        QVERIFY2(days[0] < days[1] && days[1] < days[2], "ascending by date");
    }

    // Double-clicking an empty list opens a new movement only for a user who may insert.
    void doubleClickOnAnEmptyList_data()
    {
        QTest::addColumn<bool>("mayInsert");
        QTest::newRow("may insert") << true;
        QTest::newRow("may not insert") << false;
    }

    void doubleClickOnAnEmptyList()
    {
        QFETCH(bool, mayInsert);
        // The value is the reverse of what one might expect: 0 grants the right and 1 withholds
        // it. It is set before the list opens.
        PortariaFixture::setRight("INSERT", mayInsert ? 0 : 1);
        auto list = PortariaFixture::openList();
        QVERIFY(list->MainTable.isEmpty());
        bool shown = false;
        bool newRow = false;
        if (mayInsert) {
            PortariaFixture::whileDetailShown(*list, [&](TF_PortariaDetalhe &d) {
                shown = true;
                // The pointer is tested before it is used, since a detail screen without a table
                // should fail the comparison below and not crash the run.
                newRow = d.MainTable && d.MainTable->state() == kdb::DataSetState::Insert;
            });
        }
        // The event goes to the viewport because a scroll area receives its mouse events there,
        // not on the outer widget. With no rows, the point lies on empty grid.
        QTest::mouseDClick(list->grdPrincipalDBTableView1->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(shown, mayInsert);
        QCOMPARE(newRow, mayInsert);
        // With or without the right, the list must end as it began: no row left over from the
        // abandoned insert, and the table back in Browse.
        QVERIFY(list->MainTable.isEmpty());
        QCOMPARE(list->MainTable.state(), kdb::DataSetState::Browse);
    }

    // Delete asks about the movement; either way the list is read again (another gate's movement shows up), and
    // the grid keeps the focus on the movement the user was on when it is still there.
    void deleteReadsTheListAgainEitherWay_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("confirmed") << int(kui::mrYes) << QStringList{"NOVA001", "UM00002"};
        QTest::newRow("refused") << int(kui::mrNo) << QStringList{"NOVA001", "UM00001", "UM00002"};
    }

    void deleteReadsTheListAgainEitherWay()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, after);
        const QDateTime now = PortariaFixture::todayAt(6, 0);
        db().movement({.plate = QStringLiteral("UM00001"), .arrival = now, .entry = now});
        db().movement({.plate = QStringLiteral("UM00002"), .arrival = now, .entry = now});
        auto list = PortariaFixture::openList();
        // Puts the user on UM00001, the movement that the question must name and, after a refusal,
        // the one the grid must return to.
        list->MainTable.moveTo(0);
        // Stored after the list was opened, so it can appear only if the list is read from the
        // database again.
        db().movement({.plate = QStringLiteral("NOVA001"), .arrival = now, .entry = now});
        m_gate->seam.answer(answer);
        PortariaFixture::press(Qt::CTRL | Qt::Key_Delete);
        // The question names the movement and leaves "Não" as the answer to a bare Enter.
        QCOMPARE(m_gate->seam.lastText(), QStringLiteral("Deseja excluir o movimento da placa UM00001, entrada %1?")
                                              .arg(now.toString(QStringLiteral("dd/MM/yyyy HH:mm"))));
        QCOMPARE(m_gate->seam.messages().last().defaultButton, int(kui::mbNo));
        // The plates are compared unsorted here, so the order counts too: NOVA001 has to come in
        // ahead of the rows that were already listed.
        QCOMPARE(PortariaFixture::plates(*list), after);
        QVERIFY(list->grdPrincipalDBTableView1->hasFocus());
        // After the refusal UM00001 has moved from row 0 to row 1, because NOVA001 now comes
        // first. Going back to the old row number would land on the wrong movement, so the
        // position must be found by the movement itself.
        if (answer == kui::mrNo)
            QCOMPARE(list->MainTable.fieldByName(QStringLiteral("PLACA_VEICULO")).asString(),
                     QStringLiteral("UM00001"));
    }

    // The tool-bar pictures come from the icon theme; without it the buttons only lose them.
    void toolBarPicturesFromTheIconTheme()
    {
        auto list = PortariaFixture::openList();
        // The picture is checked only where an icon theme is found; on a machine without one this
        // half of the test has nothing to prove.
        if (kui::icons::useIconTheme())
            QVERIFY(!list->B_Novo->icon().isNull());
        QTemporaryDir empty;
        QVERIFY(!kui::icons::useIconTheme({empty.path()}));
        // The theme setting outlives the lists, so it is put back by a scope guard, which also
        // runs when one of the checks below fails and returns early.
        const auto restore = qScopeGuard([] { kui::icons::useIconTheme(kui::icons::systemIconFolders()); });
        // A second list is opened because the first one got its pictures before the theme was
        // taken away.
        auto bare = PortariaFixture::openList();
        QVERIFY(bare->B_Novo->icon().isNull());
        QCOMPARE(bare->B_Novo->text(), QStringLiteral("&Novo"));
        QVERIFY(bare->B_Novo->isEnabled());
    }
};

// Supplies main() with the QApplication that the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestPortariaList)
#include "tst_portaria_list.moc"
