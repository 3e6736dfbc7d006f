/*
 * Serves the audit trail of vehicle movements from inside SQL. Small functions give triggers the
 * user, the workstation, the time, a hash and the state of the lock. One direct function replaces
 * a driver's name in the trail: it first checks that the movement itself no longer has the name,
 * then opens the lock for a single UPDATE, and finally adds an audit row for the erasure. The lock
 * is a flag in the connection's state, so other connections do not see it open.
 */
#include "enterprise/extension/AuditFunctions.h"

#include "enterprise/extension/FunctionCall.h"
#include "enterprise/extension/FunctionError.h"
#include "enterprise/extension/SessionFunctions.h"
#include "enterprise/extension/Statement.h"

#include <QSysInfo>

#include <sodium.h>

namespace enterprise::ext {

namespace {

// Gives null, not an empty text, before a log-on.
void usuario(FunctionCall &call)
{
    const QString &user = call.state().user;
    user.isEmpty() ? call.returnNull() : call.returnText(user);
}

// The database is a file opened by the program itself: the workstation is this machine.
void estacao(FunctionCall &call)
{
    call.returnText(QSysInfo::machineHostName());
}

void agora(FunctionCall &call)
{
    call.returnNumber(serverNow(call.db()));
}

// Returns the digest as lower-case hex. Null stays null, while an empty value is hashed as zero
// bytes.
void sha256(FunctionCall &call)
{
    if (call.isNull(0)) {
        call.returnNull();
        return;
    }
    sqlite3_value *value = call.value(0);
    // The blob is fetched before its size, because fetching may convert the value and the size
    // must belong to the converted form.
    const auto *bytes = static_cast<const unsigned char *>(sqlite3_value_blob(value));
    const int size = sqlite3_value_bytes(value);
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, bytes, static_cast<unsigned long long>(size));
    // Two hex digits per byte and the closing zero: 32 * 2 + 1 = 65.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    call.returnText(QString::fromLatin1(hex));
}

void auditoriaLiberada(FunctionCall &call)
{
    call.returnNumber(call.state().auditUnlocked ? 1 : 0);
}

// The audit trail lets its values change only while this holds.
class AuditUnlock
{
public:
    // The destructor clears the flag when an exception passes too. It sets false rather than the
    // former value, so two of these must not be nested on one connection.
    explicit AuditUnlock(ConnectionState &state) : m_state(state) { m_state.auditUnlocked = true; }
    AuditUnlock(const AuditUnlock &) = delete;
    AuditUnlock &operator=(const AuditUnlock &) = delete;
    ~AuditUnlock() { m_state.auditUnlocked = false; }

private:
    ConnectionState &m_state;
};

// Throws if the movement does not exist or still carries the name. The comparison matches the one
// in apagaNome's UPDATE: " abc " and "ABC" are the same name.
void requireNameErased(sqlite3 *db, double movement, const QString &name)
{
    Statement stmt(db, R"(SELECT upper(trim(MOTORISTA)) = upper(trim(?2)) FROM "KERVO_PEC.CONTROLE_VEICULO"
                           WHERE SEQUENCIAL_CONTROLE_VEICULO = ?1)");
    stmt.bindNumber(1, movement);
    stmt.bindText(2, name);
    if (!stmt.step())
        throw FunctionError(QStringLiteral("ORA-20011: o movimento %1 não existe").arg(movement));
    // A movement whose driver is null makes the comparison null; that counts as erased.
    if (!stmt.isNull(0) && stmt.integer(0) == 1)
        throw FunctionError(
            QStringLiteral("ORA-20012: o movimento %1 ainda tem o nome do motorista: apague-o primeiro").arg(movement));
}

// The new id is the highest one plus one: 41 gives 42. On an empty table max() is null but still
// yields one row, so coalesce makes the first id 1.
void recordErasure(FunctionCall &call, double movement)
{
    Statement stmt(call.db(), R"(INSERT INTO "KERVO_PEC.AUDITORIA_CONTROLE_VEICULO"
                                        (ID_AUDITORIA, SEQUENCIAL_CONTROLE_VEICULO, DATA_HORA, USUARIO, ESTACAO, ACAO)
                                 SELECT coalesce(max(ID_AUDITORIA), 0) + 1, ?1, ?2, ?3, ?4, 'P'
                                   FROM "KERVO_PEC.AUDITORIA_CONTROLE_VEICULO")");
    stmt.bindNumber(1, movement);
    stmt.bindNumber(2, serverNow(call.db()));
    stmt.bindText(3, call.state().user.isEmpty() ? QString() : call.state().user);
    stmt.bindText(4, QSysInfo::machineHostName());
    stmt.finish();
}

// APAGA_NOME(movement, name): a driver's name written in the audit trail of a movement that
// no longer carries it gives way to a mark (names compare in upper case, without the blanks
// around them); the erasure is recorded as an action of its own. Returns how many values were
// erased.
void apagaNome(FunctionCall &call)
{
    const std::optional<double> movement = call.number(0);
    const QString name = call.text(1);
    // A null name arrives as an empty text, so this one test catches both.
    if (!movement || name.isEmpty())
        throw FunctionError(QStringLiteral("ORA-20013: informe o movimento e o nome a apagar"));
    requireNameErased(call.db(), *movement, name);
    int erased = 0;
    {
        // The braces close the lock before recordErasure runs. The statement is declared after the
        // lock and so is destroyed while it is still open.
        AuditUnlock unlock(call.state());
        // Each column is tested by itself: erasing X from a change of X to Y leaves "[apagado]"
        // and Y. The WHERE clause keeps rows without the name from being touched and counted.
        Statement stmt(call.db(), R"(UPDATE "KERVO_PEC.AUDITORIA_CONTROLE_COLUNA"
                                        SET VALOR_ANTERIOR = CASE WHEN upper(trim(VALOR_ANTERIOR)) = upper(trim(?2))
                                                                  THEN ?3 ELSE VALOR_ANTERIOR END,
                                            VALOR_NOVO = CASE WHEN upper(trim(VALOR_NOVO)) = upper(trim(?2))
                                                              THEN ?3 ELSE VALOR_NOVO END
                                      WHERE COLUNA = 'MOTORISTA'
                                        AND (upper(trim(VALOR_ANTERIOR)) = upper(trim(?2))
                                             OR upper(trim(VALOR_NOVO)) = upper(trim(?2)))
                                        AND ID_AUDITORIA IN (SELECT ID_AUDITORIA FROM "KERVO_PEC.AUDITORIA_CONTROLE_VEICULO"
                                                              WHERE SEQUENCIAL_CONTROLE_VEICULO = ?1))");
        stmt.bindNumber(1, movement);
        stmt.bindText(2, name);
        stmt.bindText(3, QStringLiteral("[apagado]"));
        stmt.finish();
        // Read at once, since the INSERT in recordErasure would replace the count. SQLite counts
        // rows, so a row with the name in both columns adds one.
        erased = sqlite3_changes(call.db());
    }
    // Recorded even when no row matched.
    recordErasure(call, *movement);
    call.returnNumber(erased);
}

// kervo_sha256 alone is marked Pure, as its result depends on nothing but its argument; the others
// read or change the connection or the machine.
const FunctionDef kAuditFunctions[] = {
    {"kervo_usuario", 0, FunctionKind::InTriggers, usuario},
    {"kervo_estacao", 0, FunctionKind::InTriggers, estacao},
    {"kervo_agora", 0, FunctionKind::InTriggers, agora},
    {"kervo_sha256", 1, FunctionKind::Pure, sha256},
    {"kervo_auditoria_liberada", 0, FunctionKind::InTriggers, auditoriaLiberada},
    {"KERVO_PEC.PKG_AUDITORIA.APAGA_NOME", 2, FunctionKind::Direct, apagaNome},
};

} // namespace

std::span<const FunctionDef> auditFunctions()
{
    return kAuditFunctions;
}

} // namespace enterprise::ext
