#include "db/traducao.h"
#include "engine/gerador.h"
#include "engine/valores.h"
#include "generators/cronograma.h"
#include "generators/empenhos.h"
#include "generators/liquidacoes.h"
#include "generators/numeros.h"
#include "generators/pagamentos.h"
#include "generators/registros.h"
#include "suporte/geracao.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// The execution fixture of 2018 over the registers, one generator at a time, as a run of
// the bimester prepares it, with the execution files' label and the commitment-number
// setting "Z".
struct Ambiente : teste::AmbienteGeracao {
    explicit Ambiente(const QString& bim, const QString& sqlExtra = {})
        : AmbienteGeracao(teste::fixture(u"registros.sql"_s) + teste::fixture(u"despesa.sql"_s) + sqlExtra) {
        preparar(bim);
        g.ctx.Tipo_Arq = TdmGerador::segundoRotulo(bim);
        g.ctx.ZENTA_NEMPG_ENVIO = u"Z"_s;
    }

    // Runs the generator; its records with the fields asked for, "a|b|c" each, sorted.
    QStringList gerar(const Definicao& definicao, const QStringList& campos) {
        QStringList linhas = registros(AmbienteGeracao::gerar(definicao), campos);
        linhas.sort();
        return linhas;
    }

    QStringList problemas() {
        QStringList p;
        if (!g.CdsLog.aberto())
            return p;
        for (g.CdsLog.primeiro(); !g.CdsLog.fim(); g.CdsLog.proximo())
            p << g.CdsLog.texto(u"TIPOERRO") + u": "_s + g.CdsLog.texto(u"PROBLEMA") + u" / "_s +
                     g.CdsLog.texto(u"CORRECAO");
        return p;
    }

    // A statement's rows, its columns given, "a|b|c" each, sorted.
    QStringList linhas(const QString& comando, const QStringList& colunas) {
        QStringList r;
        for (Consulta q = dm.consultar(comando); !q.fim(); q.proximo()) {
            QStringList valores;
            for (const QString& c : colunas)
                valores << q.texto(c);
            r << valores.join(u'|');
        }
        r.sort();
        return r;
    }
};

// The statement with a piece replaced, failing the test when the piece is not there.
QString trocar(QString comando, const QString& de, const QString& para) {
    if (!comando.contains(de))
        throw Erro(u"Trecho ausente do comando: "_s + de);
    return comando.replace(de, para);
}

// The payment statement's one row per liquidation number of a commitment.
const QString kUmaLiquidacao =
    u"(SELECT L.PKEMP, L.NUMSUB, COALESCE(MIN(CASE WHEN L.VADEM > 0 THEN L.DATAE END), MIN(L.DATAE)) AS "
    u"DATAE FROM VIEWLIQ L GROUP BY L.PKEMP, L.NUMSUB)"_s;

const QStringList kCamposEmpenho = {u"numeroEmpenho"_s, u"data"_s, u"valor"_s, u"sinal"_s, u"tipo"_s};
const QStringList kCamposPagamento = {u"numeroEmpenho"_s, u"numeroPagamento"_s, u"numeroLiquidacao"_s,
                                      u"data"_s,          u"valor"_s,           u"sinal"_s};
const QStringList kCamposDeposito = {
    u"numeroEmpenho"_s, u"numeroPagamento"_s, u"numeroRegistro"_s, u"contaContabil"_s,
    u"data"_s,          u"valor"_s,           u"sinal"_s};
const QStringList kCamposFinanceiro = {u"numeroEmpenho"_s, u"numeroPagamento"_s, u"numeroRegistro"_s,
                                       u"contaContabil"_s, u"sinal"_s,           u"valor"_s,
                                       u"tipoDocumento"_s, u"numeroDocumento"_s, u"tipoPagamento"_s};

} // namespace

class TstDespesa : public QObject {
    Q_OBJECT

private slots:
    void numeroEmpenho_data();
    void numeroEmpenho();
    void outrosNumeros();
    void empenhos_data();
    void empenhos();
    void empenhoCompleto();
    void restoPositivoForaDoPrimeiroBimestre();
    void unidadeAnteriorDeOrgaoDeTresCaracteres();
    void empenhoSemTipoNaoSePerde();
    void modalidade_data();
    void modalidade();
    void tipo_data();
    void tipo();
    void liquidacao_data();
    void liquidacao();
    void comprovantes();
    void pagamentos();
    void estornoLigadoAoMesmoSubempenho();
    void pagamentoDeLiquidacaoAnuladaEmParte();
    void pagamentoNasDuasFormasDaVisao();
    void restosPagos();
    void depositos_data();
    void depositos();
    void financeiro();
    void cronograma();
    void remessaDoBimestre();
    void numeroInvalidoParaARun_data();
    void numeroInvalidoParaARun();
};

// ---------------------------------------------------------------------------------------

void TstDespesa::numeroEmpenho_data() {
    QTest::addColumn<QString>("configuracao");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("esperado"); // as the record holds it (13 characters)
    QTest::newRow("M") << "M"
                       << "123"
                       << "2018030000123";
    QTest::newRow("Z") << "Z"
                       << "123"
                       << "2018000000123";
    QTest::newRow("N") << "N"
                       << "123"
                       << "0000000000123";
    QTest::newRow("vazia age como Z") << ""
                                      << "123"
                                      << "2018000000123";
    QTest::newRow("outra age como Z") << "X"
                                      << "123"
                                      << "2018000000123";
    QTest::newRow("minuscula age como Z") << "m"
                                          << "123"
                                          << "2018000000123";
    QTest::newRow("sete digitos") << "M"
                                  << "1234567"
                                  << "2018031234567";
    QTest::newRow("oito digitos cortados") << "Z"
                                           << "12345678"
                                           << "2018001234567";
    QTest::newRow("oito digitos so numero") << "N"
                                            << "12345678"
                                            << "0000001234567";
}

void TstDespesa::numeroEmpenho() {
    QFETCH(QString, configuracao);
    QFETCH(QString, numero);
    QFETCH(QString, esperado);
    QCOMPARE(Ret(u"S", geradores::numeroEmpenho(configuracao, u"2018", u"3", numero), 13), esperado);
    QCOMPARE(geradores::RETORNA_ANO_EMPENHO(configuracao, u"2018"),
             configuracao == u"N"_s ? u"0000"_s : u"2018"_s);
    QCOMPARE(geradores::RETORNA_MES_EMPENHO(configuracao, u"03"), configuracao == u"M"_s ? u"03"_s : u"00"_s);
}

