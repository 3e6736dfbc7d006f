// kervo-sql, run as the administrator runs it, against a real enterprise database.
#include "tests/support/BoundaryFixture.h"
#include "tests/support/Programs.h"
#include "tests/support/SheetFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Each test starts the built program as a process of its own against one shared database. The
// tests count on exactly two companies, 1 and 12, with their first names, so a new test must leave
// these rows as they are. Where a statement must be refused, a second run reads company 12 to show
// that nothing was written.
class TestKervoSql : public QObject
{
    Q_OBJECT

    EnterpriseFixture m_db;
    // Holds the settings, scripts and workbooks the tests write, and goes away with the test
    // object.
    QTemporaryDir m_dir;
    QString m_settings;
    QString m_nulScript;
    QString m_emptyDb;

    // Puts the common settings file first and the test's arguments after it. A test that passes
    // its own --settings counts on the later one taking effect. The input becomes the program's
    // standard input.
    ProgramRun run(const QStringList &args, const QByteArray &input = {})
    {
        return runProgram(builtProgram(QStringLiteral("kervo-sql")),
                          QStringList{QStringLiteral("--settings"), m_settings} + args, {.input = input});
    }

private slots:
    // Runs before any data function, so the rows built there can already use m_nulScript and
    // m_emptyDb.
    void initTestCase()
    {
        m_db.company(1, QStringLiteral("Frigorífico Sul"));
        m_db.company(12, QStringLiteral("Unidade Norte"));
        m_settings = writeSettings(m_db, m_dir.filePath(QStringLiteral("portaria.conf")), m_db.rolePassword());
        // Opening for writing creates the file, and the temporary QFile closes it at once with no
        // bytes in it.
        QFile(m_emptyDb = m_dir.filePath(QStringLiteral("vazio.db"))).open(QIODevice::WriteOnly);
        QFile nul(m_nulScript = m_dir.filePath(QStringLiteral("nul.sql")));
        QVERIFY(nul.open(QIODevice::WriteOnly));
        // The length is given because a plain C string would end at the NUL. Cut there, the
        // statement would still be a complete delete of each company with a code above 0, so it
        // has to be refused and not shortened.
        nul.write(
            QByteArray("delete from kervo_fis.empresa where codigo_empresa > 0 \0 and codigo_empresa = 5;\n", 81));
    }

