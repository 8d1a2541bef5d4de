// Extra-budget movements and transfers: "ReceitaDespesaExtraOrcamentaria.xml" and
// "Transferencia.xml".
#include "extraorcamentarias.h"

#include "comum.h"
#include "conversoes.h"
#include "db/sqlvalor.h"
#include "engine/valores.h"

#include <QHash>
#include <vector>

using namespace Qt::StringLiterals;

namespace duduv::geradores {

namespace extraorcamentarias {
namespace {

// One block of the movements: the payments charged to extra-budget expense allocations, or
// the entries on extra-budget revenue allocations, summed per link, date, number and sheet.
QString bloco(const Contexto& c, bool despesa) {
    // The expense block sums the allocated payment values and the revenue block the entry values.
    // The same sum drives the side, the absolute value and the movement kind, so all three follow
    // the sign of one group's total.
    const QString soma = despesa ? u"SUM(A.VALOR)"_s : u"SUM(A.VAREC)"_s;
    // The entity is a GROUP BY column as well as a selected one, so the same expression serves
    // both and the select and the grouping stay in step.
    const QString empresa = despesa ? u"A.EMPRESA"_s : u"C.EMPRESA"_s;
    const QString numero = despesa ? u"A.ORDPGSEQ"_s : u"A.NLANC"_s;
    // The side follows the account's nature and the sum's sign; a sum of zero has none.
    const QString lado = u"CASE WHEN "_s + soma + u" > 0 AND F.D_C = 'D' THEN 'D' WHEN "_s + soma +
                         u" < 0 AND F.D_C = 'D' THEN 'C' WHEN "_s + soma + u" > 0 AND F.D_C = 'C' THEN 'C' WHEN "_s +
                         soma + u" < 0 AND F.D_C = 'C' THEN 'D' END"_s;
    // Column order is load-bearing. UNION ALL needs both blocks to match, and comandoMovimentos
    // orders by position 6 (NUMERODAEXTRAORCAMENTARIA) and 4 (DATA). For example, an expense group
    // summing -150.00 on an account of nature 'D' gives VALOR 150.00, side 'C' and kind '03'. A
    // revenue group summing +80.00 gives kind '02'. Revenues show the date cast to DATE but are
    // grouped on the raw A.DTLAN.
    return u"SELECT DISTINCT "_s + empresa + u" AS EMPRESA, D.CGC AS CODUNDGESTORA, "
           u"COALESCE(V.VINCULO_TCE,0) AS VINCULO, "_s +
           (despesa ? u"A.DTLAN"_s : u"CAST(A.DTLAN AS DATE)"_s) + u" AS DATA, '0'||E.TIPO_TCE AS CLASSIFICACAO, "_s +
           numero + u" AS NUMERODAEXTRAORCAMENTARIA, E.BALCO_TCE AS CODCONTABALANCETE, "_s + lado +
           u" AS IDENTIFICADORDC, ABS("_s + soma + u") AS VALOR, '"_s + (despesa ? u"D"_s : u"R"_s) +
           u"' AS IDENTIFICADORDR, CASE WHEN "_s + soma + u" > 0 THEN '"_s + (despesa ? u"01"_s : u"02"_s) +
           u"' ELSE '03' END AS TIPOMOVIMENTACAO "_s +
           (despesa ? u"FROM RATEIO_PAGAMENTO A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                      u"INNER JOIN DESDIS C ON C.FICHA = B.FICHA "_s
                    : u"FROM RECEIT A INNER JOIN RECDIS C ON C.FICHA = A.FICHA "_s) +
           u"INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
           u"INNER JOIN EXTRA E ON E.EXTRA = C.FICHA_EXTRA "
           u"INNER JOIN CONPLA_TCE F ON F.BALCO = E.BALCO_TCE "
           u"INNER JOIN DESCON G ON G.CONTA = A.CONTA "
           u"INNER JOIN VINCODIGO V ON V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = C.VINCODIGO "
           u"WHERE "_s +
           noBimestre(c, u"A.DTLAN"_s) + u" AND C.EXTRA = 'S' GROUP BY "_s + empresa +
           u", D.CGC, V.VINCULO_TCE, A.DTLAN, "_s + numero + u", E.BALCO_TCE, E.TIPO_TCE, F.D_C"_s;
}

} // namespace

// The ORDER BY follows the second block, so it sorts the whole union rather than that block alone.
QString comandoMovimentos(const Contexto& c) {
    // By number, and within a number by date: a merged record keeps the earliest date and
    // equal data give equal files.
    return bloco(c, true) + u" UNION ALL "_s + bloco(c, false) + u" ORDER BY 6, 4"_s;
}

QString comandoTransferencias(const Contexto& c) {
    // Each cash order tied to a transfer gives one row, described from the transfer's origin
    // account. VALOR is the debit when positive, otherwise the credit. A balance code starting
    // 3111 gets bank '000' and agency '00000'. The account number prefers CONTA_XML. The left join
    // gives link 0 to an account with no link row. Rows are filtered on the month of the date
    // only.
    return u"SELECT DISTINCT C.EMPRESA, E.CGC AS CODUNDGESTORA, O.NTRANSF AS NUMEROREGISTRO, "
           u"COALESCE(V.VINCULO_TCE,0) AS VINCULO, "
           u"CASE     WHEN O.DEBIT > 0 THEN O.DEBIT     ELSE O.CREDI   END AS VALOR, O.DTLAN AS DATA, "
           u"CASE WHEN O.NOME IS NULL OR O.NOME = '' THEN 'TRANSFERENCIA BANCARIA' ELSE O.NOME END AS DESCRICAO, "
           u"'03' AS TIPO, C.BALCO_TCE AS CODCONTABALANCETE, "
           u"CASE      WHEN C.BALCO LIKE '3111%' THEN '000'      ELSE C.BANCO   END AS CODBANCO, "
           u"CASE WHEN C.BALCO LIKE '3111%' THEN '00000' ELSE C.AGENCIA END AS CODAGENCIABANCO, "
           u"COALESCE(C.CONTA_XML, C.CONTA) AS NUMCONTACORRENTE "
           u"FROM ORDCAI O INNER JOIN TRANSFERENCIA T ON T.NTRANSF = O.NTRANSF "
           u"INNER JOIN DESCON C ON C.CONTA = T.CONTAORIGEM "
           u"INNER JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA "
           u"LEFT JOIN VINCODIGO V ON V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = C.VINCODIGO "
           u"WHERE EXTRACT(MONTH FROM O.DTLAN) IN ("_s +
           sql::texto(c.Mes1) + u", "_s + sql::texto(c.Mes2) +
           // Within a transfer by date, description and value, so equal data give equal files.
           u") ORDER BY O.NTRANSF, 6, 7, 5"_s;
}

} // namespace extraorcamentarias

namespace {

// The six elements that identify a movement's record, as the file writes them.
const QStringList kIdentificacao = {u"VINCULO"_s,        u"NUMERODAEXTRAORCAMENTARIA"_s, u"CODCONTABALANCETE"_s,
                                    u"IDENTIFICADORDC"_s, u"IDENTIFICADORDR"_s,           u"TIPOMOVIMENTACAO"_s};
// These are the widths and types the file definition gives the same six elements. The key is built
// from values as they will be written, so rows that differ only in what formatting drops merge
// into one record. Changing one table without the other makes the key differ from the written
// record.
const int kArgumentos[] = {9, 13, 17, 1, 1, 2};
const char16_t kTipos[] = {u'I', u'I', u'S', u'S', u'S', u'S'};

QString identificacao(const Consulta& q) {
    QStringList partes;
    for (int i = 0; i < kIdentificacao.size(); ++i)
        partes << Ret(QStringView(&kTipos[i], 1), q.texto(kIdentificacao[i]), kArgumentos[i]);
    // The 0x1F separator keeps neighbouring parts apart, so values "1","23" and "12","3" give
    // different keys.
    return partes.join(QChar(0x1f));
}

// Movements with the same six values add into the first record made of them, which keeps
// its date; the record is found by those values, not by walking the records. A new
// movement worth nothing once formatted makes no record.
bool preencherMovimentos(TdmGerador& g, Cds& cds) {
    g.SQL(extraorcamentarias::comandoMovimentos(g.ctx), true);
    // Records are kept in creation order and found through the hash by index. An index stays valid
    // when push_back reallocates the vector; a reference into it would not.
    std::vector<QHash<QString, QString>> registros;
    QHash<QString, size_t> porIdentificacao;
    ErrosDeConversao erros;
    Consulta& q = g.CdsGeral;
    for (q.primeiro(); !q.fim(); q.proximo()) {
        erros.tentar([&] {
            const QString id = identificacao(q);
            const auto it = porIdentificacao.constFind(id);
            if (it != porIdentificacao.cend()) {
                // The stored value is already formatted. It is read back, added to this row's
                // value and formatted again. For example, a stored 10.50 plus a row of 4.25
                // becomes 14.75. Additions are never dropped, even when the total comes to zero.
                QString& valor = registros[*it][u"VALOR"_s];
                valor = Ret(u"V", (lerValor(valor) + lerValor(q.texto(u"VALOR"))).texto(-1, u','), 2);
                return;
            }
            const QString valor = Ret(u"V", q.texto(u"VALOR"), 2);
            // Only a movement that would start a record is dropped when it formats to zero. A
            // later non-zero movement with the same identity then starts the record itself.
            if (valor == u"0.00"_s)
                return;
            QHash<QString, QString> r;
            for (const QString& c : kIdentificacao)
                r.insert(c, q.texto(c));
            r.insert(u"DATA"_s, q.texto(u"DATA"));
            r.insert(u"VALOR"_s, valor);
            // The index is taken before push_back, so it equals the position the new record gets.
            porIdentificacao.insert(id, registros.size());
            registros.push_back(std::move(r));
        });
        // Cancelling is checked after every row and stops before any record is appended.
        if (g.ctx.cancelar)
            return false;
    }
    erros.concluir();
    // Records are appended in the order of their first rows, which are sorted by number then date.
    for (const QHash<QString, QString>& r : registros)
        g.acrescentar(cds, RecDespExtraOrcamentarias(), Linha(g, r, cds));
    // Cancelling while appending still reports failure.
    return !g.ctx.cancelar;
}

// The first six elements' types and widths must stay equal to kTipos and kArgumentos. The
// generator fills its own records through preencherMovimentos.
const Definicao kRecDespExtraOrcamentarias{
    .gerador = u"RecDespExtraOrcamentarias"_s,
    .arquivo = u"ReceitaDespesaExtraOrcamentaria.xml"_s,
    .conjunto = u"RecDespExtraOrcamentarias"_s,
    .elementos =
        {
            {u"idRecursoVinculado"_s, 17, u'I', 9, u"VINCULO"},
            {u"numeroExtraOrcamentario"_s, 13, u'I', 13, u"NUMERODAEXTRAORCAMENTARIA"},
            {u"contaContabil"_s, 17, u'S', 17, u"CODCONTABALANCETE"},
            {u"debitoCredito"_s, 1, u'S', 1, u"IDENTIFICADORDC"},
            {u"despesaReceita"_s, 1, u'S', 1, u"IDENTIFICADORDR"},
            {u"tipoMovimentacao"_s, 2, u'S', 2, u"TIPOMOVIMENTACAO"},
            {u"data"_s, 10, u'D', 10, u"DATA"},
            {u"valor"_s, 15, u'V', 15, u"VALOR"},
        },
    .preencher = preencherMovimentos,
};

const Definicao kTransferencias{
    .gerador = u"Transferencias"_s,
    .arquivo = u"Transferencia.xml"_s,
    .conjunto = u"Transferencias"_s,
    .elementos =
        {
            {u"idRecursoVinculado"_s, 10, u'S', 9, u"VINCULO"},
            {u"numeroLancamento"_s, 13, u'I', 13, u"NUMEROREGISTRO"},
            {u"tipoTransferencia"_s, 2, u'S', 2, u"TIPO"},
            {u"data"_s, 10, u'D', 10, u"DATA"},
            {u"valor"_s, 15, u'V', 2, u"VALOR"},
            {u"descricao"_s, 255, u'S', 255, u"DESCRICAO"},
        },
    .comando =
        [](const Contexto& c) {
            // Transfers have no merging step; each row of the statement becomes a line through the
            // generic path.
            return Comando{extraorcamentarias::comandoTransferencias(c), true};
        },
};

} // namespace

// Each accessor returns the same namespace-scope definition every time it is called.
const Definicao& RecDespExtraOrcamentarias() {
    return kRecDespExtraOrcamentarias;
}
const Definicao& Transferencias() {
    return kTransferencias;
}

} // namespace duduv::geradores
