// kervo-sql, run as the administrator runs it, against a real enterprise database.
#include "../boundary/BoundaryFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run
{
    int exitCode;
    QString out;
    QString err;
};

} // namespace

class TestKervoSql : public QObject
{
    Q_OBJECT

    EnterpriseFixture m_db;
    QTemporaryDir m_dir;
    QString m_settings;

    Run run(const QStringList &args, const QByteArray &input = {})
    {
        QProcess p;
        p.start(qEnvironmentVariable("KERVO_BUILD_BIN") + QStringLiteral("/kervo-sql"),
                QStringList{QStringLiteral("--settings"), m_settings} + args);
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(60000))
            return {-1, {}, QStringLiteral("timed out")};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void initTestCase()
    {
        m_db.company(1, QStringLiteral("Frigorífico Sul"));
        m_db.company(12, QStringLiteral("Unidade Norte"));
        m_settings = writeSettings(m_db, m_dir.filePath(QStringLiteral("portaria.conf")), m_db.rolePassword());
    }

    void printsAnAlignedTable()
    {
        const Run r = run({QStringLiteral("select codigo_empresa, razao_social from kervo_fis.empresa order by 1;")});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("CODIGO_EMPRESA | RAZAO_SOCIAL"));
        QCOMPARE(lines[2], QStringLiteral("             1 | Frigorífico Sul"));
        QCOMPARE(lines[3], QStringLiteral("            12 | Unidade Norte"));
        QCOMPARE(lines[4], QStringLiteral("(2 linhas)"));
    }

    // From standard input: statements end with ';', a block with a line holding '/'.
    void runsAScriptAsCsv()
    {
        const QByteArray script = "begin\n"
                                  "  kervo.pkg_kervo.set_empresa(12);\n"
                                  "end;\n"
                                  "/\n"
                                  "select kervo.pkg_kervo.get_empresa atual, 'a;b' texto from dual;\n"
                                  "select razao_social from kervo_fis.empresa where codigo_empresa = 1;\n";
        const Run r = run({QStringLiteral("--csv")}, script);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("ATUAL,TEXTO\n12,a;b\nRAZAO_SOCIAL\nFrigorífico Sul\n"));
    }

    void takesNamedParametersAndFiles()
    {
        QFile f(m_dir.filePath(QStringLiteral("consulta.sql")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("select to_char(:dia + 1, 'DD/MM/YYYY HH24:MI') amanha, :nome nome from dual;");
        f.close();
        const Run r = run({QStringLiteral("--csv"), QStringLiteral("--param"), QStringLiteral("DIA=31/12/2026 08:30"),
                           QStringLiteral("--param"), QStringLiteral("nome=Portão 2"), QStringLiteral("-f"), f.fileName()});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("AMANHA,NOME\n01/01/2027 08:30,Portão 2\n"));
    }

    void errorsPrintTheDatabaseMessage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("duplicate key") << QStringList{QStringLiteral("insert into kervo_fis.empresa (codigo_empresa, razao_social) values (1, 'x');")}
                                       << QStringLiteral("UNIQUE constraint failed");
        QTest::newRow("unknown table") << QStringList{QStringLiteral("select * from kervo.nao_existe;")}
                                       << QStringLiteral("no such table");
        QTest::newRow("bad parameter") << QStringList{QStringLiteral("--param"), QStringLiteral("semvalor"), QStringLiteral("select 1 from dual;")}
                                       << QStringLiteral("NOME=valor");
        QTest::newRow("missing settings") << QStringList{QStringLiteral("--settings"), QStringLiteral("/nao/existe.conf"), QStringLiteral("select 1 from dual;")}
                                          << QStringLiteral("/nao/existe.conf");
    }

    void errorsPrintTheDatabaseMessage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, fragment);
        const Run r = run(args);
        QVERIFY(r.exitCode != 0);
        QVERIFY2(r.err.contains(fragment), qPrintable(r.err));
        QVERIFY(!r.err.contains(m_db.password()));
    }
};

QTEST_GUILESS_MAIN(TestKervoSql)
#include "tst_kervo_sql.moc"
