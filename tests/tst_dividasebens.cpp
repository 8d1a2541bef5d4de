/*
 * Tests the generators for consolidated debt, Precatorio and fixed assets against SQL fixtures.
 * Each data-driven test builds an `Ambiente` over basico.sql plus dividas.sql or bens.sql,
 * prepares a bimester reference for an entity, runs one generator `Definicao` and compares its
 * records as pipe-joined, sorted lines. Other tests cover a full run whose database procedure is
 * dropped, cancellation through the event hook, and the impeditive problems of units lacking organ
 * or entity. The last test pins the schedule entries of the three generators.
 */
#include "db/traducao.h"
#include "engine/gerador.h"
#include "generators/bens.h"
#include "generators/cronograma.h"
#include "generators/dividas.h"
#include "suporte/geracao.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// A fixture over basico.sql, as a run of the reference for the entity prepares it.
struct Ambiente : teste::AmbienteGeracao {
    // basico.sql comes first so the specific fixture can build on its rows; `sqlExtra` is appended
    // last. A fixed date is passed to the base environment.
    Ambiente(const QString& fixture, const QString& bim, qint64 entidade = 1, const QString& sqlExtra = {})
        : AmbienteGeracao(teste::fixture(u"basico.sql"_s) + teste::fixture(fixture) + sqlExtra, QDate(2019, 1, 10)) {
        // Runs the base preparation for the bimester and entity before the file type is set below.
        preparar(bim, entidade);
        // The file type is the second label `TdmGerador` gives for the same bimester code.
        g.ctx.Tipo_Arq = TdmGerador::segundoRotulo(bim);
    }

    // Runs the file; its records with the fields asked for (all when none), sorted.
    QStringList linhas(const Definicao& definicao, const QStringList& campos = {}) {
        // With an empty `campos` list, every field of each record is kept.
        QStringList r = registros(gerar(definicao), campos);
        // Sorting makes comparisons independent of the order in which the generator emits records.
        r.sort();
        return r;
    }
};

// Fixture names, combined with basico.sql by `Ambiente`.
const QString kDividas = u"dividas.sql"_s;
const QString kBens = u"bens.sql"_s;

} // namespace

class TstDividasEBens : public QObject {
    Q_OBJECT

private slots:
    void tipos_data();
    void tipos();
    void dividas_data();
    void dividas();
    void precatorios_data();
    void precatorios();
    void semProcedimentoParaARun();
    void cancelamento();
    void bens_data();
    void bens();
    void numeroDoEmpenho_data();
    void numeroDoEmpenho();
    void entidades_data();
    void entidades();
    void cronograma();
};

// ---------------------------------------------------------------------------------------
// Consolidated debt

void TstDividasEBens::tipos_data() {
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QString>("tipo");
    // Each pair is a document in the fixture and the type code its record must carry.
    const QList<std::pair<const char*, const char*>> tipos = {
        {"LEI 1", "01"}, {"LEI 2", "01"}, {"LEI 3", "01"}, {"LEI 4", "01"}, {"LEI 5", "04"}, {"LEI 6", "06"},
        {"LEI 7", "05"}, {"LEI 8", "07"}, {"LEI 9", "09"}, {"LEI 10", "10"}, {"LEI 11", "02"}};
    // Row names, matched to `tipos` by index; both lists hold 11 entries and must stay the same
    // length or `descricoes[i]` reads out of range.
    const QStringList descricoes = {u"5"_s,  u"20"_s, u"25"_s, u"27"_s, u"6"_s,        u"7"_s,
                                    u"8"_s,  u"19"_s, u"23"_s, u"outro"_s, u"origem 2"_s};
    for (qsizetype i = 0; i < tipos.size(); ++i)
        QTest::addRow("%s", qPrintable(descricoes[i])) << tipos[i].first << tipos[i].second;
}

