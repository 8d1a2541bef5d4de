// Expense execution balance: "BalanceteDespesa.xml".
#include "balancetedespesa.h"

#include "comum.h"
#include "db/sqlvalor.h"
#include "engine/valores.h"

#include <QHash>
#include <optional>

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace balancetedespesa {

// Element source names of the summed columns, in the order of the sum indices. valoresDaLinha
// pairs kNomes[i] with somas[i], and each name must match a source in kBalanceteDespesa.
const std::array<QString, kSomas> kNomes = {
    u"cSuplRedDotacao"_s,    u"cSuplSupeFinanceiro"_s, u"cSuplExcArrecadacao"_s, u"cSuplOpeCredito"_s,
    u"cEspRedDotacao"_s,     u"cEspSupeFinanceiro"_s,  u"cEspExcArrecadacao"_s,  u"cEspOpeCredito"_s,
    u"cExtraordinario"_s,    u"redDotOrcamentaria"_s,  u"suplRecVinculado"_s,    u"redRecVinculado"_s,
    u"valorEmpenhado"_s,     u"valorLiquidado"_s,      u"valorPago"_s};

namespace {

using Somas = std::array<Decimal, kSomas>;



// The period of the reference for a date column: its two months (any year), or the days
// from dtini to dtfim, the last one whole.
QString noPeriodo(const Contexto& c, const QString& coluna) {
    // dtini and dtfim go through dataDoPeriodo, so an unreadable period date raises Erro while the
    // query is being built.
    if (fechamento(c.Bim))
        return u"("_s + coluna + u" >= "_s + sql::data(dataDoPeriodo(c.dtini)) + u" AND "_s + coluna +
               u" "_s + sql::ateODia(dataDoPeriodo(c.dtfim)) + u")"_s;
    return u"EXTRACT(MONTH FROM "_s + coluna + u") IN ("_s + sql::texto(c.Mes1) + u","_s + sql::texto(c.Mes2) +
           u")"_s;
}

QString doExercicio(const QString& coluna) {
    return u"EXTRACT(YEAR FROM "_s + coluna + u") = "_s + kExercicio;
}

// Up to the end of the reference: its last day, or its last month (any year).
QString ateOFim(const Contexto& c, const QString& coluna) {
    if (fechamento(c.Bim))
        return coluna + u" "_s + sql::ateODia(dataDoPeriodo(c.dtfim));
    return u"EXTRACT(MONTH FROM "_s + coluna + u") <= "_s + sql::texto(c.Mes2);
}

// The allocations of the entity alone, when the lines are filtered.
QString daEntidade(const std::optional<qint64>& entidade, const QString& alias) {
    // No entity gives an empty condition. Otherwise the text starts with " AND ", so it must
    // follow a WHERE clause that already has a condition.
    if (!entidade)
        return {};
    return u" AND "_s + alias + u".EMPRESA = "_s + sql::inteiro(*entidade);
}

// The same code that the lines query puts in place of a null VINCULO_TCE. Link codes from
// lerVinculos and CODRECVINCULADO therefore agree, and sum keys meet the lines.
const QString kCodigoPadrao = u"001000000"_s;

// The budget lines: allocations with a dotation, or with none and a change up to the end of
// the reference, grouped by entity, unit, programme, classification and the audit court's
// resource code.
QString comandoDasLinhas(const Contexto& c, const std::optional<qint64>& entidade) {
    // CODRUBRICA joins category through breakdown and appends nine zeros. CRONOGRAMA is the summed
    // dotation cast to two places and divided by 12, and it feeds both monthly columns.
    return u"SELECT A.EMPRESA, B.CGC, A.PODER, A.ORGAO, A.UNIDADE, A.FUNCAO, A.SUBFUNCAO, A.PROGRAMA, "
           u"A.PROJATIV, A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, A.DESDOBRO, "
           u"COALESCE(C.VINCULO_TCE, '001000000') AS CODRECVINCULADO, "
           u"A.ORGAO||A.UNIDADE AS CODUNDORCAMENTARIA, "
           u"A.CATEGORIA||A.GRUPO||A.MODALIDADE||A.ELEMENTO||A.DESDOBRO||'000000000' AS CODRUBRICA, "
           u"SUM(A.DOTAC) AS DOTACAOINICIAL, CAST(SUM(A.DOTAC) AS NUMERIC(14,2)) / 12 AS CRONOGRAMA "
           u"FROM DESDIS A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
           u"INNER JOIN VINCODIGO C ON C.VINGRUPO = A.VINGRUPO AND C.VINCODIGO = A.VINCODIGO "
           u"WHERE A.EXTRA = 'N' AND (A.DOTAC > 0 OR (A.DOTAC = 0 AND EXISTS (SELECT K.FICHA FROM DESALD K "
           u"WHERE K.FICHA = A.FICHA AND "_s +
           ateOFim(c, u"K.DTLAN"_s) + u")))"_s + daEntidade(entidade, u"A"_s) + agruparAte(17);
}

// What a summed row needs of its allocation.
struct Ficha {
    std::optional<QString> partes; // entity to breakdown; none when one of them is null
    std::optional<QString> codigo; // the allocation's resource code; none without its link
    bool orcamentaria = false;     // EXTRA 'N'
    // Trimmed kind of credit; none when the column is null, which somarAlteracoes treats as
    // ordinary.
    std::optional<QString> credito;
    // None when DOTAC is null; somarAlteracoes then counts no supplementary change and, outside
    // closing, no extraordinary one either.
    std::optional<Decimal> dotacao;
};

// Thirteen columns naming a line, in one fixed order. The order is used both to select them in
// lerFichas and to build keys, so keys from the lines query and from allocations match.
const QStringList kPartes = {u"EMPRESA"_s,  u"PODER"_s,    u"ORGAO"_s,      u"UNIDADE"_s, u"FUNCAO"_s,
                             u"SUBFUNCAO"_s, u"PROGRAMA"_s, u"PROJATIV"_s,   u"CATEGORIA"_s, u"GRUPO"_s,
                             u"MODALIDADE"_s, u"ELEMENTO"_s, u"DESDOBRO"_s};

// The parts a summed row is matched on, as the database compares them. A null part matches
// nothing.
std::optional<QString> partesDe(const Consulta& q) {
    QStringList partes;
    for (const QString& p : kPartes) {
        if (q.nulo(p))
            return std::nullopt;
        partes << semBrancosFinais(q.texto(p));
    }
    // The 0x1f separator keeps adjacent parts apart, so parts "1","23" and "12","3" give different
    // keys.
    return partes.join(QChar(0x1f));
}

QString chave(const QString& partes, const QString& codigo) {
    return partes + QChar(0x1f) + semBrancosFinais(codigo);
}

// The group is taken as read and only the code goes through semBrancosFinais. The same function
// keys both lerVinculos and the commitment lookups, so they agree.
QString chaveDoVinculo(const Consulta& q) {
    return q.texto(u"VINGRUPO") + u'|' + semBrancosFinais(q.texto(u"VINCODIGO"));
}

// Gathers one run's data in a fixed order. Links come first, then allocations, which look up
// links. Then come change and execution sums keyed by line parts and resource code. Last is the
// lines query, where each line picks up its sums by the same key. The context is held by reference
// and must outlive the object.
class Calculo {
public:
    Calculo(TDM& dm, const Contexto& c, const std::optional<qint64>& entidade)
        : m_dm(dm), m_c(c), m_entidade(entidade) {}

    std::vector<LinhaDespesa> linhas() {
        lerVinculos();
        lerFichas();
        somarAlteracoes();
        // Committed amounts are limited to the year only outside closing, while liquidated and
        // paid amounts always are.
        somarExecucao(u"SUM(A.VADEM)"_s, u"DESPES A "_s,
                      noPeriodo(m_c, u"A.DATAE"_s) +
                          (fechamento(m_c.Bim) ? QString() : u" AND "_s + doExercicio(u"A.DATAE"_s)) + u" AND "_s +
                          kSemRD,
                      Empenhado);
        somarExecucao(u"SUM(H.VADEM)"_s, u"VIEWLIQ H INNER JOIN DESPES A ON A.PKEMP = H.PKEMP "_s,
                      noPeriodo(m_c, u"H.DATAE"_s) + u" AND "_s + doExercicio(u"H.DATAE"_s), Liquidado);
        somarExecucao(u"SUM(H.VALOR)"_s, u"RATEIO_PAGAMENTO H INNER JOIN DESPES A ON A.PKEMP = H.PKEMP "_s,
                      noPeriodo(m_c, u"H.DTLAN"_s) + u" AND "_s + doExercicio(u"H.DTLAN"_s), Pago);

        std::vector<LinhaDespesa> linhas;
        for (Consulta q = m_dm.consultar(comandoDasLinhas(m_c, m_entidade)); !q.fim(); q.proximo()) {
            LinhaDespesa l;
            l.EMPRESA = q.texto(u"EMPRESA");
            // The organ code is the entity number, not the ORGAO column.
            l.CodOrgao = l.EMPRESA;
            l.CodUndOrcamentaria = q.texto(u"CODUNDORCAMENTARIA");
            l.CodFuncao = q.texto(u"FUNCAO");
            l.CodSubFuncao = q.texto(u"SUBFUNCAO");
            l.CodPrograma = q.texto(u"PROGRAMA");
            l.CodProjAtividade = q.texto(u"PROJATIV");
            l.CodRubrica = q.texto(u"CODRUBRICA");
            l.CodRecVinculado = q.texto(u"CODRECVINCULADO");
            l.dotacaoInicial = q.decimal(u"DOTACAOINICIAL");
            l.cronograma = q.decimal(u"CRONOGRAMA");
            // A line with a null part, or without sums under its key, keeps the default somas of
            // LinhaDespesa.
            if (const std::optional<QString> partes = partesDe(q)) {
                const auto it = m_somas.constFind(chave(*partes, l.CodRecVinculado));
                if (it != m_somas.cend())
                    l.somas = *it;
            }
            linhas.push_back(std::move(l));
        }
        return linhas;
    }

private:
    // Maps group|code to the audit court's resource code, using kCodigoPadrao for a null
    // VINCULO_TCE, so a link whose court code is null still counts as found.
    void lerVinculos() {
        for (Consulta q = m_dm.consultar(u"SELECT VINGRUPO, VINCODIGO, VINCULO_TCE FROM VINCODIGO"_s); !q.fim();
             q.proximo())
            m_vinculos.insert(chaveDoVinculo(q),
                              q.nulo(u"VINCULO_TCE") ? kCodigoPadrao : q.texto(u"VINCULO_TCE"));
    }

    void lerFichas() {
        // With an entity filter only that entity's allocations are loaded, so changes and
        // execution of other allocations find no Ficha and are skipped.
        const QString onde = m_entidade ? u" WHERE Y.EMPRESA = "_s + sql::inteiro(*m_entidade) : QString();
        for (Consulta q = m_dm.consultar(u"SELECT Y.FICHA, "_s + u"Y."_s + kPartes.join(u", Y."_s) +
                                         u", Y.EXTRA, Y.CREDITO, Y.DOTAC, Y.VINGRUPO, Y.VINCODIGO FROM DESDIS Y"_s +
                                         onde);
             !q.fim(); q.proximo()) {
            Ficha f;
            f.partes = partesDe(q);
            const auto vinculo = m_vinculos.constFind(chaveDoVinculo(q));
            // A code is recorded only when both link columns are non-null and the link is known.
            // Without it the allocation's changes are skipped, though its execution sums still
            // count.
            if (!q.nulo(u"VINGRUPO") && !q.nulo(u"VINCODIGO") && vinculo != m_vinculos.cend())
                f.codigo = *vinculo;
            f.orcamentaria = semBrancosFinais(q.texto(u"EXTRA")) == u"N"_s;
            if (!q.nulo(u"CREDITO"))
                f.credito = semBrancosFinais(q.texto(u"CREDITO"));
            if (!q.nulo(u"DOTAC"))
                f.dotacao = q.decimal(u"DOTAC");
            // FICHA is the key; a repeated FICHA keeps the last row read.
            m_fichas.insert(q.inteiro(u"FICHA"), f);
        }
    }

    // operator[] creates the entry the first time a key is met, so each key gets its Somas on its
    // first change or execution sum.
    Somas& somasDe(const QString& partes, const QString& codigo) { return m_somas[chave(partes, codigo)]; }

    // The period's changes of every allocation, by funding kind, raising and lowering apart.
    void somarAlteracoes() {
        const bool fech = fechamento(m_c.Bim);
        // AUMENTO sums the positive changes and REDUCAO the negative ones, per allocation and IE.
        // REDUCAO is therefore zero or less and is subtracted below to count as a positive amount.
        const QString comando =
            u"SELECT Z.FICHA, Z.IE, SUM(CASE WHEN Z.VALOR > 0 THEN Z.VALOR END) AS AUMENTO, "
            u"SUM(CASE WHEN Z.VALOR < 0 THEN Z.VALOR END) AS REDUCAO FROM DESALD Z "
            u"INNER JOIN DESDIS Y ON Y.FICHA = Z.FICHA WHERE "_s +
            noPeriodo(m_c, u"Z.DTLAN"_s) + daEntidade(m_entidade, u"Y"_s) + agruparAte(2);
        for (Consulta q = m_dm.consultar(comando); !q.fim(); q.proximo()) {
            const auto ficha = m_fichas.constFind(q.inteiro(u"FICHA"));
            // Changes of allocations that were not loaded, that have a null part, or that have no
            // resource code are left out.
            if (ficha == m_fichas.cend() || !ficha->partes || !ficha->codigo)
                continue;
            const Ficha& f = *ficha;
            const Decimal aumento = q.decimal(u"AUMENTO");
            const Decimal reducao = q.decimal(u"REDUCAO"); // negative
            const Decimal total = aumento + reducao;
            const std::optional<qint64> ie =
                q.nulo(u"IE") ? std::nullopt : std::optional<qint64>(q.inteiro(u"IE"));
            const bool especial = f.credito == u"ES"_s;
            // A credit of kind EX counts as extraordinary in closing; otherwise it counts only
            // when the allocation's dotation is zero.
            const bool extraordinario = f.credito == u"EX"_s && (fech || (f.dotacao && f.dotacao->zero()));
            // An empty kind of credit is an ordinary one.
            const bool ordinario = !f.credito || f.credito->isEmpty() || f.credito == u"OR"_s;
            // A change that a special or extraordinary column counts is not supplementary too.
            const bool suplementar = f.dotacao && !f.dotacao->zero() && !especial && !extraordinario;
            // IE is optional, and a null IE equals none of 1 to 5. Such a change reaches only the
            // extraordinary and linked-resource sums.
            const bool superavit = ie == 3 || ie == 5;

            Somas& s = somasDe(*f.partes, *f.codigo);
            // With IE 1, a raise goes to the ordinary or special reduction-funded column, and the
            // reduction is counted whatever the credit kind.
            if (ie == 1) {
                if (ordinario)
                    s[SuplRedDotacao] += aumento;
                if (especial)
                    s[EspRedDotacao] += aumento;
                s[RedDotOrcamentaria] -= reducao;
            }
            // Example: credit OR, dotation 1000, IE 2, raise 500 and reduction -200 give
            // SuplExcArrecadacao += 300, the net total. With IE 1 instead, they give
            // SuplRedDotacao += 500 and RedDotOrcamentaria += 200.
            if (suplementar) {
                if (superavit)
                    s[SuplSupeFinanceiro] += total;
                if (ie == 2)
                    s[SuplExcArrecadacao] += total;
                if (ie == 4)
                    s[SuplOpeCredito] += total;
            }
            if (especial) {
                if (superavit)
                    s[EspSupeFinanceiro] += total;
                if (ie == 2)
                    s[EspExcArrecadacao] += total;
                if (ie == 4)
                    s[EspOpeCredito] += total;
            }
            if (extraordinario)
                s[Extraordinario] += total;
            // Codes starting with 0010, the default code included, add nothing to the
            // linked-resource columns. Others add the raise, and the reduction as a positive
            // amount.
            if (semBrancosFinais(f.codigo->left(4)) != u"0010"_s) {
                s[SuplRecVinculado] += aumento;
                s[RedRecVinculado] -= reducao;
            }
        }
    }

    // One execution sum over the commitments of budget allocations (a carried-over
    // commitment's movements of this year stay out of the year's lines), per allocation and
    // the commitment's own resource link.
    void somarExecucao(const QString& soma, const QString& origem, const QString& condicoes, Soma coluna) {
        // origem must end with a space, since INNER JOIN follows it directly. Y.EXTRA = 'N' keeps
        // only budget allocations, and condicoes is joined after AND.
        const QString comando = u"SELECT A.FICHA, A.VINGRUPO, A.VINCODIGO, "_s + soma + u" AS VALOR FROM "_s +
                                origem + u"INNER JOIN DESDIS Y ON Y.FICHA = A.FICHA WHERE Y.EXTRA = 'N'"_s +
                                daEntidade(m_entidade, u"Y"_s) + u" AND "_s + condicoes + agruparAte(3);
        for (Consulta q = m_dm.consultar(comando); !q.fim(); q.proximo()) {
            const auto ficha = m_fichas.constFind(q.inteiro(u"FICHA"));
            // Unlike in somarAlteracoes, the allocation's own resource code is not needed; only
            // the commitment's link must be non-null and known.
            if (ficha == m_fichas.cend() || !ficha->partes || q.nulo(u"VINGRUPO") || q.nulo(u"VINCODIGO"))
                continue;
            const auto vinculo = m_vinculos.constFind(chaveDoVinculo(q));
            if (vinculo == m_vinculos.cend())
                continue;
            // The key combines the allocation's parts with the code of the commitment's link, not
            // the allocation's.
            somasDe(*ficha->partes, *vinculo)[coluna] += q.decimal(u"VALOR");
        }
    }

    TDM& m_dm;
    const Contexto& m_c;
    std::optional<qint64> m_entidade;
    QHash<QString, QString> m_vinculos; // group|code -> the audit court's resource code
    QHash<qint64, Ficha> m_fichas;
    QHash<QString, Somas> m_somas; // line key -> sums
};

} // namespace

std::vector<LinhaDespesa> calcular(TDM& dm, const Contexto& ctx, bool filtrar) {
    std::optional<qint64> entidade;
    if (filtrar) {
        // An empty Entidade becomes "0", and 0 leaves the lines unfiltered.
        const qint64 e = sql::inteiro(ctx.Entidade.trimmed().isEmpty() ? u"0"_s : ctx.Entidade.trimmed()).toLongLong();
        if (e != 0) // entity 0 is every entity
            entidade = e;
    }
    return Calculo(dm, ctx, entidade).linhas();
}

} // namespace balancetedespesa

