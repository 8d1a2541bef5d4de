#pragma once

#include "db/sqlvalor.h"
#include "engine/gerador.h"
#include "engine/valores.h"

#include <QStringList>

// The bank accounts' statements as the accounting product writes them: three correlated
// sums of the journal per account, over the accounts' cash orders. Two faults are mended:
// each side of a balance has its own COALESCE (an account whose lines leave one side null
// would otherwise show no balance), and "08" carries the account in its inner DISTINCT (two
// accounts of one key with equal values would otherwise fold into one before the sum). The
// reference that the program's rows must equal (tests), and the cost they are measured
// against (benchmarks).
namespace duduv::teste {

using namespace Qt::StringLiterals;

inline QString consultaDisponibilidadeLiteral(const Contexto& c) {
    const bool fechamento = c.Bim == u"07"_s || c.Bim == u"08"_s;
    const QString fim = sql::ateODia(lerData(c.dtfim));
    const QString comuns =
        u"(SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO, "_s + sql::texto(c.OrgaoReceita) +
        u" AS CODORGAO, "_s + sql::texto(c.UnidadeReceita) +
        u" AS CODUNDORCAMENTARIA, A.BALCO_TCE AS CODCONTABALANCETE, "
        u"COALESCE(C.VINCULO_TCE, '001000000') AS CODRECVINCULADO, "
        u"CASE WHEN A.BALCO LIKE '3111%' THEN '00000' ELSE A.BANCO END AS CODBANCO, "
        u"CASE WHEN A.BALCO LIKE '3111%' THEN '00000' ELSE A.AGENCIA END AS CODAGENCIABANCO, "
        u"COALESCE(A.CONTA_XML, A.CONTA) AS NUMCONTACORRENTE, A.TIPO_AL AS TIPO, A.CLASS_AL AS CLASSIFICACAO, "_s;
    const QString validador = u"(SELECT COALESCE(SUM(Z.DEBIT),0) FROM CONDIA_TCE Z WHERE Z.BALCO = A.BALCO_TCE "
                              u"AND Z.DATAE "_s +
                              fim + u" AND Z.CONTA = A.CONTA) AS VALIDADORDEBITO "_s;
    const QString tabelas = u"FROM ordcai W inner join DESCON A on A.conta = W.conta "
                            u"INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
                            u"INNER JOIN VINCODIGO C ON C.VINGRUPO = A.VINGRUPO AND C.VINCODIGO = A.VINCODIGO "_s;
    if (!fechamento) {
        auto saldo = [&](qint64 mes) {
            return u"((SELECT COALESCE(SUM(Z.DEBIT),0) - COALESCE(SUM(Z.CREDI),0) FROM CONDIA_TCE Z WHERE Z.BALCO = "
                   u"A.BALCO_TCE AND EXTRACT(MONTH FROM Z.DATAE) <= "_s +
                   sql::texto(QString::number(mes)) +
                   u" AND Z.IE NOT IN (0,1) AND Z.CONTA = A.CONTA) + COALESCE(A.SALDOINICIAL,0))"_s;
        };
        const qint64 mes2 = c.Mes2.toLongLong();
        return u"SELECT DISTINCT A.EMPRESA, B.CGC AS CODUNDGESTORA, "_s + comuns + saldo(mes2 - 2) +
               u" AS SALDOFONTEINICIAL, "_s + saldo(mes2) + u" AS SALDOFONTEFINAL, "_s + validador + tabelas +
               u"WHERE EXTRACT(MONTH FROM W.DTLAN) <= ("_s + sql::texto(c.Mes2) + u")"_s;
    }
    const QString periodo =
        u"WHERE (W.DTLAN >= "_s + sql::data(lerData(c.dtini)) + u" AND W.DTLAN "_s + fim + u") "_s;
    const QString saldos = u"A.SALDOINICIAL AS SALDOFONTEINICIAL, A.SALDO AS SALDOFONTEFINAL, "_s;
    if (c.Bim == u"07"_s)
        return u"SELECT DISTINCT A.EMPRESA, "_s + comuns + saldos + validador + tabelas + periodo;
    return u"WITH RECURSIVE TABELA AS ( SELECT DISTINCT A.CONTA, "_s + comuns + saldos + validador + tabelas +
           periodo +
           u")SELECT EXERCICIO, CODORGAO, CODUNDORCAMENTARIA, CODCONTABALANCETE, CODRECVINCULADO, "
           u"CODBANCO, CODAGENCIABANCO, NUMCONTACORRENTE, TIPO, CLASSIFICACAO, "
           u"SUM(SALDOFONTEINICIAL) AS SALDOFONTEINICIAL, SUM(SALDOFONTEFINAL) AS SALDOFONTEFINAL, "
           u"SUM(VALIDADORDEBITO) AS VALIDADORDEBITO "
           u"FROM TABELA "
           u"GROUP BY 1,2,3,4,5,6,7,8,9,10 "_s;
}

} // namespace duduv::teste
