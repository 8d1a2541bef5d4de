/*
 * Checks the trial balance generator on SQL fixtures: the expected records per account, reference
 * and entity; record order and the two balance types in the closing references; the wait window
 * and the design-mode dump; database errors; cancellation; and row-for-row equality between the
 * program's computation and literal correlated statements over a randomly built journal. Ambiente
 * loads the fixtures, prepares one reference for one entity and fills the context fields the
 * generator reads before gerar runs it. texto flattens an account line into one pipe-joined
 * string. Both literal and formulacao use it, so the two sides compare as sorted string lists.
 */
#include "db/sqlvalor.h"
#include "engine/gerador.h"
#include "engine/valores.h"
#include "generators/contabil.h"
#include "suporte/balancete_literal.h"
#include "suporte/geracao.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <random>

using namespace Qt::StringLiterals;
using namespace duduv;
namespace balancete = duduv::geradores::balancete;

namespace {

// The journal fixture, as a run of the reference for the entity prepares it up to the
// trial balance (whose organ and unit of the revenues the pre-checks give).
struct Ambiente : teste::AmbienteGeracao {
    // Extra SQL is appended after the three fixtures, so it can add rows to their tables or alter
    // them, as erroDeBanco does by dropping a column.
    Ambiente(const QString& bim, const QString& entidade = u"1"_s, const QString& sqlExtra = {})
        : AmbienteGeracao(teste::fixture(u"basico.sql"_s) + teste::fixture(u"plano_tce.sql"_s) +
                              teste::fixture(u"diario.sql"_s) + sqlExtra,
                          QDate(2019, 1, 10)) {
        // The entity arrives as text and is converted here, so a non-numeric entity would reach
        // preparar as zero.
        preparar(bim, entidade.toLongLong());
        // janelaDeEsperaEDespejo overwrites this field after construction, so nothing here fixes
        // its value for that test.
        g.ctx.Tipo_Arq = TdmGerador::segundoRotulo(bim);
        // These two values are what contas expects at the head of every record: entity "1" gives
        // the prefix "01|0101|".
        g.ctx.OrgaoReceita = entidade;
        g.ctx.UnidadeReceita = u"0101"_s;
    }

    // Runs the generator; its records, one "value|value|..." line each, in file order.
    QStringList gerar() { return registros(AmbienteGeracao::gerar(geradores::BalanceteVerificacao())); }

