#pragma once

#include "db/decimal.h"
#include "engine/gerador.h"

#include <vector>

// The entity's bank accounts and its agreements.
namespace duduv::geradores {

const Definicao& ContaDisponibilidade();
const Definicao& Convenio();

// The bank accounts' rows apart from their records: the accounts that moved come from one
// statement, their balances and debits from one grouped read of the journal, combined here
// in exact decimals.
namespace disponibilidade {

// One reported account (for "08", one audit-court key summed over the entities), with the
// columns of the account statements.
struct LinhaConta {
    QString EMPRESA, CODCONTABALANCETE, CODRECVINCULADO, CODBANCO, CODAGENCIABANCO, NUMCONTACORRENTE,
        TIPO, CLASSIFICACAO;
    Decimal SALDOFONTEINICIAL, SALDOFONTEFINAL, VALIDADORDEBITO;

    bool operator==(const LinhaConta&) const = default;
};

struct Contas {
    std::vector<LinhaConta> linhas; // in file order
    QString comandoContas;          // the accounts that moved
    QString comandoDiario;          // the sums of the journal
};

// The rows of the run's reference ("01" to "08"): every entity for "08", the run's entity
// otherwise ("0" is every entity). Raises ErroBanco when a statement is refused.
Contas calcular(TDM& dm, const Contexto& ctx);

} // namespace disponibilidade
} // namespace duduv::geradores
