#include "db/sqlite/SqliteWriter.h"

#include "db/DbError.h"
#include "db/sqlite/OracleNls.h"

#include <sqlite3.h>

namespace kdb {

namespace {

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

} // namespace

QString SqliteWriter::ident(const QString &name, bool quoted) const
{
    return !quoted && isBareIdentifier(name) ? name : quoteName(name);
}

// Tables and views are one name, the Oracle qualified name: KERVO_PEC.X is "KERVO_PEC.X".
QString SqliteWriter::tableName(const SqlName &name) const
{
    if (name.size() == 1)
        return ident(name.parts.at(0), !name.isPlain(0));
    if (name.size() == 2 && name.isPlain(1) && name.parts.at(1) == u"DUAL")
        return QStringLiteral("DUAL");
    return quoteName(name.display());
}

QString SqliteWriter::routineName(const SqlName &name) const
{
    return quoteName(name.display());
}

QString SqliteWriter::sequenceCall(const SqlName &sequence, bool next) const
{
    return (next ? QLatin1String("ora_nextval(") : QLatin1String("ora_currval(")) + sqlText(sequence.display()) + u')';
}

QString SqliteWriter::runtimeFunction(QLatin1String name) const
{
    return QLatin1String("ora_") + name;
}

QString SqliteWriter::placeholder(int number) const
{
    return u'?' + QString::number(number);
}

// Oracle divides exactly; SQLite would divide integers as integers, and by zero give null.
void SqliteWriter::writeDivision(const SqlExpr &e)
{
    m_out += QLatin1String("(1.0 * ");
    writeOperand(e.args[0], 7);
    m_out += QLatin1String(" / ");
    writeDivisor(e.args[1]);
    m_out += u')';
}

// || and CONCAT: a null operand counts as empty text, numbers print as Oracle prints them.
void SqliteWriter::writeConcat(const std::vector<const SqlExpr *> &operands)
{
    m_out += QLatin1String("ora_concat(");
    for (size_t i = 0; i < operands.size(); ++i) {
        if (i)
            m_out += QLatin1String(", ");
        if (isDate(*operands[i])) {
            m_out += QLatin1String("ora_to_char(");
            writeExpr(*operands[i]);
            m_out += QLatin1String(", '") + QLatin1String(nls::DateFormat) + QLatin1String("')");
        } else {
            writeExpr(*operands[i]);
        }
    }
    m_out += u')';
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

// The table and column of a typed column as the runtime's ora_column_* functions take them:
// the table by the one name it has here.
QString SqliteWriter::columnArguments(const SqlType &type) const
{
    const QString table = type.table.size() == 1 ? type.table.parts.at(0) : type.table.display();
    return sqlText(table) + QLatin1String(", ") + sqlText(type.column);
}

// A date is a number here: shown as TO_CHAR shows it. A column the translator located is
// shown by its declared type, which the runtime reads; numbers the runtime's upper, lower
// and like already show as Oracle does.
void SqliteWriter::writeAsText(const SqlExpr &e, const SqlType &type, int minLevel)
{
    if (type.is(SqlType::Kind::Date)) {
        m_out += QLatin1String("ora_to_char(");
        writeExpr(e);
        m_out += QLatin1String(", '") + QLatin1String(nls::DateFormat) + QLatin1String("')");
    } else if (type.is(SqlType::Kind::Column)) {
        m_out += QLatin1String("ora_column_text(");
        writeExpr(e);
        m_out += QLatin1String(", ") + columnArguments(type) + u')';
    } else {
        SqlWriter::writeAsText(e, type, minLevel);
    }
}

// The text converted on its own side, so that a column compared with it keeps its index.
// A column of one of several tables keeps the text: SQLite's column affinity converts it.
void SqliteWriter::writeTextAs(const SqlExpr &text, const SqlType &type)
{
    switch (type.kind) {
    case SqlType::Kind::Number: m_out += QLatin1String("ora_to_number("); break;
    case SqlType::Kind::Date: m_out += QLatin1String("ora_to_date("); break;
    case SqlType::Kind::Column:
        m_out += QLatin1String("ora_column_literal(");
        writeExpr(text);
        m_out += QLatin1String(", ") + columnArguments(type) + u')';
        return;
    default: writeExpr(text); return;
    }
    writeExpr(text);
    m_out += u')';
}

// A value of no known type is compared by the runtime, as its value is a number or a text.
void SqliteWriter::writeComparedWithText(const SqlExpr &value, const QString &op, const SqlExpr &text, bool textFirst,
                                         const SqlType &type)
{
    if (!type.is(SqlType::Kind::Unknown)) {
        SqlWriter::writeComparedWithText(value, op, text, textFirst, type);
        return;
    }
    if (textFirst)
        m_out += QLatin1String("0 ") + op + u' ';
    m_out += QLatin1String("ora_compare(");
    writeExpr(value);
    m_out += QLatin1String(", ");
    writeExpr(text);
    m_out += u')';
    if (!textFirst)
        m_out += u' ' + op + QLatin1String(" 0");
}

} // namespace kdb