    // The path is joined without a separator, so PathXML must already end with one.
    // janelaDeEsperaEDespejo finds the same file under the temporary folder's "TO" directory.
    QString arquivo() const { return g.ctx.PathXML + u"BalanceteVerificacao.xml"_s; }
};

// The column order here is only for comparison: code, the five descriptive columns, then the six
// amounts as Decimal text. It differs from the generated record's order, which contas checks
// separately.
QString texto(const balancete::LinhaConta& l) {
    return QStringList{l.CODCONTABALANCETE,
                       l.DESCRICAO,
                       l.TIPONIVELCONTA,
                       l.IDENTIFICADOR_SUP_FINAN,
                       l.SISTEMACONTABIL,
                       l.NUMNIVELCONTA,
                       l.SALDOANTCONTADEVEDORA.texto(),
                       l.SALDOANTCONTACREDORA.texto(),
                       l.MOVCONTADEVEDORA.texto(),
                       l.MOVCONTACREDORA.texto(),
                       l.SALDOATUALCONTADEVEDORA.texto(),
                       l.SALDOATUALCONTACREDORA.texto()}
        .join(u'|');
}

// Rebuilds each row of the correlated statement for one pass and one level group into a
// LinhaConta. The rows then go through the same texto as the program's result, so a mismatch in
// any column breaks equality. The result is sorted, so the statement's row order plays no part
// here; formulacao checks the program's order itself.
QStringList literal(TDM& dm, const Contexto& c, const balancete::Passe& p, bool niveis10e11) {
    QStringList linhas;
    // The cursor is advanced until fim, so an empty result gives an empty list, which
    // igualAosComandosLiterais rejects through its size check.
    for (Consulta q = dm.consultar(teste::consultaLiteral(c, p, niveis10e11)); !q.fim(); q.proximo()) {
        balancete::LinhaConta l;
        l.CODCONTABALANCETE = q.texto(u"CODCONTABALANCETE");
        l.DESCRICAO = q.texto(u"DESCRICAO");
        l.TIPONIVELCONTA = q.texto(u"TIPONIVELCONTA");
        l.IDENTIFICADOR_SUP_FINAN = q.texto(u"IDENTIFICADOR_SUP_FINAN");
        l.SISTEMACONTABIL = q.texto(u"SISTEMACONTABIL");
        // The statement's CASE gives a CHAR(2): "1 " is level 1.
        l.NUMNIVELCONTA = q.texto(u"NUMNIVELCONTA").trimmed();
        l.SALDOANTCONTADEVEDORA = q.decimal(u"SALDOANTCONTADEVEDORA");
        l.SALDOANTCONTACREDORA = q.decimal(u"SALDOANTCONTACREDORA");
        l.MOVCONTADEVEDORA = q.decimal(u"MOVCONTADEVEDORA");
        l.MOVCONTACREDORA = q.decimal(u"MOVCONTACREDORA");
        l.SALDOATUALCONTADEVEDORA = q.decimal(u"SALDOATUALCONTADEVEDORA");
        l.SALDOATUALCONTACREDORA = q.decimal(u"SALDOATUALCONTACREDORA");
        linhas << texto(l);
    }
    linhas.sort();
    return linhas;
}

// Turns the program's accounts into comparable lines after checking that they already come
// ascending by account code. On the first pair out of order it returns a single marker line, which
// can never equal the literal list, so the failing row is visible in the message. Example: "12..."
// followed by "11..." returns "fora de ordem: 11...". The check uses a strict greater-than, so two
// rows with the same code pass it, and only the comparison with the statement can expose such a
// repeat.
QStringList formulacao(const std::vector<balancete::LinhaConta>& contas) {
    QStringList linhas;
    for (const auto& l : contas)
        linhas << texto(l);
    // Ordered by account, as the statement's ORDER BY 1.
    for (qsizetype i = 1; i < linhas.size(); ++i)
        if (linhas[i - 1].section(u'|', 0, 0) > linhas[i].section(u'|', 0, 0))
            return {u"fora de ordem: "_s + linhas[i]};
    // The lines are already ordered by code, so this sort only reorders rows that share a code,
    // matching how literal sorts.
    linhas.sort();
    return linhas;
}

// A journal built to stress where a formulation could differ from the correlated sums:
// every kind of line on every kind of account, null amounts and kinds, one-sided
// accounts, lines late on a period's last day and outside the year, the events and their
// neighbours, three entities, lines on synthetic accounts and on accounts outside the
// chart, and accounts that the level columns select twice or never.
QString diarioDeEstresse() {
    // Entity 3 and six chart accounts are added before the random journal lines, so every level
    // combination named above exists in CONPLA_TCE when the lines refer to it.
    QString sql = uR"(
        INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO');
        INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, N1, N2, N3)
        VALUES ('12000000000000000', 'SELECIONADA NOS NÍVEIS 1 E 3', 'A', 'P', '12000000000000000', '12100000000000000', '12000000000000000');
        INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, N1, N2, N3)
        VALUES ('12100000000000000', 'FILHA SÓ NO NÍVEL 1', 'A', 'P', '12000000000000000', '12100000000000000', '12100000000000009');
        INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, N1, N2, N3)
        VALUES ('14000000000000000', 'DUAS VEZES A MESMA LINHA', 'A', 'P', '14000000000000000', '14100000000000000', '14000000000000000');
        INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, N1, N2, N3)
        VALUES ('13000000000000000', 'SEM NÍVEL ACIMA', 'A', 'P', NULL, '13000000000000000', NULL);
        INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, IDENTIFICADOR_SUP_FINAN, GRUPO, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11)
        VALUES ('11111010101010109', 'NÍVEL 11 SEM O 10', 'A', 'X', 'P', '10000000000000000', '11000000000000000',
                '11100000000000000', '11110000000000000', '11111000000000000', '11111010000000000', '11111010100000000',
                '11111010101000000', '11111010101010000', NULL, '11111010101010109');
        INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10)
        VALUES ('11111010101010200', 'SINTÉTICA DE NÍVEL 10 SEM FILHAS', 'S', 'P', '10000000000000000', '11000000000000000',
                '11100000000000000', '11110000000000000', '11111000000000000', '11111010000000000', '11111010100000000',
                '11111010101000000', '11111010101010000', '11111010101010200');
    )"_s;
    // Each journal line picks from these codes, or gets a NULL account one time in 25. The code
    // 99999999999999999 is not in the chart.
    const QStringList contas = {
        u"10000000000000000"_s, u"11000000000000000"_s, u"11111010000000000"_s, u"11111010101010100"_s,
        u"11111010101010101"_s, u"11111010101010102"_s, u"11111010101010103"_s, u"11111010101010109"_s,
        u"11200000000000000"_s, u"11300000000000000"_s, u"11500000000000000"_s, u"21100000000000000"_s,
        u"51000000000000000"_s, u"71000000000000000"_s, u"12000000000000000"_s, u"12100000000000000"_s,
        u"13000000000000000"_s, u"14000000000000000"_s, u"99999999999999999"_s};
    // IE kinds include NULL and values on both sides of 33 and 34. Those are the bounds the two
    // closing passes use, according to the 7th remittance row in contas_data and the "Z.IE <= 34"
    // check on the dump.
    const QStringList kinds = {u"NULL"_s, u"0"_s,  u"1"_s,  u"2"_s,  u"3"_s,  u"4"_s, u"10"_s,
                               u"30"_s,   u"31"_s, u"32"_s, u"33"_s, u"34"_s, u"35"_s};
    // Each entry is already an SQL literal, quoted or the bare NULL, because it is substituted
    // unquoted into the INSERT.
    const QStringList eventos = {u"NULL"_s,     u"'8.13-22'"_s, u"'8.13-23'"_s, u"'8.13-24'"_s,
                                 u"'8.13-2'"_s, u"'4.1-01'"_s,  u"'8.13-25'"_s};
    // A fixed seed makes the generated journal repeat between runs, so a mismatch can be
    // reproduced.
    std::mt19937 acaso(20180630);
    // Returns 0 to n-1 from the shared generator, so every call advances the same sequence that
    // the whole journal depends on.
    auto um = [&](int n) { return static_cast<int>(acaso() % static_cast<unsigned>(n)); };
    // Gives one NULL in ten, three zeros in ten, and otherwise an amount with two decimals. For
    // example, draws 42 and 7 give "42.07" through the zero padding.
    auto valor = [&]() -> QString {
        const int r = um(10);
        if (r == 0)
            return u"NULL"_s;
        if (r <= 3)
            return u"0"_s;
        return QString::number(um(1000000)) + u"."_s + QString::number(um(100)).rightJustified(2, u'0');
    };
    // Sequences start at 1001. Three entities are drawn, including the FUNDO entity inserted
    // above.
    for (int i = 1; i <= 700; ++i) {
        // Adds 0 to 364 days to 1 January 2018, so the base date always falls in 2018, up to 31
        // December.
        QDate dia = QDate(2018, 1, 1).addDays(um(365));
        QString hora = u"00:00"_s;
        // Draws 3 to 7 leave the line at midnight of its random day, so about five lines in eight
        // are plain. The other three cases push a line to a period's edge.
        switch (um(8)) {
        case 0: // the last day of its month, late
            // 23:59:59 on the month's last day tests whether a formulation cuts the period by date
            // alone or by date and time.
            dia = QDate(dia.year(), dia.month(), dia.daysInMonth());
            hora = u"23:59:59"_s;
            break;
        case 1:
            dia = QDate(2018, 12, 31);
            hora = u"23:30"_s;
            break;
        case 2:
            // One day before or after 2018, so these lines must fall outside every reference of
            // the year.
            dia = um(2) ? QDate(2017, 12, 31) : QDate(2019, 1, 1);
            break;
        default:
            break;
        }
        const QString conta =
            um(25) == 0 ? u"NULL"_s : u"'"_s + contas[um(static_cast<int>(contas.size()))] + u"'"_s;
        // %1 and %2 are filled by the first two arg calls. The seven-argument call then fills %3
        // to %9: date, time, account, kind, event and the debit and credit amounts.
        sql += u"INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI) "
               u"VALUES (%1, %2, "
               u"'%3 %4', %5, %6, %7, 'K', %8, %9);\n"_s.arg(i + 1000)
                   .arg(1 + um(3))
                   .arg(dia.toString(u"dd.MM.yyyy"_s), hora, conta, kinds[um(static_cast<int>(kinds.size()))],
                        eventos[um(static_cast<int>(eventos.size()))], valor(), valor());
    }
    // The closing COMMIT makes the whole stress journal part of the environment's data in one
    // step.
    return sql + u"COMMIT;"_s;
}

} // namespace

