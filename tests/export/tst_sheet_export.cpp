// Lists written as XLSX and CSV from rows in memory, read back from the files: cells and
// their formats, the header, the guards against formulas, and what a cancel or a failure
// leaves on the disk.
#include "tests/support/SheetFiles.h"

#include "db/DayNumber.h"
#include "export/SheetExport.h"
#include "format/FormatSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using kdb::Value;
using kexp::CellKind;
using kexp::FileKind;

namespace {

// Builds a date value as a day number whose fraction is the time of day, so 12:00 adds 0.5.
// Leaving out the time gives a whole number, which is how the tests tell a plain date from a date
// with a time.
Value at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return kdb::DateTime{kdb::dayNumberOf(QDateTime(QDate(year, month, day), QTime(hour, minute, second)))};
}

// Fills in what most columns need; band, width, checked value and compute function are set
// afterwards by position in layout.columns. The source is the index of the reader's column, and -1
// goes with a column whose value is computed.
kexp::SheetColumn column(const QString &caption, int source, CellKind kind = CellKind::Auto, const QString &format = {})
{
    kexp::SheetColumn c;
    c.caption = caption;
    c.source = source;
    c.kind = kind;
    c.displayFormat = format;
    return c;
}

// A file that can't be opened gives a text no export writes, so a comparison fails with a readable
// reason instead of passing for an empty file.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
}

// The file is flushed and closed when f goes out of scope, so the older content is on the disk
// before an export starts.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Rows enough for a few progress calls, each with a text and a number.
TableReader manyRows(int count)
{
    // The numbers grow by 1.5 a row (row 3 holds 4.5), and the text carries a non-ASCII letter, so
    // both writers have to encode it.
    std::vector<std::vector<Value>> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r)
        rows.push_back(
            {Value(QStringLiteral("Cliente %1 - uma linha de texto que ocupa algum espaço no arquivo").arg(r)),
             Value(r * 1.5)});
    // The two flags say that neither column holds dates; the tests pass true for columns of
    // DateTime values.
    return TableReader({QStringLiteral("NOME"), QStringLiteral("VALOR")}, {false, false}, std::move(rows));
}

// Matches the columns of manyRows by index: source 0 is the text and source 1 the number. Both
// stay Auto, so the kind of each cell follows from its value.
kexp::SheetLayout twoColumns()
{
    kexp::SheetLayout layout;
    layout.title = QStringLiteral("Lista");
    layout.columns = {column(QStringLiteral("Nome"), 0), column(QStringLiteral("Valor"), 1)};
    return layout;
}

// The settings are fixed to Portuguese so that results don't depend on the locale of the machine
// running the tests. The CSV separator keeps its default; csvFields sets it itself.
kexp::ExportOptions optionsFor(FileKind kind)
{
    kexp::ExportOptions options;
    options.kind = kind;
    options.settings = kui::formatSettingsFor(QLocale::Portuguese);
    return options;
}

} // namespace

class TestSheetExport : public QObject
{
    Q_OBJECT

private slots:
    // New files get 0666 less this mask, that is 0644, which the permission check in the XLSX test
    // counts on. Without it the result would vary with the shell that starts the tests.
    void initTestCase() { umask(022); }

    void xlsxCellsHeaderAndFormats();
    void csvFields_data();
    void csvFields();
    // Qt Test calls the function ending in _data first and then runs the test once for each row,
    // so the tests that share kinds() run for both file kinds.
    void cancelLeavesNoFile_data() { kinds(); }
    void cancelLeavesNoFile();
    void readerFailureLeavesNoFile_data() { kinds(); }
    void readerFailureLeavesNoFile();
    void missingFolderIsRefused_data() { kinds(); }
    void missingFolderIsRefused();
    void failedWriteLeavesNoFile_data() { kinds(); }
    void failedWriteLeavesNoFile();
    void spreadsheetFormats_data();
    void spreadsheetFormats();
    void fileNames_data();
    void fileNames();
    void kindsAndSeparators();

private:
    // Kept out of the private slots, since Qt Test would otherwise run it as a test of its own.
    static void kinds()
    {
        QTest::addColumn<FileKind>("kind");
        QTest::newRow("xlsx") << FileKind::Xlsx;
        QTest::newRow("csv") << FileKind::Csv;
    }
};