void TstDividasEBens::tipos() {
    QFETCH(QString, documento);
    QFETCH(QString, tipo);
    Ambiente a(kDividas, u"03"_s);
    const QStringList linhas = a.linhas(geradores::DividaConsolidada(), {u"documento"_s, u"tipo"_s});
    // The anchor and the trailing pipe keep "LEI 1" from also matching "LEI 10" and "LEI 11". The
    // document is not escaped, so these names must contain no regex metacharacters.
    QCOMPARE(linhas.filter(QRegularExpression(u"^"_s + documento + u"\\|"_s)), QStringList{documento + u'|' + tipo});
}

// tipo|documento|idcredor|data|valor|amortizado no bimestre|amortizado|cancelado|reconhecido|saldo
void TstDividasEBens::dividas_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QString>("documento");
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("02: pago no último dia, parcela de maio fora")
        << "02"
        << "LEI 1" << QStringList{u"01|LEI 1|00000000000191|2015-01-01|0.00|300.00|300.00|0.00|1000.00|700.00"_s};
    QTest::newRow("01: antes do pagamento")
        << "01"
        << "LEI 1" << QStringList{u"01|LEI 1|00000000000191|2015-01-01|0.00|0.00|0.00|0.00|1000.00|1000.00"_s};
    // The bimester's amortisation is the cumulative one: paid in April, reported again in June.
    QTest::newRow("03: amortizado acumulado nos dois elementos")
        << "03"
        << "LEI 1" << QStringList{u"01|LEI 1|00000000000191|2015-01-01|0.00|300.00|300.00|0.00|1500.00|1200.00"_s};
    QTest::newRow("dois débitos num contrato, um valor nulo")
        << "03"
        << "10/2015"
        << QStringList{u"01|10/2015|00000000000191|2015-03-10|500000.00|12000.00|12000.00|1000.00|50000.00|37000.00"_s};
    QTest::newRow("sem contrato, ato, data nem credor")
        << "03"
        << "" << QStringList{u"04||0||0.00|0.00|0.00|0.00|250.00|250.00"_s};
    QTest::newRow("ato em branco: o contrato; a data do ato")
        << "03"
        << "20/2016" << QStringList{u"01|20/2016|00360305000104|2016-05-05|80000.00|0.00|0.00|0.00|8000.00|8000.00"_s};
    QTest::newRow("débito de outra entidade") << "03"
                                              << "OUTRA ENTIDADE" << QStringList();
}

void TstDividasEBens::dividas() {
    QFETCH(QString, bim);
    QFETCH(QString, documento);
    QFETCH(QStringList, esperado);
    Ambiente a(kDividas, bim);
    const QStringList linhas = a.linhas(geradores::DividaConsolidada());
    // `\d\d\|` skips the type column, and the document is escaped. For the empty document the
    // pattern becomes `^\d\d\|\|`, which matches only the record whose document is blank, e.g.
    // "04||0||…".
    QCOMPARE(linhas.filter(QRegularExpression(u"^\\d\\d\\|"_s + QRegularExpression::escape(documento) + u"\\|"_s)),
             esperado);
    // Every bimester yields 14 records in total; any fixture row added to dividas.sql changes this
    // count.
    QCOMPARE(linhas.size(), 14);
    // None of these cases may report a problem.
    QCOMPARE(a.problemas(), QStringList());
}

// tipo|origem|saldo inicial|reconhecido|pago|incluso no orçamento
void TstDividasEBens::precatorios_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QStringList>("esperado");
    // Nature 3: at 1 May 10000.00 and the instalment of 1 May itself (the opening balance is
    // read at the first day, which includes it); in June 2000.00 paid and 3000.00 more.
    // Nature 4: only budget amounts. An unknown nature has no type. Entity 2's is left out.
    QTest::newRow("03") << "03"
                        << QStringList{u"01|01|10700.00|13700.00|2000.00|5000.00"_s,
                                       u"02|02|0.00|0.00|0.00|1500.00"_s, u"03|01|400.00|400.00|0.00|0.00"_s,
                                       u"|03|250.00|250.00|0.00|0.00"_s};
    QTest::newRow("02") << "02"
                        << QStringList{u"01|01|10000.00|10000.00|0.00|5000.00"_s,
                                       u"02|02|0.00|0.00|0.00|1500.00"_s, u"03|01|400.00|400.00|0.00|0.00"_s,
                                       u"|03|250.00|250.00|0.00|0.00"_s};
    // What was recognised on 1 January is in the year's opening balance.
    QTest::newRow("07") << "07"
                        << QStringList{u"01|01|10000.00|13700.00|2000.00|5000.00"_s,
                                       u"02|02|0.00|0.00|0.00|1500.00"_s, u"03|01|400.00|400.00|0.00|0.00"_s,
                                       u"|03|250.00|250.00|0.00|0.00"_s};
}

