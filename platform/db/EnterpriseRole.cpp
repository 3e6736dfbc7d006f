/*
 * Takes the enterprise role on an open connection through setRole, and wipes the caller's own
 * password string in place on the way out.
 */
#include "db/EnterpriseRole.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Secret.h"

namespace kdb {

void enableEnterpriseRole(Database &db, QString &rolePassword)
{
    // A destructor does the wiping, so a throw from setRole cannot skip it.
    struct Wipe
    {
        QString &secret;
        ~Wipe() { wipe(secret); }
    } wipeOnLeaving{rolePassword};
    holdSecrets();
    if (rolePassword.isEmpty())
        throw UsageError(QStringLiteral("A senha do papel %1 na configuração da instalação (%2) está vazia")
                             .arg(QLatin1String(kEnterpriseRole), QLatin1String(kRolePasswordKey)));
    db.connection().connection().setRole(QLatin1String(kEnterpriseRole), rolePassword);
}

} // namespace kdb
