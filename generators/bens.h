#pragma once

#include "engine/gerador.h"

// The asset module's file: acquisitions, revaluations and disposals of fixed assets.
namespace duduv::geradores {

const Definicao& BemAtivoImobilizado();

} // namespace duduv::geradores
