/*
 * Decides whether a name refers to the ROWID pseudo-column and whether a query exposes a column
 * called ROWID. givesRowId and starGivesRowId call each other, following stars down through nested
 * subqueries until a select item settles it.
 */
#include "db/oracle/RowId.h"

namespace kdb {

namespace {

bool isNamedRowId(const SqlSelectItem &item)
{
    // An alias replaces the column's own name, so ROWID AS r gives no ROWID, while x AS ROWID
    // does.
    if (!item.alias.isEmpty())
        return item.alias == u"ROWID";
    return item.expr.kind == SqlExpr::Kind::Column && item.expr.name.parts.last() == u"ROWID";
}

bool starGivesRowId(const SqlExpr &star, const SqlSelect &s)
{
    for (const SqlFromItem &f : s.from) {
        const bool named = star.name.isEmpty() || f.isNamedBy(star.name);
        if (named && f.kind == SqlFromItem::Kind::Derived && givesRowId(*f.query))
            return true;
    }
    return false;
}

} // namespace

bool isRowIdPseudoColumn(const SqlExpr &e)
{
    return e.kind == SqlExpr::Kind::Column && e.name.isPlain(e.name.size() - 1) && e.name.parts.last() == u"ROWID";
}

// A table's * gives its columns, never its ROWID.
bool givesRowId(const SqlQuery &q)
{
    const SqlQueryTerm &term = q.terms.front();
    if (term.nested)
        return givesRowId(*term.nested);
    for (const SqlSelectItem &item : term.select->items) {
        const bool gives =
            item.expr.kind == SqlExpr::Kind::Star ? starGivesRowId(item.expr, *term.select) : isNamedRowId(item);
        if (gives)
            return true;
    }
    return false;
}

} // namespace kdb
