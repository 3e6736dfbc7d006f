/*
 * Turns values and names into SQL text, checks typed numbers and dates, and edits the tail of a
 * statement held as a list of lines. withSort and withConditions both cut that list at the lines
 * findMarker reports, so its scan decides what is kept and what goes. The cuts take whole lines:
 * SQL that shares a line with a marker goes with it.
 */
#include "db/SqlText.h"

#include <QRegularExpression>

namespace kdb::sqltext {

QString textLiteral(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString quotedIdentifier(const QString &name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

bool isTextLiteral(const QString &text)
{
    if (text.size() < 2 || !text.startsWith(QLatin1Char('\'')) || !text.endsWith(QLatin1Char('\'')))
        return false;
    // With the outer apostrophes off, those left must come in adjacent pairs. 'a''b' leaves a''b,
    // whose pair is stepped over as one; 'a'b' leaves a single one and is refused. The empty
    // literal '' leaves nothing to check and passes.
    const QStringView inside = QStringView(text).mid(1, text.size() - 2);
    for (qsizetype i = 0; i < inside.size(); ++i) {
        if (inside[i] != QLatin1Char('\''))
            continue;
        if (i + 1 >= inside.size() || inside[i + 1] != QLatin1Char('\''))
            return false;
        ++i;
    }
    return true;
}

bool isNumberLiteral(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    return number.match(text).hasMatch();
}

std::optional<QString> numberLiteral(const QString &typed)
{
    const QString text = typed.trimmed();
    if (!isNumberLiteral(text))
        return std::nullopt;
    return text;
}

std::optional<QDate> parseShortDate(const QString &typed)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = shape.match(typed.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    // Two-digit years take the century window the enterprise system uses: 00-49 is 20xx.
    if (m.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    // The pattern checks only the shape, so 31/02/24 gets this far as year 2024 and is refused by
    // isValid.
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString dateLiteral(const QDate &date)
{
    return QStringLiteral("TO_DATE('%1','DD-MM-YYYY')").arg(date.toString(QStringLiteral("dd/MM/yyyy")));
}

QString endOfDayLiteral(const QDate &date)
{
    return QStringLiteral("TO_DATE('%1 23:59:59','DD-MM-YYYY HH24:MI:SS')")
        .arg(date.toString(QStringLiteral("dd/MM/yyyy")));
}

QStringList splitList(const QString &text)
{
    QStringList items;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        // A doubled apostrophe flips the flag twice and so leaves it as it was. For 'a,b', c the
        // first comma is kept and the second one splits, giving 'a,b' and c, apostrophes included.
        // Empty text gives one empty element, not an empty list.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (c == QLatin1Char(',') && !quoted) {
            items << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    items << current.trimmed();
    return items;
}

// A marker is the statement's own comment: its text inside a literal or a quoted name (a
// typed filter value) or inside another comment is not one. Literals may span lines.
int findMarker(const QStringList &lines, const QString &marker)
{
    // The state outlives the line loop, so a literal, quoted name or block comment opened on one
    // line still hides markers on the next.
    enum class In { Code, Literal, Name, Comment } in = In::Code;
    int found = -1;
    for (int i = 0; i < int(lines.size()); ++i) {
        const QString &line = lines[i];
        for (qsizetype j = 0; j < line.size();) {
            const QStringView rest = QStringView(line).mid(j);
            const QChar c = line[j];
            switch (in) {
            case In::Code:
                if (rest.startsWith(marker)) {
                    found = i;
                    j += marker.size();
                    continue;
                }
                if (rest.startsWith(u"--")) {
                    j = line.size();
                    continue;
                }
                if (rest.startsWith(u"/*")) {
                    in = In::Comment;
                    j += 2;
                    continue;
                }
                if (c == u'\'')
                    in = In::Literal;
                else if (c == u'"')
                    in = In::Name;
                break;
            case In::Literal:
                if (c == u'\'')
                    in = In::Code; // a doubled quote closes and opens again
                break;
            case In::Name:
                if (c == u'"')
                    in = In::Code;
                break;
            case In::Comment:
                if (rest.startsWith(u"*/")) {
                    in = In::Code;
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
    }
    return found;
}

QStringList withSort(const QStringList &lines, const QString &orderBy)
{
    const bool hasWhere = findMarker(lines, whereMarker) >= 0;
    const int sortAt = findMarker(lines, orderByMarker);
    // The old marker line goes too, since both marker and sort are written anew below. A statement
    // with neither marker gains three lines: the WHERE marker, the ORDER BY marker and orderBy.
    QStringList out = sortAt >= 0 ? lines.mid(0, sortAt) : lines;
    if (!hasWhere)
        out << whereMarker;
    out << orderByMarker << orderBy;
    return out;
}

QStringList withConditions(const QStringList &lines, const QStringList &conditions)
{
    QStringList head = lines;
    QStringList sort;
    // The sort is set aside first, its marker line included, so that cutting at the WHERE marker
    // cannot take it along. With no conditions the WHERE marker disappears as well; withSort puts
    // one back when it next runs.
    const int sortAt = findMarker(head, orderByMarker);
    if (sortAt >= 0) {
        sort = head.mid(sortAt);
        head = head.mid(0, sortAt);
    }
    const int whereAt = findMarker(head, whereMarker);
    if (whereAt >= 0)
        head = head.mid(0, whereAt);
    if (!conditions.isEmpty())
        head << whereMarker << QStringLiteral("WHERE ") << conditions;
    return head + sort;
}

} // namespace kdb::sqltext
