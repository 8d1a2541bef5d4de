#pragma once

#include "engine/gerador.h"

#include <optional>

// Pieces shared by the statements and layouts of several files.
namespace duduv::geradores {

// The exercise year, as the statements read it.
inline const QString kExercicio = QStringLiteral("(SELECT CADCLI.MEXER FROM CADCLI)");

// The month of `coluna` in the bimester and its year the exercise.
QString noBimestre(const Contexto& c, const QString& coluna);
// From January of the exercise up to the bimester's last month.
QString ateOBimestre(const Contexto& c, const QString& coluna);
// " GROUP BY 1,2,...,n"
QString agruparAte(int colunas);
// Year or month of the commitment a movement belongs to: the parent's for a reinforcement
// or an annulment, its own otherwise.
QString dataDoEmpenho(const QString& parte, const QString& movimento, const QString& pai);
// The liquidation a payment settles: the number the audit court already knows (a blank one
// counts as none), else the product's own.
QString liquidacaoDoPagamento(const QString& sub, const QString& liquidacao);
// The most recent payment order linked through SUBORD (alias S, the order O) to the
// sub-records `onde` selects, among the orders that paid them: an order whose split reverses
// the sub-record is never taken. Chosen by date and number, so always one order or none.
QString ultimaOrdemPaga(const QString& coluna, const QString& onde);
// Type "RD" commitments (alias A) and whatever hangs on them are left out; a commitment
// without a type is not one of them.
extern const QString kSemRD;

// The composed commitment number of the row, from ANOEMPENHO, MESEMPENHO and `coluna`.
QString empenhoDaLinha(const Linha& l, QStringView coluna);
// A text as the database compares it: without its trailing blanks.
QString semBrancosFinais(const QString& texto);

// CPF or CNPJ by the creditor's type (CODTIP, CODCREDOR); any other type leaves the element
// unset.
std::optional<QString> credorDaLinha(const Linha& l);

} // namespace duduv::geradores
