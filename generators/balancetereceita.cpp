/*
 * Builds the revenue execution balance from the revenue estimates, changes and collections of the
 * run's period. preencherBalanceteReceita reads the reported accounts and sums each source table
 * once into SomasPorPrefixo. It then gives every account its totals at its level, sorts each level
 * with antes and keeps the first nonzero row of each key in a map keyed by the padded account
 * code. For an entity whose TIPO is "1" it also reads the deduction sheets and adds their records,
 * or overwrites the values of records with the same key. The map is then appended in key order,
 * and each step checks ctx.cancelar and returns false when it is set.
 */
#include "balancetereceita.h"

#include "db/sqlvalor.h"
#include "engine/valores.h"
#include "somasreceita.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace duduv::geradores {
namespace {

using namespace somasreceita;

// Estimate, its changes, collected in the period, collected up to its end.
enum Soma { Orcado, Alteracoes, NoPeriodo, AteOFim, kSomas };
using Somas = SomasPorPrefixo<kSomas>::Valores;


// The period of the reference on a date column: the days from dtini to dtfim in the closing
// remittances, the months of dtini and dtfim in the bimesters (of any year: one database
// holds one exercise).
struct Periodo {
    QString noPeriodo, ateOFim; // with %1 for the column
};

// Closing remittances compare exact days; bimesters compare months only. A bimester of months 3
// and 4 gives noPeriodo "IN (3, 4)" and ateOFim "<= 4" on the column that each statement puts in
// place of %1.
Periodo periodo(const Contexto& c) {
    const QDate inicio = dataDoPeriodo(c.dtini);
    const QDate fim = dataDoPeriodo(c.dtfim);
    if (fechamento(c.Bim))
        return {u"(%1 >= "_s + sql::data(inicio) + u" AND %1 "_s + sql::ateODia(fim) + u")"_s,
                u"(%1 "_s + sql::ateODia(fim) + u")"_s};
    // When both dates fall in one month, the IN list names that month twice, which selects the
    // same rows.
    const QString m1 = sql::inteiro(inicio.month());
    const QString m2 = sql::inteiro(fim.month());
    return {u"(EXTRACT(MONTH FROM %1) IN ("_s + m1 + u", "_s + m2 + u"))"_s,
            u"(EXTRACT(MONTH FROM %1) <= "_s + m2 + u")"_s};
}

// One row of a level: what it reports and its four sums.
struct LinhaDoNivel {
    std::optional<QString> codigo; // CODCONTARECEITA
    QString chave, contaContabil, caracteristica, vinculo;
    Somas valores; // estimate, updated estimate, period, up to the end
};

// Rows of a level come ordered by their columns, as the statement's DISTINCT gives them:
// of two rows with one key, the first is written.
bool antes(const LinhaDoNivel& a, const LinhaDoNivel& b) {
    // The order is rows without a code first, then codes, then the three texts, then the sums.
    // With the stable sort, rows that are equal in every part keep the order in which the accounts
    // were read.
    if (a.codigo.has_value() != b.codigo.has_value())
        return !a.codigo.has_value(); // NULL first
    if (a.codigo) {
        // Codes are compared without their trailing blanks, so "1112  " and "1112" tie here and
        // the texts decide.
        const int c = QString::compare(semBrancosFinais(*a.codigo), semBrancosFinais(*b.codigo));
        if (c != 0)
            return c < 0;
    }
    const auto textos = [](const LinhaDoNivel& l) {
        return std::tie(l.contaContabil, l.caracteristica, l.vinculo);
    };
    if (textos(a) != textos(b))
        return textos(a) < textos(b);
    // The sums break the last ties, so two rows with one key but different values still get a
    // fixed order, and the first of them claims the record.
    return a.valores < b.valores;
}

// Rows and deduction accounts whose four sums are all zero are never written.
bool tudoZero(const Somas& s) {
    return std::all_of(s.begin(), s.end(), [](const Decimal& d) { return d.zero(); });
}

// The sums of the revenue accounts: estimates, changes and collections read once each.
SomasPorPrefixo<kSomas> somasDasContas(TDM& dm, const Contexto& c, const Periodo& p, QStringList& comandos) {
    // "08" sums every entity.
    const QString entidade = c.Bim == u"08"_s ? QString() : c.Entidade;
    // The filter ends in " AND ", so it must come before another condition. It is empty for "08"
    // or an empty entity, and the statement then starts directly with that next condition.
    const auto daEntidade = [&](const QString& coluna) {
        return entidade.isEmpty() ? QString() : u"("_s + coluna + u" = "_s + sql::inteiro(entidade) + u") AND "_s;
    };
    SomasPorPrefixo<kSomas> somas;

    // Estimates are summed per revenue code and its origin code. A NULL origin is passed as
    // nullopt, so such an account's sums are stored apart from those with an origin.
    QString comando = u"SELECT RECTAB.CODRE, RECTAB.CODRE_ORIGEM, SUM(RECORC.TOTOR) AS VALOR FROM RECORC "
                      u"INNER JOIN RECTAB ON RECTAB.CODRE = RECORC.CODRE WHERE "_s +
                      daEntidade(u"RECORC.EMPRESA"_s) + sem9000e95(u"RECTAB.CODRE"_s) + u" GROUP BY 1, 2"_s;
    comandos << comando;
    for (Consulta q = dm.consultar(comando); !q.fim(); q.proximo()) {
        Somas v;
        v[Orcado] = q.decimal(u"VALOR");
        somas.somar(q.texto(u"CODRE"), q.nulo(u"CODRE_ORIGEM") ? std::nullopt : std::optional(q.texto(u"CODRE_ORIGEM")),
                    v);
    }

    // Changes and collections by sheet, then by the sheet's account.
    std::map<qint64, Somas> porFicha;
    // Changes are counted up to the end of the period, by sheet, and only for the entity's sheets
    // when it filters.
    comando = u"SELECT RECALP.FICHA, SUM(RECALP.VALOR) AS VALOR FROM RECALP INNER JOIN RECDIS ON RECDIS.FICHA = "
              u"RECALP.FICHA WHERE "_s +
              daEntidade(u"RECDIS.EMPRESA"_s) + p.ateOFim.arg(u"RECALP.DTLAN"_s) + u" GROUP BY 1"_s;
    comandos << comando;
    // The sums add into the map entry, so a sheet that appears in both reads collects its changes
    // and its collections in one Somas.
    for (Consulta q = dm.consultar(comando); !q.fim(); q.proximo())
        porFicha[q.inteiro(u"FICHA")][Alteracoes] += q.decimal(u"VALOR");
    // One pass gives both collection sums: NO_PERIODO adds only the entries inside the period,
    // while ATE_O_FIM adds every entry that passes the WHERE up to the end.
    comando = u"SELECT RECEIT.FICHA, SUM(CASE WHEN "_s + p.noPeriodo.arg(u"RECEIT.DTLAN"_s) +
              u" THEN RECEIT.VAREC END) AS NO_PERIODO, SUM(RECEIT.VAREC) AS ATE_O_FIM FROM RECEIT INNER JOIN "
              u"RECDIS ON RECDIS.FICHA = RECEIT.FICHA WHERE "_s +
              daEntidade(u"RECDIS.EMPRESA"_s) + p.ateOFim.arg(u"RECEIT.DTLAN"_s) + u" GROUP BY 1"_s;
    comandos << comando;
    for (Consulta q = dm.consultar(comando); !q.fim(); q.proximo()) {
        Somas& s = porFicha[q.inteiro(u"FICHA")];
        s[NoPeriodo] += q.decimal(u"NO_PERIODO");
        s[AteOFim] += q.decimal(u"ATE_O_FIM");
    }
    // The sheets' codes are looked up once and then applied to every summed sheet.
    const QHash<qint64, CodigoDaFicha> fichas = codigosDasFichas(dm, entidade, &comandos);
    for (const auto& [ficha, valores] : porFicha) {
        const auto it = fichas.constFind(ficha);
        // A sheet with no entry in the code lookup adds nothing to any account.
        if (it != fichas.cend())
            somas.somar(it->codigo, it->origem, valores);
    }
    return somas;
}

// The court's resource code of the entity's lowest sheet of each code; "001000000" when that
// sheet has none.
QHash<QString, QString> recursosDasFichas(TDM& dm, const QString& entidade, QStringList& comandos) {
    // ORDER BY FICHA, together with the check that skips codes already stored, keeps the resource
    // of the entity's lowest sheet for each code.
    const QString comando =
        u"SELECT RECDIS.FICHA, RECDIS.CODRE, VINCODIGO.VINCULO_TCE FROM RECDIS LEFT JOIN VINCODIGO ON "
        u"RECDIS.VINGRUPO = VINCODIGO.VINGRUPO AND RECDIS.VINCODIGO = VINCODIGO.VINCODIGO WHERE (RECDIS.CODRE IS "
        u"NOT NULL) AND (RECDIS.EMPRESA = "_s +
        sql::inteiro(entidade) + u") ORDER BY RECDIS.FICHA"_s;
    comandos << comando;
    QHash<QString, QString> recursos;
    for (Consulta q = dm.consultar(comando); !q.fim(); q.proximo()) {
        // Trailing blanks are removed so the lookup by the account's own code, trimmed the same
        // way, finds the entry.
        const QString codigo = semBrancosFinais(q.texto(u"CODRE"));
        if (recursos.contains(codigo))
            continue;
        const QString vinculo = q.texto(u"VINCULO_TCE").trimmed();
        // A missing link from the LEFT JOIN, or a blank one, falls back to kRecursoPadrao.
        recursos.insert(codigo, vinculo.isEmpty() ? kRecursoPadrao : vinculo);
    }
    return recursos;
}

// The deduction accounts' sums: budgets, changes and entries of the deduction sheets of the
// entity (also in "08"); an entry or change counts once however many budget rows its sheet
// has.
struct SomasDasDeducoes {
    struct Orcamento {
        QString codigo;
        Decimal valor;
    };
    std::vector<Orcamento> orcamentos;
    std::map<qint64, Somas> porFicha; // changes and entries by deduction sheet
    FichasDeDeducao fichas;
    RecursosDasDeducoes recursos;

