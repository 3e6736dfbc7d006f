/*
 * Writes the rows of a query to a spreadsheet or CSV file the user picks. exportToFile settles the
 * file first, then opens the rows, lets the screen finish the layout, and hands both to
 * kexp::exportRows, which reports back through ExportProgress. Screens can build the request with
 * the two other functions: sheetLayoutOf turns a grid into a layout, and openQueryRows runs the
 * query's statement on a cursor of its own. These two must agree on numbering, since each layout
 * column names its source by the query's field index.
 */
#include "ui/ExportToFile.h"

#include "db/Cursor.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "format/DisplayFormat.h"
#include "format/FormatSettings.h"
#include "ui/DbTableView.h"
#include "ui/MessageBoxes.h"
#include "ui/QueryTableModel.h"
#include "ui/WaitCursor.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressDialog>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace kui {

namespace {

// The export's texts, translated in a context of their own.
class ExportTexts
{
    Q_DECLARE_TR_FUNCTIONS(kui::ExportToFile)
};

// Where the user's choices are kept between sessions.
QSettings userSettings()
{
    // QSettings cannot be copied; the object returned here is built directly in the caller's
    // place. Each call opens the same store again.
    return QSettings(QStringLiteral("KERVO"), QStringLiteral("Portaria"));
}

// Plain characters: the library builds no object when it is loaded.
constexpr char folderKey[] = "exportacao/pasta";
constexpr char kindKey[] = "exportacao/tipo";

// The dialog's answer is recognised by comparing filter texts, so the texts of the two kinds must
// differ.
QString xlsxFilter()
{
    return ExportTexts::tr("Planilha do Excel (*.xlsx)");
}

QString csvFilter(QChar separator)
{
    return separator == QLatin1Char(';') ? ExportTexts::tr("Texto separado por ponto e vírgula (*.csv)")
                                         : ExportTexts::tr("Texto separado por vírgulas (*.csv)");
}

// The folder used last, while it is still there; else the user's home.
QString startFolder()
{
    // A folder since removed, or a path that is now a plain file, fails isDir() and gives the home
    // folder.
    const QString folder = userSettings().value(QLatin1String(folderKey)).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

// A count as the screens write numbers: 12.345 in Portuguese.
QString count(qint64 n)
{
    // A double holds whole numbers exactly up to 2^53, so a row count keeps its last digit.
    return formatFloat(double(n), QStringLiteral("#,##0"));
}

struct Choice
{
    QString path;
    kexp::FileKind kind = kexp::FileKind::Xlsx;
};

// The file the user chose, with the extension of the type chosen when the name has none of
// its own; empty when cancelled or when an existing file is not to be replaced.
Choice chooseFile(QWidget *parent, const QString &screen, QChar separator)
{
    // The stored value is the extension of the last kind; anything but "csv", a missing value
    // included, means a spreadsheet.
    const kexp::FileKind lastKind = userSettings().value(QLatin1String(kindKey)).toString() == QLatin1String("csv")
                                        ? kexp::FileKind::Csv
                                        : kexp::FileKind::Xlsx;
    const QString xlsx = xlsxFilter();
    const QString csv = csvFilter(separator);
    // Goes in as the filter to preselect and is read afterwards as the one the user left selected.
    QString selected = lastKind == kexp::FileKind::Csv ? csv : xlsx;
    const QString suggested =
        QDir(startFolder()).filePath(kexp::defaultFileName(screen, QDate::currentDate(), lastKind));
    QString path =
        saveFile(parent, ExportTexts::tr("Exportar"), suggested, xlsx + QStringLiteral(";;") + csv, &selected);
    if (path.isEmpty())
        return {};
    const kexp::FileKind byFilter = selected == csv ? kexp::FileKind::Csv : kexp::FileKind::Xlsx;
    const QString suffix = QFileInfo(path).suffix().toLower();
    Choice choice;
    // An extension the user typed wins over the filter: "lista.csv" is written as CSV even with
    // the Excel filter selected. The comparison ignores case.
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("csv")) {
        choice.kind = kexp::fileKindOf(path);
    } else {
        choice.kind = byFilter;
        // Any other ending counts as part of the name, so "lista.2026" with the Excel filter
        // becomes "lista.2026.xlsx".
        path += QLatin1Char('.') + kexp::extensionOf(byFilter);
        // The dialog asked about the name typed, not about this one.
        if (QFileInfo::exists(path) &&
            confirm(
                ExportTexts::tr("O arquivo \"%1\" já existe. Deseja substituí-lo?").arg(QDir::toNativeSeparators(path)),
                mbYes | mbNo, parent, mbNo) != mrYes)
            return {};
    }
    choice.path = path;
    // Reached once the file is settled, so a cancelled dialog or a refused replacement leaves the
    // remembered folder and kind unchanged. An export that fails later does not undo them.
    QSettings settings = userSettings();
    settings.setValue(QLatin1String(folderKey), QFileInfo(path).absolutePath());
    settings.setValue(QLatin1String(kindKey), kexp::extensionOf(choice.kind));
    return choice;
}

// The progress dialog of one export: it shows itself when the export takes a while, and
// its button cancels.
class ExportProgress
{
public:
    // With a known total the bar runs in thousandths; the range 0 to 0 makes Qt show a busy bar
    // instead.
    ExportProgress(QWidget *parent, qint64 expected)
        : m_dialog(QString(), ExportTexts::tr("Cancelar"), 0, expected > 0 ? 1000 : 0, parent), m_expected(expected)
    {
        m_dialog.setWindowTitle(ExportTexts::tr("Exportar"));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(400);
        // The expected count may fall short of the real one. Without these two settings the dialog
        // would reset and hide on reaching 1000 while rows are still being written.
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setObjectName(QStringLiteral("dlgExportacao"));
        m_dialog.setLabelText(ExportTexts::tr("Exportando…"));
        m_dialog.setValue(0);
        m_clock.start();
    }

