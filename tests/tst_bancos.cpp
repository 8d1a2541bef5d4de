#include "engine/gerador.h"
#include "engine/valores.h"
#include "generators/bancos.h"
#include "suporte/disponibilidade_literal.h"
#include "suporte/geracao.h"

#include <QtTest>
#include <random>

using namespace Qt::StringLiterals;
using namespace duduv;
namespace disponibilidade = duduv::geradores::disponibilidade;

namespace {

// The bank accounts of bancos.sql, as a run of the reference for the entity prepares them
// (the revenue organ and unit come from the pre-checks).
struct Ambiente : teste::AmbienteGeracao {
    explicit Ambiente(const QString& bim, qint64 entidade = 1, const QString& sqlExtra = {})
        : AmbienteGeracao(teste::fixture(u"basico.sql"_s) + teste::fixture(u"bancos.sql"_s) + sqlExtra,
                          QDate(2019, 1, 10)) {
        preparar(bim, entidade);
        g.ctx.Tipo_Arq = TdmGerador::segundoRotulo(bim);
        g.ctx.OrgaoReceita = u"1"_s;
        g.ctx.UnidadeReceita = u"0101"_s;
    }

    QStringList gerar(const Definicao& d) { return registros(AmbienteGeracao::gerar(d)); }
    bool escrito(const Definicao& d) const { return QFileInfo::exists(g.ctx.PathXML + d.arquivo); }
};

// Agreements of 2018 (after bancos.sql, whose resource codes they use), each showing a rule.
const QString kConvenios = uR"(
    INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP) VALUES (1, 'ASSOCIAÇÃO RURAL', '12.345.678/0001-95', '01');
    INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP) VALUES (2, 'ESTADO DO TOCANTINS', '01.786.029/0001-03', '01');
    INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, DATA, CODIF, VINGRUPO, VINCODIGO, TIPO, DTPUB, DTVENC, VALOR, VALORCONTRAPARTIDA)
    VALUES (1, 1, '010/2018', '10.05.2018', 1, 1, '001', 1, '15.05.2018', '31.12.2019', 1000, 100);
    INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, DATA, CODIF, VINGRUPO, VINCODIGO, TIPO, DTPUB, DTVENC, VALOR, VALORCONTRAPARTIDA)
    VALUES (2, 1, '002/2018', '30.06.2018 14:00', 2, 1, '020', 5, NULL, NULL, 2500.5, NULL);
    INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, DATA, CODIF, VINGRUPO, VINCODIGO, TIPO, VALOR) VALUES (3, 1, '003/2018', '01.05.2018', 1, 1, '001', 8, 0);
    INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, DATA, CODIF, VINGRUPO, VINCODIGO, TIPO, VALOR) VALUES (4, 1, '004/2018', '02.05.2018', 1, 1, '001', 2, -5);
    INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, DATA, CODIF, VINGRUPO, VINCODIGO, TIPO, VALOR) VALUES (5, 1, '005/2018', '10.04.2018', 1, 1, '001', 3, 10);
    INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, DATA, CODIF, VINGRUPO, VINCODIGO, TIPO, VALOR) VALUES (6, 1, '006/2017', '10.05.2017', 1, 1, '001', 3, 10);
    INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, DATA, CODIF, VINGRUPO, VINCODIGO, TIPO, VALOR) VALUES (7, 2, '007/2018', '10.05.2018', 1, 1, '001', 3, 10);
    INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, DATA, CODIF, VINGRUPO, VINCODIGO, TIPO, VALOR) VALUES (8, 1, '008/2018', '11.06.2018', 1, 1, '001', 3, NULL);
    INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, DATA, CODIF, VINGRUPO, VINCODIGO, TIPO, VALOR) VALUES (9, 1, '009/2018', '12.06.2018', 1, 1, '001', 2, 0.01);
    INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, DATA, CODIF, VINGRUPO, VINCODIGO, TIPO, VALOR) VALUES (10, 1, '011/2018', '15.06.2018', 1, 1, '001', 8, 1);
    INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, DATA, CODIF, VINGRUPO, VINCODIGO, TIPO, VALOR) VALUES (11, 1, '012/2018', '15.06.2018', 1, 1, '001', 3, 2);
    INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, DATA, CODIF, VINGRUPO, VINCODIGO, TIPO, VALOR) VALUES (12, 1, '013/2018', '15.06.2018', 1, 1, '001', NULL, 3);
    INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, DATA, CODIF, VINGRUPO, VINCODIGO, TIPO, VALOR) VALUES (13, 1, '014/2018', '15.06.2018', 99, 1, '001', 1, 4);
    INSERT INTO CADCONV (CONVENIO, EMPRESA, NUMCONV, DATA, CODIF, VINGRUPO, VINCODIGO, TIPO, VALOR) VALUES (14, 1, '015/2018', '15.06.2018', 1, 1, '777', 1, 5);
    COMMIT;)"_s;

