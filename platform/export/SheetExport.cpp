/*
 * Exports rows to a spreadsheet file so that the target name only ever receives a finished one.
 * exportRows has the CSV or XLSX writer fill a temporary file in the target's folder, then sets
 * its permissions and renames it over the target. On a failure or a cancel the rename is not
 * reached, and the temporary file is deleted as it goes out of scope. The remaining functions
 * adapt a cursor to the reader interface, word the errors, and choose separators, file kinds and
 * default names.
 */
#include "export/SheetExport.h"

#include "export/CsvWriter.h"
#include "export/SheetCells.h"
#include "export/XlsxWriter.h"

#include "db/Cursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

namespace kexp {

int CursorReader::columnCount() const
{
    return m_cursor.columnCount();
}

QString CursorReader::columnName(int column) const
{
    return m_cursor.columnName(column);
}

bool CursorReader::isDateTime(int column) const
{
    return m_cursor.isDateTime(column);
}

bool CursorReader::next()
{
    return m_cursor.next();
}

kdb::CellView CursorReader::cell(int column) const
{
    return m_cursor.cell(column);
}

// Ignores case and returns the first match when names repeat, or -1 when there is none.
int columnOf(const RowReader &rows, const QString &name)
{
    for (int c = 0; c < rows.columnCount(); ++c)
        if (rows.columnName(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

namespace cells {

ExportError cannotWrite(const QString &target, const QString &reason)
{
    // Both values go in through one arg call, so a path that itself contains %2 is not taken for a
    // placeholder.
    return ExportError(QCoreApplication::translate("kexp", "Não foi possível gravar o arquivo \"%1\": %2.")
                           .arg(QDir::toNativeSeparators(target), reason));
}

QString systemReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC: return QCoreApplication::translate("kexp", "o disco está cheio");
    case EDQUOT: return QCoreApplication::translate("kexp", "a cota de disco se esgotou");
    case EFBIG: return QCoreApplication::translate("kexp", "o arquivo passou do tamanho permitido");
    case EACCES:
    case EPERM: return QCoreApplication::translate("kexp", "sem permissão para gravar nessa pasta");
    case EROFS: return QCoreApplication::translate("kexp", "a pasta só permite leitura");
    case ENOENT: return QCoreApplication::translate("kexp", "a pasta não existe");
    case EISDIR: return QCoreApplication::translate("kexp", "já existe uma pasta com esse nome");
    default: return qt_error_string(errorNumber);
    }
}

} // namespace cells

namespace {

// The permissions a new file gets: all reads and writes, less the process's umask.
mode_t newFileMode()
{
    // Read from /proc because umask() can only report the mask by setting it, which would affect
    // the whole process. The value is octal: 0022 gives 0666 & ~022 = 0644, which is also the
    // fallback when the line cannot be read.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return 0666 & ~mode_t(mask);
            }
        }
    }
    return 0644;
}

// Moves the finished temporary file to the target's name.
void putInPlace(QTemporaryFile &temp, const QString &target)
{
    const QByteArray from = QFile::encodeName(temp.fileName());
    // QTemporaryFile creates its file for the owner only, so the mode is widened before the rename
    // makes it visible under the target's name. The rename replaces an existing target in one
    // step.
    if (::chmod(from.constData(), newFileMode()) != 0 ||
        std::rename(from.constData(), QFile::encodeName(target).constData()) != 0)
        throw cells::cannotWrite(target, cells::systemReason(errno));
    // Turned off only after the rename has worked, so a failure above still gets the temporary
    // file deleted.
    temp.setAutoRemove(false);
}

} // namespace

ExportResult exportRows(RowReader &rows, const SheetLayout &layout, const QString &path, const ExportOptions &options)
{
    const QFileInfo info(path);
    const QString target = info.absoluteFilePath();
    if (!info.absoluteDir().exists())
        throw cells::cannotWrite(target, cells::systemReason(ENOENT));
    // A hidden name beside the target, so the rename stays on the same disk.
    QTemporaryFile temp(info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".XXXXXX")));
    errno = 0;
    if (!temp.open())
        throw cells::cannotWrite(target, errno ? cells::systemReason(errno) : temp.errorString());
    ExportResult result;
    if (options.kind == FileKind::Xlsx) {
        temp.close(); // the library writes the file by its name
        result = xlsx::write(rows, layout, temp.fileName(), target, options);
    } else {
        result = csv::write(rows, layout, temp, target, options);
        errno = 0;
        // The device may still hold bytes in its own buffer after the writer's last write.
        // Flushing here brings out a late error, such as a full disk, while the old target is
        // still untouched.
        if (!result.cancelled && !temp.flush())
            throw cells::cannotWrite(target, errno ? cells::systemReason(errno) : temp.errorString());
        temp.close();
    }
    if (!result.cancelled)
        putInPlace(temp, target);
    return result;
}

QChar csvSeparatorFor(const kui::FormatSettings &settings)
{
    // With a decimal comma, 1,5 would split into two fields if the comma also separated them.
    return settings.decimalSeparator == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
}

FileKind fileKindOf(const QString &path, FileKind fallback)
{
    // Only the part after the last dot counts, so a.csv.xlsx is Xlsx; a missing or other suffix
    // gives the fallback.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return FileKind::Csv;
    if (suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return FileKind::Xlsx;
    return fallback;
}

QString extensionOf(FileKind kind)
{
    return kind == FileKind::Csv ? QStringLiteral("csv") : QStringLiteral("xlsx");
}

QString defaultFileName(const QString &screen, const QDate &date, FileKind kind)
{
    QString name;
    // Decomposing splits an accented letter into its base letter and a mark, and the mark must be
    // skipped before the test below or it would become a dash. Runs of other characters give one
    // dash, and none at the start: "Peças / Estoque" becomes pecas-estoque.
    for (const QChar c : screen.normalized(QString::NormalizationForm_D).toLower()) {
        if (c.isMark())
            continue;
        const bool plain =
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (plain)
            name += c;
        else if (!name.isEmpty() && !name.endsWith(QLatin1Char('-')))
            name += QLatin1Char('-');
    }
    while (name.endsWith(QLatin1Char('-')))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("exportacao");
    if (date.isValid())
        name += QLatin1Char('-') + date.toString(QStringLiteral("yyyy-MM-dd"));
    return name + QLatin1Char('.') + extensionOf(kind);
}

} // namespace kexp
