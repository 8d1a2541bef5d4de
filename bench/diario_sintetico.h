#pragma once

// The synthetic chart and year of journal of the benchmarks, and statements run under a
// time limit (cancelled on the server when it passes).
#include "db/conexao.h"
#include "suporte/bancoteste.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <ibase.h>
#include <mutex>
#include <thread>
#include <vector>

namespace duduv::bench {

using namespace Qt::StringLiterals;

inline double segundos(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// A chart of about `quantas` accounts: eight classes, then three, three, two and two
// children per level down to level 5; under each level-5 account two analytic accounts of
// level 6, one synthetic of level 6 with three analytic of level 7, and one chain down to
// level 10 with two analytic accounts of level 11. Codes in groups 1,1,1,1,1,2,2,2,2,2,2.
struct Conta {
    QString balco;
    QStringList n; // N1..N11
    bool analitica;
};

inline QString codigo(const QList<int>& partes) {
    static const int grupos[] = {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};
    QString s;
    for (int i = 0; i < 11; ++i)
        s += QString::number(i < partes.size() ? partes[i] : 0).rightJustified(grupos[i], u'0');
    return s;
}

inline std::vector<Conta> plano(int quantas) {
    std::vector<Conta> contas;
    auto nova = [&](const QList<int>& partes, bool analitica) {
        Conta c{codigo(partes), {}, analitica};
        for (qsizetype k = 1; k <= partes.size(); ++k)
            c.n << codigo(partes.first(k));
        contas.push_back(c);
    };
    for (int a = 1; a <= 8; ++a) {
        nova({a}, false);
        for (int b = 1; b <= 3; ++b) {
            nova({a, b}, false);
            for (int c = 1; c <= 3; ++c) {
                nova({a, b, c}, false);
                for (int d = 1; d <= 2; ++d) {
                    nova({a, b, c, d}, false);
                    for (int e = 1; e <= 2; ++e) {
                        if (static_cast<int>(contas.size()) >= quantas)
                            return contas;
                        const QList<int> p = {a, b, c, d, e};
                        nova(p, false);
                        nova(p + QList<int>{1}, true);
                        nova(p + QList<int>{2}, true);
                        nova(p + QList<int>{3}, false);
                        for (int f = 1; f <= 3; ++f)
                            nova(p + QList<int>{3, f}, true);
                        nova(p + QList<int>{4}, false);
                        for (int g = 7; g <= 10; ++g)
                            nova(p + QList<int>{4, 1, 1, 1, 1}.first(g - 5), false);
                        nova(p + QList<int>{4, 1, 1, 1, 1, 1}, true);
                        nova(p + QList<int>{4, 1, 1, 1, 1, 2}, true);
                    }
                }
            }
        }
    }
    return contas;
}

// The year's journal, written by the database itself: entries of two or three lines
// (about 2.3 on average) on random analytic accounts, half of them of entity 1, a few
// opening entries, closing entries on the last day and the December events. The lines are
// numbered from `primeira` + 1.
inline QString diario(qint64 linhas, qint64 primeira = 0) {
    return uR"(EXECUTE BLOCK AS
  DECLARE X BIGINT = 20231231;
  DECLARE S DOUBLE PRECISION = %2;
  DECLARE E INTEGER = 0;
  DECLARE NC INTEGER;
  DECLARE R INTEGER;
  DECLARE UG INTEGER;
  DECLARE IE INTEGER;
  DECLARE DIA TIMESTAMP;
  DECLARE EVENTO VARCHAR(10);
  DECLARE V NUMERIC(15,2);
  DECLARE PARTES INTEGER;
  DECLARE K INTEGER;
  DECLARE CONTA VARCHAR(18);
BEGIN
  SELECT COUNT(*) FROM BENCH_CONTA INTO NC;
  WHILE (S < %1 + %2) DO
  BEGIN
    E = E + 1;
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    UG = IIF(MOD(R, 2) = 0, 1, 2 + MOD(R / 2, 3));
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    IE = 10; EVENTO = '4.1-' || MOD(R, 50);
    DIA = DATEADD(MOD(R, 365) DAY TO TIMESTAMP '2023-01-01 00:00');
    IF (MOD(R, 97) = 0) THEN BEGIN IE = 1; EVENTO = NULL; DIA = TIMESTAMP '2023-01-02 00:00'; END
    ELSE IF (MOD(R, 89) = 0) THEN BEGIN IE = 33 + MOD(R / 89, 2); DIA = TIMESTAMP '2023-12-31 23:00'; END
    ELSE IF (MOD(R, 83) = 0) THEN BEGIN IE = 31; EVENTO = '8.13-2' || (2 + MOD(R / 83, 3)); DIA = TIMESTAMP '2023-12-31 18:00'; END
    ELSE IF (MOD(R, 7) = 0) THEN DIA = DATEADD(17 HOUR TO DIA);
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    V = (MOD(R, 20000) + 1) * 12.34;
    PARTES = IIF(MOD(R, 10) < 7, 2, 3);
    K = 1;
    WHILE (K <= PARTES) DO
    BEGIN
      X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
      SELECT BALCO FROM BENCH_CONTA WHERE IDX = MOD(:X / 256, :NC) INTO CONTA;
      S = S + 1;
      INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI, DISCRI)
      VALUES (:S, :UG, :DIA, :CONTA, :IE, :EVENTO, 'L' || :E, IIF(:K = 1, :V, 0),
              IIF(:K = 1, 0, IIF(:PARTES = 2, :V, IIF(:K = 2, :V - ROUND(:V / 3, 2), ROUND(:V / 3, 2)))),
              'LANÇAMENTO ' || :E);
      K = K + 1;
    END
  END
END)"_s.arg(linhas)
        .arg(primeira);
}

