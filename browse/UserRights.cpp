/*
 * Asks the database package, through one query on DUAL, which rights the current user lacks, and
 * turns the three numbers into flags.
 */
#include "browse/UserRights.h"

#include "db/Query.h"

UserRights UserRights::read()
{
    kdb::Query rights(QStringLiteral("Data_Base"));
    rights.setSql(QStringLiteral(
        "SELECT NVL(kervo.pkg_kervo.get_NO_INSERT,0) NO_INSERT, NVL(kervo.pkg_kervo.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(kervo.pkg_kervo.get_NO_DELETE,0) NO_DELETE from DUAL"));
    rights.open();
    // Exactly 1 withholds a right; 0 or null grants it.
    const auto withheld = [&](int column) {
        const kdb::Field &f = rights.field(column);
        return !f.isNull() && f.asInteger() == 1;
    };
    // The order must match both the SELECT list and the struct's fields.
    return {withheld(0), withheld(1), withheld(2)};
}
