#pragma once

#include "db/decimal.h"
#include "engine/gerador.h"

#include <array>
#include <vector>

// The expense execution balance.
namespace duduv::geradores {

const Definicao& BalanceteDespesa();

// Its lines and sums apart from its records. The database groups the budget allocations
// into lines; the changes, the commitments, the liquidations and the payments are each read
// once, summed per allocation (and per commitment link), and added up per line here, so the
// cost grows with each table once instead of once per line.
namespace balancetedespesa {

// The summed columns of a line, in the order of the layout.
enum Soma {
    SuplRedDotacao,
    SuplSupeFinanceiro,
    SuplExcArrecadacao,
    SuplOpeCredito,
    EspRedDotacao,
    EspSupeFinanceiro,
    EspExcArrecadacao,
    EspOpeCredito,
    Extraordinario,
    RedDotOrcamentaria,
    SuplRecVinculado,
    RedRecVinculado,
    Empenhado,
    Liquidado,
    Pago,
    kSomas
};
// Their names as the layout reads them: "cSuplRedDotacao" ... "valorPago".
extern const std::array<QString, kSomas> kNomes;

struct LinhaDespesa {
    QString EMPRESA, CodOrgao, CodUndOrcamentaria, CodFuncao, CodSubFuncao, CodPrograma, CodProjAtividade,
        CodRubrica, CodRecVinculado;
    Decimal dotacaoInicial;
    Decimal cronograma; // the twelfth of the dotation, as the database divides it
    std::array<Decimal, kSomas> somas;
};

// The lines of the run's reference, in the order in which the database groups them; with
// `filtrar`, only those of the run's entity. Raises ErroBanco when a statement is refused.
std::vector<LinhaDespesa> calcular(TDM& dm, const Contexto& ctx, bool filtrar);

} // namespace balancetedespesa
} // namespace duduv::geradores
