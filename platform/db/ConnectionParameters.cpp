/*
 * Reads and edits the list by scanning it from the top, so when a name is repeated its first line
 * is the one read and replaced.
 */
#include "db/ConnectionParameters.h"

namespace kdb {

namespace {

int find(const QStringList &lines, const QString &name)
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString &l = lines.at(i);
        // Only the first '=' separates, so a value may hold others: "Server = a=b" is found as
        // SERVER and gives "a=b". Lines without one are passed over.
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(l).left(eq).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QString ConnectionParameters::value(const QString &name, const QString &fallback) const
{
    const int i = find(lines, name);
    if (i < 0)
        return fallback;
    const QString &l = lines.at(i);
    return l.mid(l.indexOf(QLatin1Char('=')) + 1).trimmed();
}

bool ConnectionParameters::contains(const QString &name) const
{
    return find(lines, name) >= 0;
}

void ConnectionParameters::set(const QString &name, const QString &value)
{
    const QString line = name + QLatin1Char('=') + value;
    const int i = find(lines, name);
    if (i < 0)
        lines << line;
    else
        lines[i] = line;
}

} // namespace kdb
