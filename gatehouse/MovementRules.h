#pragma once

class QWidget;

namespace kdb {
class Query;
}

// The rules every stored movement meets, whichever screen stores it: the gatehouse list's
// before-post (for its detail screen) and the one-step exit run these same checks, so that
// they cannot drift apart. Each refusal shows its message and ends the store silently.
namespace MovementRules {

// Where the refusals show and which editor takes the focus after one; a screen without an
// editor for a value leaves it null.
struct Screen
{
    // The general checks (vehicle, pending plate, required values) show over it.
    QWidget *owner = nullptr;
    // A wrong typed value shows over it, and its editor takes the focus.
    QWidget *editing = nullptr;
    QWidget *arrival = nullptr;      // DATA_CHEGADA
    QWidget *exit = nullptr;         // DATA_SAIDA
    QWidget *kmExit = nullptr;       // KM_SAIDA
    QWidget *plate = nullptr;        // PLACA_VEICULO
    QWidget *tractorPlate = nullptr; // PLACA_CAVALO
};

// The checks, in order, on the record about to be posted: the fleet vehicle, the plate
// pending elsewhere, the required plate, entry and company, the dates and the odometer,
// the plates not written as Brazilian ones (confirmed). A new movement stored without its
// arrival then arrives at its entry.
void beforePost(kdb::Query &row, const Screen &screen);

} // namespace MovementRules
