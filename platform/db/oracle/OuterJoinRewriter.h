#pragma once

#include "db/oracle/SqlAst.h"

#include <set>
#include <vector>

namespace kdb {

// Carries Oracle's outer-join marks (+) of one query block over to LEFT JOINs. The WHERE is
// split on its top-level ANDs; a conjunct whose marks all name one table T becomes part of
// T's ON condition. Tables no conjunct marks keep their FROM order; each marked table
// follows as LEFT JOIN once every table its conditions name is placed. Throws
// TranslationError for what Oracle refuses too: marks on two tables in one condition, a
// mark under OR or IN, a cycle.
class OuterJoinRewriter
{
public:
    explicit OuterJoinRewriter(SqlSelect &select) : m_select(select) {}
    void rewrite();

private:
    struct Table
    {
        bool optional = false;
        std::vector<SqlExpr> conditions;
        std::set<int> dependsOn;
    };

    void classify(SqlExpr &&conjunct);
    int markedTable(const SqlExpr &conjunct) const;
    void collectMarks(const SqlExpr &e, bool underOr, bool underIn, std::vector<const SqlExpr *> &marks) const;
    void collectTables(const SqlExpr &e, std::set<int> &tables) const;
    int tableOf(const SqlName &column) const;
    std::vector<int> joinOrder();
    void rebuild(const std::vector<int> &order);
    void expandBareStar();

    SqlSelect &m_select;
    std::vector<Table> m_tables;
    std::vector<SqlExpr> m_remaining;
};

} // namespace kdb
