// The library as the host sees it: loaded with dlopen by the host's own code, driven
// through its exported functions.
#include "tests/support/BoundaryFixture.h"
#include "tests/support/Programs.h"
#include "host/HostSession.h"

#include "db/DbError.h"
#include "db/Query.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>

#include <utility>
#include <vector>

namespace {

QString libraryPath()
{
    return qEnvironmentVariable("KERVO_BUILD_BIN") + QStringLiteral("/R40317_QX52284.so");
}

HostOptions optionsFor(const EnterpriseFixture &db, const QString &settings)
{
    HostOptions o;
    o.settings = QString::fromUtf8([&] {
                     QFile f(settings);
                     f.open(QIODevice::ReadOnly);
                     return f.readAll();
                 }())
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    o.libraryPath = libraryPath();
    o.company = 1;
    o.language = QStringLiteral("3");
    (void)db;
    return o;
}

double count(kdb::Database &db, const QString &sql)
{
    kdb::Query q(db.databaseName());
    q.setSql(sql);
    q.open();
    return q.field(0).asFloat();
}

} // namespace

class TestLibrarySo : public QObject
{
    Q_OBJECT

    EnterpriseFixture m_db;
    QTemporaryDir m_dir;
    QString m_settings;

private slots:
    void initTestCase()
    {
        m_db.company(1, QStringLiteral("Frigorífico Sul"));
        m_settings = writeSettings(m_db, m_dir.filePath(QStringLiteral("portaria.conf")), m_db.rolePassword());
        qputenv("KERVO_SETTINGS", m_settings.toUtf8());
    }

