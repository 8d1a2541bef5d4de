#pragma once

#include "engine/gerador.h"

// The laws behind the budget and its changes: the plan, guidelines and budget laws of the
// initial budget, the laws that changed the budget or the plan in the period, and every
// change of an allotment made by decree.
namespace duduv::geradores {

const Definicao& LeisOrcamentarias();
const Definicao& AlteracoesLeis();
const Definicao& DecretoAlteracaoOrcamentaria();

// The entry number of a change as the file holds it: five characters, the last five digits
// of a longer number.
QString numeroDaAlteracao(const QString& numero);

} // namespace duduv::geradores
