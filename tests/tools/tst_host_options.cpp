// kervo-host's options, refused before anything is opened when they name no company or
// no language.
#include "../boundary/BoundaryFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Starts the built program once for each data row and checks the exit code and the error text. The
// settings file names a real database with its right passwords, so that the option under test is
// what gets refused.
class TestHostOptions : public QObject
{
    Q_OBJECT

    EnterpriseFixture m_db;
    // Holds the settings file and removes it with the test object.
    QTemporaryDir m_dir;
    QString m_settings;

private slots:
    void initTestCase()
    {
        m_settings = writeSettings(m_db, m_dir.filePath(QStringLiteral("portaria.conf")), m_db.rolePassword());
    }

    void refusesWhatNamesNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Three ways to fail as a company code: text, a number that is zero, and a number with
        // decimals.
        QTest::newRow("company not a number") << QStringList{QStringLiteral("--company"), QStringLiteral("abc")}
                                              << QStringLiteral("--company: 'abc' não é um código de empresa");
        QTest::newRow("company zero") << QStringList{QStringLiteral("--company"), QStringLiteral("0")}
                                      << QStringLiteral("--company: '0' não é um código de empresa");
        QTest::newRow("company with decimals") << QStringList{QStringLiteral("--company"), QStringLiteral("1.5")}
                                               << QStringLiteral("--company: '1.5' não é um código de empresa");
        QTest::newRow("language 99") << QStringList{QStringLiteral("--language"), QStringLiteral("99")}
                                     << QStringLiteral("--language: '99' não é um idioma (1 português, 2 espanhol, 3 inglês)");
        // The message is searched for as a fragment, so its start is enough here.
        QTest::newRow("language as a word") << QStringList{QStringLiteral("--language"), QStringLiteral("pt")}
                                            << QStringLiteral("--language: 'pt' não é um idioma");
    }

    void refusesWhatNamesNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QProcess p;
        // Without KERVO_BUILD_BIN the path becomes "/kervo-host"; a program that cannot start
        // makes the wait below fail.
        p.start(qEnvironmentVariable("KERVO_BUILD_BIN") + QStringLiteral("/kervo-host"),
                QStringList{QStringLiteral("--settings"), m_settings, QStringLiteral("--sync-only")} + args);
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 1);
        // On a mismatch the whole error output is shown.
        QVERIFY2(err.contains(message), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestHostOptions)
#include "tst_host_options.moc"