class TstBalancete : public QObject {
    Q_OBJECT

private slots:
    void contas_data();
    void contas();
    void ordemEPassesDoFechamento();
    void janelaDeEsperaEDespejo();
    void erroDeBanco_data();
    void erroDeBanco();
    void cancelamento();
    void igualAosComandosLiterais();
};

// Each row gives a reference, an entity, one account and the records expected for it with the
// organ and unit removed. The amount order is: previous balance debit and credit, movement debit
// and credit, current balance debit and credit. Each record ends with the balance type.
void TstBalancete::contas_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QString>("entidade");
    QTest::addColumn<QString>("conta");
    QTest::addColumn<QStringList>("registros"); // without idOrgao and idUnidadeOrcamentaria

    const QString creditos = u"11200000000000000"_s;
    const QString descCreditos = u"|CREDITOS A CURTO PRAZO|S|P|3|P|"_s;
    // Current debit = 700 + 200 - 0 = 900.
    QTest::newRow("1º bimestre: abertura de qualquer data")
        << "01"
        << "1" << creditos
        << QStringList{creditos + u"|700.00|0.00|200.00|0.00|900.00|0.00"_s + descCreditos + u"1"_s};
    // 850 + 80 - 30 = 900: the previous balance takes January to April, and the movement takes May
    // and June only.
    QTest::newRow("3º bimestre: anterior até abril, movimento maio e junho")
        << "03"
        << "1" << creditos
        << QStringList{creditos + u"|850.00|0.00|80.00|30.00|900.00|0.00"_s + descCreditos + u"1"_s};
    // 400 - 1000 = -600, so the current balance moves to the credit column as 600.00.
    QTest::newRow("outra entidade")
        << "03"
        << "2" << creditos
        << QStringList{u"11200000000000000|400.00|0.00|0.00|1000.00|0.00|600.00"_s + descCreditos + u"1"_s};
    // One record per pass for the same account. The type 2 pass takes 7.00 more credit, giving 700
    // + 285 - 87 = 898.
    QTest::newRow("7ª remessa: tipos 1 (até 33) e 2 (até 34, último dia à noite)")
        << "07"
        << "1" << creditos
        << QStringList{creditos + u"|700.00|0.00|285.00|80.00|905.00|0.00"_s + descCreditos + u"1"_s,
                       creditos + u"|700.00|0.00|285.00|87.00|898.00|0.00"_s + descCreditos + u"2"_s};
    // All entities' lines count: 1100 + 285 - 1080 = 305 for type 1, and 298 for type 2.
    QTest::newRow("8ª remessa: todas as entidades")
        << "08"
        << "1" << creditos
        << QStringList{creditos + u"|1100.00|0.00|285.00|1080.00|305.00|0.00"_s + descCreditos + u"1"_s,
                       creditos + u"|1100.00|0.00|285.00|1087.00|298.00|0.00"_s + descCreditos + u"2"_s};
    QTest::newRow("saldo credor compensado")
        << "03"
        << "1"
        << "21100000000000000"
        << QStringList{
               u"21100000000000000|0.00|70.00|0.00|0.00|0.00|70.00|FORNECEDORES E CONTAS A PAGAR|S|F|3|P|1"_s};
    // A synthetic account shows "N" and an empty indicator, and carries its subtree's totals.
    QTest::newRow("sintética soma a subárvore, sem indicador")
        << "03"
        << "1"
        << "21000000000000000"
        << QStringList{u"21000000000000000|0.00|70.00|0.00|0.00|0.00|70.00|PASSIVO CIRCULANTE|N||2|P|1"_s};
    // Levels 1 to 9 stay in the file with all amounts zero, as long as their sums exist.
    QTest::newRow("níveis 1 a 9 zerados mas com somas: fica")
        << "03"
        << "1"
        << "11300000000000000"
        << QStringList{u"11300000000000000|0.00|0.00|0.00|0.00|0.00|0.00|DEMAIS CREDITOS|S|F|3|P|1"_s};
    // Level 11 with zero balances and no movement is dropped, while the next row, with equal 40.00
    // movements, is kept.
    QTest::newRow("nível 11 zerado sem movimento: sai") << "03"
                                                        << "1"
                                                        << "11111010101010103" << QStringList();
    QTest::newRow("nível 11 zerado com movimento: fica")
        << "01"
        << "1"
        << "11111010101010103"
        << QStringList{
               u"11111010101010103|0.00|0.00|40.00|40.00|0.00|0.00|CONTA VINCULADA No 3.000-3|S|P|10|P|1"_s};
    // Null sums and analytic accounts without lines give no record, and neither does a synthetic
    // account without children.
    QTest::newRow("somas nulas: sai") << "03"
                                      << "1"
                                      << "11111010101010102" << QStringList();
    QTest::newRow("analítica sem lançamentos: sai") << "03"
                                                    << "1"
                                                    << "11500000000000000" << QStringList();
    QTest::newRow("sintética sem filhas: sai") << "03"
                                               << "1"
                                               << "11400000000000000" << QStringList();
    // In the 6th bimester level 9 takes 9.00 more debit and 60.00 more credit than level 10, which
    // is how the rows tell event handling apart by level.
    QTest::newRow("6º bimestre: eventos no nível 9")
        << "06"
        << "1"
        << "11111010101010000"
        << QStringList{u"11111010101010000|500.00|0.00|109.00|70.00|539.00|0.00|AGENCIA 1234-5|N||9|P|1"_s};
    QTest::newRow("6º bimestre: sem eventos no nível 10")
        << "06"
        << "1"
        << "11111010101010100"
        << QStringList{
               u"11111010101010100|500.00|0.00|100.00|10.00|590.00|0.00|CONTAS DA AGENCIA 1234-5|N||10|P|1"_s};
    QTest::newRow("6º bimestre: nível 11 informa 10, X vira P")
        << "06"
        << "1"
        << "11111010101010101"
        << QStringList{
               u"11111010101010101|500.00|0.00|100.00|10.00|590.00|0.00|CONTA MOVIMENTO No 1.000-1|S|P|10|P|1"_s};
    // In the 5th bimester the same account has no movement: 500 + 0 - 0 = 500.
    QTest::newRow("5º bimestre: sem eventos no nível 9")
        << "05"
        << "1"
        << "11111010101010000"
        << QStringList{u"11111010101010000|500.00|0.00|0.00|0.00|500.00|0.00|AGENCIA 1234-5|N||9|P|1"_s};
    QTest::newRow("sistema de controle orçamentário")
        << "03"
        << "1"
        << "51000000000000000"
        << QStringList{
               u"51000000000000000|0.00|0.00|250.00|0.00|250.00|0.00|PLANEJAMENTO APROVADO|S|P|2|O|1"_s};
}

