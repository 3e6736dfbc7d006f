#include "db/sqlite/SqliteWriter.h"

#include "db/DbError.h"
#include "db/sqlite/OracleNls.h"
#include "db/oracle/OuterJoinRewriter.h"

#include <sqlite3.h>

namespace kdb {

namespace {

using Kind = SqlExpr::Kind;

QString quoteName(const QString &name)
{
    QString q = name;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

QString sqlText(const QString &text)
{
    QString q = text;
    q.replace(u'\'', QLatin1String("''"));
    return u'\'' + q + u'\'';
}

bool isBareIdentifier(const QString &name)
{
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == u'_'))
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'$') || c.unicode() > 127)
            return false;
    }
    const QByteArray utf8 = name.toUtf8();
    return !sqlite3_keyword_check(utf8.constData(), int(utf8.size()));
}

QString ident(const QString &name, bool quoted)
{
    return !quoted && isBareIdentifier(name) ? name : quoteName(name);
}

// Tables and views are one name, the Oracle qualified name: KERVO_PEC.X is "KERVO_PEC.X".
QString tableName(const SqlName &name)
{
    if (name.size() == 1)
        return ident(name.parts.at(0), !name.isPlain(0));
    if (name.size() == 2 && name.isPlain(1) && name.parts.at(1) == u"DUAL")
        return QStringLiteral("DUAL");
    return quoteName(name.display());
}

QString routineName(const SqlName &name)
{
    return quoteName(name.display());
}

bool isComparisonOperator(const QString &op)
{
    return op == u"=" || op == u"<>" || op == u"!=" || op == u"^=" || op == u"~=" || op == u"<" ||
           op == u">" || op == u"<=" || op == u">=";
}

// Binding strength as SQLite sees it; an operand weaker than its place is parenthesized.
int level(const SqlExpr &e)
{
    switch (e.kind) {
    case Kind::Or:
        return 1;
    case Kind::And:
        return 2;
    case Kind::Not:
        return 3;
    case Kind::IsNull:
    case Kind::Like:
    case Kind::Between:
    case Kind::In:
        return 4;
    case Kind::Unary:
        return 8;
    case Kind::Binary:
        if (isComparisonOperator(e.text))
            return 4;
        if (e.text == u"+" || e.text == u"-")
            return 6;
        if (e.text == u"*")
            return 7;
        return 9; // "||" and "/" are written as a call or in parentheses
    default:
        return 9;
    }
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
    case Kind::Column:
        return e.name.isPlainWord(QLatin1String("SYSDATE"));
    case Kind::Paren:
        return isDateExpr(e.args.front());
    case Kind::Case:
        return anyDate(e.args, e.hasOperand ? 2 : 1, 2) || (e.hasElse && isDateExpr(e.args.back()));
    case Kind::Binary:
        if (e.text == u"+")
            return isDateExpr(e.args[0]) || isDateExpr(e.args[1]);
        if (e.text == u"-")
            return isDateExpr(e.args[0]) && !isDateExpr(e.args[1]);
        return false;
    case Kind::Call:
        break;
    default:
        return false;
    }
    if (isPlainFunction(e, "TO_DATE"))
        return true;
    if (e.args.empty())
        return false;
    if (isPlainFunction(e, "TRUNC") || isPlainFunction(e, "ROUND"))
        return isDateExpr(e.args[0]) || (e.args.size() == 2 && e.args[1].kind == Kind::Text);
    if (isPlainFunction(e, "NVL") || isPlainFunction(e, "COALESCE") ||
        isPlainFunction(e, "GREATEST") || isPlainFunction(e, "LEAST"))
        return anyDate(e.args, 0, 1);
    if (isPlainFunction(e, "DECODE"))
        return anyDate(e.args, 2, 2) || (e.args.size() % 2 == 0 && isDateExpr(e.args.back()));
    return false;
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

} // namespace

TranslatedStatement SqliteWriter::write(SqlStatement &statement, int first, int end)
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

void SqliteWriter::writeStatement(SqlStatement &st)
{
    switch (st.kind) {
    case SqlStatement::Kind::Query:
        writeQuery(*st.query);
        break;
    case SqlStatement::Kind::Insert:
        writeInsert(st);
        break;
    case SqlStatement::Kind::Update:
        writeUpdate(st);
        break;
    case SqlStatement::Kind::Delete:
        writeDelete(st);
        break;
    case SqlStatement::Kind::Call:
        writeProcedureCall(st.values.front());
        break;
    case SqlStatement::Kind::Raw:
        writeRaw(st.firstToken, st.endToken);
        break;
    }
}