namespace {

namespace bd = balancetedespesa;

QHash<QString, QString> valoresDaLinha(const bd::LinhaDespesa& l) {
    // Amounts are written with a comma, the notation that Ret's V kind reads first through
    // lerValor.
    auto texto = [](const Decimal& d) { return d.texto(-1, u','); };
    QHash<QString, QString> v{
        {u"CodOrgao"_s, l.CodOrgao},
        {u"CodUndOrcamentaria"_s, l.CodUndOrcamentaria},
        {u"CodFuncao"_s, l.CodFuncao},
        {u"CodSubFuncao"_s, l.CodSubFuncao},
        {u"CodPrograma"_s, l.CodPrograma},
        {u"CodProjAtividade"_s, l.CodProjAtividade},
        {u"CodRubrica"_s, l.CodRubrica},
        {u"CodRecVinculado"_s, l.CodRecVinculado},
        {u"dotacaoInicial"_s, texto(l.dotacaoInicial)},
        {u"cronoDesenMensal1"_s, texto(l.cronograma)},
        {u"cronoDesenMensal2"_s, texto(l.cronograma)},
        {u"atualizacaoMonetaria"_s, u"0"_s},
        {u"ValorLimitadoLRF"_s, u"0"_s},
        {u"ValorRecLRF"_s, u"0"_s},
        {u"ValorPrevLRF"_s, u"0"_s},
    };
    // Adds the summed columns under the names in kNomes, by the same index.
    for (int i = 0; i < bd::kSomas; ++i)
        v.insert(bd::kNomes[i], texto(l.somas[i]));
    return v;
}

bool preencherBalanceteDespesa(TdmGerador& g, Cds& cds) {
    const Contexto& c = g.ctx;
    // FiltraEntidade is consulted only when Bim is 07 or 08; any other Bim always filters by
    // entity.
    const bool filtrar = c.Bim == u"07"_s || c.Bim == u"08"_s ? c.FiltraEntidade : true;
    for (const bd::LinhaDespesa& l : bd::calcular(g.dm(), c, filtrar)) {
        const QHash<QString, QString> valores = valoresDaLinha(l);
        g.acrescentar(cds, BalanceteDespesa(), Linha(g, valores, cds));
        // Cancellation is checked after each appended line; returning false leaves the lines
        // already added in cds.
        if (c.cancelar)
            return false;
    }
    return true;
}

// idUnidadeOrcamentaria is computed from CodUndOrcamentaria through unidadeOrcamentaria, so
// "000012" gives "0012". The two QDD elements are the constant "0.00", and chave lists eight of
// the elements.
const Definicao kBalanceteDespesa{
    .gerador = u"BalanceteDespesa"_s,
    .arquivo = u"BalanceteDespesa.xml"_s,
    .conjunto = u"BalanceteDespesa"_s,
    .elementos =
        {
            {u"idOrgao"_s, 2, u'I', 2, u"CodOrgao"},
            {u"idUnidadeOrcamentaria"_s, 4, kComoEsta, 4,
             [](const Linha& l) { return unidadeOrcamentaria(l[u"CodUndOrcamentaria"]); }},
            {u"idFuncao"_s, 2, u'S', 2, u"CodFuncao"},
            {u"idSubFuncao"_s, 3, u'S', 3, u"CodSubFuncao"},
            {u"idPrograma"_s, 4, u'S', 4, u"CodPrograma"},
            {u"idProjetoAtividade"_s, 4, u'S', 4, u"CodProjAtividade"},
            {u"idRubricaDespesa"_s, 17, u'S', 16, u"CodRubrica"},
            {u"idRecursoVinculado"_s, 9, u'S', 9, u"CodRecVinculado"},
            {u"dotacaoInicial"_s, 15, u'V', 2, u"dotacaoInicial"},
            {u"atualizacaoMonetaria"_s, 15, u'V', 2, u"atualizacaoMonetaria"},
            {u"creditoSuplementarReducaoDotacao"_s, 15, u'V', 2, u"cSuplRedDotacao"},
            {u"creditoSuplementarSuperavitFinanceiro"_s, 15, u'V', 2, u"cSuplSupeFinanceiro"},
            {u"creditoSuplementarExcessoArrecadacao"_s, 15, u'V', 2, u"cSuplExcArrecadacao"},
            {u"creditoSuplementarOperacaoCredito"_s, 15, u'V', 2, u"cSuplOpeCredito"},
            {u"creditoEspecialReducaoDotacao"_s, 15, u'V', 2, u"cEspRedDotacao"},
            {u"creditoEspecialSuperavitFinanceiro"_s, 15, u'V', 2, u"cEspSupeFinanceiro"},
            {u"creditoEspecialExcessoArrecadacao"_s, 15, u'V', 2, u"cEspExcArrecadacao"},
            {u"creditoEspecialOperacaoCredito"_s, 15, u'V', 2, u"cEspOpeCredito"},
            {u"creditoExtraordinario"_s, 15, u'V', 2, u"cExtraordinario"},
            {u"reducaoDotacaoOrcamentaria"_s, 15, u'V', 2, u"redDotOrcamentaria"},
            {u"suplementaRecursoVinculado"_s, 15, u'V', 2, u"suplRecVinculado"},
            {u"reducaoRecursoVinculado"_s, 15, u'V', 2, u"redRecVinculado"},
            {u"cronogramaDesenvolvimentoMensal1"_s, 15, u'V', 2, u"cronoDesenMensal1"},
            {u"cronogramaDesenvolvimentoMensal2"_s, 15, u'V', 2, u"cronoDesenMensal2"},
            {u"valorEmpenhado"_s, 15, u'V', 2, u"valorEmpenhado"},
            {u"valorLiquidado"_s, 15, u'V', 2, u"valorLiquidado"},
            {u"valorPago"_s, 15, u'V', 2, u"valorPago"},
            {u"valorLimitadoLrf"_s, 15, u'V', 2, u"ValorLimitadoLRF"},
            {u"valorRecomposicaoDotacaoLrf"_s, 15, u'V', 2, u"ValorRecLRF"},
            {u"valorPrevistoRealizadoTerminoExercicioLrf"_s, 15, u'V', 2, u"ValorPrevLRF"},
            {u"aumentoMovimentoOrcamentoQdd"_s, 15, kComoEsta, 15, constante(u"0.00"_s)},
            {u"reducaoMovimentoOrcamentoQdd"_s, 15, kComoEsta, 15, constante(u"0.00"_s)},
        },
    .chave = {u"idOrgao"_s, u"idUnidadeOrcamentaria"_s, u"idFuncao"_s, u"idSubFuncao"_s, u"idPrograma"_s,
              u"idProjetoAtividade"_s, u"idRubricaDespesa"_s, u"idRecursoVinculado"_s},
    .preencher = preencherBalanceteDespesa,
};

} // namespace

// Returns the single static definition, so every caller gets the same object.
const Definicao& BalanceteDespesa() {
    return kBalanceteDespesa;
}

} // namespace duduv::geradores
