#include "engine/gerador.h"
#include "generators/balancetereceita.h"
#include "generators/classificacoes.h"
#include "generators/receitaarrecadada.h"
#include "generators/receitas.h"
#include "generators/somasreceita.h"
#include "suporte/geracao.h"
#include "suporte/receita_literal.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// The revenue fixture, prepared as a run of the reference for the entity up to the revenue
// files: organ and unit set, the revenue register written (the account list and the
// deduction list of the run).
struct Ambiente : teste::AmbienteGeracao {
    Ambiente(const QString& bim, qint64 entidade = 1, const QString& sqlExtra = {})
        : AmbienteGeracao(teste::fixture(u"basico.sql"_s) + teste::fixture(u"receitas.sql"_s) + sqlExtra,
                          QDate(2019, 1, 10)) {
        preparar(bim, entidade);
        g.ctx.OrgaoReceita = QString::number(entidade);
        g.ctx.UnidadeReceita = u"0101"_s;
        gerar(geradores::ContaReceita());
        g.ctx.Tipo_Arq = TdmGerador::segundoRotulo(bim);
        // Only the revenue files' entries count here.
        if (g.CdsLog.aberto())
            g.CdsLog.esvaziar();
    }

    // Every record of the file (those the writer leaves out too), by account: the fields
    // named, joined by "|".
    QMap<QString, QString> porConta(const Definicao& d, const QStringList& campos) {
        Cds& cds = gerar(d);
        cds.removerFiltro();
        QMap<QString, QString> contas;
        for (cds.primeiro(); !cds.fim(); cds.proximo()) {
            QStringList valores;
            for (const QString& c : campos)
                valores << cds.texto(c);
            contas.insert(cds.texto(u"idContaReceitaOrcamentaria"), valores.join(u'|'));
        }
        return contas;
    }
    QStringList todos(const Definicao& d) {
        Cds& cds = gerar(d);
        cds.removerFiltro();
        return registros(cds);
    }
    QString xml(const Definicao& d) const {
        QFile f(g.ctx.PathXML + d.arquivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    QString lista() const { return inst.pastaTabdef() + geradores::kListaDeducoes; }
    // A deduction list of the rows given: code, description, type, level.
    void gravarLista(const QList<QStringList>& linhas) const {
        Cds cds(u"lista"_s, geradores::layoutListaDeducoes());
        cds.abrir();
        for (const QStringList& l : linhas) {
            cds.acrescentar();
            cds.definir(u"CODIGO", l[0]);
            cds.definir(u"DESCRICAO", l[1]);
            cds.definir(u"TIPO", l[2]);
            cds.definir(u"NIVEL", l[3]);
            cds.gravar();
        }
        cds.salvar(lista());
    }
};

QStringList camposDaReceita() {
    QStringList c = {u"contaContabil"_s};
    for (const char16_t* mes : {u"Janeiro", u"Fevereiro", u"Marco", u"Abril", u"Maio", u"Junho", u"Julho", u"Agosto",
                                u"Setembro", u"Outubro", u"Novembro", u"Dezembro"})
        c << u"realizada"_s + QString::fromUtf16(mes);
    return c << u"caracteristicaPeculiar"_s;
}

const QStringList kCamposDoBalancete = {
    u"contaContabil"_s,  u"idRecursoVinculado"_s,         u"valorReceitaOrcadaInicial"_s,
    u"valorReceitaOrcadaAtualizada"_s, u"metaArrecadacaoBimestral"_s, u"valorReceitaRealizadaBimestral"_s,
    u"valorReceitaRealizadaAcumulada"_s, u"descricao"_s, u"tipoNivelConta"_s, u"numeroNivelConta"_s,
    u"caracteristicaPeculiar"_s};

const QString kReceita = u"62120000000000000"_s;
const QString kDeducao = u"62131010000000000"_s;
// Six months of zeros: the second half of the year up to the third bimester.
const QString kSemestre = u"|0.00|0.00|0.00|0.00|0.00|0.00"_s;
const QString kAusente = u"(ausente)"_s;

} // namespace

class TstReceitas : public QObject {
    Q_OBJECT

private slots:
    void receita_data();
    void receita();
    void contagemEOrdem();
    void deducoesSemFicha_data();
    void deducoesSemFicha();
    void balancete_data();
    void balancete();
    void listaEmOutraOrdem();
    void listaIlegivel();
    void cancelamento();
    void despejoDoModoDesign();
    void igualAosComandosLiterais_data();
    void igualAosComandosLiterais();
    void centavosDasArrecadacoes();
};

void TstReceitas::receita_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<qint64>("entidade");
    QTest::addColumn<QString>("conta");
    QTest::addColumn<QString>("esperado"); // contaContabil|twelve months|caracteristicaPeculiar