// Exports one table that exercises the cell kinds together and reads the file back. Two header
// rows push the data down, so the reader's first row is sheet row 3 and its fourth is row 6. The
// computed column takes H, which moves the reader's column 7 to I.
void TestSheetExport::xlsxCellsHeaderAndFormats()
{
    // Longer than the 32767 characters an XLSX cell can hold, so A6 has to come back cut. A limit
    // counted in bytes would cut this text at about half that length and fail.
    const QString longText(40000, QChar(0xE9)); // two bytes each in UTF-8
    TableReader rows({QStringLiteral("PLACA"), QStringLiteral("KM"), QStringLiteral("ENTRADA"), QStringLiteral("DIA"),
                      QStringLiteral("QTD"), QStringLiteral("ATIVO"), QStringLiteral("OBS"), QStringLiteral("FOTO")},
                     {false, false, true, true, false, false, false, false},
                     {{Value("ABC1234"), Value(1234.5), at(2026, 12, 15, 8, 30, 5), at(2026, 12, 15), Value("12.5"),
                       Value("S"), Value("=1+1"), Value(QByteArray("\x89PNG"))},
                      {Value("DEF5678"), Value(), Value(kdb::DateTime{10.5}), at(2026, 12, 15, 14), Value("abc"),
                       Value("N"), Value("+55"), Value()},
                      {Value("GHI9012"), Value(-3.0), Value(), Value(), Value(" 7 "), Value("S"), Value("-x"), Value()},
                      {Value(longText), Value(0.0), Value(), Value(), Value(), Value(), Value("@SUM(A1)"), Value()}});
    kexp::SheetLayout layout;
    // Holds characters a sheet name may not contain, and is longer than the 31 characters allowed.
    layout.title = QStringLiteral("Movimentação: [entradas/saídas] de veículos da portaria");
    layout.bands = {QStringLiteral("Veículo"), QStringLiteral("Datas")};
    layout.columns = {column(QStringLiteral("Placa"), 0),
                      column(QStringLiteral("Km"), 1, CellKind::Number, QStringLiteral("#,##0.0")),
                      column(QStringLiteral("Entrada"), 2, CellKind::Auto, QStringLiteral("dd/mm/yyyy hh:nn")),
                      column(QStringLiteral("Dia"), 3),
                      column(QStringLiteral("Quantidade"), 4, CellKind::Number),
                      column(QStringLiteral("Ativo"), 5, CellKind::CheckBox),
                      column(QStringLiteral("Observação"), 6),
                      column(QStringLiteral("Dobro"), -1, CellKind::Auto, QStringLiteral("0.00")),
                      column(QStringLiteral("Foto"), 7)};
    // A band number is an index into layout.bands. Columns A and B share band 0 and C and D band
    // 1, which gives the two merged ranges; the other columns have no band and no merge.
    layout.columns[0].band = layout.columns[1].band = 0;
    layout.columns[2].band = layout.columns[3].band = 1;
    layout.columns[0].width = 12;
    // In the Ativo column a cell is checked when its text equals this value: "S" becomes 1 in F3
    // and "N" becomes 0 in F4.
    layout.columns[5].valueChecked = QStringLiteral("S");
    // Doubles Km: 1234.5 gives 2469 in H3. The kind is tested first because Km is null in the
    // second row; the null returned there leaves H4 unwritten.
    layout.columns[7].compute = [](const kexp::RowReader &row) {
        const kdb::CellView km = row.cell(1);
        return km.kind == kdb::CellView::Kind::Number ? Value(km.number * 2) : Value();
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("movimentos.xlsx"));
    const kexp::ExportResult result = kexp::exportRows(rows, layout, path, optionsFor(FileKind::Xlsx));
    QCOMPARE(result.rows, 4);
    QVERIFY(!result.cancelled);
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("movimentos.xlsx")});
    // Expects 0644. Qt reports the owner's rights twice, as those of the owner and of the current
    // user, so both pairs are listed. A file left with the 0600 of a private temporary would fail
    // here.
    QCOMPARE(int(QFileInfo(path).permissions() & 0x7777), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                              QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther));

    const SheetFile sheet = readSheet(path);
    // The colon, brackets and slash are dropped, then the name is cut to 31 characters. The cut
    // falls just after "de ", and the trailing space goes too, which leaves 30.
    QCOMPARE(sheet.name, QStringLiteral("Movimentação entradassaídas de"));
    // The header: bands merged over their columns, then the captions; frozen, filtered.
    QCOMPARE(sheet.merges, (QStringList{QStringLiteral("A1:B1"), QStringLiteral("C1:D1")}));
    QCOMPARE(sheet.cell(QStringLiteral("A1")).value, QStringLiteral("Veículo"));
    QCOMPARE(sheet.cell(QStringLiteral("C1")).value, QStringLiteral("Datas"));
    QCOMPARE(sheet.cell(QStringLiteral("G2")).value, QStringLiteral("Observação"));
    // Both header rows, bands and captions, stay in view while scrolling.
    QCOMPARE(sheet.paneSplit, QStringLiteral("2"));
    // The filter starts at the captions in row 2, not at the bands, and covers nine columns down
    // to the last data row: 2 header rows + 4 = 6.
    QCOMPARE(sheet.autoFilter, QStringLiteral("A2:I6"));
    // Column numbers start at 1 here. The upper bound leaves room for the padding a writer may add
    // to the 12 asked for.
    QVERIFY2(sheet.widths.value(1) >= 12 && sheet.widths.value(1) < 13.5,
             qPrintable(QString::number(sheet.widths.value(1))));
    // Km was given no width, so the file must not state one for it.
    QVERIFY(!sheet.widths.contains(2));

    // An empty type stands for a number, which XLSX stores without a type; "b" is a boolean and
    // "inlineStr" text held in the cell itself. An empty format means the cell carries no number
    // format.
    struct Expected
    {
        const char *ref;
        const char *type;
        QString value;
        const char *format;
    };
    // The day number for this moment is about 46371.354. It is printed with 16 digits below, since
    // the default of six would round it to 46371.4 and lose the time.
    const double entry = at(2026, 12, 15, 8, 30, 5).toDateTime().days;
    const Expected expected[] = {
        {"A3", "inlineStr", QStringLiteral("ABC1234"), ""},
        {"B3", "", QStringLiteral("1234.5"), "#,##0.0"},
        {"C3", "", QString::number(entry, 'g', 16), "dd/mm/yyyy hh:mm"},
        {"D3", "", QString::number(at(2026, 12, 15).toDateTime().days), "dd/mm/yyyy"},
        {"E3", "", QStringLiteral("12.5"), ""},
        {"F3", "b", QStringLiteral("1"), ""},
        {"G3", "inlineStr", QStringLiteral("=1+1"), ""},
        {"H3", "", QStringLiteral("2469"), "0.00"},
        // Before 01/03/1900 the sheet's calendar is off by a day: such a date goes as text.
        {"C4", "inlineStr", QStringLiteral("09/01/1900 12:00"), ""},
        {"D4", "", QString::number(at(2026, 12, 15, 14).toDateTime().days, 'g', 16), "dd/mm/yyyy hh:mm:ss"},
        {"E4", "inlineStr", QStringLiteral("abc"), ""},
        {"F4", "b", QStringLiteral("0"), ""},
        {"G4", "inlineStr", QStringLiteral("+55"), ""},
        {"B5", "", QStringLiteral("-3"), "#,##0.0"},
        {"E5", "", QStringLiteral("7"), ""},
        {"G5", "inlineStr", QStringLiteral("-x"), ""},
        {"A6", "inlineStr", longText.left(32767), ""},
        {"G6", "inlineStr", QStringLiteral("@SUM(A1)"), ""},
    };
    // Checks type and formula flag before the value, so text such as =1+1 must be stored as text
    // and not merely look right. The same loop shows that "12.5" and " 7 " become numbers in a
    // Number column while "abc" stays text.
    for (const Expected &e : expected) {
        const QString ref = QLatin1String(e.ref);
        QVERIFY2(sheet.has(ref), e.ref);
        const SheetCell cell = sheet.cell(ref);
        QVERIFY2(cell.type == QLatin1String(e.type), qPrintable(ref + QLatin1Char(' ') + cell.type));
        QVERIFY2(!cell.formula, e.ref);
        QVERIFY2(cell.format == QLatin1String(e.format), qPrintable(ref + QLatin1Char(' ') + cell.format));
        // Numbers are compared as doubles, because a writer may print the same value with other
        // digits; booleans and texts must match exactly.
        if (cell.type.isEmpty())
            QVERIFY2(qAbs(cell.value.toDouble() - e.value.toDouble()) < 1e-9,
                     qPrintable(ref + QLatin1Char(' ') + cell.value));
        else
            QVERIFY2(cell.value == e.value, qPrintable(ref + QLatin1Char(' ') + cell.value.left(40)));
    }
    // Null cells and bytes write nothing.
    for (const char *empty : {"I3", "B4", "H4", "C5", "D5"})
        QVERIFY2(!sheet.has(QLatin1String(empty)), empty);
}

