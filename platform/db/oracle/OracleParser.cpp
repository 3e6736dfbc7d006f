/*
 * Turns a range of tokens into a statement tree by recursive descent: the parse methods share the
 * cursor m_pos and move it past what they have read. Expressions go down one method per binding
 * strength, from OR through AND, NOT, predicates, sums and products to signs and primaries. A
 * Failure means "not understood": select items, conditions and whole statements catch it, rewind
 * m_pos and keep the tokens raw, while a procedure call turns it into a TranslationError. A
 * TranslationError is not caught here and reaches the caller. Nesting guards share m_depth and
 * give their levels back while either exception unwinds.
 */
#include "db/oracle/OracleParser.h"

#include "db/DbError.h"

#include <QSet>

#include <optional>

namespace kdb {

namespace {

using Type = OracleToken::Type;

// Words that end an expression or an item: never taken as an alias or a name.
bool isReserved(const QString &word)
{
    // Upper case only, because Word tokens arrive upper-cased. FIRST, LAST and DATE are absent, so
    // they still work as column names or aliases.
    static const QSet<QString> words = {
        "SELECT",  "FROM",    "WHERE", "GROUP",  "HAVING",    "ORDER",  "BY",       "UNION",  "INTERSECT", "MINUS",
        "EXCEPT",  "CONNECT", "START", "ON",     "JOIN",      "LEFT",   "RIGHT",    "FULL",   "INNER",     "CROSS",
        "NATURAL", "OUTER",   "USING", "AND",    "OR",        "NOT",    "IS",       "IN",     "LIKE",      "BETWEEN",
        "THEN",    "ELSE",    "END",   "WHEN",   "AS",        "INTO",   "VALUES",   "SET",    "FOR",       "WITH",
        "ASC",     "DESC",    "NULLS", "ESCAPE", "RETURNING", "CASE",   "DISTINCT", "UNIQUE", "ALL",       "EXISTS",
        "NULL",    "PRIOR",   "ANY",   "SOME",   "INSERT",    "UPDATE", "DELETE",   "BEGIN",  "DECLARE"};
    return words.contains(word);
}

// Words after which a raw (not understood) piece of text stops.
bool endsRawPiece(const QString &word)
{
    // AND and OR are absent, so a raw condition keeps all its operands in one piece. parseRaw
    // tests these words only outside parentheses.
    static const QSet<QString> words = {"FROM",   "WHERE",   "GROUP", "HAVING", "ORDER",  "UNION", "INTERSECT", "MINUS",
                                        "EXCEPT", "CONNECT", "START", "INTO",   "VALUES", "SET",   "RETURNING", "FOR"};
    return words.contains(word);
}

bool isComparison(const OracleToken &t)
{
    // Each operator is one token, so "<=" is compared whole and never seen as "<" followed by "=".
    static const QSet<QString> ops = {"=", "<>", "!=", "^=", "~=", "<", ">", "<=", ">="};
    return t.type == Type::Symbol && ops.contains(t.text);
}

} // namespace

// One or more levels of nesting, given back when the construct has been read.
class OracleParser::Nesting
{
public:
    explicit Nesting(OracleParser &parser) : m_parser(parser) { enter(); }
    // Runs on a Failure too, so the raw fallback goes on with the depth that held before the
    // failed attempt.
    ~Nesting() { m_parser.m_depth -= m_levels; }
    Nesting(const Nesting &) = delete;
    Nesting &operator=(const Nesting &) = delete;

