// The bank-account, extra-budget and transfer files of a large municipality: the synthetic
// journal of bench_contabil, with bank accounts on some of its analytic accounts (their
// lines naming them) and their cash orders, and a year of extra-budget payments, revenue
// entries and transfers. Times, for the 6th bimester of entity 1 and for "08": one read of
// the bank lines, the program's bank balances (its two statements, then the whole file),
// and the correlated statements (cancelled at a time limit); then the extra-budget and
// transfer files beside one read of their tables.
//   bench_disponibilidade [lines=1000000] [accounts=3000] [bank accounts=150] [limit in seconds=300]
#include "diario_sintetico.h"
#include "engine/gerador.h"
#include "generators/bancos.h"
#include "generators/extraorcamentarias.h"
#include "suporte/disponibilidade_literal.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace duduv;
using namespace duduv::bench;

namespace {

// Bank accounts on evenly spread analytic accounts (every tenth a cash account), entities 1
// to 4 in turn, each with twenty cash orders over the year; their journal lines name them.
// Then 200 expense sheets (every fifth outside the budget) over 20 extra-budget sheets,
// 20,000 commitments and 300,000 payments; 50 revenue sheets (half outside the budget) and
// 200,000 entries; 2,000 transfers of two orders each.
QString movimentos(int bancos) {
    // A linear congruential step (X = (X·1103515245 + 12345) mod 2³¹, R = X / 65536) makes every
    // pseudo-random choice here, seeded with a fixed X, so each run builds the same rows. Bank K
    // takes the analytic account at index K·(NC / bancos) with integer division; for example, 3000
    // accounts and 150 banks give indices 0, 20, 40 and so on. Payments, entries and transfers
    // name a bank as 'B' || MOD(R, bancos), so they only ever point at banks built in the first
    // loop. ID keeps counting across the cash orders and the transfer orders, so ORDCAI ids stay
    // distinct.
    return uR"(EXECUTE BLOCK AS
  DECLARE X BIGINT = 20230630;
  DECLARE R INTEGER;
  DECLARE NC INTEGER;
  DECLARE K INTEGER;
  DECLARE I INTEGER;
  DECLARE ID INTEGER = 0;
  DECLARE CONTA VARCHAR(18);
  DECLARE BANCO VARCHAR(12);
BEGIN
  SELECT COUNT(*) FROM BENCH_CONTA INTO NC;
  K = 0;
  WHILE (K < %1) DO
  BEGIN
    SELECT BALCO FROM BENCH_CONTA WHERE IDX = :K * (:NC / %1) INTO CONTA;
    INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, VINGRUPO, VINCODIGO, SALDOINICIAL, SALDO, TIPO_AL, CLASS_AL)
    VALUES ('B' || :K, 1 + MOD(:K, 4), '001', '1234-5', IIF(MOD(:K, 10) = 0, '3111', '111'), :CONTA, 1,
            IIF(MOD(:K, 2) = 0, '001', '020'), 1000 * :K, 2000 * :K, '2', '1');
    UPDATE CONDIA_TCE SET CONTA = 'B' || :K WHERE BALCO = :CONTA;
    I = 0;
    WHILE (I < 20) DO
    BEGIN
      X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
      ID = ID + 1;
      INSERT INTO ORDCAI (ID, CONTA, DTLAN, DEBIT, CREDI, NOME)
      VALUES (:ID, 'B' || :K, DATEADD(MOD(:R, 365) DAY TO DATE '2023-01-01'), IIF(MOD(:R, 2) = 0, MOD(:R, 5000), 0),
              IIF(MOD(:R, 2) = 1, MOD(:R, 5000), 0), 'ORDEM ' || :ID);
      I = I + 1;
    END
    K = K + 1;
  END

