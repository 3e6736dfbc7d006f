#include "ResultPrinter.h"

#include "db/Query.h"

#include <QStringList>

#include <vector>

QString cellText(kdb::Query &query, int row, int column)
{
    const kdb::Value v = query.cell(row, column);
    if (v.isNull())
        return {};
    switch (query.field(column).dataType()) {
    case kdb::FieldType::Blob: return QStringLiteral("<BLOB %1 bytes>").arg(v.toBytes().size());
    case kdb::FieldType::DateTime: return kdb::formatShortDateTime(v.toDateTime(), true);
    default: return v.toString();
    }
}

namespace {

void write(FILE *out, const QString &text)
{
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), out);
}

QString csvField(const QString &t)
{
    if (!t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('"')) && !t.contains(QLatin1Char('\n')))
        return t;
    QString q = t;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

void printTable(kdb::Query &query, FILE *out)
{
    const int cols = query.fieldCount();
    std::vector<qsizetype> width(cols);
    std::vector<bool> right(cols);
    for (int c = 0; c < cols; ++c) {
        width[c] = query.field(c).fieldName().size();
        right[c] = query.field(c).dataType() == kdb::FieldType::Float;
    }
    std::vector<QStringList> rows;
    for (int r = 0; r < query.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < cols; ++c) {
            QString t = cellText(query, r, c);
            t.replace(QLatin1Char('\n'), QLatin1Char(' '));
            width[c] = std::max(width[c], t.size());
            cells << t;
        }
        rows.push_back(cells);
    }
    const auto line = [&](const QStringList &cells, bool header) {
        QStringList parts;
        for (int c = 0; c < cols; ++c)
            parts << (right[c] && !header ? cells[c].rightJustified(width[c]) : cells[c].leftJustified(width[c]));
        QString text = parts.join(QLatin1String(" | "));
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        write(out, text + QLatin1Char('\n'));
    };
    QStringList names, rules;
    for (int c = 0; c < cols; ++c) {
        names << query.field(c).fieldName();
        rules << QString(width[c], QLatin1Char('-'));
    }
    line(names, true);
    write(out, rules.join(QLatin1String("-+-")) + QLatin1Char('\n'));
    for (const auto &cells : rows)
        line(cells, false);
    write(out, QStringLiteral("(%1 %2)\n").arg(rows.size()).arg(rows.size() == 1 ? "linha" : "linhas"));
}

void printCsv(kdb::Query &query, FILE *out)
{
    QStringList names;
    for (int c = 0; c < query.fieldCount(); ++c)
        names << csvField(query.field(c).fieldName());
    write(out, names.join(QLatin1Char(',')) + QLatin1Char('\n'));
    for (int r = 0; r < query.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < query.fieldCount(); ++c)
            cells << csvField(cellText(query, r, c));
        write(out, cells.join(QLatin1Char(',')) + QLatin1Char('\n'));
    }
}
