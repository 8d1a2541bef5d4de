#pragma once

#include "engine/gerador.h"

// The revenue accounts as the revenue files report them, written once for the revenue
// register, the revenue budget, the collections and the revenue balance.
//
// Statements over them read "FROM RECTAB A " + kJuntaOrigem: A is the account and Z its
// origin when that origin is a synthetic account.
namespace duduv::geradores {

extern const QString kJuntaOrigem;

// The code under which account A is reported, as the branches of a CASE (no "case" nor
// "end"; spaces on both sides), so statements can write it as "(case " + ... + " end)":
//   synthetic or analytic and imported                 -> A.CODRE_ORIGEM
//   analytic, local, its origin a synthetic account    -> A.CODRE
//   analytic, local, its origin an analytic account    -> A.CODRE_ORIGEM
//   otherwise                                          -> A.CODRE
extern const QString kCodigoEfetivo;
// "(case " + kCodigoEfetivo + " end)"
QString codigoEfetivo();

// The accounts reported (a WHERE condition on A): valid; imported, or a valid local
// account whose origin is an imported synthetic account; not marked as already sent.
extern const QString kContasReportadas;

// Codes of `coluna` beginning with 9999 or 95 are left out of the files (they stay in the
// revenue account list that the synthetic-account check reads).
QString sem9999e95(const QString& coluna);

// The installation's revenue table files, in the shared-table folder. The court's table
// is installed with the program; the deduction list is written by the revenue register in
// every run, as a data packet with the fields of layoutListaDeducoes(), and read by the
// later revenue files of the same run.
inline const QString kTabelaReceitasTCE = QStringLiteral("ZENTA_RECEITAS_2013.XML");
inline const QString kListaDeducoes = QStringLiteral("RECEITAS_9_TO.XML");
const Layout& layoutListaDeducoes();
// The file of that name in the shared-table folder (any case of the name found there).
QString arquivoDaPastaTD(TdmGerador& g, const QString& nome);

} // namespace duduv::geradores
