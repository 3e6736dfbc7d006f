/*
 * Turns the outer-join marks of one query block into LEFT JOIN items by editing the SqlSelect in
 * place. A WHERE without marks is left alone; otherwise it is split into conjuncts, and classify
 * files each one in m_remaining or under the single table it marks, together with the tables that
 * condition refers to. joinOrder sorts the tables by those dependencies, and rebuild writes FROM
 * and WHERE back from m_tables and m_remaining. A bare star is expanded in between, while FROM
 * still has its old order.
 */
#include "db/oracle/OuterJoinRewriter.h"

#include "db/DbError.h"

#include <algorithm>

namespace kdb {

namespace {

// Looks through args only, so a mark inside a subquery does not count here: it belongs to that
// subquery's own block.
bool containsMark(const SqlExpr &e)
{
    if (e.kind == SqlExpr::Kind::Column && e.outerJoin)
        return true;
    for (const SqlExpr &a : e.args) {
        if (containsMark(a))
            return true;
    }
    return false;
}

bool containsSubquery(const SqlExpr &e)
{
    if (e.query)
        return true;
    for (const SqlExpr &a : e.args) {
        if (containsSubquery(a))
            return true;
    }
    return false;
}

void removeMarks(SqlExpr &e)
{
    e.outerJoin = false;
    for (SqlExpr &a : e.args)
        removeMarks(a);
}

// Flattens nested ANDs, also through one pair of parentheses: a AND (b AND c) yields a, b, c in
// source order. A Paren that directly holds another Paren stays a single conjunct.
void splitConjuncts(SqlExpr &&e, std::vector<SqlExpr> &out)
{
    const bool parenthesizedAnd = e.kind == SqlExpr::Kind::Paren && e.args.front().kind == SqlExpr::Kind::And;
    if (e.kind == SqlExpr::Kind::And || parenthesizedAnd) {
        std::vector<SqlExpr> parts = std::move(parenthesizedAnd ? e.args.front().args : e.args);
        for (SqlExpr &p : parts)
            splitConjuncts(std::move(p), out);
        return;
    }
    out.push_back(std::move(e));
}

std::optional<SqlExpr> conjunction(std::vector<SqlExpr> &&parts)
{
    if (parts.empty())
        return std::nullopt;
    if (parts.size() == 1)
        return std::move(parts.front());
    SqlExpr a;
    a.kind = SqlExpr::Kind::And;
    a.args = std::move(parts);
    return a;
}

} // namespace

void OuterJoinRewriter::rewrite()
{
    if (!m_select.where || !containsMark(*m_select.where))
        return;
    for (const SqlFromItem &item : m_select.from) {
        if (!item.join.isEmpty())
            throw TranslationError(QStringLiteral("outer-join mark (+) together with ANSI %1").arg(item.join));
    }
    m_tables.assign(m_select.from.size(), Table());
    std::vector<SqlExpr> conjuncts;
    // This moves the expression out of the WHERE, so nothing may read it again until rebuild
    // assigns a new one.
    splitConjuncts(std::move(*m_select.where), conjuncts);
    for (SqlExpr &c : conjuncts)
        classify(std::move(c));
    const std::vector<int> order = joinOrder();
    bool reordered = false;
    for (int i = 0; i < int(order.size()); ++i)
        reordered = reordered || order[i] != i;
    // Must precede rebuild, which moves the items out of FROM. With FROM b, a WHERE a.x = b.x(+)
    // the order is [1, 0], so SELECT * becomes b.*, a.* and the result columns keep their places.
    if (reordered)
        expandBareStar();
    rebuild(order);
}

void OuterJoinRewriter::classify(SqlExpr &&conjunct)
{
    const int t = markedTable(conjunct);
    if (t < 0) {
        m_remaining.push_back(std::move(conjunct));
        return;
    }
    removeMarks(conjunct);
    std::set<int> tables;
    collectTables(conjunct, tables);
    // The marked table is no dependency of its own; left in the set, it would wait for itself and
    // joinOrder would report a cycle.
    tables.erase(t);
    m_tables[t].optional = true;
    m_tables[t].dependsOn.insert(tables.begin(), tables.end());
    m_tables[t].conditions.push_back(std::move(conjunct));
}

// The one table whose columns the conjunct marks, or -1 when it marks none.
int OuterJoinRewriter::markedTable(const SqlExpr &conjunct) const
{
    std::vector<const SqlExpr *> marks;
    collectMarks(conjunct, false, false, marks);
    if (marks.empty())
        return -1;
    if (containsSubquery(conjunct))
        throw TranslationError(QStringLiteral("outer-join mark (+) in a condition with a subquery: %1")
                                   .arg(marks.front()->name.display()));
    std::set<int> tables;
    for (const SqlExpr *m : marks) {
        if (m->name.size() < 2)
            throw TranslationError(QStringLiteral("outer-join mark (+) on a column without a "
                                                  "table qualifier: %1")
                                       .arg(m->name.display()));
        const int t = tableOf(m->name);
        if (t < 0)
            throw TranslationError(QStringLiteral("outer-join mark (+) on a table that is not "
                                                  "in this FROM clause: %1")
                                       .arg(m->name.display()));
        tables.insert(t);
    }
    if (tables.size() > 1) {
        QStringList names;
        for (int t : tables)
            names << m_select.from[t].displayName();
        throw TranslationError(QStringLiteral("outer-join mark (+) on two tables in one "
                                              "condition: %1")
                                   .arg(names.join(QStringLiteral(", "))));
    }
    return *tables.begin();
}

void OuterJoinRewriter::collectMarks(const SqlExpr &e, bool underOr, bool underIn,
                                     std::vector<const SqlExpr *> &marks) const
{
    if (e.kind == SqlExpr::Kind::Column && e.outerJoin) {
        if (underOr)
            throw TranslationError(
                QStringLiteral("outer-join mark (+) in a condition under OR: %1").arg(e.name.display()));
        if (underIn)
            throw TranslationError(QStringLiteral("outer-join mark (+) in an IN condition: %1").arg(e.name.display()));
        marks.push_back(&e);
    }
    // The flags are passed by value and stay set for the whole subtree, so a mark at any depth
    // below an OR or IN throws, while siblings of that node are unaffected.
    underOr = underOr || e.kind == SqlExpr::Kind::Or;
    underIn = underIn || e.kind == SqlExpr::Kind::In;
    for (const SqlExpr &a : e.args)
        collectMarks(a, underOr, underIn, marks);
}

void OuterJoinRewriter::collectTables(const SqlExpr &e, std::set<int> &tables) const
{
    if (e.kind == SqlExpr::Kind::Column && e.name.size() > 1) {
        const int t = tableOf(e.name);
        if (t >= 0)
            tables.insert(t);
    }
    for (const SqlExpr &a : e.args)
        collectTables(a, tables);
}

int OuterJoinRewriter::tableOf(const SqlName &column) const
{
    const SqlName qualifier = column.left(column.size() - 1);
    for (int i = 0; i < int(m_select.from.size()); ++i) {
        if (m_select.from[i].isNamedBy(qualifier))
            return i;
    }
    return -1;
}

std::vector<int> OuterJoinRewriter::joinOrder()
{
    const int n = int(m_tables.size());
    std::vector<int> order;
    std::set<int> placed;
    for (int i = 0; i < n; ++i) {
        if (!m_tables[i].optional) {
            order.push_back(i);
            placed.insert(i);
        }
    }
    // Repeats until a pass places nothing. For FROM c, b, a WHERE a.x = b.x(+) AND b.y = c.y(+), a
    // is already placed; pass one skips c, which needs b, and places b; pass two places c, giving
    // [2, 1, 0]. std::includes needs sorted ranges, which std::set provides.
    for (bool progress = true; progress;) {
        progress = false;
        for (int i = 0; i < n; ++i) {
            if (placed.count(i) || !std::includes(placed.begin(), placed.end(), m_tables[i].dependsOn.begin(),
                                                  m_tables[i].dependsOn.end()))
                continue;
            // Reached when every table is marked: for FROM a WHERE a.x(+) = 1, a becomes the
            // starting table and its condition returns to the WHERE. Later tables find order
            // filled and are joined.
            if (order.empty()) {
                // Nothing to join to: the marks change nothing, the conditions filter.
                m_tables[i].optional = false;
                for (SqlExpr &c : m_tables[i].conditions)
                    m_remaining.push_back(std::move(c));
            }
            order.push_back(i);
            placed.insert(i);
            progress = true;
        }
    }
    // Each table left over waits for another unplaced one, as in a.x = b.x(+) AND b.y = a.y(+).
    // The names listed can include tables that merely depend on the cycle.
    if (int(order.size()) < n) {
        QStringList names;
        for (int i = 0; i < n; ++i) {
            if (!placed.count(i))
                names << m_select.from[i].displayName();
        }
        throw TranslationError(
            QStringLiteral("outer-join marks (+) form a cycle: %1").arg(names.join(QStringLiteral(", "))));
    }
    return order;
}

void OuterJoinRewriter::rebuild(const std::vector<int> &order)
{
    std::vector<SqlFromItem> from;
    for (int i : order) {
        SqlFromItem item = std::move(m_select.from[i]);
        if (m_tables[i].optional) {
            item.join = QStringLiteral("LEFT JOIN");
            // ON is never empty here, because classify sets optional and adds a condition
            // together.
            item.on = conjunction(std::move(m_tables[i].conditions));
        }
        from.push_back(std::move(item));
    }
    m_select.from = std::move(from);
    m_select.where = conjunction(std::move(m_remaining));
}

// A bare * lists the columns in FROM order; keep that order when the tables move.
void OuterJoinRewriter::expandBareStar()
{
    std::vector<SqlSelectItem> items;
    for (SqlSelectItem &item : m_select.items) {
        if (item.expr.kind != SqlExpr::Kind::Star || !item.expr.name.isEmpty()) {
            items.push_back(std::move(item));
            continue;
        }
        for (const SqlFromItem &from : m_select.from) {
            SqlSelectItem star;
            star.expr.kind = SqlExpr::Kind::Star;
            // The alias comes first because an aliased item answers only to its alias, not to its
            // table name.
            if (!from.alias.isEmpty()) {
                star.expr.name.parts << from.alias;
                star.expr.name.quoted.push_back(from.aliasQuoted);
            } else if (from.kind == SqlFromItem::Kind::Table) {
                star.expr.name = from.table;
            } else {
                throw TranslationError(QStringLiteral("SELECT * over outer-joined tables that "
                                                      "include a subquery without alias"));
            }
            items.push_back(std::move(star));
        }
    }
    m_select.items = std::move(items);
}

} // namespace kdb
