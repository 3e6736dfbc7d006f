// kervo-host's options, refused before anything is opened when they name no company or
// no language; and the display, needed only by what opens the screen.
#include "tests/support/BoundaryFixture.h"
#include "tests/support/Programs.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An X display number that no server answers on this machine.
QString silentDisplay()
{
    // An X server normally leaves a socket and a lock file under these names. A number is taken
    // only if neither exists, so one with a leftover lock is passed over too. The first free one
    // is returned in DISPLAY form, as in :97.
    for (int n = 97; n < 200; ++n) {
        const QString number = QString::number(n);
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + number) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QLatin1Char(':') + number;
    }
    // Null when every number from 97 to 199 is taken; the caller has to check for it, since an
    // empty display means something else in the data rows.
    return {};
}

} // namespace

class TestHostOptions : public QObject
{
    Q_OBJECT

    EnterpriseFixture m_db;
    QTemporaryDir m_dir;
    QString m_settings;

private slots:
    // Runs once, so all the rows share one database and one settings file. The file lies in m_dir,
    // which removes it when the test object goes.
    void initTestCase()
    {
        m_settings = writeSettings(m_db, m_dir.filePath(QStringLiteral("portaria.conf")), m_db.rolePassword());
    }

    void refusesWhatNamesNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("company not a number") << QStringList{QStringLiteral("--company"), QStringLiteral("abc")}
                                              << QStringLiteral("--company: 'abc' não é um código de empresa");
        QTest::newRow("company zero") << QStringList{QStringLiteral("--company"), QStringLiteral("0")}
                                      << QStringLiteral("--company: '0' não é um código de empresa");
        // Must be refused, not cut down to company 1.
        QTest::newRow("company with decimals") << QStringList{QStringLiteral("--company"), QStringLiteral("1.5")}
                                               << QStringLiteral("--company: '1.5' não é um código de empresa");
        QTest::newRow("language 99") << QStringList{QStringLiteral("--language"), QStringLiteral("99")}
                                     << QStringLiteral(
                                            "--language: '99' não é um idioma (1 português, 2 espanhol, 3 inglês)");
        // Only the start of the message is given, as the check looks for contained text; the row
        // above pins the list of languages.
        QTest::newRow("language as a word") << QStringList{QStringLiteral("--language"), QStringLiteral("pt")}
                                            << QStringLiteral("--language: 'pt' não é um idioma");
    }

    void refusesWhatNamesNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // The row's arguments follow --sync-only, so a value accepted by mistake would lead to a
        // synchronisation that ends by itself and not to a window that stays open.
        const ProgramRun host =
            runProgram(builtProgram(QStringLiteral("kervo-host")),
                       QStringList{QStringLiteral("--settings"), m_settings, QStringLiteral("--sync-only")} + args);
        // Checked before the exit code, which means something only for a program that has ended.
        QVERIFY2(host.finished, qPrintable(host.err));
        QCOMPARE(host.exitCode, 1);
        QVERIFY2(host.err.contains(message), qPrintable(host.err));
    }

    // Help and the synchronisation alone run without a display; the screen needs one, and
    // without it the host says what to do instead of letting Qt end the process. A platform
    // asked for explicitly is used as asked.
    void displayOnlyForTheScreen_data()
    {
        QTest::addColumn<QString>("display");  // empty: no DISPLAY at all
        QTest::addColumn<QString>("platform"); // empty: no QT_QPA_PLATFORM
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        const QString silent = silentDisplay();
        // A failure here stops the data from being built, so the test fails outright instead of
        // running with an empty display, which would repeat the rows without DISPLAY.
        QVERIFY(!silent.isEmpty());
        const QString noScreen = QStringLiteral("não há tela para abrir a Portaria");
        // A missing DISPLAY and one that nobody answers must give the same results, so the same
        // four cases run for both.
        for (const QString &display : {QString(), silent}) {
            const QByteArray name = display.isEmpty() ? "no display" : "display " + display.toUtf8() + " silent";
            QTest::addRow("%s, help", name.constData())
                << display << QString() << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("--sync-only");
            QTest::addRow("%s, sync only", name.constData())
                << display << QString() << QStringList{QStringLiteral("--sync-only")} << 0
                << QStringLiteral("Portaria sincronizada");
            // With no further arguments the host goes for the screen. It must end with status 3
            // and name xvfb-run as the way out.
            QTest::addRow("%s, the screen", name.constData())
                << display << QString() << QStringList{} << 3 << QStringLiteral("xvfb-run -a");
            // The synchronisation alone succeeds without a display in the row above. Asking for
            // xcb by name makes the display necessary again, so the same command ends with 3.
            QTest::addRow("%s, X asked for", name.constData())
                << display << QStringLiteral("xcb") << QStringList{QStringLiteral("--sync-only")} << 3 << noScreen;
        }
        // offscreen needs no display, so the host must get as far as reading its options. The bad
        // company code gives the run a definite end, status 1, without opening the screen.
        QTest::newRow("no display, offscreen asked for")
            << QString() << QStringLiteral("offscreen")
            << QStringList{QStringLiteral("--company"), QStringLiteral("abc")} << 1
            << QStringLiteral("--company: 'abc' não é um código de empresa");
    }

    void displayOnlyForTheScreen()
    {
        QFETCH(QString, display);
        QFETCH(QString, platform);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, output);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child would otherwise inherit the desktop or platform of whoever runs the tests, and
        // that would decide the result. WAYLAND_DISPLAY is never set again, so no row can reach a
        // Wayland screen.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        // An empty column leaves the variable unset, which is not the same as setting it to an
        // empty value.
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        const ProgramRun host =
            runProgram(builtProgram(QStringLiteral("kervo-host")),
                       QStringList{QStringLiteral("--settings"), m_settings} + args, {.environment = env});
        // The streams are joined so that a row need not say whether its text goes to standard
        // output or standard error.
        const QString out = host.out + host.err;
        QVERIFY2(host.finished, qPrintable(out));
        // QVERIFY2 is used instead of QCOMPARE so that a wrong status is reported along with
        // everything the host wrote.
        QVERIFY2(host.exitCode == status, qPrintable(QStringLiteral("status %1: %2").arg(host.exitCode).arg(out)));
        QVERIFY2(out.contains(output), qPrintable(out));
    }
};

// The test itself runs without a display; each host it starts is a separate process with the
// environment built above.
QTEST_GUILESS_MAIN(TestHostOptions)
#include "tst_host_options.moc"
