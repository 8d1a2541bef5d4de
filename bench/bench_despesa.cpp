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

// Written by the database itself from one pseudo-random sequence. Sheets: entity 1 for half
// of them, powers, organs (one of three characters), units, 40 actions, ten elements and
// three links (one without the court's code) drawn so that most sheets are lines of their
// own; one in eight without dotation; kinds of credit null, "", "OR", "ES", "EX". Changes of
// funding 1 to 5, a quarter of them reductions, some late on their day. Commitments of this
// year on budget sheets and of 2022 on carried-over ones, 5 % "RD", 5 % without type, one
// in ten an annulment of an earlier one, one in twenty on another link than its sheet's.
QString execucao(int fichas, int empenhos) {
    return uR"(EXECUTE BLOCK AS
  DECLARE X BIGINT = 20230517;
  DECLARE R INTEGER;
  DECLARE I INTEGER;
  DECLARE K INTEGER;
  DECLARE NL INTEGER;
  DECLARE F INTEGER;
  DECLARE PA INTEGER;
  DECLARE PG INTEGER = 0;
  DECLARE EXTRA CHAR(1);
  DECLARE VINCULO VARCHAR(3);
  DECLARE DIA TIMESTAMP;
  DECLARE LIQ TIMESTAMP;
  DECLARE V NUMERIC(15,2);
BEGIN
  I = 1;
  WHILE (I <= %1) DO
  BEGIN
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    PA = MOD(R / 39, 40);
    INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, EXTRA,
                        VINGRUPO, VINCODIGO, DOTAC, CREDITO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO)
    VALUES (:I, IIF(MOD(:R, 2) = 0, 1, 2 + MOD(:R / 2, 3)), IIF(MOD(:R, 50) = 7, '01', '02'),
            IIF(MOD(:R / 3, 13) = 0, '005', LPAD(CAST(MOD(:R / 3, 13) AS VARCHAR(3)), 2, '0')),
            LPAD(CAST(1 + MOD(:R / 5, 3) AS VARCHAR(2)), 2, '0'), LPAD(CAST(1 + MOD(:PA, 28) AS VARCHAR(2)), 2, '0'),
            CAST(100 + 7 * :PA AS VARCHAR(3)), LPAD(CAST(1 + MOD(:PA, 20) AS VARCHAR(4)), 4, '0'),
            CAST(2000 + :PA AS VARCHAR(4)), IIF(MOD(:I, 10) = 0, 'S', 'N'), 1,
            CASE MOD(:R / 1601, 3) WHEN 0 THEN '001' WHEN 1 THEN '020' ELSE '099' END,
            IIF(MOD(:I, 10) = 0 OR MOD(:R / 11, 8) = 0, 0, (MOD(:R, 100000) + 1) * 10),
            CASE MOD(:R / 88, 10) WHEN 6 THEN 'OR' WHEN 7 THEN '' WHEN 8 THEN 'ES' WHEN 9 THEN 'EX' ELSE NULL END,
            IIF(MOD(:R / 17, 4) = 0, '4', '3'), IIF(MOD(:R / 17, 4) = 0, '4', '3'), '90',
            CAST(11 + 3 * MOD(:R / 23, 10) AS VARCHAR(2)), '00');
    I = I + 1;
  END

  I = 1;
  WHILE (I <= 7 * %1) DO
  BEGIN
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    DIA = DATEADD(MOD(R, 365) DAY TO TIMESTAMP '2023-01-01 00:00');
    IF (MOD(R, 7) = 0) THEN DIA = DATEADD(17 HOUR TO DIA);
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    INSERT INTO DESALD (CODALD, FICHA, IE, VALOR, DTLAN)
    VALUES (:I, 1 + MOD(:R, %1), 1 + MOD(:R / 7, 5), IIF(MOD(:R / 3, 4) = 0, -1, 1) * (MOD(:R, 50000) + 1) * 1.5, :DIA);
    I = I + 1;
  END

  INSERT INTO ORDPAG (ORDPG, EMPRESA, ORDPGSEQ) VALUES (1, 1, 1);
  I = 1;
  WHILE (I <= %2) DO
  BEGIN
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    F = 1 + MOD(R, %1);
    SELECT EXTRA, VINCODIGO FROM DESDIS WHERE FICHA = :F INTO :EXTRA, :VINCULO;
    DIA = DATEADD(MOD(R / 3, 365) DAY TO TIMESTAMP '2023-01-01 00:00');
    IF (EXTRA = 'S') THEN DIA = DATEADD(-1 YEAR TO DIA);
    IF (MOD(R, 9) = 0) THEN DIA = DATEADD(15 HOUR TO DIA);
    IF (MOD(R / 5, 20) = 0) THEN VINCULO = IIF(VINCULO = '001', '020', '001');
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    V = (MOD(R, 20000) + 1) * 2.35;
    INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, PKEMPA, VINGRUPO, VINCODIGO)
    VALUES (:I, :I, :F, :DIA,
            CASE MOD(:R / 13, 20) WHEN 0 THEN 'RD' WHEN 1 THEN NULL WHEN 2 THEN 'GL' WHEN 3 THEN 'ES' ELSE 'OR' END,
            IIF(MOD(:R / 7, 10) = 0 AND :I > 1, -:V / 10, :V),
            IIF(MOD(:R / 7, 10) = 0 AND :I > 1, :I - 1 - MOD(:R, MINVALUE(:I - 1, 1000)), NULL), 1, :VINCULO);
    NL = 1 + MOD(R / 3, 2);
    K = 1;
    WHILE (K <= NL) DO
    BEGIN
      X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
      LIQ = DATEADD(MOD(R, 45) DAY TO DIA);
      IF (EXTRA = 'S') THEN LIQ = DATEADD(1 YEAR TO LIQ);
      INSERT INTO DESSUB (PKEMP, NUMSUB, TIPO_SUB, DATAE, VADEM) VALUES (:I, 2 * :K - 1, 'L', :LIQ, :V / 2);
      IF (MOD(R / 45, 5) <> 0) THEN
      BEGIN
        PG = PG + 1;
        INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, ORDPGSEQ, EMPRESA, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR)
        VALUES (:PG, 1, 1, 1, :I, :I, 2 * :K, CAST(DATEADD(MOD(:R / 225, 20) DAY TO :LIQ) AS DATE), :V / 2);
      END
      K = K + 1;
    END
    I = I + 1;
  END
END)"_s.arg(fichas)
        .arg(empenhos);
}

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