    auto linha = [](const char* nome, const char* bim, qint64 entidade, const QString& conta, const QString& esperado) {
        QTest::newRow(nome) << QString::fromLatin1(bim) << entidade << conta << esperado;
    };
    // A synthetic account sums its subtree, cents of several sheets summed before rounding
    // (220.004 + 30.003 in June).
    linha("sintética com analítica abaixo", "03", 1, u"1113000000000000"_s,
          kReceita + u"|200.00|0.00|0.00|40.00|210.00|250.01"_s + kSemestre + u"|000"_s);
    linha("sintética só com sintéticas abaixo", "03", 1, u"1114000000000000"_s, kAusente);
    linha("sintética local sem nada abaixo", "03", 1, u"1113050300000000"_s, kAusente);
    // Imported analytic: by origin, which takes the local account under it and the level-4 one.
    linha("importada analítica, pela origem", "03", 1, u"1112500100000000"_s,
          kReceita + u"|1000.10|1100.20|7.00|40.00|500.05|600.00"_s + kSemestre + u"|000"_s);
    linha("local sob sintética, pelo próprio código", "03", 1, u"1113050101000000"_s,
          kReceita + u"|200.00|0.00|0.00|0.00|210.00|220.00"_s + kSemestre + u"|000"_s);
    linha("local sob analítica, não informada", "03", 1, u"1113050200000000"_s, kAusente);
    // No digits: the key is "0".
    linha("importada sem origem", "03", 1, u"0"_s,
          kReceita + u"|0.00|0.00|0.00|0.00|0.00|0.00"_s + kSemestre + u"|000"_s);
    // Two level-4 rows of one key: the later (larger April) gives the month.
    linha("chave repetida no nível 4", "03", 1, u"1112000000000000"_s,
          kReceita + u"|1000.10|1100.20|37.00|40.00|500.05|600.00"_s + kSemestre + u"|000"_s);
    // The March entry of 2017 counts in March: months have no year.
    linha("meses sem ano", "03", 1, u"1721010200000000"_s,
          kReceita + u"|10001.00|10002.00|10004.00|10004.00|10005.00|10006.00"_s + kSemestre + u"|000"_s);
    linha("6º bimestre", "06", 1, u"1112500100000000"_s,
          kReceita + u"|1000.10|1100.20|7.00|40.00|500.05|600.00|100.00|0.00|0.00|0.00|0.00|50.00|000"_s);
    linha("códigos 9000", "03", 1, u"9000000000000000"_s,
          kDeducao + u"|2000.00|2000.00|2000.00|2000.00|2620.00|2050.00"_s + kSemestre + u"|105"_s);
    linha("códigos 95", "03", 1, u"9510172101020000"_s, kAusente);
    // A 917 account of the chart: characteristic 105; the deduction replaces April's 15.00.
    linha("917 do plano", "03", 1, u"9171721010200000"_s,
          kDeducao + u"|2000.00|2000.00|2000.00|2000.00|2000.00|2000.00"_s + kSemestre + u"|105"_s);
    // Kept: a chart 9 account's direct May collection (80.00) gives way to its deduction.
    linha("conta 9 do plano: a dedução substitui maio", "03", 1, u"9112500100000000"_s,
          kDeducao + u"|0.00|0.00|0.00|0.00|0.00|30.00"_s + kSemestre + u"|000"_s);
    // Two budget rows on the ICMS's sheet: its entries count once.
    linha("ficha de dedução com duas linhas", "03", 1, u"9171722010100000"_s,
          kDeducao + u"|0.00|0.00|0.00|0.00|620.00|20.00"_s + kSemestre + u"|105"_s);
    linha("outro tipo de entidade: sem deduções", "03", 2, u"9000000000000000"_s, kAusente);
    linha("outro tipo de entidade: a conta 9 fica com o que arrecadou", "03", 2, u"1112500100000000"_s,
          kReceita + u"|777.00|0.00|0.00|0.00|0.00|0.00"_s + kSemestre + u"|000"_s);
}

