// A cursor over the movements exported as it comes from the driver, on SQLite and on
// PostgreSQL: date-times (declared and worked out) as dates, numbers, text and nulls.
#include "tests/support/SheetFiles.h"

#include "tests/support/TestEnterprise.h"

#include "db/Cursor.h"
#include "db/Database.h"
#include "db/DayNumber.h"
#include "db/EnterpriseRole.h"
#include "export/SheetExport.h"
#include "format/FormatSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QDateTime firstEntry(QDate(2026, 12, 15), QTime(8, 30, 5));
const QDateTime firstExit(QDate(2026, 12, 15), QTime(17, 45));
// Midnight has no time of day, which is why the workbook and the CSV are both expected to show
// this entry as a date alone.
const QDateTime secondEntry(QDate(2026, 12, 16), QTime(0, 0));
// Must equal the to_date literal in the query of exportMovements.
const QDateTime deadline(QDate(2026, 12, 31), QTime(23, 59, 58));

// By default QString::number keeps six significant digits, which would lose most of the time of
// day; sixteen keep the seconds.
QString days(const QDateTime &at)
{
    return QString::number(kdb::dayNumberOf(at), 'g', 16);
}

} // namespace

// Both tests read the same two movements over one connection, and each writes its own export.
class TestExportCursor : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnterprise> m_fixture;
    // Declared after the fixture and therefore destroyed before it, the same order cleanupTestCase
    // uses.
    std::unique_ptr<kdb::Database> m_db;
    QTemporaryDir m_dir;

    // Exports the movements with every column as the cursor gives it.
    QString exportMovements(kexp::FileKind kind)
    {
        // The seven columns become A to G of the sheet, in this order. Sorting by key puts
        // movement 1 on row 2 and movement 2 on row 3, as the expected cells assume. The last
        // column is an expression, so no table declares its type. The callback answers any
        // parameter with a null value.
        kdb::Cursor cursor(*m_db,
                           QStringLiteral("select sequencial_controle_veiculo, placa_veiculo, data_entrada, "
                                          "data_saida, km_chegada, destino, "
                                          "to_date('31/12/2026 23:59:58', 'DD/MM/YYYY HH24:MI:SS') prazo "
                                          "from kervo_pec.controle_veiculo order by sequencial_controle_veiculo"),
                           [](const QString &) { return kdb::Value(); });
        kexp::CursorReader rows(cursor);
        kexp::SheetLayout layout;
        layout.title = QStringLiteral("Movimentos");
        // Each column takes its caption from the cursor and points back to its own index, so
        // nothing is renamed, moved or dropped.
        for (int c = 0; c < rows.columnCount(); ++c) {
            kexp::SheetColumn column;
            column.caption = rows.columnName(c);
            column.source = c;
            layout.columns << column;
        }
        kexp::ExportOptions options;
        options.kind = kind;
        // Fixed to Portuguese so that the decimal comma and day-first dates in the CSV don't
        // depend on the machine's locale.
        options.settings = kui::formatSettingsFor(QLocale::Portuguese);
        QString path = m_dir.filePath(QStringLiteral("movimentos.") + kexp::extensionOf(kind));
        const kexp::ExportResult result = kexp::exportRows(rows, layout, path, options);
        // QVERIFY can't be used in a function that returns a value, so a wrong row count is
        // reported as an empty path, which both tests check first.
        if (result.rows != 2)
            return {};
        return path;
    }

