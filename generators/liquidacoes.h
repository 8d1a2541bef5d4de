#pragma once

#include "engine/gerador.h"

// Liquidations and their documents.
namespace duduv::geradores {

const Definicao& Liquidacao();
const Definicao& ComprovanteLiquidacao();

namespace execucao {
// The statements, as the generators run them for the run's context.
QString comandoLiquidacao(const Contexto& c);
QString comandoComprovantes(const Contexto& c);
} // namespace execucao

} // namespace duduv::geradores