void TstReceitas::receita() {
    QFETCH(QString, bim);
    QFETCH(qint64, entidade);
    QFETCH(QString, conta);
    QFETCH(QString, esperado);
    Ambiente a(bim, entidade);
    const QMap<QString, QString> contas = a.porConta(geradores::Receita(), camposDaReceita());
    QCOMPARE(contas.value(conta, kAusente), esperado);
}

// An account collected only in March: in the first bimester it is counted but not written;
// from the second on it is written. Records come ordered by account.
void TstReceitas::contagemEOrdem() {
    const QString multas = u"1112500200000000"_s;
    for (const QString& bim : {u"01"_s, u"02"_s}) {
        Ambiente a(bim);
        Cds& cds = a.gerar(geradores::Receita());
        const qsizetype todos = [&] {
            cds.removerFiltro();
            return cds.quantidade();
        }();
        a.g.CdsGerando.ultimo();
        QCOMPARE(a.g.CdsGerando.inteiro(u"REGISTROS"), todos);
        QStringList contas = Ambiente::registros(cds, {u"idContaReceitaOrcamentaria"_s});
        QVERIFY(contas.contains(multas));
        QStringList ordenadas = contas;
        ordenadas.sort();
        QCOMPARE(contas, ordenadas);
        const QString xml = a.xml(geradores::Receita());
        QCOMPARE(xml.contains(multas), bim == u"02"_s);
        QVERIFY(xml.contains(u"<realizadaFevereiro>1100.20</realizadaFevereiro>"_s));
        QVERIFY(xml.count(u"<Receita>"_s) < todos);
        QVERIFY(xml.indexOf(u"1000000000000000"_s) < xml.indexOf(u"1721010200000000"_s));
    }
}

void TstReceitas::deducoesSemFicha_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QStringList>("lancamentos");
    // Of any entity (601 is the chamber's), up to the bimester's last month.
    QTest::newRow("até junho") << u"03"_s << QStringList{u"501"_s, u"601"_s};
    QTest::newRow("até agosto") << u"04"_s << QStringList{u"501"_s, u"502"_s, u"601"_s};
}

void TstReceitas::deducoesSemFicha() {
    QFETCH(QString, bim);
    QFETCH(QStringList, lancamentos);
    Ambiente a(bim);
    a.gerar(geradores::Receita());
    QStringList esperados;
    for (const QString& n : lancamentos)
        esperados << u"Impeditivo: Lançamento da Receita de Dedução com Problema, Nº Lanc. "_s + n +
                         u", sem informação de Retenção da Ficha de Receita!!!"_s;
    QStringList problemas = a.problemas();
    problemas.sort();
    QCOMPARE(problemas, esperados);
    a.g.CdsLog.ultimo();
    QCOMPARE(a.g.CdsLog.texto(u"CORRECAO"),
             u"Entre no Módulo Contas, clique no botão \"Receitas/Lançamento\" e efetue o acerto."_s);
    QCOMPARE(a.g.CdsLog.texto(u"ARQUIVO"), u"Receita.xml"_s);
    // The file is still written.
    QVERIFY(QFile::exists(a.g.ctx.PathXML + u"Receita.xml"_s));
}

