#pragma once

#include <QString>

// The composed numbers by which the budget-execution files name a commitment, a
// liquidation, a payment, and a process, contract or agreement. Each is built here and
// nowhere else.
namespace duduv::geradores {

// Year part of a commitment number: "0000" with the setting "N", otherwise the year as read.
QString RETORNA_ANO_EMPENHO(QStringView configuracao, QStringView ano);
// Month part: the month (at least two digits) with the setting "M", otherwise "00".
QString RETORNA_MES_EMPENHO(QStringView configuracao, QStringView mes);

// A whole number given as text (empty or null reads as 0) with at least `digitos` digits.
// Raises ErroConversao, naming the number by `descricao`, when the text is not a whole
// number.
QString comZeros(QStringView numero, int digitos, const QString& descricao = {});

// Year, month and number joined by the installation's setting (ZENTA_NEMPG_ENVIO): "M" year,
// month and number; "N" only the number; anything else year, "00" and number. The number has
// at least seven digits; a longer one makes the text longer than 13 characters, which the
// record's width then cuts.
QString numeroEmpenho(QStringView configuracao, QStringView ano, QStringView mes, QStringView numero);
// Year followed by the number with at least nine digits (liquidation 7 of 2018 gives
// 2018000000007); an unknown year leaves the number alone.
QString numeroLiquidacao(QStringView ano, QStringView numero, const QString& descricao = {});
// Year of the payment followed by the payment order number with at least nine digits.
QString numeroPagamento(QStringView ano, QStringView numero);
// Process, contract and agreement numbers: the year (characters 7 to 10 of a dd/mm/yyyy
// date) followed by the number, its "/" removed, with at least 11 digits (contract 12/2018
// signed in 2018 gives 201800000122018). `descricao` names the number in the conversion
// error raised when it is not a whole number.
QString numeroComAno(QStringView data, QStringView numero, const QString& descricao = {});

} // namespace duduv::geradores
