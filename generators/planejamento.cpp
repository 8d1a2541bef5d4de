// The initial budget: "Ppa.xml", "LoaDespesa.xml" and "LoaReceita.xml".
#include "planejamento.h"

#include "comum.h"
#include "db/sqlvalor.h"
#include "engine/valores.h"
#include "receitas.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace duduv::geradores {

// Levels outside 1 to 10 are clamped, not rejected: 0 or a negative level gives level 1 (prefix
// 1), and 12 gives level 10 (prefix 23, tail "00"). The table is indexed by level minus one, so
// its ten entries must stay in level order.
NivelReceita nivelDaReceita(int nivel) {
    static const NivelReceita kNiveis[] = {
        {1, u"000.00.00.00.00.00.00.00"_s}, {2, u"00.00.00.00.00.00.00.00"_s}, {3, u"0.00.00.00.00.00.00.00"_s},
        {5, u"00.00.00.00.00.00.00"_s},     {8, u"00.00.00.00.00.00"_s},       {11, u"00.00.00.00.00"_s},
        {14, u"00.00.00.00"_s},             {17, u"00.00.00"_s},               {20, u"00.00"_s},
        {23, u"00"_s},
    };
    return kNiveis[std::clamp(nivel, 1, 10) - 1];
}

// After trimming, the text must be exactly two characters and parse to 1..10. So " 05 " gives 6,
// while "5" or "11" give 0, which callers treat as no level. Each entry is a count of leading
// digits of a list code: level "03" keeps the first 3 digits.
int prefixoDaDeducao(QStringView nivel) {
    static const int kPrefixos[] = {1, 2, 3, 4, 6, 8, 10, 12, 14, 16};
    bool ok = false;
    const int n = nivel.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= 10 && nivel.trimmed().size() == 2 ? kPrefixos[n - 1] : 0;
}

