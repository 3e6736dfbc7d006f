/*
 * Lets a session go through a failed online posting as SQL functions. A posting adds its
 * inconsistency to the connection's pending list and then always fails; a later call on the same
 * connection either writes the list to the inconsistency table or drops it. The list in
 * ConnectionState is the one thing the functions share, so it survives the failed statement.
 */
#include "enterprise/extension/AccountingFunctions.h"

#include "enterprise/extension/FunctionCall.h"
#include "enterprise/extension/FunctionError.h"
#include "enterprise/extension/Statement.h"

namespace enterprise::ext {

namespace {

// CONTABILIZA(codigo_empresa, data, chave, especie, documento, descricao_erro): a posting
// that the accounting rejects. The error carries the marker CTB_ONLINE by which the
// gatehouse recognises an accounting failure; the inconsistency stays pending in this
// session until GRAVA_INCONSISTENCIA records it.
void contabiliza(FunctionCall &call)
{
    AccountingInconsistency inconsistency{call.number(0), call.number(1), call.number(2),
                                          call.text(3),   call.text(4),   call.text(5)};
    // Copied first, because the next line moves the inconsistency away and the error text still
    // needs the description.
    const QString description = inconsistency.description;
    call.state().pendingInconsistencies.push_back(std::move(inconsistency));
    throw FunctionError(QStringLiteral("ORA-20900: CTB_ONLINE - Contabilização on-line com "
                                       "inconsistências: %1")
                            .arg(description));
}

// Writes one row for each pending entry, in the order of the postings. With nothing pending it
// writes nothing and still returns null.
void gravaInconsistencia(FunctionCall &call)
{
    auto &pending = call.state().pendingInconsistencies;
    for (const AccountingInconsistency &i : pending) {
        Statement stmt(call.db(), R"(INSERT INTO "KERVO_FIS.INCONSISTENCIA_CONTABILIZACAO"
                                       (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)
                                     VALUES (?1, ?2, ?3, ?4, ?5, ?6))");
        stmt.bindNumber(1, i.company);
        stmt.bindNumber(2, i.date);
        stmt.bindNumber(3, i.key);
        stmt.bindText(4, i.kind);
        stmt.bindText(5, i.document);
        stmt.bindText(6, i.description);
        stmt.step();
    }
    // Reached when no insert threw; after an exception the list is still whole.
    pending.clear();
    call.returnNull();
}

void zeraInconsistencia(FunctionCall &call)
{
    call.state().pendingInconsistencies.clear();
    call.returnNull();
}

// The argument count of each entry must cover the indexes its function reads: six here for 0 to 5
// in contabiliza.
const FunctionDef kAccountingFunctions[] = {
    {"KERVO_FIS.PKG_CONTABIL.CONTABILIZA", 6, FunctionKind::Direct, contabiliza},
    {"KERVO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0, FunctionKind::Direct, gravaInconsistencia},
    {"KERVO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0, FunctionKind::Direct, zeraInconsistencia},
};

} // namespace

std::span<const FunctionDef> accountingFunctions()
{
    return kAccountingFunctions;
}

} // namespace enterprise::ext