    // Runs the same three reads as for the accounts, but joins them on the deduction sheet columns
    // and always filters by the entity, even in "08". Dots are removed from COD_TCE so that prefix
    // matching in daConta works on digits alone.
    void carregar(TDM& dm, const QString& entidade, const Periodo& p, QStringList& comandos) {
        const QString e = sql::inteiro(entidade);
        QString comando = u"SELECT REPLACE(Z.COD_TCE, '.', '') AS CODIGO, Z.VALOR FROM RECORC_DEDUCOES Z INNER "
                          u"JOIN RECDIS R ON R.FICHA = Z.FICHA WHERE (Z.COD_TCE IS NOT NULL) AND (R.EMPRESA = "_s +
                          e + u")"_s;
        comandos << comando;
        for (Consulta q = dm.consultar(comando); !q.fim(); q.proximo())
            orcamentos.push_back({q.texto(u"CODIGO"), q.decimal(u"VALOR")});
        // Zero-valued changes and entries are left out by the WHERE clause.
        comando = u"SELECT A.FICHA_DEDUZ AS FICHA, SUM(A.VALOR) AS VALOR FROM RECALP A INNER JOIN RECDIS R ON "
                  u"R.FICHA = A.FICHA_DEDUZ WHERE (A.VALOR <> 0) AND (R.EMPRESA = "_s +
                  e + u") AND "_s + p.ateOFim.arg(u"A.DTLAN"_s) + u" GROUP BY 1"_s;
        comandos << comando;
        for (Consulta q = dm.consultar(comando); !q.fim(); q.proximo())
            porFicha[q.inteiro(u"FICHA")][Alteracoes] += q.decimal(u"VALOR");
        comando = u"SELECT A.FICHADEDUZ AS FICHA, SUM(CASE WHEN "_s + p.noPeriodo.arg(u"A.DTLAN"_s) +
                  u" THEN A.VAREC END) AS NO_PERIODO, SUM(A.VAREC) AS ATE_O_FIM FROM RECEIT A INNER JOIN RECDIS "
                  u"R ON R.FICHA = A.FICHADEDUZ WHERE (A.VAREC <> 0) AND (R.EMPRESA = "_s +
                  e + u") AND "_s + p.ateOFim.arg(u"A.DTLAN"_s) + u" GROUP BY 1"_s;
        comandos << comando;
        for (Consulta q = dm.consultar(comando); !q.fim(); q.proximo()) {
            Somas& s = porFicha[q.inteiro(u"FICHA")];
            s[NoPeriodo] += q.decimal(u"NO_PERIODO");
            s[AteOFim] += q.decimal(u"ATE_O_FIM");
        }
        fichas.carregar(dm, &comandos);
        recursos.carregar(dm, entidade, &comandos);
    }