void TstDividasEBens::precatorios() {
    QFETCH(QString, bim);
    QFETCH(QStringList, esperado);
    Ambiente a(kDividas, bim);
    // The whole sorted list is compared. The record with an empty type starts with '|', which
    // sorts after the digits, so it stays last in each expected list.
    QCOMPARE(a.linhas(geradores::Precatorio()), esperado);
}

// Without the debt module's procedure the run ends with the database's message translated;
// the file that reads it is not left half-written.
void TstDividasEBens::semProcedimentoParaARun() {
    // The procedure is dropped after both fixtures load, so the full run fails only when the debt
    // step reaches it.
    teste::AmbienteGeracao a(teste::fixture(u"registros.sql"_s) + teste::fixture(u"execucao.sql"_s) +
                             u"DROP PROCEDURE DIVIDA_PARCELA_RESUMO; COMMIT;"_s);
    try {
        // `Gerar` must throw `ErroBanco`; returning normally fails the test.
        a.g.Gerar(a.pedido(u"03"_s));
        QFAIL("esperava o erro do banco");
    } catch (const ErroBanco& e) {
        // `AppException` turns the database error into messages; the first one must name the
        // dropped procedure, in any case.
        const Mensagens m = AppException(e, Suporte{});
        QVERIFY(!m.isEmpty());
        QVERIFY2(m.first().texto.contains(u"DIVIDA_PARCELA_RESUMO"_s, Qt::CaseInsensitive), qPrintable(m.first().texto));
    }
    // Orgao.xml is checked to show files before the failing step were written. The two debt files
    // must be absent, neither whole nor partial.
    const QStringList arquivos = a.arquivosGerados();
    QVERIFY2(arquivos.contains(u"BIM032018/Orgao.xml"_s), qPrintable(arquivos.join(u' ')));
    QVERIFY(!arquivos.contains(u"BIM032018/DividaConsolidada.xml"_s));
    QVERIFY(!arquivos.contains(u"BIM032018/Precatorio.xml"_s));
}

// Both files let the window act after each row; a cancel there leaves no file.
void TstDividasEBens::cancelamento() {
    // A fresh environment per definition keeps the cancel flag and counter from leaking between
    // the two files.
    for (const Definicao* d : {&geradores::DividaConsolidada(), &geradores::Precatorio()}) {
        Ambiente a(kDividas, u"03"_s);
        int eventos = 0;
        a.pessoa.aoProcessarEventos = [&] {
            // The first call is at the file's start and the second after its first row; the cancel
            // flag is raised on the second.
            if (++eventos == 2) // the file's start, then its first row
                a.g.ctx.cancelar = true;
        };
        a.gerar(*d);
        // Exactly two calls proves the generator stopped processing rows once `cancelar` was set.
        QCOMPARE(eventos, 2);
        // A cancelled file must not be left on disk.
        QVERIFY2(!QFileInfo::exists(a.g.ctx.PathXML + d->arquivo), qPrintable(d->arquivo));
    }
}

// ---------------------------------------------------------------------------------------
// Fixed assets

