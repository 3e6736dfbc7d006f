#pragma once

#include <QString>

#include <cstdio>
#include <optional>

namespace kdb {
class Database;
}

// One driver, as the movements name them: by employee code (a number typed) or by the name
// typed at the gate (anything else; compared in upper case, without the blanks around it).
struct Driver
{
    std::optional<double> code;
    QString name;

    static Driver fromArgument(const QString &typed);
};

// Lists what is stored about the driver: the movements, whether each keeps a photograph, and
// the audit trail's values that name the driver.
void listPersonData(kdb::Database &db, const Driver &driver, std::FILE *out);

// In one transaction, removes the photographs and the typed name of the driver's movements
// (the movements stay; the audit trail records each change) and then has the database put a
// mark in place of the name wherever the audit trail of those movements, or of any movement
// whose earlier values name the driver, keeps it (each such erasure is recorded too). Prints
// what it did.
void erasePersonData(kdb::Database &db, const Driver &driver, std::FILE *out);
