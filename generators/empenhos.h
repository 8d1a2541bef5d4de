#pragma once

#include "engine/gerador.h"

// Commitments.
namespace duduv::geradores {

const Definicao& Empenhos();

namespace execucao {
// The statement of the commitments for the run's context.
QString comandoEmpenhos(const Contexto& c);
} // namespace execucao

} // namespace duduv::geradores
