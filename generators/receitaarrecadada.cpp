/*
 * Builds the collected-revenue file for the months up to the run's bimester. Collections are
 * summed per sheet and month, rolled up by account prefix, and each reported account at each level
 * gives a row of twelve monthly values in cents. Rows merge into one record per 16-character
 * account key in a sorted map, and later rows overwrite a month's value. For an entity of type
 * "1", the deduction list's accounts then take, month by month, the negated sum of the deduction
 * entries on their matching sheets. Deduction entries without a deduction sheet are logged, and
 * the records are appended in key order.
 */
#include "receitaarrecadada.h"

#include "db/sqlvalor.h"
#include "engine/valores.h"
#include "somasreceita.h"

#include <QMap>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {

using namespace somasreceita;

// PorMes holds twelve Decimals indexed by month minus one.
constexpr int kMeses = 12;
using PorMes = SomasPorPrefixo<kMeses>::Valores;

// colunaDoMes(3) gives "MES03". elementosDaReceita reads the same names, so both must agree.
QString colunaDoMes(int mes) {
    return u"MES"_s + QString::number(mes).rightJustified(2, u'0');
}

// A row of a level statement: its account, what it reports and whether it is reported.
struct LinhaDoNivel {
    // A code without value sorts before any other in OrdemDoMes. The key and the record use an
    // empty code in its place.
    std::optional<QString> codigo; // CODCONTARECEITA
    // chave is the code formatted by Ret to 16 characters and keys the record. contaContabil and
    // caracteristica come from the account.
    QString chave, contaContabil, caracteristica;
    PorMes valores;
};

// Rows of a level come ordered by their columns, as the statement's DISTINCT gives them:
// of two rows with one key, the later sets the month.
struct OrdemDoMes {
    int mes;
    // Within one month, rows are written in this order and each write replaces the key's month, so
    // the row that sorts last wins. Example: two rows of one key with equal code, accounting
    // account and characteristic, and March values 10.00 and 25.00, leave 25.00 in MES03.
    bool operator()(const LinhaDoNivel* a, const LinhaDoNivel* b) const {
        if (a->codigo.has_value() != b->codigo.has_value())
            return !a->codigo.has_value(); // NULL first
        if (a->codigo) {
            // Trailing blanks are ignored, so codes that differ only in trailing spaces tie and
            // fall through to the next columns.
            const int c = QString::compare(semBrancosFinais(*a->codigo), semBrancosFinais(*b->codigo));
            if (c != 0)
                return c < 0;
        }
        if (a->contaContabil != b->contaContabil)
            return a->contaContabil < b->contaContabil;
        if (a->caracteristica != b->caracteristica)
            return a->caracteristica < b->caracteristica;
        return a->valores[mes - 1] < b->valores[mes - 1];
    }
};

// The record of a key, appended by the first row that names it.
QHash<QString, QString> novoRegistro(const Contexto& c, const QString& contaContabil, const QString& codigo,
                                     const QString& caracteristica) {
    // Only the identifying columns are set here. Each month column is added when a row or a
    // deduction writes it.
    return {{u"CODORGAO"_s, c.OrgaoReceita},
            {u"CODUNDORCAMENTARIA"_s, c.UnidadeReceita},
            {u"BALCO_TCE"_s, contaContabil},
            {u"CODCONTARECEITA"_s, codigo},
            {u"CARACTERISTICA"_s, caracteristica}};
}

// The collections of the entity's sheets by month, the excluded codes left out.
SomasPorPrefixo<kMeses> arrecadado(TDM& dm, const QString& entidade, int meses) {
    // Sheets missing from this map are dropped after summing, because they have no code to roll
    // up.
    const QHash<qint64, CodigoDaFicha> fichas = codigosDasFichas(dm, entidade);
    std::map<qint64, PorMes> porFicha;
    for (Consulta q = dm.consultar(
             u"SELECT RECEIT.FICHA, EXTRACT(MONTH FROM RECEIT.DTLAN) AS MES, SUM(RECEIT.VAREC) AS VALOR "
             u"FROM RECEIT INNER JOIN RECDIS ON RECDIS.FICHA = RECEIT.FICHA WHERE (RECDIS.EMPRESA = "_s +
             sql::inteiro(entidade) + u") AND (EXTRACT(MONTH FROM RECEIT.DTLAN) <= "_s + sql::inteiro(meses) +
             u") GROUP BY 1, 2"_s);
         !q.fim(); q.proximo())
        porFicha[q.inteiro(u"FICHA")][q.inteiro(u"MES") - 1] += q.decimal(u"VALOR");
    SomasPorPrefixo<kMeses> somas;
    // std::map yields the sheets in ascending order, so the sums are built in the same order on
    // every run.
    for (const auto& [ficha, valores] : porFicha) {
        const auto it = fichas.constFind(ficha);
        if (it != fichas.cend())
            somas.somar(it->codigo, it->origem, valores);
    }
    return somas;
}

