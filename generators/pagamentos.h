#pragma once

#include "engine/gerador.h"

// Payments, their withholdings and their financial side.
namespace duduv::geradores {

const Definicao& Pagamento();
const Definicao& DepositoPagamento();
const Definicao& PagamentoFinanceiro();

namespace execucao {
// The statements, as the generators run them for the run's context.
QString comandoPagamento(const Contexto& c);
QString comandoDepositos(const Contexto& c);
QString comandoFinanceiro(const Contexto& c);
} // namespace execucao

} // namespace duduv::geradores
