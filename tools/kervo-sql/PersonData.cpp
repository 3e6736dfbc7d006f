/*
 * Lists or erases what the vehicle movements and their audit trail hold about one driver. Both
 * jobs turn the driver into bind values through the same lookup and share two SQL conditions, one
 * that picks movements and one that picks audit values, so a change to either condition alters the
 * listing and the erasure together. Erasing gathers pairs of movement and name, clears the
 * movements, calls a database function for each pair and commits last. The gathering has to come
 * first, because clearing the movements removes the names it reads.
 */
#include "PersonData.h"

#include "ResultPrinter.h"

#include "db/Cursor.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QRegularExpression>

#include <set>
#include <utility>

namespace {

// The driver's movements: by code, by typed name, or both.
const char kMovements[] = "(CODIGO_MOTORISTA = :CODIGO OR UPPER(TRIM(MOTORISTA)) = UPPER(TRIM(:NOME)))";

// Audit values that name the driver.
const char kNamingValues[] =
    "((C.COLUNA = 'MOTORISTA' AND (UPPER(TRIM(C.VALOR_ANTERIOR)) = UPPER(TRIM(:NOME))"
    "                              OR UPPER(TRIM(C.VALOR_NOVO)) = UPPER(TRIM(:NOME))))"
    " OR (C.COLUNA = 'CODIGO_MOTORISTA' AND (C.VALOR_ANTERIOR = :CODIGO_TEXTO OR C.VALOR_NOVO = :CODIGO_TEXTO)))";

// Captures a copy of the driver, so the lookup does not depend on the argument's lifetime. A
// driver has a code or a name, and the part it lacks yields an empty value; as SQL NULL that makes
// its comparison never true, leaving the other side of the OR to decide.
kdb::Cursor::ParamLookup paramsOf(const Driver &driver)
{
    return [driver](const QString &name) -> kdb::Value {
        if (name == QLatin1String("CODIGO"))
            return driver.code ? kdb::Value(*driver.code) : kdb::Value();
        // The audit trail is compared as text, so the code goes through a whole number first:
        // 123.0 becomes "123", with no fraction or exponent.
        if (name == QLatin1String("CODIGO_TEXTO"))
            return driver.code ? kdb::Value(QString::number(qint64(*driver.code))) : kdb::Value();
        if (name == QLatin1String("NOME"))
            return driver.name.isEmpty() ? kdb::Value() : kdb::Value(driver.name);
        return {};
    };
}

void print(kdb::Database &db, const QString &title, const QString &sql, const Driver &driver, std::FILE *out)
{
    std::fprintf(out, "%s\n", qPrintable(title));
    kdb::Cursor cursor(db, sql, paramsOf(driver));
    ExportProgress progress;
    printTable(cursor, out, progress);
}

// The condition put in place of %1 carries its own outer parentheses; without them its OR would
// escape the AND and join audit rows that do not belong together.
QString auditNamingSql()
{
    return QStringLiteral("SELECT A.SEQUENCIAL_CONTROLE_VEICULO, A.DATA_HORA, A.USUARIO, A.ACAO, C.COLUNA,"
                          " C.VALOR_ANTERIOR, C.VALOR_NOVO"
                          "  FROM KERVO_PEC.AUDITORIA_CONTROLE_VEICULO A, KERVO_PEC.AUDITORIA_CONTROLE_COLUNA C"
                          " WHERE C.ID_AUDITORIA = A.ID_AUDITORIA AND %1"
                          " ORDER BY A.SEQUENCIAL_CONTROLE_VEICULO, A.ID_AUDITORIA, C.COLUNA")
        .arg(QLatin1String(kNamingValues));
}

// (movement, name) for each typed name to take out of the audit trail: the names the driver's
// movements carry now, and the name given wherever the trail keeps it.
std::set<std::pair<double, QString>> namesToErase(kdb::Database &db, const Driver &driver)
{
    // A set, so a movement that both queries find under the same spelling is handled once.
    // Spellings that differ in case stay apart: (7, "Ana") and (7, "ANA") are two pairs.
    std::set<std::pair<double, QString>> out;
    kdb::Cursor now(db,
                    QStringLiteral("SELECT SEQUENCIAL_CONTROLE_VEICULO, MOTORISTA FROM KERVO_PEC.CONTROLE_VEICULO"
                                   " WHERE MOTORISTA IS NOT NULL AND %1")
                        .arg(QLatin1String(kMovements)),
                    paramsOf(driver));
    while (now.next())
        out.emplace(now.value(0).toDouble(), now.value(1).toString().trimmed());
    // A driver given by code brings no name to search for, so the names on the current movements
    // are all there is to collect.
    if (driver.name.isEmpty())
        return out;
    // Finds movements whose name was changed or cleared since, where only the old or new values in
    // the trail still hold it. DISTINCT gives each movement once, however many of its values
    // match.
    kdb::Cursor trail(
        db,
        QStringLiteral("SELECT DISTINCT A.SEQUENCIAL_CONTROLE_VEICULO"
                       "  FROM KERVO_PEC.AUDITORIA_CONTROLE_VEICULO A, KERVO_PEC.AUDITORIA_CONTROLE_COLUNA C"
                       " WHERE C.ID_AUDITORIA = A.ID_AUDITORIA AND %1")
            .arg(QLatin1String(kNamingValues)),
        paramsOf(driver));
    while (trail.next())
        out.emplace(trail.value(0).toDouble(), driver.name.trimmed());
    return out;
}

} // namespace

