/*
 * Builds and rewrites the SQL text of the lookup dialogs without running it. A statement is a list
 * of lines with two marker lines: wrappedStatement places them, and withSearchCondition and
 * withTitleSort find them again to replace one section and keep the other. conditionLine assembles
 * the line for the first of these from columnExpression, caseConverted and predicado.
 * toggledSortText works without markers, on a single text.
 */
#include "search/SearchStatement.h"

#include "db/SqlText.h"

namespace search {

namespace {

// The rewriting functions cut at the position returned here, so they expect lists that carry both
// markers, as wrappedStatement makes them.
int markerAt(const QStringList &lines, const QString &marker)
{
    // A marker no line holds counts as the first line.
    return std::max(0, kdb::sqltext::findMarker(lines, marker));
}

QString withoutLineBreaks(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

} // namespace

// The caller's statement stays one entry however many lines it has, so the markers stand at
// indexes 3 and 4. Without a sort field the list ends on the ORDER BY marker, ready for
// withTitleSort.
QStringList wrappedStatement(const QString &callerSql, const QString &orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM ("), callerSql, QStringLiteral(")"), kdb::sqltext::whereMarker,
                      kdb::sqltext::orderByMarker};
    if (!orderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + kdb::sqltext::quotedIdentifier(orderField.trimmed());
    return lines;
}

// "Contendo" with " silva " gives LIKE '%silva%' and a closing blank. An empty word still gives a
// pattern, '%%'.
QString predicado(const QString &operador, const QString &valor)
{
    const QString word = withoutLineBreaks(valor).trimmed();
    const QString like = QStringLiteral("LIKE ");
    if (operador == QLatin1String("Contendo"))
        return like + kdb::sqltext::textLiteral(QLatin1Char('%') + word + QLatin1Char('%')) + QLatin1Char(' ');
    if (operador == QLatin1String("Iniciado"))
        return like + kdb::sqltext::textLiteral(word + QLatin1Char('%')) + QLatin1Char(' ');
    if (operador == QLatin1String("Finalizado"))
        return like + kdb::sqltext::textLiteral(QLatin1Char('%') + word) + QLatin1Char(' ');
    // Any other operator goes into the statement as it stands, so it must already be SQL, such as
    // = or <>.
    return withoutLineBreaks(operador) + QLatin1Char(' ') + kdb::sqltext::textLiteral(word) + QLatin1Char(' ');
}

QString columnExpression(const QString &column, CaseOption option)
{
    QString quoted = kdb::sqltext::quotedIdentifier(column);
    switch (option) {
    case CaseOption::Upper: return QStringLiteral("Upper(") + quoted + QLatin1Char(')');
    case CaseOption::Lower: return QStringLiteral("Lower(") + quoted + QLatin1Char(')');
    case CaseOption::Exact: break;
    }
    return quoted;
}

// Must apply the same case as columnExpression does for the option, or the two sides of the
// comparison would not match.
QString caseConverted(const QString &word, CaseOption option)
{
    switch (option) {
    case CaseOption::Upper: return word.toUpper();
    case CaseOption::Lower: return word.toLower();
    case CaseOption::Exact: break;
    }
    return word;
}

// Column PLACA, "Iniciado", word "abc-12", Upper and no separators give WHERE
// REPLACE(REPLACE(Upper("PLACA"), ' ', ''), '-', '') LIKE 'ABC12%'.
QString conditionLine(const QString &column, const QString &operador, const QString &word, CaseOption option,
                      bool withoutSeparators)
{
    QString expression = columnExpression(column, option);
    QString converted = caseConverted(word, option);
    if (withoutSeparators) {
        expression = QStringLiteral("REPLACE(REPLACE(") + expression + QStringLiteral(", ' ', ''), '-', '')");
        converted.remove(QLatin1Char(' '));
        converted.remove(QLatin1Char('-'));
    }
    return QStringLiteral("WHERE ") + expression + QLatin1Char(' ') + predicado(operador, converted);
}

QStringList withSearchCondition(const QStringList &lines, const QString &condition)
{
    QStringList out = lines;
    const int w = markerAt(out, kdb::sqltext::whereMarker);
    const int o = markerAt(out, kdb::sqltext::orderByMarker);
    if (o > w)
        out.remove(w, o - w);
    out.insert(w, kdb::sqltext::whereMarker);
    out.insert(w + 1, condition);
    return out;
}

QStringList withTitleSort(const QStringList &lines, const QString &fieldName)
{
    QStringList out = lines.mid(0, markerAt(lines, kdb::sqltext::orderByMarker));
    out << kdb::sqltext::orderByMarker << QStringLiteral("ORDER BY ") + kdb::sqltext::quotedIdentifier(fieldName);
    return out;
}

QString toggledSortText(const QString &text, const QString &fieldName)
{
    const QString lower = text.toLower();
    const QString whereWord = QStringLiteral("where");
    const QString orderWord = QStringLiteral("order by");
    const qsizetype a = lower.indexOf(whereWord);
    const qsizetype b = lower.indexOf(orderWord);
    // The text ends with a line break that belongs to neither part.
    const qsizetype end = text.endsWith(QLatin1Char('\n')) ? text.size() - 1 : text.size();

    const QString head = a >= 0 ? text.left(a) : b >= 0 ? text.left(b) : text;
    QString condition;
    if (a >= 0) {
        // Skips the word and the one character after it; the minimum keeps the start inside the
        // text when nothing follows.
        const qsizetype from = std::min(a + whereWord.size() + 1, end);
        const qsizetype to = b > a ? b : end;
        condition = text.mid(from, std::max<qsizetype>(0, to - from));
    }
    QString sort;
    if (b >= 0) {
        const qsizetype from = std::min(b + orderWord.size() + 1, end);
        sort = text.mid(from, end - from);
    }

    QString result = head;
    if (!condition.trimmed().isEmpty())
        result += QStringLiteral(" where ") + condition.trimmed();
    const QString q = kdb::sqltext::quotedIdentifier(fieldName);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString descending = QStringLiteral(" DESC /* ORDER DESC */");
    // The comparison is exact, including case and the trailing comment, so it recognises the
    // clause as this function writes it.
    const QString direction = text.contains(QStringLiteral(" order by ") + q + ascending) ? descending : ascending;
    if (sort != q)
        result += QStringLiteral(" order by ") + q + direction;
    return result;
}

// An empty word gives "%%" for Contains and "%" for the other two modes.
QString wordSearchParam(const QString &word, WordMode mode)
{
    QString w = word.trimmed().toUpper();
    switch (mode) {
    case WordMode::Contains: return QLatin1Char('%') + w + QLatin1Char('%');
    case WordMode::StartsWith: return w + QLatin1Char('%');
    case WordMode::EndsWith: return QLatin1Char('%') + w;
    }
    return w;
}

} // namespace search