// The deduction entries by the sheet of their deduction budget, by month.
std::map<qint64, PorMes> deducoesPorFicha(TDM& dm, const QString& entidade, int meses) {
    // Entries are grouped by FICHADEDUZ, the deduction sheet, and filtered by that sheet's entity.
    // Entries with zero VAREC are left out.
    std::map<qint64, PorMes> porFicha;
    for (Consulta q = dm.consultar(
             u"SELECT A.FICHADEDUZ AS FICHA, EXTRACT(MONTH FROM A.DTLAN) AS MES, SUM(A.VAREC) AS VALOR "
             u"FROM RECEIT A INNER JOIN RECDIS R ON R.FICHA = A.FICHADEDUZ WHERE (A.VAREC <> 0) AND "
             u"(R.EMPRESA = "_s +
             sql::inteiro(entidade) + u") AND (EXTRACT(MONTH FROM A.DTLAN) <= "_s + sql::inteiro(meses) +
             u") GROUP BY 1, 2"_s);
         !q.fim(); q.proximo())
        porFicha[q.inteiro(u"FICHA")][q.inteiro(u"MES") - 1] += q.decimal(u"VALOR");
    return porFicha;
}

bool preencherReceita(TdmGerador& g, Cds& cds) {
    const Contexto& c = g.ctx;
    TDM& dm = g.dm();
    // Bim "3" gives 6 months. Anything that converts to 0 is raised to 1, and "7" gives 14,
    // lowered to 12.
    const int meses = std::clamp(static_cast<int>(sql::inteiro(c.Bim).toInt()) * 2, 1, kMeses);
    const QString entidade = c.Entidade;

    const bool tipo1 = dm.consultar(u"SELECT CGC AS CODUNDGESTORA, TIPO FROM TABEMPRESA WHERE EMPRESA =  "_s +
                                    sql::inteiro(entidade))
                           .texto(u"TIPO")
                           .trimmed() == u"1"_s;
    // Read before anything else: without it the file cannot be made.
    const std::vector<Deducao> lista = tipo1 ? listaDeDeducoes(g, true) : std::vector<Deducao>();

    const std::vector<Conta> contas = contasReportadas(dm);
    const SomasPorPrefixo<kMeses> somas = arrecadado(dm, entidade, meses);

    // The rows of each level, those a synthetic account without analytic accounts below
    // leaves out already dropped (the check does not change from month to month).
    std::array<std::vector<LinhaDoNivel>, kNiveis> niveis;
    // Caches SINTETICA_COM_FILHOS per level and code, keyed like "03|code", so each synthetic
    // account is checked once even when several accounts share it.
    QHash<QString, bool> comFilhas;
    for (const Conta& conta : contas) {
        LinhaDoNivel l;
        l.codigo = conta.codigoDoNivel();
        const QString codigo = l.codigo.value_or(QString());
        if (g.RETORNA_TIPO_RECEITA(codigo) == u"S"_s) {
            const QString nivel = QString::number(conta.nivel).rightJustified(2, u'0');
            const QString pergunta = nivel + u'|' + codigo;
            auto it = comFilhas.constFind(pergunta);
            if (it == comFilhas.cend())
                it = comFilhas.insert(pergunta, g.SINTETICA_COM_FILHOS(codigo, nivel));
            if (!*it)
                continue;
        }
        l.chave = Ret(u"I", codigo, 16);
        l.contaContabil = conta.contaContabil();
        l.caracteristica = conta.caracteristica();
        l.valores = somas.daConta(conta);
        // Converted to cents before sorting, so OrdemDoMes compares the values that will be
        // written.
        for (Decimal& v : l.valores)
            v = doubleEmCentavos(v);
        // conta.nivel indexes niveis directly and must lie between 1 and kNiveis.
        niveis[conta.nivel - 1].push_back(std::move(l));
        if (g.ctx.cancelar)
            return false;
    }

    // Deduction accounts: the sheets whose budget rows match each one's prefix.
    std::vector<QList<qint64>> fichasDaDeducao;
    std::map<qint64, PorMes> deducoes;
    if (tipo1) {
        FichasDeDeducao fichas;
        fichas.carregar(dm);
        deducoes = deducoesPorFicha(dm, entidade, meses);
        for (const Deducao& d : lista) {
            QList<qint64> casam;
            for (const auto& [ficha, valores] : deducoes)
                if (fichas.corresponde(ficha, QStringView(d.codigo).left(d.digitos)))
                    casam << ficha;
            fichasDaDeducao.push_back(casam);
        }
    }

    // QMap keeps the records sorted by key, and that is the order in which they are appended at
    // the end.
    QMap<QString, QHash<QString, QString>> registros; // by idContaReceitaOrcamentaria
    for (int mes = 1; mes <= meses; ++mes) {
        const QString coluna = colunaDoMes(mes);
        // Levels are written in array order, level 1 first, so a key reached from several levels
        // keeps the month of the highest one.
        for (const auto& linhas : niveis) {
            std::vector<const LinhaDoNivel*> ordem;
            for (const LinhaDoNivel& l : linhas)
                ordem.push_back(&l);
            // Re-sorted each month, because the last tie-breaker is that month's value.
            std::stable_sort(ordem.begin(), ordem.end(), OrdemDoMes{mes});
            for (const LinhaDoNivel* l : ordem) {
                auto it = registros.find(l->chave);
                if (it == registros.end())
                    it = registros.insert(l->chave, novoRegistro(c, l->contaContabil, l->codigo.value_or(QString()),
                                                                  l->caracteristica));
                (*it)[coluna] = valor(l->valores[mes - 1]);
                if (g.ctx.cancelar)
                    return false;
            }
        }
        // The deduction's sums replace the month of an account the levels reported.
        for (std::size_t i = 0; i < lista.size(); ++i) {
            const Deducao& d = lista[i];
            Decimal soma;
            for (qint64 ficha : fichasDaDeducao[i])
                soma -= deducoes.at(ficha)[mes - 1];
            const QString chave = Ret(u"I", d.codigo, 16);
            auto it = registros.find(chave);
            if (it == registros.end())
                it = registros.insert(chave, novoRegistro(c, kContaDeducao, d.codigo, u"105"_s));
            (*it)[coluna] = valor(doubleEmCentavos(soma));
            if (g.ctx.cancelar)
                return false;
        }
    }

    // Deduction entries without the sheet of their deduction, of every entity.
    for (Consulta q = dm.consultar(
             u"SELECT A.* FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA WHERE     (B.CODRE LIKE "
             u"'95%') AND (EXTRACT(MONTH FROM A.DTLAN)<= "_s +
             sql::texto(c.Mes2) + u") "_s + u"AND (A.FICHADEDUZ IS NULL)"_s);
         !q.fim(); q.proximo())
        g.LOG(u"E",
              u"Lançamento da Receita de Dedução com Problema, Nº Lanc. "_s + q.texto(u"NLANC") +
                  u", sem informação de Retenção da Ficha de Receita!!!"_s,
              u"Entre no Módulo Contas, clique no botão \"Receitas/Lançamento\" e efetue o acerto."_s);

    for (auto it = registros.cbegin(); it != registros.cend(); ++it) {
        g.acrescentar(cds, Receita(), Linha(g, *it, cds));
        if (g.ctx.cancelar)
            return false;
    }
    return true;
}