void TstDespesa::outrosNumeros() {
    QCOMPARE(geradores::numeroLiquidacao(u"2018", u"7"), u"2018000000007"_s);
    QCOMPARE(geradores::numeroLiquidacao(u"", u"9"), u"000000009"_s); // liquidation not found
    QCOMPARE(geradores::numeroLiquidacao(u"2018", u""), u"2018000000000"_s);
    QCOMPARE(geradores::numeroPagamento(u"2018", u"45"), u"2018000000045"_s);
    QCOMPARE(geradores::comZeros(u"40", 15), u"000000000000040"_s);
    QCOMPARE(geradores::comZeros(u"1234567890123", 13), u"1234567890123"_s);
    QCOMPARE(geradores::numeroComAno(u"10/02/2018", u"12/2018"), u"201800000122018"_s);
    QCOMPARE(geradores::numeroComAno(u"15/02/2018 10:00:00", u"40"), u"201800000000040"_s);
    QCOMPARE(geradores::numeroComAno(u"", u"0"), u"00000000000"_s);
    try {
        geradores::numeroComAno(u"10/02/2018", u"12A/2018", u"número do contrato do empenho 57"_s);
        QFAIL("esperava erro de conversão");
    } catch (const ErroConversao& e) {
        QCOMPARE(e.mensagem(),
                 u"'12A/2018' não é um número inteiro válido (número do contrato do empenho 57)"_s);
    }
    QVERIFY_THROWS_EXCEPTION(ErroConversao, geradores::numeroComAno(u"10/02/2018", u"/"));
    QVERIFY_THROWS_EXCEPTION(ErroConversao, geradores::comZeros(u"9B", 9));
}

// ---------------------------------------------------------------------------------------

void TstDespesa::empenhos_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QString>("configuracao");
    QTest::addColumn<QStringList>("registros");
    // First bimester: the year's commitments 5 and 40 and everything carried over (commitment 312
    // of 2017 and both its annulments, whatever their month).
    QTest::newRow("primeiro bimestre")
        << "01"
        << "Z"
        << QStringList{u"2017000000312|2017-09-14|5000.00|+|2"_s, u"2017000000312|2018-01-20|700.00|-|2"_s,
                       u"2017000000312|2018-03-15|300.00|-|2"_s, u"2018000000005|2018-01-05|1000.00|+|3"_s,
                       u"2018000000040|2018-02-15|1000.00|+|1"_s};
    // Later bimesters: the reinforcement and the annulment under commitment 40 of February,
    // only the carried-over annulment of March; type RD and another entity's left out.
    const QStringList segundo = {
        u"2017000000312|2018-03-15|300.00|-|2"_s, u"2018000000040|2018-04-10|300.00|E|1"_s,
        u"2018000000040|2018-04-20|150.00|-|1"_s, u"2018000000060|2018-04-05|200.00|+|1"_s,
        u"2018000000063|2018-04-09|70.00|+|3"_s};
    QTest::newRow("segundo bimestre") << "02"
                                      << "Z" << segundo;
    QStringList mes = segundo;
    mes.replaceInStrings(u"2018000000040"_s, u"2018020000040"_s)
        .replaceInStrings(u"2017000000312"_s, u"2017090000312"_s)
        .replaceInStrings(u"2018000000060"_s, u"2018040000060"_s)
        .replaceInStrings(u"2018000000063"_s, u"2018040000063"_s);
    QTest::newRow("ano e mes") << "02"
                               << "M" << mes;
    QTest::newRow("terceiro bimestre vazio") << "03"
                                             << "Z" << QStringList();
}

void TstDespesa::empenhos() {
    QFETCH(QString, bim);
    QFETCH(QString, configuracao);
    QFETCH(QStringList, registros);
    registros.sort();
    Ambiente a(bim);
    a.g.ctx.ZENTA_NEMPG_ENVIO = configuracao;
    QCOMPARE(a.gerar(geradores::Empenhos(), kCamposEmpenho).join(u"\n"), registros.join(u"\n"));
    QVERIFY(a.problemas().isEmpty());
    a.g.CdsGerando.ultimo();
    QCOMPARE(a.g.CdsGerando.inteiro(u"STATUS"), registros.isEmpty() ? 3 : 1);
}

// Every element of one commitment and of one carried-over annulment.
// After the first bimester a carried-over commitment reports only its annulments: a positive
// one dated in the bimester's months stays out.
void TstDespesa::restoPositivoForaDoPrimeiroBimestre() {
    const QString resto =
        u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, TPEM_RESTO, VADEM, ANO_RESTO, "
        u"CODLO_ANT, CFPRO_ANT, CATEC, CATEC_ANT, SUBDESDOBRO, CODIF, PRODU) VALUES (130, 313, 8001, "
        u"'12.04.2018', 'GL', 'GL', 250, 2017, '020209', '04.122.0002.2002', '4.4.90.52', "
        u"'4.4.90.51', '91', 1, 'RESTO POSITIVO'); COMMIT;"_s;
    Ambiente a(u"02"_s, resto);
    const QStringList registros = a.gerar(geradores::Empenhos(), kCamposEmpenho);
    QVERIFY2(registros.filter(u"250.00"_s).isEmpty(), qPrintable(registros.join(u'\n')));
    QVERIFY(!registros.filter(u"2017000000312|2018-03-15|300.00|-"_s).isEmpty()); // the annulment stays
}

// A commitment carried over from a unit of a three-character organ (power 01, organ 005,
// unit 09): its annulment and the unit register name the unit by the register's key "0509",
// not by characters 3 to 6 of the former unit ("0050", a unit no register holds).
void TstDespesa::unidadeAnteriorDeOrgaoDeTresCaracteres() {
    const QString resto =
        u"INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODAUDESP) VALUES ('01', '005', '09', "
        u"'0100509', 'UNIDADE ANTIGA', '3');"
        u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, TPEM_RESTO, VADEM, ANO_RESTO, CODLO_ANT, "
        u"CFPRO_ANT, CATEC, CATEC_ANT, SUBDESDOBRO, CODIF, PRODU) VALUES (131, 314, 8001, '14.09.2017', "
        u"'GL', 'GL', 400, 2017, '0100509', '04.122.0002.2002', '4.4.90.52', '4.4.90.51', '91', 1, 'OBRA');"
        u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, TPEM_RESTO, VADEM, PKEMPA, ANO_RESTO, "
        u"CODLO_ANT, CFPRO_ANT, CATEC_ANT, SUBDESDOBRO, CODIF, PRODU) VALUES (132, 9003, 8001, "
        u"'22.01.2018', 'GL', 'GL', -100, 131, 2017, '0100509', '04.122.0002.2002', '4.4.90.51', '91', 1, "
        u"'ANULACAO'); COMMIT;"_s;
    Ambiente a(u"01"_s, resto);
    const QStringList empenhos =
        a.gerar(geradores::Empenhos(), {u"numeroEmpenho"_s, u"idUnidadeOrcamentaria"_s, u"valor"_s});
    QVERIFY2(empenhos.contains(u"2017000000314|0509|100.00"_s), qPrintable(empenhos.join(u'\n')));
    const QStringList unidades =
        a.gerar(geradores::Unidade(), {u"idUnidadeOrcamentaria"_s, u"nome"_s, u"identificador"_s});
    QVERIFY2(unidades.contains(u"0509|UNIDADE ANTIGA|03"_s), qPrintable(unidades.join(u'\n')));
}

