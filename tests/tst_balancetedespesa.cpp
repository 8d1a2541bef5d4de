/*
 * Checks the expense balance generator: table-driven rows for single classifications, the full
 * record layout, equality of the program's computation with a literal correlated statement on the
 * fixture plus random data, the four-character unit of a three-character organ in the commitments,
 * cancellation, and the generator's place in the schedule. Ambiente prepares one reference and
 * entity before each run. linhas keeps only one classification's records, reduced to the fields
 * asked for. texto, programa and literal bring the program's lines and the statement's rows to the
 * same sorted text, so they can be compared as lists.
 */
#include "db/sqlvalor.h"
#include "engine/gerador.h"
#include "engine/valores.h"
#include "generators/balancetedespesa.h"
#include "generators/cronograma.h"
#include "generators/empenhos.h"
#include "suporte/balancete_despesa_literal.h"
#include "suporte/geracao.h"

#include <QtTest>
#include <random>

using namespace Qt::StringLiterals;
using namespace duduv;
namespace bd = duduv::geradores::balancetedespesa;

namespace {

// The expense balance fixture, as a run of the reference for the entity prepares it.
struct Ambiente : teste::AmbienteGeracao {
    // The entity defaults to 1, the entity that owns most of the fixture's budget lines.
    explicit Ambiente(const QString& bim, qint64 entidade = 1, const QString& sqlExtra = {})
        : AmbienteGeracao(teste::fixture(u"basico.sql"_s) + teste::fixture(u"balancete_despesa.sql"_s) + sqlExtra,
                          QDate(2019, 1, 10)) {
        preparar(bim, entidade);
        g.ctx.Tipo_Arq = TdmGerador::segundoRotulo(bim);
    }

