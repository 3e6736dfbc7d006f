/*
 * Offers small lookups against the database, along with a test for unsaved changes and a
 * conditional on variants. The lookups share no state here: each opens a query of its own, and the
 * current company comes from the database through KERVO.PKG_KERVO. Failures differ by function:
 * the logo turns them into no value, the sequence into one message with its name, and the other
 * lookups let them pass to the caller.
 */
#include "boundary/U_KERVO.h"

#include "db/DbError.h"
#include "db/Query.h"

#include <QRegularExpression>

namespace {

// Oracle's UPPER on a database with a Latin-1 language driver: a to z only.
QString upperAsciiOnly(QString text)
{
    // Accented letters stay as they are: "Comércio" becomes "COMéRCIO".
    for (QChar &c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}

bool isBlankOrControl(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

QString trimBlanksAndControls(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlankOrControl(s.at(b)))
        ++b;
    while (e > b && isBlankOrControl(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

} // namespace

QString NomeDaEmpresa(double codigoEmpresa)
{
    // Zero or below means no single company and needs no query; a code without a row gives an
    // empty name instead.
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    kdb::Query q;
    q.setSql(QStringLiteral("select RAZAO_SOCIAL NOME from KERVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.setParam(QStringLiteral("empresa"), codigoEmpresa);
    q.open();
    return upperAsciiOnly(q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("NOME")).asString());
}

std::optional<QImage> LogotipoEmpresa()
{
    try {
        kdb::Query q;
        q.setSql(QStringList{QStringLiteral("SELECT LOGOTIPO FROM KERVO_FIS.EMPRESA"),
                             QStringLiteral(" WHERE CODIGO_EMPRESA = KERVO.PKG_KERVO.GET_EMPRESA")});
        q.open();
        // No row, a null logo and bytes that QImage cannot decode all end as no value.
        if (q.isEmpty() || q.fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return std::nullopt;
        QImage image;
        if (!image.loadFromData(q.fieldByName(QStringLiteral("LOGOTIPO")).asBytes()))
            return std::nullopt;
        return image;
    } catch (const std::exception &) {
        // A missing logo never stops a report.
        return std::nullopt;
    }
}

QString UsuarioBanco()
{
    kdb::Query q;
    // USER is a reserved word in Oracle, so as a column alias it has to be quoted.
    q.setSql(QStringLiteral("select user \"USER\" from dual"));
    q.open();
    return q.fieldByName(QStringLiteral("USER")).asString();
}

QVariant EmpresaAtual()
{
    kdb::Query q;
    q.setSql(QStringLiteral("select KERVO.PKG_KERVO.Get_Empresa EMPRESA from dual"));
    q.open();
    return QVariant(qint32(q.fieldByName(QStringLiteral("EMPRESA")).asInteger()));
}

double ProximaSequencia(const QString &sequenceName)
{
    const QString name = trimBlanksAndControls(sequenceName);
    // The name becomes part of the statement: only a (qualified) identifier may.
    static const QRegularExpression identifier(
        QStringLiteral(R"(^[A-Za-z][A-Za-z0-9_$#]*(\.[A-Za-z][A-Za-z0-9_$#]*)?$)"));
    try {
        // At most one dot is accepted: "KERVO.SEQ_A" passes, "A.B.C" and an empty name do not.
        if (!identifier.match(name).hasMatch())
            throw kdb::UsageError(name);
        kdb::Query q;
        // Each successful call uses up a number, and a rollback does not give it back.
        q.setSql(QStringLiteral("SELECT ") + name + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL"));
        q.open();
        return q.fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const std::exception &) {
        throw kdb::Error(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    }
}

kdb::DateTime DataHoraServidor()
{
    kdb::Query q;
    q.setSql(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

bool RegistroAlterado(kdb::Query *query)
{
    if (!query || !query->isOpen() || query->isEmpty())
        return false;
    const kdb::DataSetState state = query->state();
    for (int i = 0; i < query->fieldCount(); ++i) {
        const kdb::Field &f = query->field(i);
        if (f.isBlob()) {
            if (f.isModified())
                return true;
            continue;
        }
        // Compares with the value before the edit, so 10 changed to 12 and back to 10 counts as
        // unchanged.
        if (state == kdb::DataSetState::Edit && f.value().toString() != f.oldValue().toString())
            return true;
        // A new record has nothing to be compared with: one filled field is enough.
        if (state == kdb::DataSetState::Insert && !f.isNull())
            return true;
    }
    return false;
}

// Both results are evaluated before the call, unlike the branches of the ?: operator.
QVariant IIF(const QVariant &condition, const QVariant &whenTrue, const QVariant &whenFalse)
{
    bool value = false;
    if (condition.typeId() == QMetaType::Bool) {
        value = condition.toBool();
    } else if (condition.canConvert<double>() && !condition.isNull()) {
        bool ok = false;
        const double d = condition.toDouble(&ok);
        // Numeric text counts by its number, "2" as true and "0" as false; other text is left to
        // kdb::Value.
        if (!ok && condition.typeId() == QMetaType::QString)
            value = kdb::Value(condition.toString()).toBool();
        else
            value = d != 0;
    } else {
        throw kdb::ConversionError(QStringLiteral("Não é possível converter o valor em lógico"));
    }
    return value ? whenTrue : whenFalse;
}

// Reading consumes the parameters: the rows are deleted once the text is complete, and a failure
// while reading leaves them in place. A row named *BDE*X with the value 1 gives the line X=1.
QString LeParametrosSessao()
{
    kdb::Query q;
    q.setSql(QStringLiteral("select * from kervo.kervo_session where name like '*BDE*%' order by n_value"));
    q.open();
    QString text;
    for (q.first(); !q.eof(); q.next()) {
        QString name = q.fieldByName(QStringLiteral("name")).asString();
        name.remove(QStringLiteral("*BDE*"));
        text += name + QLatin1Char('=') + q.fieldByName(QStringLiteral("c_value")).asString() + QStringLiteral("\r\n");
    }
    q.setSql(QStringLiteral("delete kervo.kervo_session where name like '*BDE*%'"));
    q.execSql();
    return text;
}
