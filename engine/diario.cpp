// The diary: the cross-checks of the budget against it, its lock, and the fixed corrections
// that need the lock lifted.
#include "diario.h"

#include "db/sqlvalor.h"
#include "gerador.h"
#include "valores.h"

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// Both diary cross-checks: the two totals to the cent, and the warning when they differ.
bool conferir(TDM& dm, Interlocutor& pessoa, const QString& sqlModulo, const QString& sqlDiario,
              const QString& cabecalho, int tracos) {
    // Both totals are rounded to the cent before they are compared, so a difference below one cent
    // counts as equal and shows no warning.
    const Decimal modulo = dm.consultar(sqlModulo).decimal(u"TOTAL").arredondado(2);
    const Decimal diario = dm.consultar(sqlDiario).decimal(u"TOTAL").arredondado(2);
    if (modulo == diario)
        return true;
    // Lines are broken with "\r". After the caller's header come the two amounts, then a closing
    // rule of `tracos` dashes.
    pessoa.mostrar({u"Aviso"_s, Icone::Aviso,
                    cabecalho + u"MÓDULO CONTAS           = "_s + formatarMoeda(modulo) + u"\r"_s +
                        u"MÓDULO DIÁRIO-SICAP = "_s + formatarMoeda(diario) + u"\r"_s +
                        QString(tracos, u'-')});
    return false;
}

} // namespace

// Compares the period's non-extra budget revenue of the entity's sheets with credits minus debits
// of the diary accounts starting 6212 or 6213, leaving out IE 32 to 34. It warns and returns false
// when they differ.
bool TdmGerador::CONFERE_RECEITA_DIARIO(QDate inicio, QDate fim) {
    const QString e = sql::texto(ctx.Entidade);
    return conferir(
        m_dm, m_pessoa,
        u"SELECT CAST(SUM(VAREC) AS NUMERIC(14,2)) TOTAL FROM RECEIT INNER JOIN RECDIS ON "
        u"RECDIS.FICHA=RECEIT.FICHA "
        u"WHERE RECEIT.DTLAN>="_s +
            sql::data(inicio) + u" AND RECEIT.DTLAN"_s + sql::ateODia(fim) +
            u" AND EXTRA='N' AND RECDIS.EMPRESA = "_s + e,
        u"SELECT CAST(SUM(CREDI)-SUM(DEBIT) AS NUMERIC(14,2)) TOTAL FROM CONDIA_TCE WHERE DATAE>="_s +
            sql::data(inicio) + u" AND DATAE"_s + sql::ateODia(fim) +
            u" AND ((BALCO LIKE '6212%') OR (BALCO LIKE '6213%'))AND IE NOT IN ('32','33','34') AND UG = "_s +
            e,
        u"Receitas orçamentárias lançadas no periodo não estão atualizadas no diário Razão.\rEfetue "
        u"novamente no diário "
        u"razão os lançamentos de rotina do periodo! \r\r----------------TOTAL ORÇAMENTÁRIO DE "
        u"RECEITAS---------------\r"_s,
        61);
}

// Compares positive commitments of types OR, GL, ES and AD with debits minus credits of the diary
// accounts starting 52292, leaving out the same IE values.
bool TdmGerador::CONFERE_DESPESA_DIARIO(QDate inicio, QDate fim) {
    const QString e = sql::texto(ctx.Entidade);
    return conferir(
        m_dm, m_pessoa,
        u"SELECT SUM(DESPES.VADEM)TOTAL FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA WHERE DESPES.DATAE>="_s +
            sql::data(inicio) + u" AND DESPES.DATAE"_s + sql::ateODia(fim) + u" AND EXTRA='N' "_s +
            u" AND TPEM IN ('OR','GL','ES','AD')  AND VADEM>0 AND DESDIS.EMPRESA = "_s + e,
        u"SELECT SUM(DEBIT)-SUM(CREDI) TOTAL FROM CONDIA_TCE WHERE DATAE>="_s + sql::data(inicio) +
            u" AND DATAE"_s + sql::ateODia(fim) +
            u" AND BALCO LIKE '52292%' AND IE NOT IN ('32','33','34') AND UG = "_s + e,
        u"Despesas orçamentárias (OR,GL,ES,AD) lançadas no periodo não estão atualizadas no diário Razão. "
        u"\rEfetue "
        u"novamente no diário razão os lançamentos de rotina do periodo!\r\r-------------TOTAL ORÇAMENTÁRIO "
        u"DE DESPESAS "
        u"EMPENHADAS-----------\r"_s,
        65);
}

// Only moves the lock forward or sets it. With a lock at 30/06 and `data` 31/08 the lock becomes
// 31/08; with a lock at 31/12 it stays. A null or equal lock is overwritten. A blank entity or one
// missing from TABEMPRESA changes nothing.
void TdmGerador::TRAVA_DIARIO(QDate data) {
    if (ctx.Entidade.isEmpty())
        return;
    const QString e = sql::inteiro(ctx.Entidade);
    const Consulta entidade = m_dm.consultar(u"SELECT * FROM TABEMPRESA WHERE EMPRESA = "_s + e);
    if (entidade.vazia())
        return;
    const QDate atual = entidade.data(u"TRAVADIARIO");
    if (atual.isValid() && atual > data)
        return; // a later lock is never moved back
    m_dm.executar(u"UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE EMPRESA = ?"_s, {data, e.toLongLong()});
}

// The three updates rewrite the longer account code to the 17-character one in the chart, the
// expense links and the diary. Rows already holding the short code do not match, so running it
// again changes nothing.
void TdmGerador::ACERTA_ERRO() {
    // One transaction: a process killed between lifting the lock and putting it back
    // leaves the lock as it was, not lifted.
    m_dm.emTransacao([&] {
        semTravaDoDiario(m_dm, ctx.Entidade, [&] {
            m_dm.executar(
                u"UPDATE CONPLA_TCE SET BALCO = '11111021000000000' where BALCO = '111110210000000000'"_s);
            m_dm.executar(
                u"UPDATE DESCON SET BALCO_TCE = '11111021000000000' where BALCO = '111110210000000000'"_s);
            m_dm.executar(
                u"UPDATE CONDIA_TCE SET BALCO = '11111021000000000' where BALCO = '111110210000000000'"_s);
        });
    });
}

// `lembrada` stays invalid unless a lock was found and cleared. In that case `restaurar` writes
// nothing, and a blank entity, an unknown entity or a null lock just runs `trabalho`.
void semTravaDoDiario(TDM& dm, const QString& entidade, const std::function<void()>& trabalho) {
    QDate lembrada;
    qint64 codigo = 0;
    if (!entidade.trimmed().isEmpty()) {
        codigo = sql::inteiro(entidade.trimmed()).toLongLong();
        const Consulta e =
            dm.consultar(u"SELECT * FROM TABEMPRESA WHERE EMPRESA = "_s + sql::inteiro(codigo));
        if (!e.vazia() && e.data(u"TRAVADIARIO").isValid()) {
            lembrada = e.data(u"TRAVADIARIO");
            dm.executar(u"UPDATE TABEMPRESA SET TRAVADIARIO = NULL WHERE EMPRESA = ?"_s, {codigo});
        }
    }
    // Captures by reference so it sees the values set above. It writes back the remembered date
    // even if `trabalho` changed the lock meanwhile.
    auto restaurar = [&] {
        if (lembrada.isValid())
            dm.executar(u"UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE EMPRESA = ?"_s, {lembrada, codigo});
    };
    try {
        trabalho();
    } catch (...) {
        restaurar();
        throw;
    }
    restaurar();
}

} // namespace duduv
