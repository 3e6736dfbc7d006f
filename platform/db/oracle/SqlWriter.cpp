#include "db/oracle/SqlWriter.h"

#include "db/DbError.h"
#include "db/sqlite/OracleNls.h"
#include "db/oracle/OuterJoinRewriter.h"
#include "db/oracle/RowId.h"

#include <algorithm>

namespace kdb {

namespace {

using Kind = SqlExpr::Kind;

bool isComparisonOperator(const QString &op)
{
    return op == u"=" || op == u"<>" || op == u"!=" || op == u"^=" || op == u"~=" || op == u"<" || op == u">" ||
           op == u"<=" || op == u">=";
}

// Binding strength as the targets see it; an operand weaker than its place is parenthesized.
int level(const SqlExpr &e)
{
    switch (e.kind) {
    case Kind::Or: return 1;
    case Kind::And: return 2;
    case Kind::Not: return 3;
    case Kind::IsNull:
    case Kind::Like:
    case Kind::Between:
    case Kind::In: return 4;
    case Kind::Unary: return 8;
    case Kind::Binary:
        if (isComparisonOperator(e.text))
            return 4;
        if (e.text == u"+" || e.text == u"-")
            return 6;
        if (e.text == u"*")
            return 7;
        return 9; // "||" and "/" are written as a call or in parentheses
    default: return 9;
    }
}

bool isTextLiteral(const SqlExpr &e)
{
    return e.kind == Kind::Text && !e.text.isEmpty();
}

// Whether Oracle would convert a text literal to this type to compare it.
bool convertsText(const SqlType &type)
{
    return !type.is(SqlType::Kind::Text) && !type.is(SqlType::Kind::Bind);
}

bool isPlainFunction(const SqlExpr &e, const char *upper)
{
    return e.kind == Kind::Call && e.name.isPlainWord(QLatin1String(upper));
}

bool isDateExpr(const SqlExpr &e);

bool anyDate(const std::vector<SqlExpr> &args, size_t from, size_t step)
{
    for (size_t i = from; i < args.size(); i += step) {
        if (isDateExpr(args[i]))
            return true;
    }
    return false;
}

// Whether an expression certainly yields a date (so that it is typed and shown as one).
bool isDateExpr(const SqlExpr &e)
{
    switch (e.kind) {
    case Kind::Column: return e.name.isPlainWord(QLatin1String("SYSDATE"));
    case Kind::Paren: return isDateExpr(e.args.front());
    case Kind::Case: return anyDate(e.args, e.hasOperand ? 2 : 1, 2) || (e.hasElse && isDateExpr(e.args.back()));
    case Kind::Binary:
        if (e.text == u"+")
            return isDateExpr(e.args[0]) || isDateExpr(e.args[1]);
        if (e.text == u"-")
            return isDateExpr(e.args[0]) && !isDateExpr(e.args[1]);
        return false;
    case Kind::Call: break;
    default: return false;
    }
    if (isPlainFunction(e, "TO_DATE"))
        return true;
    if (e.args.empty())
        return false;
    if (isPlainFunction(e, "TRUNC") || isPlainFunction(e, "ROUND"))
        return isDateExpr(e.args[0]) || (e.args.size() == 2 && e.args[1].kind == Kind::Text);
    if (isPlainFunction(e, "NVL") || isPlainFunction(e, "COALESCE") || isPlainFunction(e, "GREATEST") ||
        isPlainFunction(e, "LEAST"))
        return anyDate(e.args, 0, 1);
    if (isPlainFunction(e, "DECODE"))
        return anyDate(e.args, 2, 2) || (e.args.size() % 2 == 0 && isDateExpr(e.args.back()));
    return false;
}

// Whether an expression certainly yields a number: arithmetic that is not date arithmetic.
bool isNumberExpr(const SqlExpr &e)
{
    switch (e.kind) {
    case Kind::Number: return true;
    case Kind::Paren:
    case Kind::Unary: return isNumberExpr(e.args.front());
    case Kind::Case:
        for (size_t i = e.hasOperand ? 2 : 1; i < e.args.size(); i += 2)
            if (isNumberExpr(e.args[i]))
                return !isDateExpr(e);
        return e.hasElse && isNumberExpr(e.args.back()) && !isDateExpr(e);
    case Kind::Binary:
        if (e.text == u"*" || e.text == u"/")
            return true;
        if (e.text == u"-")
            return !isDateExpr(e);
        return e.text == u"+" && isNumberExpr(e.args[0]) && isNumberExpr(e.args[1]);
    default: return false;
    }
}

ColumnHint hintOf(const SqlExpr &e)
{
    if (isDateExpr(e))
        return ColumnHint::DateTime;
    return isNumberExpr(e) ? ColumnHint::Number : ColumnHint::None;
}

// The scope of an ORDER BY after a set operation: it names result columns, no table's.
const std::vector<SqlFromItem> &resultColumns()
{
    static const std::vector<SqlFromItem> none;
    return none;
}

void collectConcat(const SqlExpr &e, std::vector<const SqlExpr *> &out)
{
    if (e.kind == Kind::Binary && e.text == u"||") {
        collectConcat(e.args[0], out);
        collectConcat(e.args[1], out);
    } else {
        out.push_back(&e);
    }
}

// Whether two expressions are written alike: the same value wherever both stand in one place.
bool sameExpr(const SqlExpr &a, const SqlExpr &b)
{
    if (a.kind != b.kind || a.text != b.text || a.outerJoin != b.outerJoin || a.negated != b.negated ||
        a.distinct != b.distinct || a.hasOperand != b.hasOperand || a.hasElse != b.hasElse || a.query || b.query ||
        a.kind == Kind::Raw || a.args.size() != b.args.size() || a.name.parts != b.name.parts ||
        a.name.quoted != b.name.quoted)
        return false;
    for (size_t i = 0; i < a.args.size(); ++i) {
        if (!sameExpr(a.args[i], b.args[i]))
            return false;
    }
    return true;
}

// The functions a repeated expression may call: pure ones, the same value for the same arguments.
bool isPureFunction(const SqlExpr &e)
{
    return isPlainFunction(e, "REPLACE") || isPlainFunction(e, "UPPER") || isPlainFunction(e, "LOWER") ||
           isPlainFunction(e, "TRIM") || isPlainFunction(e, "NVL") || isPlainFunction(e, "SUBSTR");
}

const SqlExpr &withoutParens(const SqlExpr &e)
{
    return e.kind == Kind::Paren && e.args.size() == 1 ? withoutParens(e.args.front()) : e;
}

// The expression whose nullness decides e's: REPLACE with literal texts is null exactly when
// the text it works on is (an empty or null search or replacement is written as '').
const SqlExpr &nullnessOf(const SqlExpr &e)
{
    const SqlExpr &inner = withoutParens(e);
    if (!isPlainFunction(inner, "REPLACE") || inner.args.empty())
        return inner;
    for (size_t i = 1; i < inner.args.size(); ++i) {
        const Kind k = inner.args[i].kind;
        if (k != Kind::Text && k != Kind::Number && k != Kind::Null)
            return inner;
    }
    return nullnessOf(inner.args.front());
}

// What a DECODE result is compared with, with no conversion of either side: a bind or a
// literal, as a CASE result is.
bool isPlainResult(const SqlExpr &e)
{
    return e.kind == Kind::Bind || e.kind == Kind::Text || e.kind == Kind::Number || e.kind == Kind::Null;
}

// Whether working an expression out once a statement, not once a row, saves anything: it calls
// a function or joins texts.
bool isWorthHoisting(const SqlExpr &e)
{
    if (e.kind == Kind::Call || (e.kind == Kind::Binary && e.text == u"||"))
        return true;
    return std::any_of(e.args.begin(), e.args.end(), isWorthHoisting);
}

} // namespace

QString SqlWriter::quoteName(const QString &name)
{
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

QString SqlWriter::sqlText(const QString &text)
{
    QString q = text;
    q.replace(u'\'', QLatin1String("''"));
    return u'\'' + q + u'\'';
}

bool SqlWriter::isDate(const SqlExpr &e)
{
    return isDateExpr(e);
}

TranslatedStatement SqlWriter::write(SqlStatement &statement, int first, int end)
{
    for (int i = first; i < end; ++i) {
        const OracleToken &t = m_tokens[i];
        if (t.type == OracleToken::Type::Bind && !m_params.contains(t.text))
            m_params << t.text;
    }
    writeStatement(statement);
    TranslatedStatement out;
    out.sql = m_out;
    out.params = m_params;
    out.drawsSequence = m_drawsSequence;
    if (statement.kind == SqlStatement::Kind::Query)
        out.columnHints = hintsOf(*statement.query);
    return out;
}

// ---- statements -----------------------------------------------------------------------

void SqlWriter::writeStatement(SqlStatement &st)
{
    switch (st.kind) {
    case SqlStatement::Kind::Query: writeQuery(*st.query); break;
    case SqlStatement::Kind::Insert: writeInsert(st); break;
    case SqlStatement::Kind::Update: writeUpdate(st); break;
    case SqlStatement::Kind::Delete: writeDelete(st); break;
    case SqlStatement::Kind::Call: writeProcedureCall(st.values.front()); break;
    case SqlStatement::Kind::Raw: writeRaw(st.firstToken, st.endToken); break;
    }
}

void SqlWriter::writeTarget(const SqlFromItem &target)
{
    m_out += tableName(target.table);
    if (!target.alias.isEmpty())
        m_out += QLatin1String(" AS ") + ident(target.alias, target.aliasQuoted);
}

void SqlWriter::writeInsert(SqlStatement &st)
{
    m_out += QLatin1String("INSERT INTO ");
    writeTarget(st.target);
    if (!st.columns.empty()) {
        QStringList names;
        for (const SqlName &c : st.columns)
            names << ident(c.parts.last(), !c.isPlain(c.size() - 1));
        m_out += QLatin1String(" (") + names.join(QLatin1String(", ")) + u')';
    }
    if (st.query) {
        m_out += u' ';
        writeQuery(*st.query);
        return;
    }
    m_out += QLatin1String(" VALUES (");
    writeList(st.values);
    m_out += u')';
}

void SqlWriter::writeUpdate(SqlStatement &st)
{
    m_out += QLatin1String("UPDATE ");
    writeTarget(st.target);
    m_out += QLatin1String(" SET ");
    m_targetScope = {st.target};
    m_scopes.push_back(&m_targetScope);
    for (size_t i = 0; i < st.assignments.size(); ++i) {
        const SqlAssignment &a = st.assignments[i];
        QStringList names;
        for (const SqlName &c : a.columns)
            names << ident(c.parts.last(), !c.isPlain(c.size() - 1));
        m_out += (i ? QLatin1String(", ") : QLatin1String("")) +
                 (names.size() == 1 ? names.front() : u'(' + names.join(QLatin1String(", ")) + u')') +
                 QLatin1String(" = ");
        writeExpr(a.value);
    }
    if (st.where) {
        m_out += QLatin1String(" WHERE ");
        writeExpr(*st.where);
    }
    m_scopes.pop_back();
}

void SqlWriter::writeDelete(SqlStatement &st)
{
    m_out += QLatin1String("DELETE FROM ");
    writeTarget(st.target);
    m_targetScope = {st.target};
    m_scopes.push_back(&m_targetScope);
    if (st.where) {
        m_out += QLatin1String(" WHERE ");
        writeExpr(*st.where);
    }
    m_scopes.pop_back();
}

void SqlWriter::writeProcedureCall(const SqlExpr &call)
{
    m_out += QLatin1String("SELECT ") + routineName(call.name) + u'(';
    writeList(call.args);
    m_out += u')';
}

// ---- queries --------------------------------------------------------------------------

void SqlWriter::writeQuery(SqlQuery &q)
{
    const bool compound = q.terms.size() > 1;
    for (size_t i = 0; i < q.terms.size(); ++i) {
        if (i)
            m_out += u' ' + q.setOperators.at(int(i) - 1) + u' ';
        writeTerm(q.terms[i], compound, !q.orderBy.empty());
    }
    if (q.orderBy.empty())
        return;
    const bool scoped = !compound && q.terms.front().select;
    m_scopes.push_back(scoped ? &q.terms.front().select->from : &resultColumns());
    writeOrderBy(q.orderBy);
    m_scopes.pop_back();
}

// Operands of a set operation are written without parentheses (SQLite takes none).
void SqlWriter::writeTerm(SqlQueryTerm &term, bool compound, bool outerOrderBy)
{
    if (term.select) {
        writeSelect(*term.select);
        return;
    }
    SqlQuery &nested = *term.nested;
    const bool plainBlock = nested.terms.size() == 1 && nested.terms.front().select && nested.orderBy.empty();
    if ((!compound && !(outerOrderBy && !nested.orderBy.empty())) || plainBlock) {
        writeQuery(nested);
        return;
    }
    m_out += QLatin1String("SELECT * FROM (");
    writeQuery(nested);
    m_out += u')' + derivedAlias();
}

void SqlWriter::writeSelect(SqlSelect &s)
{
    OuterJoinRewriter(s).rewrite();
    m_out += s.distinct ? QLatin1String("SELECT DISTINCT ") : QLatin1String("SELECT ");
    m_scopes.push_back(&s.from);
    for (size_t i = 0; i < s.items.size(); ++i) {
        if (i)
            m_out += QLatin1String(", ");
        writeSelectItem(s.items[i]);
    }
    if (!s.from.empty()) {
        m_out += QLatin1String(" FROM ");
        writeFrom(s.from);
    }
    if (s.where) {
        m_out += QLatin1String(" WHERE ");
        writeExpr(*s.where);
    }
    if (!s.groupBy.empty()) {
        m_out += QLatin1String(" GROUP BY ");
        writeList(s.groupBy);
    }
    if (s.having) {
        m_out += QLatin1String(" HAVING ");
        writeExpr(*s.having);
    }
    m_scopes.pop_back();
}

// Oracle names a column without alias by the column or by the expression's text; the
// target would name it by the translated text, so such items get Oracle's name as alias.
void SqlWriter::writeSelectItem(const SqlSelectItem &item)
{
    if (hoistsRowConstants() && isRowConstant(item.expr) && isWorthHoisting(item.expr)) {
        m_out += QLatin1String("(SELECT ");
        writeExpr(item.expr);
        m_out += u')';
    } else {
        writeExpr(item.expr);
    }
    if (!item.alias.isEmpty())
        m_out += QLatin1String(" AS ") + ident(item.alias, item.aliasQuoted);
    else if (rowIdTable(item.expr))
        m_out += QLatin1String(" AS ") + quoteName(QStringLiteral("ROWID"));
    else if (item.expr.kind != Kind::Star && item.expr.kind != Kind::Raw && !isPlainColumn(item.expr))
        m_out += QLatin1String(" AS ") + quoteName(oracleColumnName(item.expr));
}

bool SqlWriter::isPlainColumn(const SqlExpr &e) const
{
    if (e.kind != Kind::Column)
        return false;
    if (e.name.size() == 1)
        return !e.name.isPlainWord(QLatin1String("SYSDATE")) && !e.name.isPlainWord(QLatin1String("USER"));
    return resolve(e.name.left(e.name.size() - 1)) != nullptr;
}

QString SqlWriter::oracleColumnName(const SqlExpr &e) const
{
    if (e.kind == Kind::Column && e.name.size() > 1 && e.name.isPlain(e.name.size() - 1)) {
        QString last = e.name.parts.last();
        if (last == u"NEXTVAL" || last == u"CURRVAL")
            return last;
    }
    QString text;
    for (int i = e.firstToken; i < e.endToken; ++i)
        text += m_source.mid(m_tokens[i].offset, m_tokens[i].length);
    return text.toUpper();
}

void SqlWriter::writeFrom(std::vector<SqlFromItem> &from)
{
    bool joins = false;
    for (const SqlFromItem &item : from)
        joins = joins || !item.join.isEmpty();
    for (size_t i = 0; i < from.size(); ++i) {
        const SqlFromItem &item = from[i];
        if (i)
            m_out += !item.join.isEmpty() ? u' ' + item.join + u' ' : joins ? commaBeforeJoins() : QLatin1String(", ");
        if (item.kind == SqlFromItem::Kind::Derived) {
            // A subquery in FROM sees the enclosing blocks, not its sibling tables.
            const Scope own = m_scopes.back();
            m_scopes.pop_back();
            m_out += u'(';
            writeQuery(*item.query);
            m_out += u')';
            m_scopes.push_back(own);
            if (!item.alias.isEmpty())
                m_out += u' ' + ident(item.alias, item.aliasQuoted);
            else
                m_out += derivedAlias();
        } else {
            writeTarget(item);
        }
        if (item.on) {
            m_out += QLatin1String(" ON ");
            writeExpr(*item.on);
        } else if (!item.usingColumns.isEmpty()) {
            QStringList names;
            for (const QString &c : item.usingColumns)
                names << ident(c, false);
            m_out += QLatin1String(" USING (") + names.join(QLatin1String(", ")) + u')';
        }
    }
}

// Oracle sorts nulls last ascending and first descending; SQLite the other way round, so
// the order is always written out.
void SqlWriter::writeOrderBy(const std::vector<SqlOrderItem> &items)
{
    m_out += QLatin1String(" ORDER BY ");
    for (size_t i = 0; i < items.size(); ++i) {
        const SqlOrderItem &item = items[i];
        if (i)
            m_out += QLatin1String(", ");
        // A table's ROWID sorts as the target keeps it: in the order of the rows' places.
        if (const SqlFromItem *table = rowIdTable(item.expr))
            m_out += rowIdText(*table);
        else
            writeExpr(item.expr);
        if (!item.direction.isEmpty())
            m_out += u' ' + item.direction;
        const QString nulls = !item.nulls.isEmpty()       ? item.nulls
                              : item.direction == u"DESC" ? QStringLiteral("FIRST")
                                                          : QStringLiteral("LAST");
        m_out += QLatin1String(" NULLS ") + nulls;
    }
}

// Tokens the parser did not understand: names folded, literals and binds carried over;
// operators whose meaning differs on the target are refused rather than passed on.
void SqlWriter::writeRaw(int first, int end)
{
    using Type = OracleToken::Type;
    for (int i = first; i < end; ++i) {
        const OracleToken &t = m_tokens[i];
        const OracleToken *prev = i > first ? &m_tokens[i - 1] : nullptr;
        const bool tight = !prev || prev->isSymbol(QLatin1String("(")) || prev->isSymbol(QLatin1String(".")) ||
                           t.isSymbol(QLatin1String(")")) || t.isSymbol(QLatin1String(",")) ||
                           t.isSymbol(QLatin1String(".")) ||
                           (t.isSymbol(QLatin1String("(")) && prev->type == Type::Word);
        if (!tight)
            m_out += u' ';
        switch (t.type) {
        case Type::Word:
            m_out += t.text == u"SYSDATE" ? runtimeFunction(QLatin1String("sysdate")) + QLatin1String("()")
                     : t.text == u"USER"  ? runtimeFunction(QLatin1String("user")) + QLatin1String("()")
                                          : t.text;
            break;
        case Type::QuotedName: m_out += quoteName(t.text); break;
        case Type::String: m_out += t.text.isEmpty() ? QStringLiteral("NULL") : sqlText(t.text); break;
        case Type::Number: m_out += t.text; break;
        case Type::Bind: writeBind(t.text); break;
        case Type::OuterJoinMark:
            throw TranslationError(QStringLiteral("outer-join mark (+) in a construct the translator does not parse"));
        case Type::Symbol:
            if (t.text == u"||" || t.text == u"/")
                throw TranslationError(
                    QStringLiteral("operator %1 in a construct the translator does not parse").arg(t.text));
            m_out += (t.text == u"!=" || t.text == u"^=" || t.text == u"~=") ? QStringLiteral("<>") : t.text;
            break;
        }
    }
}

// ---- expressions ----------------------------------------------------------------------

void SqlWriter::writeBind(const QString &name)
{
    m_out += placeholder(int(m_params.indexOf(name)) + 1);
}

void SqlWriter::writeList(const std::vector<SqlExpr> &args, int from)
{
    for (size_t i = from; i < args.size(); ++i) {
        if (int(i) > from)
            m_out += QLatin1String(", ");
        writeExpr(args[i]);
    }
}

void SqlWriter::writeOperand(const SqlExpr &e, int minLevel)
{
    if (level(e) >= minLevel) {
        writeExpr(e);
        return;
    }
    m_out += u'(';
    writeExpr(e);
    m_out += u')';
}

void SqlWriter::writeExpr(const SqlExpr &e)
{
    switch (e.kind) {
    case Kind::Number: m_out += e.text; break;
    case Kind::Text: m_out += e.text.isEmpty() ? QStringLiteral("NULL") : sqlText(e.text); break;
    case Kind::Null: m_out += QLatin1String("NULL"); break;
    case Kind::Bind: writeBind(e.text); break;
    case Kind::Column: writeColumn(e); break;
    case Kind::Star: writeStar(e); break;
    case Kind::Call: writeCall(e); break;
    case Kind::Unary:
        m_out += e.text + u' ';
        writeOperand(e.args[0], 8);
        break;
    case Kind::Binary: writeBinary(e); break;
    case Kind::And:
    case Kind::Or:
        for (size_t i = 0; i < e.args.size(); ++i) {
            if (i)
                m_out += e.kind == Kind::And ? QLatin1String(" AND ") : QLatin1String(" OR ");
            writeOperand(e.args[i], e.kind == Kind::And ? 3 : 2);
        }
        break;
    case Kind::Not:
        m_out += QLatin1String("NOT ");
        writeOperand(e.args[0], 4);
        break;
    case Kind::Case: writeCase(e); break;
    case Kind::Paren:
    case Kind::List:
        m_out += u'(';
        writeList(e.args);
        m_out += u')';
        break;
    case Kind::Exists:
    case Kind::Subquery:
        m_out += e.kind == Kind::Exists ? QLatin1String("EXISTS (") : QLatin1String("(");
        writeQuery(*e.query);
        m_out += u')';
        break;
    case Kind::Raw: writeRaw(e.firstToken, e.endToken); break;
    default: writePredicate(e); break;
    }
}

SqlType SqlWriter::typeOf(const SqlExpr &e) const
{
    return kdb::typeOf(e, m_scopes);
}

void SqlWriter::writeAsText(const SqlExpr &e, const SqlType &, int minLevel)
{
    writeOperand(e, minLevel);
}

void SqlWriter::writeComparedWithText(const SqlExpr &value, const QString &op, const SqlExpr &text, bool textFirst,
                                      const SqlType &type)
{
    if (textFirst)
        writeTextAs(text, type);
    else
        writeOperand(value, 5);
    m_out += u' ' + op + u' ';
    if (textFirst)
        writeOperand(value, 5);
    else
        writeTextAs(text, type);
}

// A bound of BETWEEN or an item of IN: a text literal converted as a comparison converts it.
void SqlWriter::writeComparedOperand(const SqlExpr &e, const SqlType &type)
{
    if (isTextLiteral(e) && convertsText(type))
        writeTextAs(e, type);
    else
        writeOperand(e, 5);
}

// value op 'text': Oracle converts the text to the value's type (a number, a date).
bool SqlWriter::writeTextComparison(const SqlExpr &e, const QString &op)
{
    const bool textFirst = isTextLiteral(e.args[0]);
    const SqlExpr &text = e.args[textFirst ? 0 : 1];
    const SqlExpr &value = e.args[textFirst ? 1 : 0];
    if (!isTextLiteral(text) || value.kind == Kind::Text || value.kind == Kind::Null)
        return false;
    const SqlType type = typeOf(value);
    if (!convertsText(type))
        return false;
    writeComparedWithText(value, op, text, textFirst, type);
    return true;
}

// NVL(column, :p) = :p is true where the column equals :p, and where it is null and :p is
// not; null where either is null otherwise: so is "column = :p OR (column IS NULL AND :p IS
// NOT NULL)", for every pair of values, and that a planner serves from an index on the column.
bool SqlWriter::writeNvlEquality(const SqlExpr &e)
{
    if (!splitsNvlEquality())
        return false;
    for (int side = 0; side < 2; ++side) {
        const SqlExpr &nvl = e.args[side];
        const SqlExpr &other = e.args[1 - side];
        if (!isPlainFunction(nvl, "NVL") || nvl.args.size() != 2 || other.kind != Kind::Bind)
            continue;
        const SqlExpr &column = nvl.args[0];
        const SqlExpr &fallback = nvl.args[1];
        if (column.kind != Kind::Column || column.outerJoin || isRowIdPseudoColumn(column) ||
            fallback.kind != Kind::Bind || fallback.text != other.text)
            continue;
        m_out += u'(';
        writeColumn(column);
        m_out += QLatin1String(" = ");
        writeBind(other.text);
        m_out += QLatin1String(" OR (");
        writeColumn(column);
        m_out += QLatin1String(" IS NULL AND ");
        writeBind(other.text);
        m_out += QLatin1String(" IS NOT NULL))");
        return true;
    }
    return false;
}

void SqlWriter::writePredicate(const SqlExpr &e)
{
    if (writeRowIdIn(e))
        return;
    const SqlType type = e.kind == Kind::IsNull ? SqlType() : typeOf(e.args[0]);
    if (e.kind == Kind::Like)
        writeAsText(e.args[0], type, 5);
    else
        writeOperand(e.args[0], 5);
    const QLatin1String no(e.negated ? " NOT" : "");
    if (e.kind == Kind::IsNull) {
        m_out += QLatin1String(" IS") + no + QLatin1String(" NULL");
    } else if (e.kind == Kind::Like) {
        m_out += no + QLatin1String(" LIKE ");
        writeOperand(e.args[1], 5);
        if (e.args.size() > 2) {
            m_out += QLatin1String(" ESCAPE ");
            writeOperand(e.args[2], 5);
        } else {
            m_out += noEscape();
        }
    } else if (e.kind == Kind::Between) {
        m_out += no + QLatin1String(" BETWEEN ");
        writeComparedOperand(e.args[1], type);
        m_out += QLatin1String(" AND ");
        writeComparedOperand(e.args[2], type);
    } else {
        m_out += no + QLatin1String(" IN (");
        if (e.query) {
            writeQuery(*e.query);
        } else {
            for (size_t i = 1; i < e.args.size(); ++i) {
                if (i > 1)
                    m_out += QLatin1String(", ");
                writeComparedOperand(e.args[i], type);
            }
        }
        m_out += u')';
    }
}

void SqlWriter::writeBinary(const SqlExpr &e)
{
    const QString &op = e.text;
    if (op == u"||") {
        std::vector<const SqlExpr *> operands;
        collectConcat(e, operands);
        writeConcat(operands);
    } else if (op == u"/") {
        writeDivision(e);
    } else if (isComparisonOperator(op)) {
        const QString written = op == u"!=" || op == u"^=" || op == u"~=" ? QStringLiteral("<>") : op;
        if (writeRowIdComparison(e, written) || writeTextComparison(e, written) ||
            (written == u"=" && (writeComparisonWithDecode(e) || writeNvlEquality(e))))
            return;
        writeOperand(e.args[0], 5);
        m_out += u' ' + written + u' ';
        writeOperand(e.args[1], 5);
    } else {
        const int l = level(e);
        writeOperand(e.args[0], l);
        m_out += u' ' + op + u' ';
        writeOperand(e.args[1], l + 1);
    }
}

// Whether an expression gives the same value each time a row works it out: columns of the
// tables in scope, binds and literals under operators and pure functions. No pseudo-column,
// sequence, package function, subquery or clock.
bool SqlWriter::isRepeatable(const SqlExpr &e) const
{
    switch (e.kind) {
    case Kind::Number:
    case Kind::Text:
    case Kind::Null:
    case Kind::Bind: return true;
    case Kind::Column:
        if (e.outerJoin || rowIdTable(e))
            return false;
        if (e.name.size() == 1) {
            static const QLatin1String pseudo[] = {QLatin1String("SYSDATE"), QLatin1String("USER"),
                                                   QLatin1String("ROWNUM"), QLatin1String("LEVEL")};
            return std::none_of(std::begin(pseudo), std::end(pseudo),
                                [&](QLatin1String word) { return e.name.isPlainWord(word); });
        }
        return resolve(e.name.left(e.name.size() - 1)) != nullptr;
    case Kind::Call:
        if (!isPureFunction(e))
            return false;
        break;
    case Kind::Paren:
    case Kind::Unary:
    case Kind::Binary: break;
    default: return false;
    }
    return std::all_of(e.args.begin(), e.args.end(), [this](const SqlExpr &a) { return isRepeatable(a); });
}

// Whether an expression has one value for every row of a statement: binds and literals under
// operators, CASE and the built-in functions, which Oracle works out once a statement where
// they read the clock or the session (SYSDATE, USER). No column, sequence, package function,
// aggregate or subquery.
bool SqlWriter::isRowConstant(const SqlExpr &e) const
{
    switch (e.kind) {
    case Kind::Number:
    case Kind::Text:
    case Kind::Null:
    case Kind::Bind: return true;
    case Kind::Column: return e.name.isPlainWord(QLatin1String("SYSDATE")) || e.name.isPlainWord(QLatin1String("USER"));
    case Kind::Call: {
        static const char *const builtins[] = {"TO_CHAR", "TO_DATE", "TO_NUMBER", "NVL",    "NVL2",    "DECODE",
                                               "SUBSTR",  "TRIM",    "LTRIM",     "RTRIM",  "UPPER",   "LOWER",
                                               "REPLACE", "TRUNC",   "ROUND",     "LPAD",   "RPAD",    "LENGTH",
                                               "INSTR",   "ABS",     "MOD",       "CONCAT", "COALESCE"};
        if (e.distinct || std::none_of(std::begin(builtins), std::end(builtins),
                                       [&](const char *fn) { return isPlainFunction(e, fn); }))
            return false;
        break;
    }
    case Kind::Paren:
    case Kind::Unary:
    case Kind::Binary:
    case Kind::Case: break;
    default: return false;
    }
    return std::all_of(e.args.begin(), e.args.end(), [this](const SqlExpr &a) { return isRowConstant(a); });
}

// x = DECODE(k, v, x, :p): "x is :p, or anything when k is v", as a statement filters on an
// optional value. Written as a CASE of comparisons so that x is worked out once a row, and
// not at all where the branch only asks that it is there (x = x is true unless x is null).
bool SqlWriter::writeComparisonWithDecode(const SqlExpr &e)
{
    const SqlExpr &self = e.args[0];
    const SqlExpr &decode = withoutParens(e.args[1]);
    if (!isPlainFunction(decode, "DECODE") || decode.args.size() < 3 || !isRepeatable(self))
        return false;
    bool givesSelf = false;
    for (size_t i = 2; i <= decode.args.size(); i += 2) {
        const SqlExpr &result = decode.args[i == decode.args.size() ? i - 1 : i];
        if (sameExpr(result, self))
            givesSelf = true;
        else if (!isPlainResult(result))
            return false;
    }
    if (!givesSelf)
        return false;
    const auto writeBranch = [&](const SqlExpr &result) {
        if (sameExpr(result, self)) {
            m_out += QLatin1String("CASE WHEN ");
            writeOperand(nullnessOf(self), 5);
            m_out += QLatin1String(" IS NOT NULL THEN TRUE END");
            return;
        }
        writeOperand(self, 5);
        m_out += QLatin1String(" = ");
        writeOperand(result, 5);
    };
    m_out += QLatin1String("CASE");
    size_t i = 1;
    for (; i + 1 < decode.args.size(); i += 2) {
        m_out += QLatin1String(" WHEN ");
        writeOperand(decode.args[0], 5);
        m_out += nullSafeEquals();
        writeOperand(decode.args[i], 5);
        m_out += QLatin1String(" THEN ");
        writeBranch(decode.args[i + 1]);
    }
    if (i < decode.args.size()) {
        m_out += QLatin1String(" ELSE ");
        writeBranch(decode.args[i]);
    }
    m_out += QLatin1String(" END");
    return true;
}

void SqlWriter::writeColumn(const SqlExpr &e)
{
    const SqlName &n = e.name;
    if (e.outerJoin)
        throw TranslationError(QStringLiteral("outer-join mark (+) outside a WHERE clause: %1").arg(n.display()));
    if (const SqlFromItem *table = rowIdTable(e)) {
        writeRowIdValue(rowIdText(*table));
        return;
    }
    if (n.size() == 1) {
        if (n.isPlainWord(QLatin1String("SYSDATE")))
            m_out += runtimeFunction(QLatin1String("sysdate")) + QLatin1String("()");
        else if (n.isPlainWord(QLatin1String("USER")))
            m_out += runtimeFunction(QLatin1String("user")) + QLatin1String("()");
        else
            m_out += ident(n.parts.at(0), !n.isPlain(0));
        return;
    }
    const QString &last = n.parts.last();
    const bool plainLast = n.isPlain(n.size() - 1);
    if (plainLast && (last == u"NEXTVAL" || last == u"CURRVAL")) {
        m_drawsSequence = m_drawsSequence || last == u"NEXTVAL";
        m_out += sequenceCall(n.left(n.size() - 1), last == u"NEXTVAL");
        return;
    }
    if (const SqlFromItem *item = resolve(n.left(n.size() - 1))) {
        m_out += qualifierText(*item) + u'.' + ident(last, !plainLast);
        return;
    }
    // Not a column of a table in scope: a package function called without parentheses.
    m_out += routineName(n) + QLatin1String("()");
}

void SqlWriter::writeStar(const SqlExpr &e)
{
    if (e.name.isEmpty()) {
        m_out += u'*';
        return;
    }
    const SqlFromItem *item = resolve(e.name);
    m_out += (item ? qualifierText(*item) : tableName(e.name)) + QLatin1String(".*");
}

const SqlFromItem *SqlWriter::resolve(const SqlName &qualifier) const
{
    for (auto scope = m_scopes.rbegin(); scope != m_scopes.rend(); ++scope) {
        for (const SqlFromItem &item : **scope) {
            if (item.isNamedBy(qualifier))
                return &item;
        }
    }
    return nullptr;
}

QString SqlWriter::qualifierText(const SqlFromItem &item) const
{
    if (!item.alias.isEmpty())
        return ident(item.alias, item.aliasQuoted);
    return tableName(item.table);
}

// ---- ROWID ----------------------------------------------------------------------------

// The table whose row an unquoted ROWID names; nullptr when the expression is no ROWID or
// names the ROWID column a subquery in FROM gives (written as that column). Where the row is
// not one table's, the statement is refused: the target has no identifier to give for it. A
// mark (+) left on it is writeColumn's to refuse.
const SqlFromItem *SqlWriter::rowIdTable(const SqlExpr &e) const
{
    if (!isRowIdPseudoColumn(e) || e.outerJoin)
        return nullptr;
    const SqlFromItem *item = e.name.size() > 1 ? resolve(e.name.left(e.name.size() - 1)) : blockOfBareRowId();
    if (!item || item->kind == SqlFromItem::Kind::Table)
        return item;
    if (givesRowId(*item->query))
        return nullptr;
    throw TranslationError(
        QStringLiteral("ROWID of a subquery in FROM that does not select ROWID: %1").arg(item->displayName()));
}

// A bare ROWID names the row of the one table (or subquery) of its query block.
const SqlFromItem *SqlWriter::blockOfBareRowId() const
{
    if (!m_scopes.empty() && m_scopes.back() == &resultColumns())
        return nullptr;
    if (m_scopes.empty() || m_scopes.back()->empty())
        throw TranslationError(QStringLiteral("ROWID outside a query of a table"));
    const std::vector<SqlFromItem> &from = *m_scopes.back();
    if (from.size() == 1)
        return &from.front();
    QStringList names;
    for (const SqlFromItem &item : from)
        names << item.displayName();
    throw TranslationError(QStringLiteral("ROWID without a table qualifier in a query of several tables: %1")
                               .arg(names.join(QLatin1String(", "))));
}

QString SqlWriter::rowIdText(const SqlFromItem &table) const
{
    return rowIdOf(qualifierText(table));
}

// ROWID = :id: the identifier as the target keeps it, the other side made one, so that the
// target finds the row by its place.
bool SqlWriter::writeRowIdComparison(const SqlExpr &e, const QString &op)
{
    const SqlFromItem *tables[2] = {rowIdTable(e.args[0]), rowIdTable(e.args[1])};
    if (!tables[0] && !tables[1])
        return false;
    for (int i = 0; i < 2; ++i) {
        if (i)
            m_out += u' ' + op + u' ';
        if (tables[i])
            m_out += rowIdText(*tables[i]);
        else
            writeAsRowId(e.args[i]);
    }
    return true;
}

// ROWID IN (:a, :b) as the comparisons it stands for; IN (subquery) compares the values the
// subquery's items deliver.
bool SqlWriter::writeRowIdIn(const SqlExpr &e)
{
    const SqlFromItem *table = e.kind == Kind::In && !e.query ? rowIdTable(e.args[0]) : nullptr;
    if (!table)
        return false;
    m_out += rowIdText(*table) + (e.negated ? QLatin1String(" NOT IN (") : QLatin1String(" IN ("));
    for (size_t i = 1; i < e.args.size(); ++i) {
        if (i > 1)
            m_out += QLatin1String(", ");
        writeAsRowId(e.args[i]);
    }
    m_out += u')';
    return true;
}

void SqlWriter::writeCase(const SqlExpr &e)
{
    m_out += QLatin1String("CASE");
    size_t i = 0;
    if (e.hasOperand) {
        m_out += u' ';
        writeExpr(e.args[i++]);
    }
    const size_t pairsEnd = e.hasElse ? e.args.size() - 1 : e.args.size();
    for (; i < pairsEnd; i += 2) {
        m_out += QLatin1String(" WHEN ");
        writeExpr(e.args[i]);
        m_out += QLatin1String(" THEN ");
        writeExpr(e.args[i + 1]);
    }
    if (e.hasElse) {
        m_out += QLatin1String(" ELSE ");
        writeExpr(e.args.back());
    }
    m_out += QLatin1String(" END");
}

void SqlWriter::writeCall(const SqlExpr &e)
{
    if (e.name.size() > 1 || !e.name.isPlain(0)) {
        m_out += routineName(e.name) + u'(';
        writeList(e.args);
        m_out += u')';
        return;
    }
    const QString &fn = e.name.parts.at(0);
    if (writeBuiltin(fn, e))
        return;
    m_out += fn + u'(';
    if (e.distinct)
        m_out += QLatin1String("DISTINCT ");
    writeList(e.args);
    m_out += u')';
}

// Oracle functions that the targets lack or compute differently.
bool SqlWriter::writeBuiltin(const QString &fn, const SqlExpr &e)
{
    using Writer = void (SqlWriter::*)(const SqlExpr &);
    static const QHash<QString, Writer> rewritten = {
        {"DECODE", &SqlWriter::writeDecode},     {"REPLACE", &SqlWriter::writeReplace},
        {"CONCAT", &SqlWriter::writeConcatCall}, {"TO_CHAR", &SqlWriter::writeToChar},
        {"NVL2", &SqlWriter::writeNvl2},         {"TRIM", &SqlWriter::writeTrim},
        {"LTRIM", &SqlWriter::writeTrim},        {"RTRIM", &SqlWriter::writeTrim},
        {"GREATEST", &SqlWriter::writeExtreme},  {"LEAST", &SqlWriter::writeExtreme}};
    static const QHash<QString, QLatin1String> renamed = {
        {"NVL", QLatin1String("coalesce")}, {"UPPER", QLatin1String("upper")}, {"LOWER", QLatin1String("lower")}};
    // Functions whose Oracle meaning the runtime supplies.
    static const QHash<QString, QLatin1String> runtime = {
        {"TRUNC", QLatin1String("trunc")},     {"ROUND", QLatin1String("round")},
        {"TO_DATE", QLatin1String("to_date")}, {"TO_NUMBER", QLatin1String("to_number")},
        {"SUBSTR", QLatin1String("substr")},   {"INSTR", QLatin1String("instr")},
        {"RPAD", QLatin1String("rpad")},       {"LPAD", QLatin1String("lpad")},
        {"MOD", QLatin1String("mod")}};
    if (const Writer w = rewritten.value(fn)) {
        (this->*w)(e);
        return true;
    }
    if ((fn == u"UPPER" || fn == u"LOWER") && e.args.size() == 1) {
        writeCaseChange(e);
        return true;
    }
    if (fn == u"LENGTH" && e.args.size() == 1) {
        writeLength(e);
        return true;
    }
    if (fn == u"SUBSTR" && writeOwnSubstr(e))
        return true;
    QString name;
    if (renamed.contains(fn))
        name = renamed.value(fn);
    else if (runtime.contains(fn))
        name = runtimeFunction(runtime.value(fn));
    else if (fn == u"CHR")
        name = chrFunction();
    else
        return false;
    m_out += name + u'(';
    writeList(e.args);
    m_out += u')';
    return true;
}

// UPPER and LOWER of a number or a date change the case of its text.
void SqlWriter::writeCaseChange(const SqlExpr &e)
{
    m_out += e.name.parts.at(0).toLower() + u'(';
    writeAsText(e.args[0], typeOf(e.args[0]), 0);
    m_out += u')';
}

// LENGTH of a number or a date counts the characters of its text, as TO_CHAR shows it.
void SqlWriter::writeLength(const SqlExpr &e)
{
    m_out += lengthFunction() + u'(';
    writeAsText(e.args[0], typeOf(e.args[0]), 0);
    m_out += u')';
}

void SqlWriter::writeDivisor(const SqlExpr &e)
{
    bool isNumber = false;
    if (e.kind == SqlExpr::Kind::Number && e.text.toDouble(&isNumber) != 0 && isNumber) {
        writeOperand(e, 8);
        return;
    }
    m_out += runtimeFunction(QLatin1String("divisor")) + u'(';
    writeExpr(e);
    m_out += u')';
}

void SqlWriter::writeConcatCall(const SqlExpr &e)
{
    std::vector<const SqlExpr *> operands;
    for (const SqlExpr &a : e.args)
        operands.push_back(&a);
    writeConcat(operands);
}

// TO_CHAR of a date without a mask shows it in the session's date format.
void SqlWriter::writeToChar(const SqlExpr &e)
{
    m_out += runtimeFunction(QLatin1String("to_char")) + u'(';
    writeList(e.args);
    if (e.args.size() == 1 && isDateExpr(e.args[0]))
        m_out += QLatin1String(", '") + QLatin1String(nls::DateFormat) + u'\'';
    m_out += u')';
}

void SqlWriter::writeNvl2(const SqlExpr &e)
{
    if (e.args.size() != 3)
        throw TranslationError(QStringLiteral("NVL2 with %1 arguments").arg(e.args.size()));
    m_out += QLatin1String("CASE WHEN ");
    writeOperand(e.args[0], 5);
    m_out += QLatin1String(" IS NOT NULL THEN ");
    writeExpr(e.args[1]);
    m_out += QLatin1String(" ELSE ");
    writeExpr(e.args[2]);
    m_out += QLatin1String(" END");
}

// Oracle's trimmed empty text is null.
void SqlWriter::writeTrim(const SqlExpr &e)
{
    m_out += QLatin1String("nullif(") + e.name.parts.at(0).toLower() + u'(';
    writeList(e.args);
    m_out += QLatin1String("), '')");
}

// DECODE: two nulls are equal.
void SqlWriter::writeDecode(const SqlExpr &e)
{
    if (e.args.size() < 3)
        throw TranslationError(QStringLiteral("DECODE with fewer than three arguments"));
    m_out += QLatin1String("CASE");
    size_t i = 1;
    for (; i + 1 < e.args.size(); i += 2) {
        m_out += QLatin1String(" WHEN ");
        writeOperand(e.args[0], 5);
        m_out += nullSafeEquals();
        writeOperand(e.args[i], 5);
        m_out += QLatin1String(" THEN ");
        writeExpr(e.args[i + 1]);
    }
    if (i < e.args.size()) {
        m_out += QLatin1String(" ELSE ");
        writeExpr(e.args[i]);
    }
    m_out += QLatin1String(" END");
}

// REPLACE(x, ' ', '') stays a plain replace() so that an index on that expression serves
// it; an empty or null search or replacement text means "remove", as in Oracle.
void SqlWriter::writeReplace(const SqlExpr &e)
{
    if (e.args.size() < 2 || e.args.size() > 3)
        throw TranslationError(QStringLiteral("REPLACE with %1 arguments").arg(e.args.size()));
    m_out += QLatin1String("replace(");
    writeExpr(e.args[0]);
    for (size_t i = 1; i < 3; ++i) {
        m_out += QLatin1String(", ");
        if (i >= e.args.size() || e.args[i].kind == Kind::Null ||
            (e.args[i].kind == Kind::Text && e.args[i].text.isEmpty())) {
            m_out += QLatin1String("''");
        } else if (e.args[i].kind == Kind::Text || e.args[i].kind == Kind::Number) {
            writeExpr(e.args[i]);
        } else {
            m_out += QLatin1String("coalesce(");
            writeExpr(e.args[i]);
            m_out += QLatin1String(", '')");
        }
    }
    m_out += u')';
}

// ---- result column hints --------------------------------------------------------------

std::vector<ColumnHint> SqlWriter::hintsOf(const SqlQuery &q) const
{
    std::vector<ColumnHint> hints;
    for (const SqlQueryTerm &term : q.terms) {
        const std::vector<ColumnHint> h = term.select ? hintsOf(*term.select) : hintsOf(*term.nested);
        if (hints.size() < h.size())
            hints.resize(h.size(), ColumnHint::None);
        // A date in any branch types the column; otherwise a number in any branch does.
        for (size_t i = 0; i < h.size(); ++i) {
            if (h[i] == ColumnHint::DateTime || (h[i] == ColumnHint::Number && hints[i] == ColumnHint::None))
                hints[i] = h[i];
        }
    }
    return hints;
}

// Hints stop at a * whose columns the translator cannot count (a table's).
std::vector<ColumnHint> SqlWriter::hintsOf(const SqlSelect &s) const
{
    std::vector<ColumnHint> hints;
    for (const SqlSelectItem &item : s.items) {
        if (item.expr.kind != Kind::Star) {
            hints.push_back(hintOf(item.expr));
            continue;
        }
        const SqlFromItem *source = nullptr;
        for (const SqlFromItem &f : s.from) {
            if (item.expr.name.isEmpty() ? s.from.size() == 1 : f.isNamedBy(item.expr.name))
                source = &f;
        }
        if (!source || source->kind != SqlFromItem::Kind::Derived)
            break;
        const std::vector<ColumnHint> inner = hintsOf(*source->query);
        hints.insert(hints.end(), inner.begin(), inner.end());
    }
    return hints;
}

} // namespace kdb
