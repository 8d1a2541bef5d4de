// The revenue files on a large municipality: builds a synthetic revenue chart, its sheets,
// estimates and changes, a year of collections with the deductions of the city hall (type 1)
// and, when asked, a journal; then times, for the 6th bimester of the city hall, one grouped
// read of the collections, the collection and the revenue balance through the generators,
// and the literal statements they replace (the balance's ten level statements, then the
// collection's ten of January), which run one after another until a time budget is spent.
//   bench_receita [entries=100000] [accounts=2000] [journal lines=0] [budget in seconds=30]
// The full municipality of the measurements: bench_receita 100000 3000 1000000 600
#include "engine/gerador.h"
#include "generators/balancetereceita.h"
#include "generators/classificacoes.h"
#include "generators/receitaarrecadada.h"
#include "suporte/bancoteste.h"
#include "suporte/receita_literal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <ibase.h>
#include <mutex>
#include <sys/resource.h>
#include <thread>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

double segundos(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// A revenue code of the chart's mask from the groups of its levels (1, 1, 1, 1, then six of
// two digits; the last two groups stay zero).
QString codigo(const QList<int>& g) {
    QString s;
    for (int i = 0; i < 4; ++i)
        s += QString::number(i < g.size() ? g[i] : 0);
    for (int i = 4; i < 10; ++i)
        s += u'.' + QString::number(i < g.size() ? g[i] : 0).rightJustified(2, u'0');
    return s + u".00"_s;
}

struct Conta {
    QString codigo, origem;
    int nivel;
    bool analitica, local;
};

// Up to `quantas` accounts (about 3,400 at most): classes 1 and 2 down to level 4 (two,
// four, three and two children), three of level 5 under each, five synthetic of level 6
// under those, and under each of these three analytic accounts of level 7 (the first of them
// created by the municipality under its imported parent); every tenth branch goes on to
// level 10.
std::vector<Conta> plano(int quantas) {
    std::vector<Conta> contas;
    auto nova = [&](const QList<int>& g, bool analitica, bool local = false, const QString& origem = {}) {
        const QString c = codigo(g);
        contas.push_back({c, local ? origem : c, static_cast<int>(g.size()), analitica, local});
    };
    int ramos = 0;
    for (int a = 1; a <= 2; ++a) {
        nova({a}, false);
        for (int b = 1; b <= 4; ++b) {
            nova({a, b}, false);
            for (int c = 1; c <= 3; ++c) {
                nova({a, b, c}, false);
                for (int d = 1; d <= 2; ++d) {
                    nova({a, b, c, d}, false);
                    for (int e = 1; e <= 3; ++e) {
                        nova({a, b, c, d, e}, false);
                        for (int f = 1; f <= 5; ++f) {
                            if (static_cast<int>(contas.size()) >= quantas)
                                return contas;
                            const QList<int> p = {a, b, c, d, e, f};
                            nova(p, false);
                            nova(p + QList<int>{1}, true, true, codigo(p));
                            for (int h = 2; h <= 3; ++h)
                                nova(p + QList<int>{h}, true);
                            if (++ramos % 10 == 0) {
                                nova(p + QList<int>{4}, false);
                                nova(p + QList<int>{4, 1}, false);
                                nova(p + QList<int>{4, 1, 1}, false);
                                nova(p + QList<int>{4, 1, 1, 1}, true);
                            }
                        }
                    }
                }
            }
        }
    }
    return contas;
}

QString esquemaDoMunicipio(const std::vector<Conta>& contas, int* fichas) {
    QString s = u"UPDATE TABEMPRESA SET TIPO = 1 WHERE EMPRESA = 1;\n"
                u"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (1, '001', '001000000');\n"
                u"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (1, '031', '003100000');\n"
                u"CREATE TABLE BENCH_FICHA (IDX INTEGER NOT NULL PRIMARY KEY, FICHA INTEGER);\n"_s;
    int ficha = 0;
    for (const Conta& c : contas) {
        s += u"INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, TIPO, VALIDO, CODRE_ORIGEM, IMPORTADO) VALUES ('%1', 'RECEITA "
             u"%1', %2, '%3', 'S', '%4', '%5');\n"_s.arg(c.codigo)
                 .arg(c.nivel)
                 .arg(c.analitica ? u"A"_s : u"S"_s, c.origem, c.local ? u"N"_s : u"S"_s);
        if (!c.analitica)
            continue;
        // One sheet of the city hall and, for every other account, one of the chamber; an
        // estimate on each.
        for (int entidade : {1, 2}) {
            if (entidade == 2 && ficha % 2)
                continue;
            ++ficha;
            s += u"INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (%1, %2, '%3', 1, '001');\n"
                 u"INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (%1, %2, '%3', %4);\n"
                 u"INSERT INTO BENCH_FICHA (IDX, FICHA) VALUES (%5, %1);\n"_s.arg(ficha)
                     .arg(entidade)
                     .arg(c.codigo)
                     .arg(10000 + 37 * ficha)
                     .arg(ficha - 1);
        }
    }
    // Deductions: twenty '95' sheets of the city hall, each deducting from one revenue sheet
    // whose budget rows name the court's FUNDEB accounts (one of them with points).
    s += u"INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, TIPO, VALIDO, CODRE_ORIGEM, IMPORTADO) VALUES "
         u"('9510.00.00.00.00.00.00.00', 'DEDUÇÃO', 5, 'A', 'S', '9510.00.00.00.00.00.00.00', 'S');\n"_s;
    for (int i = 1; i <= 20; ++i) {
        const int deduzida = 2 * i; // a sheet of the city hall
        s += u"INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (%1, 1, "
             u"'9510.00.00.00.00.00.00.00', 1, '031');\n"
             u"INSERT INTO RECORC_DEDUCOES (CODRE, CODRE_REF, FICHA, VALOR, COD_TCE) VALUES ('R%2', "
             u"'9510.00.00.00.00.00.00.00', %2, -%3, '%4');\n"_s.arg(90000 + i)
                 .arg(deduzida)
                 .arg(2000 + i)
                 .arg(i % 2 ? u"9171721010200000"_s : u"9171.72.20.10.10.00.00.00"_s);
    }
    *fichas = ficha;
    return s + u"COMMIT;"_s;
}

// The year's collections, written by the database: entries on random sheets and months, one
// in twenty a deduction on a '95' sheet; a change of estimate every fifty entries.
QString arrecadacao(qint64 lancamentos, int fichas) {
    return uR"(EXECUTE BLOCK AS
  DECLARE X BIGINT = 20231231;
  DECLARE N INTEGER = 0;
  DECLARE R INTEGER;
  DECLARE F INTEGER;
  DECLARE DIA DATE;
BEGIN
  WHILE (N < %1) DO
  BEGIN
    N = N + 1;
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    DIA = DATEADD(MOD(R, 365) DAY TO DATE '2018-01-01');
    SELECT FICHA FROM BENCH_FICHA WHERE IDX = MOD(:X / 256, %2) INTO F;
    IF (MOD(R, 20) = 0) THEN
      INSERT INTO RECEIT (NUMREC, FICHA, DTLAN, VAREC, NLANC, FICHADEDUZ)
      VALUES (:N, 90001 + MOD(:R / 20, 20), :DIA, -(MOD(:R, 5000) + 1) * 1.37, :N, 2 * MOD(:R / 20, 20) + 2);
    ELSE
      INSERT INTO RECEIT (NUMREC, FICHA, DTLAN, VAREC, NLANC) VALUES (:N, :F, :DIA, (MOD(:R, 20000) + 1) * 3.17, :N);
    IF (MOD(N, 50) = 0) THEN
      INSERT INTO RECALP (FICHA, VALOR, DTLAN) VALUES (:F, MOD(:R, 3000) * 2.5, :DIA);
  END
END)"_s.arg(lancamentos)
        .arg(fichas);
}

