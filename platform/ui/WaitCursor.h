#pragma once

namespace kui {

// The hourglass while a query is rewritten and reopened: shown for the lifetime of the
// object and restored on every path out of the scope, exceptions included.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace kui
