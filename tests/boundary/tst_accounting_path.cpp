// The error dialog's accounting path, from the library's own load list, on a real enterprise
// database whose accounting rejects postings: the inconsistencies recorded, listed on their
// screen and cleared; nothing shown when none were recorded; an error raised while the
// screen is open goes to the ordinary dialog and the table is cleared once, at the end.
#include "tests/support/BoundaryFixture.h"

#include "boundary/LibraryGlobals.h"
#include "boundary/TF_Erro.h"
#include "library/Library.h"
#include "reports/TF_ProcessarContabilizacaoInconsistencia.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "ui/DbTableView.h"
#include "ui/Guard.h"
#include "ui/QueryTableModel.h"
#include "ui/testing/RecordingDialogSeam.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kdb;

namespace {

// The windows shown while it lives, by object name.
class ShownWindows : public QObject
{
public:
    ShownWindows() { qApp->installEventFilter(this); }
    QStringList names;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            names << watched->objectName();
        return false;
    }
};

// A posting the accounting rejects: the error carries CTB_ONLINE and the inconsistency
// stays pending in the session.
void post(double company, const QDate &date, double key, const QString &kind, const QString &description)
{
    Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("select kervo_fis.pkg_contabil.contabiliza(:e, :d, :c, :k, :doc, :descr) x from dual"));
    q.setParam(QStringLiteral("e"), company);
    q.setParam(QStringLiteral("d"), date);
    q.setParam(QStringLiteral("c"), key);
    q.setParam(QStringLiteral("k"), kind);
    q.setParam(QStringLiteral("doc"), QStringLiteral("NF %1").arg(key));
    q.setParam(QStringLiteral("descr"), description);
    q.open();
}

// The same posting from an event handler: its error reaches the installed handler.
void postFromAHandler(double key, const QString &description = QStringLiteral("Conta não encontrada"))
{
    kui::guarded(qApp, [&] { post(1, QDate(2024, 5, 2), key, QStringLiteral("NF-E"), description); });
}

int recorded()
{
    Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("select count(*) n from kervo_fis.inconsistencia_contabilizacao"));
    q.open();
    return int(q.field(0).asFloat());
}

void record()
{
    Query q(QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("BEGIN KERVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
    q.execSql();
}

// Runs the checks once a modal window is up (the screens let pending events run while they
// are being made, so a zero timer could fire before), then closes it whatever they found.
void whileModal(const std::function<void(QWidget *)> &checks, QWidget *notThis = nullptr)
{
    auto *poll = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, qApp, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if ((!w || w == notThis) && ++*tries < 500)
            return;
        poll->deleteLater();
        poll->stop();
        const auto close = qScopeGuard([w] {
            if (w)
                w->close();
        });
        QVERIFY(w && w != notThis);
        checks(w);
    });
    poll->start(10);
}

} // namespace

class TestAccountingPath : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnterprise> m_db;
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_host;
    std::unique_ptr<kui::RecordingDialogSeam> m_seam;