void TstDespesa::empenhoCompleto() {
    Ambiente a(u"01"_s);
    a.g.executar(geradores::Empenhos());
    const Layout& layout = a.acp.conjunto(u"Empenhos"_s).layout();
    QStringList nomes;
    for (const Campo& c : layout)
        nomes << c.nome;
    QCOMPARE(nomes.join(u','),
             u"idOrgao,idUnidadeOrcamentaria,idFuncao,idSubFuncao,idPrograma,idProjetoAtividade,"
             u"contaContabil,idRubricaDespesa,idRecursoVinculado,idCredor,numeroEmpenho,data,valor,"
             u"sinal,historico,contraPartida,modalidadeLicitacao,numeroProcesso,dataProcesso,"
             u"numeroContrato,dataContrato,numeroConvenio,dataConvenio,numeroObra,tipo"_s);
    const QStringList registros = a.gerar(geradores::Empenhos(), nomes);
    QCOMPARE(registros.size(), 5);
    // Commitment 40: unit and classification of its sheet, contract 12/2018 signed on
    // 10/02/2018, agreement 845/2017 of 05/12/2017, work 2018001.
    QVERIFY2(registros.contains(
                 u"01|0202|15|451|0030|1030|62213010000000000|4490519100000000|001000000|12345678000195|"
                 u"2018000000040|2018-02-15|1000.00|+|PAVIMENTACAO DA RUA 7  1a ETAPA||05|"
                 u"201800000000040|2018-02-15|201800000122018|2018-02-10|201700008452017|2017-12-05|"
                 u"000000002018001|1"_s),
             qPrintable(registros.join(u'\n')));
    // The annulment of January: the former unit, classification and item of 2017, the
    // process of its own number, no contract (the entry date, absent here, gives none), the
    // agreement year of its own date, no work; no resource code.
    QVERIFY2(registros.contains(
                 u"01|0209|04|122|0002|2002|62213010000000000|4490519100000000|001000000|12345678000195|"
                 u"2017000000312|2018-01-20|700.00|-|ANULACAO DE RESTO||01|201800000009001|2018-01-20|"
                 u"000000000000000||201800000000000|2018-01-20||2"_s),
             qPrintable(registros.join(u'\n')));
    // The writer leaves the empty contract date out of that record only.
    QFile xml(a.g.ctx.PathXML + u"Empenho.xml"_s);
    QVERIFY(xml.open(QIODevice::ReadOnly));
    const QByteArray bytes = xml.readAll();
    QCOMPARE(bytes.count("<dataContrato>"), 1);
    QCOMPARE(bytes.count("<numeroObra>"), 5);
}

// A commitment without type is reported; the condition on the type, taken as written, would
// drop it with the RD ones.
void TstDespesa::empenhoSemTipoNaoSePerde() {
    Ambiente a(u"02"_s);
    const QString som = geradores::execucao::comandoEmpenhos(a.g.ctx);
    const QString literal =
        trocar(som, u"(A.TPEM IS NULL OR A.TPEM NOT IN ('RD'))"_s, u"A.TPEM NOT IN ('RD')"_s);
    const QStringList colunas = {u"NUMEROEMPENHO"_s, u"SINAL"_s, u"VALOR"_s};
    const QStringList semTipo = {u"60|+|200"_s};
    auto doEmpenho60 = [](QStringList l) {
        l = l.filter(QRegularExpression(u"^60\\|"_s));
        return l;
    };
    QCOMPARE(doEmpenho60(a.linhas(som, colunas)), semTipo);
    QCOMPARE(doEmpenho60(a.linhas(literal, colunas)), QStringList());
}

void TstDespesa::modalidade_data() {
    QTest::addColumn<QString>("licitacao"); // SQL text
    QTest::addColumn<QString>("registro");  // REGISTROPRECO, SQL text
    QTest::addColumn<QString>("esperado");
    QTest::newRow("sem texto") << "NULL"
                               << "'S'"
                               << "01";
    QTest::newRow("texto em branco") << "' '"
                                     << "'S'"
                                     << "01";
    QTest::newRow("dispensa") << "'DISPENSA DE LICITAÇÃO'"
                              << "'S'"
                              << "01";
    QTest::newRow("inexigibilidade") << "'INEXIGIBILIDADE'"
                                     << "'N'"
                                     << "02";
    QTest::newRow("convite") << "'CARTA CONVITE'"
                             << "'N'"
                             << "03";
    QTest::newRow("convite sem registro") << "'CARTA CONVITE'"
                                          << "NULL"
                                          << "03";
    QTest::newRow("tomada") << "'TOMADA DE PREÇOS'"
                            << "'N'"
                            << "04";
    QTest::newRow("concorrencia") << "'CONCORRÊNCIA PÚBLICA'"
                                  << "'N'"
                                  << "05";
    QTest::newRow("pregao presencial") << "'PREGÃO PRESENCIAL'"
                                       << "'N'"
                                       << "07";
    QTest::newRow("pregao eletronico") << "'PREGÃO ELETRÔNICO'"
                                       << "NULL"
                                       << "08";
    QTest::newRow("pregao presencial srp") << "'PREGÃO PRESENCIAL'"
                                           << "'S'"
                                           << "09";
    QTest::newRow("pregao eletronico srp") << "'PREGÃO ELETRÔNICO'"
                                           << "'S'"
                                           << "10";
    QTest::newRow("concorrencia srp") << "'CONCORRÊNCIA PÚBLICA'"
                                      << "'S'"
                                      << "06";
    QTest::newRow("outro srp") << "'ADESÃO A ATA'"
                               << "'S'"
                               << "06";
    QTest::newRow("outro") << "'CHAMADA PÚBLICA'"
                           << "'N'"
                           << "99";
    QTest::newRow("registro desconhecido") << "'PREGÃO ELETRÔNICO'"
                                           << "'X'"
                                           << "99";
}