    // The records of one classification, the fields asked for, "a|b|c" each, sorted.
    QStringList linhas(const QString& rubrica, const QStringList& campos) {
        // Each call runs the generator again and walks its records from the first.
        Cds& cds = gerar(geradores::BalanceteDespesa());
        QStringList r;
        for (cds.primeiro(); !cds.fim(); cds.proximo()) {
            if (cds.texto(u"idRubricaDespesa") != rubrica)
                continue;
            QStringList valores;
            for (const QString& c : campos)
                valores << cds.texto(c);
            r << valores.join(u'|');
        }
        // Sorting makes lines that share a classification, such as those of two powers, compare
        // independently of the generator's order.
        r.sort();
        return r;
    }
};

// The twelve credit and change columns. Their order must match the expected strings in
// linhas_data, which hold twelve values each.
const QStringList kCreditos = {u"creditoSuplementarReducaoDotacao"_s,
                               u"creditoSuplementarSuperavitFinanceiro"_s,
                               u"creditoSuplementarExcessoArrecadacao"_s,
                               u"creditoSuplementarOperacaoCredito"_s,
                               u"creditoEspecialReducaoDotacao"_s,
                               u"creditoEspecialSuperavitFinanceiro"_s,
                               u"creditoEspecialExcessoArrecadacao"_s,
                               u"creditoEspecialOperacaoCredito"_s,
                               u"creditoExtraordinario"_s,
                               u"reducaoDotacaoOrcamentaria"_s,
                               u"suplementaRecursoVinculado"_s,
                               u"reducaoRecursoVinculado"_s};
const QStringList kExecucao = {u"valorEmpenhado"_s, u"valorLiquidado"_s, u"valorPago"_s};

// A line of the program's computation or of the literal statement, every column as text.
QString texto(const QStringList& chave, const Decimal& dotacao, const Decimal& cronograma1,
              const Decimal& cronograma2, const std::array<Decimal, bd::kSomas>& somas) {
    // Key columns first, then dotation, the two monthly schedules and the kSomas sums in array
    // order. Both sides index the sums the same way.
    QStringList t = chave;
    t << dotacao.texto() << cronograma1.texto() << cronograma2.texto();
    for (const Decimal& d : somas)
        t << d.texto();
    return t.join(u'|');
}

// The program gives a single schedule value, so it is written twice to line up with the
// statement's two monthly columns. A difference in either column then fails the comparison.
QStringList programa(TDM& dm, const Contexto& c, bool filtrar) {
    QStringList linhas;
    for (const bd::LinhaDespesa& l : bd::calcular(dm, c, filtrar))
        linhas << texto({l.EMPRESA, l.CodOrgao, l.CodUndOrcamentaria, l.CodFuncao, l.CodSubFuncao, l.CodPrograma,
                         l.CodProjAtividade, l.CodRubrica, l.CodRecVinculado},
                        l.dotacaoInicial, l.cronograma, l.cronograma, l.somas);
    linhas.sort();
    return linhas;
}

// The statement returns every entity, so rows are dropped here by comparing EMPRESA with the
// context's entity as text, but only when filtrar is set. The sums are read by the names in
// kNomes, so position i on this side matches l.somas[i] in programa.
QStringList literal(TDM& dm, const Contexto& c, bool filtrar) {
    QStringList linhas;
    for (Consulta q = dm.consultar(teste::consultaLiteralDespesa(c)); !q.fim(); q.proximo()) {
        if (filtrar && q.texto(u"EMPRESA") != c.Entidade)
            continue;
        QStringList chave;
        for (const char16_t* coluna :
             {u"EMPRESA", u"CodOrgao", u"CodUndOrcamentaria", u"CodFuncao", u"CodSubFuncao", u"CodPrograma",
              u"CodProjAtividade", u"CodRubrica", u"CodRecVinculado"})
            chave << q.texto(coluna);
        std::array<Decimal, bd::kSomas> somas;
        for (int i = 0; i < bd::kSomas; ++i)
            somas[i] = q.decimal(bd::kNomes[i]);
        linhas << texto(chave, q.decimal(u"dotacaoInicial"), q.decimal(u"cronoDesenMensal1"),
                        q.decimal(u"cronoDesenMensal2"), somas);
    }
    linhas.sort();
    return linhas;
}

// Allocations, changes, commitments, liquidations and payments drawn at random (a fixed
// seed) over the parts, kinds, links, types and dates that the sums tell apart, null
// parts, unknown links and the last day's evening included.
QString despesaAleatoria() {
    // Fixed seed, so the random data repeats. um picks uniformly from a list, and repeated entries
    // weight the draw: {"1","1","2"} gives entity 1 two times in three.
    std::mt19937 r(20180517);
    auto um = [&](const QStringList& opcoes) { return opcoes[r() % static_cast<unsigned>(opcoes.size())]; };
    // Dates run from 1 November 2017 plus 0 to 439 days, which reaches 14 January 2019, so rows
    // fall before, inside and after 2018. One in three timed dates gets 23:30.
    auto data = [&](bool comHora) {
        const QDate d = QDate(2017, 11, 1).addDays(static_cast<qint64>(r() % 440));
        QString t = u"'"_s + d.toString(u"dd.MM.yyyy"_s);
        if (comHora && r() % 3 == 0)
            t += u" 23:30"_s;
        return t + u"'"_s;
    };
    QString sql;
    // 60 budget lines, numbered 1000 to 1059, which the other tables refer to.
    const int fichas = 60;
    // The placeholders map as follows: %1 is the number, the nine-argument call fills %2 to %10
    // (entity, power, organ, unit, EXTRA, link group, link code, dotation, credit type), and the
    // last call fills %11 and %12. The draws include the three-character organ '005', NULL link
    // groups, the code '777', NULL and negative dotations, and the empty and 'XX' credit types.
    for (int f = 1000; f < 1000 + fichas; ++f)
        sql += u"INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
               u"EXTRA, VINGRUPO, VINCODIGO, DOTAC, CREDITO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO) "
               u"VALUES (%1, %2, %3, %4, %5, '04', '122', '0002', '2002', %6, %7, %8, %9, %10, '3', '3', '90', "
               u"%11, %12);\n"_s.arg(f)
                   .arg(um({u"1"_s, u"1"_s, u"2"_s}), um({u"'01'"_s, u"'02'"_s}),
                        um({u"'02'"_s, u"'005'"_s, u"'02'"_s}), um({u"'01'"_s, u"'02'"_s, u"'03'"_s}),
                        um({u"'N'"_s, u"'N'"_s, u"'S'"_s}),
                        um({u"1"_s, u"1"_s, u"NULL"_s}), um({u"'001'"_s, u"'020'"_s, u"'099'"_s, u"'777'"_s}),
                        um({u"0"_s, u"0"_s, u"100.00"_s, u"2500.50"_s, u"NULL"_s, u"-10"_s}),
                        um({u"NULL"_s, u"''"_s, u"'OR'"_s, u"'ES'"_s, u"'EX'"_s, u"'XX'"_s}))
                   .arg(um({u"'30'"_s, u"'39'"_s, u"'40'"_s}), um({u"'00'"_s, u"'01'"_s, u"'00'"_s, u"NULL"_s}));
    auto ficha = [&] { return QString::number(1000 + static_cast<int>(r() % fichas)); };
    // 300 changes on random lines, with kinds 1 to 6 or NULL and amounts that may be negative,
    // zero or NULL.
    for (int i = 1; i <= 300; ++i)
        sql += u"INSERT INTO DESALD (CODALD, FICHA, IE, VALOR, DTLAN) VALUES (%1, %2, %3, %4, %5);\n"_s.arg(
            QString::number(10000 + i), ficha(), um({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"NULL"_s}),
            um({u"150.25"_s, u"-75.10"_s, u"1000"_s, u"-3"_s, u"0"_s, u"NULL"_s}), data(true));
    for (int i = 1; i <= 300; ++i) {
        // After the first commitment, one in four refers to an earlier one: 10000 + (0 to i-2) + 1
        // always names an existing PKEMP. Short-circuiting means the first iteration draws nothing
        // here.
        const QString pai = i > 1 && r() % 4 == 0 ? QString::number(10000 + static_cast<int>(r() % (i - 1)) + 1)
                                                  : u"NULL"_s;
        sql += u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, PKEMPA, VINGRUPO, VINCODIGO, CODIF) "
               u"VALUES (%1, %1, %2, %3, %4, %5, %6, 1, %7, 1);\n"_s.arg(QString::number(10000 + i), ficha(),
                                                                       data(true),
                                                                       um({u"'OR'"_s, u"'GL'"_s, u"'RD'"_s,
                                                                           u"NULL"_s, u"'ES'"_s}),
                                                                       um({u"300.33"_s, u"-20"_s, u"45.5"_s}), pai,
                                                                       um({u"'001'"_s, u"'020'"_s, u"'099'"_s,
                                                                           u"'777'"_s}));
    }
    // Each round adds a liquidation and a payment split for the same randomly chosen commitment
    // among 10001 to 10300. Payment dates carry no time.
    for (int i = 1; i <= 300; ++i) {
        const QString empenho = QString::number(10001 + static_cast<int>(r() % 300));
        sql += u"INSERT INTO DESSUB (PKEMP, NUMSUB, TIPO_SUB, DATAE, VADEM) VALUES (%1, %2, 'L', %3, %4);\n"_s.arg(
            empenho, QString::number(i), data(true), um({u"10.01"_s, u"-2.5"_s, u"99"_s}));
        sql += u"INSERT INTO ORDPAG (ORDPG, EMPRESA) VALUES (%1, 1);\n"_s.arg(10000 + i);
        sql += u"INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, PKEMP, DTLAN, VALOR) VALUES (%1, %1, %2, %3, %4);\n"_s.arg(
            QString::number(10000 + i), empenho, data(false), um({u"7.77"_s, u"-1.11"_s, u"50"_s}));
    }
    return sql + u"COMMIT;\n"_s;
}

} // namespace

