#pragma once

#include <QDate>
#include <QString>

// The one place where run-time values are spliced into SQL text. Statements keep the text
// the accounting database relies on; every value passes through here.
namespace duduv::sql {

// 'text' with every single quote doubled.
QString texto(QStringView valor);
QString inteiro(qint64 valor);
// A code typed or stored as decimal digits (an entity code, a month): raises Erro when it
// holds anything else, so it can never carry SQL.
QString inteiro(QStringView digitos);
// 'dd.mm.yyyy'
QString data(QDate valor);
// dd.mm.yyyy without quotes, for texts that the statements quote themselves.
QString dataSemAspas(QDate valor);
// The comparison "up to and including the day": < the next day, so a TIMESTAMP column
// counts the whole last day and a DATE column compares as with <=.
QString ateODia(QDate ultimoDia);

// A search typed by the person, as a filter on a text column: the pieces between ";" (all
// but the last trimmed), the first as "starts with", the others as "contains", in
// capitals, each quoted here: " (Upper(COL) like 'ABC%') AND  (Upper(COL) like '%DE%')".
QString MontaFiltro(const QString& coluna, const QString& pesquisa);

} // namespace duduv::sql
