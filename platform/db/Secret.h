#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Passwords are wiped from memory as soon as they have served: a core dump, a swapped page
// or a later bug that reads freed memory then finds nothing.
namespace kdb {

// Overwrites the characters and empties the string. Characters another string still shares
// are only let go: the last holder wipes them, so every holder of a secret must.
void wipe(QString &secret) noexcept;
void wipe(QByteArray &secret) noexcept;

// Removes the NAME=value lines of a parameter list (name without regard to case), wiping
// them, and returns the value of the last one.
QString takeParameter(QStringList &lines, const QString &name);
// The same without keeping the value.
void dropParameter(QStringList &lines, const QString &name);
// Wipes every line of the list and empties it.
void wipe(QStringList &lines) noexcept;

// From the first secret on, the process is not dumpable: no core file, no ptrace by users.
void holdSecrets() noexcept;

// Reads an environment variable that holds a secret and removes it from the environment,
// its characters overwritten, so that neither this process nor its children keep it.
QString takeEnvironmentSecret(const char *name);

} // namespace kdb
