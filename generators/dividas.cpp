// Consolidated debt and court-ordered payments: "DividaConsolidada.xml", "Precatorio.xml".
#include "dividas.h"

#include "comum.h"
#include "db/sqlvalor.h"
#include "engine/valores.h"

using namespace Qt::StringLiterals;

namespace duduv::geradores {

namespace dividas {

namespace {

// Every instalment as the debt module sums it at the end of a day of the period.
QString resumoEm(const QString& dia) {
    return u"divida_parcela_resumo("_s + sql::data(dataDoPeriodo(dia)) + u") A "_s;
}

// The nature of a court-ordered payment of the debt `alias`; none for any other.
QString natureza(const QString& alias) {
    return u"CASE "_s + alias + u".NATUREZA WHEN 3 THEN '01' WHEN 4 THEN '02' WHEN 5 THEN '03' END AS NATUREZA"_s;
}

} // namespace

QString comandoDivida(const Contexto& c) {
    return u"SELECT CASE WHEN B.ORIGEM = 1 THEN "
           u"CASE WHEN B.TIPO IN (5, 20, 25, 27) THEN '01' WHEN B.TIPO = 6 THEN '04' WHEN B.TIPO = 7 THEN '06' "
           u"WHEN B.TIPO = 8 THEN '05' WHEN B.TIPO = 19 THEN '07' WHEN B.TIPO = 23 THEN '09' ELSE '10' END "
           u"ELSE '02' END AS TIPO, "
           u"B.EMPRESA, COALESCE(NULLIF(TRIM(B.nato_outros),''), B.contrato) AS CONTRATO, "
           u"COALESCE(B.dtato_outros, C.dtassi) AS DTCONTRATO, COALESCE(C.valcon,0) AS VALCON, D.insmf AS CNPJ, "
           u"SUM(A.vlr_princ_pago) AS AMORTIZADO, SUM(A.vlr_princ_canc) AS CANCELADO, "
           u"SUM(A.vlr_princ) AS RECONHECIDO, SUM(A.saldo_atual) AS SALDO_ATUAL "
           u"FROM "_s +
           resumoEm(c.dtfim) +
           u"INNER JOIN DIVIDA B ON B.pkdiv = A.pkdiv "
           u"LEFT JOIN contratos C ON C.codigo = B.contrato "
           u"LEFT JOIN DESFOR D ON D.codif = B.codif "
           u"WHERE B.origem IN (1,2) "
           u"GROUP BY 1,2,3,4,5,6"_s;
}

// Three blocks: the balance at the first day, the balance, recognised and paid amounts at
// the last day, and the amounts included in the budget, whatever their date.
QString comandoPrecatorio(const Contexto& c) {
    const QString zero = u"CAST(0 AS NUMERIC(18,2))"_s;
    auto bloco = [&](const QString& dia, const QString& somas) {
        return u"SELECT "_s + natureza(u"B"_s) + u", B.EMPRESA, B.ORIGEM_PROCESSO, "_s + somas + u" FROM "_s +
               resumoEm(dia) + u"INNER JOIN DIVIDA B ON B.pkdiv = A.pkdiv WHERE B.origem IN (3,4) GROUP BY 1,2,3"_s;
    };
    return u"WITH RECURSIVE TABELA AS ("_s +
           bloco(c.dtini, u"SUM(A.saldo_atual) AS SALDO_INICIAL, "_s + zero + u" AS SALDO_ATUAL, "_s + zero +
                              u" AS RECONHECIMENTO, "_s + zero + u" AS PAGO, "_s + zero + u" AS DOTACAO"_s) +
           u" UNION ALL "_s +
           bloco(c.dtfim, zero + u", SUM(A.saldo_atual), SUM(A.vlr_princ_apagar) + SUM(A.vlr_princ_pago), "
                                 u"SUM(A.vlr_princ_pago), "_s +
                              zero) +
           u" UNION ALL SELECT "_s + natureza(u"X"_s) +
           u", X.EMPRESA, X.ORIGEM_PROCESSO, "_s + zero + u", "_s + zero + u", "_s + zero + u", "_s + zero +
           u", SUM(Z.VALOR) FROM divida_dotacao Z INNER JOIN divida X ON X.pkdiv = Z.pkdiv AND X.origem IN (3,4) "
           u"GROUP BY 1,2,3) "
           u"SELECT NATUREZA, EMPRESA, ORIGEM_PROCESSO, SUM(SALDO_INICIAL) AS SALDO_INICIAL, "
           u"SUM(SALDO_ATUAL) AS SALDO_ATUAL, SUM(RECONHECIMENTO) AS RECONHECIMENTO, SUM(PAGO) AS PAGO, "
           u"SUM(DOTACAO) AS DOTACAO FROM TABELA GROUP BY 1,2,3"_s;
}

} // namespace dividas

namespace {

// The window handles what is pending after each row, where its cancel button is pressed.
void deixarATelaAtender(const Linha& l) {
    l.gerador().pessoa().processarEventos();
}

const Definicao kDividaConsolidada{
    .gerador = u"DividaConsolidada"_s,
    .arquivo = u"DividaConsolidada.xml"_s,
    .conjunto = u"DividaConsolidada"_s,
    .elementos =
        {
            {u"tipo"_s, 2, u'S', 2, u"TIPO"},
            {u"documento"_s, 20, u'S', 20, u"CONTRATO"},
            {u"idcredor"_s, 14, u'I', 14, u"CNPJ"},
            {u"data"_s, 10, u'D', 10, u"DTCONTRATO"},
            {u"valor"_s, 15, u'V', 2, u"VALCON"},
            // The amount paid up to the end of the period, as the cumulative element.
            {u"valorAmortizadoBimestral"_s, 15, u'V', 2, u"AMORTIZADO"},
            {u"valorAmortizado"_s, 15, u'V', 2, u"AMORTIZADO"},
            {u"valorCancelamento"_s, 15, u'V', 2, u"CANCELADO"},
            {u"valorReconhecido"_s, 15, u'V', 2, u"RECONHECIDO"},
            {u"saldoAtual"_s, 15, u'V', 2, u"SALDO_ATUAL"},
        },
    .chave = {u"tipo"_s, u"documento"_s, u"idcredor"_s},
    .comando = [](const Contexto& c) { return Comando{dividas::comandoDivida(c), true}; },
    .verificar = deixarATelaAtender,
};

const Definicao kPrecatorio{
    .gerador = u"Precatorio"_s,
    .arquivo = u"Precatorio.xml"_s,
    .conjunto = u"Precatorio"_s,
    .elementos =
        {
            {u"tipo"_s, 2, u'S', 2, u"NATUREZA"},
            {u"origem"_s, 2, u'S', 2, u"ORIGEM_PROCESSO"},
            {u"saldoInicial"_s, 15, u'V', 2, u"SALDO_INICIAL"},
            {u"valorReconhecido"_s, 15, u'V', 2, u"RECONHECIMENTO"},
            {u"valorPago"_s, 15, u'V', 2, u"PAGO"},
            {u"inclusoOrcamento"_s, 15, u'V', 2, u"DOTACAO"},
        },
    .comando = [](const Contexto& c) { return Comando{dividas::comandoPrecatorio(c), true}; },
    .verificar = deixarATelaAtender,
};

} // namespace

const Definicao& DividaConsolidada() {
    return kDividaConsolidada;
}

const Definicao& Precatorio() {
    return kPrecatorio;
}

} // namespace duduv::geradores
