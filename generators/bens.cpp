// Fixed assets: "BemAtivoImobilizado.xml".
#include "bens.h"

#include "comum.h"
#include "db/sqlvalor.h"
#include "engine/valores.h"

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {

// Every movement up to the end of the period with its asset, sector, unit and the asset's
// first commitment. A unit without entity is kept (left join), so that its movements reach
// the closing remittance of every entity with the entry that names the unit; the entity
// filter leaves them out of the others.
QString comandoDosBens(const Contexto& c) {
    return u"SELECT DISTINCT D.EMPRESA_DES AS EMPRESA, D.CODIGO_DES, D.EMPRESA_DES AS CODORGAO, "
           u"(D.ORGAO_DES||D.UNIDADE_DES) AS CODUNDORCAMENTARIA, (P.CODIGO_GRU_PAT||P.CHAPA_PAT) AS NUMERO, "
           u"P.DISCR_PAT, R.NEMPG AS NUMEMPENHO, EXTRACT(MONTH FROM R.DATAE) AS MESEMPENHO, "
           u"EXTRACT(YEAR FROM R.DATAE) AS ANOEMPENHO, M.DATA_MOV, M.CODIGO_SET_MOV, S.NOSET_SET, M.VALOR_MOV, "
           u"M.PERCENTUAL_MOV, "
           u"CASE WHEN M.TIPO_MOV IN ('A', 'R') THEN P.CODIGO_CPL_PAT ELSE M.CODIGO_CPL_MOV END AS CODIGO_CPL_MOV, "
           u"CAST('02' AS VARCHAR(2)) AS ESTADOBEM, "
           u"CASE WHEN M.TIPO_MOV = 'A' THEN '01' WHEN M.TIPO_MOV = 'R' AND M.DEPRECIACAO_MOV = 'S' THEN '02' "
           u"WHEN M.TIPO_MOV = 'R' THEN '06' WHEN M.TIPO_MOV = 'B' THEN '11' END AS TIPOMOV "
           u"FROM PT_MOVBEM M "
           u"INNER JOIN PT_CADPAT P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV "
           u"INNER JOIN PT_CADPATS S ON S.CODIGO_SET = M.CODIGO_SET_MOV "
           u"INNER JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET "
           u"LEFT JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA_DES "
           u"LEFT JOIN TABUNIDADE U ON U.PODER = D.PODER_DES AND U.ORGAO = D.ORGAO_DES AND U.UNIDADE = D.UNIDADE_DES "
           u"LEFT JOIN DESPES R ON R.PKEMP = (SELECT FIRST 1 E.PKEMP_PTE FROM PT_CADPAT_EMPEN E "
           u"WHERE E.CODIGO_PAT_PTE = P.CODIGO_PAT ORDER BY E.CODIGO_PTE) "
           u"WHERE M.TIPO_MOV IN ('A', 'B', 'R') AND (M.DATA_MOV "_s +
           sql::ateODia(dataDoPeriodo(c.dtfim)) + u") "_s;
}

const QString kCorrecao = u"CORRIJA NO MÓDULO PATRIMONIO, TABELAS, UNIDADES"_s;

const Definicao kBemAtivoImobilizado{
    .gerador = u"BemAtivoImobilizado"_s,
    .arquivo = u"BemAtivoImobilizado.xml"_s,
    .conjunto = u"BemAtivoImobilizado"_s,
    .elementos =
        {
            {u"idOrgao"_s, 2, u'I', 2, u"CODORGAO"},
            {u"idUnidadeOrcamentaria"_s, 4, kComoEsta, 4,
             [](const Linha& l) { return unidadeOrcamentaria(l[u"CODUNDORCAMENTARIA"]); }},
            {u"numeroRegistroBem"_s, 20, u'I', 15, u"NUMERO"},
            {u"descricao"_s, 255, u'S', 255, u"DISCR_PAT"},
            // Only a commitment of the exercise is named; an earlier one, or none, is zeros.
            {u"numeroEmpenho"_s, 20, u'S', 13,
             [](const Linha& l) {
                 if (l[u"ANOEMPENHO"].trimmed() != l.ctx().Ano)
                     return u"0000000000000"_s;
                 return empenhoDaLinha(l, u"NUMEMPENHO");
             }},
            {u"data"_s, 10, u'D', 10, u"DATA_MOV"},
            {u"valor"_s, 15, u'V', 15, u"VALOR_MOV"},
            {u"setor"_s, 255, u'S', 255, u"NOSET_SET"},
            {u"numeroTombamento"_s, 20, u'I', 15, u"NUMERO"},
            {u"contaContabil"_s, 20, u'S', 17, u"CODIGO_CPL_MOV"},
            {u"estadoBem"_s, 2, u'S', 2, u"ESTADOBEM"},
            {u"alteracaoBemAtivoImobilizado"_s, 2, u'S', 2, u"TIPOMOV"},
            {u"percentual"_s, 20, kComoEsta, 20,
             [](const Linha& l) {
                 const QString percentual = Ret(u"V", l[u"PERCENTUAL_MOV"], 15);
                 return percentual == u"0.00"_s ? u"0"_s : percentual;
             }},
        },
    .chave = {u"numeroRegistroBem"_s},
    .comando = [](const Contexto& c) { return Comando{comandoDosBens(c), c.FiltraEntidade}; },
    // The record is written all the same.
    .verificar =
        [](const Linha& l) {
            const QString unidade = u"(UNIDADE: "_s + l[u"CODIGO_DES"] + u")"_s;
            if (l[u"CODORGAO"].trimmed().isEmpty())
                l.LOG(u"E", u"CAMPO PODER DA UNIDADE DO PATRIMONIO NÃO INFORMADO "_s + unidade, kCorrecao);
            if (l[u"CODUNDORCAMENTARIA"].trimmed().isEmpty())
                l.LOG(u"E", u"CAMPO ORGÃO/UNIDADE DA UNIDADE DO PATRIMONIO NÃO INFORMADO "_s + unidade, kCorrecao);
        },
};

} // namespace

const Definicao& BemAtivoImobilizado() {
    return kBemAtivoImobilizado;
}

} // namespace duduv::geradores
