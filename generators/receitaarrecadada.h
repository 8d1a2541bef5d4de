#pragma once

#include "engine/gerador.h"

// The revenue collected month by month, up to the bimester, at every level of the revenue
// classification, with the court's deduction accounts for the entities of type "1".
namespace duduv::geradores {

const Definicao& Receita();

} // namespace duduv::geradores
