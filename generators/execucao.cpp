/*
 * Builds the statements and the filling of six files of the spending cycle: commitments,
 * liquidations, liquidation documents, payments, withholdings and the financial side of payments.
 * Each G class hands its file name, set name and Layout to GeradorSimples. Its preencher runs the
 * matching execucao statement with g.SQL, then walks g.CdsGeral with g.paraCadaLinha. For each row
 * it copies plain columns through g.preencher, sets the composed numbers with cds.definir and
 * writes the record with cds.gravar, which must come last. The SQL helpers limit rows to the
 * context's bimester and exercise and take dates and numbers from the parent commitment where
 * there is one; the factories at the end hand each generator over in a new unique_ptr.
 */
#include "execucao.h"

#include "db/sqlvalor.h"
#include "engine/valores.h"
#include "numeros.h"
#include "simples.h"

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {

// The month of `coluna` in the bimester and its year the exercise.
QString noBimestre(const Contexto& c, const QString& coluna) {
    // Both months go through sql::texto and the year is compared with kExercicio, so a movement in
    // the same months of another year stays out. With Mes1 "05" and Mes2 "06", only May and June
    // rows of the exercise pass.
    return u"EXTRACT(MONTH FROM "_s + coluna + u") IN ("_s + sql::texto(c.Mes1) + u","_s +
           sql::texto(c.Mes2) + u") AND EXTRACT(YEAR FROM "_s + coluna + u") = "_s + kExercicio;
}

// From January of the exercise up to the bimester's last month.
QString ateOBimestre(const Contexto& c, const QString& coluna) {
    // Cumulative filter: every month from 1 to Mes2 of the exercise passes, so with Mes2 "06"
    // January to June qualify, and no earlier year does.
    return u"EXTRACT(MONTH FROM "_s + coluna + u") <= "_s + sql::texto(c.Mes2) +
           u" AND EXTRACT(YEAR FROM "_s + coluna + u") = "_s + kExercicio;
}

// Groups by column position, so callers must pass the number of leading non-aggregate columns. 3
// gives " GROUP BY 1,2,3". Adding a column before the sums means raising the count.
QString agruparAte(int colunas) {
    QStringList n;
    for (int i = 1; i <= colunas; ++i)
        n << QString::number(i);
    return u" GROUP BY "_s + n.join(u',');
}

// Year or month of the commitment a movement belongs to: the parent's for a reinforcement
// or an annulment, its own otherwise.
QString dataDoEmpenho(const QString& parte, const QString& movimento, const QString& pai) {
    // The COALESCE falls back to the movement's own date when the parent row is missing, since
    // callers reach the parent through a LEFT JOIN. A reinforcement dated 2024 of a commitment
    // dated 2023 reports year 2023.
    const QString proprio = u"EXTRACT("_s + parte + u" FROM "_s + movimento + u".DATAE)"_s;
    const QString doPai =
        u"COALESCE(EXTRACT("_s + parte + u" FROM "_s + pai + u".DATAE), "_s + proprio + u")"_s;
    return u"CASE WHEN "_s + movimento + u".REFORCO = 'S' THEN "_s + doPai + u" WHEN "_s + movimento +
           u".VADEM < 0 THEN "_s + doPai + u" ELSE "_s + proprio + u" END"_s;
}

// The composed commitment number of the current row.
QString empenhoDaLinha(const TdmGerador& g, const Consulta& q, QStringView coluna) {
    // The column name varies by statement (NUMEROEMPENHO or NUMEMPENHO). Year, month and number
    // come from the same row, and the context's ZENTA_NEMPG_ENVIO setting is passed first to
    // numeroEmpenho.
    return numeroEmpenho(g.ctx.ZENTA_NEMPG_ENVIO, q.texto(u"ANOEMPENHO"), q.texto(u"MESEMPENHO"),
                         q.texto(coluna));
}

// CPF or CNPJ by the creditor's type; any other type leaves the element empty.
void definirCredor(Cds& cds, const Consulta& q) {
    // "01" gives a 14-character value and "02" an 11-character one. Any other code, empty
    // included, never calls definir, so the record keeps whatever idCredor it had.
    const QString tipo = q.texto(u"CODTIP");
    if (tipo == u"01"_s)
        cds.definir(u"idCredor", Ret(u"I", q.texto(u"CODCREDOR"), 14));
    else if (tipo == u"02"_s)
        cds.definir(u"idCredor", Ret(u"I", q.texto(u"CODCREDOR"), 11));
}

// The liquidation a payment settles: the number the audit court already knows (a blank one
// counts as none), else the product's own.
QString liquidacaoDoPagamento(const QString& sub, const QString& liquidacao) {
    // NULLIF turns a blank or all-space NUMLIQ_TCE into NULL, so COALESCE moves on to NUMLIQ and
    // then to the NUMSUB of the liquidation alias.
    return u"COALESCE(NULLIF(TRIM("_s + sub + u".NUMLIQ_TCE), ''), "_s + sub + u".NUMLIQ, "_s + liquidacao +
           u".NUMSUB)"_s;
}

// The most recent payment order linked through SUBORD (alias S, the order O) to the
// sub-records `onde` selects, among the orders that paid them: an order whose split reverses
// the sub-record is never taken. Chosen by date and number, so always one order or none.
QString ultimaOrdemPaga(const QString& coluna, const QString& onde) {
    // Scalar subquery: FIRST 1 after sorting by DTPAG and then ORDPGSEQ, both descending, so of
    // two orders on the same day the higher sequence wins. With no matching order it yields NULL.
    // The caller's `onde` must name aliases S and O and any outer columns it correlates on.
    return u"(SELECT FIRST 1 O."_s + coluna +
           u" FROM SUBORD S INNER JOIN ORDPAG O ON O.ORDPG = S.ORDPG WHERE "_s + onde +
           u" AND NOT EXISTS (SELECT R.ID FROM RATEIO_PAGAMENTO R WHERE R.ORDPG = O.ORDPG "
           u"AND R.PKEMP = S.PKEMP AND R.NUMSUB = S.NUMSUB AND R.VALOR < 0) "
           u"ORDER BY O.DTPAG DESC, O.ORDPGSEQ DESC)"_s;
}

// ---------------------------------------------------------------------------------------
// Commitments

const Layout kEmpenhos = {
    {u"idOrgao"_s, 2},
    {u"idUnidadeOrcamentaria"_s, 4},
    {u"idFuncao"_s, 2},
    {u"idSubFuncao"_s, 3},
    {u"idPrograma"_s, 4},
    {u"idProjetoAtividade"_s, 4},
    {u"contaContabil"_s, 20},
    {u"idRubricaDespesa"_s, 17},
    {u"idRecursoVinculado"_s, 9},
    {u"idCredor"_s, 14},
    {u"numeroEmpenho"_s, 13},
    {u"data"_s, 10},
    {u"valor"_s, 20},
    {u"sinal"_s, 1},
    {u"historico"_s, 255},
    {u"contraPartida"_s, 9},
    {u"modalidadeLicitacao"_s, 2},
    {u"numeroProcesso"_s, 15},
    {u"dataProcesso"_s, 10},
    {u"numeroContrato"_s, 15},
    {u"dataContrato"_s, 10},
    {u"numeroConvenio"_s, 15},
    {u"dataConvenio"_s, 10},
    {u"numeroObra"_s, 15},
    {u"tipo"_s, 1},
};

// Maps the free-text bidding description LICIT and the bid's price-registration flag (CADLIC,
// alias G) to a modality code. The WHENs are tested in order, so a text holding both DISPENSA and
// CONVITE gives '01'. Without a bid row COALESCE reads the flag as 'N', and the '09', '10' and
// '06' branches, which need 'S', are never reached.
const QString kModalidade =
    u"CASE WHEN A.LICIT IS NULL OR SUBSTRING(A.LICIT FROM 1 FOR 1) = '' THEN '01' "
    u"WHEN A.LICIT LIKE '%DISPENSA%' THEN '01' "
    u"WHEN A.LICIT LIKE '%INEX%' THEN '02' "
    u"WHEN A.LICIT LIKE '%CONVITE%' AND COALESCE(G.REGISTROPRECO, 'N') = 'N' THEN '03' "
    u"WHEN A.LICIT LIKE '%TOMADA%' AND COALESCE(G.REGISTROPRECO, 'N') = 'N' THEN '04' "
    u"WHEN A.LICIT LIKE '%CONCORR%' AND COALESCE(G.REGISTROPRECO, 'N') = 'N' THEN '05' "
    u"WHEN A.LICIT LIKE '%PREGÃO PRESENCIAL%' AND COALESCE(G.REGISTROPRECO, 'N') = 'N' THEN '07' "
    u"WHEN A.LICIT LIKE '%PREGÃO ELETRÔNICO%' AND COALESCE(G.REGISTROPRECO, 'N') = 'N' THEN '08' "
    u"WHEN A.LICIT LIKE '%PREGÃO PRESENCIAL%' AND G.REGISTROPRECO = 'S' THEN '09' "
    u"WHEN A.LICIT LIKE '%PREGÃO ELETRÔNICO%' AND G.REGISTROPRECO = 'S' THEN '10' "
    u"WHEN G.REGISTROPRECO = 'S' THEN '06' "
    u"ELSE '99' END"_s;

// 'GL' gives '1', 'ES' gives '2' and 'OR', 'AD' and 'DA' give '3'. A row on a 3211 balance account
// reads TPEM_RESTO, a positive movement its own TPEM and a negative one its parent's (D). With no
// match the result is NULL, which GEmpenhos turns into '1'.
const QString kTipoEmpenho = u"CASE WHEN B.BALCO LIKE '3211%' AND A.TPEM_RESTO = 'GL' THEN '1' "
                             u"WHEN A.VADEM > 0 AND A.TPEM = 'GL' THEN '1' "
                             u"WHEN A.VADEM < 0 AND D.TPEM = 'GL' THEN '1' "
                             u"WHEN B.BALCO LIKE '3211%' AND A.TPEM_RESTO = 'ES' THEN '2' "
                             u"WHEN A.VADEM > 0 AND A.TPEM = 'ES' THEN '2' "
                             u"WHEN A.VADEM < 0 AND D.TPEM = 'ES' THEN '2' "
                             u"WHEN B.BALCO LIKE '3211%' AND A.TPEM_RESTO = 'OR' THEN '3' "
                             u"WHEN A.VADEM > 0 AND A.TPEM = 'OR' THEN '3' "
                             u"WHEN A.VADEM < 0 AND D.TPEM = 'OR' THEN '3' "
                             u"WHEN A.VADEM > 0 AND A.TPEM = 'AD' THEN '3' "
                             u"WHEN A.VADEM < 0 AND A.TPEM = 'DA' THEN '3' END"_s;

// Type "RD" commitments and whatever hangs on them are left out; a commitment without a
// type is not one of them.
const QString kSemRD =
    u"(A.TPEM IS NULL OR A.TPEM NOT IN ('RD')) AND NOT EXISTS (SELECT Z.PKEMP FROM DESPES Z WHERE "
    u"Z.PKEMP = A.PKEMPA AND Z.TPEM = 'RD')"_s;

// One of the two SELECTs that comandoEmpenhos joins with UNION ALL. Both branches of `restos` must
// keep the same 27 columns in the same order.
QString blocoEmpenhos(const Contexto& c, bool restos) {
    QString onde;
    if (!restos) {
        // Only sheets with EXTRA 'N' pass, and zero-value movements are dropped, as they carry no
        // amount.
        onde = u"(B.EXTRA = 'N') AND (A.VADEM<0 OR A.VADEM>0) AND "_s + noBimestre(c, u"A.DATAE"_s);
    } else {
        // The first bimester sends every carried-over commitment and annulment; the later
        // ones only the annulments of their months.
        onde = u"(B.EXTRA = 'S') AND (A.ANO_RESTO IS NOT NULL) AND EXTRACT(YEAR FROM A.DATAE) <= "_s +
               kExercicio;
        // With Mes1 "01", every nonzero carried-over movement up to the exercise is sent. With
        // Mes1 "03" and Mes2 "04", only negative ones dated March or April pass, of any year up to
        // the exercise.
        if (c.Mes1 == u"01"_s)
            onde += u" AND (A.VADEM<>0)"_s;
        else
            onde += u" AND A.VADEM<0 AND EXTRACT(MONTH FROM A.DATAE) IN ("_s + sql::texto(c.Mes1) + u","_s +
                    sql::texto(c.Mes2) + u")"_s;
    }
    // A reinforcement or annulment is reported under its parent's number, and keeps its own when
    // there is no parent row.
    const QString numero = u"CASE WHEN A.REFORCO = 'S' THEN COALESCE(D.NEMPG, A.NEMPG) WHEN A.VADEM < 0 THEN "
                           u"COALESCE(D.NEMPG, A.NEMPG) ELSE A.NEMPG END"_s;
    // Carried-over rows take the category recorded for the earlier year.
    const QString categoria = restos ? u"A.CATEC_ANT"_s : u"A.CATEC"_s;
    // The first 26 columns are grouped by position (agruparAte(26)) and VALOR, the 27th, sums
    // absolute values. A reinforcement gets sign 'E', an annulment '-' and anything else '+'. The
    // carried-over block fixes TIPO at '2'.
    return u"SELECT B.EMPRESA, B.EMPRESA AS CODORGAO, "_s + numero + u" AS NUMEROEMPENHO, "_s +
           dataDoEmpenho(u"YEAR"_s, u"A"_s, u"D"_s) + u" AS ANOEMPENHO, "_s +
           dataDoEmpenho(u"MONTH"_s, u"A"_s, u"D"_s) + u" AS MESEMPENHO, "_s +
           u"CAST(A.DATAE AS DATE) AS DATA, "
           u"CASE WHEN A.REFORCO = 'S' THEN 'E' WHEN A.VADEM < 0 THEN '-' ELSE '+' END AS SINAL, "
           u"COALESCE(SUBSTRING(A.CODLO_ANT FROM 3 FOR 4), B.ORGAO||B.UNIDADE) AS CODUNDORCAMENTARIA, "
           u"COALESCE(SUBSTRING(A.CFPRO_ANT FROM 1 FOR 2), B.FUNCAO) AS CODFUNCAO, "
           u"COALESCE(SUBSTRING(A.CFPRO_ANT FROM 4 FOR 3), B.SUBFUNCAO) AS CODSUBFUNCAO, "
           u"COALESCE(SUBSTRING(A.CFPRO_ANT FROM 8 FOR 4), B.PROGRAMA) AS CODPROGRAMA, "
           u"COALESCE(SUBSTRING(A.CFPRO_ANT FROM 13 FOR 4), B.PROJATIV) AS CODPROJATIVIDADE, "
           u"REPLACE("_s +
           categoria +
           u",'.','')||REPLACE(A.SUBDESDOBRO,'.','') AS CODRUBRICA, "
           u"COALESCE(E.vinculo_tce,'001000000') AS CODRECVINCULADO, "
           u"F.INSMF AS CODCREDOR, F.CODTIP, "
           u"CAST(SUBSTRING(A.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS HISTORICO, "_s +
           kModalidade +
           u" AS MODALLICITA, "
           u"A.NEMPG AS NUMPROCESSO, A.DATAE AS ANOPROCESSO, "
           u"COALESCE(A.CONTRATO, '0') AS NUMCONTRATO, COALESCE(H.DTASSI, A.DT_INSERIR) AS ANOCONTRATO, "
           u"COALESCE(I.NUMCONV,'0') AS NUMCONVENIO, COALESCE(I.DATA, A.DATAE) AS ANOCONVENIO, "
           u"J.NUMERO AS NUMOBRA, "_s +
           (restos ? u"'2'"_s : kTipoEmpenho) +
           u" AS TIPO, "
           u"SUM(CASE WHEN A.vadem < 0 THEN A.VADEM * -1 ELSE A.VADEM END) AS VALOR "
           u"FROM DESPES A "
           u"INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
           u"INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA "
           u"LEFT JOIN DESPES D ON D.PKEMP = A.PKEMPA "
           u"LEFT JOIN VINCODIGO E ON E.VINGRUPO = A.VINGRUPO AND E.VINCODIGO = A.VINCODIGO "
           u"INNER JOIN DESFOR F ON F.CODIF = A.CODIF "
           u"LEFT JOIN CADLIC G ON G.NUMLIC = A.NUMLIC "
           u"LEFT JOIN CONTRATOS H ON H.CODIGO = A.CONTRATO "
           u"LEFT JOIN CADCONV I ON I.CONVENIO = A.CONVENIO "
           u"LEFT JOIN CADOBRA J ON J.SEQUENCIAL = A.CODOBRA "
           u"WHERE "_s +
           onde + u" AND "_s + kSemRD + agruparAte(26);
}

// Fills "Empenho.xml" from the commitments statement, one record per grouped row.
class GEmpenhos : public GeradorSimples {
public:
    GEmpenhos() : GeradorSimples(u"Empenho.xml"_s, u"Empenhos"_s, kEmpenhos) {}

    // The statement must run before CdsGeral is read, since q refers to its result. The method
    // returns paraCadaLinha's result.
    bool preencher(TdmGerador& g, Cds& cds) override {
        g.SQL(execucao::comandoEmpenhos(g.ctx), true);
        const Consulta& q = g.CdsGeral;
        return g.paraCadaLinha([&] {
            // Each entry gives the element, a kind letter, the source column and a length, in the
            // same shape for every generator here.
            g.preencher(cds, q,
                        {{u"idOrgao"_s, u'I', u"CODORGAO"_s, 2},
                         {u"idUnidadeOrcamentaria"_s, u'S', u"CODUNDORCAMENTARIA"_s, 4},
                         {u"idFuncao"_s, u'S', u"CODFUNCAO"_s, 2},
                         {u"idSubFuncao"_s, u'S', u"CODSUBFUNCAO"_s, 3},
                         {u"idPrograma"_s, u'S', u"CODPROGRAMA"_s, 4},
                         {u"idProjetoAtividade"_s, u'S', u"CODPROJATIVIDADE"_s, 4},
                         {u"idRecursoVinculado"_s, u'S', u"CODRECVINCULADO"_s, 9},
                         {u"data"_s, u'D', u"DATA"_s, 10},
                         {u"valor"_s, u'V', u"VALOR"_s, 2},
                         {u"sinal"_s, u'S', u"SINAL"_s, 1},
                         {u"historico"_s, u'S', u"HISTORICO"_s, 255},
                         {u"modalidadeLicitacao"_s, u'S', u"MODALLICITA"_s, 2},
                         {u"dataProcesso"_s, u'D', u"ANOPROCESSO"_s, 10},
                         {u"dataContrato"_s, u'D', u"ANOCONTRATO"_s, 10},
                         {u"dataConvenio"_s, u'D', u"ANOCONVENIO"_s, 11}});
            // The accounting account is the same fixed value on every record.
            cds.definir(u"contaContabil", Ret(u"S", u"62213010000000000", 17));
            // Nine zeros go after the rubric: CODRUBRICA "33903900" becomes "33903900000000000".
            cds.definir(u"idRubricaDespesa", Ret(u"S", q.texto(u"CODRUBRICA") + u"000000000"_s, 16));
            // Runs after g.preencher, so idCredor is only set here, and only for creditor type
            // "01" or "02".
            definirCredor(cds, q);
            cds.definir(u"numeroEmpenho", Ret(u"S", empenhoDaLinha(g, q, u"NUMEROEMPENHO"), 13));
            cds.definir(u"contraPartida", QString());
            // Used in the three labels below, e.g. "número do contrato do empenho 45", so that
            // numeroComAno gets the field and the commitment's process number.
            const QString empenho = u"do empenho "_s + q.texto(u"NUMPROCESSO");
            cds.definir(u"numeroProcesso", Ret(u"S",
                                               numeroComAno(q.texto(u"ANOPROCESSO"), q.texto(u"NUMPROCESSO"),
                                                            u"número do processo "_s + empenho),
                                               15));
            // The contract and agreement numbers fall back to '0' in the SQL when missing, so
            // numeroComAno always receives a value.
            cds.definir(u"numeroContrato", Ret(u"I",
                                               numeroComAno(q.texto(u"ANOCONTRATO"), q.texto(u"NUMCONTRATO"),
                                                            u"número do contrato "_s + empenho),
                                               15));
            cds.definir(u"numeroConvenio", Ret(u"I",
                                               numeroComAno(q.texto(u"ANOCONVENIO"), q.texto(u"NUMCONVENIO"),
                                                            u"número do convênio "_s + empenho),
                                               15));
            // A commitment without a work never gets numeroObra set.
            if (!q.texto(u"NUMOBRA").isEmpty())
                cds.definir(u"numeroObra", Ret(u"I", q.texto(u"NUMOBRA"), 15));
            // A NULL from kTipoEmpenho, or any code other than 1, 2 or 3, is written as '1'.
            const QString tipo = q.texto(u"TIPO");
            const bool conhecido = tipo == u"1"_s || tipo == u"2"_s || tipo == u"3"_s;
            cds.definir(u"tipo", Ret(u"I", conhecido ? tipo : u"1"_s, 1));
            cds.gravar();
        });
    }
};

// ---------------------------------------------------------------------------------------
// Liquidations

const Layout kLiquidacao = {
    {u"numeroEmpenho"_s, 13}, {u"numeroLiquidacao"_s, 13},
    {u"data"_s, 10},          {u"valor"_s, 20},
    {u"sinal"_s, 1},          {u"historico"_s, 255},
    {u"codigoOperacao"_s, 3}, {u"numeroProcesso"_s, 15},
    {u"idCredor"_s, 14},      {u"referenciaMes"_s, 7},
    {u"referenciaAno"_s, 7},
};

// With `restos` false it takes the exercise's own liquidations in the bimester, and with it true
// the carried-over sheets. Both branches return the same 15 columns.
QString blocoLiquidacao(const Contexto& c, bool restos) {
    QString onde;
    if (!restos) {
        // Only sheets with EXTRA 'N', nonzero movements and dates in the bimester pass.
        onde = u"(C.EXTRA = 'N') AND (A.VADEM <> 0) AND "_s + noBimestre(c, u"A.DATAE"_s);
    } else {
        // Carried-over sheets are numbered from 8000 to 9000. The first bimester takes
        // everything up to its end, earlier years included.
        onde = u"(C.EXTRA = 'S') AND (C.FICHA BETWEEN 8000 AND 9000) AND (A.VADEM <> 0)"_s;
        // The upper bound is the period's last day. Both branches use it, so a carried-over
        // liquidation dated after dtfim is never sent.
        const QString fim = u"A.DATAE "_s + sql::ateODia(dataDoPeriodo(c.dtfim));
        // For a later bimester the window is dtini to dtfim. Mes1 "03" takes only the movements of
        // that bimester.
        if (c.Mes1 == u"01"_s)
            onde += u" AND ("_s + fim + u") "_s;
        else
            onde += u" AND (A.DATAE >= "_s + sql::data(dataDoPeriodo(c.dtini)) + u" AND "_s + fim + u") "_s;
    }
    // 14 grouped columns; VALOR sums absolute values and SINAL keeps the direction. The
    // commitment's year and month come from the parent F for a reinforcement or annulment.
    // CODOPERACAO is always '000'.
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

// Fills "Liquidacao.xml", one record per liquidation row.
class GLiquidacao : public GeradorSimples {
public:
    GLiquidacao() : GeradorSimples(u"Liquidacao.xml"_s, u"Liquidacao"_s, kLiquidacao) {}

    bool preencher(TdmGerador& g, Cds& cds) override {
        g.SQL(execucao::comandoLiquidacao(g.ctx), true);
        const Consulta& q = g.CdsGeral;
        return g.paraCadaLinha([&] {
            g.preencher(cds, q,
                        {{u"data"_s, u'D', u"DATA"_s, 10},
                         {u"valor"_s, u'V', u"VALOR"_s, 2},
                         {u"sinal"_s, u'S', u"SINAL"_s, 1},
                         {u"historico"_s, u'S', u"HISTORICO"_s, 255},
                         {u"codigoOperacao"_s, u'S', u"CODOPERACAO"_s, 3},
                         {u"referenciaMes"_s, u'S', u"MESREFERENCIA"_s, 2},
                         {u"referenciaAno"_s, u'S', u"ANOREFERENCIA"_s, 4}});
            // The commitment number follows the same composition as in "Empenho.xml", so the two
            // files match on it.
            cds.definir(u"numeroEmpenho", Ret(u"S", empenhoDaLinha(g, q, u"NUMEROEMPENHO"), 13));
            // Composed from the reference year (the liquidation's own year) and its sub-record
            // number.
            cds.definir(
                u"numeroLiquidacao",
                Ret(u"S", numeroLiquidacao(q.texto(u"ANOREFERENCIA"), q.texto(u"NUMLIQUIDACAO")), 13));
            // The process number is the commitment number, padded by comZeros to 15.
            cds.definir(u"numeroProcesso", Ret(u"S", comZeros(q.texto(u"NUMPROCESSO"), 15), 15));
            definirCredor(cds, q);
            cds.gravar();
        });
    }
};

// ---------------------------------------------------------------------------------------
// Liquidation documents

const Layout kComprovanteLiquidacao = {
    {u"numeroEmpenho"_s, 13},
    {u"numeroLiquidacao"_s, 13},
    {u"tipoDocumento"_s, 1},
    {u"numeroDocumento"_s, 15},
    {u"sinal"_s, 10},
    {u"valor"_s, 15},
    {u"dataDocumento"_s, 10},
    {u"descricao"_s, 255},
    {u"autorizacaoNotaFiscal"_s, 15},
    {u"modeloNotaFiscal"_s, 15},
};

// Fills "ComprovanteLiquidacao.xml" with the document behind each liquidation.
class GComprovanteLiquidacao : public GeradorSimples {
public:
    GComprovanteLiquidacao()
        : GeradorSimples(u"ComprovanteLiquidacao.xml"_s, u"ComprovanteLiquidacao"_s, kComprovanteLiquidacao) {
    }

    bool preencher(TdmGerador& g, Cds& cds) override {
        g.SQL(execucao::comandoComprovantes(g.ctx), true);
        const Consulta& q = g.CdsGeral;
        return g.paraCadaLinha([&] {
            // Rows whose VALOR is NULL or not positive write nothing. A note-type row without a
            // NOTA record has a NULL F.VALOR, so it is dropped here.
            if (q.nulo(u"VALOR") || q.decimal(u"VALOR") <= Decimal())
                return;
            g.preencher(cds, q,
                        {{u"tipoDocumento"_s, u'I', u"TIPODOCUMENTO"_s, 1},
                         {u"numeroDocumento"_s, u'S', u"NUMDOCUMENTO"_s, 15},
                         {u"sinal"_s, u'S', u"SINAL"_s, 1},
                         {u"valor"_s, u'V', u"VALOR"_s, 2},
                         {u"dataDocumento"_s, u'D', u"DATADOCUMENTO"_s, 10},
                         {u"descricao"_s, u'S', u"DESCRICAO"_s, 255}});
            // The number uses NUMEMPENHO, the name the documents statement gives the column.
            cds.definir(u"numeroEmpenho", Ret(u"S", empenhoDaLinha(g, q, u"NUMEMPENHO"), 13));
            cds.definir(
                u"numeroLiquidacao",
                Ret(u"S", numeroLiquidacao(q.texto(u"ANOLIQUIDACAO"), q.texto(u"NUMLIQUIDACAO")), 13));
            // Type "1" is the note branch of the statement's CASE. Only then are the authorization
            // and model elements filled and checked.
            if (q.texto(u"TIPODOCUMENTO") == u"1"_s) {
                const QString identificacao = u" (Empenho: "_s + q.texto(u"NUMEMPENHO") + u" - Liq: "_s +
                                              q.texto(u"NUMLIQUIDACAO") + u")"_s;
                cds.definir(u"autorizacaoNotaFiscal", Ret(u"S", q.texto(u"AUTORIZACAONOTAFISCAL"), 15));
                // An empty authorization is logged with the commitment and liquidation, but the
                // record is still written.
                if (cds.texto(u"autorizacaoNotaFiscal").trimmed().isEmpty())
                    g.LOG(u"I", u"Autorização da Nota Fiscal não pode ser vazio"_s + identificacao,
                          u"Altere a liquidação e informe a Autorização na tela de Nota Fiscal!!!"_s);
                cds.definir(u"modeloNotaFiscal", Ret(u"S", q.texto(u"MODELONOTAFISCAL"), 15));
                if (cds.texto(u"modeloNotaFiscal").trimmed().isEmpty())
                    g.LOG(u"I", u"Número de Série da Nota Fiscal não pode ser vazio"_s + identificacao,
                          u"Altere a liquidação e informe o Número de Série na tela de Nota Fiscal!!!"_s);
            }
            // Written even when either note check logged a message.
            cds.gravar();
        });
    }
};

// ---------------------------------------------------------------------------------------
// Payments

const Layout kPagamento = {
    {u"numeroEmpenho"_s, 13}, {u"numeroPagamento"_s, 13}, {u"numeroLiquidacao"_s, 13},
    {u"data"_s, 10},          {u"valor"_s, 17},           {u"sinal"_s, 1},
    {u"historico"_s, 255},    {u"codigoOperacao"_s, 3},   {u"numeroProcesso"_s, 15},
};

// The four SELECTs of the payments statement: year's own payments and reversals, then carried-over
// payments and reversals. They are combined in this order.
enum class BlocoPagamento { Pagamentos, Estornos, RestosPagos, RestosEstornados };

// The order a reversal undoes: the latest order, on or before the reversal, that paid the
// same sub-record (for the return of an advance, "DA", any sub-record of the advance); never
// the reversal itself.
QString ordemEstornada(const QString& subRegistro) {
    // Keeps the reversal's own order out and ignores orders paid after the reversal's date.
    const QString antes = u" AND O.ORDPG <> A.ORDPG AND O.DTPAG <= A.DTLAN"_s;
    // For a 'DA' row any sub-record of the advance (PKEMPA) qualifies. Otherwise the order must
    // have paid the same commitment and sub-record. The result is the order's ORDPGSEQ, or NULL
    // when none matches.
    return u"CASE WHEN D.TPEM = 'DA' THEN "_s +
           ultimaOrdemPaga(u"ORDPGSEQ"_s, u"S.PKEMP = D.PKEMPA"_s + antes) + u" ELSE "_s +
           ultimaOrdemPaga(u"ORDPGSEQ"_s, u"S.PKEMP = D.PKEMP AND S.NUMSUB = "_s + subRegistro + antes) +
           u" END"_s;
}

// The two flags pick the branch. Every branch keeps the same columns, which UNION ALL needs.
QString blocoPagamento(const Contexto& c, BlocoPagamento bloco) {
    // Carried-over blocks use sheets 8000 to 9000 with EXTRA 'S' and read the earlier sub-record
    // number NUMSUBA.
    const bool restos = bloco == BlocoPagamento::RestosPagos || bloco == BlocoPagamento::RestosEstornados;
    const bool estorno = bloco == BlocoPagamento::Estornos || bloco == BlocoPagamento::RestosEstornados;
    const QString subRegistro = restos ? u"B.NUMSUBA"_s : u"B.NUMSUB"_s;
    // The liquidation number of the paid sub-record (alias B), falling back to the liquidation H.
    const QString liquidacao = liquidacaoDoPagamento(u"B"_s, u"H"_s);
    // Payments are dated by the split's DTLAN, not by the order or the commitment.
    QString onde = noBimestre(c, u"A.DTLAN"_s);
    onde +=
        restos ? u" AND (F.EXTRA = 'S') AND (F.FICHA BETWEEN 8000 AND 9000)"_s : u" AND (F.EXTRA = 'N')"_s;
    // A zero value belongs to no block and is never sent.
    onde += estorno ? u" AND (A.VALOR < 0)"_s : u" AND (A.VALOR > 0)"_s;
    // Grouping lists the expressions themselves rather than positions. A reversal adds the columns
    // that ordemEstornada's subquery reads, so they are available per group.
    QString grupo = u"A.EMPRESA, A.NEMPG, "_s + liquidacao +
                    u", EXTRACT(YEAR FROM A.DTLAN), A.ORDPGSEQ, A.DTLAN, E.CGC, EXTRACT(MONTH FROM D.DATAE), "
                    u"EXTRACT(YEAR FROM D.DATAE), EXTRACT(YEAR FROM H.DATAE), A.ORDPG"_s;
    if (estorno)
        grupo += u", D.TPEM, "_s + subRegistro + u", D.PKEMPA, D.PKEMP"_s;
    // A reversal's sum is negated: splits of -100 and -50 give VALOR 150 with SINAL '-'. A payment
    // reports its own ORDPGSEQ, while a reversal reports the order it undoes. The history comes
    // from the row's own order and company.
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
           u"'000' AS CODOPERACAO, A.NEMPG AS NUMPROCESSO "
           u"FROM RATEIO_PAGAMENTO A "
           u"LEFT JOIN DESSUB B ON B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMSUB "
           // Only the liquidation itself: its annulments carry the same number and would
           // count the payment once more each.
           u"LEFT JOIN VIEWLIQ H ON H.PKEMP = B.PKEMP AND H.NUMSUB = B.NUMLIQ AND H.VADEM > 0 "
           u"INNER JOIN DESPES D ON D.PKEMP = A.PKEMP "
           u"INNER JOIN TABEMPRESA E ON E.EMPRESA = A.EMPRESA "
           u"INNER JOIN DESDIS F ON F.FICHA = D.FICHA "
           u"WHERE "_s +
           onde + u" GROUP BY "_s + grupo;
}

// Fills "Pagamento.xml" from the four-block payments statement.
class GPagamento : public GeradorSimples {
public:
    GPagamento() : GeradorSimples(u"Pagamento.xml"_s, u"Pagamento"_s, kPagamento) {}

    bool preencher(TdmGerador& g, Cds& cds) override {
        g.SQL(execucao::comandoPagamento(g.ctx), true);
        const Consulta& q = g.CdsGeral;
        return g.paraCadaLinha([&] {
            g.preencher(cds, q,
                        {{u"data"_s, u'D', u"DATA"_s, 10},
                         {u"valor"_s, u'V', u"VALOR"_s, 2},
                         {u"sinal"_s, u'S', u"SINAL"_s, 1},
                         {u"historico"_s, u'S', u"HISTORICO"_s, 255},
                         {u"codigoOperacao"_s, u'S', u"CODOPERACAO"_s, 3}});
            // Stored as composed: the field's width cuts it.
            cds.definir(u"numeroEmpenho", empenhoDaLinha(g, q, u"NUMEMPENHO"));
            // Composed from the year of DTLAN and the order's sequence, or from the undone order
            // for a reversal.
            cds.definir(u"numeroPagamento",
                        Ret(u"S", numeroPagamento(q.texto(u"ANOPAGAMENTO"), q.texto(u"NUMPAGAMENTO")), 13));
            // The label names the commitment, so that numeroLiquidacao can refer to it.
            cds.definir(u"numeroLiquidacao",
                        Ret(u"S",
                            numeroLiquidacao(q.texto(u"ANOLIQUIDACAO"), q.texto(u"NUMLIQUIDACAO"),
                                             u"liquidação paga pelo empenho "_s + q.texto(u"NUMEMPENHO")),
                            13));
            // As in liquidations, the process number is the commitment number padded to 15.
            cds.definir(u"numeroProcesso", Ret(u"S", comZeros(q.texto(u"NUMPROCESSO"), 15), 15));
            cds.gravar();
        });
    }
};

// The commitment, the payment order and the liquidation (at least 13 digits) of a
// withholding or financial row.
void definirEmpenhoPagamentoRegistro(const TdmGerador& g, Cds& cds, const Consulta& q) {
    // Shared by withholdings and the financial side, whose statements both give NUMEMPENHO,
    // ANOPAGAMENTO, NUMPAGAMENTO and NUMLIQUIDACAO.
    cds.definir(u"numeroEmpenho", Ret(u"S", empenhoDaLinha(g, q, u"NUMEMPENHO"), 13));
    cds.definir(u"numeroPagamento",
                Ret(u"S", numeroPagamento(q.texto(u"ANOPAGAMENTO"), q.texto(u"NUMPAGAMENTO")), 13));
    // The record number is the liquidation number padded by comZeros to 13, with a label naming
    // the commitment.
    cds.definir(u"numeroRegistro", Ret(u"S",
                                       comZeros(q.texto(u"NUMLIQUIDACAO"), 13,
                                                u"liquidação paga pelo empenho "_s + q.texto(u"NUMEMPENHO")),
                                       13));
}

// ---------------------------------------------------------------------------------------
// Withholdings

const Layout kDepositoPagamento = {
    {u"idRecursoVinculado"_s, 20},
    {u"contaContabil"_s, 17},
    {u"numeroEmpenho"_s, 13},
    {u"numeroPagamento"_s, 13},
    {u"numeroRegistro"_s, 13},
    {u"data"_s, 10},
    {u"valor"_s, 17},
    {u"sinal"_s, 1},
    {u"tipo"_s, 2},
};

// Fills "DepositoPagamento.xml", one record per withheld amount, revenue sheet and order.
class GDepositoPagamento : public GeradorSimples {
public:
    GDepositoPagamento()
        : GeradorSimples(u"DepositoPagamento.xml"_s, u"DepositoPagamento"_s, kDepositoPagamento) {}

    // The number elements are set after the plain columns, by the shared helper.
    bool preencher(TdmGerador& g, Cds& cds) override {
        g.SQL(execucao::comandoDepositos(g.ctx), true);
        const Consulta& q = g.CdsGeral;
        return g.paraCadaLinha([&] {
            g.preencher(cds, q,
                        {{u"idRecursoVinculado"_s, u'I', u"CODRECVINCULADO"_s, 9},
                         {u"contaContabil"_s, u'I', u"CODCONTABALANCETE"_s, 17},
                         {u"data"_s, u'D', u"DATA"_s, 10},
                         {u"valor"_s, u'V', u"VALOR"_s, 2},
                         {u"sinal"_s, u'S', u"SINAL"_s, 1},
                         {u"tipo"_s, u'S', u"TIPO"_s, 2}});
            definirEmpenhoPagamentoRegistro(g, cds, q);
            cds.gravar();
        });
    }
};

// ---------------------------------------------------------------------------------------
// Financial side of the payments

const Layout kPagamentoFinanceiro = {
    {u"idRecursoVinculado"_s, 20},
    {u"numeroEmpenho"_s, 13},
    {u"numeroPagamento"_s, 13},
    {u"numeroRegistro"_s, 13},
    {u"data"_s, 10},
    {u"contaContabil"_s, 17},
    {u"sinal"_s, 1},
    {u"valor"_s, 17},
    {u"tipoDocumento"_s, 1},
    {u"numeroDocumento"_s, 20},
    {u"tipoPagamento"_s, 2},
};

// Fills "PagamentoFinanceiro.xml", one record per account movement of a payment.
class GPagamentoFinanceiro : public GeradorSimples {
public:
    GPagamentoFinanceiro()
        : GeradorSimples(u"PagamentoFinanceiro.xml"_s, u"PagamentoFinanceiro"_s, kPagamentoFinanceiro) {}

    bool preencher(TdmGerador& g, Cds& cds) override {
        g.SQL(execucao::comandoFinanceiro(g.ctx), true);
        const Consulta& q = g.CdsGeral;
        return g.paraCadaLinha([&] {
            g.preencher(cds, q,
                        {{u"idRecursoVinculado"_s, u'S', u"CODRECVINCULADO"_s, 9},
                         {u"data"_s, u'D', u"DATA"_s, 10},
                         {u"contaContabil"_s, u'S', u"CODCONTABALANCETE"_s, 17},
                         {u"sinal"_s, u'S', u"SINAL"_s, 1},
                         {u"valor"_s, u'V', u"VALOR"_s, 2},
                         {u"tipoDocumento"_s, u'S', u"TIPODOCUMENTO"_s, 1},
                         {u"numeroDocumento"_s, u'S', u"NUMERODOCUMENTO"_s, 20}});
            definirEmpenhoPagamentoRegistro(g, cds, q);
            // The statement yields '1' or '2' for TIPOPAGAMENTO, which ZerosEsquerda fits to two
            // characters.
            cds.definir(u"tipoPagamento", ZerosEsquerda(q.texto(u"TIPOPAGAMENTO"), 2));
            cds.gravar();
        });
    }
};

} // namespace

namespace execucao {

// The year's own block comes first, then the carried-over one; UNION ALL keeps both even when rows
// are equal.
QString comandoEmpenhos(const Contexto& c) {
    return blocoEmpenhos(c, false) + u" UNION ALL "_s + blocoEmpenhos(c, true);
}

// Same shape as commitments: the year's own liquidations, then the carried-over ones.
QString comandoLiquidacao(const Contexto& c) {
    return blocoLiquidacao(c, false) + u" UNION ALL "_s + blocoLiquidacao(c, true);
}

// Only positive liquidations of EXTRA 'N' sheets in the bimester are taken, and DISTINCT collapses
// equal rows. DOC is tested in order, so a text holding both NOTA and RECIBO is type '1'. A ticket
// without DESPESAD takes "NEMPG.NUMSUB" as its number and the liquidation's value.
QString comandoComprovantes(const Contexto& c) {
    const QString nota = u"A.DOC LIKE '%NOTA%'"_s;
    const QString bilhete = u"A.DOC LIKE '%BILHETE%'"_s;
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

// UNION ALL keeps the four blocks in the order of BlocoPagamento.
QString comandoPagamento(const Contexto& c) {
    // A carried-over commitment's payment and its reversal come apart like the year's own:
    // a payment is a payment ("+", its own order), whatever sheet it was charged to.
    return blocoPagamento(c, BlocoPagamento::Pagamentos) + u" UNION ALL "_s +
           blocoPagamento(c, BlocoPagamento::Estornos) + u" UNION ALL "_s +
           blocoPagamento(c, BlocoPagamento::RestosPagos) + u" UNION ALL "_s +
           blocoPagamento(c, BlocoPagamento::RestosEstornados);
}

// The subquery is correlated on A.PKEMP and A.NUMSUB. Requiring B.ORDPG to equal it lets each
// withheld row join only its latest paid order up to Mes2.
QString comandoDepositos(const Contexto& c) {
    // A withholding counts once, with the order that last paid its sub-record up to the
    // bimester's end: a reversal linked to the same sub-record does not deposit it again.
    const QString ordemDoDeposito =
        ultimaOrdemPaga(u"ORDPG"_s, u"S.PKEMP = A.PKEMP AND S.NUMSUB = A.NUMSUB AND O.COMP = 'S' AND "_s +
                                        ateOBimestre(c, u"O.DTPAG"_s));
    // Withholdings are cumulative: orders with COMP 'S' paid from January to the bimester's end,
    // on EXTRA 'N' expense sheets and EXTRA 'S' revenue sheets. The first 11 columns are grouped.
    // A summed -30 gives SINAL '-' and VALOR 30, and TIPO is always '02'.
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

// Payment splits of the bimester on EXTRA 'N' sheets, 17 grouped columns. The inner join to
// VINCODIGO drops a split whose sheet has no link row, so the '001000000' default only covers a
// NULL vinculo_tce. The document is the order's bordereau number when there is one (type 1), else
// the cheque (type 2), and a blank number becomes '1'.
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
           u"CASE WHEN SUM(A.VALOR) >= 0 THEN '+' ELSE '-' END AS SINAL, ABS(SUM(A.VALOR)) AS VALOR "
           u"FROM RATEIO_PAGAMENTO A "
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

// Each call returns a new generator, owned by the caller.
std::unique_ptr<Gerador> Empenhos() {
    return std::make_unique<GEmpenhos>();
}
std::unique_ptr<Gerador> Liquidacao() {
    return std::make_unique<GLiquidacao>();
}
std::unique_ptr<Gerador> ComprovanteLiquidacao() {
    return std::make_unique<GComprovanteLiquidacao>();
}
std::unique_ptr<Gerador> Pagamento() {
    return std::make_unique<GPagamento>();
}
std::unique_ptr<Gerador> DepositoPagamento() {
    return std::make_unique<GDepositoPagamento>();
}
std::unique_ptr<Gerador> PagamentoFinanceiro() {
    return std::make_unique<GPagamentoFinanceiro>();
}

} // namespace duduv::geradores