private slots:
    void initTestCase()
    {
        KERVO_REQUIRE_TEST_DATABASE();
        m_db = makeTestEnterprise();
        m_db->company(1, QStringLiteral("Frigorífico Sul"));
        qputenv("KERVO_SETTINGS",
                writeSettings(*m_db, m_dir.filePath(QStringLiteral("portaria.conf")), m_db->rolePassword()).toUtf8());
        m_seam = std::make_unique<kui::RecordingDialogSeam>();
        library::load();
        m_host = hostConnection(*m_db);
        library::dbSync(m_host->handle());
        Query set(QStringLiteral("Data_Base"));
        set.setSql(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_EMPRESA(:e); END;"));
        set.setParam(QStringLiteral("e"), 1.0);
        set.execSql();
    }

    void cleanupTestCase()
    {
        if (!m_db)
            return; // skipped
        library::exit();
        m_host.reset();
        m_seam.reset();
    }

    void init() { F_Erro->sMensagemTecnica = QStringLiteral("anterior"); }

    void accountingErrorListsTheInconsistencies()
    {
        // Two rejected earlier in the same session, the third from a handler.
        const QString longText = QString(300, QLatin1Char('d'));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, post(1, QDate(2024, 5, 3), 12, QStringLiteral("CT-E"),
                                                     QStringLiteral("Sem centro de custo")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, post(1, QDate(2024, 5, 2), 11, QStringLiteral("NF-E"), longText));
        ShownWindows shown;
        QStringList rows;
        QString footer;
        int descriptionLength = 0;
        QString company, period;
        whileModal([&](QWidget *w) {
            auto *screen = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(w);
            QVERIFY(screen);
            QCOMPARE(F_ProcessarContabilizacaoInconsistencia, screen);
            QCOMPARE(screen->windowTitle(), QStringLiteral("Inconsistências Contábeis"));
            QCOMPARE(recorded(), 3);
            kui::QueryTableModel *model = screen->cxGrid1DBTableView1->queryModel();
            for (int r = 0; r < model->rowCount(); ++r)
                rows << model->index(r, 3).data().toString() + QLatin1Char('/') + model->index(r, 2).data().toString();
            descriptionLength = int(model->index(0, 5).data().toString().size());
            footer = screen->cxGrid1Footer->text();
            company = screen->sEmpresaContabil;
            period = screen->sPeriodoContabil;
        });
        postFromAHandler(10);
        // Same date: by kind; then the later date.
        QCOMPARE(rows, (QStringList{"NF-E/11", "NF-E/10", "CT-E/12"}));
        QCOMPARE(descriptionLength, 250);
        QCOMPARE(footer, QStringLiteral("Total:3"));
        QCOMPARE(company, QStringLiteral("FRIGORíFICO SUL"));
        QVERIFY2(period.contains(QRegularExpression(QStringLiteral("^(\\d\\d/\\d\\d/\\d{4}) a \\1$"))),
                 qPrintable(period));
        QCOMPARE(shown.names, QStringList{QStringLiteral("F_ProcessarContabilizacaoInconsistencia")});
        QCOMPARE(F_ProcessarContabilizacaoInconsistencia, nullptr); // released
        QCOMPARE(recorded(), 0);                                    // cleared
        QCOMPARE(F_Erro->sMensagemTecnica, QStringLiteral("anterior"));
        QVERIFY(m_seam->messages().isEmpty());
    }

    void pathByMarker_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("marker, nothing recorded") << "ORA-20900: CTB_ONLINE - sem inconsistências"
                                                  << "";
        QTest::newRow("marker anywhere") << "falhou (CTB_ONLINE)"
                                         << "";
        QTest::newRow("lower case") << "ORA-20900: ctb_online - falhou"
                                    << "F_Erro";
        QTest::newRow("mixed case") << "ORA-20900: Ctb_Online - falhou"
                                    << "F_Erro";
        QTest::newRow("no marker") << "ORA-00001: unique constraint violated"
                                   << "F_Erro";
    }

    // With nothing recorded no window shows at all; without the marker in capitals the
    // ordinary dialog shows.
    void pathByMarker()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        ShownWindows windows;
        if (!shown.isEmpty())
            whileModal([](QWidget *) {});
        kui::guarded(qApp, [&] { throw Error(message); });
        QCoreApplication::processEvents();
        QCOMPARE(windows.names.join(QLatin1Char(',')), shown);
        QCOMPARE(F_Erro->sMensagemTecnica, shown.isEmpty() ? QStringLiteral("anterior") : message);
        QCOMPARE(recorded(), 0);
    }

    // An error while the screen is open, even an accounting one, goes to the ordinary dialog;
    // the table keeps its rows until the screen closes and is cleared then, once.
    void errorInsideTheScreenGoesToTheDialog()
    {
        ShownWindows shown;
        QString innerMessage;
        int duringInner = -1;
        int afterInner = -1;
        whileModal([&](QWidget *screen) {
            QVERIFY(qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(screen));
            whileModal(
                [&](QWidget *dialog) {
                    QCOMPARE(dialog, static_cast<QWidget *>(F_Erro));
                    innerMessage = F_Erro->sMensagemTecnica;
                    duringInner = recorded();
                },
                screen);
            postFromAHandler(21, QStringLiteral("Segunda falha"));
            afterInner = recorded();
        });
        postFromAHandler(20);
        QVERIFY2(innerMessage.contains(QLatin1String("CTB_ONLINE")), qPrintable(innerMessage));
        QVERIFY(innerMessage.contains(QLatin1String("Segunda falha")));
        QCOMPARE(duringInner, 1);
        QCOMPARE(afterInner, 1); // not recorded, not cleared inside
        QCOMPARE(shown.names, (QStringList{"F_ProcessarContabilizacaoInconsistencia", "F_Erro"}));
        QCOMPARE(recorded(), 0);
        record(); // the inner one was forgotten by the clearing at the end
        QCOMPARE(recorded(), 0);
    }
};

QTEST_MAIN(TestAccountingPath)
#include "tst_accounting_path.moc"