// Expected bytes for the same rows under two languages. Both start with the UTF-8 byte order mark
// and end each record with CR LF. Separator and decimal sign change with the language, while the
// dates keep day first, with slashes.
void TestSheetExport::csvFields_data()
{
    QTest::addColumn<QLocale::Language>("language");
    QTest::addColumn<QByteArray>("expected");
    // With a semicolon as separator, a;b needs quotes and x,y does not. A leading space, a quote
    // or a line break also calls for quotes, and inner quotes are doubled. A leading = or tab gets
    // an apostrophe, but the number -3 doesn't, as it can't be a formula.
    QTest::newRow("pt") << QLocale::Portuguese
                        << QByteArray("\xEF\xBB\xBFPlaca;Km;Entrada;Dia;Ativo;Obs\r\n"
                                      "ÁÇÕ;1234,5;15/12/2026 08:30;15/12/2026;1;\"a;b\"\r\n"
                                      "\" lead\";0,125;;15/12/2026 14:00:05;0;\"diz \"\"oi\"\"\"\r\n"
                                      "x,y;-3;;;;'=1+1\r\n"
                                      "\"linha\r\nnova\";123456789012;;;;'\tTab\r\n");
    // With a comma as separator the quoting swaps: x,y is quoted and a;b is not. The decimal point
    // returns, so 1234,5 becomes 1234.5.
    QTest::newRow("en") << QLocale::English
                        << QByteArray("\xEF\xBB\xBFPlaca,Km,Entrada,Dia,Ativo,Obs\r\n"
                                      "ÁÇÕ,1234.5,15/12/2026 08:30,15/12/2026,1,a;b\r\n"
                                      "\" lead\",0.125,,15/12/2026 14:00:05,0,\"diz \"\"oi\"\"\"\r\n"
                                      "\"x,y\",-3,,,,'=1+1\r\n"
                                      "\"linha\r\nnova\",123456789012,,,,'\tTab\r\n");
}

