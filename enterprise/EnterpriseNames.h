#pragma once

// Names shared by the extension, the setup library, the demo generator and the tests:
// internal objects of the enterprise database that are not part of the Oracle model.
namespace enterprise {

inline constexpr char kExtensionFileName[] = "kervo_enterprise.so";
inline constexpr char kExtensionEntryPoint[] = "sqlite3_kervoenterprise_init";

inline constexpr char kRoleName[] = "KERVO_USER";
// Rows of "KERVO.PARAMETRO": the hash of a role's password is kept under this prefix
// followed by the role name; the clock offset in seconds is added to SYSDATE.
inline constexpr char kRolePasswordPrefix[] = "SENHA PAPEL ";
inline constexpr char kClockOffsetParameter[] = "DESLOCAMENTO SYSDATE";

inline constexpr char kMovementSequence[] = "KERVO_PEC.SQ_CONTROLE_VEICULO";

// Role type of an entity that drives for the plant.
inline constexpr int kDriverEntityTypeCode = 7;

} // namespace enterprise
