#pragma once

// A gate's stores as the gatehouse makes them, for the tests and benchmarks that run several
// gates on one enterprise database at once. Each runs on the connection named Data_Base.
#include "db/Database.h"

#include <QString>

#include <stdexcept>

namespace GateStores {

// The screen's own refusal: the pending check found a movement of the plate without an exit.
class PendingPlate : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// What the database's refusal of a second pending movement of a plate reads as.
QString pendingPlateMessage();

// One arrival as the gatehouse stores it (a key from the sequence, the pending check, the row,
// the commit, in one transaction); the key stored. PendingPlate when the check refuses, the
// database's error when the pending-plate index does; the transaction is rolled back either way.
double storeArrival(kdb::Database &db, const QString &plate, int gate);

// The exit of the plate's pending movement, if it has one.
void storeExit(kdb::Database &db, const QString &plate);

// The readable text of a database error, as the error dialog shows it.
QString readableMessage(const QString &error);

} // namespace GateStores