// The chart's rows, but for the codes in `existentes` (kept as the database has them), and
// the analytic ones listed in BENCH_CONTA by IDX from 0 (`*analiticas` of them).
inline QString planoSql(const std::vector<Conta>& contas, const QSet<QString>& existentes, int* analiticas) {
    QString sql = u"CREATE TABLE BENCH_CONTA (IDX INTEGER NOT NULL PRIMARY KEY, BALCO VARCHAR(18));\n"_s;
    *analiticas = 0;
    for (const Conta& c : contas) {
        if (existentes.contains(c.balco))
            continue;
        QStringList n;
        for (int k = 0; k < 11; ++k)
            n << (k < c.n.size() ? u"'"_s + c.n[k] + u"'"_s : u"NULL"_s);
        sql += u"INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, IDENTIFICADOR_SUP_FINAN, GRUPO, N1, N2, N3, N4, "
               u"N5, N6, N7, "
               u"N8, N9, N10, N11) VALUES ('%1', 'CONTA %1', '%2', 'F', 'P', %3);\n"_s.arg(
                   c.balco, c.analitica ? u"A"_s : u"S"_s, n.join(u", "_s));
        if (c.analitica)
            sql += u"INSERT INTO BENCH_CONTA (IDX, BALCO) VALUES (%1, '%2');\n"_s.arg((*analiticas)++).arg(c.balco);
    }
    return sql;
}

inline const QStringList kIndices = {u"IX_CONDIA_TCE_UG_DATAE"_s, u"IX_CONDIA_TCE_DATAE"_s, u"IX_CONDIA_TCE_BALCO"_s,
                              u"IX_CONDIA_TCE_IE"_s};

inline void indices(teste::InstalacaoTeste& inst, const QString& estado) {
    QString sql;
    for (const QString& i : kIndices)
        sql += u"ALTER INDEX "_s + i + u" "_s + estado + u";\n"_s;
    inst.executar(sql);
}

// Runs a statement; a watchdog cancels it on the server at the time limit. The seconds it
// took, or a negative number when it was cancelled.
inline double comLimite(TDM& dm, const QString& comando, int limite, qint64* linhas) {
    QSqlDatabase banco = dm.Conexao();
    // The driver's handle is the client library's attachment handle (a number in Firebird 3).
    const QVariant h = banco.driver()->handle();
    isc_db_handle handle = h.canConvert<isc_db_handle>() ? h.value<isc_db_handle>() : 0;
    if (!handle)
        std::printf("  (sem o identificador da conexão: %s; o comando não será cancelado)\n", h.typeName());
    std::mutex m;
    std::condition_variable cv;
    bool terminou = false;
    std::atomic<bool> cancelado = false;
    std::thread vigia([&] {
        std::unique_lock trava(m);
        if (!cv.wait_for(trava, std::chrono::seconds(limite), [&] { return terminou; }) && handle) {
            ISC_STATUS_ARRAY status;
            cancelado = true;
            if (fb_cancel_operation(status, &handle, fb_cancel_raise) != 0)
                std::printf("  (o cancelamento falhou: %ld)\n", static_cast<long>(status[1]));
        }
    });
    QElapsedTimer t;
    t.start();
    QSqlQuery q(banco);
    q.setForwardOnly(true);
    const bool ok = q.exec(comando);
    qint64 n = 0;
    while (ok && q.next())
        ++n;
    const double s = segundos(t);
    {
        std::lock_guard trava(m);
        terminou = true;
    }
    cv.notify_one();
    vigia.join();
    *linhas = n;
    if (cancelado)
        return -1;
    if (!ok || q.lastError().isValid())
        std::printf("  erro: %s\n", qPrintable(q.lastError().text()));
    return s;
}

// The chart of about `quantas` accounts (their analytic ones listed in BENCH_CONTA by IDX
// from 0), entities 3 and 4 beside basico.sql's, and the journal of `linhas` lines with the
// schema's indexes built once the lines are in. Prints what was built.
inline void montarDiario(teste::InstalacaoTeste& inst, qint64 linhas, int quantas) {
    QElapsedTimer t;
    t.start();
    const std::vector<Conta> contas = plano(quantas);
    int analiticas = 0;
    const QString sql = u"INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO MUNICIPAL DE SAÚDE');\n"
                        u"INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (4, 'INSTITUTO DE PREVIDÊNCIA');\n"_s +
                        planoSql(contas, {}, &analiticas);
    inst.executar(sql + u"COMMIT;"_s);
    indices(inst, u"INACTIVE"_s); // built once the lines are in
    inst.executar(u"SET TERM ^ ;\n"_s + diario(linhas) + u"^\nSET TERM ; ^\nCOMMIT;"_s);
    indices(inst, u"ACTIVE"_s);
    inst.executar(u"SET STATISTICS INDEX PK_CONDIA_TCE; SET STATISTICS INDEX PK_CONPLA_TCE;"_s);
    std::printf(
        "diário sintético: %lld linhas, %zu contas (%d analíticas), montado em %.1f s, banco de %.0f MiB\n",
        static_cast<long long>(linhas), contas.size(), analiticas, segundos(t),
        static_cast<double>(QFileInfo(inst.arquivoBanco()).size()) / (1024.0 * 1024.0));

}

} // namespace duduv::bench