// descricao|data|alteracao|conta|valor|percentual
void TstDividasEBens::bens_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QStringList>("esperado");
    // Row "07" compares this list unsorted against the sorted output, so it must stay in sorted
    // order.
    const QStringList comuns = {
        // Acquisitions and revaluations take the asset's account; a disposal its own. A
        // depreciation is "02", any other revaluation "06", a disposal "11". The same
        // movement twice is one record; 2019's and another type's are left out.
        u"COMPUTADOR DESKTOP|2018-05-20|01|12311010100000000|3500.00|0"_s,
        u"COMPUTADOR DESKTOP|2018-06-30|06|12311010100000000|200.00|0"_s,
        u"COMPUTADOR DESKTOP|2018-12-31|02|12311010100000000|-354.38|10.13"_s,
        u"MESA DE REUNIAO|2018-03-06|01|12311020100000000|810.00|0"_s,
        u"VEICULO UTILITARIO|2018-01-10|01|12311030100000000|90000.00|0"_s,
        u"VEICULO UTILITARIO|2018-07-15|06|12311030100000000|1000.00|1.10"_s,
        u"VEICULO UTILITARIO|2018-12-20|11|36151010100000000|85000.00|0"_s,
    };
    QTest::newRow("07") << "07" << comuns;
    QStringList todos = comuns;
    // The 8th remittance also reports two more table movements, on 2018-03-05 and 2018-03-07. They
    // are appended after `comuns`, so the list is sorted again.
    todos << u"MESA DE REUNIAO|2018-03-05|01|12311020100000000|800.00|0"_s
          << u"MESA DE REUNIAO|2018-03-07|01|12311020100000000|820.00|0"_s;
    todos.sort();
    QTest::newRow("08") << "08" << todos;
}

void TstDividasEBens::bens() {
    QFETCH(QString, bim);
    QFETCH(QStringList, esperado);
    Ambiente a(kBens, bim);
    QCOMPARE(a.linhas(geradores::BemAtivoImobilizado(), {u"descricao"_s, u"data"_s,
                                                          u"alteracaoBemAtivoImobilizado"_s, u"contaContabil"_s,
                                                          u"valor"_s, u"percentual"_s}),
             esperado);
}

// The asset's first commitment (by link order) names it only when it is of the exercise.
void TstDividasEBens::numeroDoEmpenho_data() {
    QTest::addColumn<QString>("configuracao");
    QTest::addColumn<QStringList>("esperado"); // numeroRegistroBem|numeroEmpenho of the acquisitions
    // The first two acquisitions carry an all-zero commitment number under every setting.
    const QString mesa = u"0|0000000000000"_s;
    const QString veiculo = u"000000000000457|0000000000000"_s;
    // Only the third acquisition's number changes with `ZENTA_NEMPG_ENVIO`: 2018050000015 for "M",
    // 2018000000015 for "Z" and 0000000000015 for "N".
    QTest::newRow("M") << "M" << QStringList{mesa, veiculo, u"000000012000123|2018050000015"_s};
    QTest::newRow("Z") << "Z" << QStringList{mesa, veiculo, u"000000012000123|2018000000015"_s};
    QTest::newRow("N") << "N" << QStringList{mesa, veiculo, u"000000012000123|0000000000015"_s};
}

void TstDividasEBens::numeroDoEmpenho() {
    QFETCH(QString, configuracao);
    QFETCH(QStringList, esperado);
    Ambiente a(kBens, u"07"_s);
    // Set after preparation so the generator reads this setting for the run.
    a.g.ctx.ZENTA_NEMPG_ENVIO = configuracao;
    Cds& cds = a.gerar(geradores::BemAtivoImobilizado());
    QStringList aquisicoes;
    for (cds.primeiro(); !cds.fim(); cds.proximo())
        if (cds.texto(u"alteracaoBemAtivoImobilizado") == u"01"_s)
            aquisicoes << cds.texto(u"numeroRegistroBem") + u'|' + cds.texto(u"numeroEmpenho");
    // Sorting before `removeDuplicates` collapses repeated pairs, so an asset with several
    // acquisition records appears once.
    aquisicoes.sort();
    aquisicoes.removeDuplicates();
    esperado.sort();
    QCOMPARE(aquisicoes, esperado);
}

