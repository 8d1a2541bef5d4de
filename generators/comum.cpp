/*
 * Builds SQL fragments shared by several generators: period filters on a date column, a positional
 * GROUP BY, the commitment date and liquidation choices, the latest paid order and the RD
 * exclusion. It also has helpers that turn a row's columns into written values. Callers
 * concatenate the returned text into their statements; column and alias arguments are spliced in
 * as given.
 */
#include "comum.h"

#include "db/sqlvalor.h"
#include "engine/valores.h"
#include "numeros.h"

using namespace Qt::StringLiterals;

namespace duduv::geradores {

QString noBimestre(const Contexto& c, const QString& coluna) {
    // The months go in through sql::texto, and the year is compared with the kExercicio subquery
    // rather than with a fixed value.
    return u"EXTRACT(MONTH FROM "_s + coluna + u") IN ("_s + sql::texto(c.Mes1) + u","_s +
           sql::texto(c.Mes2) + u") AND EXTRACT(YEAR FROM "_s + coluna + u") = "_s + kExercicio;
}

// From January of the exercise up to the bimester's last month.
QString ateOBimestre(const Contexto& c, const QString& coluna) {
    return u"EXTRACT(MONTH FROM "_s + coluna + u") <= "_s + sql::texto(c.Mes2) +
           u" AND EXTRACT(YEAR FROM "_s + coluna + u") = "_s + kExercicio;
}

QString agruparAte(int colunas) {
    // For 3 columns this gives " GROUP BY 1,2,3"; for zero or fewer it gives " GROUP BY " with no
    // list.
    QStringList n;
    for (int i = 1; i <= colunas; ++i)
        n << QString::number(i);
    return u" GROUP BY "_s + n.join(u',');
}

// Year or month of the commitment a movement belongs to: the parent's for a reinforcement
// or an annulment, its own otherwise.
QString dataDoEmpenho(const QString& parte, const QString& movimento, const QString& pai) {
    const QString proprio = u"EXTRACT("_s + parte + u" FROM "_s + movimento + u".DATAE)"_s;
    const QString doPai =
        u"COALESCE(EXTRACT("_s + parte + u" FROM "_s + pai + u".DATAE), "_s + proprio + u")"_s;
    // A reinforcement is checked before the sign of VADEM. A null parent date falls back to the
    // movement's own date.
    return u"CASE WHEN "_s + movimento + u".REFORCO = 'S' THEN "_s + doPai + u" WHEN "_s + movimento +
           u".VADEM < 0 THEN "_s + doPai + u" ELSE "_s + proprio + u" END"_s;
}

QString liquidacaoDoPagamento(const QString& sub, const QString& liquidacao) {
    // NULLIF turns a blank court number into null, so COALESCE moves on to NUMLIQ and then to the
    // liquidation's NUMSUB.
    return u"COALESCE(NULLIF(TRIM("_s + sub + u".NUMLIQ_TCE), ''), "_s + sub + u".NUMLIQ, "_s + liquidacao +
           u".NUMSUB)"_s;
}

QString ultimaOrdemPaga(const QString& coluna, const QString& onde) {
    // Ties on DTPAG are broken by ORDPGSEQ, both descending.
    return u"(SELECT FIRST 1 O."_s + coluna +
           u" FROM SUBORD S INNER JOIN ORDPAG O ON O.ORDPG = S.ORDPG WHERE "_s + onde +
           u" AND NOT EXISTS (SELECT R.ID FROM RATEIO_PAGAMENTO R WHERE R.ORDPG = O.ORDPG "
           u"AND R.PKEMP = S.PKEMP AND R.NUMSUB = S.NUMSUB AND R.VALOR < 0) "
           u"ORDER BY O.DTPAG DESC, O.ORDPGSEQ DESC)"_s;
}

const QString kSemRD =
    u"(A.TPEM IS NULL OR A.TPEM NOT IN ('RD')) AND NOT EXISTS (SELECT Z.PKEMP FROM DESPES Z WHERE "
    u"Z.PKEMP = A.PKEMPA AND Z.TPEM = 'RD')"_s;

QString empenhoDaLinha(const Linha& l, QStringView coluna) {
    return numeroEmpenho(l.ctx().ZENTA_NEMPG_ENVIO, l[u"ANOEMPENHO"], l[u"MESEMPENHO"], l[coluna]);
}

std::optional<QString> credorDaLinha(const Linha& l) {
    const QString tipo = l[u"CODTIP"];
    // Type "01" is padded to 14 digits and type "02" to 11.
    if (tipo == u"01"_s)
        return Ret(u"I", l[u"CODCREDOR"], 14);
    if (tipo == u"02"_s)
        return Ret(u"I", l[u"CODCREDOR"], 11);
    return std::nullopt;
}

QString semBrancosFinais(const QString& texto) {
    qsizetype n = texto.size();
    // Only spaces are dropped, so "ab  " gives "ab". Tabs are kept, unlike with trimmed().
    while (n > 0 && texto[n - 1] == u' ')
        --n;
    return texto.left(n);
}

} // namespace duduv::geradores