void TstDespesa::modalidade() {
    QFETCH(QString, licitacao);
    QFETCH(QString, registro);
    QFETCH(QString, esperado);
    Ambiente a(u"01"_s, u"UPDATE DESPES SET LICIT = "_s + licitacao +
                            u" WHERE PKEMP = 100; UPDATE CADLIC SET "
                            u"REGISTROPRECO = "_s +
                            registro + u"; COMMIT;"_s);
    const QStringList r = a.gerar(geradores::Empenhos(), {u"numeroEmpenho"_s, u"modalidadeLicitacao"_s});
    QCOMPARE(r.filter(u"2018000000040|"_s), QStringList{u"2018000000040|"_s + esperado});
}

void TstDespesa::tipo_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("data"); // of the record looked at
    QTest::addColumn<QString>("esperado");
    const QString compromisso = u"2018-02-15"_s; // commitment 40, first bimester
    const QString anulacao = u"2018-04-20"_s;    // its annulment, second bimester
    auto emp = [](const QString& tpem, const QString& resto = u"NULL"_s, const QString& balco = u"NULL"_s) {
        return u"UPDATE DESPES SET TPEM = "_s + tpem + u", TPEM_RESTO = "_s + resto +
               u" WHERE PKEMP = 100; UPDATE DESDIS SET BALCO = "_s + balco + u" WHERE FICHA = 2;"_s;
    };
    auto anul = [](const QString& tpem, const QString& pai) {
        return u"UPDATE DESPES SET TPEM = "_s + tpem + u" WHERE PKEMP = 102; UPDATE DESPES SET TPEM = "_s +
               pai + u" WHERE PKEMP = 100;"_s;
    };
    QTest::newRow("global") << emp(u"'GL'"_s) << compromisso << "1";
    QTest::newRow("estimativo") << emp(u"'ES'"_s) << compromisso << "2";
    QTest::newRow("ordinario") << emp(u"'OR'"_s) << compromisso << "3";
    QTest::newRow("adiantamento") << emp(u"'AD'"_s) << compromisso << "3";
    QTest::newRow("sem tipo") << emp(u"NULL"_s) << compromisso << "1";
    QTest::newRow("conta 3211 e tipo do resto")
        << emp(u"NULL"_s, u"'OR'"_s, u"'32110100'"_s) << compromisso << "3";
    QTest::newRow("tipo do resto sem a conta")
        << emp(u"NULL"_s, u"'OR'"_s, u"'33110100'"_s) << compromisso << "1";
    QTest::newRow("tipo proprio antes do resto")
        << emp(u"'ES'"_s, u"'OR'"_s, u"'32110100'"_s) << compromisso << "2";
    QTest::newRow("anulacao de estimativo") << anul(u"'GL'"_s, u"'ES'"_s) << anulacao << "2";
    QTest::newRow("anulacao de ordinario") << anul(u"'GL'"_s, u"'OR'"_s) << anulacao << "3";
    QTest::newRow("devolucao de adiantamento") << anul(u"'DA'"_s, u"'AD'"_s) << anulacao << "3";
    QTest::newRow("anulacao de adiantamento") << anul(u"'AD'"_s, u"'AD'"_s) << anulacao << "1";
}

void TstDespesa::tipo() {
    QFETCH(QString, sql);
    QFETCH(QString, data);
    QFETCH(QString, esperado);
    Ambiente a(data.startsWith(u"2018-02"_s) ? u"01"_s : u"02"_s, sql + u"COMMIT;"_s);
    const QStringList r = a.gerar(geradores::Empenhos(), {u"numeroEmpenho"_s, u"data"_s, u"tipo"_s});
    QCOMPARE(r.filter(u"2018000000040|"_s + data),
             QStringList{u"2018000000040|"_s + data + u"|"_s + esperado});
}

// ---------------------------------------------------------------------------------------

void TstDespesa::liquidacao_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QStringList>("registros");
    // numeroEmpenho numeroLiquidacao data valor sinal historico numeroProcesso idCredor mes ano
    QTest::newRow("primeiro bimestre, restos de 2017")
        << "01"
        << QStringList{
               u"2017000000312|2017000000001|2017-11-20|2000.00|+|MEDICAO DE 2017|000000000000312|12345678000195|11|2017"_s,
               u"2018000000005|2018000000001|2018-01-10|1000.00|+|ALUGUEL DE JANEIRO|000000000000005|12345678909|1|2018"_s};
    // The annulment of part of liquidation 1 under its number; the carried-over
    // liquidation of March only.
    QTest::newRow("segundo bimestre")
        << "02"
        << QStringList{
               u"2017000000312|2018000000002|2018-03-10|1500.00|+|MEDICAO DE 2018|000000000000312|12345678000195|3|2018"_s,
               u"2018000000040|2018000000001|2018-03-20|400.00|+|MEDICAO 1|000000000000040|12345678000195|3|2018"_s,
               u"2018000000040|2018000000001|2018-03-28|50.00|-|GLOSA DA MEDICAO 1|000000000000040|12345678000195|3|2018"_s,
               u"2018000000040|2018000000002|2018-03-25|300.00|+|MEDICAO 2|000000000000040|12345678000195|3|2018"_s,
               u"2018000000060|2018000000001|2018-04-06|200.00|+|PASSAGEM|000000000000060||4|2018"_s,
               u"2018000000063|2018000000001|2018-04-09|70.00|+||000000000000063|12345678909|4|2018"_s};
    QTest::newRow("terceiro bimestre") << "03" << QStringList();
}

void TstDespesa::liquidacao() {
    QFETCH(QString, bim);
    QFETCH(QStringList, registros);
    registros.sort();
    Ambiente a(bim);
    QCOMPARE(a.gerar(geradores::Liquidacao(), {u"numeroEmpenho"_s, u"numeroLiquidacao"_s, u"data"_s,
                                               u"valor"_s, u"sinal"_s, u"historico"_s, u"numeroProcesso"_s,
                                               u"idCredor"_s, u"referenciaMes"_s, u"referenciaAno"_s}),
             registros);
    const Cds& cds = a.acp.conjunto(u"Liquidacao"_s);
    QCOMPARE(cds.quantidade(), registros.size());
    if (!registros.isEmpty())
        QCOMPARE(LinhaCds(cds, 0).texto(u"codigoOperacao"), u"000"_s);
}

