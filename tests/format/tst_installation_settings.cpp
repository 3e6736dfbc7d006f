// Who may change the installation settings: they choose the database and what the programs
// load, so a file that someone other than its owner or root could change is refused.
#include "format/InstallationSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

// The order of the slots matters, since Qt Test runs them as declared: the first needs a process
// that hasn't loaded any settings yet.
class TestInstallationSettings : public QObject
{
    Q_OBJECT

private slots:
    // Whatever reads the settings holds the passwords from then on: it leaves no core dump.
    void readingThemStopsCoreDumps()
    {
        // Checks the starting state, or the 0 expected below would prove nothing. The flag belongs
        // to the whole process and isn't set back, so a load in an earlier slot would break this
        // line.
        QCOMPARE(::prctl(PR_GET_DUMPABLE), 1);
        QTemporaryDir root;
        const QString path = root.filePath(QStringLiteral("portaria.conf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("USER NAME=PORTARIA\nPASSWORD=segredo\n");
        f.close();
        // Sets 0600 outright, so that the umask can't leave a mode the loader refuses. The file is
        // closed first, which puts its content on the disk before the load.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        InstallationSettings::load(path);
        QCOMPARE(::prctl(PR_GET_DUMPABLE), 0);
    }

    // Modes are octal, as for chmod. Each refused row departs from an accepted one in a single
    // respect, so the cause of the refusal is clear.
    void onlyTheOwnerMayChangeThem_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("foreignFile");   // owned by another user
        QTest::addColumn<bool>("foreignFolder"); // held in another user's folder
        QTest::addColumn<QString>("refusal");    // a fragment of the message; empty: read
        QTest::newRow("the owner's alone") << 0600 << 0700 << false << false << "";
        QTest::newRow("readable by others") << 0644 << 0755 << false << false << "";
        QTest::newRow("group may write") << 0620 << 0700 << false << false << "outros usuários podem alterá-lo";
        QTest::newRow("anyone may write") << 0602 << 0700 << false << false << "outros usuários podem alterá-lo";
        // Whoever may write to a folder can swap a file in it for another, so the file's own 0600
        // isn't enough.
        QTest::newRow("folder anyone may write") << 0600 << 0777 << false << false << "substituí-lo na pasta";
        QTest::newRow("group may write the folder") << 0600 << 0770 << false << false << "substituí-lo na pasta";
        // Others may add files to a sticky folder, not replace ours.
        QTest::newRow("sticky shared folder") << 0600 << 01777 << false << false << "";
        // Giving a file to another user takes root, so these rows exist only then. Their modes
        // alone would be accepted; the owner is what counts.
        if (::geteuid() == 0) {
            QTest::newRow("another user's file") << 0600 << 0700 << true << false << "outros usuários podem alterá-lo";
            QTest::newRow("another user's folder") << 0600 << 0755 << false << true << "substituí-lo na pasta";
        }
    }

    // Handles both outcomes: a load that returns must belong to a row with an empty refusal, and
    // one that throws to a row that names a fragment.
    void onlyTheOwnerMayChangeThem()
    {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        QFETCH(bool, foreignFile);
        QFETCH(bool, foreignFolder);
        QFETCH(QString, refusal);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("kervo"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/portaria.conf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("SERVER NAME=/srv/kervo/planta.db\nEXTENSION=kervo_enterprise.so\n");
        f.close();
        const uid_t nobody = 65534;
        // Set by chmod after creation, because the umask would strip bits such as the group's
        // write right from a mode given when creating.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
        if (foreignFile)
            QCOMPARE(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
        if (foreignFolder)
            QCOMPARE(::chown(QFile::encodeName(folder).constData(), nobody, nobody), 0);
        try {
            const InstallationSettings settings = InstallationSettings::load(path);
            QVERIFY2(refusal.isEmpty(), "a settings file others may change was read");
            // The lines come back in file order, unchanged.
            QCOMPARE(settings.lines(), (QStringList{QStringLiteral("SERVER NAME=/srv/kervo/planta.db"),
                                                    QStringLiteral("EXTENSION=kervo_enterprise.so")}));
        } catch (const std::runtime_error &e) {
            const QString message = QString::fromStdString(e.what());
            QVERIFY2(!refusal.isEmpty() && message.contains(refusal), qPrintable(message));
            // The message also has to name the file, so that whoever reads it knows which one to
            // correct.
            QVERIFY(message.contains(path));
        }
        ::chmod(QFile::encodeName(folder).constData(), 0700); // for the clean-up
    }
};

QTEST_GUILESS_MAIN(TestInstallationSettings)
#include "tst_installation_settings.moc"