QString linha(const disponibilidade::LinhaConta& l) {
    auto t = [](const QString& s) {
        qsizetype n = s.size();
        while (n > 0 && s[n - 1] == u' ')
            --n;
        return s.left(n);
    };
    return QStringList{t(l.EMPRESA),          t(l.CODCONTABALANCETE),
                       t(l.CODRECVINCULADO),  t(l.CODBANCO),
                       t(l.CODAGENCIABANCO),  t(l.NUMCONTACORRENTE),
                       t(l.TIPO),             t(l.CLASSIFICACAO),
                       l.SALDOFONTEINICIAL.texto(2), l.SALDOFONTEFINAL.texto(2),
                       l.VALIDADORDEBITO.texto(2)}
        .join(u'|');
}

// The literal statements' rows, the entity's alone but in "08" (as the run's entity filter
// leaves them), sorted.
QStringList literal(TDM& dm, const Contexto& c) {
    const bool porChave = c.Bim == u"08"_s;
    QStringList linhas;
    for (Consulta q = dm.consultar(teste::consultaDisponibilidadeLiteral(c)); !q.fim(); q.proximo()) {
        if (!porChave && q.texto(u"EMPRESA") != c.Entidade)
            continue;
        disponibilidade::LinhaConta l;
        l.EMPRESA = porChave ? QString() : q.texto(u"EMPRESA");
        l.CODCONTABALANCETE = q.texto(u"CODCONTABALANCETE");
        l.CODRECVINCULADO = q.texto(u"CODRECVINCULADO");
        l.CODBANCO = q.texto(u"CODBANCO");
        l.CODAGENCIABANCO = q.texto(u"CODAGENCIABANCO");
        l.NUMCONTACORRENTE = q.texto(u"NUMCONTACORRENTE");
        l.TIPO = q.texto(u"TIPO");
        l.CLASSIFICACAO = q.texto(u"CLASSIFICACAO");
        l.SALDOFONTEINICIAL = q.decimal(u"SALDOFONTEINICIAL");
        l.SALDOFONTEFINAL = q.decimal(u"SALDOFONTEFINAL");
        l.VALIDADORDEBITO = q.decimal(u"VALIDADORDEBITO");
        linhas << linha(l);
    }
    linhas.sort();
    return linhas;
}

QStringList formulacao(const disponibilidade::Contas& contas) {
    QStringList linhas;
    for (const auto& l : contas.linhas)
        linhas << linha(l);
    linhas.sort();
    return linhas;
}

