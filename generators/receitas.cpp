/*
 * Shared SQL text and file helpers for the revenue generators. kJuntaOrigem, kCodigoEfetivo and
 * kContasReportadas are plain fragments that callers concatenate after "FROM RECTAB A", so they
 * only work with the aliases A and Z.
 */
#include "receitas.h"

using namespace Qt::StringLiterals;

namespace duduv::geradores {

const QString kJuntaOrigem = u"LEFT JOIN RECTAB Z ON Z.CODRE = A.CODRE_ORIGEM AND Z.TIPO = 'S' "_s;

const QString kCodigoEfetivo =
    u" WHEN A.TIPO = 'S' AND A.IMPORTADO = 'S' THEN A.CODRE_ORIGEM "
    u"WHEN A.TIPO = 'A' AND A.IMPORTADO = 'S' THEN A.CODRE_ORIGEM "
    u"WHEN (A.TIPO = 'A' AND A.IMPORTADO = 'N') AND (EXISTS (SELECT RC.CODRE FROM RECTAB RC WHERE "
    u"RC.CODRE = A.CODRE_ORIGEM AND RC.TIPO = 'S')) THEN A.CODRE "
    u"WHEN (A.TIPO = 'A' AND A.IMPORTADO = 'N') AND (EXISTS (SELECT RC.CODRE FROM RECTAB RC WHERE "
    u"RC.CODRE = A.CODRE_ORIGEM AND RC.TIPO = 'A')) THEN A.CODRE_ORIGEM "
    u"ELSE A.CODRE "_s;

QString codigoEfetivo() {
    return u"(case "_s + kCodigoEfetivo + u" end)"_s;
}

// The inner Z is the local account itself (A's code), not the joined origin.
const QString kContasReportadas =
    u"(A.VALIDO = 'S') AND ((A.IMPORTADO = 'S') OR (A.CODRE IN (SELECT Z.CODRE FROM RECTAB Z WHERE "
    u"Z.IMPORTADO = 'N' AND Z.VALIDO = 'S' AND EXISTS (SELECT Y.CODRE FROM RECTAB Y "
    u"WHERE Y.IMPORTADO = 'S' AND Z.VALIDO = 'S' "
    u"AND Y.TIPO = 'S' "
    u"AND Y.CODRE = Z.CODRE_ORIGEM)))) "
    u"AND (COALESCE(A.ENVIADO_TCE,'N') <> 'S') "_s;

// Example: coluna "A.CODRE" gives a condition that is false for codes starting with 9999 or 95. A
// NULL code makes both tests unknown, so a WHERE clause drops that row as well.
QString sem9999e95(const QString& coluna) {
    return u"(SUBSTRING("_s + coluna + u" FROM 1 FOR 4) NOT IN ('9999') AND SUBSTRING("_s + coluna +
           u" FROM 1 FOR 2) NOT IN ('95'))"_s;
}

// The layout is a function-local static, so it is built on the first call and the returned
// reference stays valid for the rest of the run.
const Layout& layoutListaDeducoes() {
    static const Layout layout = {
        {u"CODIGO"_s, 30},
        {u"DESCRICAO"_s, 256},
        {u"TIPO"_s, 10},
        {u"NIVEL"_s, 10},
    };
    return layout;
}

QString arquivoDaPastaTD(TdmGerador& g, const QString& nome) {
    return Instalacao::localizarArquivo(g.dm().instalacao().RetornaCaminho(u"TD"), nome);
}

} // namespace duduv::geradores
