/*
 * Implements name matching for the parsed statement: taking a column's qualifier, comparing dotted
 * names without regard to case or quoting, and deciding which FROM item a qualifier means.
 */
#include "db/oracle/SqlAst.h"

namespace kdb {

SqlName SqlName::left(int n) const
{
    SqlName r;
    r.parts = parts.mid(0, n);
    r.quoted.assign(quoted.begin(), quoted.begin() + n);
    return r;
}

bool SqlName::sameAs(const SqlName &o) const
{
    if (o.parts.size() != parts.size())
        return false;
    for (int i = 0; i < parts.size(); ++i) {
        if (parts.at(i).compare(o.parts.at(i), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

bool SqlFromItem::isNamedBy(const SqlName &qualifier) const
{
    // An alias hides the table name. Without one, a table S.EMP answers to S.EMP and to EMP, and
    // an unaliased subquery to nothing.
    if (!alias.isEmpty())
        return qualifier.size() == 1 && qualifier.parts.at(0).compare(alias, Qt::CaseInsensitive) == 0;
    if (kind != Kind::Table)
        return false;
    if (qualifier.sameAs(table))
        return true;
    return qualifier.size() == 1 && qualifier.parts.at(0).compare(table.parts.last(), Qt::CaseInsensitive) == 0;
}

QString SqlFromItem::displayName() const
{
    if (!alias.isEmpty())
        return alias;
    return kind == Kind::Table ? table.display() : QStringLiteral("(subquery)");
}

} // namespace kdb
