// The functions the host calls, and the library's start-up and tear-down. Failures
// are not caught here: they reach the host as exceptions.
#include "library/Exports.h"

#include "library/Library.h"

namespace {

__attribute__((constructor)) void libraryLoad()
{
    library::load();
}

__attribute__((destructor)) void libraryUnload()
{
    library::unload();
}

} // namespace

void DBSync(int, kdb::ConnectionHandle *handle, int)
{
    library::dbSync(handle);
}

void Ex_F_Portaria(int, int modal)
{
    library::exPortaria(modal);
}

void Ex_F_Patio(int, int modal)
{
    library::exPatio(modal);
}

void LibExit()
{
    library::exit();
}
