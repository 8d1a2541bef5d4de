/*
 * Defines the remittance header and the register files for organs, budget units, functions,
 * sub-functions, programmes and projects/activities. Each is a Definicao that names its file,
 * record set, elements and key, and supplies either a statement builder or a filler, plus optional
 * row checks. The builders branch on the bimester. "00" reads the budget (DESORC) joined with plan
 * actions that pass condicaoPpa, and the other bimesters read the year's sheets (DESDIS). The
 * Comando flag is true for "00". Outside "00" it follows c.FiltraEntidade for organs, units and
 * projects (false for "08"), and it is always true for functions, sub-functions and programmes.
 */
#include "registros.h"

#include "comum.h"
#include "db/sqlvalor.h"
#include "engine/valores.h"

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {

// An action of the multi-year plan counts when it is new, or when an amending law that
// starts on or before 1 January of the exercise included it.
QString condicaoPpa(const QString& aliasLei, const QString& ou = u"or"_s) {
    // ou is spliced in as the SQL keyword, so "or" and "OR" give the same condition. aliasLei must
    // name a joined PPA_CADASTRO row, whose DTINIALT is compared with the text '01.01.' followed
    // by the exercise year.
    return u"(A.TIPO_LANC = 'NV' "_s + ou + u" (A.TIPO_LANC = 'IN' AND "_s + aliasLei +
           u".DTINIALT <= '01.01.'||"_s + kExercicio + u"))"_s;
}

// ---------------------------------------------------------------------------------------

// The remittance header: one record, from the entity's first row even when there is none.
const Definicao kInfoRemessa{
    .gerador = u"InfoRemessa"_s,
    .arquivo = u"InfoRemessa.xml"_s,
    .conjunto = u"InfoRemessa"_s,
    .elementos =
        {
            {u"idUnidadeGestora"_s, 14, u'I', 14, u"CGC"},
            {u"bimestre"_s, kInteiro, u'I', 1, [](const Linha& l) { return l.ctx().Bim; }},
            {u"exercicio"_s, 4, u'I', 4, [](const Linha& l) { return l.ctx().Ano; }},
            {u"dataInicio"_s, 10, u'D', 10,
             [](const Linha& l) {
                 // For bimester "00" the start is 1 January of the context year; otherwise it is
                 // the context's period start.
                 return l.ctx().Bim == u"00"_s ? u"01/01/"_s + l.ctx().Ano : l.ctx().dtini;
             }},
            {u"dataFim"_s, 10, u'D', 10,
             [](const Linha& l) {
                 // Bimester "00" also puts 1 January here, so start and end are equal; other
                 // bimesters use the context's period end.
                 return l.ctx().Bim == u"00"_s ? u"01/01/"_s + l.ctx().Ano : l.ctx().dtfim;
             }},
            {u"dataGeracao"_s, 10, u'D', 10,
             [](const Linha& l) { return l.gerador().hoje().toString(u"dd/MM/yyyy"_s); }},
            {u"sistema"_s, 2, kComoEsta, 2, constante(u"05"_s)},
        },
    .verificar =
        [](const Linha& l) {
            // This checks the raw CGC column, which preencher leaves empty when TABEMPRESA returns
            // no row, so an empty table surfaces here as an error.
            if (l[u"CGC"].trimmed().isEmpty())
                l.LOG(u"E", u"O Campo CNPJ não foi encontrado!, Inválido!!!"_s,
                      u"Entre no Módulo Contas, em \"Paramêtros\", \"Sistema\" acesse \"Informações da "
                      u"Entidade\"> "
                      u"Clique em Alterar e Selecione o Campo \"Minha Entidade é\"!"_s);
        },
    .preencher =
        [](TdmGerador& g, Cds& cds) {
            g.SQL(u"SELECT B.EMPRESA, B.CGC FROM TABEMPRESA B"_s, true);
            const QHash<QString, QString> primeira = {
                {u"CGC"_s, g.CdsGeral.fim() ? QString() : g.CdsGeral.texto(u"CGC")}};
            // Exactly one record is appended whatever the query returned.
            g.acrescentar(cds, InfoRemessa(), Linha(g, primeira, cds));
            // Reports failure only when ctx.cancelar was set while appending.
            return !g.ctx.cancelar;
        },
};

// ---------------------------------------------------------------------------------------

const Definicao kOrgao{
    .gerador = u"Orgao"_s,
    .arquivo = u"Orgao.xml"_s,
    .conjunto = u"Orgao"_s,
    .elementos =
        {
            {u"idOrgao"_s, 2, u'I', 2, u"ORGAO"},
            {u"nome"_s, 100, u'S', 100, u"NOME"},
        },
    .chave = {u"idOrgao"_s},
    .comando =
        [](const Contexto& c) {
            // The organ code is the entity number itself. For "00" the flag is forced true instead
            // of following c.FiltraEntidade.
            return Comando{
                u"SELECT     B.EMPRESA,     B.CGC AS CODUNDGESTORA,     (SELECT CADCLI.MEXER FROM CADCLI) "
                u"AS EXERCICIO,     B.EMPRESA AS ORGAO,     B.NOME FROM TABEMPRESA B"_s,
                c.Bim == u"00"_s ? true : c.FiltraEntidade};
        },
};

// ---------------------------------------------------------------------------------------

QString colunasDaUnidade(const QString& codigo, const QString& identificador) {
    // codigo and identificador are SQL expressions spliced in as the unit code and identifier
    // columns. This lets each UNION branch source them differently while the column lists stay
    // identical.
    return u"SELECT DISTINCT A.EMPRESA,B.CGC AS CODUNDGESTORA, "_s + kExercicio +
           u" AS EXERCICIO, A.EMPRESA AS CODORGAO, "_s + codigo +
           u" AS CODUNDORCAMENTARIA, C.NOME, B.CGC AS CNPJ, "_s + identificador + u" AS IDENTIFICADOR "_s;
}

QString comandoDaUnidade(const Contexto& c) {
    const QString juntaUnidade =
        u"INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA INNER JOIN TABUNIDADE C ON C.PODER = "
        u"A.PODER AND C.ORGAO = A.ORGAO AND C.UNIDADE = A.UNIDADE"_s;
    // Units used by the budget or by qualifying plan actions; UNION drops duplicates. The unit
    // code is organ followed by unit, so '02'||'01' gives '0201'.
    if (c.Bim == u"00"_s)
        return colunasDaUnidade(u"(A.ORGAO||A.UNIDADE)"_s, u"C.CODAUDESP"_s) + u"FROM DESORC A "_s +
               juntaUnidade + u" UNION "_s + colunasDaUnidade(u"(A.ORGAO||A.UNIDADE)"_s, u"C.CODAUDESP"_s) +
               u"FROM PPA_ACOES A "_s + juntaUnidade +
               u" INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI WHERE "_s + condicaoPpa(u"D"_s, u"OR"_s);
    // Units of the year's non-extra sheets. Every bimester except "00" and "01" uses only these.
    const QString orcamentarias =
        u"SELECT DISTINCT A.EMPRESA,B.CGC AS CODUNDGESTORA, (SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO, "
        u"A.EMPRESA AS CODORGAO, A.ORGAO||A.UNIDADE AS CODUNDORCAMENTARIA, C.NOME, B.CGC AS CNPJ, "
        u"C.CODAUDESP AS "
        u"IDENTIFICADOR FROM DESDIS A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA INNER JOIN TABUNIDADE "
        u"C ON "
        u"C.PODER = A.PODER AND C.ORGAO = A.ORGAO AND C.UNIDADE = A.UNIDADE WHERE A.EXTRA = 'N'"_s;
    // The carried-over units below require a commitment with ANO_RESTO set, type other than RD, a
    // nonzero VADEM, no RD row pointing back through PKEMPA, and a date before the exercise year.
    // A unit lacking CODAUDESP gets identifier 1.
    if (c.Bim != u"01"_s)
        return orcamentarias;
    // Units of commitments carried over from earlier years whose former unit belongs to
    // another power.
    return orcamentarias + u"UNION "_s +
           colunasDaUnidade(u"TRIM(SUBSTRING(D.CODLO_ANT FROM 3))"_s, u"COALESCE(C.CODAUDESP, 1)"_s) +
           u"FROM DESDIS A INNER JOIN DESPES D ON A.FICHA = D.FICHA INNER JOIN TABEMPRESA B ON B.EMPRESA = "
           u"A.EMPRESA "
           u"INNER JOIN TABUNIDADE C ON TRIM(SUBSTRING(D.CODLO_ANT FROM 3)) =  C.ORGAO||C.UNIDADE AND "
           u"A.PODER <> "
           u"C.PODER WHERE (D.ANO_RESTO IS NOT NULL) AND (A.EXTRA = 'S') AND D.TPEM NOT IN ('RD') AND "
           u"(D.VADEM<0 OR "
           u"D.VADEM>0) AND NOT EXISTS (SELECT Z.PKEMP FROM DESPES Z WHERE Z.PKEMP = D.PKEMPA AND Z.TPEM = "
           u"'RD') AND "
           u"(EXTRACT(YEAR FROM D.DATAE) < (SELECT CADCLI.MEXER FROM CADCLI))"_s;
}

const Definicao kUnidade{
    .gerador = u"Unidade"_s,
    .arquivo = u"UnidadeOrcamentaria.xml"_s,
    .conjunto = u"Unidade"_s,
    .elementos =
        {
            {u"idUnidadeOrcamentaria"_s, 4, kComoEsta, 4,
             [](const Linha& l) { return unidadeOrcamentaria(l[u"CODUNDORCAMENTARIA"]); }},
            {u"idOrgao"_s, 2, u'I', 2, u"CODORGAO"},
            {u"nome"_s, 100, u'S', 100, u"NOME"},
            // Read as an integer (empty reads as 0), at least two digits, then cut to two.
            {u"identificador"_s, 2, u'I', 2,
             [](const Linha& l) {
                 return QString::number(l[u"IDENTIFICADOR"].trimmed().toLongLong()).rightJustified(2, u'0');
             }},
            {u"cnpj"_s, 14, u'I', 14, u"CNPJ"},
        },
    .chave = {u"idOrgao"_s, u"idUnidadeOrcamentaria"_s},
    .comando =
        [](const Contexto& c) {
            // As in Orgao, "00" forces the flag true.
            return Comando{comandoDaUnidade(c), c.Bim == u"00"_s ? true : c.FiltraEntidade};
        },
    .verificar =
        [](const Linha& l) {
            // This reads the raw column, so an empty identifier is logged even though the element
            // above would still emit '00' (0 padded to two digits).
            if (l[u"IDENTIFICADOR"].trimmed().isEmpty())
                l.LOG(u"E",
                      u"Identificador da Unidade Orçamentária "_s + l[u"CODORGAO"] +
                          l[u"CODUNDORCAMENTARIA"] + u" "_s + u"deverá ser informado!!!"_s,
                      u"Entre no Módulo DUD-UV, clique no botão \"Tipo Unid.Orçam.\" e efetue o acerto."_s);
        },
};

// ---------------------------------------------------------------------------------------
// Functions, sub-functions and programmes share one shape: for the budget remittance the
// budget and the plan of every entity; otherwise every sheet of the year, all carrying the
// chosen entity.

QString cabecalhoDaEntidade(const Contexto& c) {
    // An empty entity is sent as 0, so both subselects look up EMPRESA = 0; any other value goes
    // through sql::inteiro before being spliced in.
    const QString e = sql::inteiro(c.Entidade.isEmpty() ? u"0"_s : c.Entidade);
    return u"SELECT DISTINCT (SELECT T.EMPRESA FROM TABEMPRESA T WHERE T.EMPRESA = "_s + e +
           u") AS EMPRESA, "_s + u"(SELECT T.CGC FROM TABEMPRESA T WHERE T.EMPRESA = "_s + e +
           u") AS CODUNDGESTORA, "_s + u"(SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO, "_s;
}

// Functions and sub-functions: the code column COD<X> from column X of the sheets (or of the
// budget and the plan) and its name from TAB<X>.
QString comandoDaClassificacao(const Contexto& c, const QString& x) {
    // Example: x = "FUNCAO" gives "A.FUNCAO AS CODFUNCAO" and "INNER JOIN TABFUNCAO C ON C.FUNCAO
    // = A.FUNCAO", which is why the elements read CODFUNCAO and CODSUBFUNCAO.
    const QString codigo = u"A."_s + x + u" AS COD"_s + x;
    const QString tabela = u"INNER JOIN TAB"_s + x + u" C ON C."_s + x + u" = A."_s + x;
    if (c.Bim == u"00"_s) {
        const QString colunas = u"SELECT DISTINCT A.EMPRESA, B.CGC AS CODUNDGESTORA, "_s + kExercicio +
                                u" AS EXERCICIO, "_s + codigo + u", C.NOME "_s;
        const QString juntas = u"INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "_s + tabela;
        return colunas + u"FROM DESORC A "_s + juntas + u" UNION "_s + colunas + u"FROM PPA_ACOES A "_s +
               juntas + u" INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI WHERE "_s + condicaoPpa(u"D"_s);
    }
    // Outside "00" there is no TABEMPRESA join, and the entity columns are constant. DISTINCT
    // therefore merges a code used by several entities into one row.
    return cabecalhoDaEntidade(c) + codigo + u", C.NOME FROM DESDIS A "_s + tabela;
}

const Definicao kFuncao{
    .gerador = u"Funcao"_s,
    .arquivo = u"Funcao.xml"_s,
    .conjunto = u"Funcao"_s,
    .elementos =
        {
            {u"idFuncao"_s, 2, u'I', 2, u"CODFUNCAO"},
            {u"nome"_s, 100, u'S', 100, u"NOME"},
        },
    .chave = {u"idFuncao"_s},
    .comando =
        [](const Contexto& c) {
            // Always true here, as for sub-functions and programmes.
            return Comando{comandoDaClassificacao(c, u"FUNCAO"_s), true};
        },
};

const Definicao kSubFuncao{
    .gerador = u"SubFuncao"_s,
    .arquivo = u"SubFuncao.xml"_s,
    .conjunto = u"SubFuncao"_s,
    .elementos =
        {
            {u"idSubFuncao"_s, 3, u'I', 3, u"CODSUBFUNCAO"},
            {u"nome"_s, 100, u'S', 100, u"NOME"},
        },
    .chave = {u"idSubFuncao"_s},
    .comando =
        [](const Contexto& c) {
            return Comando{comandoDaClassificacao(c, u"SUBFUNCAO"_s), true};
        },
};

QString comandoDoPrograma(const Contexto& c) {
    if (c.Bim == u"00"_s) {
        auto colunas = [](const QString& codigo) {
            return u"SELECT DISTINCT A.EMPRESA, B.CGC AS CODUNDGESTORA, "_s + kExercicio +
                   u" AS EXERCICIO, "_s + codigo +
                   u" AS CODPROGRAMA, C.NOME, C.OBJETIVO, C.PUBLICO AS PUBLICOALVO "_s;
        };
        // In the plan branch the programme code is reached through PPA_PROGRAMA (D.PROGRAMA). The
        // inline plan condition with alias E matches what condicaoPpa("E") would build.
        return colunas(u"A.PROGRAMA"_s) +
               u"FROM DESORC A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA INNER JOIN TABPROGRAMA C ON "
               u"C.PROGRAMA = A.PROGRAMA UNION "_s +
               colunas(u"D.PROGRAMA"_s) +
               u"FROM PPA_ACOES A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA INNER JOIN PPA_PROGRAMA D "
               u"ON "
               u"D.CODPROG = A.CODPROG INNER JOIN TABPROGRAMA C ON C.PROGRAMA = D.PROGRAMA INNER JOIN "
               u"PPA_CADASTRO E "
               u"ON E.CODLEI = A.CODLEI WHERE (A.TIPO_LANC  = 'NV'  OR (A.TIPO_LANC = 'IN' AND E.DTINIALT <= "
               u"'01.01.'||(SELECT CADCLI.MEXER FROM CADCLI)))"_s;
    }
    return cabecalhoDaEntidade(c) + u"A.PROGRAMA AS CODPROGRAMA, C.NOME, C.OBJETIVO, "_s +
           u"C.PUBLICO AS PUBLICOALVO "_s + u"FROM DESDIS A "_s +
           u"INNER JOIN TABPROGRAMA C ON C.PROGRAMA = A.PROGRAMA"_s;
}

const Definicao kPrograma{
    .gerador = u"Programa"_s,
    .arquivo = u"Programa.xml"_s,
    .conjunto = u"Programa"_s,
    .elementos =
        {
            {u"idPrograma"_s, 4, u'I', 4, u"CODPROGRAMA"},
            {u"nome"_s, 100, u'S', 100, u"NOME"},
            {u"objetivo"_s, 255, u'S', 255, u"OBJETIVO"},
            {u"publicoAlvo"_s, 255, u'S', 255, u"PUBLICOALVO"},
        },
    .chave = {u"idPrograma"_s},
    .comando =
        [](const Contexto& c) {
            return Comando{comandoDoPrograma(c), true};
        },
    .verificar =
        [](const Linha& l) {
            const QString correcao =
                u"Entre no Módulo PPA/LDO, clique no Menu Tabelas Auxiliares > 05 - Programas."_s;
            // Both checks read the rendered fields rather than the raw columns, and they run
            // independently, so one programme can log two messages.
            if (l.registro().texto(u"objetivo").isEmpty())
                l.LOG(u"I", u"Objetivo do Programa "_s + l[u"CODPROGRAMA"] + u" vazio!!!"_s, correcao);
            if (l.registro().texto(u"publicoAlvo").isEmpty())
                l.LOG(u"I", u"Público Alvo do Programa "_s + l[u"CODPROGRAMA"] + u" vazio!!!"_s, correcao);
        },
};

// ---------------------------------------------------------------------------------------

QString comandoDoProjAtiv(const Contexto& c) {
    // Bimester "08" leaves out EMPRESA and CODUNDGESTORA, so DISTINCT merges the same project
    // across entities.
    const bool comEntidade = c.Bim != u"08"_s;
    auto colunas = [&](const QString& codigo) {
        return u"SELECT DISTINCT "_s + (comEntidade ? u"A.EMPRESA, B.CGC AS CODUNDGESTORA, "_s : QString()) +
               kExercicio + u" AS EXERCICIO, "_s + codigo +
               u" AS CODPROJATIVIDADE, C.NOME, CASE WHEN B.TIPO = 8 THEN '01' ELSE '02' END AS IDENTIFICADOR "_s;
    };
    const QString juntas =
        u"INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA INNER JOIN TABPROJATIV C ON C.PROJATIV = "
        u"A.PROJATIV"_s;
    if (c.Bim == u"00"_s)
        return colunas(u"A.PROJATIV"_s) + u"FROM DESORC A "_s + juntas + u" UNION "_s +
               colunas(u"A.PROJATIV"_s) + u"FROM PPA_ACOES A "_s + juntas +
               u" INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI WHERE "_s + condicaoPpa(u"D"_s);
    // Outside "00", projects of carried-over commitments (ANO_RESTO set) are added. Their code is
    // the four characters starting at position 13 of CFPRO_ANT.
    return colunas(u"A.PROJATIV"_s) + u"FROM DESDIS A "_s + juntas + u" UNION "_s +
           colunas(u"SUBSTRING(d.CFPRO_ANT FROM 13 FOR 4)"_s) +
           u"FROM DESPES D INNER JOIN desdis A ON D.FICHA = A.FICHA INNER JOIN TABEMPRESA B ON B.EMPRESA = "
           u"A.EMPRESA "
           u"INNER JOIN TABPROJATIV C ON C.PROJATIV = SUBSTRING(d.CFPRO_ANT FROM 13 FOR 4) WHERE D.ANO_RESTO "
           u"IS NOT "
           u"NULL"_s;
}

const Definicao kProjAtiv{
    .gerador = u"ProjAtiv"_s,
    .arquivo = u"ProjetoAtividade.xml"_s,
    .conjunto = u"Projativ"_s,
    .elementos =
        {
            {u"idProjetoAtividade"_s, 4, u'I', 4, u"CODPROJATIVIDADE"},
            {u"identificador"_s, 2, u'I', 2, u"IDENTIFICADOR"},
            {u"nome"_s, 100, u'S', 100, u"NOME"},
        },
    .chave = {u"idProjetoAtividade"_s},
    .comando =
        [](const Contexto& c) {
            // The flag is false for "08", true for "00", and c.FiltraEntidade for any other
            // bimester.
            return Comando{comandoDoProjAtiv(c), c.Bim == u"08"_s   ? false
                                                 : c.Bim == u"00"_s ? true
                                                                    : c.FiltraEntidade};
        },
};

} // namespace

// Each accessor returns a reference to a file-scope constant, so every caller shares the same
// definition for the whole run.
const Definicao& InfoRemessa() {
    return kInfoRemessa;
}
const Definicao& Orgao() {
    return kOrgao;
}
const Definicao& Unidade() {
    return kUnidade;
}
const Definicao& Funcao() {
    return kFuncao;
}
const Definicao& SubFuncao() {
    return kSubFuncao;
}
const Definicao& Programa() {
    return kPrograma;
}
const Definicao& ProjAtiv() {
    return kProjAtiv;
}

} // namespace duduv::geradores
