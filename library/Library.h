#pragma once

#include <QStringList>

namespace kdb {
class ConnectionHandle;
}

// The library's life, behind the exported functions.
namespace library {

// Start-up: the application object (the host's, or our own when it has none), the
// widget layer, the library-wide instances in their order, the short date format.
void load();
// Tear-down when the code goes away: whatever LibExit left, our own application object.
void unload();
// The names of the library-wide instances in the order they are made and released.
QStringList instanceNames();

// Adopts the host's handle, its session parameters and its language; installs the error
// dialog as the handler of unhandled errors. Throws what fails, leaving earlier steps done.
void dbSync(kdb::ConnectionHandle *handle);
// Opens the gatehouse list; modal when the low 8 bits are not zero (then the server's
// clock must be within three hours of the local one).
void exPortaria(int modal);
// Opens the yard board on its own, modal as exPortaria.
void exPatio(int modal);
// Releases the library-wide instances in order; the host's connection stays open.
void exit();

} // namespace library
