#pragma once

#include <QString>

namespace kui {
class DateTimeEdit;
}

// The now key of the gatehouse's date-time fields: F5 fills in the server's date-time, as the
// field shows it, as if typed.
namespace nowkey {

void attach(kui::DateTimeEdit *edit);

// The tool tip that names the key, in the active language.
QString hint();

} // namespace nowkey
