#pragma once

#include "engine/gerador.h"

// The bimester's movements outside the budget: extra-budget expenses and revenues, and the
// transfers between bank accounts.
namespace duduv::geradores {

const Definicao& RecDespExtraOrcamentarias();
const Definicao& Transferencias();

namespace extraorcamentarias {
// The statements for the run's context.
QString comandoMovimentos(const Contexto& c);
QString comandoTransferencias(const Contexto& c);
} // namespace extraorcamentarias

} // namespace duduv::geradores