    void enter()
    {
        // Counted before the check: when a later enter() on a living guard throws, the destructor
        // still gives this level back too.
        ++m_levels;
        if (++m_parser.m_depth > MaxDepth)
            throw TranslationError(QStringLiteral("statement nested deeper than %1 levels (parentheses, NOT, "
                                                  "function calls or a chain of operators)")
                                       .arg(MaxDepth));
    }

private:
    OracleParser &m_parser;
    // Levels this guard holds; more than one only for an operator chain.
    int m_levels = 0;
};

// The token vector is held by reference and must outlive the parser. The range is half-open: the
// token at end is not read.
OracleParser::OracleParser(const std::vector<OracleToken> &tokens, int begin, int end)
    : m_tokens(tokens), m_pos(begin), m_end(end)
{
}

// ---- tokens ---------------------------------------------------------------------------

const OracleToken *OracleParser::peek(int ahead) const
{
    // The limit is the end of the range, not of the vector, so looking ahead never sees tokens
    // that follow this statement.
    const int i = m_pos + ahead;
    return i < m_end ? &m_tokens[i] : nullptr;
}

// A quoted name never matches, even when it is spelled like a keyword, because isWord() also
// checks the token type.
bool OracleParser::atWord(const char *upper, int ahead) const
{
    const OracleToken *t = peek(ahead);
    return t && t->isWord(QLatin1String(upper));
}

bool OracleParser::atSymbol(const char *s, int ahead) const
{
    const OracleToken *t = peek(ahead);
    return t && t->isSymbol(QLatin1String(s));
}

// Moves only on a match. Callers that accept one of several words read back which one it was from
// m_tokens[m_pos - 1].
bool OracleParser::acceptWord(const char *upper)
{
    if (!atWord(upper))
        return false;
    ++m_pos;
    return true;
}

bool OracleParser::acceptSymbol(const char *s)
{
    if (!atSymbol(s))
        return false;
    ++m_pos;
    return true;
}

void OracleParser::expectWord(const char *upper)
{
    if (!acceptWord(upper))
        fail();
}

void OracleParser::expectSymbol(const char *s)
{
    if (!acceptSymbol(s))
        fail();
}

void OracleParser::fail() const
{
    // Carries no position: each catcher has saved its own start index and rewinds to it.
    throw Failure{};
}

// The end is the cursor at the time of the call. A node made before its operands are read must
// have endToken set again afterwards.
SqlExpr OracleParser::node(SqlExpr::Kind kind, int first) const
{
    SqlExpr e;
    e.kind = kind;
    e.firstToken = first;
    e.endToken = m_pos;
    return e;
}

bool OracleParser::startsQuery() const
{
    // Looks past any number of opening parentheses without consuming them, so "((SELECT" counts as
    // a query and parseQuery() reads the parentheses itself.
    int i = 0;
    while (atSymbol("(", i))
        ++i;
    return atWord("SELECT", i);
}

bool OracleParser::atAliasWord() const
{
    const OracleToken *t = peek();
    if (!t)
        return false;
    // A quoted name is accepted whatever its spelling; the reserved list applies to unquoted words
    // only.
    return t->type == Type::QuotedName || (t->type == Type::Word && !isReserved(t->text));
}

bool OracleParser::atClauseEnd() const
{
    // Tells whether an item or condition was read completely. The end of the range counts as an
    // end too, and nothing is consumed.
    const OracleToken *t = peek();
    if (!t || t->isSymbol(QLatin1String(")")) || t->isSymbol(QLatin1String(";")) || t->isSymbol(QLatin1String(",")))
        return true;
    return t->type == Type::Word && (endsRawPiece(t->text) || t->text == u"THEN");
}

// ---- statements -----------------------------------------------------------------------

SqlStatement OracleParser::parseStatement()
{
    const int start = m_pos;
    try {
        SqlStatement st = parseStructuredStatement();
        // Leftover tokens make the whole statement raw. In "SELECT a FROM t FOR UPDATE" the query
        // ends before FOR, so the parsed part is dropped and the Raw statement covers all the
        // tokens.
        if (!atEnd())
            fail();
        return st;
    } catch (const Failure &) {
        m_pos = start;
        SqlStatement st;
        st.kind = SqlStatement::Kind::Raw;
        st.firstToken = start;
        st.endToken = m_end;
        m_pos = m_end;
        return st;
    }
}

SqlStatement OracleParser::parseStructuredStatement()
{
    // Tested first because a query may open with parentheses; the other statements are known by
    // their first word.
    if (startsQuery()) {
        SqlStatement st;
        st.kind = SqlStatement::Kind::Query;
        st.query = parseQuery();
        return st;
    }
    if (atWord("INSERT"))
        return parseInsert();
    if (atWord("UPDATE"))
        return parseUpdate();
    if (atWord("DELETE"))
        return parseDelete();
    // Any other opening word, WITH for instance, ends here and leaves parseStatement() with a Raw
    // statement.
    fail();
}

SqlStatement OracleParser::parseProcedureCall()
{
    const int first = m_pos;
    try {
        const OracleToken *t = peek();
        // parseName() takes any word, so reserved ones are turned away here; otherwise a leading
        // SELECT would pass for a procedure name.
        if (!t || (t->type != Type::Word && t->type != Type::QuotedName) ||
            (t->type == Type::Word && isReserved(t->text)))
            fail();
        SqlExpr call = node(SqlExpr::Kind::Call, first);
        call.name = parseName();
        // The parentheses are optional: a bare "pkg.run" is a call without arguments.
        if (atSymbol("("))
            parseCallArguments(call);
        call.endToken = m_pos;
        if (!atEnd())
            fail();
        SqlStatement st;
        st.kind = SqlStatement::Kind::Call;
        // The call travels as the single element of values.
        st.values.push_back(std::move(call));
        return st;
    } catch (const Failure &) {
        throw TranslationError(QStringLiteral("statement inside a BEGIN … END block that is "
                                              "not a procedure call or DML: %1")
                                   .arg(m_tokens[first].text));
    }
}

// Shared by INSERT, UPDATE, DELETE and plain tables in FROM. AS is not accepted before the alias,
// and since it is reserved it is not taken as the alias either.
SqlFromItem OracleParser::parseTarget()
{
    SqlFromItem target;
    target.table = parseName();
    if (atSymbol("@"))
        throw TranslationError(QStringLiteral("database link @ in %1").arg(target.table.display()));
    parseAlias(&target.alias, &target.aliasQuoted, false);
    return target;
}

SqlStatement OracleParser::parseInsert()
{
    SqlStatement st;
    st.kind = SqlStatement::Kind::Insert;
    expectWord("INSERT");
    expectWord("INTO");
    st.target = parseTarget();
    // A parenthesis may open a column list or the source query. In "INSERT INTO t (SELECT …" it is
    // left in place for parseQuery().
    if (atSymbol("(") && !startsQuery()) {
        expectSymbol("(");
        do {
            st.columns.push_back(parseName());
        } while (acceptSymbol(","));
        expectSymbol(")");
    }
    // VALUES is reserved, so parseTarget() has not swallowed it as an alias of the table.
    if (acceptWord("VALUES")) {
        expectSymbol("(");
        st.values = parseExprList();
        expectSymbol(")");
    } else {
        st.query = parseQuery();
    }
    return st;
}

SqlStatement OracleParser::parseUpdate()
{
    SqlStatement st;
    st.kind = SqlStatement::Kind::Update;
    expectWord("UPDATE");
    st.target = parseTarget();
    expectWord("SET");
    // An assignment has no raw fallback of its own: one whose value does not parse makes the whole
    // UPDATE raw.
    do {
        st.assignments.push_back(parseAssignment());
    } while (acceptSymbol(","));
    if (acceptWord("WHERE"))
        st.where = parseCondition();
    return st;
}

SqlAssignment OracleParser::parseAssignment()
{
    SqlAssignment a;
    // The form "(a, b) = (SELECT …)" fills several columns from one value, which
    // parseParenthesized() then returns as a Subquery.
    if (acceptSymbol("(")) {
        do {
            a.columns.push_back(parseName());
        } while (acceptSymbol(","));
        expectSymbol(")");
    } else {
        a.columns.push_back(parseName());
    }
    expectSymbol("=");
    a.value = parseExpr();
    return a;
}

SqlStatement OracleParser::parseDelete()
{
    SqlStatement st;
    st.kind = SqlStatement::Kind::Delete;
    expectWord("DELETE");
    // FROM is optional after DELETE, so the result is not checked.
    acceptWord("FROM");
    st.target = parseTarget();
    if (acceptWord("WHERE"))
        st.where = parseCondition();
    return st;
}

// ---- queries --------------------------------------------------------------------------

std::shared_ptr<SqlQuery> OracleParser::parseQuery()
{
    const Nesting nesting(*this);
    auto q = std::make_shared<SqlQuery>();
    // The terms stay in a flat list in source order, with no precedence among the operators.
    // setOperators[i] stands between terms[i] and terms[i + 1], so it is always one shorter than
    // terms.
    q->terms.push_back(parseQueryTerm());
    while (true) {
        QString op;
        if (acceptWord("UNION"))
            op = acceptWord("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION");
        else if (acceptWord("INTERSECT"))
            op = QStringLiteral("INTERSECT");
        else if (acceptWord("MINUS") || acceptWord("EXCEPT"))
            op = QStringLiteral("EXCEPT");
        else
            break;
        q->setOperators << op;
        q->terms.push_back(parseQueryTerm());
    }
    // This ORDER BY sorts the result of all the terms together, since parseSelect() stops before
    // it. A parenthesized term can have its own, read by the nested parseQuery().
    if (atWord("ORDER") && atWord("BY", 1)) {
        m_pos += 2;
        parseOrderBy(q->orderBy);
    }
    return q;
}

SqlQueryTerm OracleParser::parseQueryTerm()
{
    SqlQueryTerm term;
    if (acceptSymbol("(")) {
        term.nested = parseQuery();
        expectSymbol(")");
    } else {
        term.select = parseSelect();
    }
    return term;
}

std::shared_ptr<SqlSelect> OracleParser::parseSelect()
{
    auto s = std::make_shared<SqlSelect>();
    expectWord("SELECT");
    // UNIQUE is treated as DISTINCT. ALL is the default, so it is consumed and leaves no trace in
    // the tree.
    if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
        s->distinct = true;
    else
        acceptWord("ALL");
    do {
        s->items.push_back(parseSelectItem());
    } while (acceptSymbol(","));
    // INTO is reserved and ends a raw piece, so the last item always stops before it. Throwing
    // TranslationError keeps the statement from slipping through as raw text.
    if (atWord("INTO"))
        throw TranslationError(QStringLiteral("SELECT … INTO"));
    if (acceptWord("FROM"))
        parseFrom(*s);
    parseSelectTail(*s);
    return s;
}

void OracleParser::parseSelectTail(SqlSelect &s)
{
    // The clauses are taken in this order only; one out of place stays unread and makes an
    // enclosing check fail.
    if (acceptWord("WHERE"))
        s.where = parseCondition();
    // CONNECT and START also end a condition, so they are seen here with or without a WHERE before
    // them.
    if (atWord("CONNECT") || atWord("START"))
        throw TranslationError(QStringLiteral("hierarchical query (CONNECT BY)"));
    if (atWord("GROUP") && atWord("BY", 1)) {
        m_pos += 2;
        s.groupBy = parseExprList();
    }
    if (acceptWord("HAVING"))
        s.having = parseCondition();
}

SqlSelectItem OracleParser::parseSelectItem()
{
    const int first = m_pos;
    SqlSelectItem item;
    // A lone star takes no alias and skips the fallback. The form "t.*" comes out of parseExpr()
    // as a Star as well.
    if (acceptSymbol("*")) {
        item.expr = node(SqlExpr::Kind::Star, first);
        return item;
    }
    try {
        item.expr = parseExpr();
        if (item.expr.kind != SqlExpr::Kind::Star)
            parseAlias(&item.alias, &item.aliasQuoted, true);
        // Catches syntax that only began like a known expression. In "COUNT(*) OVER (PARTITION BY
        // x) c" the call is read and OVER taken as its alias; the parenthesis that follows fails
        // here, and the item is read again as raw.
        if (!atClauseEnd())
            fail();
    } catch (const Failure &) {
        m_pos = first;
        // The attempt may have filled the expression and a wrong alias, so the item starts afresh.
        // A real alias then stays inside the raw tokens.
        item = SqlSelectItem();
        item.expr = parseRaw();
    }
    return item;
}

void OracleParser::parseAlias(QString *alias, bool *quoted, bool allowAs)
{
    const bool hadAs = allowAs && acceptWord("AS");
    // Without a name the outputs are left untouched, which is fine for an optional alias, but
    // after AS a name is required.
    if (!atAliasWord()) {
        if (hadAs)
            fail();
        return;
    }
    const OracleToken &t = m_tokens[m_pos++];
    *alias = t.text;
    *quoted = t.type == Type::QuotedName;
}

void OracleParser::parseFrom(SqlSelect &s)
{
    s.from.push_back(parseFromItem());
    // The items form one flat list. A join keyword is stored on the item to its right, and an item
    // after a comma gets none.
    while (true) {
        if (acceptSymbol(",")) {
            s.from.push_back(parseFromItem());
            continue;
        }
        const QString join = parseJoinKeyword();
        if (join.isEmpty())
            break;
        SqlFromItem item = parseFromItem();
        item.join = join;
        parseJoinCondition(item);
        s.from.push_back(std::move(item));
    }
}

SqlFromItem OracleParser::parseFromItem()
{
    SqlFromItem item;
    // Parentheses in FROM hold a query only; a parenthesized join such as "(a JOIN b ON …)" fails
    // in parseQuery().
    if (acceptSymbol("(")) {
        item.kind = SqlFromItem::Kind::Derived;
        item.query = parseQuery();
        expectSymbol(")");
        parseAlias(&item.alias, &item.aliasQuoted, false);
        return item;
    }
    const OracleToken *t = peek();
    // Needed because parseName() would accept a keyword as a table name; tokens that are no name
    // at all fail there.
    if (!t || (t->type == Type::Word && isReserved(t->text)))
        fail();
    return parseTarget();
}

QString OracleParser::parseJoinKeyword()
{
    const int start = m_pos;
    QString kind;
    if (acceptWord("NATURAL"))
        kind = QStringLiteral("NATURAL ");
    if (acceptWord("LEFT") || acceptWord("RIGHT") || acceptWord("FULL")) {
        // Read back before OUTER is consumed, which would shift the index. OUTER is dropped: "LEFT
        // OUTER JOIN" gives "LEFT JOIN".
        kind += m_tokens[m_pos - 1].text + u' ';
        acceptWord("OUTER");
    } else if (acceptWord("INNER") || acceptWord("CROSS")) {
        kind += m_tokens[m_pos - 1].text + u' ';
    }
    if (!acceptWord("JOIN")) {
        // Words such as LEFT without a JOIN after them are handed back unread; the empty result
        // tells parseFrom() that the list has ended.
        m_pos = start;
        return QString();
    }
    return kind + QStringLiteral("JOIN");
}

void OracleParser::parseJoinCondition(SqlFromItem &item)
{
    // Neither clause is required, as CROSS and NATURAL joins have none.
    if (acceptWord("ON")) {
        item.on = parseCondition();
    } else if (acceptWord("USING")) {
        expectSymbol("(");
        do {
            // Only the last part of the name is kept, so "t.id" gives "id". parseName() returns at
            // least one part, so last() is valid.
            item.usingColumns << parseName().parts.last();
        } while (acceptSymbol(","));
        expectSymbol(")");
    }
}

void OracleParser::parseOrderBy(std::vector<SqlOrderItem> &items)
{
    do {
        SqlOrderItem item;
        item.expr = parseExpr();
        if (acceptWord("ASC") || acceptWord("DESC"))
            item.direction = m_tokens[m_pos - 1].text;
        // NULLS must be followed by FIRST or LAST. Neither is reserved, so they are matched here
        // by their spelling alone.
        if (acceptWord("NULLS")) {
            if (!acceptWord("FIRST") && !acceptWord("LAST"))
                fail();
            item.nulls = m_tokens[m_pos - 1].text;
        }
        items.push_back(std::move(item));
    } while (acceptSymbol(","));
}

// Reads at least one expression: an empty list fails in parsePrimary(), so a caller that allows
// "()" must test for it first.
std::vector<SqlExpr> OracleParser::parseExprList()
{
    std::vector<SqlExpr> list;
    do {
        list.push_back(parseExpr());
    } while (acceptSymbol(","));
    return list;
}

// ---- expressions ----------------------------------------------------------------------

// A condition of WHERE, HAVING or ON; what does not parse is kept as raw tokens.
SqlExpr OracleParser::parseCondition()
{
    const int first = m_pos;
    try {
        SqlExpr e = parseExpr();
        // The join words are needed for ON conditions, which another join may follow. Anything
        // else left over, as in "x MEMBER OF y" where x alone was read, sends the whole condition
        // to parseRaw().
        if (!atClauseEnd() && !atWord("ORDER") && !atWord("GROUP") && !atWord("HAVING") && !atWord("JOIN") &&
            !atWord("LEFT") && !atWord("RIGHT") && !atWord("FULL") && !atWord("INNER") && !atWord("CROSS") &&
            !atWord("NATURAL"))
            fail();
        return e;
    } catch (const Failure &) {
        m_pos = first;
        return parseRaw();
    }
}

SqlExpr OracleParser::parseRaw()
{
    const int first = m_pos;
    int depth = 0;
    while (!atEnd()) {
        const OracleToken &t = m_tokens[m_pos];
        if (t.isSymbol(QLatin1String("(")))
            ++depth;
        else if (t.isSymbol(QLatin1String(")")) && depth-- == 0)
            break; // NOLINT(bugprone-branch-clone): this test also counts the depth down
        else if (depth == 0 && (t.isSymbol(QLatin1String(",")) || t.isSymbol(QLatin1String(";")) ||
                                (t.type == Type::Word && endsRawPiece(t.text))))
            break;
        ++m_pos;
    }
    // A Raw node never comes back empty; with nothing to keep, the enclosing construct fails
    // instead.
    if (m_pos == first)
        fail();
    return node(SqlExpr::Kind::Raw, first);
}

SqlExpr OracleParser::parseExpr()
{
    // Every parenthesized or listed expression comes back through here, so this guard bounds that
    // recursion.
    const Nesting nesting(*this);
    const int first = m_pos;
    SqlExpr e = parseAnd();
    // A single operand is returned as it is. "a OR b OR c" becomes one Or node with three args, so
    // a long OR list does not deepen the tree.
    if (!atWord("OR"))
        return e;
    SqlExpr o = node(SqlExpr::Kind::Or, first);
    o.args.push_back(std::move(e));
    while (acceptWord("OR"))
        o.args.push_back(parseAnd());
    o.endToken = m_pos;
    return o;
}

SqlExpr OracleParser::parseAnd()
{
    const int first = m_pos;
    SqlExpr e = parseNot();
    if (!atWord("AND"))
        return e;
    SqlExpr a = node(SqlExpr::Kind::And, first);
    a.args.push_back(std::move(e));
    // The AND of a BETWEEN does not show up here, because parseMatchTail() has already consumed
    // it.
    while (acceptWord("AND"))
        a.args.push_back(parseNot());
    a.endToken = m_pos;
    return a;
}

SqlExpr OracleParser::parseNot()
{
    const int first = m_pos;
    if (!acceptWord("NOT"))
        return parsePredicate();
    // NOT recurses without passing through parseExpr(), so it needs a level of its own. It binds
    // looser than a comparison: "NOT a = 1" negates the whole "a = 1".
    const Nesting nesting(*this);
    SqlExpr inner = parseNot();
    SqlExpr n = node(SqlExpr::Kind::Not, first);
    n.args.push_back(std::move(inner));
    return n;
}

SqlExpr OracleParser::parsePredicate()
{
    const int first = m_pos;
    // NOT EXISTS therefore becomes a Not node around this one, unlike NOT IN or NOT LIKE, which
    // set negated.
    if (acceptWord("EXISTS")) {
        expectSymbol("(");
        SqlExpr e;
        e.kind = SqlExpr::Kind::Exists;
        e.query = parseQuery();
        expectSymbol(")");
        e.firstToken = first;
        e.endToken = m_pos;
        return e;
    }
    SqlExpr left = parseAdditive();
    // At most one tail is read, so "a = b = c" leaves "= c" to the caller's end check. The tail
    // sets the start of the new node, and the end is set here.
    if (parsePredicateTail(left, first))
        left.endToken = m_pos;
    return left;
}

// Comparison, IS NULL, LIKE, BETWEEN or IN after the left operand; false when none.
bool OracleParser::parsePredicateTail(SqlExpr &left, int first)
{
    const OracleToken *t = peek();
    if (!t)
        return false;
    SqlExpr e;
    e.firstToken = first;
    if (isComparison(*t)) {
        ++m_pos;
        e.kind = SqlExpr::Kind::Binary;
        e.text = t->text;
        e.args.push_back(std::move(left));
        // ANY, SOME and ALL are reserved and fail as operands, so a condition like "a = ANY (…)"
        // ends up raw.
        e.args.push_back(parseAdditive());
    } else if (acceptWord("IS")) {
        e.kind = SqlExpr::Kind::IsNull;
        e.negated = acceptWord("NOT");
        expectWord("NULL");
        e.args.push_back(std::move(left));
    } else {
        // NOT is consumed only when the word after it proves that it belongs to this predicate.
        e.negated = atWord("NOT") && (atWord("LIKE", 1) || atWord("BETWEEN", 1) || atWord("IN", 1));
        if (e.negated)
            ++m_pos;
        else if (!atWord("LIKE") && !atWord("BETWEEN") && !atWord("IN"))
            return false;
        // The left operand is moved only once a predicate is certain; a false return must leave it
        // intact, as parsePredicate() then returns it.
        e.args.push_back(std::move(left));
        parseMatchTail(e);
    }
    left = std::move(e);
    return true;
}

// LIKE pattern [ESCAPE c], BETWEEN low AND high, IN (list or query).
void OracleParser::parseMatchTail(SqlExpr &e)
{
    if (acceptWord("LIKE")) {
        e.kind = SqlExpr::Kind::Like;
        // The args keep source order after the tested value: pattern and optional escape for LIKE,
        // low and high for BETWEEN, the listed values for IN. An IN with a subquery holds it in
        // query and has the tested value as its only arg.
        e.args.push_back(parseAdditive());
        if (acceptWord("ESCAPE"))
            e.args.push_back(parseAdditive());
    } else if (acceptWord("BETWEEN")) {
        e.kind = SqlExpr::Kind::Between;
        // The bounds are read below the level of AND, so in "a BETWEEN 1 AND 2 AND b = 3" the
        // first AND splits the bounds and the second goes back to parseAnd().
        e.args.push_back(parseAdditive());
        expectWord("AND");
        e.args.push_back(parseAdditive());
    } else {
        expectWord("IN");
        e.kind = SqlExpr::Kind::In;
        expectSymbol("(");
        if (startsQuery()) {
            e.query = parseQuery();
        } else {
            for (SqlExpr &x : parseExprList())
                e.args.push_back(std::move(x));
        }
        expectSymbol(")");
    }
}

SqlExpr OracleParser::parseAdditive()
{
    const int first = m_pos;
    SqlExpr left = parseMultiplicative();
    // Each operator wraps what came before, so "a - b - c" becomes (a - b) - c and the tree
    // deepens although this loop does not recurse. The levels are held until return. In the WHERE
    // of a plain SELECT, query and expression take 2 of the 200, so 198 operators on simple
    // operands fit and the next one throws.
    std::optional<Nesting> chain;
    while (atSymbol("+") || atSymbol("-") || atSymbol("||")) {
        // The first operator creates the guard and later ones add to it, so an operand without an
        // operator costs no level.
        chain ? chain->enter() : void(chain.emplace(*this));
        SqlExpr b = node(SqlExpr::Kind::Binary, first);
        b.text = m_tokens[m_pos++].text;
        b.args.push_back(std::move(left));
        b.args.push_back(parseMultiplicative());
        b.endToken = m_pos;
        left = std::move(b);
    }
    return left;
}

SqlExpr OracleParser::parseMultiplicative()
{
    const int first = m_pos;
    SqlExpr left = parseUnary();
    // Counted on top of any chain parseAdditive() is holding, since a product is a subtree of the
    // sum.
    std::optional<Nesting> chain;
    while (atSymbol("*") || atSymbol("/")) {
        chain ? chain->enter() : void(chain.emplace(*this));
        SqlExpr b = node(SqlExpr::Kind::Binary, first);
        b.text = m_tokens[m_pos++].text;
        b.args.push_back(std::move(left));
        b.args.push_back(parseUnary());
        b.endToken = m_pos;
        left = std::move(b);
    }
    return left;
}

SqlExpr OracleParser::parseUnary()
{
    const int first = m_pos;
    // A sign binds tighter than a product: "-a * b" is (-a) * b. "-1" stays a Unary around a
    // Number, not a negative literal.
    if (atSymbol("-") || atSymbol("+")) {
        const Nesting nesting(*this);
        const QString op = m_tokens[m_pos++].text;
        SqlExpr inner = parseUnary();
        SqlExpr u = node(SqlExpr::Kind::Unary, first);
        u.text = op;
        u.args.push_back(std::move(inner));
        return u;
    }
    // A TranslationError is not caught by the raw fallback of the condition around it, so PRIOR in
    // operand position rejects the statement.
    if (atWord("PRIOR"))
        throw TranslationError(QStringLiteral("hierarchical query (PRIOR)"));
    return parsePrimary();
}

SqlExpr OracleParser::parsePrimary()
{
    const int first = m_pos;
    const OracleToken *t = peek();
    if (!t)
        fail();
    switch (t->type) {
    case Type::Number:
    case Type::String:
    case Type::Bind: {
        ++m_pos;
        SqlExpr e = node(t->type == Type::Number   ? SqlExpr::Kind::Number
                         : t->type == Type::String ? SqlExpr::Kind::Text
                                                   : SqlExpr::Kind::Bind,
                         first);
        e.text = t->text;
        return e;
    }
    case Type::QuotedName: return parseNameExpr();
    case Type::Symbol:
        if (t->isSymbol(QLatin1String("(")))
            return parseParenthesized();
        fail();
    case Type::OuterJoinMark: fail();
    case Type::Word: break;
    }
    // NULL and CASE are on the reserved list, so both must be tested before the check below
    // rejects them.
    if (acceptWord("NULL"))
        return node(SqlExpr::Kind::Null, first);
    if (atWord("CASE"))
        return parseCase();
    // Only a following text literal makes this a date literal; otherwise DATE and TIMESTAMP are
    // read as ordinary names.
    if ((atWord("DATE") || atWord("TIMESTAMP")) && peek(1) && peek(1)->type == Type::String)
        return parseDateLiteral();
    if (isReserved(t->text))
        fail();
    return parseNameExpr();
}

// DATE '2024-01-31' and TIMESTAMP '…' read as TO_DATE with the ISO mask.
SqlExpr OracleParser::parseDateLiteral()
{
    const int first = m_pos;
    const bool date = atWord("DATE");
    SqlExpr value;
    value.kind = SqlExpr::Kind::Text;
    value.text = peek(1)->text;
    // Both tokens are passed before the Call node is made, so its range covers the keyword and the
    // literal. The two arguments get no range of their own.
    m_pos += 2;
    SqlExpr mask = value;
    mask.text = date ? QStringLiteral("YYYY-MM-DD") : QStringLiteral("YYYY-MM-DD HH24:MI:SS");
    SqlExpr call = node(SqlExpr::Kind::Call, first);
    call.name.parts << QStringLiteral("TO_DATE");
    call.name.quoted.push_back(false);
    call.args = {value, mask};
    return call;
}

SqlExpr OracleParser::parseParenthesized()
{
    const int first = m_pos;
    expectSymbol("(");
    if (startsQuery()) {
        SqlExpr e;
        e.kind = SqlExpr::Kind::Subquery;
        e.query = parseQuery();
        expectSymbol(")");
        e.firstToken = first;
        e.endToken = m_pos;
        return e;
    }
    std::vector<SqlExpr> list = parseExprList();
    expectSymbol(")");
    // One expression becomes a Paren node, which keeps the parentheses visible in the tree.
    // Several, as in "(a, b)", become a List.
    SqlExpr e = node(list.size() == 1 ? SqlExpr::Kind::Paren : SqlExpr::Kind::List, first);
    e.args = std::move(list);
    return e;
}

SqlExpr OracleParser::parseCase()
{
    const int first = m_pos;
    expectWord("CASE");
    SqlExpr c;
    c.kind = SqlExpr::Kind::Case;
    // The args are flat: operand if any, then WHEN and THEN in pairs, then ELSE if any. "CASE x
    // WHEN 1 THEN 'a' ELSE 'b' END" gives x, 1, 'a', 'b', and only the two flags tell which ends
    // are not pairs.
    if (!atWord("WHEN")) {
        c.hasOperand = true;
        c.args.push_back(parseExpr());
    }
    while (acceptWord("WHEN")) {
        c.args.push_back(parseExpr());
        expectWord("THEN");
        c.args.push_back(parseExpr());
    }
    if (acceptWord("ELSE")) {
        c.hasElse = true;
        c.args.push_back(parseExpr());
    }
    expectWord("END");
    c.firstToken = first;
    c.endToken = m_pos;
    return c;
}

SqlExpr OracleParser::parseNameExpr()
{
    const int first = m_pos;
    SqlName name = parseName();
    // parseName() stops before a dot that no name follows, which leaves ".*" to be recognized
    // here.
    if (atSymbol(".") && atSymbol("*", 1)) {
        m_pos += 2;
        SqlExpr star = node(SqlExpr::Kind::Star, first);
        star.name = std::move(name);
        return star;
    }
    if (atSymbol("(")) {
        SqlExpr call = node(SqlExpr::Kind::Call, first);
        call.name = std::move(name);
        parseCallArguments(call);
        call.endToken = m_pos;
        return call;
    }
    SqlExpr column = node(SqlExpr::Kind::Column, first);
    column.name = std::move(name);
    // The mark is accepted after a column only. The node was made before it was read, so its end
    // has to be moved past it.
    if (peek() && peek()->type == Type::OuterJoinMark) {
        ++m_pos;
        column.outerJoin = true;
        column.endToken = m_pos;
    }
    return column;
}

void OracleParser::parseCallArguments(SqlExpr &call)
{
    // One level for the call and one for each argument's parseExpr(): every call nested inside
    // another costs two.
    const Nesting nesting(*this);
    expectSymbol("(");
    if (acceptSymbol(")"))
        return;
    if (atSymbol("*") && atSymbol(")", 1)) {
        call.args.push_back(node(SqlExpr::Kind::Star, m_pos));
        m_pos += 2;
        // The cursor now stands behind the closing parenthesis, so one less is the end of the star
        // itself.
        call.args.back().endToken = m_pos - 1;
        return;
    }
    if (acceptWord("DISTINCT"))
        call.distinct = true;
    else
        acceptWord("ALL");
    call.args = parseExprList();
    // Special argument syntax fails here: "EXTRACT(YEAR FROM d)" stops at FROM and "p => 1" at the
    // arrow. The enclosing fallback then decides, and for a procedure call that is a
    // TranslationError.
    expectSymbol(")");
}

SqlName OracleParser::parseName()
{
    // parts and quoted grow together, one entry per part. Reserved words are not refused, so
    // callers that care check them beforehand.
    SqlName name;
    while (true) {
        const OracleToken *t = peek();
        if (!t || (t->type != Type::Word && t->type != Type::QuotedName))
            fail();
        name.parts << t->text;
        name.quoted.push_back(t->type == Type::QuotedName);
        ++m_pos;
        // The cursor may now stand on a dot, so this is the token behind it. The dot is consumed
        // only when another name part follows.
        const OracleToken *next = peek(1);
        if (!atSymbol(".") || !next || (next->type != Type::Word && next->type != Type::QuotedName))
            return name;
        ++m_pos;
    }
}

} // namespace kdb