// Bank accounts built to stress where one pass over the journal could differ from the
// correlated sums: three entities; accounts that repeat another's every column (with and
// without lines), share a key across entities or differ from it only by a trailing blank
// or a null; null and empty types, balances and links; lines of every kind (and none),
// with null sides, late on a month's last day, outside the year, of no bank account, of
// another bank account or of another audit-court account.
QString bancosDeEstresse() {
    std::mt19937 acaso(20180630);
    auto um = [&](int n) { return static_cast<int>(acaso() % static_cast<unsigned>(n)); };
    auto escolha = [&](const QStringList& l) { return l[um(static_cast<int>(l.size()))]; };
    QString sql = u"INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO');\n"
                  u"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (2, 'A', '010000000');\n"
                  u"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES (2, 'B', NULL);\n"_s;
    const QStringList balcos = {u"'21000000000000001'"_s, u"'21000000000000002'"_s, u"'21000000000000003'"_s,
                                u"NULL"_s};
    const QStringList valores = {u"NULL"_s, u"0"_s, u"100"_s, u"250.5"_s, u"-40"_s};
    QStringList contas;
    for (int i = 0; i < 40; ++i) {
        const QString conta = u"R"_s + QString::number(i);
        contas << u"'"_s + conta + u"'"_s;
        // Every fourth account copies the attributes of a common pattern.
        const bool copia = i % 4 == 0;
        sql += u"INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, CONTA_XML, VINGRUPO, "
               u"VINCODIGO, SALDOINICIAL, SALDO, TIPO_AL, CLASS_AL) VALUES ('%1', %2, %3, %4, %5, %6, %7, 2, %8, %9, "
               u"%10, %11, %12);\n"_s.arg(conta)
                   .arg(1 + um(3))
                   .arg(copia ? u"'001'"_s : escolha({u"NULL"_s, u"'001'"_s, u"'104'"_s}),
                        copia ? u"'12-3'"_s : escolha({u"NULL"_s, u"'12-3'"_s, u"'0654'"_s}),
                        copia ? u"'111'"_s : escolha({u"'111'"_s, u"'3111'"_s, u"'31119'"_s}),
                        copia ? balcos[0] : escolha(balcos),
                        copia ? u"'X1'"_s : escolha({u"NULL"_s, u"'X1'"_s, u"'X1 '"_s, u"'X2'"_s}),
                        copia ? u"'A'"_s : escolha({u"'A'"_s, u"'B'"_s, u"'Z'"_s}),
                        copia ? u"100"_s : escolha(valores), copia ? u"100"_s : escolha(valores))
                   .arg(copia ? u"'2'"_s : escolha({u"NULL"_s, u"''"_s, u"'2'"_s}),
                        copia ? u"'1'"_s : escolha({u"NULL"_s, u"'1'"_s, u"'3'"_s}));
    }
    // Cash orders of some accounts: of 2017, 2018 or 2019, some with no date.
    for (int i = 0; i < 70; ++i) {
        const QDate dia = QDate(2017, 12, 1).addDays(um(425));
        sql += u"INSERT INTO ORDCAI (ID, CONTA, DTLAN, DEBIT, CREDI) VALUES (%1, %2, %3, 1, 0);\n"_s.arg(1000 + i)
                   .arg(escolha(contas + QStringList{u"NULL"_s, u"'NENHUMA'"_s}),
                        um(20) == 0 ? u"NULL"_s : u"'"_s + dia.toString(u"dd.MM.yyyy"_s) + u"'"_s);
    }
    const QStringList kinds = {u"NULL"_s, u"0"_s, u"1"_s, u"2"_s, u"10"_s, u"31"_s, u"33"_s, u"34"_s};
    for (int i = 0; i < 700; ++i) {
        QDate dia = QDate(2018, 1, 1).addDays(um(365));
        QString hora = u"00:00"_s;
        if (um(6) == 0) {
            dia = QDate(dia.year(), dia.month(), dia.daysInMonth());
            hora = u"23:59:59"_s;
        } else if (um(15) == 0) {
            dia = um(2) ? QDate(2017, 12, 31) : QDate(2019, 1, 1);
        }
        sql += u"INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, CHAVE, DEBIT, CREDI, CONTA) VALUES "
               u"(%1, %2, '%3 %4', %5, %6, 'K', %7, %8, %9);\n"_s.arg(1000 + i)
                   .arg(1 + um(3))
                   .arg(dia.toString(u"dd.MM.yyyy"_s), hora, escolha(balcos), escolha(kinds), escolha(valores),
                        escolha(valores), escolha(contas + QStringList{u"NULL"_s, u"'NENHUMA'"_s}));
    }
    return sql + u"COMMIT;"_s;
}

} // namespace

class TstBancos : public QObject {
    Q_OBJECT

private slots:
    void contas_data();
    void contas();
    void somas_data();
    void somas();
    void tipoEClassificacao();
    void codigosInvalidos_data();
    void codigosInvalidos();
    void janelaErroECancelamento();
    void igualAosComandosLiterais();
    void convenios();
};

// Every record of a reference's file: idOrgao, idUnidadeOrcamentaria, contaContabil,
// idRecursoVinculado, banco, agenciaBanco, numeroContaCorrente, tipo, classificacao and the
// two balances.
void TstBancos::contas_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<qint64>("entidade");
    QTest::addColumn<QStringList>("registros");

    const QString cx = u"01|0101|11111010000000000|001000000|000|00000|CX|1|1|"_s;
    const QString bb1 = u"01|0101|11111021001010101|001000000|001|01234|0001234|2|1|"_s;
    const QString semTipo = u"01|0101|11111021001010102|002000000|104|00654|SEMTIPO|||"_s;
    const QString zdeb = u"01|0101|11111021001010104|001000000|001|00001|ZDEB|2|1|"_s;
    const QString nulo = u"01|0101|11111021001010105|001000000|001|00001|NULO|2|1|"_s;
    const QString k123 = u"01|0101|11111021001010202|002000000|001|06123|K123|2|1|"_s;
    // The first bimester opens with the initial balance alone; the cash account's first
    // order is of May; ZDEB's debit and NULO's credits are of later months.
    QTest::newRow("01") << "01" << qint64(1)
                        << QStringList{bb1 + u"1000.00|1200.00"_s, semTipo + u"10.00|10.00"_s,
                                       k123 + u"100.00|100.00"_s};
    QTest::newRow("03") << "03" << qint64(1)
                        << QStringList{cx + u"50.00|50.00"_s,   bb1 + u"1150.00|1203.00"_s,
                                       semTipo + u"35.00|35.00"_s, zdeb + u"0.00|0.00"_s,
                                       nulo + u"-320.00|-320.00"_s, k123 + u"100.00|100.00"_s};
    QTest::newRow("03 outra entidade") << "03" << qint64(2) << QStringList{k123 + u"100.00|100.00"_s};
    QTest::newRow("07: saldos da conta")
        << "07" << qint64(1)
        << QStringList{cx + u"50.00|80.00"_s, bb1 + u"1000.00|1500.00"_s, semTipo + u"10.00|10.00"_s,
                       zdeb + u"0.00|0.00"_s, k123 + u"100.00|200.00"_s};
    QTest::newRow("08: todas as entidades, somadas por chave")
        << "08" << qint64(1)
        << QStringList{cx + u"50.00|80.00"_s, bb1 + u"1000.00|1500.00"_s, semTipo + u"10.00|10.00"_s,
                       zdeb + u"0.00|0.00"_s, k123 + u"200.00|400.00"_s};
}

