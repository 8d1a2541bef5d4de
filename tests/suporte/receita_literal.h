/*
 * Builds, as SQL text, the statements that compute the revenue collection and balance files, runs
 * them, and assembles each file's records as "|"-joined strings. colunasDaConta supplies the
 * shared leading columns, somaDaConta the correlated per-account sums, and contasDoNivel the FROM
 * and WHERE over RECTAB for one level. The deduction builders add one statement per line of the
 * deduction list. receita runs a level statement per month and level, then a deduction statement
 * per list line per month. balancete runs one statement per level, then one per list line. Both
 * return their records in the key order of a QMap.
 */
#pragma once

#include "db/sqlvalor.h"
#include "engine/gerador.h"
#include "engine/valores.h"
#include "generators/receitas.h"

#include <QMap>
#include <QStringList>
#include <algorithm>

// The revenue files as the accounting product computes them: per month and level (the
// collection) or per level (the balance) one statement over the chart with correlated sums
// per reported account, then one statement per deduction account; the records built from
// their rows row by row. The reference that the program's one pass must equal (tests), and
// the cost it is measured against (benchmarks).
//
// The statements carry the mends of the program: deduction entries and changes count once
// however many budget rows their sheet has (EXISTS instead of a join), a deduction
// account's resource code is that of the entity's lowest sheet of the referred revenue
// whose code (points removed) begins with the account's, the accounts' resource code that
// of the entity's lowest sheet; and the order the program gives the rows of a level.
namespace duduv::teste::receitaliteral {

using namespace Qt::StringLiterals;

// Index nivel-1, so nivel must be 1 to 10. Level n keeps the first kPrefixo[n-1] characters of the
// code and appends kMascara[n-1], so every level gives 25 characters. For example, level 4 keeps 5
// characters and appends the 20-character mask.
inline const int kPrefixo[10] = {1, 2, 3, 5, 8, 11, 14, 17, 20, 23};
inline const QString kMascara[10] = {
    u"000.00.00.00.00.00.00.00"_s, u"00.00.00.00.00.00.00.00"_s, u"0.00.00.00.00.00.00.00"_s,
    u"00.00.00.00.00.00.00"_s,     u"00.00.00.00.00.00"_s,       u"00.00.00.00.00"_s,
    u"00.00.00.00"_s,              u"00.00.00"_s,                u"00.00"_s,
    u"00"_s};

// Filters out codes whose first four characters are '9000' or whose first two are '95'. It is
// applied both to the reported accounts (A.CODRE) and to every summed row (RECTAB.CODRE).
inline QString excluidos(const QString& coluna) {
    return u"(SUBSTRING("_s + coluna + u" FROM 1 FOR 4) NOT IN ('9000') AND SUBSTRING("_s + coluna +
           u" FROM 1 FOR 2) NOT IN ('95'))"_s;
}

// Takes A.CODRE_ORIGEM when the joined row Z has a CODRE_ORIGEM, and A.CODRE otherwise.
// colunasDaConta tests its first character for BALCO_TCE and its first three characters for
// CARACTERISTICA.
inline QString referencia() {
    return u"(CASE WHEN Z.CODRE_ORIGEM IS NOT NULL THEN A.CODRE_ORIGEM ELSE A.CODRE END)"_s;
}

// The columns every level statement shares, up to CODCONTARECEITA.
inline QString colunasDaConta(const Contexto& c, int nivel) {
    // The prefix length doubles as the SUBSTRING length that cuts the effective code to the level.
    const QString p = QString::number(kPrefixo[nivel - 1]);
    const QString e = sql::inteiro(c.Entidade);
    // The select list is, in order: EMPRESA, CODUNDGESTORA, CODORGAO, CODUNDORCAMENTARIA,
    // CODCONTARECEITA, BALCO_TCE, CARACTERISTICA. The ORDER BY clauses of the callers count on
    // these positions. EMPRESA and CODUNDGESTORA come from scalar subqueries on TABEMPRESA, so
    // they are null when no row has that EMPRESA.
    return u"(SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = "_s + e +
           u") AS EMPRESA, (SELECT CGC FROM TABEMPRESA WHERE EMPRESA =  "_s + e + u") AS CODUNDGESTORA, "_s +
           sql::texto(c.OrgaoReceita) + u" AS CODORGAO, "_s + sql::texto(c.UnidadeReceita) +
           u" AS CODUNDORCAMENTARIA, SUBSTRING("_s + geradores::codigoEfetivo() + u" FROM 1 FOR "_s + p +
           u") || '"_s + kMascara[nivel - 1] + u"' AS CODCONTARECEITA, CASE WHEN SUBSTRING("_s + referencia() +
           u" FROM 1 FOR 1) = '9' THEN '62131010000000000' ELSE '62120000000000000' END AS BALCO_TCE, "
           u"CASE WHEN SUBSTRING("_s +
           referencia() + u" FROM 1 FOR 3) = '917' THEN '105' ELSE '000' END AS CARACTERISTICA"_s;
}

// The sum of `expressao` over `de` (joined to RECTAB) for the account of the level: over the
// codes that share its own prefix when its origin is synthetic, else over the codes whose
// origin shares the prefix of its effective code.
inline QString somaDaConta(int nivel, const QString& expressao, const QString& de, const QString& condicao) {
    // `condicao` is pasted right before excluidos. A caller must therefore pass it empty or ending
    // in "AND ".
    const QString p = QString::number(kPrefixo[nivel - 1]);
    // COALESCE makes an account with no matching rows sum to 0 rather than null.
    auto soma = [&](const QString& igualdade) {
        return u"(SELECT COALESCE(SUM("_s + expressao + u"), 0) FROM "_s + de + u" WHERE ("_s + igualdade +
               u") AND "_s + condicao + excluidos(u"RECTAB.CODRE"_s) + u")"_s;
    };
    // For a synthetic origin (Z.TIPO = 'S') the rows are matched on the prefix of A.CODRE.
    // Otherwise the rows whose CODRE_ORIGEM shares the prefix of the effective code are summed.
    return u"CASE WHEN Z.TIPO = 'S' THEN "_s +
           soma(u"SUBSTRING(RECTAB.CODRE FROM 1 FOR "_s + p + u") = SUBSTRING(A.CODRE FROM 1 FOR "_s + p + u")"_s) +
           u" ELSE "_s +
           soma(u"SUBSTRING(RECTAB.CODRE_ORIGEM FROM 1 FOR "_s + p + u") = SUBSTRING("_s +
                geradores::codigoEfetivo() + u" FROM 1 FOR "_s + p + u")"_s) +
           u" END"_s;
}

// Starts with a space so it can follow a select list directly. kJuntaOrigem and kContasReportadas
// are pasted as they stand, so each must end in a way that lets the next word follow it.
inline QString contasDoNivel(int nivel) {
    return u" FROM RECTAB A "_s + geradores::kJuntaOrigem + u"WHERE "_s + geradores::kContasReportadas +
           u"AND (A.NIVEL = "_s + QString::number(nivel) + u") AND "_s + excluidos(u"A.CODRE"_s);
}

// Each revenue entry reaches RECTAB through its sheet in RECDIS, so it is summed under that
// sheet's code.
inline const QString kReceitas =
    u"RECEIT INNER JOIN RECDIS ON RECDIS.FICHA = RECEIT.FICHA INNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE"_s;

// ---- The collection

inline QString receitaDoNivel(const Contexto& c, int mes, int nivel) {
    // The month is written as two digits, so mes 3 gives '03'. The condition ends with "AND ", as
    // somaDaConta requires, and limits the sum to the entity's sheets.
    const QString condicao = u"(EXTRACT(MONTH FROM RECEIT.DTLAN) = "_s +
                             sql::texto(QString::number(mes).rightJustified(2, u'0')) +
                             u") AND (RECDIS.EMPRESA = "_s + sql::inteiro(c.Entidade) + u") AND "_s;
    // ORDER BY 5, 6, 7, 8 sorts by CODCONTARECEITA, BALCO_TCE, CARACTERISTICA and then VALOR.
    return u"SELECT DISTINCT "_s + colunasDaConta(c, nivel) + u", CAST("_s +
           somaDaConta(nivel, u"RECEIT.VAREC"_s, kReceitas, condicao) + u" AS NUMERIC(14,2)) AS VALOR"_s +
           contasDoNivel(nivel) + u" ORDER BY 5, 6, 7, 8"_s;
}

// Deduction entries of the budget rows whose code begins with `prefixo`, each counted once.
inline QString deducaoCasa(const QString& ficha, const QString& prefixo) {
    // Points are removed from COD_TCE before the LIKE, so the prefix "1112" matches "1.1.1.2.50".
    // Using EXISTS counts an entry once, however many deduction rows its sheet has.
    return u"EXISTS (SELECT Z.FICHA FROM RECORC_DEDUCOES Z WHERE Z.FICHA = "_s + ficha +
           u" AND (REPLACE(Z.COD_TCE, '.', '') LIKE "_s + sql::texto(prefixo + u"%"_s) + u"))"_s;
}

inline QString receitaDaDeducao(const Contexto& c, int mes, const QString& prefixo) {
    // The month's entries are negated and matched through FICHADEDUZ to the entity's sheets. There
    // is no COALESCE, so VALOR is null when no entry matches.
    return u"SELECT CAST(SUM(A.VAREC*-1) AS NUMERIC(14,2)) AS VALOR FROM RECEIT A INNER JOIN RECDIS R ON "
           u"R.FICHA = A.FICHADEDUZ WHERE (A.VAREC <> 0) AND (EXTRACT(MONTH FROM A.DTLAN) = "_s +
           sql::texto(QString::number(mes).rightJustified(2, u'0')) + u") AND (R.EMPRESA = "_s +
           sql::inteiro(c.Entidade) + u") AND "_s + deducaoCasa(u"A.FICHADEDUZ"_s, prefixo);
}

// The deduction list with each row's digits, in the file's order or by code.
struct LinhaDaLista {
    QString codigo, descricao, tipo, nivel;
    // How many leading characters of codigo the deduction statements match on.
    int digitos;
};
// Reads the rows of the deduction list file from the TD folder. Each row's digits are filled in
// after any sort.
inline std::vector<LinhaDaLista> lista(TdmGerador& g, bool porCodigo) {
    const Cds cds = Cds::carregar(geradores::arquivoDaPastaTD(g, geradores::kListaDeducoes));
    std::vector<LinhaDaLista> linhas;
    for (qsizetype i = 0; i < cds.quantidade(); ++i) {
        const LinhaCds l = cds.linhaVisivel(i);
        linhas.push_back({l.texto(u"CODIGO"), l.texto(u"DESCRICAO"), l.texto(u"TIPO"), l.texto(u"NIVEL"), 0});
    }
    // stable_sort keeps file order among equal codes. The comparison is QString's, character by
    // character.
    if (porCodigo)
        std::stable_sort(linhas.begin(), linhas.end(),
                         [](const LinhaDaLista& a, const LinhaDaLista& b) { return a.codigo < b.codigo; });
    static const QStringList niveis = {u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s,
                                       u"06"_s, u"07"_s, u"08"_s, u"09"_s, u"10"_s};
    static const int digitos[] = {1, 2, 3, 4, 6, 8, 10, 12, 14, 16};
    // A row whose NIVEL is not one of "01" to "10" keeps the digits of the row before it; before
    // any match the value is 16. For example, "05" gives 6, and a following row with NIVEL "5"
    // also gets 6.
    int q = 16;
    for (LinhaDaLista& l : linhas) {
        if (const qsizetype i = niveis.indexOf(l.nivel); i >= 0)
            q = digitos[i];
        l.digitos = q;
    }
    return linhas;
}

// Deduction lines are added to either file only when the entity's TIPO, trimmed, is "1".
inline bool tipo1(TDM& dm, const Contexto& c) {
    return dm.consultar(u"SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = "_s + sql::inteiro(c.Entidade))
               .texto(u"TIPO")
               .trimmed() == u"1"_s;
}

inline bool visivel(const Consulta& q, const Contexto& c, bool filtrar) {
    // A row passes when filtering is off, or when Entidade reads as zero (including text that is
    // not a number, which toLongLong turns into 0), or when the row's EMPRESA text equals Entidade
    // exactly.
    return !filtrar || c.Entidade.toLongLong() == 0 || q.texto(u"EMPRESA") == c.Entidade;
}

// The collection's records, all fields joined by "|", by idContaReceitaOrcamentaria.
inline QStringList receita(TdmGerador& g) {
    const Contexto& c = g.ctx;
    TDM& dm = g.dm();
    // Two months per bimester; Bim "03" walks months 1 to 6.
    const int meses = c.Bim.toInt() * 2;
    QMap<QString, QStringList> registros;
    // On first use a record holds 18 fields: orgão, unidade, conta, the key, an empty field, 12
    // month slots (indices 5 to 16) and the characteristic. Later calls return the existing
    // record, so conta and caracteristica come from the first row with that key.
    auto registro = [&](const QString& chave, const QString& conta, const QString& caracteristica) -> QStringList& {
        auto it = registros.find(chave);
        if (it == registros.end()) {
            QStringList r = {Ret(u"I", c.OrgaoReceita, 2), Ret(u"S", c.UnidadeReceita, 4), Ret(u"I", conta, 17),
                             chave, QString()};
            for (int m = 0; m < 12; ++m)
                r << QString();
            r << Ret(u"I", caracteristica, 3);
            it = registros.insert(chave, r);
        }
        return *it;
    };
    const bool deducoes = tipo1(dm, c);
    const std::vector<LinhaDaLista> linhas = deducoes ? lista(g, true) : std::vector<LinhaDaLista>();
    for (int mes = 1; mes <= meses; ++mes) {
        for (int nivel = 1; nivel <= 10; ++nivel) {
            for (Consulta q = dm.consultar(receitaDoNivel(c, mes, nivel)); !q.fim(); q.proximo()) {
                if (!visivel(q, c, true))
                    continue;
                // Skips a code of type "S" unless SINTETICA_COM_FILHOS holds for it at this level,
                // passed as two digits.
                const QString codigo = q.texto(u"CODCONTARECEITA");
                if (g.RETORNA_TIPO_RECEITA(codigo) == u"S"_s &&
                    !g.SINTETICA_COM_FILHOS(codigo, QString::number(nivel).rightJustified(2, u'0')))
                    continue;
                // Month mes goes to index 4+mes, so mes 1 lands in slot 5. A later row with the
                // same key and month overwrites the value.
                registro(Ret(u"I", codigo, 16), q.texto(u"BALCO_TCE"), q.texto(u"CARACTERISTICA"))[4 + mes] =
                    Ret(u"V", q.texto(u"VALOR"), 2);
            }
        }
        // Runs after the month's levels, so a list code equal to a level key overwrites that
        // month's slot.
        for (const LinhaDaLista& l : linhas) {
            const Consulta q = dm.consultar(receitaDaDeducao(c, mes, l.codigo.left(l.digitos)));
            registro(Ret(u"I", l.codigo, 16), u"62131010000000000"_s, u"105"_s)[4 + mes] =
                Ret(u"V", q.texto(u"VALOR"), 2);
        }
    }
    QStringList saida;
    // Every still-empty slot becomes a zero value, including months past the bimester. The records
    // come out in key order.
    for (QStringList& r : registros) {
        for (int m = 5; m < 17; ++m)
            if (r[m].trimmed().isEmpty())
                r[m] = Ret(u"V", u"0"_s, 2);
        saida << r.join(u'|');
    }
    return saida;
}

// ---- The balance

struct Periodo {
    // "%1" is later replaced by arg with a date column.
    QString noPeriodo, ateOFim; // %1 the column
};
inline Periodo periodo(const Contexto& c) {
    const QDate inicio = lerData(c.dtini);
    const QDate fim = lerData(c.dtfim);
    // For "07" and "08" the dates bound the period. Otherwise the month numbers are taken from
    // characters 4 and 5 of dtini and dtfim. For example, "01/03/2023" and "30/04/2023" give IN
    // (03,04) and <= 04.
    if (c.Bim == u"07"_s || c.Bim == u"08"_s)
        return {u"(%1 >= "_s + sql::data(inicio) + u" AND %1 "_s + sql::ateODia(fim) + u")"_s,
                u"(%1 "_s + sql::ateODia(fim) + u")"_s};
    return {u"(EXTRACT(MONTH FROM %1) IN ("_s + c.dtini.mid(3, 2) + u","_s + c.dtfim.mid(3, 2) + u"))"_s,
            u"(EXTRACT(MONTH FROM %1) <= "_s + c.dtfim.mid(3, 2) + u")"_s};
}

inline QString balanceteDoNivel(const Contexto& c, int nivel) {
    const Periodo p = periodo(c);
    const QString e = sql::inteiro(c.Entidade);
    // "08" sums every entity.
    auto entidade = [&](const QString& coluna) {
        // Empty for "08", which drops the entity test from the sums. The VINCULO subquery still
        // filters by the entity.
        return c.Bim == u"08"_s ? QString() : u"("_s + coluna + u" = "_s + e + u") AND "_s;
    };
    const QString p_ = QString::number(kPrefixo[nivel - 1]);
    const QString orcado =
        somaDaConta(nivel, u"RECORC.TOTOR"_s, u"RECORC INNER JOIN RECTAB ON RECTAB.CODRE = RECORC.CODRE"_s,
                    entidade(u"RECORC.EMPRESA"_s));
    // Budget changes count up to the end of the period; the initial budget counts with no date
    // condition.
    const QString alteracoes = somaDaConta(
        nivel, u"RECALP.VALOR"_s,
        u"RECALP INNER JOIN RECDIS ON RECDIS.FICHA = RECALP.FICHA INNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE"_s,
        entidade(u"RECDIS.EMPRESA"_s) + p.ateOFim.arg(u"RECALP.DTLAN"_s) + u" AND "_s);
    auto receitas = [&](const QString& condicao) {
        return somaDaConta(nivel, u"RECEIT.VAREC"_s, kReceitas,
                           entidade(u"RECDIS.EMPRESA"_s) + condicao.arg(u"RECEIT.DTLAN"_s) + u" AND "_s);
    };
    // VINCULO is the first non-empty VINCULO_TCE, taken in FICHA order, of the entity's sheets
    // whose CODRE equals the level code; otherwise it is '001000000'. ORC_ATUAL adds the changes
    // to the initial budget. The ORDER BY covers all 12 output columns.
    return u"SELECT DISTINCT "_s + colunasDaConta(c, nivel) +
           u", COALESCE((SELECT FIRST 1 NULLIF(TRIM(VINCODIGO.VINCULO_TCE), '') FROM RECDIS LEFT JOIN VINCODIGO "
           u"ON RECDIS.VINGRUPO = VINCODIGO.VINGRUPO AND RECDIS.VINCODIGO = VINCODIGO.VINCODIGO WHERE "
           u"RECDIS.CODRE = SUBSTRING(A.CODRE FROM 1 FOR "_s +
           p_ + u") || '"_s + kMascara[nivel - 1] + u"' AND RECDIS.EMPRESA = "_s + e +
           u" ORDER BY RECDIS.FICHA), '001000000') AS VINCULO, CAST("_s + orcado +
           u" AS NUMERIC(14,2)) AS ORC_INCIAL, CAST(("_s + orcado + u") + ("_s + alteracoes +
           u") AS NUMERIC(14,2)) AS ORC_ATUAL, CAST("_s + receitas(p.noPeriodo) +
           u" AS NUMERIC(14,2)) AS BIMESTRE, CAST("_s + receitas(p.ateOFim) + u" AS NUMERIC(14,2)) AS BIM_ACUMULADO"_s +
           contasDoNivel(nivel) + u" ORDER BY 5, 6, 7, 8, 9, 10, 11, 12"_s;
}

// Returns one row of independent scalar subqueries; CADCLI only gives the statement a FROM.
// VINCULO matches on the whole list code, while the sums match on the digit-cut prefix.
inline QString balanceteDaDeducao(const Contexto& c, const QString& codigo, const QString& prefixo) {
    const Periodo p = periodo(c);
    const QString e = sql::inteiro(c.Entidade);
    // Budget deductions are negated and matched by prefix with no date condition, so ORC_INCIAL is
    // the same for every period.
    const QString orcado = u"(SELECT COALESCE(SUM(Z.VALOR*-1), 0) FROM RECORC_DEDUCOES Z INNER JOIN RECDIS R ON "
                           u"R.FICHA = Z.FICHA WHERE (REPLACE(Z.COD_TCE, '.', '') LIKE "_s +
                           sql::texto(prefixo + u"%"_s) + u") AND (R.EMPRESA = "_s + e + u"))"_s;
    auto receitas = [&](const QString& condicao) {
        return u"(SELECT SUM(A.VAREC*-1) FROM RECEIT A INNER JOIN RECDIS R ON R.FICHA = A.FICHADEDUZ WHERE "
               u"(A.VAREC <> 0) AND "_s +
               deducaoCasa(u"A.FICHADEDUZ"_s, prefixo) + u" AND (R.EMPRESA = "_s + e + u") AND "_s +
               condicao.arg(u"A.DTLAN"_s) + u")"_s;
    };
    return u"SELECT COALESCE((SELECT FIRST 1 NULLIF(TRIM(VINCODIGO.VINCULO_TCE), '') FROM RECORC_DEDUCOES A "
           u"INNER JOIN RECDIS ON RECDIS.CODRE = A.CODRE_REF LEFT JOIN VINCODIGO ON RECDIS.VINGRUPO = "
           u"VINCODIGO.VINGRUPO AND RECDIS.VINCODIGO = VINCODIGO.VINCODIGO WHERE REPLACE(A.COD_TCE, '.', '') "
           u"LIKE "_s +
           sql::texto(codigo + u"%"_s) + u" AND RECDIS.EMPRESA = "_s + e +
           u" ORDER BY RECDIS.FICHA), '001000000') AS VINCULO, "_s + orcado + u" AS ORC_INCIAL, "_s + orcado +
           u" + (SELECT COALESCE(SUM(A.VALOR*-1), 0) FROM RECALP A INNER JOIN RECDIS R ON R.FICHA = A.FICHA_DEDUZ "
           u"WHERE (A.VALOR <> 0) AND "_s +
           deducaoCasa(u"A.FICHA_DEDUZ"_s, prefixo) + u" AND (R.EMPRESA = "_s + e + u") AND "_s +
           p.ateOFim.arg(u"A.DTLAN"_s) + u") AS ORC_ATUAL, "_s + receitas(p.noPeriodo) + u" AS BIMESTRE, "_s +
           receitas(p.ateOFim) + u" AS BIM_ACUMULADO FROM CADCLI"_s;
}

// Turns a trimmed integer into plain digits ("05" becomes "5"). Text that is not a number gives an
// empty string.
inline QString nivelComoNumero(const QString& nivel) {
    bool ok = false;
    const qint64 n = nivel.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

// The balance's records, all fields joined by "|", by idContaReceitaOrcamentaria.
inline QStringList balancete(TdmGerador& g) {
    const Contexto& c = g.ctx;
    TDM& dm = g.dm();
    // Bimesters "07" and "08" follow FiltraEntidade; all others always filter by entity.
    const bool filtrar = (c.Bim == u"07"_s || c.Bim == u"08"_s) ? c.FiltraEntidade : true;
    QMap<QString, QStringList> registros;
    // Fills fields 5 to 9. BIMESTRE fills both fields 7 and 8.
    auto valores = [](const Consulta& q) {
        return QStringList{Ret(u"V", q.texto(u"ORC_INCIAL"), 2), Ret(u"V", q.texto(u"ORC_ATUAL"), 2),
                           Ret(u"V", q.texto(u"BIMESTRE"), 2), Ret(u"V", q.texto(u"BIMESTRE"), 2),
                           Ret(u"V", q.texto(u"BIM_ACUMULADO"), 2)};
    };
    // A row is dropped when its four sums are all zero.
    auto zeros = [](const Consulta& q) {
        for (const char16_t* coluna : {u"ORC_INCIAL", u"ORC_ATUAL", u"BIMESTRE", u"BIM_ACUMULADO"})
            if (!q.decimal(coluna).zero())
                return false;
        return true;
    };
    for (int nivel = 1; nivel <= 10; ++nivel) {
        for (Consulta q = dm.consultar(balanceteDoNivel(c, nivel)); !q.fim(); q.proximo()) {
            if (!visivel(q, c, filtrar) || zeros(q))
                continue;
            const QString codigo = q.texto(u"CODCONTARECEITA");
            const QString chave = Ret(u"I", codigo, 16);
            // The first row for a key wins; a row for the same code at a later level is skipped.
            if (registros.contains(chave))
                continue;
            const QString tipo = g.RETORNA_TIPO_RECEITA(codigo);
            // A level record has 14 fields: 0 to 4, the five values, the name cut to 255
            // characters, the type's first character, the level as a number, and the
            // characteristic. VINCULO is used only for type "A".
            registros.insert(chave, QStringList{Ret(u"I", c.OrgaoReceita, 2), Ret(u"S", c.UnidadeReceita, 4),
                                                Ret(u"I", q.texto(u"BALCO_TCE"), 17), chave,
                                                Ret(u"S", tipo == u"A"_s ? q.texto(u"VINCULO") : u"000000000"_s, 9)} +
                                        valores(q) +
                                        QStringList{g.RETORNA_NOME_RECEITA(codigo).left(255), tipo.left(1),
                                                    nivelComoNumero(TdmGerador::NIVEL_RECEITA(codigo)),
                                                    Ret(u"S", q.texto(u"CARACTERISTICA"), 3)});
        }
    }
    if (tipo1(dm, c)) {
        // Walks the list in file order. An existing record from the level rows keeps fields 0 to 4
        // and has fields 5 to 13 replaced.
        for (const LinhaDaLista& l : lista(g, false)) {
            const Consulta q = dm.consultar(balanceteDaDeducao(c, l.codigo, l.codigo.left(l.digitos)));
            if (zeros(q))
                continue;
            const QString chave = Ret(u"I", l.codigo, 16);
            auto it = registros.find(chave);
            if (it == registros.end())
                it = registros.insert(chave,
                                      QStringList{Ret(u"I", c.OrgaoReceita, 2), Ret(u"S", c.UnidadeReceita, 4),
                                                  Ret(u"I", u"62131010000000000"_s, 17), chave,
                                                  Ret(u"S", l.tipo == u"A"_s ? q.texto(u"VINCULO") : u"000000000"_s, 9),
                                                  {}, {}, {}, {}, {}, {}, {}, {}, {}});
            const QStringList v = valores(q);
            for (int i = 0; i < 5; ++i)
                (*it)[5 + i] = v[i];
            (*it)[10] = Ret(u"S", l.descricao, 255);
            (*it)[11] = Ret(u"S", l.tipo, 1);
            (*it)[12] = nivelComoNumero(l.nivel);
            (*it)[13] = Ret(u"S", u"105"_s, 3);
        }
    }
    QStringList saida;
    for (const QStringList& r : registros)
        saida << r.join(u'|');
    return saida;
}

} // namespace duduv::teste::receitaliteral