// Shows which formats reach a CSV file. Km ignores its format, so 0.125 keeps its three decimals
// and 123456789012 gets no thousands separators. Entrada follows its own, so 08:30:05 is written
// as 08:30. A null check box gives an empty field, not 0.
void TestSheetExport::csvFields()
{
    QFETCH(QLocale::Language, language);
    QFETCH(QByteArray, expected);
    TableReader rows(
        {QStringLiteral("PLACA"), QStringLiteral("KM"), QStringLiteral("ENTRADA"), QStringLiteral("DIA"),
         QStringLiteral("ATIVO"), QStringLiteral("OBS")},
        {false, false, true, true, false, false},
        {{Value("ÁÇÕ"), Value(1234.5), at(2026, 12, 15, 8, 30, 5), at(2026, 12, 15), Value("S"), Value("a;b")},
         {Value(" lead"), Value(0.125), Value(), at(2026, 12, 15, 14, 0, 5), Value("N"), Value("diz \"oi\"")},
         {Value("x,y"), Value(-3.0), Value(), Value(), Value(), Value("=1+1")},
         {Value("linha\r\nnova"), Value(123456789012.0), Value(), Value(), Value(), Value("\tTab")}});
    kexp::SheetLayout layout;
    layout.bands = {QStringLiteral("Veículo")}; // bands have no row in a CSV file
    layout.columns = {column(QStringLiteral("Placa"), 0),
                      column(QStringLiteral("Km"), 1, CellKind::Number, QStringLiteral("#,##0.0")),
                      column(QStringLiteral("Entrada"), 2, CellKind::DateTime, QStringLiteral("dd/mm/yyyy hh:nn")),
                      column(QStringLiteral("Dia"), 3),
                      column(QStringLiteral("Ativo"), 4, CellKind::CheckBox),
                      column(QStringLiteral("Obs"), 5)};
    layout.columns[0].band = 0;
    layout.columns[4].valueChecked = QStringLiteral("S");
    kexp::ExportOptions options = optionsFor(FileKind::Csv);
    options.settings = kui::formatSettingsFor(language);
    // Taken from the same settings as the decimal sign, so the two can't clash: a decimal comma
    // goes with a semicolon.
    options.csvSeparator = kexp::csvSeparatorFor(options.settings);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.csv"));
    QCOMPARE(kexp::exportRows(rows, layout, path, options).rows, 4);
    const QByteArray written = contents(path);
    // Compared as text first for a readable failure, then as bytes, because decoding drops the
    // byte order mark and would hide its absence.
    QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(expected));
    QCOMPARE(written, expected);
}

