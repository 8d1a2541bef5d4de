#pragma once

#include "engine/gerador.h"

// The creditor register: the suppliers of the period's commitments, once per document.
namespace duduv::geradores {

const Definicao& Credor();

} // namespace duduv::geradores