void TstBancos::contas() {
    QFETCH(QString, bim);
    QFETCH(qint64, entidade);
    QFETCH(QStringList, registros);
    Ambiente a(bim, entidade);
    QCOMPARE(a.gerar(geradores::ContaDisponibilidade()), registros);
    QVERIFY(a.escrito(geradores::ContaDisponibilidade()));
}

// BB1's sums: its kind 0 and 1 lines, and the one without kind, count only as debits up to
// the period's end, whose last day counts whole; lines of other bank or audit-court accounts
// never count.
void TstBancos::somas_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QString>("somas"); // opening|closing|debits
    QTest::newRow("01") << "01" << "1000.00|1200.00|1207.00";
    QTest::newRow("03") << "03" << "1150.00|1203.00|1301.00";
    QTest::newRow("07") << "07" << "1000.00|1500.00|2305.00";
    QTest::newRow("08") << "08" << "1000.00|1500.00|2305.00";
}

void TstBancos::somas() {
    QFETCH(QString, bim);
    QFETCH(QString, somas);
    Ambiente a(bim);
    const disponibilidade::Contas contas = disponibilidade::calcular(a.dm, a.g.ctx);
    QStringList bb1;
    for (const auto& l : contas.linhas)
        if (l.NUMCONTACORRENTE == u"0001234"_s)
            bb1 << l.SALDOFONTEINICIAL.texto(2) + u'|' + l.SALDOFONTEFINAL.texto(2) + u'|' +
                       l.VALIDADORDEBITO.texto(2);
    QCOMPARE(bb1, QStringList{somas});
}

// An account without type or classification is written with those elements empty, and
// both are impeditive.
void TstBancos::tipoEClassificacao() {
    Ambiente a(u"03"_s);
    a.gerar(geradores::ContaDisponibilidade());
    QCOMPARE(a.problemas(),
             (QStringList{u"Impeditivo: Tipo (TCE) da Conta Bancária não Informado (Conta: SEMTIPO)"_s,
                          u"Impeditivo: Classificação (TCE) da Conta Bancária não Informado (Conta: SEMTIPO)"_s}));
    a.g.CdsLog.primeiro();
    QCOMPARE(a.g.CdsLog.texto(u"CORRECAO"),
             u"Clique no botão \"Tipo Conta Banc.\" no Módulo Gerador e informe!!!"_s);
    a.g.CdsGerando.ultimo();
    QCOMPARE(a.g.CdsGerando.inteiro(u"STATUS"), 0);
    QCOMPARE(a.g.CdsGerando.inteiro(u"REGISTROS"), 6);
}

// A bank code that is not a whole number (empty included) or an agency without digits
// ends the file with every such code named with its account; nothing is written.
void TstBancos::codigosInvalidos_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("banco com letra") << "UPDATE DESCON SET BANCO = '1A' WHERE CONTA = 'BB1';"
                                     << "'1A' não é um número inteiro válido (banco da conta 0001234)";
    QTest::newRow("banco vazio") << "UPDATE DESCON SET BANCO = '' WHERE CONTA = 'BB1';"
                                 << "'' não é um número inteiro válido (banco da conta 0001234)";
    QTest::newRow("banco nulo e agência sem dígitos")
        << "UPDATE DESCON SET BANCO = NULL WHERE CONTA = 'ZDEB'; UPDATE DESCON SET AGENCIA = 'CENTRO' WHERE CONTA "
           "= 'SEMTIPO';"
        << "'CENTRO' não é um número inteiro válido (agência da conta SEMTIPO)\r"
           "'' não é um número inteiro válido (banco da conta ZDEB)";
}

