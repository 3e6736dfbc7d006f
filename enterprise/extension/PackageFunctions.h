#pragma once

#include "enterprise/extension/FunctionRegistry.h"

#include <span>

namespace enterprise::ext {

// KERVO.SET_NLS_PARAMETERS, KERVO.PKG_KERVO (company and rights), KERVO.PERMISSAO_EMPRESA,
// KERVO.PKG_ERRO.MENSAGEM_ERRO and KERVO_FRO.DESCRICAO_EQUIPAMENTO.
std::span<const FunctionDef> packageFunctions();

} // namespace enterprise::ext