void TstReceitas::balancete_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<qint64>("entidade");
    QTest::addColumn<QString>("conta");
    // contaContabil|recurso|orçada inicial|atualizada|meta|bimestral|acumulada|descrição|tipo|nível|característica
    QTest::addColumn<QString>("esperado");

    auto linha = [](const char* nome, const char* bim, qint64 entidade, const QString& conta, const QString& esperado) {
        QTest::newRow(nome) << QString::fromLatin1(bim) << entidade << conta << esperado;
    };
    // May and June; January to June; changes up to June (August's left out). March holds an
    // entry of 2017 (months have no year).
    linha("3º bimestre", "03", 1, u"1721010200000000"_s,
          kReceita + u"|002000000|120000.00|125000.00|20011.00|20011.00|60022.00|FPM|A|6|000"_s);
    // The year by dates: the 2017 entry only in the accumulated amount.
    linha("7ª remessa", "07", 1, u"1721010200000000"_s,
          kReceita + u"|002000000|120000.00|126000.00|120078.00|120078.00|120079.00|FPM|A|6|000"_s);
    // Every entity's estimates, changes and collections; the resource code stays the entity's.
    linha("8ª remessa: todas as entidades", "08", 1, u"1721010200000000"_s,
          kReceita + u"|002000000|170000.00|178000.00|124078.00|124078.00|124079.00|FPM|A|6|000"_s);
    // The level-4 key twice: the first row (the smaller accumulated amount) is written.
    linha("chave repetida no nível 4", "03", 1, u"1112000000000000"_s,
          kReceita + u"|000000000|12500.00|12500.00|1100.05|1100.05|3237.35|PATRIMONIO E RENDA|S|4|000"_s);
    linha("analítica: o vínculo da menor ficha", "03", 1, u"1722010100000000"_s,
          kReceita + u"|003100000|40000.00|40000.00|4000.00|4000.00|7000.00|ICMS|A|6|000"_s);
    linha("analítica com vínculo em branco", "03", 1, u"1112500200000000"_s,
          kReceita + u"|001000000|500.00|500.00|0.00|0.00|30.00|IPTU MULTAS|A|6|000"_s);
    linha("analítica sem ficha", "03", 1, u"1721010300000000"_s,
          kReceita + u"|001000000|250.00|250.00|0.00|0.00|0.00|FPM SEM FICHA|A|6|000"_s);
    // Written for its estimate, though nothing analytic lies below.
    linha("sintética", "03", 1, u"1114000000000000"_s,
          kReceita + u"|000000000|100.00|100.00|0.00|0.00|0.00|TAXAS|S|4|000"_s);
    linha("importada sem origem e sem valores", "03", 1, u"0"_s, kAusente);
    // Two budget rows on one sheet (one code with points): the change and the entries count
    // once; the resource code of the lowest sheet of the referred revenue.
    linha("dedução nova", "03", 1, u"9171722010100000"_s,
          kDeducao + u"|002000000|1500.00|1600.00|640.00|640.00|640.00|DEDUCAO DO ICMS PARA O FUNDEB|A|7|105"_s);
    // Written by the levels for April's 15.00: keeps its identifiers, takes the deduction's
    // amounts and texts (the court's row, after the chart's).
    linha("dedução já escrita pelos níveis", "03", 1, u"9171721010200000"_s,
          kDeducao + u"|001000000|2000.00|2400.00|4000.00|4000.00|12000.00|DEDUCAO DO FPM PARA O FUNDEB|A|7|105"_s);
    linha("dedução de nível 1", "03", 1, u"9000000000000000"_s,
          kDeducao + u"|000000000|3800.00|4300.00|4670.00|4670.00|12670.00|DEDUCOES|S|1|105"_s);
    // The deductions keep to the entity in "08": the fund's budget and entry are left out.
    linha("8ª remessa: deduções da entidade", "08", 1, u"9171721010200000"_s,
          kDeducao + u"|001000000|2000.00|2400.00|24000.00|24000.00|24000.00|DEDUCAO DO FPM PARA O FUNDEB|A|7|105"_s);
    linha("outro tipo de entidade: sem deduções", "03", 2, u"9171722010100000"_s, kAusente);
}

void TstReceitas::balancete() {
    QFETCH(QString, bim);
    QFETCH(qint64, entidade);
    QFETCH(QString, conta);
    QFETCH(QString, esperado);
    Ambiente a(bim, entidade);
    const QMap<QString, QString> contas = a.porConta(geradores::BalanceteReceita(), kCamposDoBalancete);
    QCOMPARE(contas.value(conta, kAusente), esperado);
    QStringList ordem = contas.keys();
    QCOMPARE(Ambiente::registros(a.acp.conjunto(u"BalanceteReceita"_s), {u"idContaReceitaOrcamentaria"_s}), ordem);
    QVERIFY(a.problemas().isEmpty());
}

