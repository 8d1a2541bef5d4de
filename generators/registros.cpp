#include "registros.h"
#include "simples.h"

#include "db/sqlvalor.h"
#include "engine/valores.h"

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {

// An action of the multi-year plan counts when it is new, or when an amending law that
// starts on or before 1 January of the exercise included it.
QString condicaoPpa(const QString& aliasLei, const QString& ou = u"or"_s) {
    return u"(A.TIPO_LANC = 'NV' "_s + ou + u" (A.TIPO_LANC = 'IN' AND "_s + aliasLei + u".DTINIALT <= '01.01.'||"_s +
           kExercicio + u"))"_s;
}

// ---------------------------------------------------------------------------------------

const Layout kInfoRemessa = {
    {u"idUnidadeGestora"_s, 14}, {u"bimestre"_s, 0, TipoCampo::Inteiro},
    {u"exercicio"_s, 4},         {u"dataInicio"_s, 10},
    {u"dataFim"_s, 10},          {u"dataGeracao"_s, 10},
    {u"sistema"_s, 2},
};

class GInfoRemessa : public GeradorSimples {
public:
    GInfoRemessa() : GeradorSimples(u"InfoRemessa.xml"_s, u"InfoRemessa"_s, kInfoRemessa) {}

    bool preencher(TdmGerador& g, Cds& cds) override {
        const Contexto& c = g.ctx;
        g.SQL(u"SELECT B.EMPRESA, B.CGC FROM TABEMPRESA B"_s, true);
        const bool orcamento = c.Bim == u"00"_s;
        const QString cgc = g.CdsGeral.fim() ? QString() : g.CdsGeral.texto(u"CGC");
        cds.acrescentar();
        cds.definir(u"idUnidadeGestora", Ret(u"I", cgc, 14));
        cds.definir(u"bimestre", Ret(u"I", c.Bim, 1));
        cds.definir(u"exercicio", Ret(u"I", c.Ano, 4));
        cds.definir(u"dataInicio", Ret(u"D", orcamento ? u"01/01/"_s + c.Ano : c.dtini, 10));
        cds.definir(u"dataFim", Ret(u"D", orcamento ? u"01/01/"_s + c.Ano : c.dtfim, 10));
        cds.definir(u"dataGeracao", Ret(u"D", g.hoje().toString(u"dd/MM/yyyy"_s), 10));
        cds.definir(u"sistema", u"05"_s);
        cds.gravar();
        if (cgc.trimmed().isEmpty())
            g.LOG(u"E", u"O Campo CNPJ não foi encontrado!, Inválido!!!"_s,
                  u"Entre no Módulo Contas, em \"Paramêtros\", \"Sistema\" acesse \"Informações da Entidade\"> "
                  u"Clique em Alterar e Selecione o Campo \"Minha Entidade é\"!"_s);
        return !c.cancelar;
    }
};

// ---------------------------------------------------------------------------------------

const Layout kOrgao = {{u"idOrgao"_s, 2}, {u"nome"_s, 100}};

class GOrgao : public GeradorSimples {
public:
    GOrgao() : GeradorSimples(u"Orgao.xml"_s, u"Orgao"_s, kOrgao) {}

    bool preencher(TdmGerador& g, Cds& cds) override {
        g.SQL(u"SELECT     B.EMPRESA,     B.CGC AS CODUNDGESTORA,     (SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO,"
              u"     B.EMPRESA AS ORGAO,     B.NOME FROM TABEMPRESA B"_s,
              g.ctx.Bim == u"00"_s ? true : g.ctx.FiltraEntidade);
        return g.paraCadaLinha([&] {
            g.preencher(cds, g.CdsGeral, {{u"idOrgao"_s, u'I', u"ORGAO"_s}, {u"nome"_s, u'S', u"NOME"_s}});
            cds.gravar();
        });
    }
};

// ---------------------------------------------------------------------------------------

const Layout kUnidade = {
    {u"idUnidadeOrcamentaria"_s, 4}, {u"idOrgao"_s, 2}, {u"nome"_s, 100}, {u"identificador"_s, 2}, {u"cnpj"_s, 14},
};

class GUnidade : public GeradorSimples {
public:
    GUnidade() : GeradorSimples(u"UnidadeOrcamentaria.xml"_s, u"Unidade"_s, kUnidade) {}

    static QString colunas(const QString& codigo, const QString& identificador) {
        return u"SELECT DISTINCT A.EMPRESA,B.CGC AS CODUNDGESTORA, "_s + kExercicio + u" AS EXERCICIO, A.EMPRESA AS CODORGAO, "_s +
               codigo + u" AS CODUNDORCAMENTARIA, C.NOME, B.CGC AS CNPJ, "_s + identificador + u" AS IDENTIFICADOR "_s;
    }

    static QString comando(const Contexto& c) {
        const QString juntaUnidade = u"INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA INNER JOIN TABUNIDADE C ON C.PODER = "
                                     u"A.PODER AND C.ORGAO = A.ORGAO AND C.UNIDADE = A.UNIDADE"_s;
        if (c.Bim == u"00"_s)
            return colunas(u"(A.ORGAO||A.UNIDADE)"_s, u"C.CODAUDESP"_s) + u"FROM DESORC A "_s + juntaUnidade +
                   u" UNION "_s + colunas(u"(A.ORGAO||A.UNIDADE)"_s, u"C.CODAUDESP"_s) + u"FROM PPA_ACOES A "_s +
                   juntaUnidade + u" INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI WHERE "_s +
                   condicaoPpa(u"D"_s, u"OR"_s);
        const QString orcamentarias =
            u"SELECT DISTINCT A.EMPRESA,B.CGC AS CODUNDGESTORA, (SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO, "
            u"A.EMPRESA AS CODORGAO, A.ORGAO||A.UNIDADE AS CODUNDORCAMENTARIA, C.NOME, B.CGC AS CNPJ, C.CODAUDESP AS "
            u"IDENTIFICADOR FROM DESDIS A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA INNER JOIN TABUNIDADE C ON "
            u"C.PODER = A.PODER AND C.ORGAO = A.ORGAO AND C.UNIDADE = A.UNIDADE WHERE A.EXTRA = 'N'"_s;
        if (c.Bim != u"01"_s)
            return orcamentarias;
        // Units of commitments carried over from earlier years whose former unit belongs to
        // another power.
        return orcamentarias + u"UNION "_s +
               colunas(u"SUBSTRING(D.CODLO_ANT FROM 3 FOR 4)"_s, u"COALESCE(C.CODAUDESP, 1)"_s) +
               u"FROM DESDIS A INNER JOIN DESPES D ON A.FICHA = D.FICHA INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
               u"INNER JOIN TABUNIDADE C ON SUBSTRING(D.CODLO_ANT FROM 3 FOR 4) =  C.ORGAO||C.UNIDADE AND A.PODER <> "
               u"C.PODER WHERE (D.ANO_RESTO IS NOT NULL) AND (A.EXTRA = 'S') AND D.TPEM NOT IN ('RD') AND (D.VADEM<0 OR "
               u"D.VADEM>0) AND NOT EXISTS (SELECT Z.PKEMP FROM DESPES Z WHERE Z.PKEMP = D.PKEMPA AND Z.TPEM = 'RD') AND "
               u"(EXTRACT(YEAR FROM D.DATAE) < (SELECT CADCLI.MEXER FROM CADCLI))"_s;
    }

    bool preencher(TdmGerador& g, Cds& cds) override {
        g.SQL(comando(g.ctx), g.ctx.Bim == u"00"_s ? true : g.ctx.FiltraEntidade);
        const Consulta& q = g.CdsGeral;
        return g.paraCadaLinha([&] {
            g.preencher(cds, q,
                        {{u"idUnidadeOrcamentaria"_s, u'I', u"CODUNDORCAMENTARIA"_s},
                         {u"idOrgao"_s, u'I', u"CODORGAO"_s},
                         {u"nome"_s, u'S', u"NOME"_s},
                         {u"cnpj"_s, u'I', u"CNPJ"_s}});
            const QString identificador = q.texto(u"IDENTIFICADOR");
            // Read as an integer (empty reads as 0), at least two digits, then cut to two.
            const qint64 numero = identificador.trimmed().toLongLong();
            cds.definir(u"identificador", Ret(u"I", QString::number(numero).rightJustified(2, u'0'), 2));
            if (identificador.trimmed().isEmpty())
                g.LOG(u"E",
                      u"Identificador da Unidade Orçamentária "_s + q.texto(u"CODORGAO") + q.texto(u"CODUNDORCAMENTARIA") +
                          u" "_s + u"deverá ser informado!!!"_s,
                      u"Entre no Módulo DUD-UV, clique no botão \"Tipo Unid.Orçam.\" e efetue o acerto."_s);
            cds.gravar();
        });
    }
};

// ---------------------------------------------------------------------------------------
// Functions, sub-functions and programmes share one shape: for the budget remittance the
// budget and the plan of every entity; otherwise every sheet of the year, all carrying the
// chosen entity.

QString cabecalhoDaEntidade(const Contexto& c) {
    const QString e = sql::inteiro(c.Entidade.isEmpty() ? u"0"_s : c.Entidade);
    return u"SELECT DISTINCT (SELECT T.EMPRESA FROM TABEMPRESA T WHERE T.EMPRESA = "_s + e + u") AS EMPRESA, "_s +
           u"(SELECT T.CGC FROM TABEMPRESA T WHERE T.EMPRESA = "_s + e + u") AS CODUNDGESTORA, "_s +
           u"(SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO, "_s;
}

const Layout kFuncao = {{u"idFuncao"_s, 2}, {u"nome"_s, 100}};

class GFuncao : public GeradorSimples {
public:
    GFuncao() : GeradorSimples(u"Funcao.xml"_s, u"Funcao"_s, kFuncao) {}

    static QString comando(const Contexto& c) {
        if (c.Bim == u"00"_s) {
            const QString colunas = u"SELECT DISTINCT A.EMPRESA, B.CGC AS CODUNDGESTORA, "_s + kExercicio +
                                    u" AS EXERCICIO, A.FUNCAO AS CODFUNCAO, C.NOME "_s;
            const QString juntas =
                u"INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA INNER JOIN TABFUNCAO C ON C.FUNCAO = A.FUNCAO"_s;
            return colunas + u"FROM DESORC A "_s + juntas + u" UNION "_s + colunas + u"FROM PPA_ACOES A "_s + juntas +
                   u" INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI WHERE "_s + condicaoPpa(u"D"_s);
        }
        return cabecalhoDaEntidade(c) + u"A.FUNCAO AS CODFUNCAO, "_s + u"C.NOME "_s + u"FROM DESDIS A "_s +
               u"INNER JOIN TABFUNCAO C ON C.FUNCAO = A.FUNCAO"_s;
    }

    bool preencher(TdmGerador& g, Cds& cds) override {
        g.SQL(comando(g.ctx), true);
        return g.paraCadaLinha([&] {
            g.preencher(cds, g.CdsGeral, {{u"idFuncao"_s, u'I', u"CODFUNCAO"_s}, {u"nome"_s, u'S', u"NOME"_s}});
            cds.gravar();
        });
    }
};

const Layout kSubFuncao = {{u"idSubFuncao"_s, 3}, {u"nome"_s, 100}};

class GSubFuncao : public GeradorSimples {
public:
    GSubFuncao() : GeradorSimples(u"SubFuncao.xml"_s, u"SubFuncao"_s, kSubFuncao) {}

    static QString comando(const Contexto& c) {
        if (c.Bim == u"00"_s) {
            const QString colunas = u"SELECT DISTINCT A.EMPRESA, B.CGC AS CODUNDGESTORA, "_s + kExercicio +
                                    u" AS EXERCICIO, A.SUBFUNCAO AS CODSUBFUNCAO, C.NOME "_s;
            const QString juntas = u"INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA INNER JOIN TABSUBFUNCAO C ON "
                                   u"C.SUBFUNCAO = A.SUBFUNCAO"_s;
            return colunas + u"FROM DESORC A "_s + juntas + u" UNION "_s + colunas + u"FROM PPA_ACOES A "_s + juntas +
                   u" INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI WHERE "_s + condicaoPpa(u"D"_s);
        }
        return cabecalhoDaEntidade(c) + u"A.SUBFUNCAO AS CODSUBFUNCAO, C.NOME "_s + u"FROM DESDIS A "_s +
               u"INNER JOIN TABSUBFUNCAO C ON C.SUBFUNCAO = A.SUBFUNCAO"_s;
    }

    bool preencher(TdmGerador& g, Cds& cds) override {
        g.SQL(comando(g.ctx), true);
        return g.paraCadaLinha([&] {
            g.preencher(cds, g.CdsGeral, {{u"idSubFuncao"_s, u'I', u"CODSUBFUNCAO"_s}, {u"nome"_s, u'S', u"NOME"_s}});
            cds.gravar();
        });
    }
};

const Layout kPrograma = {{u"idPrograma"_s, 4}, {u"nome"_s, 100}, {u"objetivo"_s, 255}, {u"publicoAlvo"_s, 255}};

class GPrograma : public GeradorSimples {
public:
    GPrograma() : GeradorSimples(u"Programa.xml"_s, u"Programa"_s, kPrograma) {}

    static QString comando(const Contexto& c) {
        if (c.Bim == u"00"_s) {
            auto colunas = [](const QString& codigo) {
                return u"SELECT DISTINCT A.EMPRESA, B.CGC AS CODUNDGESTORA, "_s + kExercicio + u" AS EXERCICIO, "_s +
                       codigo + u" AS CODPROGRAMA, C.NOME, C.OBJETIVO, C.PUBLICO AS PUBLICOALVO "_s;
            };
            return colunas(u"A.PROGRAMA"_s) +
                   u"FROM DESORC A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA INNER JOIN TABPROGRAMA C ON "
                   u"C.PROGRAMA = A.PROGRAMA UNION "_s +
                   colunas(u"D.PROGRAMA"_s) +
                   u"FROM PPA_ACOES A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA INNER JOIN PPA_PROGRAMA D ON "
                   u"D.CODPROG = A.CODPROG INNER JOIN TABPROGRAMA C ON C.PROGRAMA = D.PROGRAMA INNER JOIN PPA_CADASTRO E "
                   u"ON E.CODLEI = A.CODLEI WHERE (A.TIPO_LANC  = 'NV'  OR (A.TIPO_LANC = 'IN' AND E.DTINIALT <= "
                   u"'01.01.'||(SELECT CADCLI.MEXER FROM CADCLI)))"_s;
        }
        return cabecalhoDaEntidade(c) + u"A.PROGRAMA AS CODPROGRAMA, C.NOME, C.OBJETIVO, "_s + u"C.PUBLICO AS PUBLICOALVO "_s +
               u"FROM DESDIS A "_s + u"INNER JOIN TABPROGRAMA C ON C.PROGRAMA = A.PROGRAMA"_s;
    }

    bool preencher(TdmGerador& g, Cds& cds) override {
        g.SQL(comando(g.ctx), true);
        const Consulta& q = g.CdsGeral;
        const QString correcao = u"Entre no Módulo PPA/LDO, clique no Menu Tabelas Auxiliares > 05 - Programas."_s;
        return g.paraCadaLinha([&] {
            g.preencher(cds, q,
                        {{u"idPrograma"_s, u'I', u"CODPROGRAMA"_s},
                         {u"nome"_s, u'S', u"NOME"_s},
                         {u"objetivo"_s, u'S', u"OBJETIVO"_s},
                         {u"publicoAlvo"_s, u'S', u"PUBLICOALVO"_s}});
            if (cds.texto(u"objetivo").isEmpty())
                g.LOG(u"I", u"Objetivo do Programa "_s + q.texto(u"CODPROGRAMA") + u" vazio!!!"_s, correcao);
            if (cds.texto(u"publicoAlvo").isEmpty())
                g.LOG(u"I", u"Público Alvo do Programa "_s + q.texto(u"CODPROGRAMA") + u" vazio!!!"_s, correcao);
            cds.gravar();
        });
    }
};

// ---------------------------------------------------------------------------------------

const Layout kProjativ = {{u"idProjetoAtividade"_s, 4}, {u"identificador"_s, 2}, {u"nome"_s, 100}};

class GProjAtiv : public GeradorSimples {
public:
    GProjAtiv() : GeradorSimples(u"ProjetoAtividade.xml"_s, u"Projativ"_s, kProjativ) {}

    static QString comando(const Contexto& c) {
        const bool comEntidade = c.Bim != u"08"_s;
        auto colunas = [&](const QString& codigo) {
            return u"SELECT DISTINCT "_s + (comEntidade ? u"A.EMPRESA, B.CGC AS CODUNDGESTORA, "_s : QString()) +
                   kExercicio + u" AS EXERCICIO, "_s + codigo +
                   u" AS CODPROJATIVIDADE, C.NOME, CASE WHEN B.TIPO = 8 THEN '01' ELSE '02' END AS IDENTIFICADOR "_s;
        };
        const QString juntas = u"INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA INNER JOIN TABPROJATIV C ON C.PROJATIV = "
                               u"A.PROJATIV"_s;
        if (c.Bim == u"00"_s)
            return colunas(u"A.PROJATIV"_s) + u"FROM DESORC A "_s + juntas + u" UNION "_s + colunas(u"A.PROJATIV"_s) +
                   u"FROM PPA_ACOES A "_s + juntas + u" INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI WHERE "_s +
                   condicaoPpa(u"D"_s);
        return colunas(u"A.PROJATIV"_s) + u"FROM DESDIS A "_s + juntas + u" UNION "_s +
               colunas(u"SUBSTRING(d.CFPRO_ANT FROM 13 FOR 4)"_s) +
               u"FROM DESPES D INNER JOIN desdis A ON D.FICHA = A.FICHA INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
               u"INNER JOIN TABPROJATIV C ON C.PROJATIV = SUBSTRING(d.CFPRO_ANT FROM 13 FOR 4) WHERE D.ANO_RESTO IS NOT "
               u"NULL"_s;
    }

    bool preencher(TdmGerador& g, Cds& cds) override {
        const bool filtro = g.ctx.Bim == u"08"_s ? false : g.ctx.Bim == u"00"_s ? true : g.ctx.FiltraEntidade;
        g.SQL(comando(g.ctx), filtro);
        return g.paraCadaLinha([&] {
            g.preencher(cds, g.CdsGeral,
                        {{u"idProjetoAtividade"_s, u'I', u"CODPROJATIVIDADE"_s},
                         {u"identificador"_s, u'I', u"IDENTIFICADOR"_s},
                         {u"nome"_s, u'S', u"NOME"_s}});
            cds.gravar();
        });
    }
};

} // namespace

std::unique_ptr<Gerador> InfoRemessa() { return std::make_unique<GInfoRemessa>(); }
std::unique_ptr<Gerador> Orgao() { return std::make_unique<GOrgao>(); }
std::unique_ptr<Gerador> Unidade() { return std::make_unique<GUnidade>(); }
std::unique_ptr<Gerador> Funcao() { return std::make_unique<GFuncao>(); }
std::unique_ptr<Gerador> SubFuncao() { return std::make_unique<GSubFuncao>(); }
std::unique_ptr<Gerador> Programa() { return std::make_unique<GPrograma>(); }
std::unique_ptr<Gerador> ProjAtiv() { return std::make_unique<GProjAtiv>(); }

} // namespace duduv::geradores
