/*
 * Builds the trial balance's reference SQL in two steps. condicoesLiterais chooses the three row
 * filters for the reference kind: date-bounded for "07" and "08", month-bounded otherwise.
 * consultaLiteral places each filter in a debit sum and a credit sum. It then emits one SELECT per
 * account level and joins them with UNION.
 */
#pragma once

#include "db/sqlvalor.h"
#include "engine/valores.h"
#include "generators/contabil.h"

#include <QStringList>

// The trial balance's account queries as the accounting product writes them: six
// correlated sums per reported account. The reference that the program's formulation must
// equal (tests), and the cost it is measured against (benchmarks).
namespace duduv::teste {

namespace balancete = duduv::geradores::balancete;
using namespace Qt::StringLiterals;

// WHERE fragments over CONDIA_TCE rows Z: anterior selects the opening balance's lines, movimento
// the period's lines and atual the closing balance's lines.
struct CondicoesLiterais {
    QString anterior, movimento, atual;
};

inline CondicoesLiterais condicoesLiterais(const Contexto& c, const balancete::Passe& p,
                                           const QString& evento) {
    // Closing references filter by the date range dtini to dtfim and by the pass's entry limit.
    // All other references filter by months Mes1 to Mes2, with a fixed entry bound of 30.
    if (c.Bim == u"07"_s || c.Bim == u"08"_s) {
        // "Up to dtfim" counts the whole last day of a TIMESTAMP column.
        const QString ate = sql::ateODia(lerData(c.dtfim));
        const QString limite = QString::number(p.limite);
        // The opening balance here takes only entries with IE <= 1, whatever their date.
        return {u"Z.IE <=1"_s,
                u"(Z.DATAE >= "_s + sql::data(lerData(c.dtini)) + u" AND Z.DATAE "_s + ate +
                    u") AND ((Z.IE > 1 AND Z.IE <= "_s + limite + u") "_s + evento + u")"_s,
                u"(Z.DATAE "_s + ate + u") AND ((Z.IE <= "_s + limite + u") "_s + evento + u")"_s};
    }
    // Mes1 is compared as text to '01' and as a number to the month. When Mes1 is "01", the
    // opening balance counts IE <= 1 lines only. When Mes1 is "03", it counts IE <= 30 lines of
    // months 1 and 2.
    const QString m1 = sql::inteiro(c.Mes1);
    const QString m2 = sql::inteiro(c.Mes2);
    return {u"(CASE WHEN "_s + sql::texto(c.Mes1) +
                u" = '01' THEN (CASE WHEN Z.IE <=1 THEN 1 ELSE 0 END) ELSE (CASE WHEN Z.IE <=30 AND "
                u"EXTRACT(MONTH FROM "
                u"Z.DATAE) < "_s +
                m1 + u" THEN 1 ELSE 0 END) END) = 1"_s,
            u"(EXTRACT(MONTH FROM Z.DATAE) IN ("_s + m1 + u", "_s + m2 +
                u")) AND ((Z.IE > 1 and Z.IE <= 30) "_s + evento + u")"_s,
            u"(EXTRACT(MONTH FROM Z.DATAE) <= "_s + m2 + u") AND ((Z.IE <= 30) "_s + evento + u")"_s};
}

// The statement of the level 1 to 9 accounts, or of the level 10 and 11 accounts, of a pass.
inline QString consultaLiteral(const Contexto& c, const balancete::Passe& p, bool niveis10e11) {
    // Reference "08" drops the entity filter, so its sums cover every UG.
    const QString entidade = c.Bim == u"08"_s ? QString() : u" AND Z.UG = "_s + sql::inteiro(c.Entidade);
    // Levels 10 and 11 get an empty event clause. Their movement and current filters then reduce
    // to the IE bounds alone.
    const CondicoesLiterais k =
        condicoesLiterais(c, p, niveis10e11 ? QString() : balancete::clausulaEvento(c.Bim));
    // NUMNIVELCONTA is the first i from 1 to 10 for which the account's code equals its Ni column.
    // When none matches, it falls back to '10'.
    QString numero = u"CASE"_s;
    for (int i = 1; i <= 10; ++i)
        numero += u" WHEN A.BALCO = A.N%1 THEN '%1'"_s.arg(i);
    numero += u" ELSE '10' END AS NUMNIVELCONTA"_s;
    // Sums the column over every journal line whose chart account shares A's code at this level.
    // For level 2, that is every line under A's level-2 group. COALESCE turns a group with no
    // lines into 0.
    auto soma = [&](int nivel, const QString& coluna, const QString& condicao, const QString& nome) {
        return u"(SELECT COALESCE(SUM(Z.%1),0) FROM CONDIA_TCE Z INNER JOIN CONPLA_TCE Y ON Y.BALCO = "
               u"Z.BALCO WHERE "
               u"Y.N%2 = A.N%2"_s.arg(coluna)
                   .arg(nivel) +
               entidade + u" AND ("_s + condicao + u")) AS "_s + nome;
    };
    QStringList selects;
    const int de = niveis10e11 ? 10 : 1;
    const int ate = niveis10e11 ? 11 : 9;
    // Level i lists the accounts whose code equals Ni. Above level 1 it also requires Ni to differ
    // from N(i-1), which drops accounts whose code already matched a lower level.
    for (int i = de; i <= ate; ++i) {
        selects << u"SELECT A.BALCO AS CODCONTABALANCETE, A.TITCO AS DESCRICAO, A.TIPO AS TIPONIVELCONTA, "
                   u"A.IDENTIFICADOR_SUP_FINAN, A.GRUPO AS SISTEMACONTABIL, "_s +
                       numero + u", "_s + soma(i, u"DEBIT"_s, k.anterior, u"SALDOANTCONTADEVEDORA"_s) +
                       u", "_s + soma(i, u"CREDI"_s, k.anterior, u"SALDOANTCONTACREDORA"_s) + u", "_s +
                       soma(i, u"DEBIT"_s, k.movimento, u"MOVCONTADEVEDORA"_s) + u", "_s +
                       soma(i, u"CREDI"_s, k.movimento, u"MOVCONTACREDORA"_s) + u", "_s +
                       soma(i, u"DEBIT"_s, k.atual, u"SALDOATUALCONTADEVEDORA"_s) + u", "_s +
                       soma(i, u"CREDI"_s, k.atual, u"SALDOATUALCONTACREDORA"_s) +
                       u" FROM CONPLA_TCE A WHERE A.BALCO = A.N"_s + QString::number(i) +
                       (i > 1 ? u" AND A.N%1 <> A.N%2 "_s.arg(i).arg(i - 1) : u" "_s);
    }
    // ORDER BY 1 sorts the whole union by account code.
    return selects.join(u" UNION "_s) + u" ORDER BY 1"_s;
}

} // namespace duduv::teste