// A cancelled export returns normally with its flag set, and an older file under the same name
// keeps its content.
void TestSheetExport::cancelLeavesNoFile()
{
    QFETCH(FileKind, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.") + kexp::extensionOf(kind));
    writeFile(path, "older");
    TableReader rows = manyRows(2000);
    kexp::ExportOptions options = optionsFor(kind);
    QList<qint64> calls;
    // Returning true lets the export go on. The first call sees a size of 1 and continues; the
    // second sees 2 and stops it.
    options.progress = [&](qint64 done) {
        calls << done;
        return calls.size() < 2;
    };
    const kexp::ExportResult result = kexp::exportRows(rows, twoColumns(), path, options);
    QVERIFY(result.cancelled);
    QCOMPARE(calls.size(), 2);
    // On a cancel the result counts the rows done when the last progress call was made.
    QCOMPARE(result.rows, calls.last());
    // Proves that the cancel fell midway: some rows were already done at the first call and not
    // all of them at the second.
    QVERIFY(calls.first() > 0 && calls.last() < 2000);
    QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(path).fileName()});
    QCOMPARE(contents(path), QByteArray("older"));
}

void TestSheetExport::readerFailureLeavesNoFile()
{
    QFETCH(FileKind, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.") + kexp::extensionOf(kind));
    writeFile(path, "older");
    TableReader rows = manyRows(2000);
    // Fails well into the table, once output has begun, so there is a partial result to discard.
    rows.throwAtRow(1500);
    // The reader's own error has to come through as it is, not turned into an ExportError.
    QVERIFY_THROWS_EXCEPTION(kdb::Error, kexp::exportRows(rows, twoColumns(), path, optionsFor(kind)));
    QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(path).fileName()});
    QCOMPARE(contents(path), QByteArray("older"));
}

