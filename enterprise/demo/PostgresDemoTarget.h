#pragma once

#include "enterprise/demo/DemoTarget.h"

namespace enterprise {
class PgConnection;
} // namespace enterprise

namespace enterprise::demo {

// An enterprise database on PostgreSQL, through a connection of its owner. Rows are
// gathered per table and sent by COPY in the order of the foreign keys, a few megabytes at
// a time, all in one transaction.
std::unique_ptr<DemoTarget> postgresDemoTarget(PgConnection &db);

} // namespace enterprise::demo