  I = 1;
  WHILE (I <= 20) DO
  BEGIN
    SELECT BALCO FROM BENCH_CONTA WHERE IDX = MOD(:I * 37, :NC) INTO CONTA;
    INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO_TCE, DESCRICAO, TIPO_TCE) VALUES (:I, 1, :CONTA, 'FICHA ' || :I, MOD(:I, 7) + 1);
    I = I + 1;
  END
  I = 1;
  WHILE (I <= 200) DO
  BEGIN
    INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, VINGRUPO, VINCODIGO, FICHA_EXTRA)
    VALUES (:I, 1 + MOD(:I, 4), IIF(MOD(:I, 5) = 0, 'S', 'N'), 1, IIF(MOD(:I, 3) = 0, '020', '001'), 1 + MOD(:I, 20));
    I = I + 1;
  END
  I = 1;
  WHILE (I <= 20000) DO
  BEGIN
    INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (:I, :I, 1 + MOD(:I, 200), '2023-01-02', 1000);
    I = I + 1;
  END
  INSERT INTO ORDPAG (ORDPG, EMPRESA, ORDPGSEQ) VALUES (1, 1, 1);
  I = 1;
  WHILE (I <= 300000) DO
  BEGIN
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, ORDPGSEQ, EMPRESA, PKEMP, DTLAN, VALOR, CONTA)
    VALUES (:I, 1, 1 + MOD(:R, 100000), 1 + MOD(:R, 4), 1 + MOD(:R / 7, 20000), DATEADD(MOD(:R / 3, 365) DAY TO DATE '2023-01-01'),
            IIF(MOD(:R, 17) = 0, -1, 1) * (MOD(:R, 9000) + 1) / 100.00, 'B' || MOD(:R, %1));
    I = I + 1;
  END
  I = 1;
  WHILE (I <= 50) DO
  BEGIN
    INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, VINGRUPO, VINCODIGO, FICHA_EXTRA)
    VALUES (:I, 1 + MOD(:I, 4), IIF(MOD(:I, 2) = 0, 'S', 'N'), 1, '001', 1 + MOD(:I, 20));
    I = I + 1;
  END
  I = 1;
  WHILE (I <= 200000) DO
  BEGIN
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    INSERT INTO RECEIT (NUMREC, FICHA, DTLAN, VAREC, NLANC, CONTA)
    VALUES (:I, 1 + MOD(:R, 50), DATEADD(MOD(:R / 3, 365) DAY TO DATE '2023-01-01'), (MOD(:R, 9000) + 1) / 100.00,
            1 + MOD(:R / 11, 80000), 'B' || MOD(:R, %1));
    I = I + 1;
  END
  I = 1;
  WHILE (I <= 2000) DO
  BEGIN
    X = MOD(X * 1103515245 + 12345, 2147483648); R = X / 65536;
    BANCO = 'B' || MOD(:R, %1);
    INSERT INTO TRANSFERENCIA (NTRANSF, CONTAORIGEM) VALUES (:I, :BANCO);
    ID = ID + 1;
    INSERT INTO ORDCAI (ID, CONTA, DTLAN, DEBIT, CREDI, NOME, NTRANSF)
    VALUES (:ID, :BANCO, DATEADD(MOD(:R / 3, 365) DAY TO DATE '2023-01-01'), 0, MOD(:R, 7000) + 1, 'TRANSFERÊNCIA ' || :I, :I);
    ID = ID + 1;
    INSERT INTO ORDCAI (ID, CONTA, DTLAN, DEBIT, CREDI, NOME, NTRANSF)
    VALUES (:ID, 'B' || MOD(:R / 5, %1), DATEADD(MOD(:R / 3, 365) DAY TO DATE '2023-01-01'), MOD(:R, 7000) + 1, 0,
            IIF(MOD(:R, 3) = 0, NULL, 'TRANSFERÊNCIA ' || :I), :I);
    I = I + 1;
  END
END)"_s.arg(bancos);
}

// Wall-clock seconds of one call of `trabalho`, read through the shared `segundos` helper.
double tempo(const std::function<void()>& trabalho) {
    QElapsedTimer t;
    t.start();
    trabalho();
    return segundos(t);
}

// A generation module with the context of a run of the reference for entity 1.
struct Geracao {
    // Fills the context the way a request would: the period of the reference in 2023, entity 1,
    // the city hall's revenue body and unit, and the second label of the reference. Output goes to
    // the temporary folder, with a CSV subfolder such as "BIM062023/" for reference "06".
    Geracao(TDM& dm, TACP& acp, const QString& bim) : g(dm, acp, pessoa) {
        const Periodo p = periodoDaReferencia(bim, u"2023"_s);
        g.ctx.Bim = bim;
        g.ctx.Ano = u"2023"_s;
        g.ctx.Mes1 = p.Mes1;
        g.ctx.Mes2 = p.Mes2;
        g.ctx.dtini = p.dtini;
        g.ctx.dtfim = p.dtfim;
        g.ctx.Entidade = u"1"_s;
        g.ctx.OrgaoReceita = u"1"_s;
        g.ctx.UnidadeReceita = u"0201"_s;
        g.ctx.Tipo_Arq = TdmGerador::segundoRotulo(bim);
        g.ctx.Caminho = saida.path();
        g.defineCaminhoCSV(u"BIM"_s + bim + u"2023/"_s);
    }
    // Runs a file's generator: its seconds and records.
    std::pair<double, qint64> executar(TACP& acp, const Definicao& d) {
        // Only the generation is timed. The record count is read afterwards from the set that the
        // definition names in `acp`.
        const double s = tempo([&] { g.executar(d); });
        return {s, acp.conjunto(d.conjunto).quantidade()};
    }

