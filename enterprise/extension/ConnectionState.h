#pragma once

#include <QString>

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace enterprise::ext {

// One inconsistency of a failed accounting posting, kept until it is recorded or reset.
struct AccountingInconsistency
{
    std::optional<double> company;
    std::optional<double> date;
    std::optional<double> key;
    QString kind;
    QString document;
    QString description;
};

// Fleet vehicle descriptions as read while the database stood unchanged: the list reads the
// same few vehicles on every row. Valid while the file's data version (which every commit,
// of this connection or another, moves on) is the one they were read at.
struct VehicleDescriptions
{
    unsigned int dataVersion = 0;
    std::unordered_map<double, std::optional<QString>> byCode;
};

// What an Oracle session keeps in package variables and session state, owned by one
// connection: it lives as long as the functions registered on that connection.
struct ConnectionState
{
    QString user; // logged-on user in upper case; empty before a log-on
    std::optional<double> company;
    std::optional<double> noInsert;
    std::optional<double> noUpdate;
    std::optional<double> noDelete;
    std::map<QString, qint64> currentValues; // CURRVAL per sequence, after a NEXTVAL
    std::vector<AccountingInconsistency> pendingInconsistencies;
    VehicleDescriptions vehicleDescriptions;
    bool auditUnlocked = false; // only while a person's name is erased from the audit trail
};

} // namespace enterprise::ext