void TstBancos::codigosInvalidos() {
    QFETCH(QString, sql);
    QFETCH(QString, mensagem);
    Ambiente a(u"03"_s, 1, sql + u" COMMIT;"_s);
    try {
        a.gerar(geradores::ContaDisponibilidade());
        QFAIL("sem erro de conversão");
    } catch (const ErroConversao& e) {
        QCOMPARE(e.mensagem(), mensagem);
    }
    QVERIFY(!a.pessoa.aguardeAberto);
    QVERIFY(!a.escrito(geradores::ContaDisponibilidade()));
}

// The wait window while the accounts are read, closed however the file ends: written, a
// statement the database refuses, or a cancel (no file).
void TstBancos::janelaErroECancelamento() {
    {
        Ambiente a(u"03"_s);
        a.gerar(geradores::ContaDisponibilidade());
        QCOMPARE(a.pessoa.aguardes, QStringList{u"Aguarde\rCarregando Registros..."_s});
        QVERIFY(!a.pessoa.aguardeAberto);
    }
    for (const QString& sql : {u"ALTER TABLE ORDCAI DROP DTLAN; COMMIT;"_s, u"ALTER TABLE CONDIA_TCE DROP CONTA; COMMIT;"_s}) {
        Ambiente a(u"03"_s, 1, sql);
        QVERIFY_THROWS_EXCEPTION(ErroBanco, a.gerar(geradores::ContaDisponibilidade()));
        QVERIFY(!a.pessoa.aguardeAberto);
        QVERIFY(!a.escrito(geradores::ContaDisponibilidade()));
    }
    Ambiente a(u"03"_s);
    a.pessoa.aoAguardar = [&](const QString& texto) {
        if (!texto.isEmpty())
            a.g.ctx.cancelar = true;
    };
    QVERIFY(a.gerar(geradores::ContaDisponibilidade()).isEmpty());
    QVERIFY(!a.pessoa.aguardeAberto);
    QVERIFY(!a.escrito(geradores::ContaDisponibilidade()));
}

// The program's rows are exactly those of the account statements (mended), for every
// reference and entity, on the fixture and on a stressing set of accounts and lines.
void TstBancos::igualAosComandosLiterais() {
    Ambiente a(u"01"_s, 1, bancosDeEstresse());
    int comparadas = 0;
    for (const QString& bim : {u"01"_s, u"02"_s, u"03"_s, u"04"_s, u"05"_s, u"06"_s, u"07"_s, u"08"_s}) {
        for (qint64 entidade : {1, 2, 3}) {
            a.preparar(bim, entidade);
            a.g.ctx.OrgaoReceita = u"1"_s;
            a.g.ctx.UnidadeReceita = u"0101"_s;
            const QString caso = bim + u" entidade "_s + QString::number(entidade);
            const QStringList esperadas = literal(a.dm, a.g.ctx);
            QVERIFY2(formulacao(disponibilidade::calcular(a.dm, a.g.ctx)) == esperadas, qPrintable(caso));
            comparadas += static_cast<int>(esperadas.size());
        }
    }
    QVERIFY(comparadas > 200);
    qInfo("%d linhas comparadas", comparadas);
}

// The entity's agreements of the bimester's months and the exercise with a positive value,
// by number as typed; participation "1" for types 1, 2, 3 and 8; the partner's document
// without punctuation; an agreement without partner or resource code is not reported.
void TstBancos::convenios() {
    Ambiente a(u"03"_s, 1, kConvenios);
    QCOMPARE(a.gerar(geradores::Convenio()),
             (QStringList{u"002000000|2|01786029000103|00000000002|2018-06-30|||2500.50|0.00"_s,
                          u"001000000|1|12345678000195|00000000009|2018-06-12|||0.01|0.00"_s,
                          u"001000000|1|12345678000195|00000000001|2018-05-10|2018-05-15|2019-12-31|1000.00|100.00"_s,
                          u"001000000|1|12345678000195|00000000010|2018-06-15|||1.00|0.00"_s,
                          u"001000000|1|12345678000195|00000000011|2018-06-15|||2.00|0.00"_s,
                          u"001000000|2|12345678000195|00000000012|2018-06-15|||3.00|0.00"_s}));
    QVERIFY(a.escrito(geradores::Convenio()));
    QVERIFY(a.problemas().isEmpty());
}

QTEST_GUILESS_MAIN(TstBancos)
#include "tst_bancos.moc"
