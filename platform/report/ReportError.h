#pragma once

#include "db/DbError.h"

namespace krep {

// A report that cannot be laid out or written: a field its items name is missing from the
// data, a file cannot be written, the printer refuses to start.
class ReportError : public kdb::Error
{
public:
    using kdb::Error::Error;
};

} // namespace krep
