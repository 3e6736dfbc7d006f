#include "db/postgres/PostgresWriter.h"

#include "db/DbError.h"

#include <algorithm>
#include <cmath>

namespace kdb {

// Every name is quoted: PostgreSQL folds unquoted names to lower case, Oracle to upper.
QString PostgresWriter::ident(const QString &name, bool) const
{
    return quoteName(name);
}

QString PostgresWriter::tableName(const SqlName &name) const
{
    const QString &last = name.parts.last();
    if (name.size() <= 2 && name.isPlain(name.size() - 1) && last == u"DUAL")
        return QStringLiteral("ora.dual");
    QStringList parts;
    for (const QString &p : name.parts)
        parts << quoteName(p);
    return parts.join(u'.');
}

// KERVO_FRO.F is "KERVO_FRO"."F"; a package routine KERVO.PKG.F is "KERVO"."PKG.F": the
// owner is the schema, package and routine one function name.
QString PostgresWriter::routineName(const SqlName &name) const
{
    if (name.size() == 1)
        return quoteName(name.parts.at(0));
    return quoteName(name.parts.at(0)) + u'.' + quoteName(name.parts.mid(1).join(u'.'));
}

QString PostgresWriter::sequenceCall(const SqlName &sequence, bool next) const
{
    return (next ? QLatin1String("nextval(") : QLatin1String("currval(")) + sqlText(tableName(sequence)) + u')';
}

QString PostgresWriter::runtimeFunction(QLatin1String name) const
{
    return QLatin1String("ora.") + name;
}

QString PostgresWriter::placeholder(int number) const
{
    return u'$' + QString::number(number);
}

// PostgreSQL requires a name for every subquery in FROM; Oracle's own names are upper
// case, so a lower-case one never hides a column qualifier.
QString PostgresWriter::derivedAlias()
{
    return QStringLiteral(" AS kdb_%1").arg(++m_derived);
}

// Oracle divides exactly: integers as numbers, never with an integer quotient; by zero it
// raises its own error.
void PostgresWriter::writeDivision(const SqlExpr &e)
{
    m_out += QLatin1String("(CAST(");
    writeExpr(e.args[0]);
    m_out += QLatin1String(" AS numeric) / ");
    writeDivisor(e.args[1]);
    m_out += u')';
}

// || and CONCAT: each operand as TO_CHAR shows it (numbers as Oracle prints them, dates in
// the session's format), a null as empty text; the runtime refuses a result past 4000 bytes.
void PostgresWriter::writeConcat(const std::vector<const SqlExpr *> &operands)
{
    m_out += QLatin1String("ora.concat(");
    for (size_t i = 0; i < operands.size(); ++i) {
        if (i)
            m_out += QLatin1String(", ");
        if (operands[i]->kind == SqlExpr::Kind::Text) {
            writeExpr(*operands[i]);
            continue;
        }
        m_out += QLatin1String("ora.to_char(");
        writeExpr(*operands[i]);
        m_out += u')';
    }
    m_out += u')';
}

namespace {

// A number written in the statement, truncated as Oracle truncates a position or a length,
// when it lies within [least, 2^31).
bool wholeNumber(const SqlExpr &e, double least, int *value)
{
    if (e.kind != SqlExpr::Kind::Number)
        return false;
    bool ok = false;
    const double n = std::trunc(e.text.toDouble(&ok));
    if (!ok || !(n >= least) || n >= 2147483648.0)
        return false;
    *value = int(n);
    return true;
}

} // namespace

// SUBSTR(s, 2, 30), positions and lengths written as numbers: from a position of 1 or more
// (0 counts as 1) and for a length of 1 or more, the server's substr takes what Oracle's
// takes, and an empty result is null. The server's function of text is chosen for a text; a
// number still goes to the runtime's, which writes it as Oracle does first. Negative
// positions, lengths below 1 and values the statement supplies stay the runtime's.
bool PostgresWriter::writeOwnSubstr(const SqlExpr &e)
{
    int position = 0;
    int length = 0;
    if (e.args.size() < 2 || e.args.size() > 3 || !wholeNumber(e.args[1], 0, &position) ||
        (e.args.size() == 3 && !wholeNumber(e.args[2], 1, &length)))
        return false;
    m_out += QLatin1String("nullif(substr(");
    writeExpr(e.args[0]);
    m_out += QLatin1String(", ") + QString::number(std::max(position, 1));
    if (e.args.size() == 3)
        m_out += QLatin1String(", ") + QString::number(length);
    m_out += QLatin1String("), '')");
    return true;
}

// Oracle's GREATEST and LEAST are null when any argument is; PostgreSQL's skip nulls.
void PostgresWriter::writeExtreme(const SqlExpr &e)
{
    if (e.args.empty())
        throw TranslationError(QStringLiteral("%1 without arguments").arg(e.name.parts.at(0)));
    m_out += e.name.parts.at(0) == u"GREATEST" ? QLatin1String("ora.greatest(") : QLatin1String("ora.least(");
    writeList(e.args);
    m_out += u')';
}

// The server knows the other side's type: the text goes typed as text, and the runtime's
// operators (numeric = text, timestamp < text …) convert it as Oracle does. A literal left
// untyped would be read by the server's own input rules instead.
void PostgresWriter::writeTextAs(const SqlExpr &text, const SqlType &)
{
    m_out += QLatin1String("CAST(");
    writeExpr(text);
    m_out += QLatin1String(" AS text)");
}

// Oracle's ROWID is the row's place, ctid: delivered as its text, "(0,1)", and compared as a
// tid, so that the text read back finds the row again, by a TID scan.
QString PostgresWriter::rowIdOf(const QString &qualifier) const
{
    return qualifier + QLatin1String(".ctid");
}

void PostgresWriter::writeRowIdValue(const QString &rowId)
{
    m_out += QLatin1String("CAST(") + rowId + QLatin1String(" AS text)");
}

void PostgresWriter::writeAsRowId(const SqlExpr &e)
{
    m_out += QLatin1String("CAST(");
    writeExpr(e);
    m_out += QLatin1String(" AS tid)");
}

} // namespace kdb
