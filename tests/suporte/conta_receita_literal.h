#pragma once

#include "db/sqlvalor.h"
#include "engine/gerador.h"
#include "generators/comum.h"
#include "generators/receitas.h"

// The revenue register's statement as the accounting product writes it, each account's name
// looked up by a scan of the chart: the reference the program's formulation must equal.
namespace duduv::teste {

using namespace Qt::StringLiterals;

inline QString contaReceitaLiteral(const Contexto& c) {
    using namespace duduv::geradores;
    const QString e = sql::inteiro(c.Entidade);
    return u"SELECT DISTINCT (SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = "_s + e +
           u") AS EMPRESA, (SELECT CGC FROM TABEMPRESA WHERE EMPRESA =  "_s + e + u") AS CODUNDGESTORA, "_s +
           kExercicio + u" AS EXERCICIO, SUBSTRING((case "_s + kCodigoEfetivo +
           u" end) from 1 FOR 22)  AS CODRE, "
           u"(SELECT FIRST 1 RECTAB.NOMRE FROM RECTAB WHERE ((RECTAB.VALIDO = 'S') AND "
           u"(SUBSTRING(RECTAB.CODRE from 1 FOR 22)  = SUBSTRING((case "_s +
           kCodigoEfetivo + u"end) from 1 FOR 22) ))) AS NOMRE, "_s +
           u"(SELECT RECTAB.TIPO  FROM RECTAB WHERE ((RECTAB.VALIDO = 'S') AND (RECTAB.CODRE  = (case "_s +
           kCodigoEfetivo + u"end)))) AS TIPO "_s + u"FROM RECTAB A "_s + kJuntaOrigem + u"WHERE "_s +
           kContasReportadas + u"AND "_s + sem9999e95(u"A.CODRE"_s);
}

} // namespace duduv::teste
