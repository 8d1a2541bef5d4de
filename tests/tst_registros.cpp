/*
 * Tests the register generators (remittance info, organ, unit, function, subfunction, program,
 * project/activity) against the registers fixture. Each test builds an Ambiente prepared for a
 * bimester and an entity, runs one generator definition through it and compares the sorted records
 * with expected "value|..." lines. It then checks the logged problems, the log's correction text
 * or the last generating record's counters. The last test writes seven files to the output folder
 * and compares each, byte for byte, with a golden folder, or rewrites that folder when
 * DUDUV_ATUALIZAR_GOLDEN is set.
 */
#include "engine/gerador.h"
#include "generators/registros.h"
#include "suporte/geracao.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// The registers fixture, prepared as a run of the reference for the entity.
struct Ambiente : teste::AmbienteGeracao {
    // The entity comes as text and goes to preparar through toLongLong, so a non-numeric code
    // turns into 0. Rows in this file use "0" where every entity's records are expected.
    explicit Ambiente(const QString& bim, const QString& entidade = u"1"_s)
        : AmbienteGeracao(teste::fixture(u"registros.sql"_s)) {
        preparar(bim, entidade.toLongLong());
    }

    // Generates the file; its records, one "value|..." line each, sorted.
    QStringList gerar(const Definicao& definicao) {
        // Records are sorted, so the checks do not depend on the order the generator writes in.
        // Every expected list must therefore be given in sorted order as well.
        QStringList linhas = registros(AmbienteGeracao::gerar(definicao));
        linhas.sort();
        return linhas;
    }
};

} // namespace

class TstRegistros : public QObject {
    Q_OBJECT

private slots:
    void infoRemessa_data();
    void infoRemessa();
    void orgao();
    void unidade_data();
    void unidade();
    void funcaoSubfuncao();
    void programa();
    void projAtiv_data();
    void projAtiv();
    void arquivosDoTerceiroBimestre();
};

void TstRegistros::infoRemessa_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QString>("entidade");
    QTest::addColumn<QString>("registro");
    QTest::addColumn<QStringList>("problemas");
    const QStringList nenhum;
    const QStringList semCnpj = {u"Impeditivo: O Campo CNPJ não foi encontrado!, Inválido!!!"_s};
    // Each expected record is the CNPJ, the bimester as a number, the year, the period's first and
    // last dates and two further fields. The period follows the bimester: "03" spans May to June,
    // "00" is a single day in January and "07" spans the whole year.
    QTest::newRow("terceiro bimestre")
        << "03"
        << "1"
        << "01234567000189|3|2018|2018-05-01|2018-06-30|2018-07-10|05" << nenhum;
    QTest::newRow("orcamento") << "00"
                               << "2"
                               << "98765432000110|0|2018|2018-01-01|2018-01-01|2018-07-10|05" << nenhum;
    QTest::newRow("primeiro bimestre")
        << "01"
        << "1"
        << "01234567000189|1|2018|2018-01-01|2018-02-28|2018-07-10|05" << nenhum;
    QTest::newRow("setima remessa") << "07"
                                    << "1"
                                    << "01234567000189|7|2018|2018-01-01|2018-12-31|2018-07-10|05" << nenhum;
    // An entity with no CNPJ, or one missing from the fixture, still writes its record with "0" in
    // place of the CNPJ and logs the Impeditivo message.
    QTest::newRow("entidade sem cnpj") << "03"
                                       << "3"
                                       << "0|3|2018|2018-05-01|2018-06-30|2018-07-10|05" << semCnpj;
    QTest::newRow("entidade inexistente") << "03"
                                          << "9"
                                          << "0|3|2018|2018-05-01|2018-06-30|2018-07-10|05" << semCnpj;
}

void TstRegistros::infoRemessa() {
    QFETCH(QString, bim);
    QFETCH(QString, entidade);
    QFETCH(QString, registro);
    QFETCH(QStringList, problemas);
    Ambiente a(bim, entidade);
    QCOMPARE(a.gerar(geradores::InfoRemessa()), QStringList{registro});
    QCOMPARE(a.problemas(), problemas);
    a.g.CdsGerando.ultimo();
    // The file always holds one record. STATUS is 1 when the run has no problems and 0 when the
    // CNPJ problem was logged.
    QCOMPARE(a.g.CdsGerando.inteiro(u"REGISTROS"), 1);
    QCOMPARE(a.g.CdsGerando.inteiro(u"STATUS"), problemas.isEmpty() ? 1 : 0);
}