// One to fifteen digits make a code, which a double holds exactly; other text becomes a name,
// including sixteen digits or none at all. So " 1234 " gives the code 1234, and "Ana 2" gives a
// name.
Driver Driver::fromArgument(const QString &typed)
{
    static const QRegularExpression number(QStringLiteral(R"(^\d{1,15}$)"));
    const QString text = typed.trimmed();
    if (number.match(text).hasMatch())
        return {text.toDouble(), QString()};
    return {std::nullopt, text};
}

// The photograph itself is not fetched: the CASE reduces it to SIM or NAO, which a printed table
// can show.
void listPersonData(kdb::Database &db, const Driver &driver, std::FILE *out)
{
    print(
        db, QStringLiteral("Movimentos:"),
        QStringLiteral("SELECT SEQUENCIAL_CONTROLE_VEICULO, PLACA_VEICULO, DATA_ENTRADA, DATA_SAIDA, CODIGO_MOTORISTA,"
                       " MOTORISTA, CASE WHEN FOTO IS NULL THEN 'NAO' ELSE 'SIM' END FOTO"
                       "  FROM KERVO_PEC.CONTROLE_VEICULO WHERE %1 ORDER BY SEQUENCIAL_CONTROLE_VEICULO")
            .arg(QLatin1String(kMovements)),
        driver, out);
    print(db, QStringLiteral("Auditoria:"), auditNamingSql(), driver, out);
}

void erasePersonData(kdb::Database &db, const Driver &driver, std::FILE *out)
{
    kdb::Transaction transaction(db);
    // Must run before the update below, which sets MOTORISTA to NULL; after it, the first query in
    // namesToErase would find nothing.
    const std::set<std::pair<double, QString>> names = namesToErase(db, driver);
    kdb::Query erase(db.databaseName());
    // Rows with neither a photograph nor a typed name are left out, so the affected count reported
    // at the end does not include movements that had nothing to remove, as on a second run.
    erase.setSql(QStringLiteral("UPDATE KERVO_PEC.CONTROLE_VEICULO SET FOTO = NULL, NOME_ARQUIVO_FOTO = NULL,"
                                " MOTORISTA = NULL WHERE %1 AND (FOTO IS NOT NULL OR MOTORISTA IS NOT NULL)")
                     .arg(QLatin1String(kMovements)));
    const kdb::Cursor::ParamLookup params = paramsOf(driver);
    // Asks the statement which parameters it has, so only CODIGO and NOME are set; CODIGO_TEXTO,
    // which the lookup also knows, does not occur in this SQL.
    for (const QString &name : erase.paramNames())
        erase.setParam(name, params(name));
    erase.execSql();
    const qint64 movements = erase.rowsAffected();
    qint64 values = 0;
    kdb::Query trail(db.databaseName());
    trail.setSql(QStringLiteral("SELECT KERVO_PEC.PKG_AUDITORIA.APAGA_NOME(:MOVIMENTO, :NOME) APAGADOS FROM DUAL"));
    for (const auto &[movement, name] : names) {
        trail.setParam(QStringLiteral("MOVIMENTO"), movement);
        trail.setParam(QStringLiteral("NOME"), name);
        // One query object serves all the pairs, so it is closed and opened again to run with the
        // values just set; the number it returns is added to the total.
        trail.close();
        trail.open();
        values += trail.field(0).asInteger();
    }
    transaction.commit();
    std::fprintf(out, "%lld movimento(s) sem fotografia e sem o nome digitado; %lld valor(es) da auditoria apagados\n",
                 static_cast<long long>(movements), static_cast<long long>(values));
}
