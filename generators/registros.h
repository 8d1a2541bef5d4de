#pragma once

#include "engine/gerador.h"

// Remittance header and the organisational and programme registers.
namespace duduv::geradores {

const Definicao& InfoRemessa();
const Definicao& Orgao();
const Definicao& Unidade();
const Definicao& Funcao();
const Definicao& SubFuncao();
const Definicao& Programa();
const Definicao& ProjAtiv();

} // namespace duduv::geradores