    // `pessoa` must stay declared before `g`, because members are built in declaration order and
    // `g`'s constructor receives it. `saida` is only used in the constructor body, after every
    // member exists.
    InterlocutorGravador pessoa;
    TdmGerador g;
    // The folder is removed when the Geracao ends, so the files written live only as long as the
    // measuring function that made it.
    QTemporaryDir saida;
};

// Times the program's bank balances, then the whole ContaDisponibilidade file, then the correlated
// statements. `comLimite` returns a negative number when it cancels at `limite` seconds, and `n`
// receives the rows those statements returned.
void medirContas(TDM& dm, TACP& acp, const QString& bim, int limite) {
    Geracao r(dm, acp, bim);
    // Only the label depends on the reference. Geracao sets entity "1" for "06" and "08" alike.
    std::printf("\nreferência %s%s\n", qPrintable(bim), bim == u"08"_s ? " (todas as entidades)" : ", entidade 1");
    geradores::disponibilidade::Contas contas;
    // `contas` is assigned inside the lambda, so the timing covers `calcular` alone and not the
    // printing.
    const double calculo = tempo([&] { contas = geradores::disponibilidade::calcular(dm, r.g.ctx); });
    std::printf("  saldos pelo programa (contas que movimentaram e uma leitura agrupada do diário): %.2f s, %zu "
                "contas\n",
                calculo, contas.linhas.size());
    const auto [arquivo, registros] = r.executar(acp, geradores::ContaDisponibilidade());
    std::printf("  ContaDisponibilidade pelo gerador: %.2f s, %lld registros\n", arquivo,
                static_cast<long long>(registros));
    qint64 n = 0;
    const double s = comLimite(dm, teste::consultaDisponibilidadeLiteral(r.g.ctx), limite, &n);
    // The closings take their balances from the account: only the debits are summed.
    const bool fechamento = bim == u"07"_s || bim == u"08"_s;
    // `fechamento` only picks the words printed. The printed ratio is the statements' seconds over
    // the program's, and it shows 0 when the program measured no time.
    if (s < 0)
        std::printf("  comandos correlacionados: não terminaram em %d s, cancelados\n", limite);
    else
        std::printf("  comandos correlacionados (%s por conta, todas as entidades): %.2f s, %lld linhas "
                    "(%.0fx o programa)\n",
                    fechamento ? "uma soma" : "três somas", s, static_cast<long long>(n),
                    calculo > 0 ? s / calculo : 0.0);
}

// For the 6th bimester, a plain read of the payments and entries is the baseline for the grouped
// movement statement and the RecDespExtraOrcamentarias file. A read of the cash orders is the
// baseline for the Transferencias file. Each ratio divides by its own read and falls back to 0
// when that read took no time.
void medirMovimentos(TDM& dm, TACP& acp) {
    Geracao r(dm, acp, u"06"_s);
    std::printf("\n6º bimestre, entidade 1: movimentos extraorçamentários e transferências\n");
    // Months 11 and 12 are the 6th bimester, the same span the Geracao for "06" puts in its
    // context.
    const double leitura = tempo([&] {
        dm.consultar(u"SELECT COUNT(*), SUM(VALOR) FROM RATEIO_PAGAMENTO WHERE EXTRACT(MONTH FROM DTLAN) IN "
                     u"(11, 12)"_s);
        dm.consultar(u"SELECT COUNT(*), SUM(VAREC) FROM RECEIT WHERE EXTRACT(MONTH FROM DTLAN) IN (11, 12)"_s);
    });
    std::printf("  uma leitura dos pagamentos e das receitas do bimestre: %.2f s\n", leitura);
    qint64 linhas = 0;
    const double comando = tempo([&] {
        // Only the statement's execution and row count are timed. The count covers every entity,
        // not just entity 1.
        linhas = dm.consultar(geradores::extraorcamentarias::comandoMovimentos(r.g.ctx)).quantidade();
    });
    std::printf("  comando agrupado dos movimentos: %.2f s, %lld linhas de todas as entidades (%.1fx a leitura)\n",
                comando, static_cast<long long>(linhas), leitura > 0 ? comando / leitura : 0.0);
    const auto [movimentos, registros] = r.executar(acp, geradores::RecDespExtraOrcamentarias());
    std::printf("  RecDespExtraOrcamentarias pelo gerador: %.2f s, %lld registros\n", movimentos,
                static_cast<long long>(registros));
    // The same two months of ORDCAI, where each transfer's pair of orders was written, read once
    // without grouping.
    const double ordens = tempo(
        [&] { dm.consultar(u"SELECT COUNT(*), SUM(CREDI) FROM ORDCAI WHERE EXTRACT(MONTH FROM DTLAN) IN (11, 12)"_s); });
    std::printf("  uma leitura das ordens de caixa do bimestre: %.2f s\n", ordens);
    const auto [transferencias, nt] = r.executar(acp, geradores::Transferencias());
    std::printf("  Transferencias pelo gerador: %.2f s, %lld registros (%.1fx a leitura)\n", transferencias,
                static_cast<long long>(nt), ordens > 0 ? transferencias / ordens : 0.0);
}

} // namespace

