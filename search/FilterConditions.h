#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

// The filter's criteria turned into condition lines, apart from any widget. Every value is
// written through the SQL text helpers, so a criterion changes the statement only by its
// own literal.
namespace filter {

// One row of the criteria table.
struct Criterion
{
    QString conector; // "E" or "OU"; ignored on the first row
    QString campo;    // a field name of the filtered query
    QString operador; // one of operatorNames()
    QString valor1;
    QString valor2;
};

// How a column's values are written: text literals, dates, or numbers.
enum class ColumnKind { Text, DateTime, Number };

// The kind of the filtered query's field of that name; nothing when it has no such field.
using KindOf = std::function<std::optional<ColumnKind>(const QString &fieldName)>;

// A value for a date-time column that is no date.
class InvalidDate : public std::runtime_error
{
public:
    InvalidDate() : std::runtime_error("invalid date") {}
};

// A value that is not a literal of the column's kind (a number, an element of a list).
class InvalidLiteral : public std::runtime_error
{
public:
    InvalidLiteral() : std::runtime_error("invalid literal") {}
};

// A criterion names a column the filtered query does not have.
class UnknownColumn : public std::runtime_error
{
public:
    explicit UnknownColumn(const QString &name) : std::runtime_error(name.toStdString()), column(name) {}
    QString column;
};

// The twelve operator names, as the operator list shows them (sorted).
const QStringList &operatorNames();

// One line per criterion, in row order: the connector, two blanks, the quoted column, the
// operator and the value text. Throws UnknownColumn, InvalidDate or InvalidLiteral.
QStringList conditionLines(const std::vector<Criterion> &criteria, const KindOf &kindOf);

} // namespace filter