    void exportsOnlyItsEntryPoints()
    {
        const ProgramRun nm =
            runProgram(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), libraryPath()});
        QVERIFY2(nm.finished, qPrintable(nm.err));
        QCOMPARE(nm.exitCode, 0);
        QStringList names;
        for (const QString &line : nm.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            names << line.section(QLatin1Char(' '), -1);
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("DBSync"), QStringLiteral("Ex_F_Patio"),
                                     QStringLiteral("Ex_F_Portaria"), QStringLiteral("LibExit")}));
    }

    // The host's whole round: session rows, DBSync, LibExit; its connection stays usable.
    void hostRoundLeavesTheHostConnectionUsable()
    {
        HostSession host(optionsFor(m_db, m_settings));
        host.connect();
        QVERIFY(count(host.database(), QStringLiteral("select count(*) from kervo.kervo_session")) > 0);
        QCOMPARE(count(host.database(),
                       QStringLiteral("select count(*) from kervo.kervo_session where name like '*BDE*PASSWORD'")),
                 0.0);
        host.loadLibrary();
        host.dbSync();
        QCOMPARE(count(host.database(), QStringLiteral("select count(*) from kervo.kervo_session")), 0.0);
        host.dbSync(); // again: nothing left to read, still fine
        host.libExit();
        QCOMPARE(count(host.database(), QStringLiteral("select KERVO.PKG_KERVO.GET_EMPRESA from dual")), 1.0);
        host.unloadLibrary();
        QCOMPARE(count(host.database(), QStringLiteral("select count(*) from kervo_fis.empresa")), 1.0);
    }

    // A host may unload the library and load it again in the same process. Qt's type
    // registry outlives the library, so no type of the library's own may be left in it:
    // the next load would read the unloaded copy's type data.
    void unloadLeavesNoTypeOfTheLibraryInQtsRegistry()
    {
        auto mapped = [] {
            std::vector<std::pair<quintptr, quintptr>> ranges;
            QFile maps(QStringLiteral("/proc/self/maps"));
            if (!maps.open(QIODevice::ReadOnly))
                return ranges;
            for (const QByteArray &line : maps.readAll().split('\n')) {
                if (!line.endsWith("/R40317_QX52284.so"))
                    continue;
                const QList<QByteArray> bounds = line.left(line.indexOf(' ')).split('-');
                ranges.emplace_back(bounds[0].toULongLong(nullptr, 16), bounds[1].toULongLong(nullptr, 16));
            }
            return ranges;
        };
        HostOptions options = optionsFor(m_db, m_settings);
        options.modal = false;
        HostSession host(options);
        host.connect();
        host.loadLibrary();
        host.dbSync();
        host.openGatehouse();
        QCoreApplication::processEvents();
        const auto library = mapped();
        QVERIFY(!library.empty());
        host.libExit();
        host.unloadLibrary();
        QStringList left;
        for (int id = QMetaType::User; id < QMetaType::User + 4096; ++id) {
            const QMetaType type(id);
            const auto at = reinterpret_cast<quintptr>(type.iface());
            for (const auto &[from, to] : library)
                if (at >= from && at < to)
                    left << QString::number(id);
        }
        QVERIFY2(left.isEmpty(),
                 qPrintable(QStringLiteral("types of the library left registered: ") + left.join(u' ')));
    }

    // A failure inside a call reaches the host as an exception it can catch by type.
    void failuresReachTheHost()
    {
        HostSession host(optionsFor(m_db, m_settings));
        host.connect();
        host.loadLibrary();
        kdb::Session other(QStringLiteral("Outra"));
        kdb::Database foreign(other);
        // The host's connection no longer holds the password: the foreign one logs on anew.
        QCOMPARE(host.database().params().value(QStringLiteral("PASSWORD")), QString());
        foreign.setParams(optionsFor(m_db, m_settings).settings);
        foreign.open();
        using Fn = void (*)(int, kdb::ConnectionHandle *, int);
        // dlsym again through the public symbol, as any host would.
        void *lib = dlopen(libraryPath().toLocal8Bit().constData(), RTLD_NOW | RTLD_NOLOAD);
        QVERIFY(lib);
        auto dbSync = reinterpret_cast<Fn>(dlsym(lib, "DBSync"));
        QVERIFY_THROWS_EXCEPTION(kdb::UsageError, dbSync(0, foreign.handle(), 0));
        dlclose(lib);
        host.libExit();
    }

    // The library reads its own settings only to log on by itself: the real host binary
    // synchronises although the library's file (KERVO_SETTINGS) cannot be read.
    void hostBinarySyncsWithoutTheLibrarysOwnSettings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("settings file is a folder") << QStringLiteral("folder");
        QTest::newRow("settings file is not text") << QStringLiteral("binary");
    }

    void hostBinarySyncsWithoutTheLibrarysOwnSettings()
    {
        QFETCH(QString, kind);
        const QString broken = m_dir.filePath(QStringLiteral("broken-") + kind);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(broken));
        } else {
            QFile f(broken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            static const char notText[] = "SERVER NAME=\0\xff\xfe";
            f.write(notText, sizeof notText - 1);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KERVO_SETTINGS"), broken);
        const ProgramRun host =
            runProgram(builtProgram(QStringLiteral("kervo-host")),
                       {QStringLiteral("--settings"), m_settings, QStringLiteral("--sync-only")}, {.environment = env});
        QVERIFY2(host.finished, qPrintable(host.err));
        QVERIFY2(host.exitCode == 0, qPrintable(host.err));
        QVERIFY(host.out.contains(QStringLiteral("Portaria sincronizada")));
    }

    // The real host binary on a call that throws: the list of a database without the
    // movement table cannot be shown, so Ex_F_Portaria throws; the host reports the error
    // and exits with a failure status, unloading the library only after the exception is gone.
    void hostBinaryReportsAFailingCall()
    {
        EnterpriseFixture noMovements;
        noMovements.company(1, QStringLiteral("Frigorífico Sul"));
        noMovements.db().exec(QStringLiteral("DROP TABLE \"KERVO_PEC.CONTROLE_VEICULO\""));
        const QString settings =
            writeSettings(noMovements, m_dir.filePath(QStringLiteral("no-movements.conf")), noMovements.rolePassword());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KERVO_SETTINGS"), settings);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const ProgramRun host = runProgram(builtProgram(QStringLiteral("kervo-host")),
                                           {QStringLiteral("--settings"), settings}, {.environment = env});
        QVERIFY2(host.finished, qPrintable(host.err));
        QCOMPARE(host.exitCode, 1);
        QVERIFY2(host.err.contains(QStringLiteral("CONTROLE_VEICULO"), Qt::CaseInsensitive), qPrintable(host.err));
    }
};

QTEST_MAIN(TestLibrarySo)
#include "tst_library_so.moc"