void SqliteWriter::writeTarget(const SqlFromItem &target)
{
    m_out += tableName(target.table);
    if (!target.alias.isEmpty())
        m_out += QLatin1String(" AS ") + ident(target.alias, target.aliasQuoted);
}

void SqliteWriter::writeInsert(SqlStatement &st)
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

void SqliteWriter::writeUpdate(SqlStatement &st)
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
        m_out +=
            (i ? QLatin1String(", ") : QLatin1String("")) +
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

void SqliteWriter::writeDelete(SqlStatement &st)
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

void SqliteWriter::writeProcedureCall(const SqlExpr &call)
{
    m_out += QLatin1String("SELECT ") + routineName(call.name) + u'(';
    writeList(call.args);
    m_out += u')';
}

// ---- queries --------------------------------------------------------------------------

void SqliteWriter::writeQuery(SqlQuery &q)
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
    if (scoped)
        m_scopes.push_back(&q.terms.front().select->from);
    writeOrderBy(q.orderBy);
    if (scoped)
        m_scopes.pop_back();
}

// SQLite takes no parentheses around the operands of a set operation.
void SqliteWriter::writeTerm(SqlQueryTerm &term, bool compound, bool outerOrderBy)
{
    if (term.select) {
        writeSelect(*term.select);
        return;
    }
    SqlQuery &nested = *term.nested;
    const bool plainBlock =
        nested.terms.size() == 1 && nested.terms.front().select && nested.orderBy.empty();
    if ((!compound && !(outerOrderBy && !nested.orderBy.empty())) || plainBlock) {
        writeQuery(nested);
        return;
    }
    m_out += QLatin1String("SELECT * FROM (");
    writeQuery(nested);
    m_out += u')';
}

void SqliteWriter::writeSelect(SqlSelect &s)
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

// Oracle names a column without alias by the column or by the expression's text; SQLite
// would name it by the translated text, so such items get Oracle's name as alias.
void SqliteWriter::writeSelectItem(const SqlSelectItem &item)
{
    writeExpr(item.expr);
    if (!item.alias.isEmpty())
        m_out += QLatin1String(" AS ") + ident(item.alias, item.aliasQuoted);
    else if (item.expr.kind != Kind::Star && item.expr.kind != Kind::Raw &&
             !isPlainColumn(item.expr))
        m_out += QLatin1String(" AS ") + quoteName(oracleColumnName(item.expr));
}

bool SqliteWriter::isPlainColumn(const SqlExpr &e) const
{
    if (e.kind != Kind::Column)
        return false;
    if (e.name.size() == 1)
        return !e.name.isPlainWord(QLatin1String("SYSDATE")) &&
               !e.name.isPlainWord(QLatin1String("USER"));
    return resolve(e.name.left(e.name.size() - 1)) != nullptr;
}

QString SqliteWriter::oracleColumnName(const SqlExpr &e) const
{
    if (e.kind == Kind::Column && e.name.size() > 1 && e.name.isPlain(e.name.size() - 1)) {
        const QString last = e.name.parts.last();
        if (last == u"NEXTVAL" || last == u"CURRVAL")
            return last;
    }
    QString text;
    for (int i = e.firstToken; i < e.endToken; ++i)
        text += m_source.mid(m_tokens[i].offset, m_tokens[i].length);
    return text.toUpper();
}

