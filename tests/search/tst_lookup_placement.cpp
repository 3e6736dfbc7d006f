// The lookups are made once for the whole library, under its hidden main window; each one
// opens centred on the screen that asks for it, wherever that screen stands at the time.
#include "tests/support/ModalTestSupport.h"

#include "search/TF_PesquisaGlobal.h"
#include "search/TF_PesquisaGlobal2.h"
#include "search/TF_PesquisaGlobal5.h"
#include "search/TF_PesquisaGlobal5Report.h"

#include "tests/support/TestDatabase.h"

#include "db/Query.h"
#include "ui/testing/RecordingDialogSeam.h"

#include <QScreen>

namespace {

const QString items = QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\" FROM TESTE_UI ORDER BY CODIGO");

// The last class is the fallback: a kind that matches none of the three names yields a
// TF_PesquisaGlobal5Report, so a misspelt row would quietly test that one again.
kui::FormPtr<kui::Form> makeLookup(const QString &kind, QWidget *owner)
{
    if (kind == QLatin1String("TF_PesquisaGlobal"))
        return kui::makeForm<TF_PesquisaGlobal>(owner);
    if (kind == QLatin1String("TF_PesquisaGlobal2"))
        return kui::makeForm<TF_PesquisaGlobal2>(owner);
    if (kind == QLatin1String("TF_PesquisaGlobal5"))
        return kui::makeForm<TF_PesquisaGlobal5>(owner);
    return kui::makeForm<TF_PesquisaGlobal5Report>(owner);
}

// Opens the lookup as its callers do; returns once it is closed.
void openLookup(kui::Form *lookup)
{
    // The four classes take their statement in different ways, so the cast that succeeds picks the
    // call. A form of another class opens nothing, and the test then stops at its check of shown.
    if (auto *d = qobject_cast<TF_PesquisaGlobal *>(lookup)) {
        d->Query->setSql(items);
        d->Open();
    } else if (auto *d2 = qobject_cast<TF_PesquisaGlobal2 *>(lookup)) {
        d2->Open(items, 1, 2, 3, pgWordSearch);
    } else if (auto *d5 = qobject_cast<TF_PesquisaGlobal5 *>(lookup)) {
        d5->Open(items, 1, 2, 3, pgWordSearch, QString());
    } else if (auto *report = qobject_cast<TF_PesquisaGlobal5Report *>(lookup)) {
        report->parametrosPesquisa.Sql = items;
        report->Open();
    }
}

} // namespace

class TestLookupPlacement : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<kui::RecordingDialogSeam> m_seam;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>();
        m_db->addItems(3);
        m_seam = std::make_unique<kui::RecordingDialogSeam>();
    }

    void cleanupTestCase()
    {
        m_seam.reset();
        m_db.reset();
    }

    void centredOnTheFormThatOpensIt_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind :
             {"TF_PesquisaGlobal", "TF_PesquisaGlobal2", "TF_PesquisaGlobal5", "TF_PesquisaGlobal5Report"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void centredOnTheFormThatOpensIt()
    {
        QFETCH(QString, kind);
        QWidget owner; // the library's main window, never shown
        // Small and in the corner, so a lookup centred on its owner would land near 60,45 instead
        // of on the form.
        owner.setGeometry(0, 0, 120, 90);
        auto lookup = makeLookup(kind, &owner);
        kui::Form form;
        form.resize(300, 200);
        // Two places for the form, each leaving room around its centre for the whole lookup.
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        // How far the lookup's centre can move from the screen's centre before an edge leaves the
        // screen: 1000 wide with a lookup of 600 gives 200, so the form goes 100 to the left, then
        // about 67 to the right.
        const QSize room = (free.size() - lookup->frameGeometry().size()) / 2;
        QVERIFY2(room.width() > 20 && room.height() > 20, "the screen is too small for the lookup");
        const QPoint centre = free.center();
        for (const QPoint at :
             {centre - QPoint(room.width(), room.height()) / 2, centre + QPoint(room.width(), room.height()) / 3}) {
            form.move(at - QPoint(form.width(), form.height()) / 2);
            form.show();
            form.activateWindow();
            // The lookup is handed no reference to this form, so the form has to be the active
            // window before the lookup opens.
            QVERIFY(QTest::qWaitForWindowActive(&form));
            QPoint shownAt;
            bool shown = false;
            // Armed before the open, which blocks until the lookup closes; the position is read in
            // between.
            whileShown(lookup.get(), [&] {
                shown = true;
                shownAt = lookup->frameGeometry().center();
            });
            openLookup(lookup.get());
            QVERIFY(shown);
            const QPoint formCentre = form.frameGeometry().center();
            // The distance is the sum of both offsets: 2 across and 2 down passes, 3 and 2 fails.
            // The smallest room accepted, 21, still puts the second place 7 and 7 from the
            // screen's centre, so a lookup centred on the screen fails as well.
            QVERIFY2((shownAt - formCentre).manhattanLength() <= 4,
                     qPrintable(QStringLiteral("lookup centred at %1,%2, form at %3,%4")
                                    .arg(shownAt.x())
                                    .arg(shownAt.y())
                                    .arg(formCentre.x())
                                    .arg(formCentre.y())));
        }
    }
};

QTEST_MAIN(TestLookupPlacement)
#include "tst_lookup_placement.moc"
