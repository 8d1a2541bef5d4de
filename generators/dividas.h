#pragma once

#include "engine/gerador.h"

// The debt module's files: consolidated debt and court-ordered payments.
namespace duduv::geradores {

const Definicao& DividaConsolidada();
const Definicao& Precatorio();

namespace dividas {
// The statements of both files for the run's context.
QString comandoDivida(const Contexto& c);
QString comandoPrecatorio(const Contexto& c);
} // namespace dividas

} // namespace duduv::geradores
