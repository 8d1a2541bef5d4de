#pragma once

#include "db/conexao.h"
#include "db/consulta.h"
#include "db/sqlvalor.h"

#include <QDate>
#include <array>
#include <vector>

// The numbering of the journal lines as the accounting product's generator does it: the
// period's lines read in order, a new entry where type, date, event or key changes, each
// entry drawing the sequence's next value, and each line written back by its key. The
// reference the program's numbering in the database must equal.
namespace duduv::teste {

using namespace Qt::StringLiterals;

inline void numerarLiteral(TDM& dm, QDate inicio, QDate fim, bool setima) {
    dm.emTransacao([&] {
        const QString periodo =
            u"(DATAE >= "_s + sql::data(inicio) + u" AND DATAE "_s + sql::ateODia(fim) + u") "_s;
        dm.executar(u"update CONDIA_TCE set SEQ_SAGRES = Null  WHERE "_s +
                    (setima ? u"(IE = 33 or IE = 34) "_s : periodo) + u"AND SEQ_SAGRES IS NOT NULL"_s);
        const Consulta linhas = dm.consultar(
            u"SELECT A.SEQUENCIA, "
            u"CASE WHEN A.IE < 4 THEN '1' WHEN A.IE >= 4 AND A.IE < 32 THEN '2' WHEN A.IE >= 32 THEN '3' "
            u"ELSE '0' END AS TIPO, "
            u"A.DATAE, COALESCE(A.EVENTO, 0) AS EVENTO, COALESCE(A.CHAVE, 0) AS CHAVE, "
            u"CASE WHEN P.GRUPO = 'O' THEN '1' WHEN P.GRUPO = 'C' THEN '4' ELSE '3' END AS SISTEMA, "
            u"A.SEQ_SAGRES "
            u"FROM CONDIA_TCE A INNER JOIN CONPLA_TCE P ON P.BALCO = A.BALCO "
            u"WHERE (A.DATAE >= "_s +
            sql::data(inicio) + u" AND A.DATAE "_s + sql::ateODia(fim) + u") "_s +
            u"AND (NOT A.BALCO IS NULL) AND (A.SEQ_SAGRES IS NULL) ORDER BY 2,3,4,5,6"_s);
        const qsizetype total = linhas.quantidade();
        const int cSequencia = linhas.indice(u"SEQUENCIA");
        const std::array<int, 4> cEntrada = {linhas.indice(u"TIPO"), linhas.indice(u"DATAE"),
                                             linhas.indice(u"EVENTO"), linhas.indice(u"CHAVE")};
        std::vector<qint64> lancamento(static_cast<size_t>(total));
        qint64 lancamentos = 0;
        for (qsizetype i = 0; i < total; ++i) {
            bool novo = i == 0;
            for (int coluna : cEntrada)
                novo = novo || linhas.valorNaLinha(i, coluna) != linhas.valorNaLinha(i - 1, coluna);
            if (novo)
                ++lancamentos;
            lancamento[static_cast<size_t>(i)] = lancamentos - 1;
        }
        // Each entry draws the sequence's next value as its first line comes.
        std::vector<qint64> numero;
        for (qint64 k = 0; k < lancamentos; ++k)
            numero.push_back(dm.consultar(u"SELECT CAST(GEN_ID(GEN_CONPLA_SAGRES_ID, 1)AS INTEGER) AS COD "
                                          u"FROM RDB$DATABASE"_s)
                                 .inteiro(u"COD"));
        for (qsizetype i = 0; i < total; ++i)
            dm.executar(u"UPDATE CONDIA_TCE SET SEQ_SAGRES = ? WHERE SEQUENCIA = ?"_s,
                        {numero[static_cast<size_t>(lancamento[static_cast<size_t>(i)])],
                         linhas.valorNaLinha(i, cSequencia).value<Decimal>().texto()});
    });
}

} // namespace duduv::teste
