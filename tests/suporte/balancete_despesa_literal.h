/*
 * Builds the reference query as text from the context's period fields. Bim decides whether periods
 * are date ranges or a pair of months. Small lambdas assemble the correlated subqueries behind
 * each change and execution column. Every subquery ties back to the outer grouped line through
 * mesmaLinha, with the link coalesced the same way on both sides.
 */
#pragma once

#include "db/sqlvalor.h"
#include "engine/gerador.h"
#include "engine/valores.h"

#include <QStringList>

// The expense execution balance as the accounting product writes it: one statement that
// groups the budget allocations into lines and computes every change and execution column
// as a correlated sum per line, here with the program's mends (only budget allocations'
// commitments in the execution sums; a change counted as special or extraordinary is not
// supplementary too; an empty kind of credit is ordinary; a commitment without type is
// counted). The reference that the program's one pass must equal (tests), and the cost it
// is measured against (benchmarks).
namespace duduv::teste {

using namespace Qt::StringLiterals;

inline QString consultaLiteralDespesa(const Contexto& c) {
    // Bim "07" or "08" filters by dates from dtini to dtfim; any other Bim filters by the months
    // Mes1 and Mes2.
    const bool fechamento = c.Bim == u"07"_s || c.Bim == u"08"_s;
    // The exercise year is read from CADCLI.MEXER inside the SQL.
    const QString exercicio = u"(SELECT CADCLI.MEXER FROM CADCLI)"_s;
    auto periodo = [&](const QString& coluna) {
        if (fechamento)
            return u"("_s + coluna + u" >= "_s + sql::data(lerData(c.dtini)) + u" AND "_s + coluna + u" "_s +
                   sql::ateODia(lerData(c.dtfim)) + u")"_s;
        return u"(EXTRACT(MONTH FROM "_s + coluna + u") IN ("_s + sql::texto(c.Mes1) + u","_s +
               sql::texto(c.Mes2) + u"))"_s;
    };
    // The month test alone would match any year, so the year is added. The liquidated and paid
    // sums always get it; the commitments sum gets it only outside closing.
    auto doAno = [&](const QString& coluna) {
        return u" AND EXTRACT(YEAR FROM "_s + coluna + u") = "_s + exercicio;
    };
    // An allocation with zero dotac is kept only if it has a desald entry up to the period's end.
    // That end is the date dtfim in closing and month <= Mes2 otherwise.
    const QString ateOFim = fechamento ? u"K.DTLAN "_s + sql::ateODia(lerData(c.dtfim))
                                       : u"EXTRACT(MONTH FROM K.DTLAN) <= "_s + sql::texto(c.Mes2);
    // The inner allocation y must match the outer a on every classification field. A null link
    // counts as '001000000' on both sides.
    const QString mesmaLinha =
        u"y.empresa = a.empresa and y.poder = a.poder and y.orgao = a.orgao and y.unidade = a.unidade "
        u"and y.funcao = a.funcao and y.subfuncao = a.subfuncao and y.programa = a.programa "
        u"and y.projativ = a.projativ and y.categoria = a.categoria and y.grupo = a.grupo "
        u"and y.modalidade = a.modalidade and y.elemento = a.elemento and y.desdobro = a.desdobro "
        u"and coalesce(v.vinculo_tce, '001000000') = coalesce(c.vinculo_tce, '001000000') "_s;
    // Sums desald values of the line within the period and the condition. reducao flips the sign,
    // so reductions of -100 and -50 give 150.
    auto alteracao = [&](const QString& condicao, const QString& nome, bool reducao = false) {
        return u"coalesce((select coalesce(sum(z.valor),0)"_s + (reducao ? u" * -1"_s : QString()) +
               u" from desald z inner join desdis y on y.ficha = z.ficha "
               u"inner join vincodigo v on v.vingrupo = y.vingrupo and v.vincodigo = y.vincodigo where "_s +
               mesmaLinha + u"and "_s + periodo(u"z.dtlan"_s) + u" and "_s + condicao + u"), 0) as "_s + nome;
    };
    // A change that the special or extraordinary column of the reference counts.
    const QString naoEspecial = fechamento ? u" and coalesce(y.credito, '') not in ('ES', 'EX')"_s
                                           : u" and coalesce(y.credito, '') <> 'ES'"_s;
    // Compares the first four characters of the link. '001000000' gives '0010' and is not counted;
    // '002000000' gives '0020' and is counted.
    const QString vinculado = u"substring(coalesce(v.vinculo_tce, '001000000') from 1 for 4) <> '0010'"_s;
    // Links are taken from the commitment z, not from the allocation. Only non-extra allocations
    // (y.extra = 'N') count.
    auto execucao = [&](const QString& soma, const QString& origem, const QString& condicao, const QString& nome) {
        return u"coalesce((select "_s + soma + u" from "_s + origem +
               u"inner join desdis y on y.ficha = z.ficha "
               u"inner join vincodigo v on v.vingrupo = z.vingrupo and v.vincodigo = z.vincodigo where "_s +
               mesmaLinha + u"and y.extra = 'N' and "_s + condicao + u"), 0) as "_s + nome;
    };
    const QString zero = u"cast(0 as numeric(14,2))"_s;
    // The sum is cast before dividing, so an allocation of 1200.00 gives 100.00 in both monthly
    // columns.
    const QString dozeAvos = u"cast(sum(a.dotac) as numeric(14,2)) / 12"_s;
    // The column order and names form the layout compared. valorEmpenhado leaves out commitments
    // typed 'RD' and those whose pkempa points to an 'RD' commitment. A null tpem is counted. The
    // LRF and monetary-update columns are fixed zeros of type numeric(14,2).
    const QStringList colunas = {
        u"a.empresa"_s,
        u"a.empresa as CodOrgao"_s,
        u"a.orgao||a.unidade as CodUndOrcamentaria"_s,
        u"a.funcao as CodFuncao"_s,
        u"a.subfuncao as CodSubFuncao"_s,
        u"a.programa as CodPrograma"_s,
        u"a.projativ as CodProjAtividade"_s,
        u"a.categoria||a.grupo||a.modalidade||a.elemento||a.desdobro||'000000000' as CodRubrica"_s,
        u"coalesce(c.vinculo_tce, '001000000') as CodRecVinculado"_s,
        u"sum(a.dotac) as dotacaoInicial"_s,
        zero + u" as atualizacaoMonetaria"_s,
        alteracao(u"(y.credito is null or y.credito in ('', 'OR')) and z.valor > 0 and z.ie = 1"_s,
                  u"cSuplRedDotacao"_s),
        alteracao(u"y.dotac <> 0 and z.ie in (3, 5) and z.valor <> 0"_s + naoEspecial, u"cSuplSupeFinanceiro"_s),
        alteracao(u"y.dotac <> 0 and z.ie = 2 and z.valor <> 0"_s + naoEspecial, u"cSuplExcArrecadacao"_s),
        alteracao(u"y.dotac <> 0 and z.ie = 4 and z.valor <> 0"_s + naoEspecial, u"cSuplOpeCredito"_s),
        alteracao(u"y.credito = 'ES' and z.valor > 0 and z.ie = 1"_s, u"cEspRedDotacao"_s),
        alteracao(u"y.credito = 'ES' and z.valor <> 0 and z.ie in (3, 5)"_s, u"cEspSupeFinanceiro"_s),
        alteracao(u"y.credito = 'ES' and z.valor <> 0 and z.ie = 2"_s, u"cEspExcArrecadacao"_s),
        alteracao(u"y.credito = 'ES' and z.valor <> 0 and z.ie = 4"_s, u"cEspOpeCredito"_s),
        alteracao(u"y.credito = 'EX' and z.valor <> 0"_s + (fechamento ? QString() : u" and y.dotac = 0"_s),
                  u"cExtraordinario"_s),
        alteracao(u"z.valor < 0 and z.ie = 1"_s, u"redDotOrcamentaria"_s, true),
        alteracao(u"z.valor > 0 and "_s + vinculado, u"suplRecVinculado"_s),
        alteracao(u"z.valor < 0 and "_s + vinculado, u"redRecVinculado"_s, true),
        dozeAvos + u" as cronoDesenMensal1"_s,
        dozeAvos + u" as cronoDesenMensal2"_s,
        execucao(u"sum(z.vadem)"_s, u"despes z "_s,
                 periodo(u"z.datae"_s) + (fechamento ? QString() : doAno(u"z.datae"_s)) +
                     u" and (z.tpem is null or z.tpem not in ('RD')) and not exists (select y.pkemp from despes y "
                     u"where y.pkemp = z.pkempa and y.tpem = 'RD')"_s,
                 u"valorEmpenhado"_s),
        execucao(u"sum(h.vadem)"_s, u"viewliq h inner join despes z on z.pkemp = h.pkemp "_s,
                 periodo(u"h.datae"_s) + doAno(u"h.datae"_s), u"valorLiquidado"_s),
        execucao(u"sum(h.valor)"_s, u"rateio_pagamento h inner join despes z on z.pkemp = h.pkemp "_s,
                 periodo(u"h.dtlan"_s) + doAno(u"h.dtlan"_s), u"valorPago"_s),
        zero + u" as ValorLimitadoLRF"_s,
        zero + u" as ValorRecLRF"_s,
        zero + u" as ValorPrevLRF"_s,
    };
    // Lines come from non-extra allocations with positive dotac, or zero dotac with an entry up to
    // the end. They are grouped by every classification field and the coalesced link; b.cgc is
    // grouped on but never selected.
    return u"select "_s + colunas.join(u", "_s) +
           u" from desdis a inner join tabempresa b on b.empresa = a.empresa "
           u"inner join vincodigo c on c.vingrupo = a.vingrupo and c.vincodigo = a.vincodigo "
           u"where a.extra = 'N' and (a.dotac > 0 or (a.dotac = 0 and exists (select k.ficha from desald k "
           u"where k.ficha = a.ficha and "_s +
           ateOFim +
           u"))) group by a.empresa, b.cgc, a.poder, a.orgao, a.unidade, a.funcao, a.subfuncao, a.programa, "
           u"a.projativ, a.categoria, a.grupo, a.modalidade, a.elemento, a.desdobro, "
           u"coalesce(c.vinculo_tce, '001000000')"_s;
}

} // namespace duduv::teste