    // Tells the export whether to go on: false once the user has cancelled. The dialog is
    // refreshed at most every 100 ms, so calling this for each row stays cheap.
    bool rows(qint64 done)
    {
        if (m_clock.elapsed() - m_shownAt < 100)
            return !m_dialog.wasCanceled();
        m_shownAt = m_clock.elapsed();
        m_dialog.setLabelText(m_expected > 0
                                  ? ExportTexts::tr("Exportadas %1 de %2 linhas…").arg(count(done), count(m_expected))
                                  : ExportTexts::tr("Exportadas %1 linhas…").arg(count(done)));
        // Setting the value of a modal progress dialog lets the events in, the cancel among them.
        m_dialog.setValue(m_expected > 0 ? int(std::min<qint64>(1000, done * 1000 / m_expected)) : 0);
        // With no known total the value stays at 0, so the events are also let in explicitly.
        QCoreApplication::processEvents();
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
    qint64 m_expected;
    QElapsedTimer m_clock;
    // Starting below zero lets the first call refresh the dialog at once: 0 + 1000 is not under
    // 100.
    qint64 m_shownAt = -1000;
};

// A cursor over a query's statement, read as export rows.
class QueryRows : public kexp::RowReader
{
public:
    explicit QueryRows(const kdb::Query &query)
        : m_cursor(*requireDatabase(query), query.sqlText(),
                   [&query](const QString &name) { return query.param(name); }),
          m_reader(m_cursor)
    {
    }
    int columnCount() const override { return m_reader.columnCount(); }
    QString columnName(int column) const override { return m_reader.columnName(column); }
    bool isDateTime(int column) const override { return m_reader.isDateTime(column); }
    bool next() override { return m_reader.next(); }
    kdb::CellView cell(int column) const override { return m_reader.cell(column); }

private:
    // The constructor dereferences the result, so a query without a database must end here, before
    // the cursor is built.
    static kdb::Database *requireDatabase(const kdb::Query &query)
    {
        kdb::Database *db = query.database();
        if (!db)
            throw kdb::UsageError(QStringLiteral("A consulta não tem conexão: %1").arg(query.databaseName()));
        return db;
    }

