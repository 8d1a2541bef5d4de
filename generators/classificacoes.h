#pragma once

#include "engine/gerador.h"

// The classification registers: the court's resource links, the expense classifications
// and the revenue accounts (which also reload the revenue account list and write the
// deduction list for the later revenue files).
namespace duduv::geradores {

const Definicao& RecursoVinculado();
const Definicao& RubricaDespesa();
const Definicao& ContaReceita();

} // namespace duduv::geradores
