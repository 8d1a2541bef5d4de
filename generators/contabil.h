#pragma once

#include "db/decimal.h"
#include "engine/gerador.h"

#include <vector>

// The accounting files read from the audit court's copies of the chart and the journal.
namespace duduv::geradores {

const Definicao& BalanceteVerificacao();
const Definicao& MovimentoContabil();

// The trial balance's accounts and sums, apart from its records: the journal is read once
// per pass, summed by account in the database and rolled up to the synthetic accounts here.
namespace balancete {

struct Passe {
    QString tipoBalancete; // "1", or "2" for the second pass of the closing references
    int limite = 30;       // highest entry kind of the year that counts
};
// One pass for the bimesters, two for "07" and "08".
std::vector<Passe> passes(const QString& bim);

// The event clause of the level 1 to 9 accounts ("06" and "07"), for the alias given.
QString clausulaEvento(const QString& bim, const QString& alias = QStringLiteral("Z"));

// One reported account of a pass, with the columns of the account queries.
struct LinhaConta {
    QString CODCONTABALANCETE, DESCRICAO, TIPONIVELCONTA, IDENTIFICADOR_SUP_FINAN, SISTEMACONTABIL,
        NUMNIVELCONTA;
    Decimal SALDOANTCONTADEVEDORA, SALDOANTCONTACREDORA, MOVCONTADEVEDORA, MOVCONTACREDORA,
        SALDOATUALCONTADEVEDORA, SALDOATUALCONTACREDORA;

    bool operator==(const LinhaConta&) const = default;
};

struct Contas {
    std::vector<LinhaConta> niveis1a9;   // ordered by account
    std::vector<LinhaConta> niveis10e11; // ordered by account
    QString comando;                     // the statement that summed the journal
};

// The accounts of one pass. Raises ErroBanco when a statement is refused.
Contas calcular(TDM& dm, const Contexto& ctx, const Passe& passe);

} // namespace balancete
} // namespace duduv::geradores