// Every record must begin with the organ and unit header. Only records whose third field is the
// row's account are kept, with the header stripped. The file must exist, and the log must stay
// empty.
void TstBalancete::contas() {
    QFETCH(QString, bim);
    QFETCH(QString, entidade);
    QFETCH(QString, conta);
    QFETCH(QStringList, registros);
    Ambiente a(bim, entidade);
    QStringList obtidos;
    const QString cabeca = u"0"_s + entidade + u"|0101|"_s;
    for (const QString& r : a.gerar()) {
        QVERIFY(r.startsWith(cabeca));
        // The third field is the account code, because the header takes the first two fields.
        if (r.section(u'|', 2, 2) == conta)
            obtidos << r.mid(cabeca.size());
    }
    QCOMPARE(obtidos, registros);
    QVERIFY(QFileInfo::exists(a.arquivo()));
    QVERIFY(a.g.CdsLog.quantidade() == 0);
}

// The file comes ordered by account; in the closing references each account has its
// balance type "1" then "2".
void TstBalancete::ordemEPassesDoFechamento() {
    // The 7th remittance is a closing reference, so every account appears twice.
    Ambiente a(u"07"_s);
    const QStringList r = a.gerar();
    // 19 accounts times two balance types.
    QCOMPARE(r.size(), 2 * 19);
    for (qsizetype i = 0; i < r.size(); i += 2) {
        QCOMPARE(r[i].section(u'|', 2, 2), r[i + 1].section(u'|', 2, 2));
        QCOMPARE(r[i].section(u'|', -1), u"1"_s);
        QCOMPARE(r[i + 1].section(u'|', -1), u"2"_s);
        // Strict less-than between pairs means no account can appear in two separate pairs.
        if (i > 0)
            QVERIFY(r[i - 1].section(u'|', 2, 2) < r[i].section(u'|', 2, 2));
    }
    QCOMPARE(r.first().section(u'|', 2, 2), u"10000000000000000"_s);
    QCOMPARE(r.last().section(u'|', 2, 2), u"51000000000000000"_s);
    // The generation log row for this run is assumed to be the last one, so the cursor is moved
    // there before reading REGISTROS and STATUS.
    a.g.CdsGerando.ultimo();
    QCOMPARE(a.g.CdsGerando.inteiro(u"REGISTROS"), 38);
    QCOMPARE(a.g.CdsGerando.inteiro(u"STATUS"), 1);
}