class TstBalanceteDespesa : public QObject {
    Q_OBJECT

private slots:
    void linhas_data();
    void linhas();
    void registroCompleto();
    void igualAoComandoLiteral();
    void unidadeDeOrgaoDeTresCaracteres();
    void cancelamento();
    void cronograma();
};

// ---------------------------------------------------------------------------------------
// One table: which line a reference reports and what it sums.

void TstBalanceteDespesa::linhas_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QString>("rubrica");
    QTest::addColumn<QStringList>("campos");
    QTest::addColumn<QStringList>("esperado");

    // Changes of 10 May by funding 1 to 5 (1, 20, 300, 4000, 50000), resource 0020.
    const QString ordinario = u"1.00|50300.00|20.00|4000.00|0.00|0.00|0.00|0.00|0.00|0.00|54321.00|0.00"_s;
    // Without dotation only the reduction and the linked total remain among the ordinary columns.
    const QString ordinarioSemDotacao = u"1.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|54321.00|0.00"_s;
    const QString especial = u"0.00|0.00|0.00|0.00|1.00|50300.00|20.00|4000.00|0.00|0.00|54321.00|0.00"_s;
    const QString extraordinario = u"0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|54321.00|0.00|54321.00|0.00"_s;
    // An extraordinary credit with dotation is extraordinary in the closing remittances only;
    // in the bimesters its changes of funding 2 to 5 are supplementary.
    const QString extraordinarioComDotacao03 =
        u"0.00|50300.00|20.00|4000.00|0.00|0.00|0.00|0.00|0.00|0.00|54321.00|0.00"_s;
    // The same cases run in a bimester and in a closing remittance. Only "EX com dotação" expects
    // different values in the two.
    for (const QString& bim : {u"03"_s, u"07"_s}) {
        auto credito = [&](const char* caso, int ficha, const QString& esperado) {
            QTest::addRow("%s %s", qPrintable(bim), caso)
                << bim << u"339030"_s + QString::number(ficha) + u"00000000"_s << kCreditos
                << QStringList{esperado};
        };
        credito("crédito nulo com dotação", 11, ordinario);
        credito("crédito nulo sem dotação", 12, ordinarioSemDotacao);
        credito("OR com dotação", 13, ordinario);
        credito("OR sem dotação", 14, ordinarioSemDotacao);
        // Special credits count once, not also as supplementary.
        credito("ES com dotação", 15, especial);
        credito("ES sem dotação", 16, especial);
        credito("EX com dotação", 17, bim == u"07"_s ? extraordinario : extraordinarioComDotacao03);
        credito("EX sem dotação", 18, extraordinario);
        credito("crédito vazio é ordinário", 19, ordinario);
    }

    // Two identification fields plus the twelve credits, giving fourteen values per expected line.
    const QStringList dotacaoECreditos = QStringList{u"idRecursoVinculado"_s, u"dotacaoInicial"_s} + kCreditos;
    // The links without code join the ordinary line (5000 + 100 + 10); a reduction is reported
    // positive; resource 0010 changes no linked-resource column.
    QTest::newRow("03 redução e suplemento de recurso 0010, vínculos sem código")
        << "03"
        << "3390390000000000" << dotacaoECreditos
        << QStringList{u"001000000|5110.00|0.00|0.00|700.00|0.00|0.00|0.00|0.00|0.00|0.00|500.00|0.00|0.00"_s};
    QTest::newRow("03 sem dotação nem alteração: fora") << "03"
                                                        << "3390392100000000" << dotacaoECreditos << QStringList();
    // A line without dotation appears, all zero, only if it was changed by the end of the period.
    // Changed in August, it is absent in 03 but reported in 07.
    QTest::newRow("03 sem dotação, alterada em março: zerada")
        << "03"
        << "3390392200000000" << dotacaoECreditos
        << QStringList{u"001000000|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00"_s};
    QTest::newRow("03 sem dotação, alterada em agosto: fora")
        << "03"
        << "3390392300000000" << dotacaoECreditos << QStringList();
    QTest::newRow("07 sem dotação, alterada em agosto")
        << "07"
        << "3390392300000000" << dotacaoECreditos
        << QStringList{u"001000000|0.00|100.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00"_s};

    // The twelfth cut to the cent, the same in every reference.
    const QStringList cronograma = {u"dotacaoInicial"_s, u"cronogramaDesenvolvimentoMensal1"_s,
                                    u"cronogramaDesenvolvimentoMensal2"_s};
    for (const char* bim : {"03", "06"}) {
        QTest::addRow("%s cronograma de 80000.00", bim)
            << bim << "3190110000000000" << cronograma << QStringList{u"80000.00|6666.66|6666.66"_s};
        QTest::addRow("%s cronograma de 100.00", bim)
            << bim << "3190130000000000" << cronograma << QStringList{u"100.00|8.33|8.33"_s};
    }

    // Commitments of May and June 1000.00 and 200.00 (no type, late on a day); out: the "RD"
    // commitment and the annulment that refers to it, last year's May, the link without a
    // line, and the carried-over commitment's annulment, liquidation and payment of 2018.
    // Liquidated and paid: 600.00 in May or June, 300.00 of the "RD" commitment, 50.00 on the
    // evening of 31 December.
    QTest::newRow("03 empenhado, liquidado e pago")
        << "03"
        << "3390400000000000" << kExecucao << QStringList{u"1200.00|900.00|900.00"_s};
    QTest::newRow("07 empenhado, liquidado e pago até o fim do último dia")
        << "07"
        << "3390400000000000" << kExecucao << QStringList{u"1200.00|950.00|950.00"_s};
    QTest::newRow("02 nada no período") << "02"
                                        << "3390400000000000" << kExecucao << QStringList{u"0.00|0.00|0.00"_s};

    const QStringList identificacao = {u"idOrgao"_s,   u"idUnidadeOrcamentaria"_s, u"idFuncao"_s,
                                       u"idSubFuncao"_s, u"idPrograma"_s,          u"idProjetoAtividade"_s,
                                       u"idRecursoVinculado"_s, u"dotacaoInicial"_s};
    // One classification under two powers gives two records that differ only in dotation, 300.00
    // and 400.00.
    QTest::newRow("03 dois poderes, dois registros iguais")
        << "03"
        << "3390410000000000" << identificacao
        << QStringList{u"01|0201|04|122|0002|2002|001000000|300.00"_s, u"01|0201|04|122|0002|2002|001000000|400.00"_s};
    QTest::newRow("03 órgão 005: unidades 0501 e 0502")
        << "03"
        << "3390300000000000" << QStringList{u"idUnidadeOrcamentaria"_s, u"dotacaoInicial"_s, u"valorEmpenhado"_s}
        << QStringList{u"0501|1000.00|123.00"_s, u"0502|2000.00|0.00"_s};

    // Entity 2's line: only in the 8th remittance.
    QTest::newRow("03 outra entidade") << "03"
                                       << "3190160000000000" << identificacao << QStringList();
    QTest::newRow("07 outra entidade") << "07"
                                       << "3190160000000000" << identificacao << QStringList();
    QTest::newRow("08 todas as entidades")
        << "08"
        << "3190160000000000" << identificacao << QStringList{u"02|0101|01|031|0001|2001|001000000|2000.00"_s};
}

