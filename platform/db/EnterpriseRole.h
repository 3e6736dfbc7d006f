#pragma once

#include <QString>

namespace kdb {

class Database;

// The enterprise's users get their rights on its objects only with this role, taken with
// the password of the installation settings (key ROLE PASSWORD).
inline constexpr char kEnterpriseRole[] = "KERVO_USER";
inline constexpr char kRolePasswordKey[] = "ROLE PASSWORD";

// Takes the enterprise role on the database's connection (a server gets a proof, never the
// password) and wipes the password, whether or not the role was taken.
void enableEnterpriseRole(Database &db, QString &rolePassword);

} // namespace kdb