// A list whose first row has no level takes all 16 digits (none would match every
// deduction), a row of level "10" matches by 16 digits, and an unknown level keeps the
// digits of the row before. The balance reads the list in its order, the collection by code.
void TstReceitas::listaEmOutraOrdem() {
    Ambiente a(u"03"_s);
    a.gravarLista({{u"9171721010999999"_s, u"SEM NÍVEL"_s, u"A"_s, u""_s},
                   {u"9170000000000000"_s, u"NÍVEL 10"_s, u"S"_s, u"10"_s},
                   {u"9171000000000000"_s, u"NÍVEL 4"_s, u"S"_s, u"04"_s},
                   {u"9171721010888888"_s, u"NÍVEL DESCONHECIDO"_s, u"A"_s, u"XX"_s}});
    const QString fundeb = u"|3500.00|4000.00|4640.00|4640.00|12640.00|"_s;
    const QMap<QString, QString> balancete = a.porConta(geradores::BalanceteReceita(), kCamposDoBalancete);
    QCOMPARE(balancete.value(u"9171721010999999"_s, kAusente), kAusente);
    QCOMPARE(balancete.value(u"9170000000000000"_s, kAusente), kAusente);
    QCOMPARE(balancete.value(u"9171000000000000"_s), kDeducao + u"|000000000"_s + fundeb + u"NIVEL 4|S|4|105"_s);
    QCOMPARE(balancete.value(u"9171721010888888"_s),
             kDeducao + u"|001000000"_s + fundeb + u"NIVEL DESCONHECIDO|A||105"_s);
    // By code the row without level comes after the level-4 one and takes its four digits.
    const QString meses = u"|2000.00|2000.00|2000.00|2000.00|2620.00|2020.00"_s + kSemestre + u"|105"_s;
    const QMap<QString, QString> receita = a.porConta(geradores::Receita(), camposDaReceita());
    QCOMPARE(receita.value(u"9170000000000000"_s),
             kDeducao + u"|0.00|0.00|0.00|0.00|0.00|0.00"_s + kSemestre + u"|105"_s);
    QCOMPARE(receita.value(u"9171721010888888"_s), kDeducao + meses);
    QCOMPARE(receita.value(u"9171721010999999"_s), kDeducao + meses);
    QCOMPARE(a.todos(geradores::BalanceteReceita()), teste::receitaliteral::balancete(a.g));
    QCOMPARE(a.todos(geradores::Receita()), teste::receitaliteral::receita(a.g));
}

// An entity of type 1 cannot do without the deduction list: the file's message names it and
// nothing is written; another entity does not read it.
void TstReceitas::listaIlegivel() {
    for (const Definicao* d : {&geradores::Receita(), &geradores::BalanceteReceita()}) {
        for (const bool removida : {true, false}) {
            Ambiente a(u"03"_s);
            if (removida) {
                QVERIFY(QFile::remove(a.lista()));
            } else {
                QFile f(a.lista());
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write("<DATAPACKET><METADATA>");
            }
            try {
                a.gerar(*d);
                QFAIL("esperava erro");
            } catch (const Erro& e) {
                QVERIFY2(e.mensagem().contains(geradores::kListaDeducoes), qPrintable(e.mensagem()));
            }
            QVERIFY(!QFile::exists(a.g.ctx.PathXML + d->arquivo));

            Ambiente outra(u"03"_s, 2);
            QVERIFY(QFile::remove(outra.lista()));
            outra.gerar(*d);
            QVERIFY(QFile::exists(outra.g.ctx.PathXML + d->arquivo));
        }
    }
}

void TstReceitas::cancelamento() {
    for (const Definicao* d : {&geradores::Receita(), &geradores::BalanceteReceita()}) {
        Ambiente a(u"03"_s);
        a.pessoa.aoProcessarEventos = [&] { a.g.ctx.cancelar = true; };
        a.gerar(*d);
        QVERIFY(!QFile::exists(a.g.ctx.PathXML + d->arquivo));
    }
}