// The wait window is shown while the trial balance is computed and closed at the end; in
// design mode the pass's statement is left in the temporary folder's dump.
void TstBalancete::janelaDeEsperaEDespejo() {
    // TMPDIR is redirected before generation so the design-mode dump lands in this folder. It is
    // restored before the checks, so a failed check does not leave it changed.
    QTemporaryDir temporaria;
    const QByteArray antes = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporaria.path().toLocal8Bit());
    Ambiente a(u"08"_s);
    // Design mode is what makes the pass's statement get dumped.
    a.g.modoDesign = true;
    bool abertaAoFechar = false;
    a.g.ctx.Tipo_Arq = u"08ª Remessa"_s;
    a.gerar();
    // The window state is captured right after gerar, so it shows whether the window was closed by
    // the end of the run.
    abertaAoFechar = a.pessoa.aguardeAberto;
    qputenv("TMPDIR", antes);
    // Exactly one wait text is expected, with a carriage return inside it.
    QCOMPARE(a.pessoa.aguardes, QStringList{u"Aguarde\rPode Demorar!"_s});
    QVERIFY(!abertaAoFechar);
    QFile despejo(temporaria.path() + u"/TO/BALAC_VERIFICACAO_TO.txt"_s);
    QVERIFY(despejo.open(QIODevice::ReadOnly));
    const QString comando = QString::fromUtf8(despejo.readAll());
    QVERIFY2(comando.contains(u"Z.IE <= 34"_s), qPrintable(comando)); // the second pass's
    QVERIFY(!comando.contains(u"Z.UG"_s));                            // every entity
    QVERIFY(QFileInfo::exists(temporaria.path() + u"/TO/BalanceteVerificacao.xml"_s));
}

