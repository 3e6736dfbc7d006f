// "&Imprime" of the gatehouse list: the movement report of what the list shows, in the
// preview owned by the list, which stays on its row; the logo fetched once per list.
#include "tests/support/Pictures.h"

#include "PortariaFixture.h"

#include "reports/TF_Preview.h"

#include "ui/SpeedButton.h"

#include <QScopeGuard>
#include <QTabBar>

#include <functional>
#include <memory>

using namespace krep;

namespace {

// Clicks "&Imprime" and reads the preview's first page once it is up; the preview is then
// closed whatever was found.
Page printedFirstPage(TF_Portaria &list, QWidget **owner = nullptr)
{
    // Filled through a reference captured by the poll below, while click() is still running. The
    // function therefore depends on the click not returning before the preview has been shown and
    // closed.
    Page page;
    auto *poll = new QTimer(&list);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, &list, [=, &page] {
        // The counter moves only on ticks where the preview is not ready, because && stops early
        // otherwise. At 10 ms a tick, the 500th such tick ends the wait after about 5 seconds. The
        // code then goes on with what there is: without a preview the page stays empty, and an
        // unfinished one is still closed so that the click can return.
        if ((!F_Preview || !F_Preview->isVisible() || !F_Preview->Executed) && ++*tries < 500)
            return;
        poll->stop();
        poll->deleteLater();
        if (!F_Preview)
            return;
        // Set after the null check and run when the lambda ends, so the page is copied out before
        // the preview closes.
        const auto close = qScopeGuard([] { F_Preview->close(); });
        if (owner)
            *owner = F_Preview->parentWidget();
        if (F_Preview->document().pageCount() > 0)
            page = F_Preview->document().pages.first();
    });
    // Has to start before the click, which holds this function until the preview is gone; the
    // ticks arrive through the preview's own event loop.
    poll->start(10);
    list.B_Print->click();
    return page;
}

// Keeps the order in which findAll() gives the objects, so comparing with the list's plates checks
// the sequence of the rows as well as their content.
QStringList plates(const Page &page)
{
    QStringList out;
    for (const PageObject *o : page.findAll(QStringLiteral("PLACA_VEICULO")))
        out << o->text();
    return out;
}

} // namespace

class TestPortariaPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KERVO_REQUIRE_TEST_DATABASE(); }
    void init();
    void cleanup();
    void printsWhatTheListShowsAndStaysOnItsRow();
    void logoIsFetchedOncePerListForm();

private:
    std::unique_ptr<PortariaFixture> m_gate;
};

void TestPortariaPrint::init()
{
    m_gate = std::make_unique<PortariaFixture>();
    TestEnterprise &f = m_gate->db.fixture();
    for (const char *plate : {"AAA1111", "BBB2222", "CCC3333"})
        f.movement({.plate = QString::fromLatin1(plate),
                    .arrival = PortariaFixture::todayAt(6, 0),
                    .entry = PortariaFixture::todayAt(7, 0),
                    .kmArrival = 1500.5});
    f.movement({.plate = QStringLiteral("SAIU000"),
                .arrival = PortariaFixture::todayAt(6, 0),
                .entry = PortariaFixture::todayAt(7, 0),
                .exit = PortariaFixture::todayAt(9, 0)});
}

void TestPortariaPrint::cleanup()
{
    m_gate.reset();
}

void TestPortariaPrint::printsWhatTheListShowsAndStaysOnItsRow()
{
    auto list = PortariaFixture::openList();
    QCOMPARE(PortariaFixture::plates(*list).size(), 3);
    // Rows count from zero, so this is the middle one of three. A report that left the cursor on
    // the first or the last row would be caught by the recNo() check below.
    list->MainTable.moveTo(1);
    const QString current = list->MainTable.fieldByName(QStringLiteral("PLACA_VEICULO")).asString();

    QWidget *owner = nullptr;
    const Page pending = printedFirstPage(*list, &owner);
    QCOMPARE(owner, static_cast<QWidget *>(list.get()));
    QCOMPARE(F_Preview, nullptr); // released after the showing
    QCOMPARE(plates(pending), PortariaFixture::plates(*list));
    QVERIFY(pending.find(QStringLiteral("ppPendentes"))->checked);
    QVERIFY(!pending.find(QStringLiteral("ppTodos"))->checked);
    QCOMPARE(pending.find(QStringLiteral("P_VEICULO"))->text(), QStringLiteral("<Todos>"));
    QCOMPARE(pending.find(QStringLiteral("P_EMPRESA"))->text(), QStringLiteral("1 - Frigorífico Sul"));
    QCOMPARE(pending.find(QStringLiteral("P_FILTRO_DATA"))->text(), QStringLiteral("Período por Chegada:"));
    QCOMPARE(pending.find(QStringLiteral("KM_CHEGADA"))->text(), QStringLiteral("1.501")); // on screen: 1.500,5
    QCOMPARE(list->MainTable.recNo(), 1);
    QCOMPARE(list->MainTable.fieldByName(QStringLiteral("PLACA_VEICULO")).asString(), current);

    // The same form prints again after its tab has changed, so the report has to follow the tab
    // shown now: three pending plates plus SAIU000.
    list->TagPrincipal->setCurrentIndex(1); // "Todos"
    const Page all = printedFirstPage(*list);
    QCOMPARE(plates(all).size(), 4);
    QVERIFY(!all.find(QStringLiteral("ppPendentes"))->checked);
    QVERIFY(all.find(QStringLiteral("ppTodos"))->checked);
    QVERIFY(m_gate->seam.messages().isEmpty());
}

void TestPortariaPrint::logoIsFetchedOncePerListForm()
{
    TestEnterprise &f = m_gate->db.fixture();
    f.setLogo(1, plainPicture(QSize(30, 10), Qt::blue));

    auto list = PortariaFixture::openList();
    QCOMPARE(printedFirstPage(*list).find(QStringLiteral("ppLogotipo"))->image.size(), QSize(30, 10));
    // The stored logo is emptied between two prints of one form. The second print still shows 30 x
    // 10, which it can only have kept from the first.
    f.setLogo(1, QByteArray());
    QCOMPARE(printedFirstPage(*list).find(QStringLiteral("ppLogotipo"))->image.size(), QSize(30, 10));

    // Another list form fetches it anew: now there is none, and the box prints empty.
    list.reset();
    auto another = PortariaFixture::openList();
    const Page page = printedFirstPage(*another);
    // Shows that the page really was printed, so the missing logo below does not come from an
    // empty Page.
    QVERIFY(!plates(page).isEmpty());
    QCOMPARE(page.find(QStringLiteral("ppLogotipo")), nullptr);
}

QTEST_MAIN(TestPortariaPrint)
#include "tst_portaria_print.moc"
