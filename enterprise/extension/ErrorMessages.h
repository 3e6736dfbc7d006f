#pragma once

#include <QString>

namespace enterprise::ext {

// The message users read for a raw database error text: duplicate key, missing parent
// row, required value missing, value too large, database busy, connection lost. Any other
// text comes back unchanged.
QString readableErrorMessage(const QString &raw);

} // namespace enterprise::ext
