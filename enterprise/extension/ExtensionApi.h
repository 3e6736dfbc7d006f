#pragma once

// Every source of the extension reaches SQLite through the routine table that the loading
// connection hands over; ExtensionMain.cpp defines it.
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
