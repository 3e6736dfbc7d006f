// The error dialog on the engine's own errors, provoked through the engine on a real
// enterprise database: what the enterprise database does not word itself, the library words
// by the error's kind, in the active language, and the raw text stays the technical message.
#include "tests/support/BoundaryFixture.h"

#include "boundary/DataModuleLibrary.h"
#include "boundary/LibraryGlobals.h"
#include "boundary/TF_Erro.h"
#include "library/Library.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "ui/TranslationDispatcher.h"
#include "ui/testing/RecordingDialogSeam.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace kdb;

namespace {

// Names the connection on which the tests provoke their errors. It is separate from Data_Base,
// which the library needs intact to word those errors.
const QString kProbe = QStringLiteral("PROVA");

// The message the dialog shows for the error, its memo's lines joined by line feeds; the
// dialog is closed as soon as it is up. The message must fit the memo without scrolling.
QString shownFor(const std::exception &error)
{
    QString shown;
    // Queued before Translate, which blocks while the dialog is up, so the lambda runs inside the
    // dialog's event loop. Capturing shown by reference works because this function has not
    // returned by then.
    QTimer::singleShot(0, [&] {
        // Made first so that the dialog closes even when a comparison below leaves the lambda
        // early; otherwise Translate would wait for ever.
        const auto close = qScopeGuard([] { F_Erro->SpeedButton1Click(); });
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(F_Erro));
        shown = F_Erro->Memo1->toPlainText();
        // A scroll bar whose maximum is 0 has nowhere to go, which means that the whole text is
        // visible.
        QCOMPARE(F_Erro->Memo1->verticalScrollBar()->maximum(), 0);
    });
    F_Erro->Translate(nullptr, error);
    return shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Runs f, which must fail, and gives its error.
template<class F>
std::exception_ptr failureOf(F f)
{
    // Anything that does not derive from std::exception passes through and is not kept.
    try {
        f();
    } catch (const std::exception &) {
        // The pointer keeps the thrown object with its real type. A copy as std::exception would
        // lose the engine's message and break the cast in checkShown.
        return std::current_exception();
    }
    // Null says that f did not fail; checkShown turns that into a test failure.
    return nullptr;
}

} // namespace

// The tests share one pattern: provoke an error, keep it with failureOf, and let checkShown
// display it in three languages. The failing connection and the library's connection stay
// separate, so that the error on one can be worded through the other.
class TestErrorMessages : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnterprise> m_db;
    QTemporaryDir m_dir;
    // Lends its handle to the library through dbSync, so it is released only after
    // library::exit().
    std::unique_ptr<Database> m_host;
    std::unique_ptr<kui::RecordingDialogSeam> m_seam;

    // Each message in the three languages, the raw text kept as the technical message.
    void checkShown(const std::exception_ptr &failure, const QStringList &expected)
    {
        // A failed check in this helper leaves just the helper and not the test that called it.
        // The callers therefore have it as their last statement.
        QVERIFY2(failure, "the case must fail");
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            // The raw text comes from the engine's Error class, so an exception of another type
            // fails the case here.
            const auto *engine = dynamic_cast<const Error *>(&e);
            QVERIFY(engine);
            const QString raw = engine->message();
            // Languages count from 1 and the list from 0, so language 3 takes expected.at(2), the
            // English text. The same error object is shown three times, which proves that the
            // wording is chosen at display time and not when the error is thrown.
            for (int language = 1; language <= 3; ++language) {
                kui::TranslationDispatcher::instance().setActiveLanguage(language);
                QCOMPARE(shownFor(e), expected.at(language - 1));
                QCOMPARE(F_Erro->sMensagemTecnica, raw);
            }
        }
    }

    // Gives the texts in the order Portuguese, Spanish, English, as checkShown expects. A function
    // that does not exist and one that refuses its argument types share this wording; the name
    // must be passed in upper case, as the dialog shows it.
    static QStringList functionText(const QString &name)
    {
        return {QStringLiteral("A função %1 não existe no banco de dados ou não aceita os tipos de dados usados no "
                               "comando.\nInforme o suporte do sistema.")
                    .arg(name),
                QStringLiteral("La función %1 no existe en la base de datos o no acepta los tipos de datos usados en "
                               "el comando.\nInforme al soporte del sistema.")
                    .arg(name),
                QStringLiteral("The function %1 does not exist in the database or does not accept the data types "
                               "used in the command.\nPlease inform the system support.")
                    .arg(name)};
    }

    // The column holds "both" or one engine's name, compared exactly with what the test enterprise
    // reports; a misspelt name would make the case skip on every engine.
    bool runsHere(const QString &engines) const
    {
        return engines == QLatin1String("both") || engines == m_db->engine();
    }

