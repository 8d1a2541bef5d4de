// Commitments: "Empenho.xml".
#include "empenhos.h"

#include "comum.h"
#include "db/sqlvalor.h"
#include "engine/valores.h"
#include "numeros.h"

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {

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
QString blocoEmpenhos(const Contexto& c, bool restos) {
    QString onde;
    if (!restos) {
        onde = u"(B.EXTRA = 'N') AND (A.VADEM<0 OR A.VADEM>0) AND "_s + noBimestre(c, u"A.DATAE"_s);
    } else {
        // The first bimester sends every carried-over commitment and annulment; the later
        // ones only the annulments of their months.
        onde = u"(B.EXTRA = 'S') AND (A.ANO_RESTO IS NOT NULL) AND EXTRACT(YEAR FROM A.DATAE) <= "_s +
               kExercicio;
        if (c.Mes1 == u"01"_s)
            onde += u" AND (A.VADEM<>0)"_s;
        else
            onde += u" AND A.VADEM<0 AND EXTRACT(MONTH FROM A.DATAE) IN ("_s + sql::texto(c.Mes1) + u","_s +
                    sql::texto(c.Mes2) + u")"_s;
    }
    const QString numero = u"CASE WHEN A.REFORCO = 'S' THEN COALESCE(D.NEMPG, A.NEMPG) WHEN A.VADEM < 0 THEN "
                           u"COALESCE(D.NEMPG, A.NEMPG) ELSE A.NEMPG END"_s;
    const QString categoria = restos ? u"A.CATEC_ANT"_s : u"A.CATEC"_s;
    return u"SELECT B.EMPRESA, B.EMPRESA AS CODORGAO, "_s + numero + u" AS NUMEROEMPENHO, "_s +
           dataDoEmpenho(u"YEAR"_s, u"A"_s, u"D"_s) + u" AS ANOEMPENHO, "_s +
           dataDoEmpenho(u"MONTH"_s, u"A"_s, u"D"_s) + u" AS MESEMPENHO, "_s +
           u"CAST(A.DATAE AS DATE) AS DATA, "
           u"CASE WHEN A.REFORCO = 'S' THEN 'E' WHEN A.VADEM < 0 THEN '-' ELSE '+' END AS SINAL, "
           u"COALESCE(TRIM(SUBSTRING(A.CODLO_ANT FROM 3)), B.ORGAO||B.UNIDADE) AS CODUNDORCAMENTARIA, "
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

// Year of a date and a number: a process, contract or agreement of the commitment.
QString numeroDoEmpenho(const Linha& l, const QString& data, const QString& numero, const QString& qual) {
    return numeroComAno(l[data], l[numero], qual + u" do empenho "_s + l[u"NUMPROCESSO"]);
}

const Definicao kEmpenhos{
    .gerador = u"Empenhos"_s,
    .arquivo = u"Empenho.xml"_s,
    .conjunto = u"Empenhos"_s,
    .elementos =
        {
            {u"idOrgao"_s, 2, u'I', 2, u"CODORGAO"},
            {u"idUnidadeOrcamentaria"_s, 4, kComoEsta, 4,
             [](const Linha& l) { return unidadeOrcamentaria(l[u"CODUNDORCAMENTARIA"]); }},
            {u"idFuncao"_s, 2, u'S', 2, u"CODFUNCAO"},
            {u"idSubFuncao"_s, 3, u'S', 3, u"CODSUBFUNCAO"},
            {u"idPrograma"_s, 4, u'S', 4, u"CODPROGRAMA"},
            {u"idProjetoAtividade"_s, 4, u'S', 4, u"CODPROJATIVIDADE"},
            {u"contaContabil"_s, 20, u'S', 17, constante(u"62213010000000000"_s)},
            {u"idRubricaDespesa"_s, 17, u'S', 16,
             [](const Linha& l) { return l[u"CODRUBRICA"] + u"000000000"_s; }},
            {u"idRecursoVinculado"_s, 9, u'S', 9, u"CODRECVINCULADO"},
            {u"idCredor"_s, 14, kComoEsta, 14, credorDaLinha},
            {u"numeroEmpenho"_s, 13, u'S', 13,
             [](const Linha& l) { return empenhoDaLinha(l, u"NUMEROEMPENHO"); }},
            {u"data"_s, 10, u'D', 10, u"DATA"},
            {u"valor"_s, 20, u'V', 2, u"VALOR"},
            {u"sinal"_s, 1, u'S', 1, u"SINAL"},
            {u"historico"_s, 255, u'S', 255, u"HISTORICO"},
            {u"contraPartida"_s, 9, u'S', 9, constante(QString())},
            {u"modalidadeLicitacao"_s, 2, u'S', 2, u"MODALLICITA"},
            {u"numeroProcesso"_s, 15, u'S', 15,
             [](const Linha& l) {
                 return numeroDoEmpenho(l, u"ANOPROCESSO"_s, u"NUMPROCESSO"_s, u"número do processo"_s);
             }},
            {u"dataProcesso"_s, 10, u'D', 10, u"ANOPROCESSO"},
            {u"numeroContrato"_s, 15, u'I', 15,
             [](const Linha& l) {
                 return numeroDoEmpenho(l, u"ANOCONTRATO"_s, u"NUMCONTRATO"_s, u"número do contrato"_s);
             }},
            {u"dataContrato"_s, 10, u'D', 10, u"ANOCONTRATO"},
            {u"numeroConvenio"_s, 15, u'I', 15,
             [](const Linha& l) {
                 return numeroDoEmpenho(l, u"ANOCONVENIO"_s, u"NUMCONVENIO"_s, u"número do convênio"_s);
             }},
            {u"dataConvenio"_s, 10, u'D', 11, u"ANOCONVENIO"},
            {u"numeroObra"_s, 15, u'I', 15,
             [](const Linha& l) -> std::optional<QString> {
                 if (l[u"NUMOBRA"].isEmpty())
                     return std::nullopt;
                 return l[u"NUMOBRA"];
             }},
            {u"tipo"_s, 1, u'I', 1,
             [](const Linha& l) {
                 const QString tipo = l[u"TIPO"];
                 return tipo == u"1"_s || tipo == u"2"_s || tipo == u"3"_s ? tipo : u"1"_s;
             }},
        },
    .chave = {u"numeroEmpenho"_s, u"sinal"_s},
    // The audit court's layout has no contract date for a commitment without a contract.
    .escrita = {.omitirVazios = {u"dataContrato"_s}},
    .comando =
        [](const Contexto& c) {
            return Comando{execucao::comandoEmpenhos(c), true};
        },
};

} // namespace

namespace execucao {

QString comandoEmpenhos(const Contexto& c) {
    return blocoEmpenhos(c, false) + u" UNION ALL "_s + blocoEmpenhos(c, true);
}

} // namespace execucao

const Definicao& Empenhos() {
    return kEmpenhos;
}

} // namespace duduv::geradores