    void printsAnAlignedTable()
    {
        const ProgramRun r =
            run({QStringLiteral("select codigo_empresa, razao_social from kervo_fis.empresa order by 1;")});
        QCOMPARE(r.exitCode, 0);
        const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Captions, a line between them and the rows, two rows and the count.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("CODIGO_EMPRESA | RAZAO_SOCIAL"));
        // Numbers are set to the right under their caption: CODIGO_EMPRESA has 14 characters, so
        // the 1 follows 13 blanks. The last column has no blanks after it.
        QCOMPARE(lines[2], QStringLiteral("             1 | Frigorífico Sul"));
        QCOMPARE(lines[3], QStringLiteral("            12 | Unidade Norte"));
        QCOMPARE(lines[4], QStringLiteral("(2 linhas)"));
    }

    // From standard input: statements end with ';', a block with a line holding '/'.
    void runsAScriptAsCsv()
    {
        // The semicolons inside the block must not end it; the line with '/' does.
        const QByteArray script = "begin\n"
                                  "  kervo.pkg_kervo.set_empresa(12);\n"
                                  "end;\n"
                                  "/\n"
                                  "select kervo.pkg_kervo.get_empresa atual, 'a;b' texto from dual;\n"
                                  "select razao_social from kervo_fis.empresa where codigo_empresa = 1;\n";
        const ProgramRun r = run({QStringLiteral("--csv")}, script);
        QCOMPARE(r.exitCode, 0);
        // The 12 shows that the block ran and that its effect lasts into the next statement. The
        // block prints nothing, each query prints its own captions in upper case, and a;b needs no
        // quotes because the CSV separator is a comma.
        QCOMPARE(r.out, QStringLiteral("ATUAL,TEXTO\n12,a;b\nRAZAO_SOCIAL\nFrigorífico Sul\n"));
    }

    void takesNamedParametersAndFiles()
    {
        QFile f(m_dir.filePath(QStringLiteral("consulta.sql")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The names differ in case from the ones passed (DIA for :dia). Adding 1 works because the
        // value arrives as a date: 31/12/2026 08:30 becomes 01/01/2027 08:30.
        f.write("select to_char(:dia + 1, 'DD/MM/YYYY HH24:MI') amanha, :nome nome from dual;");
        // Closing writes the text out before the program reads the file.
        f.close();
        const ProgramRun r =
            run({QStringLiteral("--csv"), QStringLiteral("--param"), QStringLiteral("DIA=31/12/2026 08:30"),
                 QStringLiteral("--param"), QStringLiteral("nome=Portão 2"), QStringLiteral("-f"), f.fileName()});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("AMANHA,NOME\n01/01/2027 08:30,Portão 2\n"));
    }

    // Comments before a query do not turn it into a command; a block may follow them too.
    void leadingCommentsKeepTheRows()
    {
        // A block comment before a query, then a line comment before a block, whose inner
        // semicolons must still not split it.
        const QByteArray script =
            "-- empresas\n/* a primeira */ select razao_social from kervo_fis.empresa where codigo_empresa = 1;\n"
            "-- a empresa atual\nbegin\n  kervo.pkg_kervo.set_empresa(12);\nend;\n/\n"
            "select kervo.pkg_kervo.get_empresa e from dual;\n";
        const ProgramRun r = run({QStringLiteral("--csv")}, script);
        QCOMPARE(r.exitCode, 0);
        // The second result is 12, so the block after the comment was run as a whole.
        QCOMPARE(r.out, QStringLiteral("RAZAO_SOCIAL\nFrigorífico Sul\nE\n12\n"));
    }

    // q'[…]' holds its own quotes and semicolons: the script is not split inside it.
    void alternativeQuotesAreOneLiteral()
    {
        const ProgramRun r =
            run({QStringLiteral("--csv")}, "select q'[a;'b]' x, nq'{c;d}' y from dual;\nselect 2 z from dual;\n");
        QCOMPARE(r.exitCode, 0);
        // Two results mean that the script was split at the semicolon between the queries and at
        // none inside the literals.
        QCOMPARE(r.out, QStringLiteral("X,Y\na;'b,c;d\nZ\n2\n"));
    }

    // A value is a number only when typed as the number prints; other text stays as typed,
    // and the database reads it as a number where it meets a number column or arithmetic.
    void parameterValues()
    {
        // P stays the text 0012, so joining gives 0012- while adding 1 gives 13. N is a number and
        // matches 12 in the decode. C is text, yet it finds company 1 when compared with the
        // number column, hence the count of 1.
        const ProgramRun r =
            run({QStringLiteral("--csv"), QStringLiteral("--param"), QStringLiteral("P=0012"),
                 QStringLiteral("--param"), QStringLiteral("N=12"), QStringLiteral("--param"), QStringLiteral("C=0001"),
                 QStringLiteral("select :P p, :P || '-' t, :P + 1 s, decode(:N, 12, 'número', 'texto') d, "
                                "(select count(*) from kervo_fis.empresa where codigo_empresa = :C) e from dual;")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("P,T,S,D,E\n0012,0012-,13,número,1\n"));
    }

    // A name without its value, given twice or blank is refused before anything runs: an
    // UPDATE with a mistyped name would otherwise empty the column and report success.
    void parametersMatchTheStatements_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("fragment");
        // Would rename company 12, the row read again after each refusal.
        const QString update =
            QStringLiteral("update kervo_fis.empresa set razao_social = :nome where codigo_empresa = 12;");
        const QString param = QStringLiteral("--param");
        QTest::newRow("mistyped name") << QStringList{param, QStringLiteral("nmoe=Outra"), update}
                                       << QStringLiteral("sem valor para :NOME");
        // The first statement has its value and could run alone, but the names missing further on
        // must stop it as well. :Dia and :dia are reported once, in upper case.
        QTest::newRow("name of a later statement")
            << QStringList{param, QStringLiteral("nome=Outra"),
                           update + QStringLiteral(" select :Dia, :x, :dia from dual;")}
            << QStringLiteral("sem valor para :DIA, :X (passe --param NOME=valor); nada foi executado");
        // Names are compared without regard to case, so these two are the same parameter.
        QTest::newRow("same name twice, in another case")
            << QStringList{param, QStringLiteral("nome=Outra"), param, QStringLiteral("NOME=Mais uma"), update}
            << QStringLiteral("parâmetro NOME repetido");
        // The name is blank once trimmed; the message quotes the argument as it was typed.
        QTest::newRow("blank name") << QStringList{param, QStringLiteral("nome=Outra"), param, QStringLiteral("  =x"),
                                                   update}
                                    << QStringLiteral("parâmetro inválido '  =x': use NOME=valor");
    }

    void parametersMatchTheStatements()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, fragment);
        const ProgramRun r = run(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(fragment), qPrintable(r.err));
        // A run of its own, so it reads the database and not the state of the refused run.
        const ProgramRun after =
            run({QStringLiteral("--csv"),
                 QStringLiteral("select razao_social from kervo_fis.empresa where codigo_empresa = 12;")});
        QCOMPARE(after.out, QStringLiteral("RAZAO_SOCIAL\nUnidade Norte\n"));
    }

    // Rows are printed as they are fetched: those before a failing row are already out.
    void rowsStreamBeforeAFailure()
    {
        // The first date is valid and the second is a day February does not have, so the
        // conversion fails on the second row.
        const ProgramRun r =
            run({QStringLiteral("--csv"),
                 QStringLiteral("select to_date(x, 'DD/MM/YYYY') d from (select '01/02/2024' x from dual "
                                "union all select '31/02/2024' from dual);")});
        QCOMPARE(r.exitCode, 1);
        // A date printed without a format of its own shows its time too, here midnight.
        QCOMPARE(r.out, QStringLiteral("D\n01/02/2024 00:00:00\n"));
        QVERIFY2(r.err.contains(QStringLiteral("ORA-01847")), qPrintable(r.err));
    }

    // --xlsx: the script's one result goes to a workbook; statements without rows still run.
    void writesTheResultAsXlsx()
    {
        const QString path = m_dir.filePath(QStringLiteral("empresas.xlsx"));
        // The block gives no rows, so the query is the one result, and its first column shows that
        // the block ran before it.
        const QByteArray script = "begin\n"
                                  "  kervo.pkg_kervo.set_empresa(12);\n"
                                  "end;\n"
                                  "/\n"
                                  "select kervo.pkg_kervo.get_empresa atual, razao_social, "
                                  "to_date('15/12/2026 08:30', 'DD/MM/YYYY HH24:MI') chegada "
                                  "from kervo_fis.empresa where codigo_empresa = 1;\n";
        const ProgramRun r = run({QStringLiteral("--xlsx"), path}, script);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // The rows go to the workbook, and standard output stays empty.
        QCOMPARE(r.out, QString());
        const SheetFile sheet = readSheet(path);
        QCOMPARE(sheet.cell(QStringLiteral("B1")).value, QStringLiteral("RAZAO_SOCIAL"));
        QCOMPARE(sheet.cell(QStringLiteral("A2")).value, QStringLiteral("12"));
        QCOMPARE(sheet.cell(QStringLiteral("B2")).value, QStringLiteral("Frigorífico Sul"));
        QCOMPARE(sheet.cell(QStringLiteral("B2")).type, QStringLiteral("inlineStr"));
        // A cell without a type is a number: the date is stored as one, and the format checked
        // next makes it show as a date.
        QCOMPARE(sheet.cell(QStringLiteral("C2")).type, QString());
        QCOMPARE(sheet.cell(QStringLiteral("C2")).format, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
        QCOMPARE(sheet.paneSplit, QStringLiteral("1"));
        // The filter covers the caption row and the one row of data.
        QCOMPARE(sheet.autoFilter, QStringLiteral("A1:C2"));
        // As wide as the longer of the caption and the texts: "Frigorífico Sul" here.
        QVERIFY2(sheet.widths.value(2) >= 16 && sheet.widths.value(2) < 17,
                 qPrintable(QString::number(sheet.widths.value(2))));
        // Columns count from 1 here. In the first one the caption ATUAL, with 5 characters, is
        // longer than the value 12, hence a width from 6 to below 7.
        QVERIFY2(sheet.widths.value(1) >= 6 && sheet.widths.value(1) < 7,
                 qPrintable(QString::number(sheet.widths.value(1))));
        // No other file with that name in it may be left beside the workbook, such as a partly
        // written one.
        QCOMPARE(filesIn(m_dir.path()).filter(QStringLiteral("empresas")),
                 QStringList{QStringLiteral("empresas.xlsx")});
    }

    void xlsxTakesOneResult_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("fragment");
        const QString path = m_dir.filePath(QStringLiteral("recusado.xlsx"));
        // Part of each case below: if anything ran before the refusal, company 12 would be gone.
        const QString erase = QStringLiteral("delete from kervo_fis.empresa where codigo_empresa = 12;");
        QTest::newRow("no result") << QStringList{QStringLiteral("--xlsx"), path, erase}
                                   << QStringLiteral("e o script tem 0; nada foi executado");
        // The last argument holds two statements, so results are counted over statements and not
        // over arguments.
        QTest::newRow("two results") << QStringList{QStringLiteral("--xlsx"), path, erase,
                                                    QStringLiteral("select 1 x from dual; select 2 y from dual;")}
                                     << QStringLiteral("e o script tem 2; nada foi executado");
        // This script has exactly one result, so the pair of options is the reason for the
        // refusal.
        QTest::newRow("with --csv") << QStringList{QStringLiteral("--csv"), QStringLiteral("--xlsx"), path, erase,
                                                   QStringLiteral("select 1 x from dual;")}
                                    << QStringLiteral("use --csv ou --xlsx, não os dois");
    }

    void xlsxTakesOneResult()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, fragment);
        const ProgramRun r = run(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(fragment), qPrintable(r.err));
        // A refused run must not leave an empty or partial workbook behind.
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("recusado.xlsx"))));
        const ProgramRun after =
            run({QStringLiteral("--csv"),
                 QStringLiteral("select razao_social from kervo_fis.empresa where codigo_empresa = 12;")});
        QCOMPARE(after.out, QStringLiteral("RAZAO_SOCIAL\nUnidade Norte\n"));
    }

    // Blanks around names and values mean nothing, wherever the value is read.
    void settingsAreTrimmedAndGuarded()
    {
        // Blanks and tabs stand before and after both the names and the values, to be dropped on
        // each side.
        const QString path = writeOwnerOnlyFile(
            m_dir.filePath(QStringLiteral("espacos.conf")),
            QStringLiteral("  SERVER NAME =  %1  \n\tUSER NAME= %2\t\nPASSWORD =  %3 \nEXTENSION = %4\n")
                .arg(m_db.path(), m_db.user(), m_db.password(), EnterpriseFixture::extensionPath()));
        QFile f(path);
        // This --settings comes after the one run adds, and the result below depends on it being
        // the one used.
        ProgramRun r = run(
            {QStringLiteral("--settings"), path, QStringLiteral("--csv"), QStringLiteral("select user u from dual;")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("U\n%1\n").arg(m_db.user().toUpper()));
        // The file can be read by its owner alone at this point, so there is nothing to warn
        // about.
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        // Readable by others: it still runs, and says so.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        r = run({QStringLiteral("--settings"), path, QStringLiteral("--csv"), QStringLiteral("select 1 x from dual;")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains(
                     QStringLiteral("aviso: o arquivo de configuração %1 pode ser lido por outros usuários").arg(path)),
                 qPrintable(r.err));
        // The warning names the file but must not show what is in it.
        QVERIFY(!r.err.contains(m_db.password()));
    }

    // A database on read-only media is read as it is, and a write is refused in words that
    // say why. The media is a read-only bind mount of the database's folder, made in a mount
    // namespace of the console's own.
    void aReadOnlyDatabaseIsRead()
    {
        // Tries whether a mount namespace can be made at all. A missing unshare or a lack of
        // rights gives a code other than 0, and the test is skipped.
        if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")}) != 0)
            QSKIP("no mount namespace for a read-only mount here");
        const QString folder = m_dir.filePath(QStringLiteral("somente-leitura"));
        QVERIFY(QDir().mkpath(folder));
        const QString copy = folder + QStringLiteral("/kervo.db");
        // Moves the pages still in the write-ahead log into the main file, because that file alone
        // is copied next.
        m_db.db().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QVERIFY(QFile::copy(m_db.path(), copy));
        const QString settings = writeOwnerOnlyFile(
            m_dir.filePath(QStringLiteral("somente-leitura.conf")),
            QStringLiteral("SERVER NAME=%1\nUSER NAME=%2\nPASSWORD=%3\n").arg(copy, m_db.user(), m_db.password()));
        // With sh -c the word after the script becomes $0, so the folder is $1, the program $2,
        // the settings $3 and the SQL $4. Quoting them keeps the SQL in one piece whatever blanks
        // or quotes it holds. A failed mount stops the chain before the program starts, and exec
        // makes the exit code the program's own.
        const auto onReadOnlyMedia = [&](const QString &sql) {
            return runProgram(
                QStringLiteral("unshare"),
                {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount --bind -o ro \"$1\" \"$1\" && exec \"$2\" --settings \"$3\" --csv \"$4\""),
                 QStringLiteral("sh"), folder, builtProgram(QStringLiteral("kervo-sql")), settings, sql});
        };
        ProgramRun r = onReadOnlyMedia(QStringLiteral("select count(*) n from kervo_fis.empresa;"));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("N\n2\n"));
        r = onReadOnlyMedia(QStringLiteral("update kervo_fis.empresa set razao_social = 'X';"));
        // The update has no where clause, but it runs on the copy, so the shared database is not
        // at risk.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(
            r.err.contains(QStringLiteral("O banco de dados está disponível somente para leitura: nada foi gravado")),
            qPrintable(r.err));
        // SQLite keeps the index of its write-ahead log in a -shm file beside the database; none
        // may appear in the folder.
        QVERIFY(!QFile::exists(copy + QStringLiteral("-shm")));
    }

    void errorsPrintTheDatabaseMessage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("fragment");
        // Company 1 is there since initTestCase.
        QTest::newRow("duplicate key")
            << QStringList{QStringLiteral(
                   "insert into kervo_fis.empresa (codigo_empresa, razao_social) values (1, 'x');")}
            << QStringLiteral("UNIQUE constraint failed");
        QTest::newRow("unknown table") << QStringList{QStringLiteral("select * from kervo.nao_existe;")}
                                       << QStringLiteral("no such table");
        // The argument has no equals sign, so it cannot be split into a name and a value.
        QTest::newRow("bad parameter") << QStringList{QStringLiteral("--param"), QStringLiteral("semvalor"),
                                                      QStringLiteral("select 1 from dual;")}
                                       << QStringLiteral("NOME=valor");
        // The value has the shape of a date but names no real day; it is refused and not passed on
        // as text.
        QTest::newRow("invalid date parameter")
            << QStringList{QStringLiteral("--param"), QStringLiteral("D=31/02/2026"),
                           QStringLiteral("select :d from dual;")}
            << QStringLiteral("parâmetro D: '31/02/2026' não é uma data válida");
        // The device reports no useful size and has no end, so the limit must be applied while
        // reading.
        QTest::newRow("a device that never ends")
            << QStringList{QStringLiteral("-f"), QStringLiteral("/dev/zero")} << QStringLiteral("passa de 64 MiB");
        QTest::newRow("NUL in a statement")
            << QStringList{QStringLiteral("-f"), m_nulScript} << QStringLiteral("U+0000");
        // A file of zero bytes, which SQLite itself would open as a new database.
        QTest::newRow("empty database file")
            << QStringList{QStringLiteral("-d"), m_emptyDb, QStringLiteral("select 1 from dual;")}
            << QStringLiteral("O arquivo %1 está vazio: não é um banco de dados da empresa").arg(m_emptyDb);
        // The message must name the path that was asked for.
        QTest::newRow("missing settings")
            << QStringList{QStringLiteral("--settings"), QStringLiteral("/nao/existe.conf"),
                           QStringLiteral("select 1 from dual;")}
            << QStringLiteral("/nao/existe.conf");
    }

    void errorsPrintTheDatabaseMessage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, fragment);
        const ProgramRun r = run(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(fragment), qPrintable(r.err));
        // No error text may carry the password from the settings file.
        QVERIFY(!r.err.contains(m_db.password()));
    }
};

// The tests need no window, so they run without a display.
QTEST_GUILESS_MAIN(TestKervoSql)
#include "tst_kervo_sql.moc"