private slots:
    void initTestCase()
    {
        KERVO_REQUIRE_TEST_DATABASE();
        m_db = makeTestEnterprise();
        m_db->company(1, QStringLiteral("Frigorífico Sul"));
        m_db->company(2, QStringLiteral("Unidade Norte")); // a subquery over the companies: two rows
        // Set before library::load(), like the seam below, so that both are in place when the
        // library starts.
        qputenv("KERVO_SETTINGS",
                writeSettings(*m_db, m_dir.filePath(QStringLiteral("portaria.conf")), m_db->rolePassword()).toUtf8());
        m_seam = std::make_unique<kui::RecordingDialogSeam>();
        library::load();
        m_host = hostConnection(*m_db);
        // Gives the library a live connection, through which the enterprise database can word
        // errors in its own way.
        library::dbSync(m_host->handle());
    }

    void cleanupTestCase()
    {
        if (!m_db)
            return; // skipped
        // The library is unloaded before the connection it borrowed is closed, and the seam stays
        // to the end.
        library::exit();
        m_host.reset();
        m_seam.reset();
    }

    // Qt Test calls this after each test function and each data row. checkShown leaves the
    // language at 3, or wherever it failed, and the next case should start from 1.
    void cleanup() { kui::TranslationDispatcher::instance().setActiveLanguage(1); }

    void statementErrorsRead_data()
    {
        QTest::addColumn<QString>("engines"); // "both", "sqlite" or "postgres"
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("shown"); // Portuguese, Spanish, English
        const QStringList none;
        // Two string literals side by side, with no operator between them, are what breaks the
        // syntax.
        QTest::newRow("syntax error")
            << "both" << none << "select 1 x from dual where 1 = 'VALDIR' 'VALDIR'"
            << QStringList{
                   "O comando enviado ao banco de dados contém um erro de sintaxe.\nInforme o suporte do sistema.",
                   "El comando enviado a la base de datos contiene un error de sintaxis.\nInforme al soporte del "
                   "sistema.",
                   "The command sent to the database contains a syntax error.\nPlease inform the system support."};
        // The statement writes the name in lower case, but the message shows it in upper case,
        // with its schema.
        QTest::newRow("missing table") << "both" << none << "select * from kervo_pec.nao_existe"
                                       << QStringList{"A tabela ou visão KERVO_PEC.NAO_EXISTE não existe no banco de "
                                                      "dados.\nInforme o suporte do sistema.",
                                                      "La tabla o vista KERVO_PEC.NAO_EXISTE no existe en la base de "
                                                      "datos.\nInforme al soporte del sistema.",
                                                      "The table or view KERVO_PEC.NAO_EXISTE does not exist in the "
                                                      "database.\nPlease inform the system support."};
        QTest::newRow("missing column")
            << "both" << none << "select nao_existe from kervo_fis.empresa"
            << QStringList{"O campo NAO_EXISTE não existe no banco de dados.\nInforme o suporte do sistema.",
                           "El campo NAO_EXISTE no existe en la base de datos.\nInforme al soporte del sistema.",
                           "The field NAO_EXISTE does not exist in the database.\nPlease inform the system support."};
        QTest::newRow("missing function") << "both" << none << "select funcao_inexistente(1) x from dual"
                                          << functionText(QStringLiteral("FUNCAO_INEXISTENTE"));
        // abs exists but does not take text, which PostgreSQL reports as a function it cannot
        // find; hence the text for a missing function.
        QTest::newRow("function of other types")
            << "postgres" << none << "select abs(razao_social) x from kervo_fis.empresa"
            << functionText(QStringLiteral("ABS"));
        const QStringList mismatch{
            "O comando mistura tipos de dados incompatíveis (texto, número ou data).\nInforme o suporte do sistema.",
            "El comando mezcla tipos de datos incompatibles (texto, número o fecha).\nInforme al soporte del sistema.",
            "The command mixes incompatible data types (text, number or date).\nPlease inform the system support."};
        // A number column is compared with a date, and PostgreSQL has no such operator.
        QTest::newRow("operator of other types")
            << "postgres" << none << "select 1 x from kervo_fis.empresa where codigo_empresa = sysdate" << mismatch;
        // SQLite compares values of different types without complaint, so the mismatch is provoked
        // through limit, which insists on an integer.
        QTest::newRow("datatype mismatch") << "sqlite" << none << "select 1 x from dual limit 'x'" << mismatch;
        const QStringList number{"O valor informado não é um número válido. Verifique!",
                                 "El valor informado no es un número válido. ¡Verifique!",
                                 "The value given is not a valid number. Please check!"};
        QTest::newRow("invalid number") << "both" << none << "select to_number('abc') x from dual" << number;
        // PostgreSQL converts the literal to the column's type and fails on 'abc'. SQLite would
        // just find the two unequal, so there is no such case for it.
        QTest::newRow("text for a number")
            << "postgres" << none << "select 1 x from kervo_fis.empresa where codigo_empresa = 'abc'" << number;
        // The text fits the format, but February has no 31st day, so the value is what fails.
        QTest::newRow("invalid date") << "both" << none << "select to_date('31/02/2024', 'DD/MM/YYYY') x from dual"
                                      << QStringList{"A data ou hora informada não é válida. Verifique!",
                                                     "La fecha u hora informada no es válida. ¡Verifique!",
                                                     "The date or time given is not valid. Please check!"};
        // Left to PostgreSQL because SQLite answers a division by zero with null and raises no
        // error.
        QTest::newRow("division by zero")
            << "postgres" << none << "select 1 / 0 x from dual"
            << QStringList{"O cálculo resultou em uma divisão por zero. Verifique os valores informados!",
                           "El cálculo resultó en una división por cero. ¡Verifique los valores informados!",
                           "The calculation resulted in a division by zero. Please check the values given!"};
        // The outer join mark stands on both sides of one comparison, which Oracle's own syntax
        // does not allow either. The refusal comes while the command is being prepared.
        QTest::newRow("translator refusal")
            << "both" << none
            << "select e.razao_social from kervo_fis.empresa e, kervo_pec.controle_veiculo c "
               "where e.codigo_empresa(+) = c.codigo_empresa(+)"
            << QStringList{
                   "O sistema não conseguiu preparar o comando para este banco de dados.\nInforme o suporte do "
                   "sistema.",
                   "El sistema no pudo preparar el comando para esta base de datos.\nInforme al soporte del sistema.",
                   "The system could not prepare the command for this database.\nPlease inform the system support."};
        const QStringList readOnly{
            "O banco de dados está disponível somente para leitura: nada foi gravado.\nInforme o suporte do sistema.",
            "La base de datos está disponible solo para lectura: no se grabó nada.\nInforme al soporte del sistema.",
            "The database is available for reading only: nothing was saved.\nPlease inform the system support."};
        QTest::newRow("read-only") << "sqlite" << QStringList{"pragma query_only = 1"} << "delete kervo.kervo_session"
                                   << readOnly;
        // Carries the same tag as the row above; the engines column lets only one of the two run.
        // This setting, too, lasts only as long as the probe's session.
        QTest::newRow("read-only") << "postgres" << QStringList{"set session characteristics as transaction read only"}
                                   << "delete kervo.kervo_session" << readOnly;
        const QStringList general{"Erro no banco de dados.\nCopie as informações técnicas (botão direito sobre esta "
                                  "mensagem) e informe o suporte do sistema.",
                                  "Error en la base de datos.\nCopie la información técnica (botón derecho sobre este "
                                  "mensaje) e informe al soporte del sistema.",
                                  "Database error.\nCopy the technical information (right-click on this message) and "
                                  "inform the system support."};
        // A subquery used as a value may have one column, and this one has two. No specific
        // wording covers that, so the general text is expected.
        QTest::newRow("no class of its own") << "sqlite" << none << "select (select 1, 2) x from dual" << general;
        // Fails because the subquery returns a row for each company and initTestCase creates two.
        // With a single company the statement would succeed.
        QTest::newRow("no class of its own")
            << "postgres" << none << "select (select 1 from kervo_fis.empresa) x from dual" << general;
        // What the enterprise database words itself stands, in its own words.
        const QString duplicate =
            QStringLiteral("Registro duplicado: já existe um registro com o mesmo valor em CODIGO_EMPRESA.");
        // Code 1 is taken by the company from initTestCase. The expected text is the same in all
        // three languages, because the library passes on the database's own wording untranslated.
        QTest::newRow("duplicate key, the enterprise's words")
            << "both" << none << "insert into kervo_fis.empresa (codigo_empresa, razao_social) values (1, 'X')"
            << QStringList{duplicate, duplicate, duplicate};
    }

    // Each statement fails on a connection of its own, after its setup.
    void statementErrorsRead()
    {
        QFETCH(QString, engines);
        QFETCH(QStringList, setup);
        QFETCH(QString, statement);
        QFETCH(QStringList, shown);
        // Skips this data row alone; the other rows still run.
        if (!runsHere(engines))
            QSKIP("another database's case");
        // Opened afresh for each data row and closed at its end, so a read-only setting or a
        // failed statement cannot affect the next case.
        const std::unique_ptr<Database> probe = hostConnection(*m_db, kProbe);
        for (const QString &s : setup) {
            Query q(kProbe);
            q.setSql(s);
            q.execSql();
        }
        checkShown(failureOf([&] {
                       Query q(kProbe);
                       q.setSql(statement);
                       // The test is case-sensitive, and a statement that does not begin with
                       // "select" in lower case is executed without opening a result. New query
                       // cases have to be written accordingly.
                       if (statement.startsWith(QLatin1String("select")))
                           q.open();
                       else
                           q.execSql();
                   }),
                   shown);
    }

    void logOnErrorsRead_data()
    {
        QTest::addColumn<QString>("engines");
        QTest::addColumn<QString>("param");   // replaces the log-on parameter of its name
        QTest::addColumn<QByteArray>("file"); // written first to the path named "file"
        QTest::addColumn<QStringList>("shown");
        // An empty byte array means that no file is written, so the path leads nowhere and the
        // connection must fail.
        QTest::newRow("missing database file")
            << "sqlite"
            << "SERVER NAME=file" << QByteArray()
            << QStringList{"Não foi possível conectar ao banco de dados.\nVerifique a configuração da estação e tente "
                           "novamente.",
                           "No fue posible conectarse a la base de datos.\nVerifique la configuración de la estación e "
                           "intente de nuevo.",
                           "Could not connect to the database.\nCheck the workstation settings and try again."};
        // The file exists and is not empty, but 4096 bytes of x do not begin with the header
        // SQLite looks for. The failure therefore differs from that of a missing file.
        QTest::newRow("not a database") << "sqlite"
                                        << "SERVER NAME=file" << QByteArray(4096, 'x')
                                        << QStringList{"O arquivo do banco de dados está danificado ou não é um banco "
                                                       "de dados do sistema.\nInforme o suporte do sistema.",
                                                       "El archivo de la base de datos está dañado o no es una base de "
                                                       "datos del sistema.\nInforme al soporte del sistema.",
                                                       "The database file is damaged or is not a database of the "
                                                       "system.\nPlease inform the system support."};
        const QString invalid = QStringLiteral("Usuário ou senha inválidos.");
        // As with the duplicate key, the wording comes from the enterprise side and stays the same
        // in all three languages.
        QTest::newRow("wrong password, the enterprise's words")
            << "both"
            << "PASSWORD=errada" << QByteArray() << QStringList{invalid, invalid, invalid};
    }

    void logOnErrorsRead()
    {
        QFETCH(QString, engines);
        QFETCH(QString, param);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, shown);
        if (!runsHere(engines))
            QSKIP("another database's case");
        // The data tag is part of the file name, so the "missing database file" case cannot find
        // the file written for "not a database".
        const QString path = m_dir.filePath(QStringLiteral("%1.db").arg(QTest::currentDataTag()));
        if (!file.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        // The equals sign stays in the name, so the prefix test below matches a whole parameter
        // name and not just the start of a longer one.
        const QString name = param.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        // Takes everything after the first equals sign, so a value may contain further ones.
        const QString value = param.section(QLatin1Char('='), 1);
        QStringList params;
        // Starts from log-on parameters that work and swaps the value of the one named: "SERVER
        // NAME=file" becomes "SERVER NAME=" plus the path, and "PASSWORD=errada" is used as it
        // stands. A name that is not in the list changes nothing, and the log-on would then
        // succeed.
        for (const QString &p : m_db->logOnParams())
            params << (p.startsWith(name) ? name + (value == QLatin1String("file") ? path : value) : p);
        // Set up by hand and left closed, since open() is the call whose error is wanted.
        Database probe;
        probe.setDatabaseName(kProbe);
        probe.setParams(params);
        checkShown(failureOf([&] { probe.open(); }), shown);
    }

    // With the library's connection gone the enterprise database cannot word anything; the
    // engine's error still reads.
    void engineErrorsReadWithoutTheDatabase()
    {
        // The error has to be caught while Data_Base still works. Provoked after the connection is
        // gone, it would be a failed log-on and not a missing table.
        const std::exception_ptr failure = failureOf([] {
            Query q(QStringLiteral("Data_Base"));
            q.setSql(QStringLiteral("select * from kervo_pec.nao_existe"));
            q.open();
        });
        Database &lib = DataModule_Library->Database1;
        // Without the handle the library would have to log on by itself, and the next line points
        // it to a file that does not exist. Both ways to the database are then closed.
        lib.setHandle(nullptr);
        lib.setParams({QStringLiteral("SERVER NAME=") + m_dir.filePath(QStringLiteral("sumiu.db"))});
        // Reconnects the library when the test ends, whatever the checks find, so that nothing
        // after it meets the dead connection.
        const auto restore = qScopeGuard([this] { library::dbSync(m_host->handle()); });
        // The same three texts as in the "missing table" case, which shows that this wording needs
        // no database.
        checkShown(
            failure,
            {"A tabela ou visão KERVO_PEC.NAO_EXISTE não existe no banco de dados.\nInforme o suporte do sistema.",
             "La tabla o vista KERVO_PEC.NAO_EXISTE no existe en la base de datos.\nInforme al soporte del sistema.",
             "The table or view KERVO_PEC.NAO_EXISTE does not exist in the database.\nPlease inform the system "
             "support."});
    }
};

// The dialog is a widget, so the main supplied here creates a full QApplication.
QTEST_MAIN(TestErrorMessages)
#include "tst_error_messages.moc"
