// The "Histórico" screen: one movement's audit trail, newest first, opened from the list's
// pop-up menu and from the detail screen's menu.
#include "PortariaFixture.h"

#include "gatehouse/U_Historico.h"

#include "ui/SpeedButton.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QtTest>

#include <functional>

// Drives the audit-trail screen through the real list and detail screens. Each data row gets a new
// fixture, stores one movement, changes its destination twice and then opens the history by one of
// two menu actions. The screen is modal, so the call that opens it holds the test until it closes:
// a poll armed beforehand copies the rows and title from within and presses the exit button. The
// checks then run on those copies.
class TestHistorico : public QObject
{
    Q_OBJECT

    std::unique_ptr<PortariaFixture> m_gate;

    // Runs act on the history screen once it shows its rows (it is modal), then closes it. The
    // screen is looked for from the event loop, as its show step runs one of its own.
    static void whileHistoryShown(const std::function<void(TF_Historico &)> &act)
    {
        auto *poll = new QTimer;
        poll->setInterval(10);
        // The handler keeps its own copy of act, as this function returns before the first tick.
        // Other modal screens are passed over, such as the detail screen while the history has yet
        // to open on top of it.
        QObject::connect(poll, &QTimer::timeout, [poll, act, deadline = QDeadlineTimer(10000)] {
            auto *shown = qobject_cast<TF_Historico *>(QApplication::activeModalWidget());
            if (!shown || !shown->isVisible() || !shown->MainTable.isOpen()) {
                if (deadline.hasExpired()) {
                    qWarning("the history screen is not shown");
                    poll->deleteLater();
                }
                return;
            }
            // Stopped before act runs: if act or the click turns the event loop, another tick
            // would run act again.
            poll->stop();
            poll->deleteLater();
            act(*shown);
            shown->B_Sair->click();
        });
        poll->start();
    }

    // The rows as the grid lists them: "action column before after".
    static QStringList rows(TF_Historico &history)
    {
        QStringList out;
        kdb::Query &q = history.MainTable;
        for (q.first(); !q.eof(); q.next()) {
            QStringList line;
            for (const char *name : {"ACAO", "COLUNA", "VALOR_ANTERIOR", "VALOR_NOVO"}) {
                const kdb::Field &f = q.fieldByName(QString::fromLatin1(name));
                // A null reads as "-", which keeps it apart from a stored empty string.
                line << (f.isNull() ? QStringLiteral("-") : f.asString());
            }
            out << line.join(QLatin1Char(' '));
        }
        return out;
    }

private slots:
    void initTestCase() { KERVO_REQUIRE_TEST_DATABASE(); }
    void init() { m_gate = std::make_unique<PortariaFixture>(); }
    void cleanup() { m_gate.reset(); }

    void showsTheTrailNewestFirst_data()
    {
        QTest::addColumn<bool>("fromDetail");
        QTest::newRow("from the list's pop-up menu") << false;
        QTest::newRow("from the detail screen's menu") << true;
    }

    void showsTheTrailNewestFirst()
    {
        QFETCH(bool, fromDetail);
        const qint64 key = m_gate->db.fixture().movement(
            {.plate = QStringLiteral("HIS1234"), .arrival = PortariaFixture::todayAt(0, 0).addSecs(30)});
        const QString change = QStringLiteral("update kervo_pec.controle_veiculo set destino = :d "
                                              "where sequencial_controle_veiculo = :k");
        for (const char *destination : {"PORTO", "SANTOS"})
            PortariaFixture::run(change, {{QStringLiteral("d"), destination}, {QStringLiteral("k"), key}});
        auto list = PortariaFixture::openList();
        // With a single row listed, the menu actions below can only concern this movement.
        QCOMPARE(PortariaFixture::plates(*list), QStringList{QStringLiteral("HIS1234")});

        QStringList shown;
        QString title;
        whileHistoryShown([&](TF_Historico &h) {
            shown = rows(h);
            title = h.windowTitle();
        });
        if (fromDetail) {
            PortariaFixture::whileDetailShown(*list, [](TF_PortariaDetalhe &d) { d.Historico1->trigger(); });
            list->B_Altera->click();
        } else {
            list->Historico1->trigger();
        }
        QCOMPARE(title, QStringLiteral("Histórico do Movimento %1").arg(key));
        // One row per update, the later on top: SANTOS replaced PORTO, and before that PORTO
        // filled a destination that was null.
        QCOMPARE(shown.mid(0, 2), (QStringList{QStringLiteral("Alteração DESTINO PORTO SANTOS"),
                                               QStringLiteral("Alteração DESTINO - PORTO")}));
        // For a shorter trail mid(2) is empty, and the loop below would pass without checking a
        // row.
        QVERIFY2(shown.size() > 2, qPrintable(shown.join(QLatin1String(" | "))));
        for (const QString &line : shown.mid(2))
            QVERIFY2(line.startsWith(QStringLiteral("Inclusão ")), qPrintable(line));
        QVERIFY(shown.contains(QStringLiteral("Inclusão PLACA_VEICULO - HIS1234")));
    }
};

QTEST_MAIN(TestHistorico)
#include "tst_historico.moc"
