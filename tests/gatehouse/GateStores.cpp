/*
 * Plays a gate's part against the enterprise database: it records an arrival, closes it with an
 * exit, and turns a database error into readable text. An arrival takes its key first, then looks
 * for an open movement of the plate, and only then inserts, all in one transaction. An exit is a
 * single update that looks the movement up by plate, so it needs no key from the arrival.
 */
#include "GateStores.h"

#include "gatehouse/MovementStatements.h"

#include "boundary/U_KERVO.h"
#include "db/Query.h"

#include <QDateTime>

using namespace kdb;

namespace GateStores {

namespace {

Value now()
{
    return Value(QDateTime::currentDateTime());
}

} // namespace

QString pendingPlateMessage()
{
    return QStringLiteral("Já existe um veículo cadastrado com esta mesma placa, que ainda não "
                          "possui Data de Saída! Por favor, verifique!");
}

double storeArrival(Database &db, const QString &plate, int gate)
{
    db.startTransaction();
    try {
        const double key = ProximaSequencia(QStringLiteral("KERVO_PEC.SQ_CONTROLE_VEICULO"));
        Query pending;
        pending.setSql(MovementStatements::movimentoAberto());
        pending.setParam(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), key);
        pending.setParam(QStringLiteral("PLACA_VEICULO"), plate);
        pending.open();
        // The throw lands in the catch below, so a refusal gives up the transaction like any other
        // failure.
        if (!pending.isEmpty())
            throw PendingPlate("pending");
        Query insert;
        insert.setSql(MovementStatements::insertStatement());
        // Gives every parameter an empty Value first; the ones set below replace it, and the rest
        // of the statement's parameters stay bound.
        for (const QString &name : insert.paramNames())
            insert.setParam(name, Value());
        insert.setParam(QStringLiteral("SEQUENCIAL_CONTROLE_VEICULO"), key);
        insert.setParam(QStringLiteral("PLACA_VEICULO"), plate);
        insert.setParam(QStringLiteral("DATA_CHEGADA"), now());
        insert.setParam(QStringLiteral("DATA_ENTRADA"), now());
        insert.setParam(QStringLiteral("CODIGO_EMPRESA"), 1.0);
        insert.setParam(QStringLiteral("MOTIVO"), QStringLiteral("PORTARIA %1").arg(gate));
        insert.execSql();
        db.commit();
        return key;
    } catch (...) {
        // Asks first, because a failure may come when no transaction is open any more; the
        // original error is then passed on unchanged.
        if (db.inTransaction())
            db.rollback();
        throw;
    }
}

void storeExit(Database &db, const QString &plate)
{
    Query exit;
    // Spaces and hyphens are dropped on both sides, so "ABC 1234" closes a movement stored as
    // "ABC-1234". Letter case still counts. With no open movement the update touches no row.
    exit.setSql(QStringLiteral("update kervo_pec.controle_veiculo set data_saida = :agora "
                               "where data_saida is null and replace(replace(placa_veiculo, ' ', ''), '-', '') = "
                               "replace(replace(:placa, ' ', ''), '-', '')"));
    exit.setParam(QStringLiteral("AGORA"), now());
    exit.setParam(QStringLiteral("PLACA"), plate);
    db.startTransaction();
    exit.execSql();
    db.commit();
}

QString readableMessage(const QString &error)
{
    Query q;
    q.setSql(QStringLiteral("select kervo.pkg_erro.mensagem_erro(:1) mensagem from dual"));
    q.setParam(QStringLiteral("1"), error);
    q.open();
    return q.field(0).asString();
}

} // namespace GateStores