void TstBalanceteDespesa::linhas() {
    QFETCH(QString, bim);
    QFETCH(QString, rubrica);
    QFETCH(QStringList, campos);
    QFETCH(QStringList, esperado);
    Ambiente a(bim);
    QCOMPARE(a.linhas(rubrica, campos), esperado);
}

// Every element of one record, the fixed ones included, and nothing logged.
void TstBalanceteDespesa::registroCompleto() {
    // Checks the whole layout by count and ends, then one full record. 10000.00 / 12 is cut to
    // 833.33 in both schedule columns.
    Ambiente a(u"03"_s);
    Cds& cds = a.gerar(geradores::BalanceteDespesa());
    QStringList nomes;
    for (const Campo& c : cds.layout())
        nomes << c.nome;
    QCOMPARE(nomes.size(), 32);
    QCOMPARE(nomes.first(), u"idOrgao"_s);
    QCOMPARE(nomes.last(), u"reducaoMovimentoOrcamentoQdd"_s);
    // The pipes around the classification stop it from matching the same digits in another field.
    QCOMPARE(teste::AmbienteGeracao::registros(cds).filter(u"|3390400000000000|"_s),
             QStringList{u"01|0201|04|122|0002|2002|3390400000000000|001000000|10000.00|0.00|0.00|0.00|0.00|0.00|"
                         u"0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|833.33|833.33|1200.00|900.00|900.00|0.00|0.00|"
                         u"0.00|0.00|0.00"_s});
    QCOMPARE(a.problemas(), QStringList());
    // Every budget line of entity 1 with a dotation or a change by June.
    QCOMPARE(cds.quantidade(), 18);
}

