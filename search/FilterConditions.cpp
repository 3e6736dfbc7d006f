/*
 * Turns the criteria of a search filter into lines of an SQL condition, one for each criterion.
 * conditionLines checks the column through the caller's kindOf, maps the operator name to SQL and
 * has the value written as a literal of the column's kind. Input that cannot be converted ends in
 * an exception, so the caller gets either all the lines or none.
 */
#include "search/FilterConditions.h"

#include "db/SqlText.h"

namespace filter {

namespace {

using namespace kdb::sqltext;

struct Operator
{
    const char *name;
    const char *sql;
};

// Three names share LIKE and differ in where withPercents puts the percent signs. The order here
// is also the order in which operatorNames returns them.
constexpr Operator operators[] = {
    {"CONTENDO", "LIKE"},   {"DENTRO", "IN"}, {"DIFERENTE", "<>"},   {"ENTRE", "BETWEEN"},
    {"FINALIZADO", "LIKE"}, {"IGUAL", "="},   {"INICIADO", "LIKE"},  {"MAIOR", ">"},
    {"MAIOR IGUAL", ">="},  {"MENOR", "<"},   {"MENOR IGUAL", "<="}, {"NULO", "IS NULL"},
};

// The match is exact and case-sensitive. An unknown name throws, so the operator in the SQL comes
// from the table and not from the criterion's text.
QString sqlOperator(const QString &name)
{
    for (const Operator &op : operators) {
        if (name == QLatin1String(op.name))
            return QString::fromLatin1(op.sql);
    }
    throw InvalidLiteral();
}

// The pattern a LIKE operator searches for.
QString withPercents(const QString &operador, const QString &value)
{
    if (operador == QLatin1String("INICIADO"))
        return value + QLatin1Char('%');
    if (operador == QLatin1String("FINALIZADO"))
        return QLatin1Char('%') + value;
    if (operador == QLatin1String("CONTENDO"))
        return QLatin1Char('%') + value + QLatin1Char('%');
    return value;
}

// The literal of one typed value; `upperBound` makes a date run to the end of its day, so a
// range takes the whole last day as the list's own date window does.
QString literal(ColumnKind kind, const QString &typed, bool upperBound = false)
{
    switch (kind) {
    case ColumnKind::Text: return textLiteral(typed);
    case ColumnKind::DateTime: {
        const std::optional<QDate> date = parseShortDate(typed);
        if (!date)
            throw InvalidDate();
        return upperBound ? endOfDayLiteral(*date) : dateLiteral(*date);
    }
    case ColumnKind::Number: {
        const std::optional<QString> number = numberLiteral(typed);
        if (!number)
            throw InvalidLiteral();
        return *number;
    }
    }
    throw InvalidLiteral();
}

QString listText(ColumnKind kind, const QString &typed)
{
    QStringList items;
    for (const QString &item : splitList(typed)) {
        // A text item that is already a literal is kept as it is, so it is not quoted twice.
        if (kind == ColumnKind::Text)
            items << (isTextLiteral(item) ? item : textLiteral(item));
        else
            items << literal(kind, item);
    }
    return QLatin1Char('(') + items.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString valueText(const Criterion &c, ColumnKind kind)
{
    // IS NULL takes no operand, so both typed values are ignored.
    if (c.operador == QLatin1String("NULO"))
        return {};
    if (c.operador == QLatin1String("DENTRO"))
        return listText(kind, c.valor1);
    if (c.operador == QLatin1String("ENTRE"))
        return literal(kind, c.valor1.trimmed()) + QStringLiteral(" AND ") + literal(kind, c.valor2.trimmed(), true);
    // The percent signs go in before the literal is made, so they end up inside it: INICIADO with
    // AB searches for AB%.
    return literal(kind, withPercents(c.operador, c.valor1.trimmed()));
}

QString connector(const Criterion &c, bool first)
{
    if (first)
        return {};
    // Any connector other than OU, an empty one included, counts as AND.
    return c.conector.trimmed() == QLatin1String("OU") ? QStringLiteral("OR") : QStringLiteral("AND");
}

} // namespace

const QStringList &operatorNames()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList names = [] {
        QStringList list;
        for (const Operator &op : operators)
            list << QString::fromLatin1(op.name);
        return list;
    }();
    return names;
}

QStringList conditionLines(const std::vector<Criterion> &criteria, const KindOf &kindOf)
{
    QStringList lines;
    for (const Criterion &c : criteria) {
        // Spaces are removed before the lookup, so the name that is checked is the same one that
        // goes into the SQL.
        const QString column = QString(c.campo).remove(QLatin1Char(' '));
        const std::optional<ColumnKind> kind = kindOf(column);
        if (!kind)
            throw UnknownColumn(column);
        const QString operador = c.operador.trimmed();
        // The second criterion OU, VALOR, MAIOR, 10 gives OR, two spaces, the quoted column, > and
        // the number. The trimmed operator is passed on to valueText as well, because its
        // comparisons are exact.
        QString line = connector(c, lines.isEmpty()) + QStringLiteral("  ") + quotedIdentifier(column) +
                       QLatin1Char(' ') + sqlOperator(operador) + QLatin1Char(' ') +
                       valueText(Criterion{c.conector, c.campo, operador, c.valor1, c.valor2}, *kind);
        lines << line;
    }
    return lines;
}

} // namespace filter
