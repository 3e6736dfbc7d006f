#pragma once

#include <QLatin1String>

// The names and display formats every screen of the movement record shares.
namespace movement {

inline constexpr QLatin1String table{"KERVO_PEC.CONTROLE_VEICULO"};
inline constexpr QLatin1String keyField{"SEQUENCIAL_CONTROLE_VEICULO"};
// Date-times as the gate shows them: to the minute.
inline constexpr QLatin1String dateTimeFormat{"dd/mm/yyyy hh:mm"};
inline constexpr QLatin1String kmFormat{"##,###,##0.0"};

} // namespace movement