// A statement the database refuses ends the generator with the error; the wait window is
// closed and no file is written.
void TstBalancete::erroDeBanco_data() {
    // Dropping a column that the statements read makes the database refuse them during generation.
    QTest::addColumn<QString>("sql");
    QTest::newRow("no diário") << "ALTER TABLE CONDIA_TCE DROP EVENTO; COMMIT;";
    QTest::newRow("no plano") << "ALTER TABLE CONPLA_TCE DROP TITCO; COMMIT;";
}

void TstBalancete::erroDeBanco() {
    QFETCH(QString, sql);
    Ambiente a(u"07"_s, u"1"_s, sql);
    // The error must escape gerar as ErroBanco. The window must still be closed and no file
    // written.
    QVERIFY_THROWS_EXCEPTION(ErroBanco, a.gerar());
    QVERIFY(!a.pessoa.aguardeAberto);
    QVERIFY(!QFileInfo::exists(a.arquivo()));
}

void TstBalancete::cancelamento() {
    Ambiente a(u"03"_s);
    // Cancels as soon as a non-empty wait text is shown, so generation stops after the window
    // opens.
    a.pessoa.aoAguardar = [&](const QString& texto) {
        if (!texto.isEmpty())
            a.g.ctx.cancelar = true;
    };
    // A cancelled run yields no records and no file, and leaves REGISTROS empty in the last log
    // row.
    QVERIFY(a.gerar().isEmpty());
    QVERIFY(!a.pessoa.aguardeAberto);
    QVERIFY(!QFileInfo::exists(a.arquivo()));
    a.g.CdsGerando.ultimo();
    QVERIFY(a.g.CdsGerando.texto(u"REGISTROS").isEmpty());
}