// Journal lines of no consequence to these files: the size of a municipality's database.
QString diario(qint64 linhas) {
    return uR"(EXECUTE BLOCK AS
  DECLARE N BIGINT = 0;
BEGIN
  WHILE (N < %1) DO
  BEGIN
    N = N + 1;
    INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI)
    VALUES (:N, 1 + MOD(:N, 3), DATEADD(MOD(:N, 365) DAY TO TIMESTAMP '2018-01-01 00:00'), '11111021001010101', 10,
            '4.1-01', 'L' || (:N / 2), IIF(MOD(:N, 2) = 0, 10, 0), IIF(MOD(:N, 2) = 1, 10, 0));
  END
END)"_s.arg(linhas);
}

// Runs a statement; a watchdog cancels it on the server at the limit. The seconds it took,
// or a negative number when it was cancelled.
double comLimite(TDM& dm, const QString& comando, double limite) {
    QSqlDatabase banco = dm.Conexao();
    const QVariant h = banco.driver()->handle();
    isc_db_handle handle = h.canConvert<isc_db_handle>() ? h.value<isc_db_handle>() : 0;
    std::mutex m;
    std::condition_variable cv;
    bool terminou = false;
    std::atomic<bool> cancelado = false;
    std::thread vigia([&] {
        std::unique_lock trava(m);
        if (!cv.wait_for(trava, std::chrono::duration<double>(limite), [&] { return terminou; }) && handle) {
            ISC_STATUS_ARRAY status;
            cancelado = true;
            fb_cancel_operation(status, &handle, fb_cancel_raise);
        }
    });
    QElapsedTimer t;
    t.start();
    QSqlQuery q(banco);
    q.setForwardOnly(true);
    const bool ok = q.exec(comando);
    while (ok && q.next()) {
    }
    const double s = segundos(t);
    {
        std::lock_guard trava(m);
        terminou = true;
    }
    cv.notify_one();
    vigia.join();
    if (cancelado)
        return -1;
    if (!ok || q.lastError().isValid())
        std::printf("  erro: %s\n", qPrintable(q.lastError().text()));
    return s;
}

