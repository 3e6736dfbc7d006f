/*
 * Turns a printed report into a spreadsheet: one function lays out the columns, the other hands
 * over the rows. The layout gathers the printed fields of the group headers, then of the first
 * detail band, finds a caption for each among the labels around it, and ties it to the row source
 * by column index. SourceRows answers by that same index, so layout and reader must be given
 * sources with the same column order.
 */
#include "reports/ReportSheet.h"

#include "report/Band.h"
#include "report/Report.h"
#include "report/ReportDataText.h"
#include "report/ReportGroup.h"
#include "report/ReportLabel.h"
#include "report/ReportMemo.h"
#include "report/RowSource.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// How wide an item is in characters of a spreadsheet, from its width on the page.
double sheetWidth(const krep::ReportItem &item, krep::Unit unit)
{
    // Any unit but millimetres is taken as 96 to the inch. At 1.9 mm a character, an item 38 mm
    // wide gives 20.
    const double mm = unit == krep::Unit::Millimetres ? item.width() : item.width() * 25.4 / 96.0;
    return std::clamp(mm / 1.9, 6.0, 60.0);
}

// An item of a band that prints a field of the row: a data text or a memo.
struct PrintedField
{
    // Borrowed from the band, so the report must outlive the list.
    const krep::ReportItem *item;
    QString name;
    QString format;
};

std::vector<PrintedField> fieldsOf(const krep::Band *band)
{
    std::vector<PrintedField> fields;
    if (!band || !band->isEnabled())
        return fields;
    for (const auto &item : band->items()) {
        if (!item->isEnabled())
            continue;
        if (const auto *text = dynamic_cast<const krep::ReportDataText *>(item.get()); text)
            fields.push_back({text, text->fieldName(), text->displayFormat()});
        else if (const auto *memo = dynamic_cast<const krep::ReportMemo *>(item.get()); memo)
            fields.push_back({memo, memo->fieldName(), QString()});
    }
    // An item without a field name has no column in the rows to draw from.
    std::erase_if(fields, [](const PrintedField &f) { return f.name.isEmpty(); });
    // Left to right on the page becomes the column order of the sheet; items with the same left
    // edge keep their order in the band.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const PrintedField &a, const PrintedField &b) { return a.item->left() < b.item->left(); });
    return fields;
}

// The heading printed over a detail field: of the labels of the page, column and group headers
// that share some of its width, the lowest one in its band (nearest the rows), then the one
// sharing the most.
QString headingOver(const krep::Report &report, const krep::ReportItem &field)
{
    const krep::ReportLabel *best = nullptr;
    double bestOverlap = 0;
    std::vector<const krep::Band *> headers;
    for (const auto &band : report.bands()) {
        if (band->kind() != krep::BandKind::PageHeader && band->kind() != krep::BandKind::ColumnHeader)
            continue;
        headers.push_back(band.get());
    }
    for (const auto &group : report.groups())
        if (group->header())
            headers.push_back(group->header());
    for (const krep::Band *band : headers) {
        for (const auto &item : band->items()) {
            const auto *label = dynamic_cast<const krep::ReportLabel *>(item.get());
            if (!label || label->caption().trimmed().isEmpty())
                continue;
            // A label from 10 to 40 over a field from 30 to 60 shares 10; zero or less means they
            // only touch or stand apart.
            const double overlap = std::min(label->right(), field.right()) - std::max(label->left(), field.left());
            if (overlap <= 0)
                continue;
            // Height decides before overlap: a label at top 12 sharing 2 beats one at top 5
            // sharing 20. On a full tie the first one met stays, page and column headers coming
            // before group headers.
            if (!best || label->top() > best->top() || (label->top() == best->top() && overlap > bestOverlap)) {
                best = label;
                bestOverlap = overlap;
            }
        }
    }
    return best ? best->caption().trimmed() : QString();
}

// The label just left of a field in a group's header ("Empresa:"), without its colon.
QString labelBefore(const krep::Band &band, const krep::ReportItem &field)
{
    const krep::ReportLabel *best = nullptr;
    for (const auto &item : band.items()) {
        const auto *label = dynamic_cast<const krep::ReportLabel *>(item.get());
        // The half unit lets a label that slightly runs into the field still count as left of it.
        if (label && label->right() <= field.left() + 0.5 && (!best || label->right() > best->right()))
            best = label;
    }
    QString caption = best ? best->caption().trimmed() : QString();
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    // Trimmed again because "Empresa :" still ends in a blank once its colon is gone.
    return caption.trimmed();
}

// The fallback when no label gives a caption: "DATA_VENDA" becomes "Data venda".
QString fieldCaption(const QString &fieldName)
{
    QString caption = fieldName.toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
    if (!caption.isEmpty())
        caption[0] = caption[0].toUpper();
    return caption;
}

