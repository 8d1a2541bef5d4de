#pragma once

#include "engine/gerador.h"

#include <memory>

// Remittance header and the organisational and programme registers.
namespace duduv::geradores {

std::unique_ptr<Gerador> InfoRemessa();
std::unique_ptr<Gerador> Orgao();
std::unique_ptr<Gerador> Unidade();
std::unique_ptr<Gerador> Funcao();
std::unique_ptr<Gerador> SubFuncao();
std::unique_ptr<Gerador> Programa();
std::unique_ptr<Gerador> ProjAtiv();

} // namespace duduv::geradores
