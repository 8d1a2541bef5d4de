// Budget laws and their changes: "LeiOrcamentaria.xml", "AlteracaoLei.xml" and
// "DecretoAlteracaoOrcamentaria.xml".
#include "leis.h"

#include "comum.h"
#include "db/sqlvalor.h"
#include "engine/valores.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace duduv::geradores {

// Keeps the last five characters after trimming, because those differ between neighbouring
// entries. For example, "100125" gives "00125", and "  42 " gives "42".
QString numeroDaAlteracao(const QString& numero) {
    const QString n = numero.trimmed();
    return n.size() > 5 ? n.right(5) : n;
}

namespace {


// The period of a closing remittance by its dates; the last day counts whole.
QString entreAsDatas(const Contexto& c, const QString& coluna) {
    // Both bounds pass through dataDoPeriodo. The lower bound is inclusive.
    return u"("_s + coluna + u" >= "_s + sql::data(dataDoPeriodo(c.dtini)) + u" AND "_s + coluna + u" "_s +
           sql::ateODia(dataDoPeriodo(c.dtfim)) + u")"_s;
}

QString noPeriodo(const Contexto& c, const QString& coluna) {
    // Closing remittances use the run's start and end dates; the others use the shared bimester
    // filter.
    return fechamento(c.Bim) ? entreAsDatas(c, coluna) : noBimestre(c, coluna);
}

// ---------------------------------------------------------------------------------------
// The laws of the initial budget. Each law is read from one row: the plan's and the
// guidelines' of the highest code of their module, the budget law of the latest date (the
// other columns break a tie, so its four values always come from one row); two of them
// made the single-row subqueries fail.

QString leiDoModulo(const QString& coluna, const QString& modulo, const QString& nome) {
    // Each column is its own subquery with the same ordering by code. A module with no rows yields
    // NULL, which verificarLeis then reports as an empty date.
    return u"(SELECT FIRST 1 Z."_s + coluna + u" FROM PPA_CADASTRO Z WHERE Z.MODULO = '"_s + modulo +
           u"' ORDER BY Z.CODLEI DESC) AS "_s + nome;
}

QString leiOrcamentaria(const QString& coluna, const QString& nome) {
    // With NULLS LAST, a budget law row with no date loses to every dated one. For example, rows
    // dated 2-Jan and NULL give the 2-Jan row for all four columns.
    return u"(SELECT FIRST 1 Z."_s + coluna +
           u" FROM PARAMORC Z ORDER BY Z.DTLEI DESC NULLS LAST, Z.LEI DESC, Z.DTPUBLICACAO DESC, Z.PERCE DESC) AS "_s +
           nome;
}

QString comandoDasLeis() {
    // This gives one row per CADCLI row; the managing unit's code comes from TABEMPRESA for that
    // row's entity. The three operation-credit percentages are the constant 0. Only the number and
    // publication date of the plan's amendment law are read.
    return u"SELECT (SELECT Z.CGC FROM TABEMPRESA Z WHERE Z.EMPRESA = A.EMPRESA) AS CODUNDGESTORA, "_s + kExercicio +
           u" AS EXERCICIO, "_s + leiDoModulo(u"LEI"_s, u"PPA"_s, u"NUMLEIPPA"_s) + u", "_s +
           leiDoModulo(u"DTLEI"_s, u"PPA"_s, u"DATALEIPPA"_s) + u", "_s +
           leiDoModulo(u"DTPUBL"_s, u"PPA"_s, u"DATAPUBLEIPPA"_s) + u", "_s +
           leiDoModulo(u"LEI"_s, u"LDO"_s, u"NUMLDO"_s) + u", "_s + leiDoModulo(u"DTLEI"_s, u"LDO"_s, u"DATALDO"_s) +
           u", "_s + leiDoModulo(u"DTPUBL"_s, u"LDO"_s, u"DATAPUBLDO"_s) + u", "_s +
           leiOrcamentaria(u"LEI"_s, u"NUMLOA"_s) + u", "_s + leiOrcamentaria(u"DTLEI"_s, u"DATALOA"_s) + u", "_s +
           leiOrcamentaria(u"DTPUBLICACAO"_s, u"DATAPUBLOA"_s) + u", "_s +
           leiOrcamentaria(u"PERCE"_s, u"PERCCREDITOADICIONAL"_s) +
           u", 0 AS PERCOPCREDITOANTECIPACAO, 0 AS PERCOPCREDITOINTERNO, 0 AS PERCOPCREDITOEXTERNO, "_s +
           leiDoModulo(u"LEI"_s, u"ALT"_s, u"NUMLEIALTERACAOPPA"_s) + u", "_s +
           leiDoModulo(u"DTPUBL"_s, u"ALT"_s, u"DATAPUBLEIALTERACAOPPA"_s) + u", A.EMPRESA FROM CADCLI A"_s;
}

const QString kCorrecaoPpa =
    u"Entre no Módulo PPA/LDO, em \"Programas PPA\" acesse \"Lei do PPA\"> Preencha os Campo Necessários!"_s;
const QString kCorrecaoLdo =
    u"Entre no Módulo PPA/LDO, em \"Programas LDO\" acesse \"Lei LDO\"> Preencha os Campo Necessários!"_s;

// Each date checked in turn; the record is written whatever is missing.
void verificarLeis(const Linha& l) {
    // Adding a date check is one line of this table. The order of the table is the order of the
    // log entries.
    const struct {
        const char16_t* coluna;
        QString problema;
        QString correcao;
    } datas[] = {
        {u"DATALEIPPA", u"O Campo Data Lei PPA não foi preenchido corretamente!, Inválido!!!"_s, kCorrecaoPpa},
        {u"DATALDO", u"O Campo Data LDO não foi preenchido corretamente!, Inválido!!!"_s, kCorrecaoLdo},
        {u"DATAPUBLDO", u"O Campo Data de Publicação LDO não foi preenchido corretamente!, Inválido!!!"_s,
         kCorrecaoLdo},
        {u"DATALOA", u"O Campo Data LOA não foi preenchido corretamente!, Inválido!!!"_s,
         u"Entre no Módulo Orçamento, em \"Parâmetros\" acesse \"Orçamentário\"> Preencha os Campo Necessários!"_s},
        {u"DATAPUBLEIALTERACAOPPA",
         u"O Campo Data de Publicação da Alteração do PPA não foi preenchido corretamente!, Inválido!!!"_s,
         u"Entre no Módulo PPA/LDO, em \"Alterações\" acesse \"Cad. Lei\"> Preencha os Campo Necessários!"_s},
        {u"DATAPUBLEIPPA", u"O Campo Data de Publicação da Lei PPA não foi preenchido corretamente!, Inválido!!!"_s,
         kCorrecaoPpa},
    };
    // A blank or whitespace-only date logs an "E" entry with its correction; checks carry on after
    // a failure, so one row can log several.
    for (const auto& d : datas)
        if (l[d.coluna].trimmed().isEmpty())
            l.LOG(u"E", d.problema, d.correcao);
}

// complementacao is always empty. The percentages go out as whole numbers of width 4.
const Definicao kLeisOrcamentarias{
    .gerador = u"LeisOrcamentarias"_s,
    .arquivo = u"LeiOrcamentaria.xml"_s,
    .conjunto = u"LeisOrcamentarias"_s,
    .elementos =
        {
            {u"complementacao"_s, 255, u'S', 255, constante(QString())},
            {u"numeroLeiPpa"_s, 20, u'S', 20, u"NUMLEIPPA"},
            {u"dataLeiPpa"_s, 10, u'D', 10, u"DATALEIPPA"},
            {u"numeroLdo"_s, 20, u'S', 20, u"NUMLDO"},
            {u"dataLdo"_s, 10, u'D', 10, u"DATALDO"},
            {u"dataPublicacaoLdo"_s, 10, u'D', 10, u"DATAPUBLDO"},
            {u"numeroLoa"_s, 20, u'S', 20, u"NUMLOA"},
            {u"dataLoa"_s, 10, u'D', 10, u"DATALOA"},
            {u"dataPublicacaoLoa"_s, 10, u'D', 10, u"DATAPUBLOA"},
            {u"percentualCreditoAdicional"_s, 4, u'I', 4, u"PERCCREDITOADICIONAL"},
            {u"percentualCreditoAntecipacao"_s, 4, u'I', 4, u"PERCOPCREDITOANTECIPACAO"},
            {u"percentualCreditoInterno"_s, 4, u'I', 4, u"PERCOPCREDITOINTERNO"},
            {u"percentualCreditoExterno"_s, 4, u'I', 4, u"PERCOPCREDITOEXTERNO"},
            {u"numeroLeiAlteracaoPpa"_s, 20, u'S', 20, u"NUMLEIALTERACAOPPA"},
            {u"dataPublicacaoLeiAlteracaoPpa"_s, 20, u'D', 10, u"DATAPUBLEIALTERACAOPPA"},
            {u"dataPublicacaoLeiPpa"_s, 10, u'D', 10, u"DATAPUBLEIPPA"},
        },
    .comando = [](const Contexto&) { return Comando{comandoDasLeis(), true}; },
    .verificar = verificarLeis,
};

// ---------------------------------------------------------------------------------------
// The laws that changed the budget (through its decrees, the budget law itself left out) or
// the plan, in the period.

QString comandoDasAlteracoes(const Contexto& c) {
    // The first part lists decree laws with allotment changes in the period, excluding any law
    // that matches a budget law of the same year. Its date is a decree's publication date, or the
    // law date when there is none, and its kind is '03'. The second part lists plan amendments
    // (module ALT) by their start date, under CADCLI's entity, with kind '01'. DISTINCT covers
    // only the first part.
    return u"SELECT DISTINCT C.empresa,  D.CGC AS CODUNDGESTORA,(SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO, "
           u"A.LEI AS NUMLEIALTERACAO, (SELECT FIRST 1 coalesce(cast(W.DATAPUB as date), cast(W.DTLEI as date)) "
           u"from CADDECRETO W WHERE w.LEI = a.LEI) as DATAPUBLEIALTERACAO, '03' AS LEI FROM CADDECRETO A INNER "
           u"JOIN DESALD B ON B.DECRETO = A.DECRETO INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN "
           u"TABEMPRESA D ON D.EMPRESA = C.EMPRESA WHERE NOT EXISTS (SELECT Z.LEI FROM PARAMORC Z WHERE Z.LEI = "
           u"A.lei AND EXTRACT(YEAR FROM A.DTLEI) = EXTRACT(YEAR FROM Z.DTLEI)) AND "_s +
           noPeriodo(c, u"A.DTLAN"_s) +
           u" UNION ALL SELECT B.EMPRESA, B.CGC AS CODUNDGESTORA, (SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO, "
           u"A.LEI AS NUMLEIALTERACAO, A.DTPUBL AS DATAPUBLEIALTERACAO, '01' AS LEI FROM PPA_CADASTRO A INNER "
           u"JOIN TABEMPRESA B ON B.EMPRESA = (SELECT CADCLI.EMPRESA FROM CADCLI) WHERE (A.MODULO = 'ALT') AND "_s +
           noPeriodo(c, u"A.DTINIALT"_s);
}

const QString kCorrecaoDaAlteracao =
    u"Entre no Módulo Contas, em \"Despesa\" acesse \"Manutenção de Dotação\" sub-item "
    u"\"Suplementação/Remanejamento\"> Preencha os Campo Necessários!"_s;

// "08" lists every entity's changes, so it lists every entity's laws too; a law cited in
// several entities is written once.
bool preencherAlteracoes(TdmGerador& g, Cds& cds) {
    g.SQL(comandoDasAlteracoes(g.ctx), g.ctx.FiltraEntidade);
    QSet<QString> escritas;
    for (g.CdsGeral.primeiro(); !g.CdsGeral.fim(); g.CdsGeral.proximo()) {
        const Consulta& q = g.CdsGeral;
        // The key is the trimmed number, the date and the kind, joined by newlines. The same
        // number with another date or kind ('01' against '03') is written again. For duplicates,
        // the first row met is the one written, and its entity goes with it.
        const QString lei = q.texto(u"NUMLEIALTERACAO").trimmed() + u'\n' + q.texto(u"DATAPUBLEIALTERACAO") +
                            u'\n' + q.texto(u"LEI");
        if (escritas.contains(lei))
            continue;
        escritas.insert(lei);
        g.acrescentar(cds, AlteracoesLeis(), Linha(g, q, cds));
    }
    // Noticed only once every row is in.
    return !g.ctx.cancelar;
}

const Definicao kAlteracoesLeis{
    .gerador = u"AlteracoesLeis"_s,
    .arquivo = u"AlteracaoLei.xml"_s,
    .conjunto = u"AlteracoesLeis"_s,
    .elementos =
        {
            {u"numeroLeiAlteracao"_s, 20, u'S', 20, u"NUMLEIALTERACAO"},
            {u"dataPublicacaoLeiAlteracao"_s, 10, u'D', 10, u"DATAPUBLEIALTERACAO"},
            {u"lei"_s, 2, u'S', 2, u"LEI"},
            // The product records no additional-credit percentage for an amendment law.
            {u"percentualCreditoAdicional"_s, 10, u'S', 2, constante(u"0"_s)},
        },
    .chave = {u"numeroLeiAlteracao"_s},
    .verificar =
        [](const Linha& l) {
            // Both checks run, so a row missing both fields logs two errors.
            if (l[u"NUMLEIALTERACAO"].trimmed().isEmpty())
                l.LOG(u"E", u"Lei de Alteração Orçamentária Não Preenchida!"_s, kCorrecaoDaAlteracao);
            if (l[u"DATAPUBLEIALTERACAO"].trimmed().isEmpty())
                l.LOG(u"E", u"Data da Lei de Alteração Orçamentária Não Preenchida!"_s, kCorrecaoDaAlteracao);
        },
    .preencher = preencherAlteracoes,
};

// ---------------------------------------------------------------------------------------
// Changes of allotments by decree, by kind: the first rule that holds gives the kind.

const QString kTipoDaAlteracao =
    u"CASE WHEN B.CREDITO = 'EX' THEN '11' "
    u"WHEN B.DOTAC > 0 AND A.IE in (3,5) THEN '01' "
    u"WHEN B.DOTAC > 0 AND A.IE in (2) THEN '02' "
    u"WHEN coalesce(B.credito, 'OR') <> 'ES' AND A.VALOR > 0 AND A.IE in (1) THEN '03' "
    u"WHEN B.DOTAC > 0 AND A.IE in (4) THEN '04' "
    u"WHEN B.DOTAC = 0 AND A.IE in (3,5) THEN '05' "
    u"WHEN B.DOTAC = 0 AND A.IE in (2) THEN '06' "
    u"WHEN coalesce(B.credito, 'OR')  = 'ES' AND A.VALOR > 0 AND A.IE in (1) THEN '07' "
    u"WHEN B.DOTAC = 0 AND A.IE in (4) THEN '08' "
    u"WHEN A.VALOR < 0 THEN '09' "
    u"WHEN A.IE IN (8,9) THEN 13 END"_s;

QString comandoDosDecretos(const Contexto& c) {
    // Both branches drop zero-valued entries and end with a space, because ORDER BY is appended
    // directly.
    const QString periodo = fechamento(c.Bim) ? entreAsDatas(c, u"A.DTLAN"_s) + u" AND (A.VALOR <> 0) "_s
                                          : noBimestre(c, u"A.DTLAN"_s) + u" AND A.VALOR <> 0 "_s;
    // The kind is decided by the first rule that holds. An 'EX' credit gives '11' whatever the
    // value. A negative value with IE 3 and DOTAC above zero gives '01', not '09', because an
    // earlier rule matches first. The value is sent as an absolute value. A missing link row gives
    // resource '001000000'.
    return u"SELECT B.EMPRESA, C.CGC AS CODUNDGESTORA, B.VINGRUPO, B.VINCODIGO, "_s + kExercicio +
           u" AS EXERCICIO, B.EMPRESA AS CODORGAO, B.ORGAO||B.UNIDADE AS CODUNDORCAMENTARIA, B.FUNCAO AS "
           u"CODFUNCAO, B.SUBFUNCAO AS CODSUBFUNCAO, B.PROGRAMA AS CODPROGRAMA, B.PROJATIV AS CODPROJATIVIDADE, "
           u"B.CATEGORIA||B.GRUPO||B.MODALIDADE||B.ELEMENTO||B.DESDOBRO||'000000000' AS CODRUBRICA, "
           u"coalesce(D.vinculo_tce, '001000000') AS CODRECVINCULADO, E.DECRETONUM AS NUMDOCUMENTO, A.DTLAN AS "
           u"DATADOCUMENTO, A.DTLAN AS DATAALTERACAO, A.NLANC AS NUMALTERACAO, "_s +
           kTipoDaAlteracao +
           u" AS TIPOALTERACAO, CASE WHEN A.VALOR < 0 THEN A.VALOR * -1 ELSE A.VALOR END AS VALORALTERACAO "
           u"FROM DESALD A INNER JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN TABEMPRESA C ON C.EMPRESA = "
           u"B.EMPRESA LEFT JOIN VINCODIGO D ON D.VINGRUPO = B.VINGRUPO AND D.VINCODIGO = B.VINCODIGO INNER JOIN "
           u"CADDECRETO E ON E.decreto = A.decreto WHERE "_s +
           periodo + u"ORDER BY A.NLANC"_s;
}

// Outside a closing remittance the statement's flag is always true; a closing one follows the
// run's FiltraEntidade.
const Definicao kDecretoAlteracaoOrcamentaria{
    .gerador = u"DecretoAlteracaoOrcamentaria"_s,
    .arquivo = u"DecretoAlteracaoOrcamentaria.xml"_s,
    .conjunto = u"AlteracaoDotacao"_s,
    .elementos =
        {
            {u"idOrgao"_s, 2, u'I', 2, u"CODORGAO"},
            {u"idUnidadeOrcamentaria"_s, 4, kComoEsta, 4,
             [](const Linha& l) { return unidadeOrcamentaria(l[u"CODUNDORCAMENTARIA"]); }},
            {u"idFuncao"_s, 2, u'S', 2, u"CODFUNCAO"},
            {u"idSubFuncao"_s, 3, u'S', 3, u"CODSUBFUNCAO"},
            {u"idPrograma"_s, 4, u'S', 4, u"CODPROGRAMA"},
            {u"idProjetoAtividade"_s, 4, u'S', 4, u"CODPROJATIVIDADE"},
            {u"idRubricaDespesa"_s, 17, u'S', 16, u"CODRUBRICA"},
            {u"idRecursoVinculado"_s, 9, u'S', 9, u"CODRECVINCULADO"},
            {u"numeroDocumento"_s, 5, u'S', 5, u"NUMDOCUMENTO"},
            {u"dataDocumento"_s, 10, u'D', 10, u"DATADOCUMENTO"},
            {u"dataAlteracao"_s, 10, u'D', 10, u"DATAALTERACAO"},
            // The first five characters made entries 100120 to 100129 one number.
            {u"numeroAlteracao"_s, 5, u'S', 5, [](const Linha& l) { return numeroDaAlteracao(l[u"NUMALTERACAO"]); }},
            {u"tipoAlteracao"_s, 2, u'S', 5, u"TIPOALTERACAO"},
            {u"valorAlteracao"_s, 20, u'V', 2, u"VALORALTERACAO"},
        },
    .comando = [](const Contexto& c) { return Comando{comandoDosDecretos(c), fechamento(c.Bim) ? c.FiltraEntidade : true}; },
    .verificar =
        [](const Linha& l) {
            // The resource is coalesced in the statement, so this fires only when the link row
            // exists but its vinculo_tce is blank. The message names the group and code so the
            // user can find that link.
            if (l[u"CODRECVINCULADO"].trimmed().isEmpty())
                l.LOG(u"E",
                      u"Vinculo "_s + l[u"VINGRUPO"] + u"."_s + l[u"VINCODIGO"] +
                          u" sem informação do vinculo do DUD-UV!!!"_s,
                      u"Entre no Módulo DUD-UV, clique no botão \"Classif.Vinculo\" e efetue o acerto."_s);
        },
};

} // namespace

// Same namespace-scope definitions on every call.
const Definicao& LeisOrcamentarias() {
    return kLeisOrcamentarias;
}
const Definicao& AlteracoesLeis() {
    return kAlteracoesLeis;
}
const Definicao& DecretoAlteracaoOrcamentaria() {
    return kDecretoAlteracaoOrcamentaria;
}

} // namespace duduv::geradores
