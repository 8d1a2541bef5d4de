#pragma once

#include "engine/gerador.h"

#include <memory>

// Budget execution: commitments, liquidations with their documents, and payments with
// their withholdings and financial side.
namespace duduv::geradores {

std::unique_ptr<Gerador> Empenhos();
std::unique_ptr<Gerador> Liquidacao();
std::unique_ptr<Gerador> ComprovanteLiquidacao();
std::unique_ptr<Gerador> Pagamento();
std::unique_ptr<Gerador> DepositoPagamento();
std::unique_ptr<Gerador> PagamentoFinanceiro();

// The statements, as the generators run them for the run context given.
namespace execucao {
QString comandoEmpenhos(const Contexto& c);
QString comandoLiquidacao(const Contexto& c);
QString comandoComprovantes(const Contexto& c);
QString comandoPagamento(const Contexto& c);
QString comandoDepositos(const Contexto& c);
QString comandoFinanceiro(const Contexto& c);
} // namespace execucao

} // namespace duduv::geradores
