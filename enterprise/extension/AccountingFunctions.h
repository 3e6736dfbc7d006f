#pragma once

#include "enterprise/extension/FunctionRegistry.h"

#include <span>

namespace enterprise::ext {

// The online accounting: KERVO_FIS.PKG_CONTABIL.CONTABILIZA, which fails and leaves its
// inconsistencies pending in the session, and KERVO_FIS.PKG_INCONSISTENCIA_CONTABIL's
// GRAVA_INCONSISTENCIA (records them) and ZERA_INCONSISTENCIA (forgets them).
std::span<const FunctionDef> accountingFunctions();

} // namespace enterprise::ext
