/*
 * Decides what a sheet cell holds, in two steps, before a writer gives it a file format. sourceOf
 * fetches the raw cell from the column's compute or from the reader, and written then applies the
 * column's kind to it. Text travels as views, either into the reader's row or into a scratch
 * buffer the caller owns, so a result must be used before its buffer is filled again. The date
 * helpers turn day numbers into calendar values and text.
 */
#include "export/SheetCells.h"

#include "db/DayNumber.h"
#include "format/DisplayFormat.h"

#include <charconv>
#include <cmath>

namespace kexp::cells {

namespace {

Source sourceOfValue(const kdb::Value &value, QByteArray &scratch)
{
    switch (value.kind()) {
    case kdb::Value::Kind::Null: return {};
    case kdb::Value::Kind::Float:
    case kdb::Value::Kind::Integer: return {Source::Kind::Number, value.toDouble(), {}};
    case kdb::Value::Kind::DateTime: return {Source::Kind::DayNumber, value.toDateTime().days, {}};
    case kdb::Value::Kind::Boolean: return {Source::Kind::Boolean, value.toBool() ? 1.0 : 0.0, {}};
    case kdb::Value::Kind::Bytes: return {Source::Kind::Bytes, 0, {}};
    case kdb::Value::Kind::Text: break;
    }
    // Only text needs scratch: the returned view points into it and ends when scratch next
    // changes.
    scratch = value.toString().toUtf8();
    return {Source::Kind::Text, 0, scratch};
}

// A text read as a number the way a program writes one (C locale, blanks around allowed).
bool readsAsNumber(QByteArrayView text, double &number)
{
    QByteArrayView t = text.trimmed();
    if (t.isEmpty())
        return false;
    // The whole trimmed text must be used up: 1.5 passes, but 1,5 stops at the comma and fails.
    // from_chars also accepts inf and nan, hence the finite test. The number may be changed even
    // when the answer is false.
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), number);
    return error == std::errc() && end == t.data() + t.size() && std::isfinite(number);
}

QString numberText(double number, const QString &displayFormat, const kui::FormatSettings &settings)
{
    if (!displayFormat.isEmpty())
        return kui::formatFloat(number, displayFormat, settings);
    return kdb::Value(number).toString().replace(QLatin1Char('.'), settings.decimalSeparator);
}

Written textCell(const QString &text, QByteArray &scratch)
{
    scratch = text.toUtf8();
    return {Written::Kind::Text, 0, scratch};
}

// Numbers are compared in Value's own text form, without the settings' decimal separator, and text
// must match valueChecked in case too. A day number counts as unchecked.
bool isChecked(const Source &cell, const SheetColumn &column)
{
    switch (cell.kind) {
    case Source::Kind::Boolean: return cell.number != 0;
    case Source::Kind::Number: return kdb::Value(cell.number).toString() == column.valueChecked;
    case Source::Kind::Text: return QString::fromUtf8(cell.text) == column.valueChecked;
    default: return false;
    }
}

Written asText(const Source &cell, const SheetColumn &column, const kui::FormatSettings &settings, QByteArray &scratch)
{
    switch (cell.kind) {
    case Source::Kind::Number: return textCell(numberText(cell.number, column.displayFormat, settings), scratch);
    case Source::Kind::DayNumber: return textCell(dateText(cell.number, column.displayFormat, settings), scratch);
    case Source::Kind::Boolean: return {Written::Kind::Text, 0, cell.number != 0 ? "1" : "0"};
    default: return {Written::Kind::Text, 0, cell.text};
    }
}

} // namespace

Source sourceOf(const RowReader &rows, const SheetColumn &column, QByteArray &scratch)
{
    // A compute function wins over the source index. Without one, a negative index, such as the -1
    // from columnOf, gives a null cell.
    if (column.compute)
        return sourceOfValue(column.compute(rows), scratch);
    if (column.source < 0)
        return {};
    const kdb::CellView cell = rows.cell(column.source);
    switch (cell.kind) {
    case kdb::CellView::Kind::Null: return {};
    case kdb::CellView::Kind::Number:
        return {rows.isDateTime(column.source) ? Source::Kind::DayNumber : Source::Kind::Number, cell.number, {}};
    case kdb::CellView::Kind::Text: return {Source::Kind::Text, 0, cell.bytes};
    case kdb::CellView::Kind::Bytes: return {Source::Kind::Bytes, 0, {}};
    }
    return {};
}

Written written(const Source &cell, const SheetColumn &column, const kui::FormatSettings &settings, QByteArray &scratch)
{
    // Tested before the column's kind, so a null in a check box column stays empty instead of
    // becoming 0.
    if (cell.kind == Source::Kind::Null || cell.kind == Source::Kind::Bytes)
        return {};
    if (cell.kind == Source::Kind::Boolean)
        return column.kind == CellKind::Text ? asText(cell, column, settings, scratch)
                                             : Written{Written::Kind::Boolean, cell.number, {}};
    switch (column.kind) {
    case CellKind::Text: return asText(cell, column, settings, scratch);
    case CellKind::CheckBox: return {Written::Kind::Boolean, isChecked(cell, column) ? 1.0 : 0.0, {}};
    case CellKind::Number: {
        double number = cell.number;
        // Text is parsed only here; other sources keep their number, so a day number comes out as
        // a plain number. Text that does not parse, such as 12abc, is kept as text rather than
        // lost.
        if (cell.kind != Source::Kind::Text || readsAsNumber(cell.text, number))
            return {Written::Kind::Number, number, {}};
        return {Written::Kind::Text, 0, cell.text};
    }
    case CellKind::DateTime:
        if (cell.kind == Source::Kind::Text)
            return {Written::Kind::Text, 0, cell.text};
        return {Written::Kind::Date, cell.number, {}};
    case CellKind::Auto: break;
    }
    switch (cell.kind) {
    case Source::Kind::Number: return {Written::Kind::Number, cell.number, {}};
    case Source::Kind::DayNumber: return {Written::Kind::Date, cell.number, {}};
    default: return {Written::Kind::Text, 0, cell.text};
    }
}

QDateTime dateTimeOfDays(double days)
{
    // With 86400000 units to the day the units are milliseconds, as QTime expects: half a day is
    // 43200000, or 12:00.
    const kdb::DayAndTime split = kdb::splitDayNumber(days, 86400000);
    return QDateTime(split.date, QTime::fromMSecsSinceStartOfDay(int(split.units)), Qt::UTC);
}

bool hasTimeOfDay(double days)
{
    // floor keeps the fraction from 0 up to 1 for negative days too: -1.25 gives 0.75. Fractions
    // that round to second 0 or to 86400 both count as midnight, so tiny floating-point errors do
    // not bring up a time.
    const double fraction = days - std::floor(days);
    const long long seconds = std::llround(fraction * 86400);
    return seconds != 0 && seconds != 86400;
}

QString dateText(double days, const QString &displayFormat, const kui::FormatSettings &settings)
{
    const QString format = !displayFormat.isEmpty() ? displayFormat
                           : hasTimeOfDay(days)     ? QStringLiteral("dd/mm/yyyy hh:nn:ss")
                                                    : QStringLiteral("dd/mm/yyyy");
    return kui::formatDateTime(dateTimeOfDays(days), format, settings);
}

} // namespace kexp::cells
