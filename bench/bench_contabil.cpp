// The accounting files on a large journal: builds a synthetic chart and year of journal,
// then times, for the 6th bimester of entity 1, one read of the journal by Firebird, the
// trial balance and the accounting movements (with their numbering) through the
// generators, and the trial balance's correlated statements (cancelled at a time limit);
// then the same without the journal's secondary indexes.
//   bench_contabil [lines=1000000] [accounts=3000] [limit in seconds=60]
#include "diario_sintetico.h"
#include "engine/gerador.h"
#include "generators/contabil.h"
#include "suporte/balancete_literal.h"

#include <QCoreApplication>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace duduv;
using namespace duduv::bench;

namespace {

// Holds the seconds measured in one pass, plus the record counts that the generators left in their
// data sets.
struct Figuras {
    double leituraEntidade = 0, leituraPeriodo = 0, balancete = 0, numeracao = 0, movimento = 0;
    qint64 registrosBalancete = 0, registrosMovimento = 0;
};

// Marks when the movements' numbering starts and ends, through the wait window.
class Relogio : public InterlocutorGravador {
public:
    // Relies on the wait texts the generator shows. A text starting with "Aguarde\rPreparando"
    // starts the clock, and the first empty text after it stops the clock, once only. posicao and
    // total are ignored.
    void aguarde(const QString& texto, int posicao, int total) override {
        Q_UNUSED(posicao);
        Q_UNUSED(total);
        if (texto.startsWith(u"Aguarde\rPreparando"_s))
            inicio.start();
        else if (texto.isEmpty() && inicio.isValid() && fim < 0)
            fim = segundos(inicio);
    }
    QElapsedTimer inicio;
    // Stays at -1 when no empty text follows the start; medir copies it as it stands.
    double fim = -1;
};

// Each call builds a new TdmGerador and output folder but reuses the given TDM and TACP, so both
// passes in main share the same data sets. Record counts are read from acp after each generator
// has run.
Figuras medir(TDM& dm, TACP& acp) {
    Figuras f;
    QElapsedTimer t;
    t.start();
    // Two plain reads give the baselines: the entity's whole journal, which the trial balance
    // sums, and all entities' lines in the bimester, which the numbering walks through.
    dm.consultar(u"SELECT COUNT(*), SUM(Z.DEBIT), SUM(Z.CREDI) FROM CONDIA_TCE Z WHERE Z.UG = 1"_s);
    f.leituraEntidade = segundos(t);
    t.restart();
    dm.consultar(
        u"SELECT COUNT(*), SUM(Z.DEBIT), SUM(Z.CREDI) FROM CONDIA_TCE Z WHERE Z.DATAE >= '01.11.2023' AND "
        u"Z.DATAE < '01.01.2024'"_s);
    f.leituraPeriodo = segundos(t);

    Relogio pessoa;
    TdmGerador g(dm, acp, pessoa);
    QTemporaryDir saida;
    // Fills the context for the 6th bimester of 2023. The output goes to a temporary folder that
    // is removed when medir returns.
    const Periodo p = periodoDaReferencia(u"06"_s, u"2023"_s);
    g.ctx.Bim = u"06"_s;
    g.ctx.Ano = u"2023"_s;
    g.ctx.Mes1 = p.Mes1;
    g.ctx.Mes2 = p.Mes2;
    g.ctx.dtini = p.dtini;
    g.ctx.dtfim = p.dtfim;
    g.ctx.Entidade = u"1"_s;
    g.ctx.OrgaoReceita = u"1"_s;
    g.ctx.UnidadeReceita = u"0201"_s;
    g.ctx.Tipo_Arq = u"06º Bimestre"_s;
    g.ctx.Caminho = saida.path();
    g.defineCaminhoCSV(u"BIM062023/"_s);

    const Definicao& balancete = geradores::BalanceteVerificacao();
    t.restart();
    g.executar(balancete);
    f.balancete = segundos(t);
    f.registrosBalancete = acp.conjunto(balancete.conjunto).quantidade();

    const Definicao& movimento = geradores::MovimentoContabil();
    t.restart();
    g.executar(movimento);
    f.movimento = segundos(t);
    // The numbering is part of the movement's time, so imprimir subtracts it to get the time spent
    // on the query and on writing the file.
    f.numeracao = pessoa.fim;
    f.registrosMovimento = acp.conjunto(movimento.conjunto).quantidade();
    return f;
}

void imprimir(const Figuras& f) {
    std::printf("  uma leitura do diário da entidade 1 (o que o balancete soma): %.2f s\n",
                f.leituraEntidade);
    std::printf("  uma leitura das linhas do bimestre, todas as entidades (o que se numera): %.2f s\n",
                f.leituraPeriodo);
    std::printf("  BalanceteVerificacao pelo gerador: %.2f s, %lld registros (%.1fx a leitura do diário da "
                "entidade)\n",
                f.balancete, static_cast<long long>(f.registrosBalancete),
                f.leituraEntidade > 0 ? f.balancete / f.leituraEntidade : 0.0);
    std::printf(
        "  MovimentoContabil pelo gerador: %.2f s, %lld registros; numeração: %.2f s (%.1fx a leitura do "
        "bimestre); consulta do movimento e arquivo: %.2f s\n",
        f.movimento, static_cast<long long>(f.registrosMovimento), f.numeracao,
        f.leituraPeriodo > 0 ? f.numeracao / f.leituraPeriodo : 0.0, f.movimento - f.numeracao);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Arguments are positional. A missing one takes its default, and text that is not a number
    // converts to 0.
    const qint64 linhas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;
    const int quantas = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3000;
    const int limite = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 60;

    teste::InstalacaoTeste inst(teste::fixture(u"basico.sql"_s));
    // The journal is built in a test installation from the basic fixture before any connection is
    // made.
    bench::montarDiario(inst, linhas, quantas);

    TDM dm(inst.instalacao());
    if (!dm.conectar().conectado) {
        std::printf("sem conexão\n");
        return 1;
    }
    const Consulta periodo = dm.consultar(
        u"SELECT COUNT(*) AS LINHAS, COUNT(DISTINCT CHAVE) AS LANCAMENTOS FROM CONDIA_TCE WHERE DATAE >= '01.11.2023'"_s);
    std::printf("6º bimestre: %lld linhas em cerca de %lld lançamentos (todas as entidades); entidade 1: "
                "%lld linhas no "
                "ano\n",
                static_cast<long long>(periodo.inteiro(u"LINHAS")),
                static_cast<long long>(periodo.inteiro(u"LANCAMENTOS")),
                static_cast<long long>(
                    dm.consultar(u"SELECT COUNT(*) AS N FROM CONDIA_TCE WHERE UG = 1"_s).inteiro(u"N")));
    dm.consultar(u"SELECT COUNT(*), SUM(DEBIT) FROM CONDIA_TCE"_s); // warms the caches

    TACP acp;
    std::printf("\ncom os índices do esquema (CONDIA_TCE: UG+DATAE, DATAE, BALCO, IE; CONPLA_TCE: BALCO)\n");
    imprimir(medir(dm, acp));

    Contexto c;
    const Periodo p = periodoDaReferencia(u"06"_s, u"2023"_s);
    c.Bim = u"06"_s;
    c.Mes1 = p.Mes1;
    c.Mes2 = p.Mes2;
    c.dtini = p.dtini;
    c.dtfim = p.dtfim;
    c.Entidade = u"1"_s;
    // Only the first pass of the bimester's trial balance is timed. It runs once with levels 10
    // and 11 and once with levels 1 to 9, and each run is cut off after limite seconds.
    const geradores::balancete::Passe passe = geradores::balancete::passes(c.Bim).front();
    for (bool niveis10e11 : {true, false}) {
        qint64 n = 0;
        const double s = comLimite(dm, teste::consultaLiteral(c, passe, niveis10e11), limite, &n);
        const char* qual = niveis10e11 ? "níveis 10 e 11" : "níveis 1 a 9";
        // A negative time from comLimite is reported as a statement that was cancelled at the
        // limit.
        if (s < 0)
            std::printf("  comando correlacionado (%s): não terminou em %d s, cancelado\n", qual, limite);
        else
            std::printf("  comando correlacionado (%s): %.2f s, %lld contas\n", qual, s,
                        static_cast<long long>(n));
    }

    // Disconnects before the journal's indexes are marked INACTIVE and then reconnects. The same
    // measurement is then repeated on the same data sets.
    dm.desconectar();
    indices(inst, u"INACTIVE"_s);
    if (!dm.conectar().conectado)
        return 1;
    std::printf("\nsem os índices secundários do diário (só a chave SEQUENCIA e a do plano)\n");
    imprimir(medir(dm, acp));
    dm.desconectar();

    rusage uso{};
    // On Linux ru_maxrss is in kibibytes, so dividing by 1024 gives MiB. It is the peak of the
    // whole process, with both passes included.
    getrusage(RUSAGE_SELF, &uso);
    std::printf("\nmemória máxima do processo: %.0f MiB\n", static_cast<double>(uso.ru_maxrss) / 1024.0);
    return 0;
}