// Two invoices of liquidation 1 (a third of value zero gives nothing), a receipt, a ticket
// and a payroll; the annulment gives no document.
void TstDespesa::comprovantes() {
    Ambiente a(u"02"_s);
    QCOMPARE(a.gerar(geradores::ComprovanteLiquidacao(),
                     {u"numeroEmpenho"_s, u"numeroLiquidacao"_s, u"tipoDocumento"_s, u"numeroDocumento"_s,
                      u"sinal"_s, u"valor"_s, u"dataDocumento"_s, u"descricao"_s, u"autorizacaoNotaFiscal"_s,
                      u"modeloNotaFiscal"_s}),
             (QStringList{u"2018000000040|2018000000001|1|1532|+|250.00|2018-03-20|MEDICAO 1|3518-0412|1"_s,
                          u"2018000000040|2018000000001|1|1533|+|150.00|2018-03-20|MEDICAO 1||"_s,
                          u"2018000000040|2018000000002|2|40.2|+|300.00|2018-03-25|MEDICAO 2||"_s,
                          u"2018000000060|2018000000001|5|BIL-778|+|180.00|2018-04-06|PASSAGEM||"_s,
                          u"2018000000063|2018000000001|4|63.1|+|70.00|2018-04-09|||"_s}));
    QCOMPARE(
        a.problemas(),
        (QStringList{
            u"Indicativo: Autorização da Nota Fiscal não pode ser vazio (Empenho: 40 - Liq: 1) / Altere a "
            u"liquidação e informe a Autorização na tela de Nota Fiscal!!!"_s,
            u"Indicativo: Número de Série da Nota Fiscal não pode ser vazio (Empenho: 40 - Liq: 1) / "
            u"Altere a liquidação e informe o Número de Série na tela de Nota Fiscal!!!"_s}));
    a.g.CdsGerando.ultimo();
    QCOMPARE(a.g.CdsGerando.inteiro(u"STATUS"), 4);
    QCOMPARE(a.g.CdsGerando.inteiro(u"REGISTROS"), 5);
}

// ---------------------------------------------------------------------------------------

// One order paying two liquidations of commitment 40 (the withheld parts included), the
// reversal of one of them, a bordereau whose paid part carries the audit court's
// liquidation number 9, a reinforcement's part without liquidation, and the carried-over
// commitment paid and reversed.
void TstDespesa::pagamentos() {
    Ambiente a(u"02"_s);
    QCOMPARE(a.gerar(geradores::Pagamento(), kCamposPagamento),
             (QStringList{u"2017000000312|2018000000050|2018000000002|2018-03-12|1500.00|+"_s,
                          u"2017000000312|2018000000050|2018000000002|2018-03-14|1500.00|-"_s,
                          u"2018000000040|2018000000045|2018000000001|2018-04-10|350.00|+"_s,
                          u"2018000000040|2018000000045|2018000000002|2018-04-10|300.00|+"_s,
                          u"2018000000040|2018000000045|2018000000002|2018-04-20|285.00|-"_s,
                          u"2018000000057|2018000000048|000000000|2018-04-22|100.00|+"_s,
                          u"2018000000060|2018000000047|2018000000009|2018-04-08|200.00|+"_s,
                          u"2018000000063|2018000000049|2018000000001|2018-04-09|70.00|+"_s}));
    const QStringList resto = a.gerar(geradores::Pagamento(), {u"numeroPagamento"_s, u"historico"_s,
                                                               u"codigoOperacao"_s, u"numeroProcesso"_s});
    QVERIFY(resto.contains(u"2018000000045|MEDICOES 1 E 2|000|000000000000040"_s));

    // A blank audit-court number counts as none; one that is not a number stops the file.
    Ambiente b(u"02"_s, u"UPDATE DESSUB SET NUMLIQ_TCE = '' WHERE PKEMP = 103; COMMIT;"_s);
    QVERIFY(b.gerar(geradores::Pagamento(), kCamposPagamento)
                .contains(u"2018000000060|2018000000047|2018000000001|2018-04-08|200.00|+"_s));
    // The message names the commitment and the part that carries the number, in the payment
    // and in its financial record.
    Ambiente c(u"02"_s, u"UPDATE DESSUB SET NUMLIQ_TCE = '9A' WHERE PKEMP = 103; COMMIT;"_s);
    for (const Definicao* d : {&geradores::Pagamento(), &geradores::PagamentoFinanceiro()}) {
        try {
            c.g.executar(*d);
            QFAIL(qPrintable(u"esperava erro de conversão em "_s + d->arquivo));
        } catch (const ErroConversao& e) {
            QCOMPARE(e.mensagem(),
                     u"'9A' não é um número inteiro válido (liquidação paga pelo empenho 60, parcela 2)"_s);
        }
    }
    // Parts 4 and 5 of commitment 40 with the same number: order 45 pays them in one record,
    // which names both; the reversal of part 5 names its own.
    Ambiente d(u"02"_s,
               u"UPDATE DESSUB SET NUMLIQ_TCE = '9A' WHERE PKEMP = 100 AND NUMSUB IN (4, 5); COMMIT;"_s);
    try {
        d.g.executar(geradores::Pagamento());
        QFAIL("esperava erro de conversão");
    } catch (const ErroConversao& e) {
        QCOMPARE(e.mensagem(),
                 u"'9A' não é um número inteiro válido (liquidação paga pelo empenho 40, parcelas 4 e 5)\r"
                 u"'9A' não é um número inteiro válido (liquidação paga pelo empenho 40, parcela 5)"_s);
    }
}