void TestSheetExport::missingFolderIsRefused()
{
    QFETCH(FileKind, kind);
    QTemporaryDir dir;
    // The folder "nada" is never created, so the export has to report it by path. The empty
    // listing at the end shows that it neither makes the folder nor leaves a file beside it.
    const QString path = dir.filePath(QStringLiteral("nada/lista.") + kexp::extensionOf(kind));
    TableReader rows = manyRows(10);
    try {
        kexp::exportRows(rows, twoColumns(), path, optionsFor(kind));
        QFAIL("no error");
    } catch (const kexp::ExportError &e) {
        QVERIFY2(e.message().contains(path) && e.message().contains(QStringLiteral("não existe")),
                 qPrintable(e.message()));
    }
    QVERIFY(filesIn(dir.path()).isEmpty());
}

// A disk that fills up midway, as a file size limit in a child process: an error naming
// the file, no temporary left and the older file as it was.
void TestSheetExport::failedWriteLeavesNoFile()
{
    QFETCH(FileKind, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.") + kexp::extensionOf(kind));
    writeFile(path, "older");
    // Output still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    // The limit is set in a child because lowering the hard limit can't be undone without
    // privileges, and it would hold for the tests that follow.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // By default this signal ends the process at the limit. Ignored, it lets the write fail
        // with an error code that the export can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // 256 KiB. As CSV the 60000 rows come to more than 4 MB, so the limit is hit partway
        // through.
        const rlim_t size = rlim_t(256) * 1024;
        const rlimit limit{size, size};
        setrlimit(RLIMIT_FSIZE, &limit);
        TableReader rows = manyRows(60000);
        // Exit codes tell the parent what happened: 1 no error was raised, 0 the expected message,
        // 2 another message, 3 a changed or extra file.
        int code = 1;
        try {
            kexp::exportRows(rows, twoColumns(), path, optionsFor(kind));
        } catch (const kexp::ExportError &e) {
            std::fprintf(stderr, "%s\n", e.what());
            code = e.message().contains(path) && e.message().contains(QStringLiteral("tamanho permitido")) ? 0 : 2;
        }
        // Runs after either outcome and overrides the code, so a leftover file fails the test even
        // when the message was right.
        if (filesIn(dir.path()) != QStringList{QFileInfo(path).fileName()} || contents(path) != "older")
            code = 3;
        // Ends the child without running destructors or exit handlers: the temporary folder
        // belongs to the parent, and the child must not carry on with the remaining tests.
        _exit(code);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // False if a signal ended the child, in which case there is no exit code to read.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

// Pairs of a display format and its spreadsheet form. Numeric patterns pass through; literals and
// time parts change. Minutes, written nn, become mm, and an mm after hh already means minutes and
// stays.
void TestSheetExport::spreadsheetFormats_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("sheet");
    const auto row = [](const char *display, const char *sheet) {
        QTest::newRow(display) << QString::fromUtf8(display) << QString::fromUtf8(sheet);
    };
    row("", "");
    row("#,##0.0", "#,##0.0");
    row("0.00", "0.00");
    row("#,##0;(#,##0);-", "#,##0;(#,##0);-");
    row("0.0 \"km\"", "0.0 \"km\"");
    // Single quotes become double ones, the form a spreadsheet reads as literal text.
    row("'R$' #,##0.00", "\"R$\" #,##0.00");
    // Bare letters that aren't format codes are escaped one by one; the E of 0.00E+00 in the next
    // row is a code and stays as it is.
    row("0 kg", "0 \\k\\g");
    row("0.00E+00", "0.00E+00");
    row("dd/mm/yyyy", "dd/mm/yyyy");
    row("dd/mm/yyyy hh:nn", "dd/mm/yyyy hh:mm");
    row("dd/mm/yyyy hh:mm", "dd/mm/yyyy hh:mm");
    row("d/m/yy h:n:s", "d/m/yy h:m:s");
    // Milliseconds turn from zzz into 000.
    row("hh:nn:ss.zzz", "hh:mm:ss.000");
    row("hh:mm am/pm", "hh:mm AM/PM");
    row("dddd, d 'de' mmmm 'de' yyyy", "dddd, d \"de\" mmmm \"de\" yyyy");
    row("mmm/yyyy", "mmm/yyyy");
    row("yyyy-mm-dd\"T\"hh:nn", "yyyy-mm-dd\"T\"hh:mm");
}

void TestSheetExport::spreadsheetFormats()
{
    QFETCH(QString, display);
    QFETCH(QString, sheet);
    QCOMPARE(kexp::spreadsheetFormat(display), sheet);
}

// A name is put in lower case, loses its accents, and has each run of other characters replaced by
// one hyphen, with none left at the ends.
void TestSheetExport::fileNames_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Portaria" << FileKind::Xlsx << "portaria-2026-12-15.xlsx";
    QTest::newRow("accents") << "Movimentação de Veículos" << FileKind::Csv
                             << "movimentacao-de-veiculos-2026-12-15.csv";
    // The slash and the spaces around it collapse into one hyphen, as do "!! (", and the outer
    // spaces and bracket vanish: patio-saidas-hoje.
    QTest::newRow("symbols") << "  Pátio / Saídas!! (hoje) " << FileKind::Xlsx << "patio-saidas-hoje-2026-12-15.xlsx";
    // With no letter or digit to keep, a fixed word takes the place of the name.
    QTest::newRow("nothing left") << "?!" << FileKind::Xlsx << "exportacao-2026-12-15.xlsx";
}

