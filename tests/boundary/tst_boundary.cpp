// The library boundary driven from inside: start-up, DBSync, the database module, the
// shared routines and the error dialog, on a real enterprise database.
#include "tests/support/BoundaryFixture.h"
#include "tests/support/Pictures.h"

#include "boundary/DataModuleLibrary.h"
#include "library/Library.h"
#include "boundary/LibraryGlobals.h"
#include "library/LibraryScreens.h"
#include "gatehouse/U_Portaria.h"
#include "gatehouse/U_PortariaDetalhe.h"
#include "ui/DateTimeEdit.h"
#include "boundary/TF_Erro.h"

#include <QAction>
#include "boundary/U_KERVO.h"

#include "db/DbError.h"
#include "ui/GridLocalizer.h"
#include "ui/Guard.h"
#include "db/Query.h"
#include "ui/testing/RecordingDialogSeam.h"
#include "ui/TranslationDispatcher.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace kdb;

namespace {

// One kervo_session row as the host application would leave it for the library. The order field
// becomes n_value, which decides the order of the resulting parameters; the order of insertion has
// no say.
struct SessionRow
{
    QString name;
    QString value;
    double order;
};

// The rows go in through the host's own connection, found by its database name, because the tests
// then pass that connection's handle to dbSync. An empty list inserts nothing.
void writeRows(Database &host, const QList<SessionRow> &rows)
{
    Query q(host.databaseName());
    q.setSql(QStringLiteral("insert into kervo.kervo_session (name, c_value, n_value) values (:n, :v, :o)"));
    for (const auto &r : rows) {
        q.setParam(QStringLiteral("n"), r.name);
        q.setParam(QStringLiteral("v"), r.value);
        q.setParam(QStringLiteral("o"), r.order);
        q.execSql();
    }
}

// Gives the first column of the first row as a number, so the statement must yield a row. Opening
// the query also connects a database that is not connected yet; the log-on tests use this to
// provoke the log-on and its errors.
double scalar(const QString &database, const QString &sql)
{
    Query q(database);
    q.setSql(sql);
    q.open();
    return q.field(0).asFloat();
}

// Runs f while a modal dialog is up: f sees the dialog, then it is closed with OK.
void whileModal(const std::function<void(QWidget *)> &f)
{
    // Call this before the code that shows the dialog. That code blocks until the dialog closes,
    // so the queued timer fires inside the dialog's own event loop. f is captured by value because
    // whileModal has returned by then; locals that f holds by reference are still alive, as the
    // blocked caller owns them.
    QTimer::singleShot(0, [f] {
        QWidget *w = QApplication::activeModalWidget();
        QVERIFY(w);
        f(w);
        // Ending the dialog here lets the blocked caller continue. Without it the test would hang
        // in the modal loop.
        if (auto *d = qobject_cast<QDialog *>(w))
            d->done(QDialog::Accepted);
    });
}

} // namespace

// Lets the list travel as a QTest data column. The macro specializes a Qt template, so it has to
// stand at global scope, outside the unnamed namespace, and before the first addColumn that uses
// the type.
Q_DECLARE_METATYPE(QList<SessionRow>)

class TestBoundary : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnterprise> m_db;
    // Holds the settings files, the broken ones included, and the grid translation file; the
    // directory goes away with the test object.
    QTemporaryDir m_dir;
    // Plays the host application's connection. dbSync lends its handle to the library, so it must
    // outlive the library's use of it.
    std::unique_ptr<Database> m_host;
    // Owned by hand: created in initTestCase and deleted last in cleanupTestCase. It records
    // message boxes, so the tests can read them and no box waits for a click.
    kui::RecordingDialogSeam *m_seam = nullptr;