// The rows of a report's source as export rows. Which columns hold date-times is seen from
// their first values.
class SourceRows : public kexp::RowReader
{
public:
    explicit SourceRows(krep::RowSource &rows) : m_rows(rows), m_text(size_t(std::max(0, rows.columnCount())))
    {
        m_dateTime.assign(m_text.size(), false);
        std::vector<bool> seen(m_text.size(), false);
        m_rows.first();
        // A column that is null in all the rows sampled here counts as not date-time, even if
        // dates follow later.
        for (int row = 0; row < 500 && !m_rows.atEnd(); ++row, m_rows.next())
            for (int c = 0; c < columnCount(); ++c) {
                const kdb::Value v = m_rows.value(c);
                if (seen[size_t(c)] || v.isNull())
                    continue;
                seen[size_t(c)] = true;
                m_dateTime[size_t(c)] = v.kind() == kdb::Value::Kind::DateTime;
            }
        // Back to the first row, where next() expects to start.
        m_rows.first();
    }

    int columnCount() const override { return int(m_text.size()); }
    QString columnName(int column) const override { return m_rows.columnName(column); }
    bool isDateTime(int column) const override { return m_dateTime.at(size_t(column)); }

    bool next() override
    {
        // The first call must not advance, or the first row would be lost: the constructor already
        // left the source standing on it.
        if (m_started)
            m_rows.next();
        m_started = true;
        return !m_rows.atEnd();
    }

    kdb::CellView cell(int column) const override
    {
        const kdb::Value v = m_rows.value(column);
        kdb::CellView cell;
        switch (v.kind()) {
        case kdb::Value::Kind::Null: break;
        case kdb::Value::Kind::Float:
        case kdb::Value::Kind::Integer:
            cell.kind = kdb::CellView::Kind::Number;
            cell.number = v.toDouble();
            break;
        case kdb::Value::Kind::DateTime:
            cell.kind = kdb::CellView::Kind::Number;
            // A date goes out as its day number; isDateTime() is what tells it from a plain
            // number.
            cell.number = v.toDateTime().days;
            break;
        case kdb::Value::Kind::Boolean:
            cell.kind = kdb::CellView::Kind::Number;
            cell.number = v.toBool() ? 1 : 0;
            break;
        case kdb::Value::Kind::Text:
            // Each column has its own buffer, so reading one cell leaves the texts of the others
            // in place; reading the same column again replaces its text.
            m_text[size_t(column)] = v.toString().toUtf8();
            cell.kind = kdb::CellView::Kind::Text;
            cell.bytes = m_text[size_t(column)];
            break;
        case kdb::Value::Kind::Bytes:
            m_text[size_t(column)] = v.toBytes();
            cell.kind = kdb::CellView::Kind::Bytes;
            cell.bytes = m_text[size_t(column)];
            break;
        }
        return cell;
    }

private:
    krep::RowSource &m_rows;
    mutable std::vector<QByteArray> m_text; // the current row's texts, kept for its cells
    std::vector<bool> m_dateTime;
    bool m_started = false;
};

} // namespace

kexp::SheetLayout reportSheetLayout(const krep::Report &report, const krep::RowSource &rows)
{
    kexp::SheetLayout layout;
    layout.title = report.title();
    QSet<QString> taken;
    const auto add = [&](const PrintedField &field, const QString &caption) {
        const int source = rows.columnOf(field.name);
        // The first use of a field wins, whatever its letter case: one printed in a group header
        // and again in the detail gets a single column, with the header's caption. Fields the rows
        // lack are left out.
        if (source < 0 || taken.contains(field.name.toUpper()))
            return;
        taken.insert(field.name.toUpper());
        kexp::SheetColumn column;
        column.caption = caption.isEmpty() ? fieldCaption(field.name) : caption;
        column.source = source;
        column.displayFormat = field.format;
        column.width = sheetWidth(*field.item, report.unit());
        layout.columns << column;
    };
    for (const auto &group : report.groups())
        if (group->header())
            for (const PrintedField &field : fieldsOf(group->header()))
                add(field, labelBefore(*group->header(), *field.item));
    for (const PrintedField &field : fieldsOf(report.firstBand(krep::BandKind::Detail)))
        add(field, headingOver(report, *field.item));
    return layout;
}

// The reader keeps a reference to the rows and moves their cursor, already while being made, so
// they must outlive it and not be moved by others meanwhile.
std::unique_ptr<kexp::RowReader> reportRows(krep::RowSource &rows)
{
    return std::make_unique<SourceRows>(rows);
}