// kRealizada[m - 1] is the element of month m and reads colunaDoMes(m).
const QString kRealizada[kMeses] = {u"realizadaJaneiro"_s, u"realizadaFevereiro"_s, u"realizadaMarco"_s,
                                    u"realizadaAbril"_s,   u"realizadaMaio"_s,      u"realizadaJunho"_s,
                                    u"realizadaJulho"_s,   u"realizadaAgosto"_s,    u"realizadaSetembro"_s,
                                    u"realizadaOutubro"_s, u"realizadaNovembro"_s,  u"realizadaDezembro"_s};

QList<Elemento> elementosDaReceita() {
    QList<Elemento> e = {
        {u"idOrgao"_s, 2, u'I', 2, u"CODORGAO"},
        {u"idUnidadeOrcamentaria"_s, 4, u'S', 4, u"CODUNDORCAMENTARIA"},
        {u"contaContabil"_s, 17, u'I', 17, u"BALCO_TCE"},
        {u"idContaReceitaOrcamentaria"_s, 20, u'I', 16, u"CODCONTARECEITA"},
        {u"idCredor"_s, 14, u'S', 14, constante(QString())},
    };
    // A month without value is "0.00".
    for (int m = 1; m <= kMeses; ++m)
        e.append({kRealizada[m - 1], 15, u'V', 2, colunaDoMes(m)});
    e.append({u"caracteristicaPeculiar"_s, 3, u'I', 3, u"CARACTERISTICA"});
    return e;
}

const Definicao kReceita{
    .gerador = u"Receita"_s,
    .arquivo = u"Receita.xml"_s,
    .conjunto = u"Receita"_s,
    .elementos = elementosDaReceita(),
    .chave = {u"idOrgao"_s, u"idUnidadeOrcamentaria"_s, u"contaContabil"_s, u"idContaReceitaOrcamentaria"_s,
              u"idCredor"_s},
    // Only accounts with some month collected are written; the registry counts them all.
    .escrita = {.registrosEscritos =
                    [](const LinhaCds& l) {
                        // A record counts when at least one of the twelve monthly fields reads
                        // other than "0.00".
                        return std::any_of(std::begin(kRealizada), std::end(kRealizada),
                                           [&](const QString& mes) { return l.texto(mes) != u"0.00"_s; });
                    }},
    .preencher = preencherReceita,
};

} // namespace

const Definicao& Receita() {
    return kReceita;
}

} // namespace duduv::geradores