// Payment 45 and its reversal 46 are both linked to sub-record 5 of commitment 40: the
// reversed order is 45, never 46. Read as one row, the link makes Firebird refuse the
// whole statement.
void TstDespesa::estornoLigadoAoMesmoSubempenho() {
    Ambiente a(u"02"_s);
    QCOMPARE(a.gerar(geradores::Pagamento(), kCamposPagamento).filter(u"|-"_s).filter(u"2018000000040"_s),
             QStringList{u"2018000000040|2018000000045|2018000000002|2018-04-20|285.00|-"_s});
    try {
        a.dm.consultar(
            u"SELECT (SELECT O.ORDPGSEQ FROM SUBORD S INNER JOIN ORDPAG O ON O.ORDPG = S.ORDPG WHERE S.PKEMP "
            u"= "
            u"D.PKEMP AND S.NUMSUB = B.NUMSUB) AS NUMPAGAMENTO FROM RATEIO_PAGAMENTO A LEFT JOIN DESSUB B ON "
            u"B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMSUB INNER JOIN DESPES D ON D.PKEMP = A.PKEMP WHERE "
            u"A.VALOR < 0"_s);
        QFAIL("esperava a recusa do banco");
    } catch (const ErroBanco& e) {
        QVERIFY2(e.mensagem().contains(u"multiple rows in singleton select"_s), qPrintable(e.mensagem()));
    }

    // Paid again after the reversal: a second reversal undoes the new payment.
    Ambiente b(
        u"02"_s,
        u"INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG) VALUES (461, 52, 1, 'S', '25.04.2018');"
        u"INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG) VALUES (462, 53, 1, 'S', '28.04.2018');"
        u"INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (461, 100, 5);"
        u"INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (462, 100, 5);"
        u"INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, ORDPGSEQ, EMPRESA, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR, "
        u"CONTA, CHEQN) VALUES (20, 461, 52, 1, 100, 40, 5, '25.04.2018', 285, '1001', '000130');"
        u"INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, ORDPGSEQ, EMPRESA, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR, "
        u"CONTA, CHEQN) VALUES (21, 462, 53, 1, 100, 40, 5, '28.04.2018', -285, '1001', '000130');"
        u"COMMIT;"_s);
    QCOMPARE(b.gerar(geradores::Pagamento(), kCamposPagamento).filter(u"2018000000040"_s).filter(u"|-"_s),
             (QStringList{u"2018000000040|2018000000045|2018000000002|2018-04-20|285.00|-"_s,
                          u"2018000000040|2018000000052|2018000000002|2018-04-28|285.00|-"_s}));

    // The return of an advance ("DA") names the order that paid the advance.
    Ambiente c(
        u"02"_s,
        u"UPDATE DESPES SET TPEM = 'AD' WHERE PKEMP = 100;"
        u"UPDATE DESPES SET TPEM = 'DA' WHERE PKEMP = 102;"
        u"INSERT INTO DESSUB (PKEMP, NUMSUB, TIPO_SUB, DATAE, VADEM) VALUES (102, 1, 'P', '20.04.2018', "
        u"-150);"
        u"INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG) VALUES (463, 54, 1, 'S', '30.04.2018');"
        u"INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (463, 102, 1);"
        u"INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, ORDPGSEQ, EMPRESA, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR, "
        u"CONTA, CHEQN) VALUES (22, 463, 54, 1, 102, 58, 1, '30.04.2018', -150, '1001', '000131');"
        u"COMMIT;"_s);
    QCOMPARE(c.gerar(geradores::Pagamento(), kCamposPagamento).filter(u"2018000000058"_s),
             QStringList{u"2018000000058|2018000000045|000000000|2018-04-30|150.00|-"_s});
}

// Liquidation 1 of commitment 40 was annulled in part: its payment of 350.00 counts once.
// Joined on every liquidation movement of that number, it would count twice.
void TstDespesa::pagamentoDeLiquidacaoAnuladaEmParte() {
    Ambiente a(u"02"_s);
    const QString som = geradores::execucao::comandoPagamento(a.g.ctx);
    const QString literal = trocar(som, kUmaLiquidacao, u"VIEWLIQ"_s);
    const QStringList colunas = {u"NUMEMPENHO"_s, u"NUMPAGAMENTO"_s, u"NUMLIQUIDACAO"_s, u"SINAL"_s,
                                 u"VALOR"_s};
    QVERIFY(a.linhas(som, colunas).contains(u"40|45|1|+|350"_s));
    QVERIFY(a.linhas(literal, colunas).contains(u"40|45|1|+|700"_s));
}

// Two shapes of the liquidation view over one fixture: ours lists an annulment under the
// number of the liquidation it annuls, another lists every movement under its own number.
// On both a payment counts once and keeps its liquidation's year, also the reversal paid on
// the negative sub-record of a return of advance ("DA"), a row of its own in either. Taking
// only positive rows, that reversal lost its year on both.
void TstDespesa::pagamentoNasDuasFormasDaVisao() {
    const QString devolucao =
        u"UPDATE DESPES SET TPEM = 'AD' WHERE PKEMP = 100;"
        u"UPDATE DESPES SET TPEM = 'DA' WHERE PKEMP = 102;"
        u"INSERT INTO DESSUB (PKEMP, NUMSUB, TIPO_SUB, DATAE, VADEM, PRODU) VALUES (102, 1, 'L', "
        u"'20.04.2018', -150, 'DEVOLUÇÃO');"
        u"INSERT INTO DESSUB (PKEMP, NUMSUB, TIPO_SUB, DATAE, VADEM, NUMLIQ) VALUES (102, 2, 'P', "
        u"'20.04.2018', -150, 1);"
        u"INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG) VALUES (463, 54, 1, 'S', '30.04.2018');"
        u"INSERT INTO SUBORD (ORDPG, PKEMP, NUMSUB) VALUES (463, 102, 2);"
        u"INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, ORDPGSEQ, EMPRESA, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR, "
        u"CONTA, CHEQN) VALUES (22, 463, 54, 1, 102, 58, 2, '30.04.2018', -150, '1001', '000131');"
        u"COMMIT;"_s;
    const QString movimentosProprios =
        u"RECREATE VIEW VIEWLIQ (PKEMP, NUMSUB, DATAE, VADEM, PRODU, DOC) AS SELECT S.PKEMP, S.NUMSUB, "
        u"S.DATAE, S.VADEM, S.PRODU, S.DOC FROM DESSUB S WHERE S.TIPO_SUB = 'L';"_s;
    Ambiente nossa(u"02"_s, devolucao);
    Ambiente outra(u"02"_s, movimentosProprios + devolucao);
    // The other view really lists the annulment of liquidation 1 under its own number 3.
    QCOMPARE(
        outra.linhas(u"SELECT NUMSUB, VADEM FROM VIEWLIQ WHERE PKEMP = 100"_s, {u"NUMSUB"_s, u"VADEM"_s}),
        (QStringList{u"1|400"_s, u"2|300"_s, u"3|-50"_s}));
    const QStringList pagamentos = {u"2017000000312|2018000000050|2018000000002|2018-03-12|1500.00|+"_s,
                                    u"2017000000312|2018000000050|2018000000002|2018-03-14|1500.00|-"_s,
                                    u"2018000000040|2018000000045|2018000000001|2018-04-10|350.00|+"_s,
                                    u"2018000000040|2018000000045|2018000000002|2018-04-10|300.00|+"_s,
                                    u"2018000000040|2018000000045|2018000000002|2018-04-20|285.00|-"_s,
                                    u"2018000000057|2018000000048|000000000|2018-04-22|100.00|+"_s,
                                    u"2018000000058|2018000000045|2018000000001|2018-04-30|150.00|-"_s,
                                    u"2018000000060|2018000000047|2018000000009|2018-04-08|200.00|+"_s,
                                    u"2018000000063|2018000000049|2018000000001|2018-04-09|70.00|+"_s};
    QCOMPARE(nossa.gerar(geradores::Pagamento(), kCamposPagamento), pagamentos);
    QCOMPARE(outra.gerar(geradores::Pagamento(), kCamposPagamento), pagamentos);
    // The documents take positive movements only and the financial side one liquidation per
    // commitment: alike on both.
    QCOMPARE(outra.gerar(geradores::ComprovanteLiquidacao(), {u"numeroLiquidacao"_s, u"valor"_s}),
             nossa.gerar(geradores::ComprovanteLiquidacao(), {u"numeroLiquidacao"_s, u"valor"_s}));
    QCOMPARE(outra.gerar(geradores::PagamentoFinanceiro(), kCamposFinanceiro),
             nossa.gerar(geradores::PagamentoFinanceiro(), kCamposFinanceiro));
}

