// Liquidations and their documents: "Liquidacao.xml" and "ComprovanteLiquidacao.xml".
#include "liquidacoes.h"

#include "comum.h"
#include "db/sqlvalor.h"
#include "engine/valores.h"
#include "numeros.h"

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {

// Builds one half of the liquidation statement. With restos false it reads the year's own sheets
// (EXTRA 'N') dated by noBimestre on A.DATAE; with restos true it reads the carried-over sheets.
// Both halves drop rows whose VADEM is zero. They must keep the same columns in the same order,
// since comandoLiquidacao joins them with UNION ALL.
QString blocoLiquidacao(const Contexto& c, bool restos) {
    QString onde;
    if (!restos) {
        onde = u"(C.EXTRA = 'N') AND (A.VADEM <> 0) AND "_s + noBimestre(c, u"A.DATAE"_s);
    } else {
        // Carried-over sheets are numbered from 8000 to 9000. The first bimester takes
        // everything up to its end, earlier years included.
        onde = u"(C.EXTRA = 'S') AND (C.FICHA BETWEEN 8000 AND 9000) AND (A.VADEM <> 0)"_s;
        // fim bounds A.DATAE by the period's last date through sql::ateODia and closes both
        // ranges; only the lower bound depends on the month. Mes1 is compared as text, so only
        // "01" exactly drops that bound.
        const QString fim = u"A.DATAE "_s + sql::ateODia(dataDoPeriodo(c.dtfim));
        if (c.Mes1 == u"01"_s)
            onde += u" AND ("_s + fim + u") "_s;
        else
            onde += u" AND (A.DATAE >= "_s + sql::data(dataDoPeriodo(c.dtini)) + u" AND "_s + fim + u") "_s;
    }
    // VALOR sums absolute amounts while SINAL keeps the sign apart: rows of -50 and -30 for one
    // liquidation give VALOR 80 and SINAL '-'. SINAL is grouped, so positive and negative rows
    // stay separate, as the key needs. Fourteen columns come before VALOR, the count given to
    // agruparAte, so a column added before VALOR changes that number. F, the commitment named by
    // B.PKEMPA, may be missing.
    return u"SELECT C.EMPRESA, B.NEMPG AS NUMEROEMPENHO, "_s + dataDoEmpenho(u"YEAR"_s, u"B"_s, u"F"_s) +
           u" AS ANOEMPENHO, "_s + dataDoEmpenho(u"MONTH"_s, u"B"_s, u"F"_s) +
           u" AS MESEMPENHO, "
           u"A.NUMSUB AS NUMLIQUIDACAO, A.DATAE AS DATA, "
           u"CASE WHEN A.VADEM < 0 THEN '-' ELSE '+' END AS SINAL, "
           u"CAST(SUBSTRING(A.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS HISTORICO, "
           u"'000' AS CODOPERACAO, B.NEMPG AS NUMPROCESSO, E.INSMF AS CODCREDOR, E.CODTIP, "
           u"EXTRACT(MONTH FROM A.DATAE) AS MESREFERENCIA, EXTRACT(YEAR FROM A.DATAE) AS ANOREFERENCIA, "
           u"SUM(CASE WHEN A.VADEM < 0 THEN A.VADEM * -1 ELSE A.VADEM END) AS VALOR "
           u"FROM VIEWLIQ A "
           u"INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
           u"INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
           u"INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
           u"INNER JOIN DESFOR E ON E.CODIF = B.CODIF "
           u"LEFT JOIN DESPES F ON F.PKEMP = B.PKEMPA "
           u"WHERE "_s +
           onde + agruparAte(14);
}

// The liquidation number joins the year of the liquidation's date with the sub-record padded to
// nine digits: sub-record 7 dated 2018 gives 2018000000007. With the commitment and the sign it
// forms the key, so a liquidation and its annulment are separate records.
const Definicao kLiquidacao{
    .gerador = u"Liquidacao"_s,
    .arquivo = u"Liquidacao.xml"_s,
    .conjunto = u"Liquidacao"_s,
    .elementos =
        {
            {u"numeroEmpenho"_s, 13, u'S', 13,
             [](const Linha& l) { return empenhoDaLinha(l, u"NUMEROEMPENHO"); }},
            {u"numeroLiquidacao"_s, 13, u'S', 13,
             [](const Linha& l) { return numeroLiquidacao(l[u"ANOREFERENCIA"], l[u"NUMLIQUIDACAO"]); }},
            {u"data"_s, 10, u'D', 10, u"DATA"},
            {u"valor"_s, 20, u'V', 2, u"VALOR"},
            {u"sinal"_s, 1, u'S', 1, u"SINAL"},
            {u"historico"_s, 255, u'S', 255, u"HISTORICO"},
            {u"codigoOperacao"_s, 3, u'S', 3, u"CODOPERACAO"},
            {u"numeroProcesso"_s, 15, u'S', 15,
             [](const Linha& l) { return comZeros(l[u"NUMPROCESSO"], 15); }},
            {u"idCredor"_s, 14, kComoEsta, 14, credorDaLinha},
            {u"referenciaMes"_s, 7, u'S', 2, u"MESREFERENCIA"},
            {u"referenciaAno"_s, 7, u'S', 4, u"ANOREFERENCIA"},
        },
    .chave = {u"numeroEmpenho"_s, u"numeroLiquidacao"_s, u"sinal"_s},
    .comando =
        [](const Contexto& c) {
            return Comando{execucao::comandoLiquidacao(c), true};
        },
};

// The invoice's authorisation and series: only invoices (document type 1) have them.
std::optional<QString> daNotaFiscal(const Linha& l, QStringView coluna) {
    // TIPODOCUMENTO is the text '1' that comandoComprovantes gives to documents whose DOC contains
    // NOTA. For any other type this returns no value instead of the column.
    if (l[u"TIPODOCUMENTO"] != u"1"_s)
        return std::nullopt;
    return l[coluna];
}

// Holds one record per document of a liquidation. The key adds the document's type and number to
// the liquidation, so two documents of one liquidation are separate records.
const Definicao kComprovanteLiquidacao{
    .gerador = u"ComprovanteLiquidacao"_s,
    .arquivo = u"ComprovanteLiquidacao.xml"_s,
    .conjunto = u"ComprovanteLiquidacao"_s,
    .elementos =
        {
            {u"numeroEmpenho"_s, 13, u'S', 13,
             [](const Linha& l) { return empenhoDaLinha(l, u"NUMEMPENHO"); }},
            {u"numeroLiquidacao"_s, 13, u'S', 13,
             [](const Linha& l) { return numeroLiquidacao(l[u"ANOLIQUIDACAO"], l[u"NUMLIQUIDACAO"]); }},
            {u"tipoDocumento"_s, 1, u'I', 1, u"TIPODOCUMENTO"},
            {u"numeroDocumento"_s, 15, u'S', 15, u"NUMDOCUMENTO"},
            {u"sinal"_s, 10, u'S', 1, u"SINAL"},
            {u"valor"_s, 15, u'V', 2, u"VALOR"},
            {u"dataDocumento"_s, 10, u'D', 10, u"DATADOCUMENTO"},
            {u"descricao"_s, 255, u'S', 255, u"DESCRICAO"},
            {u"autorizacaoNotaFiscal"_s, 15, u'S', 15,
             [](const Linha& l) { return daNotaFiscal(l, u"AUTORIZACAONOTAFISCAL"); }},
            {u"modeloNotaFiscal"_s, 15, u'S', 15,
             [](const Linha& l) { return daNotaFiscal(l, u"MODELONOTAFISCAL"); }},
        },
    .chave = {u"numeroEmpenho"_s, u"numeroLiquidacao"_s, u"tipoDocumento"_s, u"numeroDocumento"_s},
    .comando =
        [](const Contexto& c) {
            return Comando{execucao::comandoComprovantes(c), true};
        },
    // A document without a positive amount is not sent.
    .incluir =
        [](const Linha& l) {
            // Null is tested before the decimal is read. An invoice's VALOR comes from NOTA
            // through a LEFT JOIN, so an invoice without its NOTA row has a null VALOR and is left
            // out, as is a zero amount.
            return !l.consulta().nulo(u"VALOR") && l.consulta().decimal(u"VALOR") > Decimal();
        },
    .verificar =
        [](const Linha& l) {
            if (l[u"TIPODOCUMENTO"] != u"1"_s)
                return;
            const QString identificacao =
                u" (Empenho: "_s + l[u"NUMEMPENHO"] + u" - Liq: "_s + l[u"NUMLIQUIDACAO"] + u")"_s;
            // Reads the element as daNotaFiscal built it. Because the text is trimmed, spaces
            // alone count as empty. The two checks are independent, so an invoice missing both
            // fields gets two messages.
            if (l.registro().texto(u"autorizacaoNotaFiscal").trimmed().isEmpty())
                l.LOG(u"I", u"Autorização da Nota Fiscal não pode ser vazio"_s + identificacao,
                      u"Altere a liquidação e informe a Autorização na tela de Nota Fiscal!!!"_s);
            if (l.registro().texto(u"modeloNotaFiscal").trimmed().isEmpty())
                l.LOG(u"I", u"Número de Série da Nota Fiscal não pode ser vazio"_s + identificacao,
                      u"Altere a liquidação e informe o Número de Série na tela de Nota Fiscal!!!"_s);
        },
};

} // namespace