    // Deductions are stored negative: the sums come out positive.
    Somas daConta(QStringView prefixo) const {
        // A prefix matches its own code and every deeper code. A level-3 deduction therefore adds
        // all the budgets below it.
        Somas s;
        for (const Orcamento& o : orcamentos)
            if (o.codigo.startsWith(prefixo))
                s[Orcado] -= o.valor;
        // Changes and collections reach a prefix through the deduction sheet's code as fichas
        // resolves it.
        for (const auto& [ficha, valores] : porFicha)
            if (fichas.corresponde(ficha, prefixo))
                for (int i = Alteracoes; i < kSomas; ++i)
                    s[i] -= valores[i];
        // Budgets of -100 and changes of -20 give Orcado 100 and Alteracoes 20, which then becomes
        // 120. guardarValores therefore writes 120 as ORC_ATUAL, the same form the levels already
        // build.
        s[Alteracoes] += s[Orcado]; // the updated estimate
        return s;
    }
};

// In both callers the Alteracoes slot already holds the updated estimate, not the raw changes.
void guardarValores(QHash<QString, QString>& r, const Somas& s) {
    r[u"ORC_INCIAL"_s] = valor(s[Orcado]);
    r[u"ORC_ATUAL"_s] = valor(s[Alteracoes]);
    r[u"BIMESTRE"_s] = valor(s[NoPeriodo]);
    r[u"BIM_ACUMULADO"_s] = valor(s[AteOFim]);
}

// Developer aid: the statements the file was made from, each after a line "union".
void despejar(const QStringList& comandos) {
    // Each call truncates the file. With the deductions it is written twice, and the second time
    // it holds the full list, because comandos keeps growing. If the file cannot be opened,
    // nothing is written.
    QDir().mkpath(TdmGerador::pastaDump());
    QFile f(TdmGerador::pastaDump() + u"BALAC_receita_TO.txt"_s);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    for (const QString& comando : comandos)
        f.write((u"union\r\n"_s + comando + u"\r\n"_s).toUtf8());
}

bool preencherBalanceteReceita(TdmGerador& g, Cds& cds) {
    const Contexto& c = g.ctx;
    TDM& dm = g.dm();
    const Periodo p = periodo(c);
    QStringList comandos;

    // All the reads for the levels happen before the loop, so the loop itself sends no statements.
    const std::vector<Conta> contas = contasReportadas(dm, &comandos);
    const SomasPorPrefixo<kSomas> somas = somasDasContas(dm, c, p, comandos);
    const QHash<QString, QString> recursos = recursosDasFichas(dm, c.Entidade, comandos);
    if (g.modoDesign)
        despejar(comandos);

    // Rows are placed by conta.nivel - 1, so each account's level must lie between 1 and kNiveis.
    std::array<std::vector<LinhaDoNivel>, kNiveis> niveis;
    for (const Conta& conta : contas) {
        LinhaDoNivel l;
        l.codigo = conta.codigoDoNivel();
        // The key is built with the same Ret call the deductions use, so a deduction finds the
        // record a level wrote for the same code.
        l.chave = Ret(u"I", l.codigo.value_or(QString()), 16);
        l.contaContabil = conta.contaContabil();
        l.caracteristica = conta.caracteristica();
        // The resource comes from the account's own code at its level. A code without a sheet gets
        // kRecursoPadrao.
        l.vinculo = recursos.value(semBrancosFinais(conta.proprioCodigoDoNivel()), kRecursoPadrao);
        const Somas s = somas.daConta(conta);
        // The collections are DOUBLE PRECISION, the estimates and changes exact.
        l.valores = {emCentavos(s[Orcado]), emCentavos(s[Orcado] + s[Alteracoes]),
                     doubleEmCentavos(s[NoPeriodo]), doubleEmCentavos(s[AteOFim])};
        // The updated estimate is stored in the Alteracoes slot, so the row's four sums match what
        // guardarValores expects.
        niveis[conta.nivel - 1].push_back(std::move(l));
    }

    // QMap keeps its keys sorted, so the file lists records by key and not by level or by the
    // order of reading.
    QMap<QString, QHash<QString, QString>> registros; // by idContaReceitaOrcamentaria
    // Levels are taken from the first onward. Once a key is written, rows with that key in later
    // levels are skipped.
    for (auto& linhas : niveis) {
        // stable_sort keeps the reading order of rows that antes holds equal.
        std::stable_sort(linhas.begin(), linhas.end(), antes);
        for (const LinhaDoNivel& l : linhas) {
            // A zero row does not claim its key, so a later nonzero row with the same key can
            // still be written.
            if (!tudoZero(l.valores) && !registros.contains(l.chave)) {
                const QString codigo = l.codigo.value_or(QString());
                // Only type "A" accounts report their resource; every other type gets "000000000".
                const QString tipo = g.RETORNA_TIPO_RECEITA(codigo);
                QHash<QString, QString>& r = registros[l.chave];
                r = {{u"CODORGAO"_s, c.OrgaoReceita},
                     {u"CODUNDORCAMENTARIA"_s, c.UnidadeReceita},
                     {u"BALCO_TCE"_s, l.contaContabil},
                     {u"CODCONTARECEITA"_s, codigo},
                     {u"RECURSO"_s, tipo == u"A"_s ? l.vinculo : u"000000000"_s},
                     {u"DESCRICAO"_s, g.RETORNA_NOME_RECEITA(codigo)},
                     {u"TIPO"_s, tipo},
                     {u"NIVEL"_s, TdmGerador::NIVEL_RECEITA(codigo)},
                     {u"CARACTERISTICA"_s, l.caracteristica}};
                guardarValores(r, l.valores);
            }
            if (g.ctx.cancelar)
                return false;
        }
    }

    // The deductions run only when the entity's TABEMPRESA.TIPO, trimmed, is "1".
    const bool tipo1 = dm.consultar(u"SELECT CGC AS CODUNDGESTORA, TIPO FROM TABEMPRESA WHERE EMPRESA = "_s +
                                    sql::inteiro(c.Entidade))
                           .texto(u"TIPO")
                           .trimmed() == u"1"_s;
    if (tipo1) {
        const std::vector<Deducao> lista = listaDeDeducoes(g, false);
        SomasDasDeducoes deducoes;
        // carregar appends its statements to comandos, so the dump that follows holds every
        // statement of the run.
        deducoes.carregar(dm, c.Entidade, p, comandos);
        if (g.modoDesign)
            despejar(comandos);
        for (const Deducao& d : lista) {
            // The prefix is the first d.digitos characters of the deduction's code.
            const Somas s = deducoes.daConta(QStringView(d.codigo).left(d.digitos));
            if (!tudoZero(s)) {
                const QString chave = Ret(u"I", d.codigo, 16);
                auto it = registros.find(chave);
                // A new record takes the deduction account code and kContaDeducao. A record the
                // levels already wrote keeps its organ, unit, accounting code and resource.
                if (it == registros.end())
                    it = registros.insert(chave, {{u"CODORGAO"_s, c.OrgaoReceita},
                                                  {u"CODUNDORCAMENTARIA"_s, c.UnidadeReceita},
                                                  {u"BALCO_TCE"_s, kContaDeducao},
                                                  {u"CODCONTARECEITA"_s, d.codigo},
                                                  {u"RECURSO"_s, d.tipo == u"A"_s ? deducoes.recursos.recurso(d.codigo)
                                                                                  : u"000000000"_s}});
                // An account the levels wrote keeps its identifiers and takes the deduction's values.
                guardarValores(*it, s);
                (*it)[u"DESCRICAO"_s] = d.descricao;
                (*it)[u"TIPO"_s] = d.tipo;
                (*it)[u"NIVEL"_s] = d.nivel;
                (*it)[u"CARACTERISTICA"_s] = u"105"_s;
                (*it)[u"DA_LISTA"_s] = u"S"_s;
            }
            if (g.ctx.cancelar)
                return false;
        }
    }

    // Records are appended in key order, and cancelling stops before the next one.
    for (auto it = registros.cbegin(); it != registros.cend(); ++it) {
        g.acrescentar(cds, BalanceteReceita(), Linha(g, *it, cds));
        if (g.ctx.cancelar)
            return false;
    }
    return true;
}

// A deduction account's texts come from the list and are cleaned; the levels' ones are
// written as the look-ups give them.
std::optional<QString> daListaOuComoEsta(const Linha& l, QStringView coluna, int largura) {
    // Rows written by the levels never set DA_LISTA, so only deduction records have their texts
    // passed through Ret with "S".
    if (l[u"DA_LISTA"] == u"S"_s)
        return Ret(u"S", l[coluna], largura);
    return l[coluna];
}

// The five key elements together identify a record.
const Definicao kBalanceteReceita{
    .gerador = u"BalanceteReceita"_s,
    .arquivo = u"BalanceteReceita.xml"_s,
    .conjunto = u"BalanceteReceita"_s,
    .elementos =
        {
            {u"idOrgao"_s, 2, u'I', 2, u"CODORGAO"},
            {u"idUnidadeOrcamentaria"_s, 4, u'S', 4, u"CODUNDORCAMENTARIA"},
            {u"contaContabil"_s, 17, u'I', 17, u"BALCO_TCE"},
            {u"idContaReceitaOrcamentaria"_s, 20, u'I', 16, u"CODCONTARECEITA"},
            {u"idRecursoVinculado"_s, 9, u'S', 9, u"RECURSO"},
            {u"valorReceitaOrcadaInicial"_s, 15, u'V', 2, u"ORC_INCIAL"},
            {u"valorReceitaOrcadaAtualizada"_s, 15, u'V', 2, u"ORC_ATUAL"},
            {u"metaArrecadacaoBimestral"_s, 15, u'V', 2, u"BIMESTRE"},
            {u"valorReceitaRealizadaBimestral"_s, 20, u'V', 2, u"BIMESTRE"},
            {u"valorReceitaRealizadaAcumulada"_s, 20, u'V', 2, u"BIM_ACUMULADO"},
            {u"descricao"_s, 255, kComoEsta, 255,
             [](const Linha& l) { return daListaOuComoEsta(l, u"DESCRICAO", 255); }},
            {u"tipoNivelConta"_s, 1, kComoEsta, 1, [](const Linha& l) { return daListaOuComoEsta(l, u"TIPO", 1); }},
            // The level as a number; a level that is not one leaves the element empty.
            {u"numeroNivelConta"_s, kInteiro, kComoEsta, 0,
             [](const Linha& l) -> std::optional<QString> {
                 // NIVEL is trimmed and read as a 64-bit integer, so " 3 " is written as "3",
                 // while "" or "3a" leaves the element empty.
                 bool numero = false;
                 const qint64 n = l[u"NIVEL"].trimmed().toLongLong(&numero);
                 if (!numero)
                     return std::nullopt;
                 return QString::number(n);
             }},
            {u"caracteristicaPeculiar"_s, 3, u'S', 3, u"CARACTERISTICA"},
        },
    .chave = {u"idOrgao"_s, u"idUnidadeOrcamentaria"_s, u"contaContabil"_s, u"idContaReceitaOrcamentaria"_s,
              u"idRecursoVinculado"_s},
    .preencher = preencherBalanceteReceita,
};

} // namespace

// Every caller shares this one static definition.
const Definicao& BalanceteReceita() {
    return kBalanceteReceita;
}

} // namespace duduv::geradores