private slots:
    void initTestCase()
    {
        KERVO_REQUIRE_TEST_DATABASE();
        m_fixture = makeTestEnterprise();
        m_fixture->company(1, QStringLiteral("FRIGORÍFICO SUL"));
        // Fills every exported column, with a fractional distance and an accented destination to
        // show how decimals and non-ASCII text come through.
        m_fixture->movement({.key = 1,
                             .plate = QStringLiteral("ABC1234"),
                             .entry = firstEntry,
                             .exit = firstExit,
                             .kmArrival = 1234.5,
                             .destination = QStringLiteral("Fazenda Boa Esperança")});
        // Leaves the exit and the arrival distance unset, to be exported as nulls. The destination
        // looks like a formula but has to arrive as text.
        m_fixture->movement({.key = 2,
                             .plate = QStringLiteral("DEF5678"),
                             .entry = secondEntry,
                             .destination = QStringLiteral("=2+2")});
        // The export reads through a connection of its own, opened with the fixture's log-on; the
        // role is enabled once that connection is open.
        m_db = std::make_unique<kdb::Database>();
        m_db->setDatabaseName(QStringLiteral("Data_Base"));
        m_db->setParams(m_fixture->logOnParams());
        m_db->open();
        QString rolePassword = m_fixture->rolePassword();
        kdb::enableEnterpriseRole(*m_db, rolePassword);
    }

    void cleanupTestCase()
    {
        // The connection goes first, while the fixture it logged on to still exists.
        m_db.reset();
        m_fixture.reset();
    }

    void xlsxFromTheCursor()
    {
        const QString path = exportMovements(kexp::FileKind::Xlsx);
        QVERIFY(!path.isEmpty());
        const SheetFile sheet = readSheet(path);
        QCOMPARE(sheet.cell(QStringLiteral("C1")).value, QStringLiteral("DATA_ENTRADA"));
        // Seven columns by three rows: the heading and the two movements.
        QCOMPARE(sheet.autoFilter, QStringLiteral("A1:G3"));
        // An empty type stands for a numeric cell, which has no t attribute; an empty format means
        // the style names no custom code.
        struct Expected
        {
            const char *ref;
            const char *type;
            QString value;
            const char *format;
        };
        const Expected expected[] = {
            {"A2", "", QStringLiteral("1"), ""},
            {"B2", "inlineStr", QStringLiteral("ABC1234"), ""},
            {"C2", "", days(firstEntry), "dd/mm/yyyy hh:mm:ss"},
            {"D2", "", days(firstExit), "dd/mm/yyyy hh:mm:ss"},
            {"E2", "", QStringLiteral("1234.5"), ""},
            {"F2", "inlineStr", QStringLiteral("Fazenda Boa Esperança"), ""},
            {"G2", "", days(deadline), "dd/mm/yyyy hh:mm:ss"},
            {"A3", "", QStringLiteral("2"), ""},
            {"C3", "", days(secondEntry), "dd/mm/yyyy"},
            {"F3", "inlineStr", QStringLiteral("=2+2"), ""},
            {"G3", "", days(deadline), "dd/mm/yyyy hh:mm:ss"},
        };
        for (const Expected &e : expected) {
            const SheetCell cell = sheet.cell(QLatin1String(e.ref));
            QVERIFY2(sheet.has(QLatin1String(e.ref)), e.ref);
            // The formula flag is checked for each cell, but it matters most for F3, where =2+2
            // must be stored as inline text and not be calculated.
            QVERIFY2(cell.type == QLatin1String(e.type) && cell.format == QLatin1String(e.format) && !cell.formula,
                     qPrintable(QStringLiteral("%1: %2 %3").arg(QLatin1String(e.ref), cell.type, cell.format)));
            // Numbers are compared by value, since the same number can be written with different
            // digits. For a date, 1e-6 of a day is under a tenth of a second.
            if (cell.type.isEmpty())
                QVERIFY2(qAbs(cell.value.toDouble() - e.value.toDouble()) < 1e-6,
                         qPrintable(QLatin1String(e.ref) + QLatin1Char(' ') + cell.value));
            else
                QCOMPARE(cell.value, e.value);
        }
        // Nulls leave no cell at all, rather than an empty one.
        QVERIFY(!sheet.has(QStringLiteral("D3")));
        QVERIFY(!sheet.has(QStringLiteral("E3")));
    }

    void csvFromTheCursor()
    {
        const QString path = exportMovements(kexp::FileKind::Csv);
        QVERIFY(!path.isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The UTF-8 byte order mark is three bytes long, hence the mid(3) below.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // Semicolons separate the fields because the comma is the decimal sign: 1234.5 is written
        // 1234,5. In the second row the three semicolons after the date enclose two empty fields,
        // the null exit and distance. The apostrophe before =2+2 keeps a spreadsheet from reading
        // it as a formula. The last row ends in CRLF too.
        QCOMPARE(QString::fromUtf8(bytes.mid(3)),
                 QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO;PLACA_VEICULO;DATA_ENTRADA;DATA_SAIDA;KM_CHEGADA;"
                                "DESTINO;PRAZO\r\n"
                                "1;ABC1234;15/12/2026 08:30:05;15/12/2026 17:45:00;1234,5;Fazenda Boa Esperança;"
                                "31/12/2026 23:59:58\r\n"
                                "2;DEF5678;16/12/2026;;;'=2+2;31/12/2026 23:59:58\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestExportCursor)
#include "tst_export_cursor.moc"
