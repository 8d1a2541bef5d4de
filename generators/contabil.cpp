#include "contabil.h"

#include "db/sqlvalor.h"
#include "engine/diario.h"
#include "engine/valores.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {


// Codes compare in the database without their trailing blanks.
QString chave(const QString& codigo) {
    qsizetype n = codigo.size();
    while (n > 0 && codigo[n - 1] == u' ')
        --n;
    return codigo.left(n);
}

} // namespace

// =======================================================================================
// Trial balance

namespace balancete {

std::vector<Passe> passes(const QString& bim) {
    if (fechamento(bim))
        return {{u"1"_s, 33}, {u"2"_s, 34}};
    return {{u"1"_s, 30}};
}

QString clausulaEvento(const QString& bim, const QString& alias) {
    if (bim != u"06"_s && bim != u"07"_s)
        return {};
    return u"OR ("_s + alias + u".EVENTO IN ('8.13-22', '8.13-23', '8.13-24')) "_s;
}

namespace {

constexpr int kNiveis = 11;

// The conditions of the three pairs of sums of a pass, on the journal alias Z.
struct Condicoes {
    QString anterior, movimento, atual;
};

Condicoes condicoes(const Contexto& c, const Passe& p, const QString& evento) {
    Condicoes r;
    const QString limite = sql::inteiro(p.limite);
    if (fechamento(c.Bim)) {
        const QDate inicio = dataDoPeriodo(c.dtini);
        const QDate fim = dataDoPeriodo(c.dtfim);
        r.anterior = u"Z.IE <= 1"_s;
        r.movimento = u"Z.DATAE >= "_s + sql::data(inicio) + u" AND Z.DATAE "_s + sql::ateODia(fim) +
                      u" AND ((Z.IE > 1 AND Z.IE <= "_s + limite + u") "_s + evento + u")"_s;
        r.atual = u"Z.DATAE "_s + sql::ateODia(fim) + u" AND (Z.IE <= "_s + limite + u" "_s + evento + u")"_s;
        return r;
    }
    const QString mes1 = sql::inteiro(c.Mes1);
    const QString mes2 = sql::inteiro(c.Mes2);
    // The first bimester opens with the opening entries, whatever their date.
    r.anterior = c.Mes1 == u"01"_s ? u"Z.IE <= 1"_s
                                   : u"Z.IE <= "_s + limite + u" AND EXTRACT(MONTH FROM Z.DATAE) < "_s + mes1;
    r.movimento = u"EXTRACT(MONTH FROM Z.DATAE) IN ("_s + mes1 + u", "_s + mes2 +
                  u") AND ((Z.IE > 1 AND Z.IE <= "_s + limite + u") "_s + evento + u")"_s;
    r.atual =
        u"EXTRACT(MONTH FROM Z.DATAE) <= "_s + mes2 + u" AND (Z.IE <= "_s + limite + u" "_s + evento + u")"_s;
    return r;
}

// The six sums of an account, with and without the event clause where the pass has one.
enum Soma { SaldoAntD, SaldoAntC, MovD, MovC, AtualD, AtualC, MovDEv, MovCEv, AtualDEv, AtualCEv, kSomas };
using Somas = std::array<Decimal, kSomas>;

const QString kNomeSoma[kSomas] = {u"SALDOANTCONTADEVEDORA"_s,   u"SALDOANTCONTACREDORA"_s,
                                   u"MOVCONTADEVEDORA"_s,        u"MOVCONTACREDORA"_s,
                                   u"SALDOATUALCONTADEVEDORA"_s, u"SALDOATUALCONTACREDORA"_s,
                                   u"MOVDEVEDORA_EVENTO"_s,      u"MOVCREDORA_EVENTO"_s,
                                   u"ATUALDEVEDORA_EVENTO"_s,    u"ATUALCREDORA_EVENTO"_s};

QString colunasDeNivel(const QString& alias) {
    QStringList n;
    for (int i = 1; i <= kNiveis; ++i)
        n << alias + u".N"_s + QString::number(i);
    return n.join(u", "_s);
}

// One pass over the period's journal, summed by account in the database: the cost grows
// with the journal once, not once per reported account. Each summed account comes with
// its level codes, so that the sums can be rolled up to every account above it.
QString comandoDoDiario(const Contexto& c, const Passe& p, bool comEvento) {
    const Condicoes sem = condicoes(c, p, QString());
    const Condicoes com = comEvento ? condicoes(c, p, clausulaEvento(c.Bim)) : sem;
    auto soma = [](const QString& condicao, const QString& coluna, Soma s) {
        return u"SUM(CASE WHEN "_s + condicao + u" THEN Z."_s + coluna + u" END) AS "_s + kNomeSoma[s];
    };
    QStringList somas = {soma(sem.anterior, u"DEBIT"_s, SaldoAntD), soma(sem.anterior, u"CREDI"_s, SaldoAntC),
                         soma(sem.movimento, u"DEBIT"_s, MovD),     soma(sem.movimento, u"CREDI"_s, MovC),
                         soma(sem.atual, u"DEBIT"_s, AtualD),       soma(sem.atual, u"CREDI"_s, AtualC)};
    if (comEvento)
        somas << soma(com.movimento, u"DEBIT"_s, MovDEv) << soma(com.movimento, u"CREDI"_s, MovCEv)
              << soma(com.atual, u"DEBIT"_s, AtualDEv) << soma(com.atual, u"CREDI"_s, AtualCEv);
    QStringList nomes;
    for (int s = 0; s < (comEvento ? kSomas : MovDEv); ++s)
        nomes << u"S."_s + kNomeSoma[s];
    // Lines that no sum can take are left out: the movement lies inside the closing balance.
    // The group key is an expression so that Firebird sorts the lines instead of walking an
    // index on BALCO in order, which reads the journal at random (several times slower).
    const QString entidade =
        c.Bim == u"08"_s ? QString() : u"Z.UG = "_s + sql::inteiro(c.Entidade) + u" AND "_s;
    return u"SELECT "_s + colunasDeNivel(u"Y"_s) + u", "_s + nomes.join(u", "_s) +
           u" FROM (SELECT Z.BALCO || '' AS BALCO, "_s + somas.join(u", "_s) +
           u" FROM CONDIA_TCE Z WHERE "_s + entidade + u"(("_s + sem.anterior + u") OR ("_s + com.atual +
           u")) GROUP BY 1) S INNER JOIN CONPLA_TCE Y ON Y.BALCO = S.BALCO"_s;
}

// The reported accounts: the level at which each is selected, as the account queries
// select them, and the level number they report.
QString comandoDoPlano() {
    QString numero = u"CASE"_s;
    QStringList selecionada, niveis;
    for (int i = 1; i <= 10; ++i)
        numero += u" WHEN A.BALCO = A.N"_s + QString::number(i) + u" THEN '"_s + QString::number(i) + u"'"_s;
    numero += u" ELSE '10' END AS NUMNIVELCONTA"_s;
    for (int i = 1; i <= kNiveis; ++i) {
        const QString n = u"A.N"_s + QString::number(i);
        const QString condicao =
            i == 1 ? u"A.BALCO = A.N1"_s
                   : u"A.BALCO = "_s + n + u" AND "_s + n + u" <> A.N"_s + QString::number(i - 1);
        selecionada << u"("_s + condicao + u")"_s;
        niveis << u"CASE WHEN "_s + condicao + u" THEN 1 ELSE 0 END AS NIVEL"_s + QString::number(i);
    }
    return u"SELECT A.BALCO AS CODCONTABALANCETE, A.TITCO AS DESCRICAO, A.TIPO AS TIPONIVELCONTA, "
           u"A.IDENTIFICADOR_SUP_FINAN, A.GRUPO AS SISTEMACONTABIL, "_s +
           numero + u", "_s + niveis.join(u", "_s) + u", "_s + colunasDeNivel(u"A"_s) +
           u" FROM CONPLA_TCE A WHERE "_s + selecionada.join(u" OR "_s) + u" ORDER BY 1"_s;
}

// A row of the account queries as their UNION compares rows, to drop repeated ones.
QString identidade(const LinhaConta& l) {
    QStringList partes = {chave(l.CODCONTABALANCETE),       chave(l.DESCRICAO),       chave(l.TIPONIVELCONTA),
                          chave(l.IDENTIFICADOR_SUP_FINAN), chave(l.SISTEMACONTABIL), l.NUMNIVELCONTA};
    for (const Decimal* d : {&l.SALDOANTCONTADEVEDORA, &l.SALDOANTCONTACREDORA, &l.MOVCONTADEVEDORA,
                             &l.MOVCONTACREDORA, &l.SALDOATUALCONTADEVEDORA, &l.SALDOATUALCONTACREDORA})
        partes << d->texto();
    return partes.join(QChar(0x1f));
}

} // namespace

Contas calcular(TDM& dm, const Contexto& ctx, const Passe& passe) {
    const bool comEvento = !clausulaEvento(ctx.Bim).isEmpty();
    Contas contas;
    contas.comando = comandoDoDiario(ctx, passe, comEvento);

    // Sums by the code of every level of the summed accounts.
    std::array<QHash<QString, Somas>, kNiveis> porNivel;
    {
        Consulta diario = dm.consultar(contas.comando);
        const QStringList campos = diario.campos(); // the level codes, then the sums
        const int somas = comEvento ? kSomas : MovDEv;
        for (diario.primeiro(); !diario.fim(); diario.proximo()) {
            Somas s;
            for (int i = 0; i < somas; ++i)
                s[i] = diario.decimal(campos.at(kNiveis + i));
            if (!comEvento)
                for (int i = MovDEv; i < kSomas; ++i)
                    s[i] = s[i - MovDEv + MovD];
            for (int n = 0; n < kNiveis; ++n) {
                const QVariant codigo = diario.valor(campos.at(n));
                if (codigo.isNull())
                    continue;
                Somas& total = porNivel[n][chave(Consulta::textoDe(codigo))];
                for (int i = 0; i < kSomas; ++i)
                    total[i] += s[i];
            }
        }
    }

    Consulta plano = dm.consultar(comandoDoPlano());
    QSet<QString> vistas1a9, vistas10e11;
    for (plano.primeiro(); !plano.fim(); plano.proximo()) {
        for (int n = 1; n <= kNiveis; ++n) {
            if (plano.inteiro(u"NIVEL"_s + QString::number(n)) != 1)
                continue;
            const bool ate9 = n <= 9;
            LinhaConta l;
            l.CODCONTABALANCETE = plano.texto(u"CODCONTABALANCETE");
            l.DESCRICAO = plano.texto(u"DESCRICAO");
            l.TIPONIVELCONTA = plano.texto(u"TIPONIVELCONTA");
            l.IDENTIFICADOR_SUP_FINAN = plano.texto(u"IDENTIFICADOR_SUP_FINAN");
            l.SISTEMACONTABIL = plano.texto(u"SISTEMACONTABIL");
            // The CASE of the statement gives a CHAR(2); the level is its number alone.
            l.NUMNIVELCONTA = chave(plano.texto(u"NUMNIVELCONTA"));
            const auto& somas = porNivel[n - 1];
            const auto it = somas.constFind(chave(plano.texto(u"N"_s + QString::number(n))));
            if (it != somas.cend()) {
                const Somas& s = *it;
                // Only the level 1 to 9 accounts take the event clause.
                l.SALDOANTCONTADEVEDORA = s[SaldoAntD];
                l.SALDOANTCONTACREDORA = s[SaldoAntC];
                l.MOVCONTADEVEDORA = s[ate9 ? MovDEv : MovD];
                l.MOVCONTACREDORA = s[ate9 ? MovCEv : MovC];
                l.SALDOATUALCONTADEVEDORA = s[ate9 ? AtualDEv : AtualD];
                l.SALDOATUALCONTACREDORA = s[ate9 ? AtualCEv : AtualC];
            }
            // Each account query is a UNION: a row repeated in it comes once.
            QSet<QString>& vistas = ate9 ? vistas1a9 : vistas10e11;
            const QString id = identidade(l);
            if (vistas.contains(id))
                continue;
            vistas.insert(id);
            (ate9 ? contas.niveis1a9 : contas.niveis10e11).push_back(std::move(l));
        }
    }
    auto porConta = [](const LinhaConta& a, const LinhaConta& b) {
        return a.CODCONTABALANCETE < b.CODCONTABALANCETE;
    };
    std::stable_sort(contas.niveis1a9.begin(), contas.niveis1a9.end(), porConta);
    std::stable_sort(contas.niveis10e11.begin(), contas.niveis10e11.end(), porConta);
    return contas;
}

} // namespace balancete