void TstRegistros::orgao() {
    const QString todos =
        u"01|PREFEITURA MUNICIPAL DE SAO JOAO,02|INSTITUTO DE PREVIDENCIA,03|CAMARA MUNICIPAL"_s;
    // Organs depend on both remittance and entity. Bimester "03" of entity 1 gives only its own
    // organ, remittance "08" and a budget run for entity "0" give all three, and a budget run for
    // entity 2 gives only organ 02.
    QCOMPARE(Ambiente(u"03"_s).gerar(geradores::Orgao()),
             QStringList{u"01|PREFEITURA MUNICIPAL DE SAO JOAO"_s});
    QCOMPARE(Ambiente(u"08"_s, u"2"_s).gerar(geradores::Orgao()), todos.split(u','));
    QCOMPARE(Ambiente(u"00"_s, u"0"_s).gerar(geradores::Orgao()), todos.split(u','));
    QCOMPARE(Ambiente(u"00"_s, u"2"_s).gerar(geradores::Orgao()),
             QStringList{u"02|INSTITUTO DE PREVIDENCIA"_s});
}

void TstRegistros::unidade_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QString>("entidade");
    QTest::addColumn<QStringList>("registros");
    QTest::addColumn<int>("problemas");
    const QString gabinete = u"0201|01|GABINETE DO PREFEITO|12|01234567000189"_s;
    const QString obras = u"0202|01|SECRETARIA DE OBRAS E SERVICOS|00|01234567000189"_s;
    const QString camaraRestos = u"0101|01|CAMARA MUNICIPAL|01|01234567000189"_s;
    const QString instituto = u"0601|02|INSTITUTO|04|98765432000110"_s;
    // Every row that includes the obras record expects exactly one problem. Only the budget run of
    // entity 2 expects none.
    QTest::newRow("bimestre") << "03"
                              << "1" << QStringList{gabinete, obras} << 1;
    QTest::newRow("primeiro bimestre com restos") << "01"
                                                  << "1" << QStringList{camaraRestos, gabinete, obras} << 1;
    // mid(1) drops the chamber's record, so the eighth remittance expects gabinete, obras and
    // instituto.
    QTest::newRow("oitava todas") << "08"
                                  << "1" << QStringList{camaraRestos, gabinete, obras, instituto}.mid(1) << 1;
    QTest::newRow("orcamento com ppa") << "00"
                                       << "1" << QStringList{gabinete, obras} << 1;
    QTest::newRow("orcamento outra entidade") << "00"
                                              << "2" << QStringList{instituto} << 0;
}

void TstRegistros::unidade() {
    QFETCH(QString, bim);
    QFETCH(QString, entidade);
    QFETCH(QStringList, registros);
    QFETCH(int, problemas);
    Ambiente a(bim, entidade);
    QCOMPARE(a.gerar(geradores::Unidade()), registros);
    const QStringList p = a.problemas();
    QCOMPARE(p.size(), problemas);
    // The message text is checked only when a problem is expected. CdsLog.primeiro then positions
    // the log on its first entry, so its correction text can be read.
    if (problemas)
        QCOMPARE(p.first(),
                 u"Impeditivo: Identificador da Unidade Orçamentária 10202 deverá ser informado!!!"_s);
    if (problemas) {
        a.g.CdsLog.primeiro();
        QCOMPARE(a.g.CdsLog.texto(u"CORRECAO"),
                 u"Entre no Módulo DUD-UV, clique no botão \"Tipo Unid.Orçam.\" e efetue o acerto."_s);
    }
}

void TstRegistros::funcaoSubfuncao() {
    // Budget of every entity: function 04 is used by entities 1 and 2, so it comes twice.
    QCOMPARE(Ambiente(u"00"_s, u"0"_s).gerar(geradores::Funcao()),
             (QStringList{u"01|LEGISLATIVA"_s, u"04|ADMINISTRACAO"_s, u"04|ADMINISTRACAO"_s,
                          u"09|PREVIDENCIA SOCIAL"_s, u"15|URBANISMO"_s}));
    // Plan action 1 (included from 1 January) brings function 15 for entity 1.
    QCOMPARE(Ambiente(u"00"_s, u"1"_s).gerar(geradores::Funcao()),
             (QStringList{u"04|ADMINISTRACAO"_s, u"15|URBANISMO"_s}));
    // Bimesters: every sheet of the year, once, under the chosen entity (or none).
    const QStringList bimestre = {u"04|ADMINISTRACAO"_s, u"09|PREVIDENCIA SOCIAL"_s, u"15|URBANISMO"_s};
    QCOMPARE(Ambiente(u"03"_s, u"2"_s).gerar(geradores::Funcao()), bimestre);
    QCOMPARE(Ambiente(u"03"_s, u"0"_s).gerar(geradores::Funcao()), bimestre);
    QCOMPARE(Ambiente(u"03"_s, u"1"_s).gerar(geradores::SubFuncao()),
             (QStringList{u"122|ADMINISTRACAO GERAL"_s, u"272|PREVIDENCIA DO REGIME ESTATUTARIO"_s,
                          u"451|INFRA-ESTRUTURA URBANA"_s}));
    // An entity code that does not exist leaves the entity column null: nothing passes.
    QCOMPARE(Ambiente(u"03"_s, u"9"_s).gerar(geradores::Funcao()), QStringList());
}