private slots:
    // Qt Test runs the slots in the order they are declared, and the tests rely on it: those about
    // the state before the first DBSync must stay above dbSyncTakesTheHostsParameters.
    void initTestCase()
    {
        KERVO_REQUIRE_TEST_DATABASE();
        m_db = makeTestEnterprise();
        // Later tests depend on these rows: 1 and 7 carry an accented letter for the upper-casing
        // in companyNames, and 3 has no logo for logoOfTheCurrentCompany.
        m_db->company(1, QStringLiteral("Frigorífico Sul"));
        m_db->company(3, QStringLiteral("Unidade Três"));
        m_db->company(7, QStringLiteral("frigorífico do vale"));
        // The path is in place before library::load(). ownSettingsOnlyForTheOwnLogOn keeps the
        // same order and unloads the library before it changes the variable.
        qputenv("KERVO_SETTINGS",
                writeSettings(*m_db, m_dir.filePath(QStringLiteral("portaria.conf")), m_db->rolePassword()).toUtf8());
        m_seam = new kui::RecordingDialogSeam;
        library::load();
        m_host = hostConnection(*m_db);
    }

    void cleanupTestCase()
    {
        if (!m_db)
            return; // skipped
        // The library goes first, since its database may still hold the host's handle; then the
        // host connection, and last the seam, which can record messages until then.
        library::exit();
        m_host.reset();
        delete m_seam;
    }

    void loadCreatesTheInstancesInOrder()
    {
        // Comparing the whole list catches a changed order of creation as well as a missing or an
        // extra instance.
        QCOMPARE(library::instanceNames(),
                 (QStringList{QStringLiteral("F_PesquisaGlobal"), QStringLiteral("F_PesquisaGlobal2"),
                              QStringLiteral("F_PesquisaGlobal5"), QStringLiteral("F_PesquisaGlobal5Report"),
                              QStringLiteral("F_Erro"), QStringLiteral("DataModule_Library")}));
        QVERIFY(F_Erro);
        QVERIFY(DataModule_Library);
        QCOMPARE(shortDateFormat(), QStringLiteral("dd/mm/yyyy"));
        QCOMPARE(DataModule_Library->Database1.databaseName(), QStringLiteral("Data_Base"));
        QVERIFY(!DataModule_Library->Database1.isConnected()); // no connection at load
    }

    // Before the first DBSync no handler is installed: a plain error box shows the message.
    void beforeDbSyncAPlainBoxShowsErrors()
    {
        // Recorded messages pile up from test to test, so the count below means something only
        // after a clear.
        m_seam->clear();
        // guarded catches what the function throws and reports it; the test code itself sees no
        // exception.
        kui::guarded(nullptr, [] { throw Error(QStringLiteral("Falha antes da sincronização")); });
        QCOMPARE(m_seam->messages().size(), 1);
        QCOMPARE(m_seam->messages().first().icon, kui::MessageIcon::Error);
        QCOMPARE(m_seam->lastText(), QStringLiteral("Falha antes da sincronização"));
        // A silent abort also leaves by an exception, but reports nothing: the count stays at 1.
        kui::guarded(nullptr, [] { kui::abortSilently(); });
        QCOMPARE(m_seam->messages().size(), 1);
    }

    // Before any DBSync the module logs in by itself: role, then language settings, then
    // company 1 from its own DEFAULT COMPANY.
    void ownLogOnRunsRoleNlsAndCompany()
    {
        // This call is what opens the connection, as loading left it closed. The answer 1 shows
        // that the company was set during the log-on.
        QCOMPARE(EmpresaAtual().toInt(), 1);
        // Tells the module's own log-on from an adopted handle, which would belong to the host.
        QVERIFY(DataModule_Library->Database1.ownsConnection());
        QCOMPARE(UsuarioBanco(), m_db->user().toUpper());
    }

    void wrongRolePasswordStopsTheRest()
    {
        TDataModule_Library module(
            nullptr, writeSettings(*m_db, m_dir.filePath(QStringLiteral("wrong.conf")), QStringLiteral("ERRADA")));
        // A name of its own keeps this failing connection apart from Data_Base, which the global
        // module goes on using.
        module.Database1.setDatabaseName(QStringLiteral("Data_Base_Wrong"));
        // The message itself is examined below, so a plain try is used in place of the macro that
        // checks just the type.
        try {
            scalar(QStringLiteral("Data_Base_Wrong"), QStringLiteral("select 1 from dual"));
            QFAIL("the log-on must fail on the role");
        } catch (const DatabaseError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("ORA-01979")), qPrintable(e.message()));
            // The error text can end up in front of a user or on the clipboard, so the password
            // must not appear in it.
            QVERIFY(!e.message().contains(QStringLiteral("ERRADA")));
        }
        QVERIFY(module.Database1.isConnected()); // the connection stays, without the company
        // nvl turns an unset company into -1, a value that cannot be mistaken for company 1, which
        // a complete log-on would have set.
        const QString company = QStringLiteral("select nvl(KERVO.PKG_KERVO.GET_EMPRESA, -1) from dual");
        if (m_db->engine() == QLatin1String("postgres")) {
            // There the user holds no right but through the role, so even the read is refused.
            QVERIFY_THROWS_EXCEPTION(DatabaseError, scalar(QStringLiteral("Data_Base_Wrong"), company));
        } else {
            QCOMPARE(scalar(QStringLiteral("Data_Base_Wrong"), company), -1.0);
        }
    }

    // The params column is the exact list the library must hold after the sync; language is the
    // active language that follows from it.
    void dbSyncTakesTheHostsParameters_data()
    {
        QTest::addColumn<QList<SessionRow>>("rows");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<int>("language");
        // Nothing to read is a valid state: the parameters end up empty and the language is 1.
        QTest::newRow("no rows") << QList<SessionRow>{} << QStringList{} << 1;
        // SERVER NAME is inserted first but has n_value 2, and LANGUAGE comes second with 1, so
        // LANGUAGE leads the expected list.
        QTest::newRow("ordered by n_value")
            << QList<SessionRow>{{QStringLiteral("*BDE*SERVER NAME"), QStringLiteral("KERVO"), 2},
                                 {QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1}}
            << QStringList{QStringLiteral("LANGUAGE=3"), QStringLiteral("SERVER NAME=KERVO")} << 3;
        // The parameter is kept as written, but text that is no number selects language 1.
        QTest::newRow("language in letters")
            << QList<SessionRow>{{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("inglês"), 1}}
            << QStringList{QStringLiteral("LANGUAGE=inglês")} << 1;
        // Both markers are taken out of the name, not just the leading one: "*BDE*USER*BDE* NAME"
        // gives "USER NAME". The row OUTRO has no marker and yields no parameter.
        QTest::newRow("marker twice") << QList<SessionRow>{{QStringLiteral("*BDE*USER*BDE* NAME"), QStringLiteral("X"),
                                                            1},
                                                           {QStringLiteral("OUTRO"), QStringLiteral("fica"), 2}}
                                      << QStringList{QStringLiteral("USER NAME=X")} << 1;
    }

    void dbSyncTakesTheHostsParameters()
    {
        QFETCH(QList<SessionRow>, rows);
        QFETCH(QStringList, params);
        QFETCH(int, language);
        writeRows(*m_host, rows);
        library::dbSync(m_host->handle());
        Database &lib = DataModule_Library->Database1;
        // The whole list is compared, so parameters left from an earlier sync or from the module's
        // own log-on would fail here.
        QCOMPARE(lib.params().lines, params);
        QCOMPARE(kui::TranslationDispatcher::instance().activeLanguage(), language);
        // Open forms follow the language at once.
        QCOMPARE(F_Erro->Copiarinformaestcnicas1->text(), language == 3
                                                              ? QStringLiteral("Copy technical information")
                                                              : QStringLiteral("Copiar informações técnicas"));
        // Equal handles mean that the library works in the host's session and has opened none of
        // its own.
        QCOMPARE(lib.handle(), m_host->handle());
        // dbSync consumes the marked rows, so a later sync does not read them again. The count
        // goes through the host's connection, where the rows were written.
        QCOMPARE(scalar(QStringLiteral("HOST"),
                        QStringLiteral("select count(*) from kervo.kervo_session where name like '*BDE*%'")),
                 0.0);
        // Rows without the marker, such as OUTRO, outlive the sync; removing them gives the next
        // data row an empty table.
        Query cleanup(QStringLiteral("HOST"));
        cleanup.setSql(QStringLiteral("delete kervo.kervo_session"));
        cleanup.execSql();
    }

    void secondDbSyncClosesQueriesAndRereads()
    {
        library::dbSync(m_host->handle());
        // This query is still open when the next sync comes. It must be closed even though the
        // handle passed in is the same one as before.
        Query open;
        open.setSql(QStringLiteral("select 1 x from dual"));
        open.open();
        writeRows(*m_host, {{QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1}});
        library::dbSync(m_host->handle());
        QVERIFY(!open.isOpen());
        QCOMPARE(kui::TranslationDispatcher::instance().activeLanguage(), 2);
        QCOMPARE(F_Erro->Fechar1->text(), QStringLiteral("Cerrar"));
        library::dbSync(m_host->handle()); // the rows were deleted: nothing left to read
        // With no LANGUAGE row the language returns to 1 instead of staying at the 2 of the sync
        // before.
        QCOMPARE(kui::TranslationDispatcher::instance().activeLanguage(), 1);
    }

    // Adopting a handle runs nothing: the company stays the host's.
    void adoptedHandleKeepsTheHostsCompany()
    {
        // Two companies compete here: the host session is set to 3, while the parameter rows offer
        // 7. The 3 must win, since DEFAULT COMPANY matters just for the module's own log-on.
        Query set(QStringLiteral("HOST"));
        set.setSql(QStringLiteral("BEGIN KERVO.PKG_KERVO.SET_EMPRESA(:e); END;"));
        set.setParam(QStringLiteral("e"), 3.0);
        set.execSql();
        writeRows(*m_host, {{QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("7"), 1}});
        library::dbSync(m_host->handle());
        QCOMPARE(EmpresaAtual().toInt(), 3);
        DataModule_Library->SetEmpresa(7);
        // Read back through the host's connection: the session is shared, so the library's
        // SetEmpresa changes the company for the host too.
        QCOMPARE(scalar(QStringLiteral("HOST"), QStringLiteral("select KERVO.PKG_KERVO.GET_EMPRESA from dual")), 7.0);
    }

    void dbSyncRefusesAnotherSessionsHandle()
    {
        Session other(QStringLiteral("Outra"));
        Database foreign(other);
        // The log-on parameters are the host's own, so the session the database belongs to is what
        // sets this handle apart.
        foreign.setParams(m_host->params().lines);
        foreign.open();
        QVERIFY_THROWS_EXCEPTION(UsageError, library::dbSync(foreign.handle()));
        // Syncing again after the refusal leaves the library on the host's connection for the
        // tests that follow.
        library::dbSync(m_host->handle());
    }

    // The installation settings file holds what the library needs to log on by itself, and
    // only that: adopting the host's connection reads none of it.
    void ownSettingsOnlyForTheOwnLogOn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("o arquivo não existe");
        QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("é uma pasta");
        QTest::newRow("not text") << QStringLiteral("binary") << QStringLiteral("não é um arquivo de texto");
    }

    void ownSettingsOnlyForTheOwnLogOn()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString broken = m_dir.filePath(QStringLiteral("settings-") + kind);
        // For the kind "missing" neither branch runs, and the path simply stays uncreated.
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(broken));
        } else if (kind == QLatin1String("binary")) {
            QFile f(broken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            static const char notText[] = "SERVER NAME=\0\xff\xfe";
            // The length is passed explicitly because the data holds a zero byte, where a plain C
            // string would end. The array has 16 bytes with its terminator, so 15 are written.
            f.write(notText, sizeof notText - 1);
        }
        const QByteArray settings = qgetenv("KERVO_SETTINGS");
        library::exit();
        qputenv("KERVO_SETTINGS", broken.toUtf8());
        library::load();
        // Runs even when a check below returns early. It brings back the good settings path, a
        // freshly loaded library and the adopted connection, which the later tests expect.
        const auto restore = qScopeGuard([&] {
            library::exit();
            qputenv("KERVO_SETTINGS", settings);
            library::load();
            library::dbSync(m_host->handle());
        });
        // The library has been loaded with the unusable path, yet the sync and the query after it
        // must work.
        library::dbSync(m_host->handle());
        QCOMPARE(scalar(QStringLiteral("Data_Base"), QStringLiteral("select count(*) from dual")), 1.0);
        // A module that logs on by itself needs the file, and says which and why.
        TDataModule_Library own(nullptr, broken);
        own.Database1.setDatabaseName(QStringLiteral("Data_Base_Own"));
        try {
            scalar(QStringLiteral("Data_Base_Own"), QStringLiteral("select 1 from dual"));
            QFAIL("the own log-on needs the settings file");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(broken) && e.message().contains(reason) &&
                         e.message().contains(QStringLiteral("KERVO_SETTINGS")),
                     qPrintable(e.message()));
        }
        // Here the log-on stops before any connection exists, unlike the wrong role password,
        // where the connection is already up and stays.
        QVERIFY(!own.Database1.isConnected());
    }

    void companyNames_data()
    {
        QTest::addColumn<double>("code");
        QTest::addColumn<QString>("name");
        // Zero and negative codes stand for all companies and give a fixed label; an unknown
        // positive code gives an empty name without an error.
        QTest::newRow("zero") << 0.0 << QStringLiteral("<Todas>");
        QTest::newRow("negative") << -1.0 << QStringLiteral("<Todas>");
        QTest::newRow("unknown") << 99.0 << QString();
        // Upper-casing touches the plain letters alone: "frigorífico do vale" becomes "FRIGORíFICO
        // DO VALE", with the í still in lower case.
        QTest::newRow("accents stay") << 7.0 << QStringLiteral("FRIGORíFICO DO VALE");
        QTest::newRow("upper") << 1.0 << QStringLiteral("FRIGORíFICO SUL");
    }

    void companyNames()
    {
        QFETCH(double, code);
        QFETCH(QString, name);
        QCOMPARE(NomeDaEmpresa(code), name);
    }

    void logoOfTheCurrentCompany()
    {
        DataModule_Library->SetEmpresa(3);
        QVERIFY(!LogotipoEmpresa()); // no logo: nothing, no error
        // Company 9 is added at this point and has a picture of 20 by 10, so the size check below
        // shows that the stored image came back.
        m_db->company(9, QStringLiteral("Com Logo"), plainPicture(QSize(20, 10), Qt::red));
        DataModule_Library->SetEmpresa(9);
        const auto image = LogotipoEmpresa();
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(20, 10));
    }

    void nextSequence()
    {
        // The name is trimmed, so the padded and the bare form draw from one sequence. Where it
        // starts is unknown to the test, hence the comparison with a + 1.
        const double a = ProximaSequencia(QStringLiteral("  KERVO_PEC.SQ_CONTROLE_VEICULO \t"));
        QCOMPARE(ProximaSequencia(QStringLiteral("KERVO_PEC.SQ_CONTROLE_VEICULO")), a + 1);
        // A missing sequence and text that is no name at all end in the same message, which quotes
        // the trimmed input: " KERVO_PEC.NAO_EXISTE " appears without its spaces.
        for (const QString &bad : {QStringLiteral(" KERVO_PEC.NAO_EXISTE "), QStringLiteral("DUAL; DROP TABLE X")}) {
            try {
                ProximaSequencia(bad);
                QFAIL("an unknown sequence must fail");
            } catch (const Error &e) {
                QCOMPARE(e.message(), QStringLiteral("Sequence ") + bad.trimmed() + QStringLiteral(" não existe!"));
            }
        }
    }

    void recordChanged()
    {
        // A null query is accepted and counts as unchanged.
        QVERIFY(!RegistroAlterado(nullptr));
        Query q;
        q.setSql(QStringLiteral("select codigo_empresa, razao_social, logotipo from kervo_fis.empresa order by 1"));
        q.setCachedUpdates(true);
        q.open();
        q.edit();
        // The old value is kept so that it can be put back. The check compares values: a field
        // assigned twice that ends where it began is not a change.
        const QString was = q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
        q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).setValue(QStringLiteral("outro"));
        QVERIFY(RegistroAlterado(&q));
        q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).setValue(was); // changed back
        QVERIFY(!RegistroAlterado(&q));
        q.fieldByName(QStringLiteral("LOGOTIPO")).setValue(QByteArray("x"));
        QVERIFY(RegistroAlterado(&q)); // a large object counts by its modified flag
        q.cancel();
        QVERIFY(!RegistroAlterado(&q)); // browsing
        // The handler runs during insert(), so the new record already has a value before anything
        // is typed. The cancel() afterwards drops it, and no edit in this test is posted.
        q.onNewRecord = [](Query &d) { d.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(50.0); };
        q.insert();
        QVERIFY(RegistroAlterado(&q)); // a default filled in counts
        q.cancel();
    }

    void iif()
    {
        QCOMPARE(IIF(true, QStringLiteral("DESC"), QStringLiteral("ASC")).toString(), QStringLiteral("DESC"));
        // A number works as the condition, and zero is false, so the third argument comes back.
        QCOMPARE(IIF(0, 1, 2).toInt(), 2);
        // Text that cannot be read as a truth value raises an error; it does not pass for false.
        QVERIFY_THROWS_EXCEPTION(ConversionError, IIF(QStringLiteral("talvez"), 1, 2));
    }

    void errorDialogShowsTheReadableMessage()
    {
        // The dialog needs a working connection here, because the readable wording must differ
        // from the engine's text.
        library::dbSync(m_host->handle());
        QString shown;
        whileModal([&](QWidget *w) {
            QCOMPARE(w, static_cast<QWidget *>(F_Erro));
            shown = F_Erro->Memo1->toPlainText();
        });
        // The error is built by hand and no statement runs. Translate returns after the dialog has
        // closed, so shown is filled by the next line.
        F_Erro->Translate(
            nullptr, DatabaseError(QStringLiteral("UNIQUE constraint failed: KERVO_FIS.EMPRESA.CODIGO_EMPRESA"), 1555));
        QVERIFY2(!shown.isEmpty() && !shown.contains(QStringLiteral("UNIQUE constraint")), qPrintable(shown));
        QCOMPARE(F_Erro->sMensagemTecnica,
                 QStringLiteral("UNIQUE constraint failed: KERVO_FIS.EMPRESA.CODIGO_EMPRESA"));
    }

    // The second error replaces both messages; copying gives only the second, its two lines
    // kept, framed by the two headers.
    void copyGivesTheLastError()
    {
        // The empty function still matters: whileModal closes the dialog, and without that the
        // first Translate would not return.
        whileModal([](QWidget *) {});
        F_Erro->Translate(nullptr, Error(QStringLiteral("primeiro erro")));
        whileModal([](QWidget *w) { QCOMPARE(w, static_cast<QWidget *>(F_Erro)); }); // lower case: the dialog path
        F_Erro->Translate(nullptr, Error(QStringLiteral("linha um\nlinha dois ctb_online")));
        // The displayed part has its line break turned into "\r\n", while the technical part keeps
        // the "\n" it was thrown with. Nothing of "primeiro erro" may remain.
        F_Erro->Copiarinformaestcnicas1Click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("****** Mensagem Exibida ******\r\nlinha um\r\nlinha dois ctb_online\r\n\r\n"
                                "****** Mensagem Técnica ******\r\nlinha um\nlinha dois ctb_online\r\n"));
    }

    // With the connection gone the dialog still shows, with the raw message.
    void dialogShowsTheRawMessageWhenTranslationFails()
    {
        Database &lib = DataModule_Library->Database1;
        // Dropping the handle takes away the host's connection, and the file named next does not
        // exist, so the library cannot log on by itself either.
        lib.setHandle(nullptr);
        lib.setParams({QStringLiteral("SERVER NAME=") + m_dir.filePath(QStringLiteral("sumiu.db"))});
        QString shown;
        whileModal([&](QWidget *) { shown = F_Erro->Memo1->toPlainText(); });
        F_Erro->Translate(nullptr, Error(QStringLiteral("ORA-03113: end-of-file on communication channel")));
        QCOMPARE(shown, QStringLiteral("ORA-03113: end-of-file on communication channel"));
        library::dbSync(m_host->handle());
    }

    // Modally, the screen opens only when the server's clock is within three hours of the
    // local one; modeless screens open without the check.
    void gatehouseScreenChecksTheClock_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("modal");
        QTest::addColumn<bool>("opens");
        // Offsets are in seconds, with the limit at 10800: 2h59 is 10740 and passes, 3h01 is 10860
        // and does not. The negative case shows that the distance counts in both directions.
        QTest::newRow("2h59 ahead, modal") << (2 * 3600 + 59 * 60) << 1 << true;
        QTest::newRow("3h01 behind, modal") << -(3 * 3600 + 60) << 1 << false;
        // The low byte alone decides: 0x101 has 1 there and is modal, while 0x100 has 0 and is
        // modeless although the number is not zero.
        QTest::newRow("3h01 ahead, modal flag in the low byte") << (3 * 3600 + 60) << 0x101 << false;
        QTest::newRow("10h apart, modeless") << 36000 << 0x100 << true;
    }

    void gatehouseScreenChecksTheClock()
    {
        QFETCH(int, offset);
        QFETCH(int, modal);
        QFETCH(bool, opens);
        library::dbSync(m_host->handle());
        m_db->setClockOffset(offset);
        // Set up before the first check, so that an early return cannot leave a screen open or the
        // clock shifted for the next data row.
        const auto restore = qScopeGuard([&] {
            closeLibraryScreens();
            m_db->setClockOffset(0);
        });
        // A QPointer turns null when its object is destroyed, which lets the test prove that the
        // modal screen itself is gone and not just the global pointer.
        QPointer<TF_Portaria> seen;
        bool shown = false;
        // Closes the screen once its show step has run (the date window is set then).
        QTimer poll;
        // A modal exPortaria returns only after the screen is closed, so the closing must come
        // from a timer that runs inside its event loop. If the clock check refuses, no screen
        // appears and the call returns by itself.
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!seen)
                seen = F_Portaria;
            if (F_Portaria && F_Portaria->isVisible() && F_Portaria->Data1->date().isValid()) {
                shown = true;
                poll.stop();
                F_Portaria->close();
            }
        });
        poll.start();
        m_seam->clear();
        library::exPortaria(modal);
        // A modeless call returns before the timer has seen the screen, so the event loop is run
        // here for up to five seconds. After a modal call shown is already set.
        if (opens)
            QTRY_VERIFY_WITH_TIMEOUT(shown, 5000);
        poll.stop();
        QCOMPARE(shown, opens);
        QCOMPARE(m_seam->lastText(),
                 opens ? QString() : QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        if ((modal & 0xFF) != 0) {
            QVERIFY(!F_Portaria); // destroyed before returning
            QVERIFY(seen.isNull());
        } else {
            QVERIFY(F_Portaria);
            QCOMPARE(F_Portaria->windowTitle(), QStringLiteral("Portaria"));
        }
    }

    void modelessScreensStayIndependent()
    {
        const auto restore = qScopeGuard([] { closeLibraryScreens(); });
        library::exPortaria(0);
        // F_Portaria refers to the newest screen, so the first one has to be remembered before the
        // second call replaces it.
        QPointer<TF_Portaria> first = F_Portaria;
        library::exPortaria(0);
        QPointer<TF_Portaria> second = F_Portaria;
        QVERIFY(first && second && first != second);
        QVERIFY(first->isVisible() && second->isVisible());
        // Each list edits its own rows through its own detail screen.
        QVERIFY(first->F_PortariaDetalhe != second->F_PortariaDetalhe);
        first->close();
        QVERIFY(!first.isNull()); // closing a modeless screen only hides it
        closeLibraryScreens();
        // Both screens must go, including the first, which is hidden and no longer reachable
        // through F_Portaria.
        QVERIFY(first.isNull() && second.isNull() && !F_Portaria);
    }

    // The grid layer's translation file: the second language section, or the only one.
    void gridLocalizerTakesTheSecondLanguage_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two languages") << QByteArray(
                                              "[English]\nGridNoData=<No data>\n[Português]\nGridNoData=<Sem dados>\n")
                                       << QStringLiteral("<Sem dados>");
        QTest::newRow("one language") << QByteArray("[Español]\nGridNoData=<Sin datos>\n")
                                      << QStringLiteral("<Sin datos>");
        // The second section exists but lacks the key. The caller's own text is used then, so
        // "builtin" comes back.
        QTest::newRow("text missing") << QByteArray("[A]\n[B]\nOther=x\n") << QStringLiteral("builtin");
    }

    void gridLocalizerTakesTheSecondLanguage()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        QFile f(m_dir.filePath(QStringLiteral("traducaodevexpress.ini")));
        // Opening for writing truncates the file, so the data rows can share one name without
        // seeing each other's content.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        kui::GridLocalizer &l = kui::GridLocalizer::instance();
        QVERIFY(l.loadFile(f.fileName()));
        // The index counts from zero, so 1 asks for the second section. A file with a single
        // section serves that one instead.
        l.setLanguageIndex(1);
        l.setActive(true);
        QCOMPARE(l.text(QStringLiteral("GridNoData"), QStringLiteral("builtin")), expected);
        // Switched off, the localizer returns the caller's text although the file is still loaded.
        // This also leaves the shared instance inactive.
        l.setActive(false);
        QCOMPARE(l.text(QStringLiteral("GridNoData"), QStringLiteral("builtin")), QStringLiteral("builtin"));
    }

    void silentAbortNeverReachesTheDialog()
    {
        bool shown = false;
        kui::setErrorHandler([&](QObject *, const std::exception &) { shown = true; });
        kui::guarded(nullptr, [] { kui::abortSilently(); });
        QVERIFY(!shown);
        // The counter-check: an ordinary error does reach the handler, so the silence above was
        // not due to a handler that was never called.
        kui::guarded(nullptr, [] { throw Error(QStringLiteral("x")); });
        QVERIFY(shown);
        // The handler refers to the local variable shown and must be removed before this function
        // returns.
        kui::setErrorHandler({});
    }
};

// Supplies a main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBoundary)
#include "tst_boundary.moc"