namespace {

QString valor(const Decimal& d) {
    return Ret(u"V", d.texto(-1, u','), 2);
}

// A pair netted to one side: the debit side when debit minus credit is not negative.
std::pair<Decimal, Decimal> liquido(const Decimal& debito, const Decimal& credito) {
    const Decimal d = debito - credito;
    if (d.negativo())
        return {Decimal(), -d};
    return {d, Decimal()};
}

// The raw values of a reported account, named as the layout reads them; nothing when the
// account has nothing to report.
std::optional<QHash<QString, QString>> valoresDaConta(const balancete::Passe& passe,
                                                      const balancete::LinhaConta& l, bool niveis10e11) {
    const std::array<const Decimal*, 6> somas = {&l.SALDOANTCONTADEVEDORA,   &l.SALDOANTCONTACREDORA,
                                                 &l.MOVCONTADEVEDORA,        &l.MOVCONTACREDORA,
                                                 &l.SALDOATUALCONTADEVEDORA, &l.SALDOATUALCONTACREDORA};
    if (std::all_of(somas.begin(), somas.end(), [](const Decimal* d) { return d->zero(); }))
        return std::nullopt;
    const auto [anteriorD, anteriorC] = liquido(l.SALDOANTCONTADEVEDORA, l.SALDOANTCONTACREDORA);
    const auto [atualD, atualC] = liquido(l.SALDOATUALCONTADEVEDORA, l.SALDOATUALCONTACREDORA);
    const std::array<const Decimal*, 4> liquidos = {&anteriorD, &anteriorC, &atualD, &atualC};
    bool manter = std::any_of(liquidos.begin(), liquidos.end(),
                              [](const Decimal* d) { return valor(*d) != u"0.00"_s; });
    // Balances that net to nothing still report an account with closing sums (levels 1
    // to 9) or with movement in the period (levels 10 and 11).
    if (!manter)
        manter = niveis10e11 ? !l.MOVCONTADEVEDORA.zero() || !l.MOVCONTACREDORA.zero()
                             : !l.SALDOATUALCONTADEVEDORA.zero() || !l.SALDOATUALCONTACREDORA.zero();
    if (!manter)
        return std::nullopt;
    auto texto = [](const Decimal& d) { return d.texto(-1, u','); };
    return QHash<QString, QString>{
        {u"CODCONTABALANCETE"_s, l.CODCONTABALANCETE},
        {u"SALDOANTERIORDEVEDOR"_s, texto(anteriorD)},
        {u"SALDOANTERIORCREDOR"_s, texto(anteriorC)},
        {u"MOVCONTADEVEDORA"_s, texto(l.MOVCONTADEVEDORA)},
        {u"MOVCONTACREDORA"_s, texto(l.MOVCONTACREDORA)},
        {u"SALDOATUALDEVEDOR"_s, texto(atualD)},
        {u"SALDOATUALCREDOR"_s, texto(atualC)},
        {u"DESCRICAO"_s, l.DESCRICAO},
        {u"ESCRITURACAO"_s, chave(l.TIPONIVELCONTA) == u"S"_s ? u"N"_s : u"S"_s},
        {u"IDENTIFICADOR_SUP_FINAN"_s, l.IDENTIFICADOR_SUP_FINAN},
        {u"NUMNIVELCONTA"_s, l.NUMNIVELCONTA},
        {u"SISTEMACONTABIL"_s, l.SISTEMACONTABIL},
        {u"TIPOBALANCETE"_s, passe.tipoBalancete},
    };
}

// Developer aid: the statement of the pass, replacing the previous one.
void despejar(const QString& comando) {
    QDir().mkpath(TdmGerador::pastaDump());
    QFile f(TdmGerador::pastaDump() + u"BALAC_VERIFICACAO_TO.txt"_s);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(comando.toUtf8());
}

bool preencherBalancete(TdmGerador& g, Cds& cds) {
    const Contexto& c = g.ctx;
    Aguarde aguarde(g.pessoa(), u"Aguarde\rPode Demorar!"_s);
    std::vector<QHash<QString, QString>> contas;
    for (const balancete::Passe& passe : balancete::passes(c.Bim)) {
        const balancete::Contas calculadas = balancete::calcular(g.dm(), c, passe);
        if (g.modoDesign)
            despejar(calculadas.comando);
        for (const auto* linhas : {&calculadas.niveis1a9, &calculadas.niveis10e11}) {
            const bool niveis10e11 = linhas == &calculadas.niveis10e11;
            for (const balancete::LinhaConta& l : *linhas) {
                if (auto valores = valoresDaConta(passe, l, niveis10e11))
                    contas.push_back(std::move(*valores));
                if (c.cancelar)
                    return false;
            }
        }
    }
    // By account as written; the two balance types of one account keep the order of the passes.
    auto contaEscrita = [](const QHash<QString, QString>& v) {
        return Ret(u"S", v[u"CODCONTABALANCETE"_s], 17);
    };
    std::stable_sort(contas.begin(), contas.end(),
                     [&](const auto& a, const auto& b) { return contaEscrita(a) < contaEscrita(b); });
    for (const QHash<QString, QString>& valores : contas)
        g.acrescentar(cds, BalanceteVerificacao(), Linha(g, valores, cds));
    return true;
}

const Definicao kBalanceteVerificacao{
    .gerador = u"BalanceteVerificacao"_s,
    .arquivo = u"BalanceteVerificacao.xml"_s,
    .conjunto = u"BalanceteVerificacao"_s,
    .elementos =
        {
            {u"idOrgao"_s, 2, u'I', 2, [](const Linha& l) { return l.ctx().OrgaoReceita; }},
            {u"idUnidadeOrcamentaria"_s, 4, u'S', 4, [](const Linha& l) { return l.ctx().UnidadeReceita; }},
            {u"contaContabil"_s, 17, u'S', 17, u"CODCONTABALANCETE"},
            {u"saldoAnteriorContaDevedora"_s, 15, u'V', 2, u"SALDOANTERIORDEVEDOR"},
            {u"saldoAnteriorContaCredora"_s, 15, u'V', 2, u"SALDOANTERIORCREDOR"},
            {u"movimentoContaDevedora"_s, 15, u'V', 2, u"MOVCONTADEVEDORA"},
            {u"movimentoContaCredora"_s, 15, u'V', 2, u"MOVCONTACREDORA"},
            {u"saldoAtualContaDevedora"_s, 15, u'V', 2, u"SALDOATUALDEVEDOR"},
            {u"saldoAtualContaCredora"_s, 15, u'V', 2, u"SALDOATUALCREDOR"},
            {u"descricao"_s, 255, u'S', 255, u"DESCRICAO"},
            {u"escrituracao"_s, 1, u'S', 1, u"ESCRITURACAO"},
            // Only accounts that take entries have it; "X" is written "P".
            {u"indicadorSuperavitFinanceiro"_s, 1, kComoEsta, 1,
             [](const Linha& l) {
                 if (l[u"ESCRITURACAO"] != u"S"_s)
                     return QString();
                 const QString superavit = Ret(u"S", l[u"IDENTIFICADOR_SUP_FINAN"], 1);
                 return superavit == u"X"_s ? u"P"_s : superavit;
             }},
            {u"numeroNivelConta"_s, 2, u'S', 2, u"NUMNIVELCONTA"},
            {u"sistemaContabil"_s, 1, u'S', 1, u"SISTEMACONTABIL"},
            {u"tipoBalancete"_s, 1, u'S', 1, u"TIPOBALANCETE"},
        },
    .chave = {u"idOrgao"_s, u"idUnidadeOrcamentaria"_s, u"contaContabil"_s, u"tipoBalancete"_s},
    .preencher = preencherBalancete,
};

// =======================================================================================
// Accounting movements

QString comandoDoMovimento(const Contexto& c) {
    const QString limite = c.Bim == u"07"_s ? u"34"_s : u"30"_s;
    const QString evento = c.Bim == u"06"_s ? balancete::clausulaEvento(c.Bim, u"A"_s) : QString();
    const QString periodo = c.Bim == u"07"_s
                                ? u"WHERE A.DATAE >= "_s + sql::data(dataDoPeriodo(c.dtini)) +
                                      u" AND A.DATAE "_s + sql::ateODia(dataDoPeriodo(c.dtfim)) + u" "_s
                                : u"WHERE EXTRACT(MONTH FROM A.DATAE) IN ("_s + sql::inteiro(c.Mes1) +
                                      u", "_s + sql::inteiro(c.Mes2) + u") "_s;
    // Only the run's entity's lines are read (every entity's for entity 0), rather than all of
    // them to keep the entity's afterwards.
    const QString codigo = c.Entidade.trimmed().isEmpty() ? u"0"_s : sql::inteiro(c.Entidade);
    const QString entidade = codigo == u"0"_s ? QString() : u"AND A.UG = "_s + codigo + u" "_s;
    auto select = [&](const QString& identificador, const QString& coluna) {
        return u"SELECT A.UG AS EMPRESA, A.SEQUENCIA AS NUMEROREGISTRO, A.SEQ_SAGRES AS "
               u"NUMEROLANCAMENTO, A.BALCO AS "
               u"CONTACONTABIL, '"_s +
               identificador + u"' AS IDENTIFICADOR, A.DATAE AS DATALANCAMENTO, A."_s + coluna +
               u" AS VALOR, A.DISCRI AS HISTORICO FROM CONDIA_TCE A INNER JOIN TABEMPRESA E ON E.EMPRESA = A.UG "_s +
               periodo + entidade + u"AND CAST(A."_s + coluna +
               u" AS NUMERIC(14,2)) <> 0 AND ((A.IE > 1) AND (A.IE <= "_s + limite + u") "_s + evento +
               u") AND (NOT A.BALCO IS NULL) "_s;
    };
    // By entry number; inside an entry by line, debit before credit. UNION ALL: the sides
    // differ in IDENTIFICADOR and each gives a line (its key) at most once, the join being on
    // the entities' key, so there is nothing for UNION's duplicate removal to drop.
    return select(u"D"_s, u"DEBIT"_s) + u"UNION ALL "_s + select(u"C"_s, u"CREDI"_s) +
           u"ORDER BY 3, 2, 5 DESC"_s;
}

// Gives the period's journal lines their entry numbers. Lifting the entity's journal lock,
// clearing, numbering and putting the lock back are one transaction: a failure anywhere
// leaves the database, the lock included, as it was before the call.
//
// The lines are walked in order of type, date, event and key (null event and key as 0); a
// line starts an entry when one of them differs from the previous line's, and each entry
// draws the sequence's next value. The walk runs in the database, one statement for the
// whole period, instead of every line being read here and written back by its key.
void numerar(TdmGerador& g) {
    const Contexto& c = g.ctx;
    TDM& dm = g.dm();
    const QDate inicio = dataDoPeriodo(c.dtini);
    const QDate fim = dataDoPeriodo(c.dtfim);
    Aguarde aguarde(g.pessoa(), u"Aguarde\rPreparando Movimento..."_s);
    dm.emTransacao([&] {
        semTravaDoDiario(dm, c.Entidade, [&] {
            // The numbers of every entity's lines of the period (for "07", of the closing
            // entries) are drawn again; lines without a number are left alone, rewriting them
            // would change nothing.
            const QString periodo =
                u"(A.DATAE >= "_s + sql::data(inicio) + u" AND A.DATAE "_s + sql::ateODia(fim) + u") "_s;
            dm.executar(u"update CONDIA_TCE A set A.SEQ_SAGRES = Null  WHERE "_s +
                        (c.Bim == u"07"_s ? u"(A.IE = 33 or A.IE = 34) "_s : periodo) +
                        u"AND A.SEQ_SAGRES IS NOT NULL"_s);
            const QString salvando = u"Aguarde\rSalvando Registros..."_s;
            aguarde.mostrar(salvando, 0, 0);
            // The period's lines with an account of the chart and no number. EXISTS rather
            // than a join, so a chart that repeats an account gives its lines once.
            const Consulta numeradas = dm.consultar(
                u"EXECUTE BLOCK RETURNS (LINHAS INTEGER) AS "
                u"DECLARE K TYPE OF COLUMN CONDIA_TCE.SEQUENCIA; "
                u"DECLARE T CHAR(1); DECLARE PT CHAR(1); "
                u"DECLARE D TYPE OF COLUMN CONDIA_TCE.DATAE; DECLARE PD TYPE OF COLUMN CONDIA_TCE.DATAE; "
                u"DECLARE E TYPE OF COLUMN CONDIA_TCE.EVENTO; DECLARE PE TYPE OF COLUMN CONDIA_TCE.EVENTO; "
                u"DECLARE C TYPE OF COLUMN CONDIA_TCE.CHAVE; DECLARE PC TYPE OF COLUMN CONDIA_TCE.CHAVE; "
                u"DECLARE N INTEGER; "
                u"BEGIN "
                u"LINHAS = 0; "
                u"FOR SELECT A.SEQUENCIA, "
                u"CASE WHEN A.IE < 4 THEN '1' WHEN A.IE >= 4 AND A.IE < 32 THEN '2' WHEN A.IE >= 32 THEN '3' "
                u"ELSE '0' END, A.DATAE, COALESCE(A.EVENTO, 0), COALESCE(A.CHAVE, 0) "
                u"FROM CONDIA_TCE A WHERE "_s +
                periodo +
                u"AND (NOT A.BALCO IS NULL) AND (A.SEQ_SAGRES IS NULL) "
                u"AND EXISTS (SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = A.BALCO) "
                u"ORDER BY 2, 3, 4, 5 INTO K, T, D, E, C DO "
                u"BEGIN "
                u"IF (LINHAS = 0 OR T IS DISTINCT FROM PT OR D IS DISTINCT FROM PD OR E IS DISTINCT FROM PE "
                u"OR C IS DISTINCT FROM PC) THEN "
                u"N = CAST(GEN_ID(GEN_CONPLA_SAGRES_ID, 1) AS INTEGER); "
                u"UPDATE CONDIA_TCE SET SEQ_SAGRES = :N WHERE SEQUENCIA = :K; "
                u"PT = T; PD = D; PE = E; PC = C; "
                u"LINHAS = LINHAS + 1; "
                u"END "
                u"SUSPEND; "
                u"END"_s);
            const int linhas = static_cast<int>(numeradas.inteiro(u"LINHAS"));
            aguarde.mostrar(salvando, linhas, linhas);
        });
    });
}

const Definicao kMovimentoContabil{
    .gerador = u"MovimentoContabil"_s,
    .arquivo = u"MovimentoContabil.xml"_s,
    .conjunto = u"MovimentoContabil"_s,
    .elementos =
        {
            {u"numeroRegistro"_s, 13, u'I', 13, u"NUMEROREGISTRO"},
            {u"numeroLancamento"_s, 13, u'I', 13, u"NUMEROLANCAMENTO"},
            {u"contaContabil"_s, 17, u'S', 17, u"CONTACONTABIL"},
            {u"identificador"_s, 1, u'S', 1, u"IDENTIFICADOR"},
            {u"dataLancamento"_s, 10, u'D', 10, u"DATALANCAMENTO"},
            {u"valor"_s, 20, u'V', 15, u"VALOR"},
            {u"historico"_s, 255, u'S', 255, u"HISTORICO"},
        },
    .chave = {u"numeroRegistro"_s, u"identificador"_s},
    .comando =
        [](const Contexto& c) {
            return Comando{comandoDoMovimento(c), false};
        },
    .preparar = numerar,
};

} // namespace

const Definicao& BalanceteVerificacao() {
    return kBalanceteVerificacao;
}
const Definicao& MovimentoContabil() {
    return kMovimentoContabil;
}

} // namespace duduv::geradores