    // The reader works on the cursor, so the cursor must stay declared first: it is then built
    // before the reader and destroyed after it.
    kdb::Cursor m_cursor;
    kexp::CursorReader m_reader;
};

} // namespace

std::unique_ptr<kexp::RowReader> openQueryRows(const kdb::Query &query)
{
    return std::make_unique<QueryRows>(query);
}

bool exportToFile(QWidget *parent, const ExportRequest &request)
{
    // Taken once, so the separator named in the dialog, the one written and the formats in the
    // file all come from the same settings.
    const FormatSettings settings = formatSettings();
    const QChar separator = kexp::csvSeparatorFor(settings);
    const Choice choice = chooseFile(parent, request.screen, separator);
    if (choice.path.isEmpty())
        return false;

    kexp::SheetLayout layout = request.layout;
    if (layout.title.isEmpty())
        layout.title = request.screen;
    std::unique_ptr<kexp::RowReader> rows;
    {
        // The block ends the wait cursor before the progress dialog exists, also when openRows
        // throws. That call stands outside the try below, so its errors go to the caller.
        const WaitCursor wait;
        rows = request.openRows();
    }
    if (request.bind)
        request.bind(layout, *rows);

    ExportProgress progress(parent, request.expectedRows);
    kexp::ExportOptions options;
    options.kind = choice.kind;
    options.csvSeparator = separator;
    options.settings = settings;
    // The function holds a reference to progress, which is declared before options and so outlives
    // it.
    options.progress = [&progress](qint64 done) { return progress.rows(done); };
    kexp::ExportResult result;
    try {
        // Cancelling comes back as a flag in the result, not as an exception; of the exceptions,
        // ExportError alone becomes a message here.
        result = kexp::exportRows(*rows, layout, choice.path, options);
    } catch (const kexp::ExportError &e) {
        error(e.message(), parent);
        return false;
    }
    const QString shown = QDir::toNativeSeparators(choice.path);
    if (result.cancelled) {
        information(ExportTexts::tr("Exportação cancelada. Nenhum arquivo foi gravado."), parent);
        return false;
    }
    information(result.rows == 1 ? ExportTexts::tr("1 linha exportada para \"%1\".").arg(shown)
                                 : ExportTexts::tr("%1 linhas exportadas para \"%2\".").arg(count(result.rows), shown),
                parent);
    return true;
}

kexp::SheetLayout sheetLayoutOf(const QueryView &view)
{
    kexp::SheetLayout layout;
    const QueryTableModel *model = view.queryModel();
    // Without a data source or query each column is skipped below, and the layout comes back with
    // no columns.
    const kdb::Query *query = view.dataSource() ? view.dataSource()->dataSet() : nullptr;
    const auto *banded = qobject_cast<const DbTableView *>(&view);
    int lastBand = -1;
    const QHeaderView *header = view.horizontalHeader();
    for (int visual = 0; visual < view.columnCount(); ++visual) {
        // Sections may have been moved, so the loop walks the places on screen and asks which
        // column stands at each.
        const int c = header->logicalIndex(visual);
        if (c < 0 || c >= view.columnCount())
            continue;
        const GridColumn &column = view.column(c);
        const int field = model->fieldIndex(c);
        if (!column.visible || view.isColumnHidden(c) || field < 0 || !query)
            continue;
        // field() needs a non-const query; the field is only read here.
        const kdb::Field &f = const_cast<kdb::Query *>(query)->field(field);
        if (f.isBlob() && f.dataType() == kdb::FieldType::Blob)
            continue;
        kexp::SheetColumn out;
        out.caption = column.caption;
        out.source = field;
        // The grid column's own format wins, and the field's format fills in when there is none.
        out.displayFormat = column.displayFormat.isEmpty() ? f.displayFormat : column.displayFormat;
        if (column.checkBox) {
            out.kind = kexp::CellKind::CheckBox;
            out.valueChecked = column.valueChecked;
        } else {
            switch (f.dataType()) {
            case kdb::FieldType::Float: out.kind = kexp::CellKind::Number; break;
            case kdb::FieldType::DateTime: out.kind = kexp::CellKind::DateTime; break;
            default: out.kind = kexp::CellKind::Text; break;
            }
        }
        // A spreadsheet's width counts characters of about seven pixels.
        const int pixels = header->sectionSize(c) > 0 ? header->sectionSize(c) : column.width;
        // Rounded to one decimal: 100 pixels / 7 = 14.29 gives 14.3.
        out.width = std::round(pixels / 7.0 * 10.0) / 10.0;
        if (banded && column.band >= 0 && column.band < banded->bands().size()) {
            // Each run of columns under one band gets a caption cell of its own.
            if (column.band != lastBand)
                layout.bands << banded->bands().at(column.band).caption;
            lastBand = column.band;
            // An index into layout.bands, not into the grid's bands: columns under bands 0, 0, 1,
            // 0 get 0, 0, 1, 2.
            out.band = int(layout.bands.size() - 1);
        }
        layout.columns << out;
    }
    return layout;
}

} // namespace kui