namespace {

// Blank or whitespace-only text yields a default Decimal without calling lerValor. Any other text
// goes to lerValor unchanged, so a missing field never reaches the parser.
Decimal valorOuZero(QStringView texto) {
    return texto.trimmed().isEmpty() ? Decimal() : lerValor(texto);
}

// An integer field holds the number, without the zeros in front: level "05" is written 5.
QString comoInteiro(const QString& digitos) {
    // toLongLong drops the leading zeros. Text that is not a number converts to 0 and is written
    // "0", while an empty code stays empty instead of becoming "0".
    return digitos.isEmpty() ? QString() : QString::number(digitos.toLongLong());
}

// ---------------------------------------------------------------------------------------
// The multi-year plan.

// What the amendment laws in force before the exercise add to an action's target.
QString alteracoesDaAcao(const QString& coluna) {
    // The subquery uses the outer aliases a (ppa_acoes) and b (ppa_programa), so it is valid only
    // inside comandoDoPpa's grouped select. It matches amendments by entity, power, organ, unit,
    // program and action. It keeps laws that start before the first of January of cadcli.mexer and
    // gives 0 when none match.
    return u"coalesce((select sum(z."_s + coluna +
           u") from ppa_acaoalt z inner join ppa_acoes y on y.codacao = z.codacao inner join ppa_programa w on "
           u"w.codprog = y.codprog inner join ppa_cadastro x on x.codlei = z.codlei where y.empresa = a.empresa "
           u"and y.poder = a.poder and y.orgao = a.orgao and y.unidade = a.unidade and w.programa = b.programa "
           u"and y.projativ = a.projativ and x.dtinialt < '01.01.'||(select cadcli.mexer from cadcli)),0)"_s;
}

QString metaDaAcao(const QString& coluna, const QString& nome) {
    // Sums the base column over the grouped rows, adds the amendments, and aliases the result so
    // the row can read it. For example, metaDaAcao("meta2", "metafisica2ano") adds meta2 and its
    // amendments as metafisica2ano.
    return u"sum(coalesce(a."_s + coluna + u",0)) + "_s + alteracoesDaAcao(coluna) + u" as "_s + nome;
}

QString comandoDoPpa() {
    // Physical targets come from meta1..meta4 and financial ones from ano1..ano4. Each alias ends
    // in "ano" so that colunaDaMeta can name it by type and year.
    QStringList metas;
    for (int k = 1; k <= 4; ++k)
        metas << metaDaAcao(u"meta"_s + QString::number(k), u"metafisica"_s + QString::number(k) + u"ano"_s);
    for (int k = 1; k <= 4; ++k)
        metas << metaDaAcao(u"ano"_s + QString::number(k), u"MetaFinanceira"_s + QString::number(k) + u"ano"_s);
    // Rows are 'NV' actions, or 'IN' actions whose law began before the exercise. Grouping also by
    // power, organ and unit keeps actions of different units apart, even though only the entity is
    // reported as codorgao.
    return u"select a.empresa, c.cgc as codundgestora, a.empresa as codorgao, a.orgao||a.unidade as "
           u"codundorcamentaria, b.programa as codprograma, a.projativ as codprojatividade, "
           u"substring(p.unidade from 1 for 2) unidademedida, "_s +
           metas.join(u", "_s) +
           u" from ppa_acoes a inner join ppa_programa b on b.codprog = a.codprog inner join tabempresa c on "
           u"c.empresa = a.empresa inner join ppa_cadastro d on d.codlei = a.codlei inner join tabprojativ  p on "
           u"p.projativ = a.projativ where (a.tipo_lanc = 'NV' or (a.tipo_lanc = 'IN' and d.dtinialt < "
           u"'01.01.'||(select cadcli.mexer from cadcli))) group by a.empresa, c.cgc, a.poder,  a.orgao, "
           u"a.unidade, b.programa, a.projativ, substring(p.unidade from 1 for 2)"_s;
}

QString colunaDaMeta(const QString& tipo, int ano) {
    // colunaDaMeta("METAFISICA", 3) gives "METAFISICA3ANO", the upper-case form of the alias
    // comandoDoPpa builds. Rows are read by that spelling.
    return tipo + QString::number(ano) + u"ANO"_s;
}

// The four years added as exact decimals.
Fonte totalDasMetas(const QString& tipo) {
    // The lambda captures the type by value because it runs for each row long after elementosDoPpa
    // returns. Blank years add nothing, so a row with only year 2 filled totals year 2.
    return [tipo](const Linha& l) {
        Decimal total;
        for (int k = 1; k <= 4; ++k)
            total += valorOuZero(l[colunaDaMeta(tipo, k)]);
        return total.texto(-1);
    };
}

QList<Elemento> elementosDoPpa() {
    // The four id elements come first and are the same four that kPpa uses as its key.
    QList<Elemento> e = {
        {u"idOrgao"_s, 2, u'I', 2, u"CODORGAO"},
        {u"idUnidadeOrcamentaria"_s, 4, kComoEsta, 4,
         [](const Linha& l) { return unidadeOrcamentaria(l[u"CODUNDORCAMENTARIA"]); }},
        {u"idPrograma"_s, 4, u'I', 4, u"CODPROGRAMA"},
        {u"idProjetoAtividade"_s, 4, u'I', 4, u"CODPROJATIVIDADE"},
    };
    // Per type, the four yearly targets are followed by their total, with physical before
    // financial. This sets the order of the fields in the file.
    for (const auto& [tipo, elemento] : {std::pair{u"METAFISICA"_s, u"metaFisica"_s},
                                         std::pair{u"METAFINANCEIRA"_s, u"metaFinanceira"_s}}) {
        for (int k = 1; k <= 4; ++k)
            e.append({elemento + QString::number(k) + u"Ano"_s, 15, u'V', 2, colunaDaMeta(tipo, k)});
        e.append({elemento + u"Total"_s, 15, u'V', 2, totalDasMetas(tipo)});
    }
    e.append({u"unidadeMedida"_s, 10, kComoEsta, 10, constante(u"01"_s)});
    return e;
}

void verificarPpa(const Linha& l) {
    // Each year is checked on its own and can log once, so one row can give up to four errors.
    // Only a blank or zero physical target with a financial target above zero is reported; a
    // negative financial value passes. Example: target 0 and value 1500 in year 2 logs one error
    // naming year 2.
    for (int k = 1; k <= 4; ++k) {
        const Decimal fisica = valorOuZero(l[colunaDaMeta(u"METAFISICA"_s, k)]);
        const Decimal financeira = valorOuZero(l[colunaDaMeta(u"METAFINANCEIRA"_s, k)]);
        if (!fisica.zero() || financeira <= Decimal())
            continue;
        const QString ano = QString::number(k);
        l.LOG(u"E",
              u"Programa: "_s + l[u"CODPROGRAMA"] + u" "_s + u"ProjetoAtiv: "_s + l[u"CODPROJATIVIDADE"] + u" - "_s +
                  u"Se o Campo \"Meta\" para o Ano "_s + ano +
                  u" for Igual a Zero ou Vázio, Não poderá haver Valor no Campo \"Valor\" para o ano "_s + ano +
                  u"!, Inválido!!!"_s,
              u"Entre no Módulo PPA/LDO, em \"Programas PPA\" acesse \"Programas\"> Preencha os Campo Necessários!"_s);
    }
}

// Built once at static initialization from elementosDoPpa. verificarPpa runs on each row, and the
// statement lambda ignores the context because the query takes no parameter of the run.
const Definicao kPpa{
    .gerador = u"PPA"_s,
    .arquivo = u"Ppa.xml"_s,
    .conjunto = u"PPA"_s,
    .elementos = elementosDoPpa(),
    .chave = {u"idOrgao"_s, u"idUnidadeOrcamentaria"_s, u"idPrograma"_s, u"idProjetoAtividade"_s},
    .comando = [](const Contexto&) { return Comando{comandoDoPpa(), true}; },
    .verificar = verificarPpa,
};

// ---------------------------------------------------------------------------------------
// The expense budget: December takes what the twelve equal parts leave of the allotment.

QString comandoDaLoaDespesa() {
    // Each month's share is the allotment divided by twelve, cast to two decimals. December
    // absorbs the difference, so the twelve months add up to the allotment exactly. Example:
    // 1000.00 gives 83.33 for January to November, and 83.33 + (1000.00 − 999.96) = 83.37 for
    // December.
    const QString parte = u"CAST(SUM(A.DOTAC) / 12 AS NUMERIC(14,2))"_s;
    QStringList meses;
    // The unaccented names (such as "MARCO") are the column aliases that elementosDaLoaDespesa
    // reads back, so both lists must keep the same spelling.
    for (const char16_t* mes : {u"JANEIRO", u"FEVEREIRO", u"MARCO", u"ABRIL", u"MAIO", u"JUNHO", u"JULHO",
                                u"AGOSTO", u"SETEMBRO", u"OUTUBRO", u"NOVEMBRO"})
        meses << parte + u" AS "_s + QString::fromUtf16(mes);
    meses << u"("_s + parte + u") + (CAST(SUM(A.DOTAC) AS NUMERIC(14,2)) - ("_s + parte +
                 u" * 12)) AS DEZEMBRO"_s;
    // GROUP BY 1..11 covers every column up to CODRUBRICA; the accounting account is a constant,
    // and the allotment and months are aggregates. The inner join to VINCODIGO drops allotments
    // with no matching link row, while COALESCE only fills a matched row whose VINCULO_TCE is
    // null. CODRUBRICA is CATEC without dots, followed by eight zeros.
    return u"SELECT A.EMPRESA, B.CGC AS CODUNDGESTORA, "_s + kExercicio +
           u" AS EXERCICIO, A.EMPRESA AS CODORGAO, (A.ORGAO||A.UNIDADE) AS CODUNDORCAMENTARIA, A.FUNCAO AS "
           u"CODFUNCAO, A.SUBFUNCAO AS CODSUBFUNCAO, A.PROGRAMA AS CODPROGRAMA, A.PROJATIV AS CODPROJATIVIDADE, "
           u"COALESCE(C.VINCULO_TCE,'001000000') AS CODRECVINCULADO, (REPLACE(A.CATEC,'.','')||'00000000') AS "
           u"CODRUBRICA, CAST('52211010100000000' as VARCHAR(25)) AS CONTACONTABIL, CAST(SUM(A.DOTAC) AS "
           u"NUMERIC(14,2)) AS DOTACAOINICIAL, "_s +
           meses.join(u", "_s) +
           u" FROM DESORC A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA INNER JOIN VINCODIGO C ON "
           u"C.VINGRUPO = A.VINGRUPO AND C.VINCODIGO = A.VINCODIGO GROUP BY 1,2,3,4,5,6,7,8,9,10,11"_s;
}

QList<Elemento> elementosDaLoaDespesa() {
    // The twelve month elements are appended after dotacaoInicial, so the month fields follow the
    // allotment in each record.
    QList<Elemento> e = {
        {u"idOrgao"_s, 2, u'I', 2, u"CODORGAO"},
        {u"idUnidadeOrcamentaria"_s, 4, kComoEsta, 4,
         [](const Linha& l) { return unidadeOrcamentaria(l[u"CODUNDORCAMENTARIA"]); }},
        {u"idFuncao"_s, 2, u'I', 2, u"CODFUNCAO"},
        {u"idSubFuncao"_s, 3, u'I', 3, u"CODSUBFUNCAO"},
        {u"idPrograma"_s, 4, u'I', 4, u"CODPROGRAMA"},
        {u"idProjetoAtividade"_s, 4, u'I', 4, u"CODPROJATIVIDADE"},
        {u"idRecursoVinculado"_s, 9, u'I', 9, u"CODRECVINCULADO"},
        {u"idRubricaDespesa"_s, 17, u'I', 16, u"CODRUBRICA"},
        {u"contaContabil"_s, 20, u'I', 17, u"CONTACONTABIL"},
        {u"dotacaoInicial"_s, 15, u'V', 2, u"DOTACAOINICIAL"},
    };
    const std::pair<const char16_t*, const char16_t*> meses[] = {
        {u"janeiro", u"JANEIRO"}, {u"fevereiro", u"FEVEREIRO"}, {u"marco", u"MARCO"},     {u"abril", u"ABRIL"},
        {u"maio", u"MAIO"},       {u"junho", u"JUNHO"},         {u"julho", u"JULHO"},     {u"agosto", u"AGOSTO"},
        {u"setembro", u"SETEMBRO"}, {u"outubro", u"OUTUBRO"},   {u"novembro", u"NOVEMBRO"}, {u"dezembro", u"DEZEMBRO"},
    };
    // Each month pairs the lower-case element name with the upper-case alias that
    // comandoDaLoaDespesa builds.
    for (const auto& [elemento, coluna] : meses)
        e.append({QString::fromUtf16(elemento), 15, u'V', 2, QString::fromUtf16(coluna)});
    return e;
}

// Has no verificar step: rows are written as the statement returns them, keyed by the eight
// allocation ids.
const Definicao kLoaDespesa{
    .gerador = u"LOADespesa"_s,
    .arquivo = u"LoaDespesa.xml"_s,
    .conjunto = u"LoaDespesa"_s,
    .elementos = elementosDaLoaDespesa(),
    .chave = {u"idOrgao"_s, u"idUnidadeOrcamentaria"_s, u"idFuncao"_s, u"idSubFuncao"_s, u"idPrograma"_s,
              u"idProjetoAtividade"_s, u"idRecursoVinculado"_s, u"idRubricaDespesa"_s},
    .comando = [](const Contexto&) { return Comando{comandoDaLoaDespesa(), true}; },
};

// ---------------------------------------------------------------------------------------
// The revenue budget: the accounts of each level with their budgeted sums, then, for a city
// hall, the court's deduction accounts with the deduction budgets.

// The budgeted sum of the accounts `onde` selects, in the run's entity.
QString orcadoDasContas(const QString& onde, const QString& entidade) {
    // A scalar subquery that returns 0 when nothing matches. `onde` is inserted verbatim before
    // the exclusion that sem9999e95 builds, so it must be a complete parenthesized condition.
    // `entidade` must already be a SQL literal.
    return u"(SELECT COALESCE(SUM(RECORC.TOTOR), 0) FROM RECORC INNER JOIN RECTAB ON RECTAB.CODRE = "
           u"RECORC.CODRE WHERE "_s +
           onde + u" AND "_s + sem9999e95(u"RECTAB.CODRE"_s) + u" AND (RECORC.EMPRESA = "_s + entidade + u") )"_s;
}

QString comandoDoNivel(const Contexto& c, int nivel) {
    // The entity is converted to a SQL integer once and reused in every subquery of the statement.
    const QString e = sql::inteiro(c.Entidade);
    const NivelReceita n = nivelDaReceita(nivel);
    const QString p = QString::number(n.prefixo);
    // The tail closes the parenthesis opened before SUBSTRING, so each use of cauda must follow an
    // opening "(SUBSTRING(". For level 3, the code keeps 3 characters and appends the 22-character
    // tail, 25 in all.
    const QString cauda = u" ||'"_s + n.cauda + u"')"_s;
    const QString efetivo = codigoEfetivo();
    // The origin at this level: A.CODRE_ORIGEM when the joined Z has an origin, otherwise A.CODRE,
    // cut to the level's prefix. The link lookup below searches sheets whose account has this
    // origin.
    const QString origem = u"(SUBSTRING((CASE WHEN Z.CODRE_ORIGEM IS NOT NULL THEN A.CODRE_ORIGEM ELSE A.CODRE "
                           u"END) FROM 1 FOR "_s +
                           p + u")"_s + cauda;
    // The link of the entity's own sheets, lowest sheet first: every entity's sheets in no
    // order could give the city hall a fund's link, and differ between runs.
    const QString vinculo =
        u"COALESCE((SELECT FIRST 1 VINCODIGO.VINCULO_TCE FROM RECDIS INNER JOIN RECTAB ON RECTAB.CODRE = "
        u"RECDIS.CODRE LEFT JOIN VINCODIGO ON RECDIS.VINGRUPO = VINCODIGO.VINGRUPO AND RECDIS.VINCODIGO = "
        u"VINCODIGO.VINCODIGO WHERE (RECTAB.CODRE_ORIGEM = "_s +
        origem + u") AND "_s + sem9999e95(u"RECTAB.CODRE"_s) + u" AND (RECDIS.EMPRESA = "_s + e +
        u") ORDER BY RECDIS.FICHA), '001000000') AS CODRECVINCULADO, "_s;
    // For a synthetic row (Z.TIPO 'S'), the budget sums every account that shares A.CODRE's
    // prefix. Otherwise it sums the accounts whose origin shares the prefix of the effective code.
    const QString valor =
        u"CASE WHEN Z.TIPO = 'S' THEN "_s +
        orcadoDasContas(u"(SUBSTRING(RECTAB.CODRE FROM 1 FOR "_s + p + u") = SUBSTRING((A.CODRE) FROM 1 FOR "_s + p +
                            u"))"_s,
                        e) +
        u" ELSE "_s +
        orcadoDasContas(u"(SUBSTRING(RECTAB.CODRE_ORIGEM FROM 1 FOR "_s + p + u") = SUBSTRING("_s + efetivo +
                            u" FROM 1 FOR "_s + p + u"))"_s,
                        e) +
        u" END AS VALORRECEITAORCADA "_s;
    // DISTINCT merges the rows of one level that give the same code, link and value, since many
    // accounts cut to one prefix. Only accounts at this level that kContasReportadas keeps are
    // read.
    return u"SELECT DISTINCT (SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = "_s + e +
           u") AS EMPRESA, (SELECT CGC FROM TABEMPRESA WHERE EMPRESA =  "_s + e + u") AS CODUNDGESTORA, "_s +
           kExercicio + u" AS EXERCICIO, A.NIVEL, A.TIPO, "_s + sql::texto(c.OrgaoReceita) + u" AS CODORGAO, "_s +
           sql::texto(c.UnidadeReceita) + u" AS CODUNDORCAMENTARIA, '52111000000000000' AS BALCO_TCE, "_s + vinculo +
           u"(SUBSTRING("_s + efetivo + u" FROM 1 FOR "_s + p + u")"_s + cauda + u" AS CODCONTARECEITA, "_s + valor +
           u"FROM RECTAB A "_s + kJuntaOrigem + u"WHERE "_s + kContasReportadas + u" AND (A.NIVEL = "_s +
           QString::number(nivel) + u") AND "_s + sem9999e95(u"A.CODRE"_s);
}

// The budgeted value made positive, to the cent.
Fonte valorAbsoluto() {
    return [](const Linha& l) {
        return arredonda_negativo(valorOuZero(l[u"VALORRECEITAORCADA"]), 2).texto(2);
    };
}

// A deduction's value rounded to the cent, sign kept.
Fonte valorArredondado() {
    return [](const Linha& l) { return Arredonda(2, valorOuZero(l[u"VALORRECEITAORCADA"])).texto(2); };
}

Fonte vinculoDaAnalitica(const QString& coluna) {
    // Only an analytic row ('A') carries its own link, formatted by Ret to 9 characters. Synthetic
    // rows and any other type write nine zeros.
    return [coluna](const Linha& l) {
        return l[u"TIPO"] == u"A"_s ? Ret(u"S", l[coluna], 9) : u"000000000"_s;
    };
}

// The six bimester targets repeat the value.
QList<Elemento> metasDeArrecadacao(const Fonte& valor) {
    // All six elements share one Fonte, so each bimester target equals the record's written value.
    // ordenarPorConta relies on the "metaArrecadacao" prefix of these names to overwrite them.
    QList<Elemento> e;
    for (int b = 1; b <= 6; ++b)
        e.append({u"metaArrecadacao"_s + QString::number(b) + u"Bimestre"_s, 15, u'V', 2, valor});
    return e;
}

// Both revenue definitions use this element pair. acrescentarDeducoes appends kDeducaoOrcada
// records into the set that LoaReceita filled, so the two element lists must keep matching names.
const QString kUnidadeDaReceita = u"ididUnidadeOrcamentaria"_s;
const QString kElementoDaUnidade = u"idUnidadeOrcamentaria"_s;

Fonte unidadeDaReceita() {
    return [](const Linha& l) { return unidadeOrcamentaria(l[u"CODUNDORCAMENTARIA"]); };
}

QList<Elemento> elementosDaLoaReceita() {
    // Description, level type and level number are looked up from the generated account code, not
    // from other columns. They therefore follow the code after its level tail was applied.
    return QList<Elemento>{
               {u"idOrgao"_s, 2, u'I', 2, u"CODORGAO"},
               {kUnidadeDaReceita, 4, kComoEsta, 4, unidadeDaReceita(), kElementoDaUnidade},
               {u"idRecursoVinculado"_s, 9, kComoEsta, 9, vinculoDaAnalitica(u"CODRECVINCULADO"_s)},
               {u"contaContabil"_s, 17, u'I', 17, u"BALCO_TCE"},
               {u"idContaReceitaOrcamentaria"_s, 18, u'I', 16, u"CODCONTARECEITA"},
               {u"valorReceitaOrcada"_s, 17, u'V', 2, valorAbsoluto()},
               {u"descricao"_s, 255, kComoEsta, 255,
                [](const Linha& l) { return l.gerador().RETORNA_NOME_RECEITA(l[u"CODCONTARECEITA"]); }},
               {u"tipoNivelConta"_s, 1, kComoEsta, 1,
                [](const Linha& l) { return l.gerador().RETORNA_TIPO_RECEITA(l[u"CODCONTARECEITA"]); }},
               {u"numeroNivelConta"_s, kInteiro, kComoEsta, 0,
                [](const Linha& l) { return comoInteiro(TdmGerador::NIVEL_RECEITA(l[u"CODCONTARECEITA"])); }},
           } +
           metasDeArrecadacao(valorAbsoluto());
}

// A deduction account of the list, with its budget.
const Definicao kDeducaoOrcada{
    .gerador = u"LoaReceita"_s,
    .arquivo = u"LoaReceita.xml"_s,
    .conjunto = u"LoaReceita"_s,
    .elementos = QList<Elemento>{
                     {u"idOrgao"_s, 2, u'I', 2, u"CODORGAO"},
                     {kUnidadeDaReceita, 4, kComoEsta, 4, unidadeDaReceita(), kElementoDaUnidade},
                     {u"idRecursoVinculado"_s, 9, kComoEsta, 9, vinculoDaAnalitica(u"VINCULO"_s)},
                     {u"contaContabil"_s, 17, u'I', 17, u"BALCO_TCE"},
                     {u"idContaReceitaOrcamentaria"_s, 18, u'I', 16, u"CODIGO"},
                     {u"valorReceitaOrcada"_s, 17, u'V', 2, u"VALORRECEITAORCADA"},
                     {u"descricao"_s, 255, u'S', 255, u"DESCRICAO"},
                     {u"tipoNivelConta"_s, 1, u'S', 1, u"TIPO"},
                     {u"numeroNivelConta"_s, kInteiro, kComoEsta, 0,
                      [](const Linha& l) { return comoInteiro(Ret(u"I", l[u"NIVEL"], 2)); }},
                 } +
                 metasDeArrecadacao(valorArredondado()),
    .chave = {u"idOrgao"_s, u"idRecursoVinculado"_s, u"contaContabil"_s, u"idContaReceitaOrcamentaria"_s},
};

QString comandoDaDeducao(const Contexto& c, const QString& prefixo) {
    // The statement always returns the single CADCLI row, with 0 when no deduction budget matches.
    // The prefix gets % appended for LIKE and is compared with COD_TCE stripped of dots, so it
    // must be given in digits only.
    const QString e = sql::inteiro(c.Entidade);
    return u"SELECT     CADCLI.MEXER AS EXERCICIO,     (SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = "_s + e +
           u") AS EMPRESA,     (SELECT CGC FROM TABEMPRESA WHERE EMPRESA = "_s + e +
           u") AS CODUNDGESTORA, '62131010000000000' AS BALCO_TCE, '105' AS CARACTERISTICA, "_s +
           sql::texto(c.OrgaoReceita) + u" AS CODORGAO, "_s + sql::texto(c.UnidadeReceita) +
           u" AS CODUNDORCAMENTARIA, '001000000' AS VINCULO, (SELECT COALESCE(SUM(Z.VALOR*-1), 0) FROM "
           u"RECORC_DEDUCOES Z INNER JOIN RECDIS R ON R.FICHA = Z.FICHA WHERE (REPLACE(Z.COD_TCE, '.', '') LIKE "_s +
           sql::texto(prefixo + u"%"_s) + u") AND (R.EMPRESA = "_s + e + u") ) AS VALORRECEITAORCADA FROM CADCLI"_s;
}

// The records' values, field by field, as stored.
using Registro = QStringList;

Registro lerRegistro(const Cds& cds, qsizetype linha) {
    // Values are taken in layout order, so position c of a Registro is the field layout()[c].
    // ordenarPorConta indexes fields by that position.
    Registro r;
    const LinhaCds l(cds, linha);
    for (const Campo& c : cds.layout())
        r << l.texto(c.nome);
    return r;
}

// The deduction budgets of the list: a record of the same account takes the deduction's
// value; another account is appended. Replaced values are returned by record.
QHash<qsizetype, QString> acrescentarDeducoes(TdmGerador& g, Cds& cds) {
    QHash<qsizetype, QString> substituidos;
    // Only an entity whose TIPO is "1" after trimming gets deductions. An unknown entity or any
    // other type returns the empty map and leaves the set unchanged.
    const Consulta entidade = g.dm().consultar(u"SELECT CGC AS CODUNDGESTORA, TIPO FROM TABEMPRESA WHERE EMPRESA =  "_s +
                                               sql::inteiro(g.ctx.Entidade));
    if (entidade.vazia() || entidade.texto(u"TIPO").trimmed() != u"1"_s)
        return substituidos;
    const Cds lista = Cds::carregar(arquivoDaPastaTD(g, kListaDeducoes));

    // The first record of each account; the set has no keyed search of its own.
    QHash<QString, qsizetype> porConta;
    // These indices refer to the records in their current order. ordenarPorConta applies the
    // replacements before sorting, so the indices still point at the right records.
    for (qsizetype i = 0; i < cds.quantidade(); ++i) {
        const QString conta = LinhaCds(cds, i).texto(u"idContaReceitaOrcamentaria");
        if (!porConta.contains(conta))
            porConta.insert(conta, i);
    }

    for (qsizetype i = 0; i < lista.quantidade(); ++i) {
        const LinhaCds item(lista, i);
        // A level outside "01".."10" gives 0, and the item is skipped.
        const int n = prefixoDaDeducao(item.texto(u"NIVEL"));
        if (n == 0)
            continue; // no level, no accounts below it to sum
        const QString codigo = item.texto(u"CODIGO");
        // The code is cut to the level's number of digits, so every deduction budget beneath it is
        // summed.
        const Consulta q = g.dm().consultar(comandoDaDeducao(g.ctx, codigo.left(n)));
        const QString valor = q.texto(u"VALORRECEITAORCADA");
        // A zero sum neither replaces a value nor appends a record.
        if (valorOuZero(valor).zero())
            continue;
        // The list code is formatted by Ret so it can be looked up among the account keys read
        // from the set.
        const QString conta = Ret(u"I", codigo, 16);
        const auto achado = porConta.constFind(conta);
        if (achado != porConta.cend()) {
            // An account already in the set only has its value recorded here. If the list names it
            // twice, the later item's value wins, because QHash::insert replaces.
            substituidos.insert(*achado, valor);
            continue;
        }
        // The statement's columns, upper-cased, plus the list item's code, description, type and
        // level form the row that kDeducaoOrcada's elements read.
        QHash<QString, QString> valores;
        for (const QString& coluna : q.campos())
            valores.insert(coluna.toUpper(), q.texto(coluna));
        for (const char16_t* coluna : {u"CODIGO", u"DESCRICAO", u"TIPO", u"NIVEL"})
            valores.insert(QString::fromUtf16(coluna), item.texto(coluna));
        g.acrescentar(cds, kDeducaoOrcada, Linha(g, valores, cds));
        // The appended record becomes the account's entry, so a later list item with the same
        // account replaces its value instead of appending again.
        porConta.insert(conta, cds.quantidade() - 1);
    }
    return substituidos;
}

// The file's order: by account, records of one account in the order they were made.
void ordenarPorConta(Cds& cds, const QHash<qsizetype, QString>& substituidos) {
    // The whole set is read into memory, then recreated with its layout and written back record by
    // record.
    const Layout layout = cds.layout();
    const int chave = cds.indice(u"idContaReceitaOrcamentaria");
    const int valor = cds.indice(u"valorReceitaOrcada");
    std::vector<Registro> registros;
    registros.reserve(static_cast<size_t>(cds.quantidade()));
    for (qsizetype i = 0; i < cds.quantidade(); ++i) {
        Registro r = lerRegistro(cds, i);
        // A replaced value goes into valorReceitaOrcada as given, and, rounded to the cent, into
        // each metaArrecadacao field, so the six targets stay equal to the value.
        if (const auto s = substituidos.constFind(i); s != substituidos.cend()) {
            r[valor] = Ret(u"V", *s, 2);
            const QString meta = Ret(u"V", Arredonda(2, lerValor(*s)).texto(2), 2);
            for (int c = 0; c < layout.size(); ++c)
                if (layout[c].nome.startsWith(u"metaArrecadacao"_s))
                    r[c] = meta;
        }
        registros.push_back(std::move(r));
    }
    // stable_sort keeps the records of one account in creation order: level records first, then
    // deductions appended by acrescentarDeducoes. Keys compare as text, character by character.
    std::stable_sort(registros.begin(), registros.end(),
                     [chave](const Registro& a, const Registro& b) { return a[chave] < b[chave]; });
    cds.recriar(layout);
    for (const Registro& r : registros) {
        cds.acrescentar();
        for (int c = 0; c < layout.size(); ++c)
            cds.definir(layout[c].nome, r[c]);
        cds.gravar();
    }
}

bool preencherLoaReceita(TdmGerador& g, Cds& cds) {
    // Levels run from 1 to 10, the range nivelDaReceita covers. Each SQL call reloads CdsGeral,
    // which the loop then reads.
    for (int nivel = 1; nivel <= 10; ++nivel) {
        g.SQL(comandoDoNivel(g.ctx, nivel), true);
        for (g.CdsGeral.primeiro(); !g.CdsGeral.fim(); g.CdsGeral.proximo()) {
            const Consulta& q = g.CdsGeral;
            // A synthetic account counts only with an analytic account below it.
            const bool tomada = q.texto(u"TIPO") != u"S"_s ||
                                g.SINTETICA_COM_FILHOS(q.texto(u"CODCONTARECEITA"), q.texto(u"NIVEL"));
            if (tomada && !valorOuZero(q.texto(u"VALORRECEITAORCADA")).zero())
                g.acrescentar(cds, LoaReceita(), Linha(g, q, cds));
            // Cancelling returns false before the deductions and the sort, leaving the set with
            // the level records appended so far.
            if (g.ctx.cancelar)
                return false;
        }
    }
    // Deductions come after every level so that their lookup sees all level records. The sort
    // comes last so the replacement indices are applied before records move.
    ordenarPorConta(cds, acrescentarDeducoes(g, cds));
    return true;
}

// Uses preencher instead of comando, so the set is filled by preencherLoaReceita rather than by
// one statement.
const Definicao kLoaReceita{
    .gerador = u"LoaReceita"_s,
    .arquivo = u"LoaReceita.xml"_s,
    .conjunto = u"LoaReceita"_s,
    .elementos = elementosDaLoaReceita(),
    .chave = {u"idOrgao"_s, u"idRecursoVinculado"_s, u"contaContabil"_s, u"idContaReceitaOrcamentaria"_s},
    .preencher = preencherLoaReceita,
};

} // namespace

const Definicao& PPA() {
    return kPpa;
}
const Definicao& LOADespesa() {
    return kLoaDespesa;
}
const Definicao& LoaReceita() {
    return kLoaReceita;
}

} // namespace duduv::geradores
