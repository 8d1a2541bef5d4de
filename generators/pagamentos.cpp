// Payments, their withholdings and their financial side: "Pagamento.xml",
// "DepositoPagamento.xml" and "PagamentoFinanceiro.xml".
#include "pagamentos.h"

#include "comum.h"
#include "db/sqlvalor.h"
#include "engine/valores.h"
#include "numeros.h"

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {

enum class BlocoPagamento { Pagamentos, Estornos, RestosPagos, RestosEstornados };

// The order a reversal undoes: the latest order, on or before the reversal, that paid the
// same sub-record (for the return of an advance, "DA", any sub-record of the advance); never
// the reversal itself.
QString ordemEstornada(const QString& subRegistro) {
    const QString antes = u" AND O.ORDPG <> A.ORDPG AND O.DTPAG <= A.DTLAN"_s;
    return u"CASE WHEN D.TPEM = 'DA' THEN "_s +
           ultimaOrdemPaga(u"ORDPGSEQ"_s, u"S.PKEMP = D.PKEMPA"_s + antes) + u" ELSE "_s +
           ultimaOrdemPaga(u"ORDPGSEQ"_s, u"S.PKEMP = D.PKEMP AND S.NUMSUB = "_s + subRegistro + antes) +
           u" END"_s;
}

// One row per liquidation number of a commitment, so that a payment counts once: the
// view may list an annulment under the number of the liquidation it annuls, or as a row of
// its own. The date is the liquidation's where the view has it, else the earliest, so the
// negative sub-record of a return of advance ("DA") keeps its year too.
const QString kUmaLiquidacao =
    u"(SELECT L.PKEMP, L.NUMSUB, COALESCE(MIN(CASE WHEN L.VADEM > 0 THEN L.DATAE END), MIN(L.DATAE)) AS "
    u"DATAE FROM VIEWLIQ L GROUP BY L.PKEMP, L.NUMSUB)"_s;

// The sub-records (A.NUMSUB, "parcelas" in the liquidation-number window) a row sums: the
// conversion error of an audit-court number names them.
const QString kParcelas = u"MIN(A.NUMSUB) AS PRIMEIRAPARCELA, MAX(A.NUMSUB) AS ULTIMAPARCELA"_s;

QString blocoPagamento(const Contexto& c, BlocoPagamento bloco) {
    const bool restos = bloco == BlocoPagamento::RestosPagos || bloco == BlocoPagamento::RestosEstornados;
    const bool estorno = bloco == BlocoPagamento::Estornos || bloco == BlocoPagamento::RestosEstornados;
    const QString subRegistro = restos ? u"B.NUMSUBA"_s : u"B.NUMSUB"_s;
    const QString liquidacao = liquidacaoDoPagamento(u"B"_s, u"H"_s);
    QString onde = noBimestre(c, u"A.DTLAN"_s);
    onde +=
        restos ? u" AND (F.EXTRA = 'S') AND (F.FICHA BETWEEN 8000 AND 9000)"_s : u" AND (F.EXTRA = 'N')"_s;
    onde += estorno ? u" AND (A.VALOR < 0)"_s : u" AND (A.VALOR > 0)"_s;
    QString grupo = u"A.EMPRESA, A.NEMPG, "_s + liquidacao +
                    u", EXTRACT(YEAR FROM A.DTLAN), A.ORDPGSEQ, A.DTLAN, E.CGC, EXTRACT(MONTH FROM D.DATAE), "
                    u"EXTRACT(YEAR FROM D.DATAE), EXTRACT(YEAR FROM H.DATAE), A.ORDPG"_s;
    if (estorno)
        grupo += u", D.TPEM, "_s + subRegistro + u", D.PKEMPA, D.PKEMP"_s;
    return u"SELECT A.EMPRESA, A.NEMPG AS NUMEMPENHO, EXTRACT(MONTH FROM D.DATAE) AS MESEMPENHO, "
           u"EXTRACT(YEAR FROM D.DATAE) AS ANOEMPENHO, EXTRACT(YEAR FROM H.DATAE) AS ANOLIQUIDACAO, "_s +
           liquidacao + u" AS NUMLIQUIDACAO, EXTRACT(YEAR FROM A.DTLAN) AS ANOPAGAMENTO, "_s +
           (estorno ? ordemEstornada(subRegistro) : u"A.ORDPGSEQ"_s) +
           u" AS NUMPAGAMENTO, A.DTLAN AS DATA, "_s +
           (estorno ? u"'-' AS SINAL, SUM(A.VALOR) *-1 AS VALOR, "_s
                    : u"'+' AS SINAL, SUM(A.VALOR) AS VALOR, "_s) +
           u"(SELECT CAST(SUBSTRING(ORDPAG.PRODU FROM 1 FOR 255) AS VARCHAR(255)) FROM ORDPAG WHERE "
           u"ORDPAG.ORDPG = "
           u"A.ORDPG AND ORDPAG.EMPRESA = A.EMPRESA) AS HISTORICO, "
           u"'000' AS CODOPERACAO, A.NEMPG AS NUMPROCESSO, "_s +
           kParcelas +
           u" FROM RATEIO_PAGAMENTO A "
           u"LEFT JOIN DESSUB B ON B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMSUB "
           u"LEFT JOIN "_s +
           kUmaLiquidacao +
           u" H ON H.PKEMP = B.PKEMP AND H.NUMSUB = B.NUMLIQ "
           u"INNER JOIN DESPES D ON D.PKEMP = A.PKEMP "
           u"INNER JOIN TABEMPRESA E ON E.EMPRESA = A.EMPRESA "
           u"INNER JOIN DESDIS F ON F.FICHA = D.FICHA "
           u"WHERE "_s +
           onde + u" GROUP BY "_s + grupo;
}

// The liquidation a payment settles, named in the conversion error of its number by the
// commitment and the sub-records that carry the number, as the user finds them to correct it.
QString liquidacaoPaga(const Linha& l) {
    const QString empenho = u"liquidação paga pelo empenho "_s + l[u"NUMEMPENHO"];
    const QString primeira = l[u"PRIMEIRAPARCELA"];
    const QString ultima = l[u"ULTIMAPARCELA"];
    if (primeira.isEmpty())
        return empenho;
    if (primeira == ultima)
        return empenho + u", parcela "_s + primeira;
    // Parts with the same number paid by one order make one row.
    const QString ate = ultima.toLongLong() == primeira.toLongLong() + 1 ? u" e "_s : u" a "_s;
    return empenho + u", parcelas "_s + primeira + ate + ultima;
}

QString pagamentoDaLinha(const Linha& l) {
    return numeroPagamento(l[u"ANOPAGAMENTO"], l[u"NUMPAGAMENTO"]);
}

const Definicao kPagamento{
    .gerador = u"Pagamento"_s,
    .arquivo = u"Pagamento.xml"_s,
    .conjunto = u"Pagamento"_s,
    .elementos =
        {
            // Stored as composed: the field's width cuts it.
            {u"numeroEmpenho"_s, 13, kComoEsta, 13,
             [](const Linha& l) { return empenhoDaLinha(l, u"NUMEMPENHO"); }},
            {u"numeroPagamento"_s, 13, u'S', 13, pagamentoDaLinha},
            {u"numeroLiquidacao"_s, 13, u'S', 13,
             [](const Linha& l) {
                 return numeroLiquidacao(l[u"ANOLIQUIDACAO"], l[u"NUMLIQUIDACAO"], liquidacaoPaga(l));
             }},
            {u"data"_s, 10, u'D', 10, u"DATA"},
            {u"valor"_s, 17, u'V', 2, u"VALOR"},
            {u"sinal"_s, 1, u'S', 1, u"SINAL"},
            {u"historico"_s, 255, u'S', 255, u"HISTORICO"},
            {u"codigoOperacao"_s, 3, u'S', 3, u"CODOPERACAO"},
            {u"numeroProcesso"_s, 15, u'S', 15,
             [](const Linha& l) { return comZeros(l[u"NUMPROCESSO"], 15); }},
        },
    .chave = {u"numeroEmpenho"_s, u"numeroPagamento"_s, u"sinal"_s},
    .comando =
        [](const Contexto& c) {
            return Comando{execucao::comandoPagamento(c), true};
        },
};

// The liquidation of a financial row, with at least 13 digits.
QString registroDaLinha(const Linha& l) {
    return comZeros(l[u"NUMLIQUIDACAO"], 13, liquidacaoPaga(l));
}

const Definicao kDepositoPagamento{
    .gerador = u"DepositoPagamento"_s,
    .arquivo = u"DepositoPagamento.xml"_s,
    .conjunto = u"DepositoPagamento"_s,
    .elementos =
        {
            {u"idRecursoVinculado"_s, 20, u'I', 9, u"CODRECVINCULADO"},
            {u"contaContabil"_s, 17, u'I', 17, u"CODCONTABALANCETE"},
            {u"numeroEmpenho"_s, 13, u'S', 13,
             [](const Linha& l) { return empenhoDaLinha(l, u"NUMEMPENHO"); }},
            {u"numeroPagamento"_s, 13, u'S', 13, pagamentoDaLinha},
            // The sub-record's own liquidation, an integer: no audit-court number here.
            {u"numeroRegistro"_s, 13, u'S', 13,
             [](const Linha& l) { return comZeros(l[u"NUMLIQUIDACAO"], 13); }},
            {u"data"_s, 10, u'D', 10, u"DATA"},
            {u"valor"_s, 17, u'V', 2, u"VALOR"},
            {u"sinal"_s, 1, u'S', 1, u"SINAL"},
            {u"tipo"_s, 2, u'S', 2, u"TIPO"},
        },
    .chave = {u"numeroEmpenho"_s, u"numeroPagamento"_s, u"numeroRegistro"_s},
    .comando =
        [](const Contexto& c) {
            return Comando{execucao::comandoDepositos(c), true};
        },
};

const Definicao kPagamentoFinanceiro{
    .gerador = u"PagamentoFinanceiro"_s,
    .arquivo = u"PagamentoFinanceiro.xml"_s,
    .conjunto = u"PagamentoFinanceiro"_s,
    .elementos =
        {
            {u"idRecursoVinculado"_s, 20, u'S', 9, u"CODRECVINCULADO"},
            {u"numeroEmpenho"_s, 13, u'S', 13,
             [](const Linha& l) { return empenhoDaLinha(l, u"NUMEMPENHO"); }},
            {u"numeroPagamento"_s, 13, u'S', 13, pagamentoDaLinha},
            {u"numeroRegistro"_s, 13, u'S', 13, registroDaLinha},
            {u"data"_s, 10, u'D', 10, u"DATA"},
            {u"contaContabil"_s, 17, u'S', 17, u"CODCONTABALANCETE"},
            {u"sinal"_s, 1, u'S', 1, u"SINAL"},
            {u"valor"_s, 17, u'V', 2, u"VALOR"},
            {u"tipoDocumento"_s, 1, u'S', 1, u"TIPODOCUMENTO"},
            {u"numeroDocumento"_s, 20, u'S', 20, u"NUMERODOCUMENTO"},
            {u"tipoPagamento"_s, 2, kComoEsta, 2,
             [](const Linha& l) { return ZerosEsquerda(l[u"TIPOPAGAMENTO"], 2); }},
        },
    .chave = {u"numeroEmpenho"_s, u"numeroPagamento"_s, u"numeroRegistro"_s},
    .comando =
        [](const Contexto& c) {
            return Comando{execucao::comandoFinanceiro(c), true};
        },
};

} // namespace

