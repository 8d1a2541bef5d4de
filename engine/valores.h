#pragma once

#include "db/decimal.h"
#include "db/erros.h"

#include <QDate>
#include <QString>

// The one place where values are shaped for the SICAP records and for the person.
namespace duduv {

// Formats a raw value (as the database gives it: dates dd/mm/yyyy, numbers with a comma)
// for a record field. Tipo "I" digits, "S" text, "V" amount, "D" date (any case). Tamanho
// is the width, or for "V" the number of decimals (1 gives one, anything else two).
// "D" and "V" raise ErroConversao on text that is not a date or a number.
QString Ret(QStringView tipo, QStringView valor, int tamanho);

// |valor| rounded to `decimal` places, half away from zero.
Decimal arredonda_negativo(const Decimal& valor, int decimal);

// The text cleaning of kind "S": Windows-1252, then the replacement table.
QString limparTexto(QStringView texto);

// The published check digits of a CPF (11 digits) and of a CNPJ (14 digits). Characters
// other than digits are ignored; any other count of digits, or every digit the same, is
// invalid.
bool cpfValido(QStringView documento);
bool cnpjValido(QStringView documento);

// The identifier of a budget unit in the files, from its organ and unit joined ("005" and
// "01" as "00501"), by the unit register's rule ("I", 4): 00501 gives "0501", 0201 gives
// "0201". Every file that names a budget unit takes it from here.
QString unidadeOrcamentaria(QStringView orgaoEUnidade);

// Reading the accounting product's texts.
QDate lerData(QStringView texto); // dd/mm/yyyy, optionally followed by a time; invalid when it is not
Decimal lerValor(QStringView texto); // comma or point as separator; raises ErroConversao
// A day of the run's period (dtini, dtfim); raises Erro when the text is not one.
QDate dataDoPeriodo(const QString& texto);

// The first n characters of the text, with "0" put in front while it is shorter.
QString ZerosEsquerda(QStringView texto, int n);
// The value rounded to n decimals, half away from zero.
Decimal Arredonda(int n, const Decimal& valor);
// The text with every space replaced by "_".
QString TrocaEspacos(QString texto);

// "#,##0.00" in Brazilian notation: 1.234.567,89
QString formatarMoeda(const Decimal& valor);
// A file size in kilobytes, three decimals, Brazilian notation: "2,500 Kb"
QString formatarKb(qint64 bytes);

} // namespace duduv