// The literal statements one after another while the budget lasts.
void literais(TDM& dm, const char* nome, const std::vector<QString>& comandos, double orcamento) {
    double gasto = 0;
    std::printf("  %s, %.0f s de orçamento:\n", nome, orcamento);
    for (std::size_t i = 0; i < comandos.size(); ++i) {
        const double resta = orcamento - gasto;
        if (resta <= 0) {
            std::printf("    níveis %zu a 10: não rodados (orçamento gasto)\n", i + 1);
            return;
        }
        const double s = comLimite(dm, comandos[i], resta);
        if (s < 0) {
            std::printf("    nível %zu: cancelado em %.0f s%s\n", i + 1, resta,
                        i + 1 < comandos.size() ? "; os seguintes não rodados" : "");
            return;
        }
        gasto += s;
        std::printf("    nível %zu: %.2f s (acumulado %.2f s)\n", i + 1, s, gasto);
    }
    std::printf("    os dez: %.2f s\n", gasto);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 lancamentos = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 100000;
    const int quantas = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 2000;
    const qint64 linhas = argc > 3 ? QString::fromLocal8Bit(argv[3]).toLongLong() : 0;
    const double orcamento = argc > 4 ? QString::fromLocal8Bit(argv[4]).toDouble() : 30;

    QElapsedTimer t;
    t.start();
    teste::InstalacaoTeste inst(teste::fixture(u"basico.sql"_s));
    inst.instalarArquivosAuxiliares();
    const std::vector<Conta> contas = plano(quantas);
    int fichas = 0;
    inst.executar(esquemaDoMunicipio(contas, &fichas));
    inst.executar(u"ALTER INDEX IX_RECEIT_FICHA INACTIVE; ALTER INDEX IX_RECEIT_DTLAN INACTIVE; "
                  u"ALTER INDEX IX_RECEIT_FICHADEDUZ INACTIVE;"_s);
    inst.executar(u"SET TERM ^ ;\n"_s + arrecadacao(lancamentos, fichas) + u"^\nSET TERM ; ^\nCOMMIT;"_s);
    inst.executar(u"ALTER INDEX IX_RECEIT_FICHA ACTIVE; ALTER INDEX IX_RECEIT_DTLAN ACTIVE; "
                  u"ALTER INDEX IX_RECEIT_FICHADEDUZ ACTIVE;"_s);
    if (linhas > 0)
        inst.executar(u"SET TERM ^ ;\n"_s + diario(linhas) + u"^\nSET TERM ; ^\nCOMMIT;"_s);
    std::printf("município sintético: %lld lançamentos de receita, %zu contas de receita, %d fichas, %lld linhas "
                "de diário; montado em %.1f s, banco de %.0f MiB\n",
                static_cast<long long>(lancamentos), contas.size(), fichas, static_cast<long long>(linhas),
                segundos(t), static_cast<double>(QFileInfo(inst.arquivoBanco()).size()) / (1024.0 * 1024.0));

    TDM dm(inst.instalacao());
    if (!dm.conectar().conectado) {
        std::printf("sem conexão\n");
        return 1;
    }
    dm.consultar(u"SELECT COUNT(*), SUM(VAREC) FROM RECEIT"_s); // warms the caches

    TACP acp;
    InterlocutorGravador pessoa;
    TdmGerador g(dm, acp, pessoa);
    QTemporaryDir saida;
    const Periodo p = periodoDaReferencia(u"06"_s, u"2018"_s);
    g.ctx.Bim = u"06"_s;
    g.ctx.Ano = u"2018"_s;
    g.ctx.Mes1 = p.Mes1;
    g.ctx.Mes2 = p.Mes2;
    g.ctx.dtini = p.dtini;
    g.ctx.dtfim = p.dtfim;
    g.ctx.Entidade = u"1"_s;
    g.ctx.OrgaoReceita = u"1"_s;
    g.ctx.UnidadeReceita = u"0201"_s;
    g.ctx.Tipo_Arq = u"06º Bimestre"_s;
    g.ctx.Caminho = saida.path();
    g.defineCaminhoCSV(u"BIM062018/"_s);
    g.executar(geradores::ContaReceita()); // the account list and the deduction list of the run

    t.restart();
    const Consulta agrupada = dm.consultar(
        u"SELECT RECEIT.FICHA, EXTRACT(MONTH FROM RECEIT.DTLAN) AS MES, SUM(RECEIT.VAREC) FROM RECEIT INNER JOIN "
        u"RECDIS ON RECDIS.FICHA = RECEIT.FICHA WHERE RECDIS.EMPRESA = 1 GROUP BY 1, 2"_s);
    std::printf("\n  uma leitura dos lançamentos da entidade 1 agrupados por ficha e mês: %.2f s, %lld linhas\n",
                segundos(t), static_cast<long long>(agrupada.quantidade()));
    for (const Definicao* d : {&geradores::Receita(), &geradores::BalanceteReceita()}) {
        t.restart();
        g.executar(*d);
        std::printf("  %s pelo gerador: %.2f s, %lld registros\n", qPrintable(d->arquivo), segundos(t),
                    static_cast<long long>(acp.conjunto(d->conjunto).quantidade()));
    }

    std::printf("\n  comandos literais (cancelados quando o orçamento acaba)\n");
    std::vector<QString> balancete, receita;
    for (int nivel = 1; nivel <= 10; ++nivel) {
        balancete.push_back(teste::receitaliteral::balanceteDoNivel(g.ctx, nivel));
        receita.push_back(teste::receitaliteral::receitaDoNivel(g.ctx, 1, nivel));
    }
    literais(dm, "BalanceteReceita, os dez níveis", balancete, orcamento);
    literais(dm, "Receita, os dez níveis de janeiro (o 6º bimestre roda doze meses assim)", receita, orcamento);
    dm.desconectar();

    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("\nmemória máxima do processo: %.0f MiB\n", static_cast<double>(uso.ru_maxrss) / 1024.0);
    return 0;
}