void TestSheetExport::fileNames()
{
    QFETCH(QString, screen);
    QFETCH(FileKind, kind);
    QFETCH(QString, expected);
    // The date is passed in, so the expected names don't depend on the day the tests run.
    QCOMPARE(kexp::defaultFileName(screen, QDate(2026, 12, 15), kind), expected);
}

// The extension decides the kind, in either case of letters. An unknown one falls back to the
// second argument, and to XLSX when that is left out.
void TestSheetExport::kindsAndSeparators()
{
    QCOMPARE(kexp::fileKindOf(QStringLiteral("/tmp/a.CSV")), FileKind::Csv);
    QCOMPARE(kexp::fileKindOf(QStringLiteral("b.xlsx"), FileKind::Csv), FileKind::Xlsx);
    QCOMPARE(kexp::fileKindOf(QStringLiteral("c.txt"), FileKind::Csv), FileKind::Csv);
    // Without a dot, "csv" is the whole name and not an extension.
    QCOMPARE(kexp::fileKindOf(QStringLiteral("csv")), FileKind::Xlsx);
    QCOMPARE(kexp::csvSeparatorFor(kui::formatSettingsFor(QLocale::Portuguese)), QLatin1Char(';'));
    QCOMPARE(kexp::csvSeparatorFor(kui::formatSettingsFor(QLocale::Spanish)), QLatin1Char(';'));
    QCOMPARE(kexp::csvSeparatorFor(kui::formatSettingsFor(QLocale::English)), QLatin1Char(','));
    // A reader without rows is enough, since the lookup goes by column names. It ignores case and
    // gives -1 for a name that isn't there.
    TableReader rows({QStringLiteral("PLACA"), QStringLiteral("Data_Entrada")}, {false, true}, {});
    QCOMPARE(kexp::columnOf(rows, QStringLiteral("data_entrada")), 1);
    QCOMPARE(kexp::columnOf(rows, QStringLiteral("placa")), 0);
    QCOMPARE(kexp::columnOf(rows, QStringLiteral("motorista")), -1);
}

// Runs with a core application and no GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestSheetExport)
#include "tst_sheet_export.moc"