// The program's formulation gives exactly the rows and sums of the correlated statements,
// for every reference, pass and level group, on the fixture and on a stressing journal.
void TstBalancete::igualAosComandosLiterais() {
    // The plain environment is used because each reference and entity is prepared inside the loop,
    // against one database holding the fixtures plus the stress journal.
    teste::AmbienteGeracao a(teste::fixture(u"basico.sql"_s) + teste::fixture(u"plano_tce.sql"_s) +
                             teste::fixture(u"diario.sql"_s) + diarioDeEstresse());
    TDM& dm = a.dm;
    int comparadas = 0;
    for (const QString& bim : {u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"07"_s, u"08"_s}) {
        for (const QString& entidade : {u"1"_s, u"2"_s}) {
            a.preparar(bim, entidade.toLongLong());
            const Contexto& c = a.g.ctx;
            // The program computes each pass once. Its two level groups are compared against two
            // separate literal statements.
            for (const balancete::Passe& p : balancete::passes(bim)) {
                const balancete::Contas contas = balancete::calcular(dm, c, p);
                const QString caso = bim + u" entidade "_s + entidade + u" tipo "_s + p.tipoBalancete;
                const QStringList l1a9 = literal(dm, c, p, false);
                const QStringList l10e11 = literal(dm, c, p, true);
                // Lower bounds on the statement's row counts, so that an empty or nearly empty
                // result cannot pass the comparison unnoticed.
                QVERIFY2(l1a9.size() > 20 && l10e11.size() > 3, qPrintable(caso));

                QVERIFY2(formulacao(contas.niveis1a9) == l1a9, qPrintable(caso + u" níveis 1 a 9"_s));
                QVERIFY2(formulacao(contas.niveis10e11) == l10e11, qPrintable(caso + u" níveis 10 e 11"_s));
                comparadas += static_cast<int>(l1a9.size() + l10e11.size());
            }
        }
    }
    qInfo("%d linhas comparadas", comparadas);
}

QTEST_GUILESS_MAIN(TstBalancete)
#include "tst_balancete.moc"