// The one pass equals the correlated statement, row for row and value for value, on the
// fixture and on random data, in the bimesters and the closing remittances.
void TstBalanceteDespesa::igualAoComandoLiteral() {
    // Random data is added to the fixture, and each reference and entity is prepared in turn on
    // the same database.
    teste::AmbienteGeracao a(teste::fixture(u"basico.sql"_s) + teste::fixture(u"balancete_despesa.sql"_s) +
                             despesaAleatoria());
    int comparadas = 0;
    // Value-initialised to false. Each flag turns true once any program line has a non-zero value
    // in that sum.
    std::array<bool, bd::kSomas> somadas{};
    for (const QString& bim : {u"01"_s, u"03"_s, u"06"_s, u"07"_s, u"08"_s}) {
        for (qint64 entidade : {1, 2}) {
            a.preparar(bim, entidade);
            const bool filtrar = a.g.ctx.FiltraEntidade;
            const QStringList esperado = literal(a.dm, a.g.ctx, filtrar);
            // Minimum row counts per entity, so that an empty result cannot match an empty
            // statement.
            QVERIFY2(esperado.size() > (entidade == 1 ? 15 : 2), qPrintable(bim));
            QCOMPARE(programa(a.dm, a.g.ctx, filtrar), esperado);
            comparadas += static_cast<int>(esperado.size());
            // The program is run again only to record which sum columns held data. A column that
            // stayed zero on both sides would prove nothing.
            for (const bd::LinhaDespesa& l : bd::calcular(a.dm, a.g.ctx, filtrar))
                for (int i = 0; i < bd::kSomas; ++i)
                    somadas[i] = somadas[i] || !l.somas[i].zero();
        }
    }
    // Every column was compared with something in it.
    for (int i = 0; i < bd::kSomas; ++i)
        QVERIFY2(somadas[i], qPrintable(bd::kNomes[i]));
    qInfo("%d linhas comparadas", comparadas);
}

