#pragma once

#include "enterprise/extension/FunctionRegistry.h"

#include <span>

namespace enterprise::ext {

// The movements' audit trail: what its triggers record (kervo_usuario, kervo_estacao,
// kervo_agora, kervo_sha256, kervo_auditoria_liberada) and the one change it admits, the
// erasure of a person's name (KERVO_PEC.PKG_AUDITORIA.APAGA_NOME).
std::span<const FunctionDef> auditFunctions();

} // namespace enterprise::ext