// The units: organ 005 is unit "0501"; a unit without organ and unit, or without entity, is
// written with its impeditive entry; the one without entity reaches only the 8th remittance.
void TstDividasEBens::entidades_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QStringList>("esperado"); // idOrgao|idUnidadeOrcamentaria|setor of each acquisition
    QTest::addColumn<QStringList>("problemas");
    // Expected texts of the impeditive problems for units 4 and 5.
    const QString semUnidade = u"Impeditivo: CAMPO ORGÃO/UNIDADE DA UNIDADE DO PATRIMONIO NÃO INFORMADO (UNIDADE: 4)"_s;
    const QString semEntidade = u"Impeditivo: CAMPO PODER DA UNIDADE DO PATRIMONIO NÃO INFORMADO (UNIDADE: 5)"_s;
    // In "07" the unit without organ and unit is written with organ "01" and unit "0"; the unit
    // without entity does not appear.
    QTest::newRow("07") << "07"
                        << QStringList{u"01|0|DEPOSITO"_s, u"01|0201|INFORMATICA"_s, u"01|0501|TRANSPORTE"_s}
                        << QStringList{semUnidade};
    // "08" adds the unit without entity, written with organ "0", and a unit under organ "02".
    QTest::newRow("08") << "08"
                        << QStringList{u"0|0202|GARAGEM"_s, u"01|0|DEPOSITO"_s, u"01|0201|INFORMATICA"_s,
                                       u"01|0501|TRANSPORTE"_s, u"02|0101|PLENARIO"_s}
                        << QStringList{semUnidade, semEntidade};
}

void TstDividasEBens::entidades() {
    QFETCH(QString, bim);
    QFETCH(QStringList, esperado);
    QFETCH(QStringList, problemas);
    Ambiente a(kBens, bim);
    Cds& cds = a.gerar(geradores::BemAtivoImobilizado());
    QStringList aquisicoes;
    for (cds.primeiro(); !cds.fim(); cds.proximo())
        if (cds.texto(u"alteracaoBemAtivoImobilizado") == u"01"_s)
            aquisicoes << cds.texto(u"idOrgao") + u'|' + cds.texto(u"idUnidadeOrcamentaria") + u'|' +
                              cds.texto(u"setor");
    aquisicoes.sort();
    esperado.sort();
    QCOMPARE(aquisicoes, esperado);
    // Both lists are sorted, so problems are compared regardless of the order they were reported
    // in.
    QStringList p = a.problemas();
    p.sort();
    problemas.sort();
    QCOMPARE(p, problemas);
    // Impeditive problems do not stop the file from being written.
    QVERIFY(QFileInfo::exists(a.g.ctx.PathXML + u"BemAtivoImobilizado.xml"_s));
}

void TstDividasEBens::cronograma() {
    // Collects order, generator, file, references, closing order and phase for the three
    // generators only, in schedule order.
    QStringList linhas;
    for (const Etapa& e : geradores::cronograma())
        if (e.gerador() == u"DividaConsolidada"_s || e.gerador() == u"Precatorio"_s ||
            e.gerador() == u"BemAtivoImobilizado"_s)
            linhas << QString::number(e.ordem) + u' ' + e.gerador() + u' ' + e.arquivo() + u' ' +
                          e.referencias.join(u',') + u' ' + QString::number(e.ordemFechamento) +
                          (e.fase == Fase::Cadastros ? u" cadastro"_s : u" execução"_s);
    // The debt files are step 11 and 12 in the registry phase for references 01 to 07, with
    // closing order -1. The asset file is step 35 in the execution phase, for 07 and 08, with
    // closing order 8.
    QCOMPARE(linhas,
             (QStringList{u"11 DividaConsolidada DividaConsolidada.xml 01,02,03,04,05,06,07 -1 cadastro"_s,
                          u"12 Precatorio Precatorio.xml 01,02,03,04,05,06,07 -1 cadastro"_s,
                          u"35 BemAtivoImobilizado BemAtivoImobilizado.xml 07,08 8 execução"_s}));
}

// Uses the GUI-less test main, since no test here needs a window system.
QTEST_GUILESS_MAIN(TstDividasEBens)
#include "tst_dividasebens.moc"
