/*
 * Implements log-on, role passwords, the server clock and sequences as SQL functions over tables
 * of the same database. A log-on stores the user name in the connection's state, where the user
 * function reads it. Taking a sequence value updates the table and remembers the value in that
 * state, and the current-value function answers from there, so it needs an earlier draw on the
 * same connection. Errors leave as FunctionError, most with an Oracle code in front.
 */
#include "enterprise/extension/SessionFunctions.h"

#include "db/DayNumber.h"
#include "enterprise/EnterpriseNames.h"
#include "enterprise/extension/FunctionCall.h"
#include "enterprise/extension/FunctionError.h"
#include "enterprise/extension/Statement.h"

#include <QDateTime>

#include <sodium.h>

namespace enterprise::ext {

namespace {

// The stored string carries its own salt and cost settings, so libsodium needs nothing but it and
// the password; 0 means a match. An empty hash, as from a NULL column, is refused without asking
// libsodium.
bool verifyHash(const QString &hash, QByteArrayView password)
{
    const QByteArray stored = hash.toLatin1();
    return !stored.isEmpty() &&
           crypto_pwhash_str_verify(stored.constData(), password.constData(), quint64(password.size())) == 0;
}

// Gives a null QString both for a missing row and for a NULL value; setRole takes either as an
// unknown role.
QString parameter(sqlite3 *db, const QString &name)
{
    Statement stmt(db, R"(SELECT VALOR FROM "KERVO.PARAMETRO" WHERE NOME_PARAMETRO = ?1)");
    stmt.bindText(1, name);
    return stmt.step() ? stmt.text(0) : QString();
}

void logon(FunctionCall &call)
{
    ConnectionState &state = call.state();
    // Cleared before any check, so a failed log-on leaves the connection with no user instead of
    // the previous one.
    state.user.clear();
    const QString user = call.text(0).trimmed().toUpper();
    Statement stmt(call.db(), R"(SELECT SENHA_HASH FROM "KERVO.USUARIO" WHERE NOME_USUARIO = ?1)");
    stmt.bindText(1, user);
    // The order matters: text(0) may be read only after step() has found a row. An empty name, an
    // unknown user and a wrong password give the same message, so the caller can't tell which it
    // was.
    if (user.isEmpty() || !stmt.step() || !verifyHash(stmt.text(0), call.bytesInPlace(1)))
        throw FunctionError(QStringLiteral("ORA-01017: invalid username/password; logon denied"));
    state.user = user;
    call.returnText(user);
}

void user(FunctionCall &call)
{
    const QString &user = call.state().user;
    call.returnText(user.isEmpty() ? QString() : user);
}

void setRole(FunctionCall &call)
{
    const QString role = call.text(0).trimmed().toUpper();
    const QString hash = parameter(call.db(), QLatin1String(kRolePasswordPrefix) + role);
    if (hash.isNull())
        throw FunctionError(QStringLiteral("ORA-01924: role '%1' not granted or does not exist").arg(role));
    if (!verifyHash(hash, call.bytesInPlace(1)))
        throw FunctionError(QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role));
    call.returnNull();
}

void sysdate(FunctionCall &call)
{
    call.returnNumber(serverNow(call.db()));
}

QString sequenceName(const FunctionCall &call)
{
    return call.text(0).trimmed().toUpper();
}

[[noreturn]] void noSuchSequence()
{
    throw FunctionError(QStringLiteral("ORA-02289: sequence does not exist"));
}

void nextval(FunctionCall &call)
{
    const QString name = sequenceName(call);
    // RETURNING sees the row after the update, so the increment is taken off again: with 10 stored
    // and an increment of 5, the row becomes 15 and the caller gets 10.
    Statement stmt(call.db(), R"(UPDATE "KERVO.SEQUENCIA"
                                    SET PROXIMO_VALOR = PROXIMO_VALOR + INCREMENTO
                                  WHERE NOME_SEQUENCIA = ?1
                              RETURNING PROXIMO_VALOR - INCREMENTO)");
    stmt.bindText(1, name);
    if (!stmt.step())
        noSuchSequence();
    const qint64 value = stmt.integer(0);
    // Called outside a transaction, the increment commits when the statement ends; a value
    // whose increment did not stick would be handed out twice, so it is not handed out.
    try {
        stmt.finish();
    } catch (const FunctionError &e) {
        throw FunctionError(QStringLiteral("sequence %1: the next value could not be stored (%2)")
                                .arg(name, QString::fromUtf8(e.what())),
                            e.code());
    }
    // Reached only once the increment is stored, so currval never reports a value that was refused
    // here.
    call.state().currentValues[name] = value;
    call.returnNumber(double(value));
}

void currval(FunctionCall &call)
{
    const QString name = sequenceName(call);
    // The table is asked only whether the sequence exists, so that an unknown name gives ORA-02289
    // and a known one not yet drawn from gives ORA-08002.
    Statement stmt(call.db(), R"(SELECT 1 FROM "KERVO.SEQUENCIA" WHERE NOME_SEQUENCIA = ?1)");
    stmt.bindText(1, name);
    if (!stmt.step())
        noSuchSequence();
    const auto &values = call.state().currentValues;
    const auto it = values.find(name);
    if (it == values.end())
        throw FunctionError(
            QStringLiteral("ORA-08002: sequence %1.CURRVAL is not yet defined in this session").arg(name));
    call.returnNumber(double(it->second));
}

const FunctionDef kSessionFunctions[] = {
    {"ora_logon", 2, FunctionKind::Direct, logon},      {"ora_user", 0, FunctionKind::OfStatement, user},
    {"ora_set_role", 2, FunctionKind::Direct, setRole}, {"ora_sysdate", 0, FunctionKind::OfStatement, sysdate},
    {"ora_nextval", 1, FunctionKind::Direct, nextval},  {"ora_currval", 1, FunctionKind::Direct, currval},
};

} // namespace

double serverNow(sqlite3 *db)
{
    // The offset is in seconds: 3600 puts the clock an hour ahead. A missing or non-numeric
    // parameter converts to 0, which leaves the local clock as it is.
    const qint64 offset = parameter(db, QLatin1String(kClockOffsetParameter)).toLongLong();
    return kdb::dayNumberToTheSecond(QDateTime::currentDateTime().addSecs(offset));
}

std::span<const FunctionDef> sessionFunctions()
{
    return kSessionFunctions;
}

} // namespace enterprise::ext
