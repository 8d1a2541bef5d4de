// The expense execution balance of a large municipality: the synthetic journal of
// bench_contabil, and beside it a year of expense execution of four entities: allocation
// sheets of every kind of credit (every tenth carried over), seven budget changes per sheet,
// commitments ("RD" ones, annulments, ones without type), one or two liquidations each and a
// payment for most of them. Times, for the 6th bimester of entity 1 and for "08": one read of
// the commitments, the program's lines (one statement for the lines, one grouped read of each
// table), the whole file through its generator, and the correlated statement it replaces
// (cancelled at a time limit); when that statement finishes, its rows are compared with the
// program's.
//   bench_despesa [lines=1000000] [accounts=3000] [sheets=3000] [commitments=50000] [limit in seconds=240]
#include "despesa_sintetica.h"
#include "diario_sintetico.h"
#include "engine/gerador.h"
#include "engine/pedido.h"
#include "generators/balancetedespesa.h"
#include "suporte/balancete_despesa_literal.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace duduv;
using namespace duduv::bench;
namespace bd = duduv::geradores::balancetedespesa;

namespace {

double tempo(const std::function<void()>& trabalho) {
    QElapsedTimer t;
    t.start();
    trabalho();
    return segundos(t);
}

// A line as text, every column: how the program's rows and the statement's are compared.
QString texto(const QStringList& chave, const Decimal& dotacao, const Decimal& cronograma,
              const std::array<Decimal, bd::kSomas>& somas) {
    QStringList t = chave;
    t << dotacao.texto() << cronograma.texto();
    for (const Decimal& d : somas)
        t << d.texto();
    return t.join(u'|');
}

QStringList doPrograma(const std::vector<bd::LinhaDespesa>& linhas) {
    QStringList r;
    for (const bd::LinhaDespesa& l : linhas)
        r << texto({l.EMPRESA, l.CodUndOrcamentaria, l.CodFuncao, l.CodSubFuncao, l.CodPrograma, l.CodProjAtividade,
                    l.CodRubrica, l.CodRecVinculado},
                   l.dotacaoInicial, l.cronograma, l.somas);
    r.sort();
    return r;
}

// The correlated statement's rows of the entity (all when `filtrar` is off), read apart from
// its timing.
QStringList doComando(TDM& dm, const Contexto& c, bool filtrar) {
    QStringList r;
    for (Consulta q = dm.consultar(teste::consultaLiteralDespesa(c)); !q.fim(); q.proximo()) {
        if (filtrar && q.texto(u"EMPRESA") != c.Entidade)
            continue;
        QStringList chave;
        for (const char16_t* coluna : {u"EMPRESA", u"CodUndOrcamentaria", u"CodFuncao", u"CodSubFuncao",
                                       u"CodPrograma", u"CodProjAtividade", u"CodRubrica", u"CodRecVinculado"})
            chave << q.texto(coluna);
        std::array<Decimal, bd::kSomas> somas;
        for (int i = 0; i < bd::kSomas; ++i)
            somas[i] = q.decimal(bd::kNomes[i]);
        r << texto(chave, q.decimal(u"dotacaoInicial"), q.decimal(u"cronoDesenMensal1"), somas);
    }
    r.sort();
    return r;
}

void medir(TDM& dm, TACP& acp, const QString& bim, int limite) {
    InterlocutorGravador pessoa;
    TdmGerador g(dm, acp, pessoa);
    QTemporaryDir saida;
    g.definirPedido(PedidoGeracao{bim, 1, saida.path()});
    g.prepararRemessa();
    g.ctx.Tipo_Arq = TdmGerador::segundoRotulo(bim);
    const bool filtrar = g.ctx.FiltraEntidade;
    std::printf("\nreferência %s%s\n", qPrintable(bim), filtrar ? ", entidade 1" : " (todas as entidades)");

    const double leitura = tempo([&] {
        dm.consultar(u"SELECT COUNT(*), SUM(VADEM) FROM DESPES"_s);
        dm.consultar(u"SELECT COUNT(*), SUM(VADEM) FROM VIEWLIQ"_s);
        dm.consultar(u"SELECT COUNT(*), SUM(VALOR) FROM RATEIO_PAGAMENTO"_s);
    });
    std::printf("  uma leitura dos empenhos, das liquidações e dos pagamentos: %.2f s\n", leitura);
    std::vector<bd::LinhaDespesa> linhas;
    const double calculo = tempo([&] { linhas = bd::calcular(dm, g.ctx, filtrar); });
    std::printf("  linhas pelo programa (um comando das linhas, uma leitura agrupada de cada tabela): %.2f s, %zu "
                "linhas\n",
                calculo, linhas.size());
    const double arquivo = tempo([&] { g.executar(geradores::BalanceteDespesa()); });
    std::printf("  BalanceteDespesa pelo gerador: %.2f s, %lld registros\n", arquivo,
                static_cast<long long>(acp.conjunto(geradores::BalanceteDespesa().conjunto).quantidade()));

    qint64 n = 0;
    const double s = comLimite(dm, teste::consultaLiteralDespesa(g.ctx), limite, &n);
    if (s < 0) {
        std::printf("  comando correlacionado (quinze somas por linha): não terminou em %d s, cancelado\n", limite);
        return;
    }
    std::printf("  comando correlacionado (quinze somas por linha, todas as entidades): %.2f s, %lld linhas (%.0fx o "
                "programa)\n",
                s, static_cast<long long>(n), calculo > 0 ? s / calculo : 0.0);
    const QStringList programa = doPrograma(linhas);
    const QStringList comando = doComando(dm, g.ctx, filtrar);
    std::printf("  linhas do programa e do comando: %s\n",
                programa == comando ? "iguais, linha a linha e valor a valor" : "DIFERENTES");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 linhas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;
    const int quantas = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3000;
    const int fichas = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 3000;
    const int empenhos = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 50000;
    const int limite = argc > 5 ? QString::fromLocal8Bit(argv[5]).toInt() : 240;

    teste::InstalacaoTeste inst(teste::fixture(u"basico.sql"_s));
    montarDiario(inst, linhas, quantas);
    QElapsedTimer t;
    t.start();
    inst.executar(u"UPDATE CADCLI SET MEXER = '2023';\n"
                  u"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (1, '001', '001000000');\n"
                  u"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (1, '020', '002000000');\n"
                  u"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (1, '099', NULL);\n"
                  u"COMMIT;\nSET TERM ^ ;\n"_s +
                  execucao(fichas, empenhos) + u"^\nSET TERM ; ^\nCOMMIT;"_s);

    TDM dm(inst.instalacao());
    if (!dm.conectar().conectado) {
        std::printf("sem conexão\n");
        return 1;
    }
    const Consulta n = dm.consultar(u"SELECT (SELECT COUNT(*) FROM DESALD) AS ALTERACOES, "
                                    u"(SELECT COUNT(*) FROM DESSUB) AS LIQUIDACOES, "
                                    u"(SELECT COUNT(*) FROM RATEIO_PAGAMENTO) AS PAGAMENTOS FROM RDB$DATABASE"_s);
    std::printf("%d fichas de despesa, %lld alterações, %d empenhos, %lld liquidações e %lld pagamentos montados "
                "em %.1f s\n",
                fichas, static_cast<long long>(n.inteiro(u"ALTERACOES")), empenhos,
                static_cast<long long>(n.inteiro(u"LIQUIDACOES")), static_cast<long long>(n.inteiro(u"PAGAMENTOS")),
                segundos(t));

    TACP acp;
    medir(dm, acp, u"06"_s, limite);
    medir(dm, acp, u"08"_s, limite);
    dm.desconectar();

    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("\nmemória máxima do processo: %.0f MiB\n", static_cast<double>(uso.ru_maxrss) / 1024.0);
    return 0;
}