// A payment of a carried-over commitment is a payment: "+", its amount and its own order.
// Taken as written, every movement of those sheets came out as a reversal, and a payment
// with a negative amount.
void TstDespesa::restosPagos() {
    Ambiente a(u"02"_s);
    const QStringList r = a.gerar(geradores::Pagamento(), kCamposPagamento).filter(u"2017000000312"_s);
    QCOMPARE(r, (QStringList{u"2017000000312|2018000000050|2018000000002|2018-03-12|1500.00|+"_s,
                             u"2017000000312|2018000000050|2018000000002|2018-03-14|1500.00|-"_s}));
    const Consulta literal = a.dm.consultar(u"SELECT '-' AS SINAL, SUM(A.VALOR) *-1 AS VALOR FROM "
                                            u"RATEIO_PAGAMENTO A INNER JOIN DESPES D ON D.PKEMP = "
                                            u"A.PKEMP INNER JOIN DESDIS F ON F.FICHA = D.FICHA WHERE "
                                            u"(F.EXTRA = 'S') AND (A.VALOR <> 0) AND (F.FICHA "
                                            u"BETWEEN 8000 AND 9000) AND A.ORDPG = 500"_s);
    QCOMPARE(Ret(u"V", literal.texto(u"VALOR"), 2), u"-1500.00"_s);
}

// ---------------------------------------------------------------------------------------

void TstDespesa::depositos_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QStringList>("registros");
    const QString janeiro =
        u"2018000000005|2018000000010|0000000000001|21881010200000000|2018-01-05|110.00|+"_s;
    const QString abril1 =
        u"2018000000040|2018000000045|0000000000001|21881010100000000|2018-02-15|20.00|+"_s;
    const QString abril2 =
        u"2018000000040|2018000000045|0000000000002|21881010100000000|2018-02-15|15.00|+"_s;
    const QString maio = u"2018000000005|2018000000060|0000000000001|21881010100000000|2018-01-05|20.00|+"_s;
    QTest::newRow("primeiro bimestre") << "01" << QStringList{janeiro};
    QTest::newRow("segundo bimestre, de janeiro a abril") << "02" << QStringList{janeiro, abril1, abril2};
    QTest::newRow("terceiro bimestre, de janeiro a junho")
        << "03" << QStringList{janeiro, abril1, abril2, maio};
}

void TstDespesa::depositos() {
    QFETCH(QString, bim);
    QFETCH(QStringList, registros);
    registros.sort();
    Ambiente a(bim);
    QCOMPARE(a.gerar(geradores::DepositoPagamento(), kCamposDeposito), registros);
    const QStringList resto = a.gerar(geradores::DepositoPagamento(), {u"idRecursoVinculado"_s, u"tipo"_s});
    for (const QString& r : resto)
        QCOMPARE(r, u"001000000|02"_s);

    // Sub-record 5 is linked to payment 45 and to its reversal 46: its withholding of 15.00
    // was deposited once. Joined on every linked order, it comes twice.
    if (bim == u"02"_s) {
        const QString som = geradores::execucao::comandoDepositos(a.g.ctx);
        const qsizetype de = som.indexOf(u" AND B.ORDPG = "_s);
        const qsizetype ate = som.indexOf(u" GROUP BY "_s);
        QVERIFY(de > 0 && ate > de);
        const QString literal = som.left(de) + som.mid(ate);
        const QStringList colunas = {u"NUMEMPENHO"_s, u"NUMPAGAMENTO"_s, u"VALOR"_s};
        QCOMPARE(a.linhas(som, colunas).filter(u"|15"_s), QStringList{u"40|45|15"_s});
        QCOMPARE(a.linhas(literal, colunas).filter(u"|15"_s), (QStringList{u"40|45|15"_s, u"40|46|15"_s}));
    }
}

// ---------------------------------------------------------------------------------------

// Cheques (one without number), a bordereau without cheque text, an empty bordereau number
// from the cash account, the withheld parts left out, a sheet without resource code left
// out; the reinforcement's part names its parent's liquidation once.
void TstDespesa::financeiro() {
    Ambiente a(u"02"_s);
    QCOMPARE(
        a.gerar(geradores::PagamentoFinanceiro(), kCamposFinanceiro),
        (QStringList{u"2018000000040|2018000000045|0000000000001|11111190100000000|+|330.00|2|000123|01"_s,
                     u"2018000000040|2018000000045|0000000000002|11111190100000000|+|285.00|2|000123|01"_s,
                     u"2018000000040|2018000000046|0000000000002|11111190100000000|-|285.00|2|1|01"_s,
                     u"2018000000057|2018000000048|0000000000001|11111010000000000|+|100.00|1|1|01"_s,
                     u"2018000000060|2018000000047|0000000000009|11111190100000000|+|200.00|1|B-12|02"_s}));
    QVERIFY(a.gerar(geradores::PagamentoFinanceiro(), {u"idRecursoVinculado"_s, u"data"_s})
                .contains(u"001000000|2018-04-10"_s)); // the reinforcement's own date

    const QString som = geradores::execucao::comandoFinanceiro(a.g.ctx);
    const QStringList colunas = {u"NUMEMPENHO"_s, u"NUMPAGAMENTO"_s, u"NUMLIQUIDACAO"_s, u"VALOR"_s};
    // Taken as written, "not like DESCON" also drops the bordereau whose cheque text is null.
    const QString semNulo =
        trocar(som, u"(A.CHEQN IS NULL OR A.CHEQN NOT LIKE 'DESCON%')"_s, u"A.CHEQN NOT LIKE 'DESCON%'"_s);
    QVERIFY(a.linhas(som, colunas).contains(u"60|47|9|200"_s));
    QVERIFY(!a.linhas(semNulo, colunas).join(u' ').contains(u"60|47"_s));
    // Joined on every liquidation of the parent, the reinforcement's 100.00 becomes 300.00.
    const QString todas =
        trocar(som, u"(SELECT L.PKEMP, MIN(L.NUMSUB) AS NUMSUB FROM VIEWLIQ L GROUP BY L.PKEMP) H"_s,
               u"VIEWLIQ H"_s);
    QCOMPARE(a.linhas(som, colunas).filter(u"57|48"_s), QStringList{u"57|48|1|100"_s});
    QCOMPARE(a.linhas(todas, colunas).filter(u"57|48"_s), (QStringList{u"57|48|1|200"_s, u"57|48|2|100"_s}));
}

