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
#include "receita_sintetica.h"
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
    const std::vector<bench::receita::Conta> contas = bench::receita::plano(quantas);
    int fichas = 0;
    inst.executar(u"UPDATE TABEMPRESA SET TIPO = 1 WHERE EMPRESA = 1;\n"
                  u"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (1, '001', '001000000');\n"
                  u"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (1, '031', '003100000');\n"_s +
                  bench::receita::esquema(contas, &fichas));
    inst.executar(u"ALTER INDEX IX_RECEIT_FICHA INACTIVE; ALTER INDEX IX_RECEIT_DTLAN INACTIVE; "
                  u"ALTER INDEX IX_RECEIT_FICHADEDUZ INACTIVE;"_s);
    inst.executar(u"SET TERM ^ ;\n"_s + bench::receita::arrecadacao(lancamentos, fichas) + u"^\nSET TERM ; ^\nCOMMIT;"_s);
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
