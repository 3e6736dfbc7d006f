#pragma once

// The library's boundary with the host: functions with C linkage. On x86-64 they
// take their arguments in the platform's C calling convention; a 32-bit x86 build takes
// them in EAX, EDX and ECX (GCC's regparm(3)), as the host's register convention passes
// them, with nothing on the stack.
#if defined(__i386__)
#define KERVO_REGISTER __attribute__((regparm(3)))
#else
#define KERVO_REGISTER
#endif

#define KERVO_EXPORT extern "C" __attribute__((visibility("default")))

namespace kdb {
class ConnectionHandle;
}

// Adopts the host's connection (a handle of the engine session "Default"), its parameters
// and its language; installs the error dialog as the handler of unhandled errors.
KERVO_EXPORT void KERVO_REGISTER DBSync(int ignored, kdb::ConnectionHandle *handle, int ignored2);

// Opens the gatehouse list; modal when the low 8 bits of modal are not zero.
KERVO_EXPORT void KERVO_REGISTER Ex_F_Portaria(int ignored, int modal);

// Opens the yard board on its own, without the gatehouse list; modal as Ex_F_Portaria. A
// shell that knows only the three functions above never calls it.
KERVO_EXPORT void KERVO_REGISTER Ex_F_Patio(int ignored, int modal);

// Releases the library-wide instances; the host's connection stays open.
KERVO_EXPORT void KERVO_REGISTER LibExit();
