/*
 * Checks a movement before it is stored, taking its values from the row and running the rules in
 * turn. A rule that fails shows a message and ends in kui::abortSilently, so the later steps are
 * not reached; one that holds simply returns. Two rules query the database, the others need only
 * the row and, for an unusual plate, the user's answer. Their order matters: the date rules rely
 * on the required fields, and the one step that changes the row comes last.
 */
#include "gatehouse/MovementRules.h"

#include "gatehouse/MovementFields.h"
#include "gatehouse/MovementStatements.h"
#include "gatehouse/Plates.h"

#include "db/Query.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"

#include <QCoreApplication>
#include <QWidget>

#include <cmath>

// The messages keep the gatehouse list's translation context, where they have always been.
namespace MovementRules {

namespace {

double numberOf(const kdb::Field &f)
{
    return f.isNull() ? 0.0 : f.asFloat();
}

// Null becomes 0, the same as the zero date-time, so a missing date can be compared without a
// separate test.
double daysOf(const kdb::Field &f)
{
    return f.isNull() ? 0.0 : f.asDateTime().days;
}

// Whole minutes since the zero date-time; a few milliseconds absorb the rounding of days.
qint64 minuteOf(const kdb::Field &f)
{
    // The 1e-6 is in minutes: 10:30 held as 629.9999999 floors to 630 instead of 629.
    return qint64(std::floor(daysOf(f) * 1440.0 + 1e-6));
}

// Being noreturn, it spares the checks an else: code below a call runs only when the rule held.
[[noreturn]] void refuse(kui::MessageIcon icon, const QString &message, QWidget *parent)
{
    kui::showMessage(icon, message, kui::mbOk, parent);
    kui::abortSilently();
}

// An error over the screen in use; the focus goes to the editor of the wrong value.
[[noreturn]] void refuseAt(const Screen &screen, QWidget *editor, const QString &message)
{
    kui::showMessage(kui::MessageIcon::Error, message, kui::mbOk, screen.editing);
    // A null, hidden or disabled editor leaves the focus alone; the save is stopped all the same.
    if (editor && editor->isVisible() && editor->isEnabled())
        editor->setFocus(Qt::OtherFocusReason);
    kui::abortSilently();
}

void checkVehicle(kdb::Query &row, const Screen &screen)
{
    const kdb::Field &vehicle = row.fieldByName(QStringLiteral("CODIGO_VEICULO"));
    // A movement with no vehicle code, null or 0, skips the register lookup.
    if (numberOf(vehicle) == 0)
        return;
    kdb::Query check;
    check.setSql(MovementStatements::confereVeiculo());
    check.setParam(QStringLiteral("codigo_veiculo"), vehicle.value());
    check.setParam(QStringLiteral("numero_placa"), row.fieldByName(QStringLiteral("PLACA_VEICULO")).value());
    check.open();
    // The emptiness test comes first because the tests below read fields of the row found.
    if (check.isEmpty())
        refuse(
            kui::MessageIcon::Warning,
            QCoreApplication::translate("TF_Portaria", "Código Veículo e Número da Placa não cadastrado no Sistema."),
            screen.owner);
    if (check.fieldByName(QStringLiteral("ATIVO_INATIVO")).asString() != QLatin1String("A"))
        refuse(kui::MessageIcon::Information,
               QCoreApplication::translate("TF_Portaria", "Veículo encontra-se Inativo no sistema. Verifique!"),
               screen.owner);
    if (!check.fieldByName(QStringLiteral("DATA_BAIXA")).isNull())
        refuse(kui::MessageIcon::Information,
               QCoreApplication::translate("TF_Portaria", "Veículo encontra-se Baixado no sistema. Verifique!"),
               screen.owner);
}

void checkPendingPlate(kdb::Query &row, const Screen &screen)
{
    const kdb::Field &plate = row.fieldByName(QStringLiteral("PLACA_VEICULO"));
    const kdb::Field &exit = row.fieldByName(QStringLiteral("DATA_SAIDA"));
    const bool isNew = row.state() == kdb::DataSetState::Insert;
    const bool plateChanged = plate.asString() != plate.oldValue().toString();
    // A stored movement whose exit is cleared becomes pending again: the same rule applies.
    const bool pendingAgain = exit.isNull() && !exit.oldValue().isNull();
    // Saving a stored movement again with only its exit filled in runs no query; a new row,
    // another plate or a cleared exit does.
    if (!isNew && !plateChanged && !pendingAgain)
        return;
    kdb::Query open;
    open.setSql(MovementStatements::movimentoAberto());
    open.setParam(QStringLiteral("sequencial_controle_veiculo"), row.fieldByName(movement::keyField).value());
    open.setParam(QStringLiteral("placa_veiculo"), plate.value());
    open.open();
    if (open.isEmpty())
        return;
    const QString found = open.fieldByName(QStringLiteral("codigo_empresa")).asString();
    // Both branches refuse; the comparison only decides whether the message names the other
    // company.
    if (found != row.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asString())
        refuse(kui::MessageIcon::Warning,
               QCoreApplication::translate("TF_Portaria",
                                           "Na empresa %1, já existe um veículo cadastrado com esta mesma placa, que "
                                           "ainda não possui Data de Saída! Por favor, verifique!")
                   .arg(found),
               screen.owner);
    refuse(kui::MessageIcon::Warning,
           QCoreApplication::translate("TF_Portaria", "Já existe um veículo cadastrado com esta mesma placa, que ainda "
                                                      "não possui Data de Saída! Por favor, verifique!"),
           screen.owner);
}

void checkRequired(kdb::Query &row, const Screen &screen)
{
    if (row.fieldByName(QStringLiteral("PLACA_VEICULO")).asString().trimmed().isEmpty())
        refuse(kui::MessageIcon::Warning,
               QCoreApplication::translate("TF_Portaria", "É Necessário Informar a Placa do Veículo"), screen.owner);
    // Null counts as 0 days and is refused here. checkDates depends on it: with an arrival set, a
    // missing entry would otherwise be reported as an arrival later than the entry.
    if (daysOf(row.fieldByName(QStringLiteral("DATA_ENTRADA"))) <= 0)
        refuse(kui::MessageIcon::Warning,
               QCoreApplication::translate("TF_Portaria", "É Necessário Informar a Data de Entrada ou Data de Chegada"),
               screen.owner);
    if (numberOf(row.fieldByName(QStringLiteral("CODIGO_EMPRESA"))) == 0)
        refuse(kui::MessageIcon::Warning, QCoreApplication::translate("TF_Portaria", "É Necessário Informar a Empresa"),
               screen.owner);
}

void checkDates(kdb::Query &row, const Screen &screen)
{
    const kdb::Field &entry = row.fieldByName(QStringLiteral("DATA_ENTRADA"));
    // A null arrival is 0 days and passes; takeEntryAsArrival may fill it afterwards.
    if (daysOf(entry) < daysOf(row.fieldByName(QStringLiteral("DATA_CHEGADA"))))
        refuseAt(screen, screen.arrival,
                 QCoreApplication::translate("TF_Portaria",
                                             "Atenção! Data de Chegada não pode ser maior que a Data de Entrada."));
    // The arrival is not after the entry here, so an exit not before the entry is not before
    // the arrival either. The editors show minutes: an exit typed in the entry's minute is
    // not before it.
    const kdb::Field &exit = row.fieldByName(QStringLiteral("DATA_SAIDA"));
    // With an entry at 10:30:40, an exit of 10:30:00 passes, both being minute 10:30, while 10:29
    // is refused.
    if (!exit.isNull() && minuteOf(exit) < minuteOf(entry))
        refuseAt(screen, screen.exit,
                 QCoreApplication::translate("TF_Portaria",
                                             "Atenção! Data de Saída não pode ser menor que a Data de Entrada."));
    const kdb::Field &kmArrival = row.fieldByName(QStringLiteral("KM_CHEGADA"));
    const kdb::Field &kmExit = row.fieldByName(QStringLiteral("KM_SAIDA"));
    // Nulls are tested apart, not turned into 0: an exit reading not yet given would otherwise
    // fall below an arrival of 120 and be refused.
    if (!kmArrival.isNull() && !kmExit.isNull() && kmExit.asFloat() < kmArrival.asFloat())
        refuseAt(
            screen, screen.kmExit,
            QCoreApplication::translate("TF_Portaria", "Atenção! Km de Saída não pode ser menor que o Km de Chegada."));
}

// Foreign plates go through the gate too: a plate not written as a Brazilian one is only
// confirmed, and only when it is typed, not each time its movement is saved again.
void confirmPlateFormats(kdb::Query &row, const Screen &screen)
{
    const std::pair<const char *, QWidget *> plateFields[] = {{"PLACA_VEICULO", screen.plate},
                                                              {"PLACA_CAVALO", screen.tractorPlate}};
    for (const auto &[name, editor] : plateFields) {
        const kdb::Field &plate = row.fieldByName(QLatin1String(name));
        const QString typed = plate.asString().trimmed();
        // Comparing the plateKey of the new and old text skips a plate whose key is unchanged; a
        // blank plate is skipped as well.
        if (typed.isEmpty() || plates::isBrazilianPlate(typed) ||
            plates::plateKey(typed) == plates::plateKey(plate.oldValue().toString()))
            continue;
        const QString question =
            QCoreApplication::translate("TF_Portaria", "A placa %1 não está no formato brasileiro (AAA9999) nem "
                                                       "no do Mercosul (AAA9A99). Confirma a placa assim mesmo?")
                .arg(typed);
        // Only mrYes accepts the plate; any other answer stops the save. With two unusual plates
        // the question comes once for each.
        if (kui::confirm(question, kui::mbYes | kui::mbNo, screen.editing, kui::mbNo) == kui::mrYes)
            continue;
        if (editor && editor->isVisible() && editor->isEnabled())
            editor->setFocus(Qt::OtherFocusReason);
        kui::abortSilently();
    }
}

// A movement stored without its arrival would fall outside every arrival window: it
// arrived when it entered.
void takeEntryAsArrival(kdb::Query &row)
{
    // Only a new row is filled, so editing a stored movement leaves its missing arrival as it is.
    // checkRequired has already made sure of an entry to copy.
    kdb::Field &arrival = row.fieldByName(QStringLiteral("DATA_CHEGADA"));
    if (row.state() == kdb::DataSetState::Insert && arrival.isNull())
        arrival.setValue(row.fieldByName(QStringLiteral("DATA_ENTRADA")).value());
}

} // namespace

void beforePost(kdb::Query &row, const Screen &screen)
{
    // Refusals come before the plate question, so nobody is asked to confirm a movement that would
    // be refused anyway. The arrival is filled last, when no check can stop the save any more.
    checkVehicle(row, screen);
    checkPendingPlate(row, screen);
    checkRequired(row, screen);
    checkDates(row, screen);
    confirmPlateFormats(row, screen);
    takeEntryAsArrival(row);
}

} // namespace MovementRules