// Positional arguments: journal lines, analytic accounts, bank accounts and the limit in seconds.
// A text that is not a number reads as 0.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 linhas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;
    const int quantas = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3000;
    const int bancos = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 150;
    const int limite = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 300;

    teste::InstalacaoTeste inst(teste::fixture(u"basico.sql"_s));
    // The journal comes first, because the block below reads BENCH_CONTA and rewrites CONDIA_TCE
    // lines to name the banks.
    montarDiario(inst, linhas, quantas);
    // The timer starts after the journal, so the printed time covers only the bank, extra-budget
    // and transfer data.
    QElapsedTimer t;
    t.start();
    // Accounts whose code starts with 1, 3, 5 or 7 are marked 'D' and all others 'C'. SET TERM ^
    // lets the EXECUTE BLOCK, with its inner semicolons, go through as one statement ending at ^.
    inst.executar(u"UPDATE CADCLI SET MEXER = '2023';\n"
                  u"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (1, '001', '001000000');\n"
                  u"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (1, '020', '002000000');\n"
                  u"UPDATE CONPLA_TCE SET D_C = CASE WHEN SUBSTRING(BALCO FROM 1 FOR 1) IN ('1', '3', '5', '7') "
                  u"THEN 'D' ELSE 'C' END;\nCOMMIT;\nSET TERM ^ ;\n"_s +
                  movimentos(bancos) + u"^\nSET TERM ; ^\nCOMMIT;"_s);

    TDM dm(inst.instalacao());
    if (!dm.conectar().conectado) {
        std::printf("sem conexão\n");
        return 1;
    }
    // Only lines whose CONTA the block set count here. A bank whose analytic account had no
    // journal lines is counted in `bancos` but not in CONTAS.
    const Consulta diario =
        dm.consultar(u"SELECT COUNT(*) AS LINHAS, COUNT(DISTINCT CONTA) AS CONTAS FROM CONDIA_TCE WHERE CONTA IS NOT NULL"_s);
    std::printf("%d contas bancárias (%lld com linhas no diário, %lld linhas), ordens de caixa, 300.000 pagamentos, "
                "200.000 receitas e 2.000 transferências montados em %.1f s\n",
                bancos, static_cast<long long>(diario.inteiro(u"CONTAS")),
                static_cast<long long>(diario.inteiro(u"LINHAS")), segundos(t));
    dm.consultar(u"SELECT COUNT(*), SUM(DEBIT) FROM CONDIA_TCE"_s); // warms the caches

    // This read of the bank lines, run after the warming read, is the baseline that the program's
    // balances are set against.
    const double leitura = tempo([&] {
        dm.consultar(u"SELECT COUNT(*), SUM(DEBIT), SUM(CREDI) FROM CONDIA_TCE WHERE CONTA IS NOT NULL"_s);
    });
    std::printf("uma leitura das linhas bancárias do diário: %.2f s\n", leitura);

    // One TACP serves every run. Each `executar` counts the set of its own definition, after that
    // generation.
    TACP acp;
    medirContas(dm, acp, u"06"_s, limite);
    medirContas(dm, acp, u"08"_s, limite);
    medirMovimentos(dm, acp);
    dm.desconectar();

    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives the peak in MiB.
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("\nmemória máxima do processo: %.0f MiB\n", static_cast<double>(uso.ru_maxrss) / 1024.0);
    return 0;
}
