#pragma once

#include "engine/gerador.h"

// The revenue execution balance of the period: estimate, updated estimate, collected in the
// period and up to its end, at every level of the revenue classification, then the court's
// deduction accounts for the entities of type "1".
namespace duduv::geradores {

const Definicao& BalanceteReceita();

} // namespace duduv::geradores