void SqliteWriter::writeFrom(std::vector<SqlFromItem> &from)
{
    for (size_t i = 0; i < from.size(); ++i) {
        const SqlFromItem &item = from[i];
        if (i)
            m_out += item.join.isEmpty() ? QLatin1String(", ") : u' ' + item.join + u' ';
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

// Oracle sorts nulls last ascending and first descending; SQLite the other way round.
void SqliteWriter::writeOrderBy(const std::vector<SqlOrderItem> &items)
{
    m_out += QLatin1String(" ORDER BY ");
    for (size_t i = 0; i < items.size(); ++i) {
        const SqlOrderItem &item = items[i];
        if (i)
            m_out += QLatin1String(", ");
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
// operators whose meaning differs on SQLite are refused rather than passed on.
void SqliteWriter::writeRaw(int first, int end)
{
    using Type = OracleToken::Type;
    for (int i = first; i < end; ++i) {
        const OracleToken &t = m_tokens[i];
        const OracleToken *prev = i > first ? &m_tokens[i - 1] : nullptr;
        const bool tight = !prev || prev->isSymbol(QLatin1String("(")) ||
                           prev->isSymbol(QLatin1String(".")) || t.isSymbol(QLatin1String(")")) ||
                           t.isSymbol(QLatin1String(",")) || t.isSymbol(QLatin1String(".")) ||
                           (t.isSymbol(QLatin1String("(")) && prev->type == Type::Word);
        if (!tight)
            m_out += u' ';
        switch (t.type) {
        case Type::Word:
            m_out += t.text == u"SYSDATE" ? QStringLiteral("ora_sysdate()")
                     : t.text == u"USER"  ? QStringLiteral("ora_user()")
                                          : t.text;
            break;
        case Type::QuotedName:
            m_out += quoteName(t.text);
            break;
        case Type::String:
            m_out += t.text.isEmpty() ? QStringLiteral("NULL") : sqlText(t.text);
            break;
        case Type::Number:
            m_out += t.text;
            break;
        case Type::Bind:
            writeBind(t.text);
            break;
        case Type::OuterJoinMark:
            throw TranslationError(
                QStringLiteral("outer-join mark (+) in a construct the translator does not parse"));
        case Type::Symbol:
            if (t.text == u"||" || t.text == u"/")
                throw TranslationError(
                    QStringLiteral("operator %1 in a construct the translator does not parse")
                        .arg(t.text));
            m_out += (t.text == u"!=" || t.text == u"^=" || t.text == u"~=") ? QStringLiteral("<>")
                                                                             : t.text;
            break;
        }
    }
}

// ---- expressions ----------------------------------------------------------------------

void SqliteWriter::writeBind(const QString &name)
{
    m_out += u'?' + QString::number(m_params.indexOf(name) + 1);
}

void SqliteWriter::writeList(const std::vector<SqlExpr> &args, int from)
{
    for (size_t i = from; i < args.size(); ++i) {
        if (int(i) > from)
            m_out += QLatin1String(", ");
        writeExpr(args[i]);
    }
}

void SqliteWriter::writeOperand(const SqlExpr &e, int minLevel)
{
    if (level(e) >= minLevel) {
        writeExpr(e);
        return;
    }
    m_out += u'(';
    writeExpr(e);
    m_out += u')';
}

void SqliteWriter::writeExpr(const SqlExpr &e)
{
    switch (e.kind) {
    case Kind::Number:
        m_out += e.text;
        break;
    case Kind::Text:
        m_out += e.text.isEmpty() ? QStringLiteral("NULL") : sqlText(e.text);
        break;
    case Kind::Null:
        m_out += QLatin1String("NULL");
        break;
    case Kind::Bind:
        writeBind(e.text);
        break;
    case Kind::Column:
        writeColumn(e);
        break;
    case Kind::Star:
        writeStar(e);
        break;
    case Kind::Call:
        writeCall(e);
        break;
    case Kind::Unary:
        m_out += e.text + u' ';
        writeOperand(e.args[0], 8);
        break;
    case Kind::Binary:
        writeBinary(e);
        break;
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
    case Kind::Case:
        writeCase(e);
        break;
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
    case Kind::Raw:
        writeRaw(e.firstToken, e.endToken);
        break;
    default:
        writePredicate(e);
        break;
    }
}

void SqliteWriter::writePredicate(const SqlExpr &e)
{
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
        }
    } else if (e.kind == Kind::Between) {
        m_out += no + QLatin1String(" BETWEEN ");
        writeOperand(e.args[1], 5);
        m_out += QLatin1String(" AND ");
        writeOperand(e.args[2], 5);
    } else {
        m_out += no + QLatin1String(" IN (");
        if (e.query)
            writeQuery(*e.query);
        else
            writeList(e.args, 1);
        m_out += u')';
    }
}

void SqliteWriter::writeBinary(const SqlExpr &e)
{
    const QString &op = e.text;
    if (op == u"||") {
        std::vector<const SqlExpr *> operands;
        collectConcat(e, operands);
        writeConcat(operands);
    } else if (op == u"/") {
        // Oracle divides exactly; SQLite would divide integers as integers.
        m_out += QLatin1String("(1.0 * ");
        writeOperand(e.args[0], 7);
        m_out += QLatin1String(" / ");
        writeOperand(e.args[1], 8);
        m_out += u')';
    } else if (isComparisonOperator(op)) {
        writeOperand(e.args[0], 5);
        m_out +=
            u' ' + (op == u"!=" || op == u"^=" || op == u"~=" ? QStringLiteral("<>") : op) + u' ';
        writeOperand(e.args[1], 5);
    } else {
        const int l = level(e);
        writeOperand(e.args[0], l);
        m_out += u' ' + op + u' ';
        writeOperand(e.args[1], l + 1);
    }
}

// || and CONCAT: a null operand counts as empty text, numbers print as Oracle prints them.
void SqliteWriter::writeConcat(const std::vector<const SqlExpr *> &operands)
{
    m_out += QLatin1String("ora_concat(");
    for (size_t i = 0; i < operands.size(); ++i) {
        if (i)
            m_out += QLatin1String(", ");
        if (isDateExpr(*operands[i])) {
            m_out += QLatin1String("ora_to_char(");
            writeExpr(*operands[i]);
            m_out += QLatin1String(", '") + QLatin1String(nls::DateFormat) + QLatin1String("')");
        } else {
            writeExpr(*operands[i]);
        }
    }
    m_out += u')';
}

void SqliteWriter::writeColumn(const SqlExpr &e)
{
    const SqlName &n = e.name;
    if (e.outerJoin)
        throw TranslationError(
            QStringLiteral("outer-join mark (+) outside a WHERE clause: %1").arg(n.display()));
    if (n.size() == 1) {
        if (n.isPlainWord(QLatin1String("SYSDATE")))
            m_out += QLatin1String("ora_sysdate()");
        else if (n.isPlainWord(QLatin1String("USER")))
            m_out += QLatin1String("ora_user()");
        else
            m_out += ident(n.parts.at(0), !n.isPlain(0));
        return;
    }
    const QString &last = n.parts.last();
    const bool plainLast = n.isPlain(n.size() - 1);
    if (plainLast && (last == u"NEXTVAL" || last == u"CURRVAL")) {
        m_drawsSequence = m_drawsSequence || last == u"NEXTVAL";
        m_out +=
            (last == u"NEXTVAL" ? QLatin1String("ora_nextval(") : QLatin1String("ora_currval(")) +
            sqlText(n.left(n.size() - 1).display()) + u')';
        return;
    }
    if (const SqlFromItem *item = resolve(n.left(n.size() - 1))) {
        m_out += qualifierText(*item) + u'.' + ident(last, !plainLast);
        return;
    }
    // Not a column of a table in scope: a package function called without parentheses.
    m_out += routineName(n) + QLatin1String("()");
}

void SqliteWriter::writeStar(const SqlExpr &e)
{
    if (e.name.isEmpty()) {
        m_out += u'*';
        return;
    }
    const SqlFromItem *item = resolve(e.name);
    m_out += (item ? qualifierText(*item) : tableName(e.name)) + QLatin1String(".*");
}

const SqlFromItem *SqliteWriter::resolve(const SqlName &qualifier) const
{
    for (auto scope = m_scopes.rbegin(); scope != m_scopes.rend(); ++scope) {
        for (const SqlFromItem &item : **scope) {
            if (item.isNamedBy(qualifier))
                return &item;
        }
    }
    return nullptr;
}

QString SqliteWriter::qualifierText(const SqlFromItem &item) const
{
    if (!item.alias.isEmpty())
        return ident(item.alias, item.aliasQuoted);
    return tableName(item.table);
}

void SqliteWriter::writeCase(const SqlExpr &e)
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

void SqliteWriter::writeCall(const SqlExpr &e)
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

// Oracle functions that SQLite lacks or computes differently.
bool SqliteWriter::writeBuiltin(const QString &fn, const SqlExpr &e)
{
    using Writer = void (SqliteWriter::*)(const SqlExpr &);
    static const QHash<QString, Writer> rewritten = {
        {"DECODE", &SqliteWriter::writeDecode},     {"REPLACE", &SqliteWriter::writeReplace},
        {"CONCAT", &SqliteWriter::writeConcatCall}, {"TO_CHAR", &SqliteWriter::writeToChar},
        {"NVL2", &SqliteWriter::writeNvl2},         {"TRIM", &SqliteWriter::writeTrim},
        {"LTRIM", &SqliteWriter::writeTrim},        {"RTRIM", &SqliteWriter::writeTrim},
        {"GREATEST", &SqliteWriter::writeExtreme},  {"LEAST", &SqliteWriter::writeExtreme}};
    static const QHash<QString, QLatin1String> renamed = {
        {"NVL", QLatin1String("coalesce")},
        {"TRUNC", QLatin1String("ora_trunc")},
        {"ROUND", QLatin1String("ora_round")},
        {"TO_DATE", QLatin1String("ora_to_date")},
        {"TO_NUMBER", QLatin1String("ora_to_number")},
        {"SUBSTR", QLatin1String("ora_substr")},
        {"INSTR", QLatin1String("ora_instr")},
        {"RPAD", QLatin1String("ora_rpad")},
        {"LPAD", QLatin1String("ora_lpad")},
        {"UPPER", QLatin1String("upper")},
        {"LOWER", QLatin1String("lower")},
        {"CHR", QLatin1String("char")}};
    if (const Writer w = rewritten.value(fn)) {
        (this->*w)(e);
        return true;
    }
    if (!renamed.contains(fn))
        return false;
    m_out += renamed.value(fn) + u'(';
    writeList(e.args);
    m_out += u')';
    return true;
}

void SqliteWriter::writeConcatCall(const SqlExpr &e)
{
    std::vector<const SqlExpr *> operands;
    for (const SqlExpr &a : e.args)
        operands.push_back(&a);
    writeConcat(operands);
}

// TO_CHAR of a date without a mask shows it in the session's date format.
void SqliteWriter::writeToChar(const SqlExpr &e)
{
    m_out += QLatin1String("ora_to_char(");
    writeList(e.args);
    if (e.args.size() == 1 && isDateExpr(e.args[0]))
        m_out += QLatin1String(", '") + QLatin1String(nls::DateFormat) + u'\'';
    m_out += u')';
}

void SqliteWriter::writeNvl2(const SqlExpr &e)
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
void SqliteWriter::writeTrim(const SqlExpr &e)
{
    m_out += QLatin1String("nullif(") + e.name.parts.at(0).toLower() + u'(';
    writeList(e.args);
    m_out += QLatin1String("), '')");
}

// GREATEST and LEAST: SQLite's max() and min() with several arguments, never aggregates.
void SqliteWriter::writeExtreme(const SqlExpr &e)
{
    if (e.args.empty())
        throw TranslationError(QStringLiteral("%1 without arguments").arg(e.name.parts.at(0)));
    if (e.args.size() > 1)
        m_out += e.name.parts.at(0) == u"GREATEST" ? QLatin1String("max") : QLatin1String("min");
    m_out += u'(';
    writeList(e.args);
    m_out += u')';
}

// DECODE compares like IS: two nulls are equal.
void SqliteWriter::writeDecode(const SqlExpr &e)
{
    if (e.args.size() < 3)
        throw TranslationError(QStringLiteral("DECODE with fewer than three arguments"));
    m_out += QLatin1String("CASE");
    size_t i = 1;
    for (; i + 1 < e.args.size(); i += 2) {
        m_out += QLatin1String(" WHEN ");
        writeOperand(e.args[0], 5);
        m_out += QLatin1String(" IS ");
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
void SqliteWriter::writeReplace(const SqlExpr &e)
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

std::vector<ColumnHint> SqliteWriter::hintsOf(const SqlQuery &q) const
{
    std::vector<ColumnHint> hints;
    for (const SqlQueryTerm &term : q.terms) {
        const std::vector<ColumnHint> h =
            term.select ? hintsOf(*term.select) : hintsOf(*term.nested);
        if (hints.size() < h.size())
            hints.resize(h.size(), ColumnHint::None);
        for (size_t i = 0; i < h.size(); ++i) {
            if (h[i] == ColumnHint::DateTime)
                hints[i] = ColumnHint::DateTime;
        }
    }
    return hints;
}

// Hints stop at a * whose columns the translator cannot count (a table's).
std::vector<ColumnHint> SqliteWriter::hintsOf(const SqlSelect &s) const
{
    std::vector<ColumnHint> hints;
    for (const SqlSelectItem &item : s.items) {
        if (item.expr.kind != Kind::Star) {
            hints.push_back(isDateExpr(item.expr) ? ColumnHint::DateTime : ColumnHint::None);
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
