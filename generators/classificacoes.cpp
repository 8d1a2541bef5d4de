#include "classificacoes.h"

#include "comum.h"
#include "db/sqlvalor.h"
#include "engine/valores.h"
#include "receitas.h"

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {

QString cnpjDaEntidade(const Contexto& c) {
    return u"(SELECT E.CGC FROM TABEMPRESA E WHERE E.EMPRESA = "_s + sql::inteiro(c.Entidade) + u")"_s;
}

// ---------------------------------------------------------------------------------------

// The court's links of the exercise and one fixed synthetic link, written even when the
// year has none.
const Definicao kRecursoVinculado{
    .gerador = u"RecursoVinculado"_s,
    .arquivo = u"RecursoVinculado.xml"_s,
    .conjunto = u"RecursoVinculado"_s,
    .elementos =
        {
            {u"idRecursoVinculado"_s, 9, u'I', 9, u"CODRECVINCULADO"},
            {u"nome"_s, 100, u'S', 100, u"NOME"},
            {u"finalidade"_s, 255, u'S', 255, u"FINALIDADE"},
            {u"tipo"_s, 1, u'I', 1, u"TIPO"},
        },
    .chave = {u"idRecursoVinculado"_s},
    .comando =
        [](const Contexto& c) {
            return Comando{
                u"SELECT DISTINCT "_s + cnpjDaEntidade(c) + u" AS CODUNDGESTORA, "_s + kExercicio +
                    u" AS EXERCICIO, A.VINCULO_TCE AS CODRECVINCULADO, A.DESCRICAO AS NOME, A.FINALIDADE, "
                    u"SUBSTRING(A.TIPO FROM 1 FOR 1) AS TIPO FROM VELTA_VINCULO A WHERE A.ANO = "_s +
                    sql::inteiro(c.Ano) +
                    u" UNION SELECT (SELECT E.CGC FROM TABEMPRESA E WHERE E.EMPRESA = 10) AS CODUNDGESTORA, "
                    u"CADCLI.MEXER AS EXERCICIO, '000000000' AS CODRECVINCULADO, 'Fonte Sintética do TCE/TO' "
                    u"AS NOME, 'RECUROS AO MUNICPIO' AS FINALIDADE, '1'  AS TIPO FROM CADCLI"_s,
                false};
        },
    .verificar =
        [](const Linha& l) {
            const QString correcao = u"Clique no botão Cadatro de Vinculos e efetue o acerto."_s;
            if (l[u"FINALIDADE"].trimmed().isEmpty())
                l.LOG(u"I", u"Finalidade do Vinculo do DUD-UV ("_s + l[u"CODRECVINCULADO"] + u") vazio!!!"_s,
                      correcao);
            if (l[u"TIPO"].trimmed().isEmpty())
                l.LOG(u"E",
                      u"Tipo do Vinculo do DUD-UV ("_s + l[u"CODRECVINCULADO"] + u") não pode ser vazio!!!"_s,
                      correcao);
        },
};

// ---------------------------------------------------------------------------------------

const Definicao kRubricaDespesa{
    .gerador = u"RubricaDespesa"_s,
    .arquivo = u"RubricaDespesa.xml"_s,
    .conjunto = u"RubricaDespesa"_s,
    .elementos =
        {
            {u"idRubricaDespesa"_s, 17, u'I', 16, u"RUBRICA"},
            {u"nome"_s, 255, u'S', 255, u"NOME"},
            {u"tipoNivel"_s, 1, u'S', 1, u"TIPO_CAT"},
            // All groups zero give no level, written "0".
            {u"numeroNivel"_s, 2, u'I', 2,
             [](const Linha& l) { return TdmGerador::NIVEL_REUBRICA_DESPESA(l[u"CATECSUB"]); }},
        },
    .chave = {u"idRubricaDespesa"_s},
    .comando =
        [](const Contexto& c) {
            return Comando{u"SELECT   "_s + cnpjDaEntidade(c) +
                               u" AS UNIDADEGESTORA, REPLACE(C.CATECSUB,'.','') AS RUBRICA, C.CATECSUB, "
                               u"C.NOME, C.TIPO_CAT FROM TABCATEC_SUB C WHERE C.VALIDO = 'S'"_s,
                           false};
        },
};

// ---------------------------------------------------------------------------------------
// Revenue accounts: the database's accounts under their effective code, then the court's
// deduction accounts (codes beginning with 917) from its revenue table.

QString tipoDoCodigoEfetivo() {
    return u"(SELECT RECTAB.TIPO  FROM RECTAB WHERE ((RECTAB.VALIDO = 'S') AND (RECTAB.CODRE  = (case "_s +
           kCodigoEfetivo + u"end)))) AS TIPO "_s;
}

// The revenue account list that the synthetic-account check reads for the rest of the run:
// every reported account, 9999 and 95 included.
void recarregarListaDeContas(TdmGerador& g) {
    Consulta q = g.dm().consultar(u"SELECT DISTINCT  SUBSTRING((case "_s + kCodigoEfetivo +
                                        u" end) from 1 FOR 22) AS CODRE, "_s + tipoDoCodigoEfetivo() +
                                        u"FROM RECTAB A "_s + kJuntaOrigem + u"WHERE "_s + kContasReportadas);
    Cds& ver = g.cdsVer;
    const Layout layout = ver.layout();
    ver.removerFiltro();
    ver.recriar(layout);
    for (; !q.fim(); q.proximo()) {
        ver.acrescentar();
        ver.definir(u"CODRE", q.texto(u"CODRE"));
        ver.definir(u"TIPO", q.texto(u"TIPO"));
        ver.gravar();
    }
}

// The accounts of the file. Each one's name is the first valid account whose code begins
// with the same 22 characters: one scan of the chart per account when the statement looks
// it up, so it is looked up in nomesDasContas instead. The name depends on the code alone,
// so leaving it out of the DISTINCT keeps the rows and their order.
QString comandoDaContaReceita(const Contexto& c) {
    const QString e = sql::inteiro(c.Entidade);
    return u"SELECT DISTINCT (SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = "_s + e +
           u") AS EMPRESA, (SELECT CGC FROM TABEMPRESA WHERE EMPRESA =  "_s + e + u") AS CODUNDGESTORA, "_s +
           kExercicio + u" AS EXERCICIO, SUBSTRING((case "_s + kCodigoEfetivo +
           u" end) from 1 FOR 22)  AS CODRE, "_s + tipoDoCodigoEfetivo() + u"FROM RECTAB A "_s + kJuntaOrigem +
           u"WHERE "_s + kContasReportadas + u"AND "_s + sem9999e95(u"A.CODRE"_s);
}

// The first valid account's name per 22 first characters of its code, in the order a scan
// of the table meets them, as the lookup's FIRST 1 without ORDER BY takes it. Keys lose
// their trailing blanks, which the database's comparison ignores.
QHash<QString, QString> nomesDasContas(TDM& dm) {
    QHash<QString, QString> nomes;
    for (Consulta q = dm.consultar(u"SELECT SUBSTRING(RECTAB.CODRE FROM 1 FOR 22) AS CHAVE, RECTAB.NOMRE FROM "
                                   u"RECTAB WHERE RECTAB.VALIDO = 'S'"_s);
         !q.fim(); q.proximo()) {
        QString chave = q.texto(u"CHAVE");
        while (chave.endsWith(u' '))
            chave.chop(1);
        if (!nomes.contains(chave))
            nomes.insert(chave, q.texto(u"NOMRE"));
    }
    return nomes;
}

// The deduction-list row carries the four values of the record just written.
void acrescentarALista(Cds& lista, const Cds& registros) {
    const LinhaCds r(registros, registros.quantidade() - 1);
    lista.acrescentar();
    lista.definir(u"CODIGO", r.texto(u"idContaReceitaOrcamentaria"));
    lista.definir(u"DESCRICAO", r.texto(u"nome"));
    lista.definir(u"TIPO", r.texto(u"tipoNivel"));
    lista.definir(u"NIVEL", r.texto(u"numeroNivel"));
    lista.gravar();
}

// The elements of a row of the court's revenue table.
const Definicao kContaReceitaDaTabela{
    .gerador = u"ContaReceita"_s,
    .arquivo = u"ContaReceitaOrcamentaria.xml"_s,
    .conjunto = u"ContaReceita"_s,
    .elementos =
        {
            {u"idContaReceitaOrcamentaria"_s, 16, u'I', 16, u"CODIGO"},
            {u"nome"_s, 255, u'S', 255, u"DESCRICAO"},
            {u"tipoNivel"_s, 1, u'S', 1, u"TIPO"},
            {u"numeroNivel"_s, 2, u'I', 2, [](const Linha& l) { return ZerosEsquerda(l[u"NIVEL"], 2); }},
        },
    .chave = {u"idContaReceitaOrcamentaria"_s},
};

bool preencherContaReceita(TdmGerador& g, Cds& cds) {
    Cds lista(u"cdsContas9"_s, layoutListaDeducoes());
    lista.abrir();
    recarregarListaDeContas(g);

    const QHash<QString, QString> nomes = nomesDasContas(g.dm());
    g.SQL(comandoDaContaReceita(g.ctx), false);
    for (g.CdsGeral.primeiro(); !g.CdsGeral.fim(); g.CdsGeral.proximo()) {
        const Consulta& q = g.CdsGeral;
        QString codigo = q.texto(u"CODRE");
        while (codigo.endsWith(u' '))
            codigo.chop(1);
        // A null code matches no account.
        const QHash<QString, QString> valores = {
            {u"EMPRESA"_s, q.texto(u"EMPRESA")},       {u"CODUNDGESTORA"_s, q.texto(u"CODUNDGESTORA")},
            {u"EXERCICIO"_s, q.texto(u"EXERCICIO")},   {u"CODRE"_s, q.texto(u"CODRE")},
            {u"NOMRE"_s, q.nulo(u"CODRE") ? QString() : nomes.value(codigo)}, {u"TIPO"_s, q.texto(u"TIPO")}};
        g.acrescentar(cds, ContaReceita(), Linha(g, valores, cds));
        if (g.CdsGeral.texto(u"CODRE").startsWith(u'9'))
            acrescentarALista(lista, cds);
        if (g.ctx.cancelar)
            return false;
    }

    const Cds tabela = Cds::carregar(arquivoDaPastaTD(g, kTabelaReceitasTCE));
    for (qsizetype i = 0; i < tabela.quantidade(); ++i) {
        const LinhaCds t = tabela.linhaVisivel(i);
        if (!t.texto(u"CODIGO").startsWith(u"917"_s))
            continue;
        const QHash<QString, QString> valores = {{u"CODIGO"_s, t.texto(u"CODIGO")},
                                                 {u"DESCRICAO"_s, t.texto(u"DESCRICAO")},
                                                 {u"TIPO"_s, t.texto(u"TIPO")},
                                                 {u"NIVEL"_s, t.texto(u"NIVEL")}};
        g.acrescentar(cds, kContaReceitaDaTabela, Linha(g, valores, cds));
        acrescentarALista(lista, cds);
        if (g.ctx.cancelar)
            return false;
    }

    // Written aside and renamed: a failure leaves the previous list whole, and ends the run,
    // since the later revenue files would read a stale one.
    lista.salvar(arquivoDaPastaTD(g, kListaDeducoes));
    return true;
}

const Definicao kContaReceita{
    .gerador = u"ContaReceita"_s,
    .arquivo = u"ContaReceitaOrcamentaria.xml"_s,
    .conjunto = u"ContaReceita"_s,
    .elementos =
        {
            {u"idContaReceitaOrcamentaria"_s, 16, u'I', 16, u"CODRE"},
            {u"nome"_s, 255, u'S', 255, u"NOMRE"},
            {u"tipoNivel"_s, 1, u'S', 1, u"TIPO"},
            {u"numeroNivel"_s, 2, kComoEsta, 2,
             [](const Linha& l) { return TdmGerador::NIVEL_RECEITA(l[u"CODRE"]); }},
        },
    .chave = {u"idContaReceitaOrcamentaria"_s},
    .verificar =
        [](const Linha& l) {
            if (l[u"CODRE"].trimmed().isEmpty())
                l.LOG(u"E", u"Código da Receitas "_s + l[u"NOMRE"] + u" "_s + u"não pode ser vazio!!!"_s,
                      u"Acesse o Menu Parametros, Opção Receitas de Dedução e efetue o relacionamento."_s);
        },
    .preencher = preencherContaReceita,
};

} // namespace

const Definicao& RecursoVinculado() {
    return kRecursoVinculado;
}
const Definicao& RubricaDespesa() {
    return kRubricaDespesa;
}
const Definicao& ContaReceita() {
    return kContaReceita;
}

} // namespace duduv::geradores
