/*
 * Has a date-time edit ask the server for the time when it needs it, not once at attaching.
 */
#include "gatehouse/NowKey.h"

#include "boundary/U_KERVO.h"

#include "ui/DateTimeEdit.h"

#include <QCoreApplication>

namespace nowkey {

void attach(kui::DateTimeEdit *edit)
{
    edit->setNowSource([] { return DataHoraServidor().toQDateTime(); });
}

QString hint()
{
    return QCoreApplication::translate("NowKey", "F5: data e hora atuais do servidor");
}

} // namespace nowkey