namespace execucao {

// UNION ALL adds no de-duplication, and none is needed: one block takes EXTRA 'N' and the other
// EXTRA 'S', so they cannot share a row.
QString comandoLiquidacao(const Contexto& c) {
    return blocoLiquidacao(c, false) + u" UNION ALL "_s + blocoLiquidacao(c, true);
}

QString comandoComprovantes(const Contexto& c) {
    // nota and bilhete are written once, so the type, number, value and invoice columns all test
    // the same condition. The first matching WHEN wins, so a DOC holding both NOTA and RECIBO is
    // type 1.
    const QString nota = u"A.DOC LIKE '%NOTA%'"_s;
    const QString bilhete = u"A.DOC LIKE '%BILHETE%'"_s;
    // The type comes from the DOC text: NOTA gives 1, RECIBO 2, DIÁRIA 3, FOLHA 4, BILHETE 5,
    // anything else 9. A document that is neither an invoice nor a ticket is numbered by
    // commitment and sub-record, so commitment 120 with sub-record 3 gives "120.3". Only the
    // year's own sheets with positive VADEM are read, so SINAL is always '+'.
    return u"SELECT DISTINCT C.EMPRESA, B.NEMPG AS NUMEMPENHO, EXTRACT(MONTH FROM B.DATAE) AS MESEMPENHO, "
           u"EXTRACT(YEAR FROM B.DATAE) AS ANOEMPENHO, EXTRACT(MONTH FROM A.DATAE) AS MESLIQUIDACAO, "
           u"EXTRACT(YEAR FROM A.DATAE) AS ANOLIQUIDACAO, A.NUMSUB AS NUMLIQUIDACAO, "
           u"CASE WHEN "_s +
           nota +
           u" THEN '1' WHEN A.DOC LIKE '%RECIBO%' THEN '2' WHEN A.DOC LIKE '%DIÁRIA%' THEN '3' "
           u"WHEN A.DOC LIKE '%FOLHA%' THEN '4' WHEN "_s +
           bilhete + u" THEN '5' ELSE '9' END AS TIPODOCUMENTO, "_s + u"CASE WHEN "_s + nota +
           u" THEN F.NOTA WHEN "_s + bilhete +
           u" THEN COALESCE(E.NUMBILH, B.NEMPG||'.'||A.NUMSUB) ELSE B.NEMPG||'.'||A.NUMSUB END AS "
           u"NUMDOCUMENTO, "
           u"CAST(A.DATAE AS DATE) AS DATADOCUMENTO, "
           u"CAST(SUBSTRING(A.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS DESCRICAO, "
           u"CASE WHEN "_s +
           nota + u" THEN F.AUTORIZANF END AS AUTORIZACAONOTAFISCAL, CASE WHEN "_s + nota +
           u" THEN F.SERIE END AS MODELONOTAFISCAL, "
           u"CASE WHEN "_s +
           nota + u" THEN F.VALOR WHEN "_s + bilhete +
           u" THEN COALESCE(E.valorbilh, A.VADEM) ELSE A.VADEM END AS VALOR, "
           u"CASE WHEN A.VADEM < 0 THEN '-' ELSE '+' END AS SINAL "
           u"FROM VIEWLIQ A "
           u"INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
           u"INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
           u"INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
           u"LEFT JOIN DESPESAD E ON E.PKEMP = A.PKEMP AND E.NUMSUB = A.NUMSUB "
           u"LEFT JOIN NOTA F ON F.PKEMP = A.PKEMP AND F.NUMSUB = A.NUMSUB "
           u"WHERE C.EXTRA = 'N' AND A.VADEM > 0 AND "_s +
           noBimestre(c, u"A.DATAE"_s);
}

} // namespace execucao

// Each accessor hands out a reference to a file-level constant, which lives for the whole program.
const Definicao& Liquidacao() {
    return kLiquidacao;
}
const Definicao& ComprovanteLiquidacao() {
    return kComprovanteLiquidacao;
}

} // namespace duduv::geradores