// Organ 005's unit 01 is "0501" in the balance and in the commitments, as in the register.
void TstBalanceteDespesa::unidadeDeOrgaoDeTresCaracteres() {
    Ambiente a(u"03"_s);
    a.g.ctx.ZENTA_NEMPG_ENVIO = u"Z"_s;
    // Only the unit and value of each commitment record are kept, as "unit|value".
    const QStringList empenhos =
        teste::AmbienteGeracao::registros(a.gerar(geradores::Empenhos()), {u"idUnidadeOrcamentaria"_s, u"valor"_s});
    QVERIFY2(empenhos.contains(u"0501|123.00"_s), qPrintable(empenhos.join(u' ')));
    QVERIFY2(empenhos.contains(u"0201|1000.00"_s), qPrintable(empenhos.join(u' ')));
}

// Cancelled as the file starts: no file, no record kept.
void TstBalanceteDespesa::cancelamento() {
    Ambiente a(u"03"_s);
    // Cancels on the first event processing. Only the absence of the file is then checked.
    a.pessoa.aoProcessarEventos = [&] { a.g.ctx.cancelar = true; };
    a.gerar(geradores::BalanceteDespesa());
    QVERIFY(!QFileInfo::exists(a.g.ctx.PathXML + u"BalanceteDespesa.xml"_s));
}

void TstBalanceteDespesa::cronograma() {
    // Looks for the first schedule step of this generator, checks its order, phase, references and
    // closing order, and returns. If no step names the generator, the test fails.
    for (const Etapa& e : geradores::cronograma()) {
        if (e.gerador() != u"BalanceteDespesa"_s)
            continue;
        QCOMPARE(e.ordem, 24);
        QCOMPARE(e.fase, Fase::Contabil);
        QCOMPARE(e.referencias, (QStringList{u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"07"_s, u"08"_s}));
        QCOMPARE(e.ordemFechamento, 4);
        return;
    }
    QFAIL("BalanceteDespesa fora do cronograma");
}

QTEST_GUILESS_MAIN(TstBalanceteDespesa)
#include "tst_balancetedespesa.moc"