namespace execucao {

QString comandoPagamento(const Contexto& c) {
    // A carried-over commitment's payment and its reversal come apart like the year's own:
    // a payment is a payment ("+", its own order), whatever sheet it was charged to.
    return blocoPagamento(c, BlocoPagamento::Pagamentos) + u" UNION ALL "_s +
           blocoPagamento(c, BlocoPagamento::Estornos) + u" UNION ALL "_s +
           blocoPagamento(c, BlocoPagamento::RestosPagos) + u" UNION ALL "_s +
           blocoPagamento(c, BlocoPagamento::RestosEstornados);
}

QString comandoDepositos(const Contexto& c) {
    // A withholding counts once, with the order that last paid its sub-record up to the
    // bimester's end: a reversal linked to the same sub-record does not deposit it again.
    const QString ordemDoDeposito =
        ultimaOrdemPaga(u"ORDPG"_s, u"S.PKEMP = A.PKEMP AND S.NUMSUB = A.NUMSUB AND O.COMP = 'S' AND "_s +
                                        ateOBimestre(c, u"O.DTPAG"_s));
    return u"SELECT C.EMPRESA, E.NEMPG AS NUMEMPENHO, EXTRACT(MONTH FROM E.DATAE) AS MESEMPENHO, "
           u"EXTRACT(YEAR FROM E.DATAE) AS ANOEMPENHO, E.DATAE AS DATA, C.ORDPGSEQ AS NUMPAGAMENTO, "
           u"EXTRACT(YEAR FROM C.DTPAG) AS ANOPAGAMENTO, H.NUMLIQ AS NUMLIQUIDACAO, "
           u"CASE WHEN D.EXTRA = 'S' THEN D.BALCO_TCE ELSE '4'||D.CODRE END AS CODCONTABALANCETE, "
           u"'02' AS TIPO, COALESCE(X.vinculo_tce,'001000000') AS CODRECVINCULADO, "
           u"CASE WHEN SUM(A.VALOR) >= 0 THEN '+' ELSE '-' END AS SINAL, ABS(SUM(A.VALOR)) AS VALOR "
           u"FROM DESCSUB A "
           u"INNER JOIN SUBORD B ON B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMSUB "
           u"INNER JOIN ORDPAG C ON C.ordpg = B.ORDPG "
           u"INNER JOIN RECDIS D ON D.FICHA = A.FICHA "
           u"INNER JOIN DESPES E ON E.PKEMP = A.PKEMP "
           u"INNER JOIN DESDIS F ON F.FICHA = E.FICHA "
           u"INNER JOIN TABEMPRESA G ON G.EMPRESA = F.EMPRESA "
           u"INNER JOIN DESSUB H ON H.PKEMP = B.PKEMP AND H.NUMSUB = B.NUMSUB "
           u"LEFT JOIN VINCODIGO X ON X.VINGRUPO = E.VINGRUPO AND X.VINCODIGO = E.VINCODIGO "
           u"WHERE C.COMP = 'S' AND (F.extra = 'N') AND (D.EXTRA = 'S') AND "_s +
           ateOBimestre(c, u"C.DTPAG"_s) + u" AND B.ORDPG = "_s + ordemDoDeposito + agruparAte(11);
}

QString comandoFinanceiro(const Contexto& c) {
    return u"SELECT A.EMPRESA, A.NEMPG AS NUMEMPENHO, EXTRACT(MONTH FROM C.DATAE) AS MESEMPENHO, "
           u"EXTRACT(YEAR FROM C.DATAE) AS ANOEMPENHO, C.DATAE AS DATA, "_s +
           liquidacaoDoPagamento(u"F"_s, u"H"_s) +
           u" AS NUMLIQUIDACAO, A.ORDPGSEQ AS NUMPAGAMENTO, EXTRACT(YEAR FROM A.DTLAN) AS ANOPAGAMENTO, "
           u"D.BALCO_TCE AS CODCONTABALANCETE, CASE WHEN A.TIPODOCFINAN = '2' THEN '2' ELSE '1' END AS "
           u"TIPOPAGAMENTO, "
           u"COALESCE(W.vinculo_tce,'001000000') AS CODRECVINCULADO, "
           u"CASE WHEN I.NUMBOR IS NOT NULL THEN 1 ELSE 2 END AS TIPODOCUMENTO, "
           u"CASE WHEN I.NUMBOR IS NOT NULL THEN COALESCE(NULLIF(I.NUMBOR,''),'1') ELSE "
           u"COALESCE(NULLIF(A.CHEQN,''),'1') "
           u"END AS NUMERODOCUMENTO, "
           u"D.BANCO, D.AGENCIA, COALESCE(D.conta_xml, D.CONTA) AS CONTA, "
           u"CASE WHEN D.BALCO LIKE '3111' THEN 'CAIXA' ELSE COALESCE(A.CHEQN, '0000000000') END AS CHEQUE, "
           u"CASE WHEN SUM(A.VALOR) >= 0 THEN '+' ELSE '-' END AS SINAL, ABS(SUM(A.VALOR)) AS VALOR, "_s +
           kParcelas +
           u" FROM RATEIO_PAGAMENTO A "
           u"INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
           u"INNER JOIN ORDPAG I ON I.ORDPG = A.ORDPG "
           u"INNER JOIN DESPES C ON C.PKEMP = A.PKEMP "
           u"INNER JOIN DESCON D ON D.CONTA = A.CONTA "
           u"INNER JOIN DESDIS E ON E.FICHA = C.FICHA "
           u"INNER JOIN VINCODIGO W ON W.VINGRUPO = E.VINGRUPO AND W.VINCODIGO = E.VINCODIGO "
           u"INNER JOIN DESSUB F ON F.PKEMP = A.PKEMP AND F.NUMSUB = A.NUMSUB "
           u"LEFT JOIN DESPES G ON G.PKEMP = C.PKEMPA "
           // One liquidation of the parent, not one row per liquidation: the payment is
           // summed once.
           u"LEFT JOIN (SELECT L.PKEMP, MIN(L.NUMSUB) AS NUMSUB FROM VIEWLIQ L GROUP BY L.PKEMP) H ON "
           u"H.PKEMP = G.PKEMP "
           u"WHERE "_s +
           noBimestre(c, u"A.DTLAN"_s) +
           // A payment without cheque text (a bordereau) is no withholding.
           u" AND (E.EXTRA = 'N') AND (A.CHEQN IS NULL OR A.CHEQN NOT LIKE 'DESCON%')"_s + agruparAte(17);
}

} // namespace execucao

const Definicao& Pagamento() {
    return kPagamento;
}
const Definicao& DepositoPagamento() {
    return kDepositoPagamento;
}
const Definicao& PagamentoFinanceiro() {
    return kPagamentoFinanceiro;
}

} // namespace duduv::geradores