void TstRegistros::programa() {
    Ambiente a(u"03"_s);
    QCOMPARE(a.gerar(geradores::Programa()),
             (QStringList{u"0002|GESTAO|Manter a maquina|"_s, u"0009|PREVIDENCIA||Servidores"_s,
                          u"0030|CIDADE|Urbanizar|Municipes"_s}));
    // Programs with an empty target public (0002) or an empty objective (0009) are still written
    // with that field blank. Each one adds an Indicativo problem, in program order.
    QCOMPARE(a.problemas(), (QStringList{u"Indicativo: Público Alvo do Programa 0002 vazio!!!"_s,
                                         u"Indicativo: Objetivo do Programa 0009 vazio!!!"_s}));
    a.g.CdsLog.primeiro();
    QCOMPARE(a.g.CdsLog.texto(u"CORRECAO"),
             u"Entre no Módulo PPA/LDO, clique no Menu Tabelas Auxiliares > 05 - Programas."_s);
    a.g.CdsGerando.ultimo();
    // The last generating record's status is expected to be 4 when only these problems are logged.
    QCOMPARE(a.g.CdsGerando.inteiro(u"STATUS"), 4);
}

void TstRegistros::projAtiv_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QString>("entidade");
    QTest::addColumn<QStringList>("registros");
    const QString gabinete = u"2002|02|MANUTENCAO DO GABINETE"_s;
    const QString pavimentacao = u"1030|02|PAVIMENTACAO"_s;
    const QString camaraRestos = u"2001|02|MANUTENCAO DA CAMARA"_s;
    const QString aposentadorias = u"2009|01|APOSENTADORIAS"_s;
    QTest::newRow("bimestre com restos") << "03"
                                         << "1" << QStringList{pavimentacao, camaraRestos, gabinete};
    // Entity 2 in bimester "03" gives only the aposentadorias action. In remittance "08" the same
    // entity gets all four actions.
    QTest::newRow("tipo 8") << "03"
                            << "2" << QStringList{aposentadorias};
    QTest::newRow("oitava sem filtro")
        << "08"
        << "2" << QStringList{pavimentacao, camaraRestos, gabinete, aposentadorias};
    QTest::newRow("orcamento") << "00"
                               << "1" << QStringList{pavimentacao, gabinete};
}

void TstRegistros::projAtiv() {
    QFETCH(QString, bim);
    QFETCH(QString, entidade);
    QFETCH(QStringList, registros);
    // The expected list is sorted here to match the order gerar returns.
    registros.sort();
    QCOMPARE(Ambiente(bim, entidade).gerar(geradores::ProjAtiv()), registros);
}

// The seven files of a bimester remittance, byte for byte.
void TstRegistros::arquivosDoTerceiroBimestre() {
    Ambiente a(u"03"_s);
    // executar is called directly instead of Ambiente::gerar, because only the files written to
    // PathXML are checked below, not their records.
    for (const Definicao* definicao :
         {&geradores::Orgao(), &geradores::Unidade(), &geradores::Funcao(), &geradores::SubFuncao(),
          &geradores::Programa(), &geradores::ProjAtiv(), &geradores::InfoRemessa()})
        a.g.executar(*definicao);
    const QString golden = QStringLiteral(DUDUV_PASTA_TESTES) + u"/golden/registros_03/"_s;
    const bool atualizar = qEnvironmentVariableIsSet("DUDUV_ATUALIZAR_GOLDEN");
    // Files are listed by name. Exactly seven must exist, so a definition that writes no file, or
    // an extra file, fails here before any comparison.
    const QStringList arquivos = QDir(a.g.ctx.PathXML).entryList(QDir::Files, QDir::Name);
    QCOMPARE(arquivos.size(), 7);
    for (const QString& arquivo : arquivos) {
        QFile gerado(a.g.ctx.PathXML + arquivo);
        QVERIFY(gerado.open(QIODevice::ReadOnly));
        const QByteArray bytes = gerado.readAll();
        // In update mode each generated file overwrites its golden copy and the comparison is
        // skipped, so the test passes without checking anything.
        if (atualizar) {
            QDir().mkpath(golden);
            QFile f(golden + arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            continue;
        }
        QFile esperado(golden + arquivo);
        // A missing golden file fails with that file's name in the message.
        QVERIFY2(esperado.open(QIODevice::ReadOnly), qPrintable(arquivo));
        QCOMPARE(bytes, esperado.readAll());
    }
}

QTEST_GUILESS_MAIN(TstRegistros)
#include "tst_registros.moc"
