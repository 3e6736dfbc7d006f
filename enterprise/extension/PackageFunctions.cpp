#include "enterprise/extension/PackageFunctions.h"

#include "enterprise/extension/ErrorMessages.h"
#include "enterprise/extension/FunctionCall.h"
#include "enterprise/extension/Statement.h"

#include <QStringList>

namespace enterprise::ext {

namespace {

// Session settings are Oracle's business; on SQLite there is nothing to set.
void setNlsParameters(FunctionCall &call)
{
    call.returnNull();
}

void setEmpresa(FunctionCall &call)
{
    call.state().company = call.number(0);
    call.returnNull();
}

void getEmpresa(FunctionCall &call)
{
    call.returnNumber(call.state().company);
}

// The rights are package variables that the host sets; an unset one reads null.
template<std::optional<double> ConnectionState::*Right>
void setRight(FunctionCall &call)
{
    call.state().*Right = call.number(0);
    call.returnNull();
}

template<std::optional<double> ConnectionState::*Right>
void getRight(FunctionCall &call)
{
    call.returnNumber(call.state().*Right);
}

void permissaoEmpresa(FunctionCall &call)
{
    const QString &user = call.state().user;
    if (user.isEmpty() || call.isNull(0)) {
        call.returnNumber(0);
        return;
    }
    Statement stmt(call.db(), R"(SELECT 1 FROM "KERVO.USUARIO_EMPRESA"
                                  WHERE NOME_USUARIO = ?1 AND CODIGO_EMPRESA = ?2)");
    stmt.bindText(1, user);
    stmt.bindNumber(2, call.number(0));
    call.returnNumber(stmt.step() ? 1 : 0);
}

void mensagemErro(FunctionCall &call)
{
    call.returnText(call.isNull(0) ? QString() : readableErrorMessage(call.text(0)));
}

// Brand and model, then the type: "VOLVO FH 540 - CAVALO MECÂNICO".
std::optional<QString> readVehicleDescription(sqlite3 *db, double code)
{
    Statement stmt(db, R"(SELECT MA.DESCRICAO_MARCA, MO.DESCRICAO_MODELO, T.DESCRICAO_TIPO
                            FROM "KERVO_FRO.EQUIPAMENTO" E
                            LEFT JOIN "KERVO_FRO.MODELO" MO ON MO.CODIGO_MODELO = E.CODIGO_MODELO
                            LEFT JOIN "KERVO_FRO.MARCA" MA ON MA.CODIGO_MARCA = MO.CODIGO_MARCA
                            LEFT JOIN "KERVO_FRO.TIPO_EQUIPAMENTO" T
                                   ON T.CODIGO_TIPO_EQUIPAMENTO = E.CODIGO_TIPO_EQUIPAMENTO
                           WHERE E.CODIGO_EQUIPAMENTO = ?1)");
    stmt.bindNumber(1, code);
    if (!stmt.step())
        return std::nullopt;
    const QString vehicle = QStringList{stmt.text(0), stmt.text(1)}.join(QLatin1Char(' ')).trimmed();
    QStringList parts;
    for (const QString &part : {vehicle, stmt.text(2).trimmed()})
        if (!part.isEmpty())
            parts.append(part);
    return parts.isEmpty() ? std::optional<QString>() : parts.join(QStringLiteral(" - "));
}

// Remembered between calls only while a statement of its own reads the database, outside
// an explicit transaction: the file's data version then stands for what the statement sees
// (a statement that reads no table has no snapshot yet, and a transaction's own changes
// could be taken back by a rollback unseen). Any commit, of this connection or another,
// forgets them all.
void descricaoEquipamento(FunctionCall &call)
{
    const std::optional<double> code = call.number(0);
    if (!code) {
        call.returnNull();
        return;
    }
    sqlite3 *db = call.db();
    if (!sqlite3_get_autocommit(db) || sqlite3_txn_state(db, "main") != SQLITE_TXN_READ) {
        const std::optional<QString> description = readVehicleDescription(db, *code);
        description ? call.returnText(*description) : call.returnNull();
        return;
    }
    VehicleDescriptions &memo = call.state().vehicleDescriptions;
    unsigned int dataVersion = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &dataVersion);
    if (memo.dataVersion != dataVersion || memo.byCode.size() > 4096) {
        memo.byCode.clear();
        memo.dataVersion = dataVersion;
    }
    auto found = memo.byCode.find(*code);
    if (found == memo.byCode.end())
        found = memo.byCode.emplace(*code, readVehicleDescription(db, *code)).first;
    found->second ? call.returnText(*found->second) : call.returnNull();
}

const FunctionDef kPackageFunctions[] = {
    {"KERVO.SET_NLS_PARAMETERS", 0, FunctionKind::Direct, setNlsParameters},
    {"KERVO.PKG_KERVO.SET_EMPRESA", 1, FunctionKind::Direct, setEmpresa},
    {"KERVO.PKG_KERVO.GET_EMPRESA", 0, FunctionKind::Direct, getEmpresa},
    {"KERVO.PKG_KERVO.SET_NO_INSERT", 1, FunctionKind::Direct, setRight<&ConnectionState::noInsert>},
    {"KERVO.PKG_KERVO.GET_NO_INSERT", 0, FunctionKind::Direct, getRight<&ConnectionState::noInsert>},
    {"KERVO.PKG_KERVO.SET_NO_UPDATE", 1, FunctionKind::Direct, setRight<&ConnectionState::noUpdate>},
    {"KERVO.PKG_KERVO.GET_NO_UPDATE", 0, FunctionKind::Direct, getRight<&ConnectionState::noUpdate>},
    {"KERVO.PKG_KERVO.SET_NO_DELETE", 1, FunctionKind::Direct, setRight<&ConnectionState::noDelete>},
    {"KERVO.PKG_KERVO.GET_NO_DELETE", 0, FunctionKind::Direct, getRight<&ConnectionState::noDelete>},
    {"KERVO.PERMISSAO_EMPRESA", 1, FunctionKind::Direct, permissaoEmpresa},
    {"KERVO.PKG_ERRO.MENSAGEM_ERRO", 1, FunctionKind::Pure, mensagemErro},
    {"KERVO_FRO.DESCRICAO_EQUIPAMENTO", 1, FunctionKind::Direct, descricaoEquipamento},
};

} // namespace

std::span<const FunctionDef> packageFunctions()
{
    return kPackageFunctions;
}

} // namespace enterprise::ext