// ---------------------------------------------------------------------------------------

void TstDespesa::cronograma() {
    QStringList linhas;
    for (const Etapa& e : geradores::cronograma())
        if (e.ordem >= 28 && e.ordem <= 33)
            linhas << QString::number(e.ordem) + u' ' + e.gerador() + u' ' + e.arquivo() + u' ' +
                          e.referencias.join(u',') + u' ' + QString::number(e.ordemFechamento);
    linhas.sort();
    const QString bimestres = u"01,02,03,04,05,06"_s;
    QCOMPARE(linhas,
             (QStringList{u"28 Empenhos Empenho.xml "_s + bimestres + u" -1"_s,
                          u"29 Liquidacao Liquidacao.xml "_s + bimestres + u" -1"_s,
                          u"30 ComprovanteLiquidacao ComprovanteLiquidacao.xml "_s + bimestres + u" -1"_s,
                          u"31 Pagamento Pagamento.xml "_s + bimestres + u" -1"_s,
                          u"32 DepositoPagamento DepositoPagamento.xml "_s + bimestres + u" -1"_s,
                          u"33 PagamentoFinanceiro PagamentoFinanceiro.xml "_s + bimestres + u" -1"_s}));
}

namespace {

// A whole run of the second bimester over the fixture, which passes every pre-check.
struct Remessa : teste::AmbienteGeracao {
    explicit Remessa(const QString& sqlExtra)
        : AmbienteGeracao(teste::fixture(u"registros.sql"_s) + teste::fixture(u"execucao.sql"_s) +
                          teste::fixture(u"despesa.sql"_s) + sqlExtra) {}

    TdmGerador::Desfecho gerar() { return g.Gerar(pedido(u"02"_s)); }
    QByteArray ler(const QString& arquivo) const {
        QFile f(g.ctx.PathXML + arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

// The run of the second bimester writes the six files, composing the numbers by the
// installation's setting.
void TstDespesa::remessaDoBimestre() {
    Remessa r(u"UPDATE CADCLI SET ZENTA_NEMPG_ENVIO = 'M'; COMMIT;"_s);
    QCOMPARE(r.gerar(), TdmGerador::Desfecho::Gerado);
    QHash<QString, qint64> registros;
    QHash<QString, qint64> situacao;
    for (r.g.CdsGerando.primeiro(); !r.g.CdsGerando.fim(); r.g.CdsGerando.proximo()) {
        registros.insert(r.g.CdsGerando.texto(u"ARQUIVO"), r.g.CdsGerando.inteiro(u"REGISTROS"));
        situacao.insert(r.g.CdsGerando.texto(u"ARQUIVO"), r.g.CdsGerando.inteiro(u"STATUS"));
    }
    // Registry names are cut to 20 characters.
    QCOMPARE(registros.value(u"Empenho.xml"_s), 5);
    QCOMPARE(registros.value(u"Liquidacao.xml"_s), 6);
    QCOMPARE(registros.value(u"ComprovanteLiquidaca"_s), 5);
    QCOMPARE(situacao.value(u"ComprovanteLiquidaca"_s), 4);
    QCOMPARE(registros.value(u"Pagamento.xml"_s), 8);
    QCOMPARE(registros.value(u"DepositoPagamento.xm"_s), 3);
    QCOMPARE(registros.value(u"PagamentoFinanceiro."_s), 5);
    QVERIFY(r.ler(u"Empenho.xml"_s).contains("<Empenho>\r\n<idOrgao>01</idOrgao>\r\n"));
    QVERIFY(r.ler(u"Empenho.xml"_s).contains("<numeroEmpenho>2018020000040</numeroEmpenho>\r\n"));
    QVERIFY(r.ler(u"Pagamento.xml"_s).contains("<numeroEmpenho>2018020000040</numeroEmpenho>\r\n"));
    QVERIFY(r.ler(u"PagamentoFinanceiro.xml"_s).contains("<tipoPagamento>02</tipoPagamento>\r\n"));
}

void TstDespesa::numeroInvalidoParaARun_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("invalidos"); // the lines of the message, sorted
    QTest::addColumn<QString>("interrompido");  // the file being written when the run ended
    QTest::addColumn<QString>("escrito");       // a file finished before
    QTest::newRow("contrato com letras")
        << "UPDATE DESPES SET CONTRATO = '12A/2018' WHERE PKEMP = 101;"
        << QStringList{u"'12A/2018' não é um número inteiro válido (número do contrato do empenho 57)"_s}
        << "Empenho.xml"
        << "Orgao.xml";
    // Part 5 of commitment 40, paid and reversed, is named once.
    QTest::newRow("liquidacoes do tribunal com letras")
        << "UPDATE DESSUB SET NUMLIQ_TCE = '9A' WHERE (PKEMP = 103 AND NUMSUB = 2) OR (PKEMP = 100 AND "
           "NUMSUB = 5);"
        << QStringList{u"'9A' não é um número inteiro válido (liquidação paga pelo empenho 40, parcela 5)"_s,
                       u"'9A' não é um número inteiro válido (liquidação paga pelo empenho 60, parcela 2)"_s}
        << "Pagamento.xml"
        << "Liquidacao.xml";
}

// A number with letters ends the run with one conversion message that names every such
// value; the files finished before stay whole and the file being written is not.
void TstDespesa::numeroInvalidoParaARun() {
    QFETCH(QString, sql);
    QFETCH(QStringList, invalidos);
    QFETCH(QString, interrompido);
    QFETCH(QString, escrito);
    Remessa r(sql + u" COMMIT;"_s);
    try {
        r.gerar();
        QFAIL("esperava erro de conversão");
    } catch (const ErroConversao& e) {
        const Mensagens m = AppException(e, Suporte{});
        QCOMPARE(m.size(), 1);
        const QString inicio =
            u"Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa "
            u"permitida! O seguinte Erro Ocorreu:"_s;
        QVERIFY2(m.first().texto.startsWith(inicio), qPrintable(m.first().texto));
        QStringList linhas = m.first().texto.mid(inicio.size()).split(u'\r');
        linhas.sort();
        QCOMPARE(linhas, invalidos);
    }
    QVERIFY(!QFileInfo::exists(r.g.ctx.PathXML + interrompido));
    QVERIFY(QFileInfo::exists(r.g.ctx.PathXML + escrito));
    int inteiros = 0;
    for (QDirIterator it(r.g.ctx.PathXML, QDir::Files); it.hasNext();) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll().endsWith("</Sicap>\r\n"), qPrintable(f.fileName()));
        ++inteiros;
    }
    QVERIFY(inteiros >= 6); // the registers at least
}

QTEST_GUILESS_MAIN(TstDespesa)
#include "tst_despesa.moc"