// In design mode the balance's statements go to the developer's folder, each after "union".
void TstReceitas::despejoDoModoDesign() {
    Ambiente a(u"03"_s);
    const QString despejo = TdmGerador::pastaDump() + u"BALAC_receita_TO.txt"_s;
    QFile::remove(despejo);
    a.g.modoDesign = true;
    a.gerar(geradores::BalanceteReceita());
    QFile f(despejo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    QVERIFY(texto.startsWith(u"union\r\nSELECT"_s));
    QVERIFY(texto.contains(u"FROM RECORC_DEDUCOES"_s));
}

void TstReceitas::igualAosComandosLiterais_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<qint64>("entidade");
    QTest::addColumn<QString>("sqlExtra");
    for (const char* bim : {"01", "02", "03", "06", "07", "08"})
        for (qint64 entidade : {1, 2, 3})
            QTest::addRow("%s, entidade %lld", bim, static_cast<long long>(entidade))
                << QString::fromLatin1(bim) << entidade << QString();
    // Trailing blanks, a chart code shorter than its level's prefix, null amounts and codes.
    QTest::newRow("códigos e valores estranhos")
        << u"03"_s << qint64(1)
        << u"INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, TIPO, VALIDO, CODRE_ORIGEM, IMPORTADO) VALUES ('1721.01.09 ', "
           u"'FPM COM BRANCO', 6, 'A', 'S', '1721.01.09', 'S');"
           u"INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, TIPO, VALIDO, CODRE_ORIGEM, IMPORTADO) VALUES ('17', 'CURTA', 5, "
           u"'S', 'S', '17', 'S');"
           u"INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, VINGRUPO, VINCODIGO) VALUES (120, 1, '1721.01.09', 1, '001');"
           u"INSERT INTO RECEIT (NUMREC, FICHA, DTLAN, VAREC, NLANC) VALUES (900, 120, '05.06.2018', 12.34, NULL);"
           // Sums ending in half a cent, held by the double just below it: the cast's cents,
           // not the decimal's (level 1 of March 10042.005 gives 10042.00, of April 10046.67).
           u"INSERT INTO RECEIT (NUMREC, FICHA, DTLAN, VAREC, NLANC) VALUES "
           u"(901, 120, '05.03.2018', 1.005, 901);"
           u"INSERT INTO RECEIT (NUMREC, FICHA, DTLAN, VAREC, NLANC) VALUES "
           u"(902, 120, '05.04.2018', 2.675, 902);"
           u"INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (50, 1, '1721.01.09', NULL);"
           u"INSERT INTO RECALP (FICHA, VALOR, DTLAN) VALUES (120, NULL, NULL);"
           u"INSERT INTO RECORC_DEDUCOES (CODRE, CODRE_REF, FICHA, VALOR, COD_TCE) VALUES ('X', 'Y', 120, NULL, NULL);"
           u"COMMIT;"_s;
}

// The program's rows equal those the literal statements give, record for record.
void TstReceitas::igualAosComandosLiterais() {
    QFETCH(QString, bim);
    QFETCH(qint64, entidade);
    QFETCH(QString, sqlExtra);
    Ambiente a(bim, entidade, sqlExtra);
    const QStringList balancete = a.todos(geradores::BalanceteReceita());
    QVERIFY(!balancete.isEmpty());
    QCOMPARE(balancete, teste::receitaliteral::balancete(a.g));
    if (bim.toInt() <= 6) {
        const QStringList receita = a.todos(geradores::Receita());
        QVERIFY(!receita.isEmpty());
        QCOMPARE(receita, teste::receitaliteral::receita(a.g));
    }
}

// The collections are DOUBLE PRECISION: their sums take the cents the database's cast gives
// the double, which is not always the decimal's rounding (8.575 is held as 8.57499...).
void TstReceitas::centavosDasArrecadacoes() {
    teste::AmbienteGeracao a(teste::fixture(u"basico.sql"_s));
    for (const char* valor :
         {"8.575", "-8.575", "1.005", "2.675", "0.285", "10046.675", "1234567.895", "-0.004", "0"}) {
        const QString comoDouble = u"CAST("_s + QString::fromLatin1(valor) + u" AS DOUBLE PRECISION)"_s;
        const Consulta q = a.g.dm().consultar(u"SELECT "_s + comoDouble + u" AS D, CAST("_s + comoDouble +
                                              u" AS NUMERIC(14,2)) AS V FROM RDB$DATABASE"_s);
        QCOMPARE(geradores::somasreceita::doubleEmCentavos(q.decimal(u"D")).texto(2),
                 q.decimal(u"V").texto(2));
    }
}

QTEST_GUILESS_MAIN(TstReceitas)
#include "tst_receitas.moc"
