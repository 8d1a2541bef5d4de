#include "engine/gerador.h"
#include "engine/valores.h"
#include "generators/classificacoes.h"
#include "generators/leis.h"
#include "generators/metas.h"
#include "generators/planejamento.h"
#include "generators/receitas.h"
#include "suporte/geracao.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// The planning fixture, prepared as a run of the reference for the entity, with the revenue
// organ and unit the pre-check sets from the entity's CODLO_TCE.
struct Ambiente : teste::AmbienteGeracao {
    explicit Ambiente(const QString& bim = u"00"_s, qint64 entidade = 1, const QString& sqlExtra = {})
        : AmbienteGeracao(teste::fixture(u"planejamento.sql"_s) + sqlExtra) {
        preparar(bim, entidade);
        g.ctx.OrgaoReceita = QString::number(entidade);
        g.ctx.UnidadeReceita = entidade == 1 ? u"0501"_s : u"0201"_s;
        if (bim != u"00"_s)
            g.ctx.Tipo_Arq = TdmGerador::segundoRotulo(bim);
    }

    QStringList campos(const Definicao& d, const QStringList& nomes, bool ordenar = false) {
        QStringList linhas = registros(gerar(d), nomes);
        if (ordenar)
            linhas.sort();
        return linhas;
    }
    bool gravado(const Definicao& d) const { return QFileInfo::exists(g.ctx.PathXML + d.arquivo); }
    QString metas() const { return dm.instalacao().RetornaCaminho(u"D") + geradores::kMetasFiscais; }
};

const QString kCorrecaoPpa =
    u"Entre no Módulo PPA/LDO, em \"Programas PPA\" acesse \"Programas\"> Preencha os Campo Necessários!"_s;

QString anoSemMeta(int ano) {
    const QString a = QString::number(ano);
    return u"Impeditivo: Programa: 0002 ProjetoAtiv: 2002 - Se o Campo \"Meta\" para o Ano "_s + a +
           u" for Igual a Zero ou Vázio, Não poderá haver Valor no Campo \"Valor\" para o ano "_s + a +
           u"!, Inválido!!!"_s;
}

using ListaDeMetas = QList<std::pair<QString, QString>>;

// A data packet as the installation ships it.
QByteArray pacoteDeMetas(const ListaDeMetas& linhas) {
    QByteArray xml = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                     "<FIELD attrname=\"COD\" fieldtype=\"string\" WIDTH=\"2\"/>"
                     "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"60\"/>"
                     "<FIELD attrname=\"VCRRA\" fieldtype=\"r8\"/></FIELDS><PARAMS/></METADATA><ROWDATA>";
    for (const auto& [cod, valor] : linhas)
        xml += "<ROW COD=\"" + cod.toLatin1() + "\" DESCRICAO=\"Meta\"" +
               (valor.isNull() ? QByteArray() : " VCRRA=\"" + valor.toLatin1() + "\"") + "/>";
    return xml + "</ROWDATA></DATAPACKET>";
}

} // namespace

class TstPlanejamento : public QObject {
    Q_OBJECT

private slots:
    void ppa();
    void loaDespesa();
    void loaReceita();
    void loaReceitaDeOutraEntidade();
    void listaDeDeducoesIlegivel();
    void leisOrcamentarias_data();
    void leisOrcamentarias();
    void alteracoesLeis_data();
    void alteracoesLeis();
    void decretos_data();
    void decretos();
    void numeroDaAlteracao_data();
    void numeroDaAlteracao();
    void metasFiscais_data();
    void metasFiscais();
    void metasIlegiveis();
    void unidadeDeOrgaoDeTresCaracteres();
};

// The plan's actions with the amendments in force before the exercise: the law of 31/12 adds
// to action 10, those of 1/1 and March do not; the action of the law of 1/1 is left out; the
// second power gives a second record; money without a physical target is reported per
// year, a negative amount is not.
void TstPlanejamento::ppa() {
    Ambiente a;
    const QStringList campos = {u"idOrgao"_s, u"idUnidadeOrcamentaria"_s, u"idPrograma"_s, u"idProjetoAtividade"_s,
                                u"metaFisica1Ano"_s, u"metaFisica2Ano"_s, u"metaFisica3Ano"_s, u"metaFisica4Ano"_s,
                                u"metaFisicaTotal"_s, u"metaFinanceira1Ano"_s, u"metaFinanceira2Ano"_s,
                                u"metaFinanceira3Ano"_s, u"metaFinanceira4Ano"_s, u"metaFinanceiraTotal"_s,
                                u"unidadeMedida"_s};
    QCOMPARE(a.campos(geradores::PPA(), campos, true),
             (QStringList{
                 u"01|0201|0030|1001|0.00|0.00|0.00|0.00|0.00|-500.00|0.00|0.00|0.00|-500.00|01"_s,
                 u"01|0501|0002|2002|1.00|0.00|1.00|0.00|2.00|50.00|60.50|70.00|80.00|260.50|01"_s,
                 u"01|0501|0002|2002|15.00|10.00|10.00|10.00|45.00|1100.50|200.00|300.00|400.00|2000.50|01"_s,
             }));
    QCOMPARE(a.problemas(), (QStringList{anoSemMeta(2), anoSemMeta(4)}));
    for (a.g.CdsLog.primeiro(); !a.g.CdsLog.fim(); a.g.CdsLog.proximo())
        QCOMPARE(a.g.CdsLog.texto(u"CORRECAO"), kCorrecaoPpa);
    QVERIFY(a.gravado(geradores::PPA()));
}

// 100.00 in eleven 8.33 and a December of 8.37; a null court link is the ordinary one; a
// line whose resource code has no row is left out.
void TstPlanejamento::loaDespesa() {
    Ambiente a;
    const QString onze = u"|8.33"_s.repeated(11);
    QCOMPARE(a.campos(geradores::LOADespesa(), {}, true),
             (QStringList{
                 u"01|0201|04|122|0002|2002|001000000|3190110000000000|52211010100000000|1200.00"_s +
                     u"|100.00"_s.repeated(12),
                 u"01|0501|04|122|0002|2002|001000000|3390390000000000|52211010100000000|100.00"_s + onze + u"|8.37"_s,
             }));
    QVERIFY(a.problemas().isEmpty());
}

// Levels 1 to 10 with their sums; a synthetic account without analytic account below, a
// zero budget and the fund's budget left out; an invalid account and one already sent left
// out, their budgets still in their parents' sums; a negative budget made positive; two
// accounts under one code both written; the link of the entity's first sheet; then the
// court's deduction accounts, with the sign they come out with: merged into the record of
// the same account or appended, in the order of the accounts.
void TstPlanejamento::loaReceita() {
    Ambiente a;
    a.gerar(geradores::ContaReceita());
    const QStringList campos = {u"idContaReceitaOrcamentaria"_s, u"valorReceitaOrcada"_s, u"idRecursoVinculado"_s,
                                u"contaContabil"_s,  u"tipoNivelConta"_s,   u"numeroNivelConta"_s,
                                u"metaArrecadacao1Bimestre"_s, u"metaArrecadacao6Bimestre"_s, u"descricao"_s};
    const QString p = u"|52111000000000000|"_s;
    const QString d = u"|62131010000000000|"_s;
    QCOMPARE(a.campos(geradores::LoaReceita(), campos),
             (QStringList{
                 u"1000000000000000|1072.45|000000000"_s + p + u"S|1|1072.45|1072.45|RECEITAS CORRENTES"_s,
                 u"1100000000000000|1323.00|000000000"_s + p + u"S|2|1323.00|1323.00|IMPOSTOS E TAXAS"_s,
                 u"1110000000000000|1323.00|000000000"_s + p + u"S|3|1323.00|1323.00|IMPOSTOS"_s,
                 u"1112000000000000|1023.00|000000000"_s + p + u"S|4|1023.00|1023.00|PATRIMONIO"_s,
                 u"1112500000000000|1023.00|000000000"_s + p + u"S|5|1023.00|1023.00|IPTU"_s,
                 u"1112500100000000|1000.00|000000000"_s + p + u"S|6|1000.00|1000.00|IPTU PRINCIPAL"_s,
                 u"1112500101000000|1000.00|000000000"_s + p + u"S|7|1000.00|1000.00|IPTU 7"_s,
                 u"1112500101010000|1000.00|000000000"_s + p + u"S|8|1000.00|1000.00|IPTU 8"_s,
                 u"1112500101010100|1000.00|000000000"_s + p + u"S|9|1000.00|1000.00|IPTU 9"_s,
                 u"1112500101010101|1000.00|002000000"_s + p + u"A|10|1000.00|1000.00|IPTU 10"_s,
                 u"1700000000000000|250.55|000000000"_s + p + u"S|2|250.55|250.55|TRANSFERENCIAS"_s,
                 u"1720000000000000|250.55|000000000"_s + p + u"S|3|250.55|250.55|INTERGOVERNAMENTAIS"_s,
                 u"1722000000000000|250.55|000000000"_s + p + u"S|4|250.55|250.55|DO ESTADO"_s,
                 u"1722010000000000|250.55|000000000"_s + p + u"S|5|250.55|250.55|COTA-PARTE"_s,
                 u"1722010100000000|250.55|001000000"_s + p + u"A|6|250.55|250.55|ICMS"_s,
                 u"1722010100000000|250.55|000000000"_s + p + u"A|6|250.55|250.55|ICMS"_s,
                 u"9170000000000000|25.00|000000000"_s + d + u"S|3|25.00|25.00|DEDUCOES DA RECEITA"_s,
                 u"9171000000000000|40.00|000000000"_s + d +
                     u"S|4|40.00|40.00|DEDUCOES DA RECEITA PARA FORMACAO DO FUNDEB"_s,
                 u"9171722010100000|40.00|001000000"_s + p + u"A|8|40.00|40.00|DEDUCAO DO ICMS"_s,
                 u"9172000000000000|-15.00|000000000"_s + d + u"S|4|-15.00|-15.00|OUTRAS DEDUCOES DA RECEITA"_s,
                 u"9172112500100000|-15.00|001000000"_s + d + u"A|7|-15.00|-15.00|RESTITUICOES DE IPTU"_s,
             }));
    // Organ and unit of the run on every record, the unit under its element's name.
    QCOMPARE(a.campos(geradores::LoaReceita(), {u"idOrgao"_s, u"ididUnidadeOrcamentaria"_s}).removeDuplicates(), 20);
    QFile xml(a.g.ctx.PathXML + u"LoaReceita.xml"_s);
    QVERIFY(xml.open(QIODevice::ReadOnly));
    const QByteArray bytes = xml.readAll();
    QVERIFY(bytes.contains("<idUnidadeOrcamentaria>0501</idUnidadeOrcamentaria>\r\n"));
    QVERIFY(!bytes.contains("ididUnidadeOrcamentaria"));
    QVERIFY(bytes.contains("<numeroNivelConta>10</numeroNivelConta>\r\n"));
    QVERIFY(a.problemas().isEmpty());
}

// An entity not of type 1: its own budgets and sheets, no deduction account.
void TstPlanejamento::loaReceitaDeOutraEntidade() {
    Ambiente a(u"00"_s, 2);
    a.gerar(geradores::ContaReceita());
    const QStringList registros =
        a.campos(geradores::LoaReceita(), {u"idContaReceitaOrcamentaria"_s, u"valorReceitaOrcada"_s,
                                           u"idRecursoVinculado"_s, u"idOrgao"_s, u"ididUnidadeOrcamentaria"_s});
    QCOMPARE(registros.size(), 10);
    QCOMPARE(registros.first(), u"1000000000000000|5000.00|000000000|02|0201"_s);
    QCOMPARE(registros.last(), u"1112500101010101|5000.00|004000000|02|0201"_s);
}

// The deduction list unreadable: the run ends with the message naming it, no file.
void TstPlanejamento::listaDeDeducoesIlegivel() {
    Ambiente a;
    a.gerar(geradores::ContaReceita());
    QFile lista(a.inst.pastaTabdef() + geradores::kListaDeducoes);
    QVERIFY(lista.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lista.write("<DATAPACKET><METADATA>");
    lista.close();
    try {
        a.gerar(geradores::LoaReceita());
        QFAIL("a lista ilegível deveria encerrar a geração");
    } catch (const Erro& e) {
        QVERIFY2(e.mensagem().contains(geradores::kListaDeducoes), qPrintable(e.mensagem()));
    }
    QVERIFY(!a.gravado(geradores::LoaReceita()));
}

void TstPlanejamento::leisOrcamentarias_data() {
    QTest::addColumn<qint64>("entidade");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("registros");
    QTest::addColumn<QStringList>("problemas");
    const QString completo =
        u"|200/2017|2017-11-10|210/2017|2017-07-20|2017-07-25|250/2017|2017-12-18|2017-12-20|0020|0000|0000|0000|"
        u"240/2018|2018-03-05|2017-11-14"_s;
    QTest::newRow("completo") << qint64(1) << QString() << QStringList{completo} << QStringList();
    QTest::newRow("outra entidade") << qint64(2) << QString() << QStringList() << QStringList();
    // Two plans, three guidelines laws and three budget laws: the highest code of each
    // module, the budget law of the latest date (one without date last), each law's values
    // from its one row.
    QTest::newRow("leis repetidas")
        << qint64(1)
        << u"INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL) VALUES (0, 'LDO', '001/2016', '01.07.2016', "
           u"'02.07.2016');"
           u"INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL) VALUES (9, 'LDO', '215/2017', '21.07.2017', "
           u"'26.07.2017');"
           u"INSERT INTO PARAMORC (LEI, DTLEI, DTPUBLICACAO, PERCE) VALUES ('190/2016', '18.12.2016', '20.12.2016', 15);"
           u"INSERT INTO PARAMORC (LEI, DTLEI, DTPUBLICACAO, PERCE) VALUES ('255/2017', '19.12.2017', '21.12.2017', 25);"
           u"INSERT INTO PARAMORC (LEI, DTLEI, DTPUBLICACAO, PERCE) VALUES ('999/2017', NULL, NULL, 30);"
           u"COMMIT;"_s
        << QStringList{u"|200/2017|2017-11-10|215/2017|2017-07-21|2017-07-26|255/2017|2017-12-19|2017-12-21|0025|0000|"
                       u"0000|0000|240/2018|2018-03-05|2017-11-14"_s}
        << QStringList();
    QTest::newRow("datas ausentes")
        << qint64(1)
        << u"UPDATE PPA_CADASTRO SET DTLEI = NULL, DTPUBL = NULL WHERE CODLEI IN (2, 3, 6);"
           u"UPDATE PARAMORC SET DTLEI = NULL, DTPUBLICACAO = NULL; COMMIT;"_s
        << QStringList{u"|200/2017||210/2017|||250/2017|||0020|0000|0000|0000|240/2018||"_s}
        << QStringList{u"Impeditivo: O Campo Data Lei PPA não foi preenchido corretamente!, Inválido!!!"_s,
                       u"Impeditivo: O Campo Data LDO não foi preenchido corretamente!, Inválido!!!"_s,
                       u"Impeditivo: O Campo Data de Publicação LDO não foi preenchido corretamente!, Inválido!!!"_s,
                       u"Impeditivo: O Campo Data LOA não foi preenchido corretamente!, Inválido!!!"_s,
                       u"Impeditivo: O Campo Data de Publicação da Alteração do PPA não foi preenchido "
                       u"corretamente!, Inválido!!!"_s,
                       u"Impeditivo: O Campo Data de Publicação da Lei PPA não foi preenchido corretamente!, "
                       u"Inválido!!!"_s};
}

// One record for the entity of the installation, the percentage of 20 % as "0020"; every
// missing date reported in turn, the record written with empty dates.
void TstPlanejamento::leisOrcamentarias() {
    QFETCH(qint64, entidade);
    QFETCH(QString, sql);
    QFETCH(QStringList, registros);
    QFETCH(QStringList, problemas);
    Ambiente a(u"00"_s, entidade, sql);
    QCOMPARE(a.campos(geradores::LeisOrcamentarias(), {}), registros);
    QCOMPARE(a.problemas(), problemas);
    QVERIFY(a.gravado(geradores::LeisOrcamentarias()));
}

void TstPlanejamento::alteracoesLeis_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QStringList>("registros");
    QTest::addColumn<QStringList>("problemas");
    const QString lei300 = u"300/2018|2018-03-02|03|0"_s;
    const QString lei320 = u"320/2018|2018-04-27|03|0"_s;
    const QString sem = u"Impeditivo: Lei de Alteração Orçamentária Não Preenchida!"_s;
    const QString semData = u"Impeditivo: Data da Lei de Alteração Orçamentária Não Preenchida!"_s;
    // The budget law's own decree adds nothing; the plan's amendment of 15 March; the law of
    // the decree of April, whose entry is of May.
    QTest::newRow("02") << u"02"_s << QStringList{u"||03|0"_s, lei300, lei320, u"240/2018|2018-03-05|01|0"_s}
                        << QStringList{sem, semData};
    QTest::newRow("01: emenda de 1/1") << u"01"_s << QStringList{u"230/2017|2017-12-20|01|0"_s} << QStringList();
    QTest::newRow("03: nenhuma") << u"03"_s << QStringList() << QStringList();
    QTest::newRow("07") << u"07"_s
                        << QStringList{u"||03|0"_s, lei300, lei320, u"230/2017|2017-12-20|01|0"_s,
                                       u"240/2018|2018-03-05|01|0"_s}
                        << QStringList{sem, semData};
    // Every entity's laws, the law both cite written once.
    QTest::newRow("08") << u"08"_s
                        << QStringList{u"||03|0"_s, lei300, lei320, u"310/2018|2018-06-04|03|0"_s,
                                       u"230/2017|2017-12-20|01|0"_s, u"240/2018|2018-03-05|01|0"_s}
                        << QStringList{sem, semData};
}

void TstPlanejamento::alteracoesLeis() {
    QFETCH(QString, bim);
    QFETCH(QStringList, registros);
    QFETCH(QStringList, problemas);
    Ambiente a(bim);
    QCOMPARE(a.campos(geradores::AlteracoesLeis(), {}), registros);
    QCOMPARE(a.problemas(), problemas);
    QVERIFY(a.gravado(geradores::AlteracoesLeis()));
}

void TstPlanejamento::decretos_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QStringList>("registros"); // numeroAlteracao|unit|kind|value
    const QStringList bimestre2 = {
        u"1|0501|01|50.00"_s,  u"2|0501|02|30.00"_s,  u"3|0501|03|20.00"_s, u"4|0501|04|10.00"_s,
        u"5|0201|05|40.00"_s,  u"6|0201|06|41.00"_s,  u"7|0201|07|42.00"_s, u"8|0201|08|43.00"_s,
        u"9|0501|09|25.00"_s,  u"10|0501|13|5.00"_s,  u"11|0201|11|60.00"_s, u"12|0501||6.00"_s,
        u"15|0201|01|8.00"_s,  u"18|0501|01|12.00"_s, u"00123|0501|01|7.00"_s,
    };
    QTest::newRow("02") << u"02"_s << bimestre2;
    // The entry of May on the decree of April counts in the entry's bimester.
    QStringList setima = bimestre2;
    setima.insert(14, u"19|0501|01|13.00"_s);
    setima.insert(15, u"22|0501|01|16.00"_s);
    QTest::newRow("07") << u"07"_s << setima;
    QStringList oitava = bimestre2;
    oitava.insert(13, u"17|0201|01|11.00"_s);
    oitava.insert(15, u"19|0501|01|13.00"_s);
    oitava.insert(16, u"20|0201|01|14.00"_s);
    oitava.insert(17, u"21|0201|01|15.00"_s);
    oitava.insert(18, u"22|0501|01|16.00"_s);
    QTest::newRow("08") << u"08"_s << oitava;
}

// Every kind of change in the table's order, reductions made positive, zero entries and
// entries without decree left out, the entity's own in the bimesters and "07", every
// entity's in "08", the last day's afternoon counted.
void TstPlanejamento::decretos() {
    QFETCH(QString, bim);
    QFETCH(QStringList, registros);
    Ambiente a(bim);
    QCOMPARE(a.campos(geradores::DecretoAlteracaoOrcamentaria(), {u"numeroAlteracao"_s, u"idUnidadeOrcamentaria"_s,
                                                                   u"tipoAlteracao"_s, u"valorAlteracao"_s}),
             registros);
    // The first entry whole; the sheet without court link is logged and written.
    QCOMPARE(Ambiente::registros(a.acp.conjunto(u"AlteracaoDotacao"_s)).first(),
             u"01|0501|04|122|0002|2002|3390390000000000|001000000|101|2018-03-05|2018-03-05|1|01|50.00"_s);
    QCOMPARE(a.problemas(), QStringList{u"Impeditivo: Vinculo 1.060 sem informação do vinculo do DUD-UV!!!"_s});
    a.g.CdsLog.primeiro();
    QCOMPARE(a.g.CdsLog.texto(u"CORRECAO"),
             u"Entre no Módulo DUD-UV, clique no botão \"Classif.Vinculo\" e efetue o acerto."_s);
}

void TstPlanejamento::numeroDaAlteracao_data() {
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("curto") << u"12"_s << u"12"_s;
    QTest::newRow("cinco") << u"12345"_s << u"12345"_s;
    QTest::newRow("100123") << u"100123"_s << u"00123"_s;
    QTest::newRow("100129") << u"100129"_s << u"00129"_s;
    QTest::newRow("vazio") << QString() << QString();
}

void TstPlanejamento::numeroDaAlteracao() {
    QFETCH(QString, numero);
    QFETCH(QString, esperado);
    QCOMPARE(geradores::numeroDaAlteracao(numero), esperado);
}

void TstPlanejamento::metasFiscais_data() {
    QTest::addColumn<bool>("arquivo");
    QTest::addColumn<ListaDeMetas>("linhas");
    QTest::addColumn<QString>("esperado");
    const QString zeros = u"0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00"_s;
    QTest::newRow("sem arquivo") << false << ListaDeMetas() << zeros;
    QTest::newRow("chaves 1 e 3")
        << true << ListaDeMetas{{u"1"_s, u"1500000.5"_s}, {u"3"_s, u"1480000.25"_s}}
        << u"1500000.50|0.00|1480000.25|0.00|0.00|0.00|0.00|0.00"_s;
    // A primary deficit keeps its sign; a value read exactly, never through a double.
    QTest::newRow("todas")
        << true
        << ListaDeMetas{{u"1"_s, u"12345678901.23"_s}, {u"2"_s, u"2"_s},   {u"3"_s, u"3.1"_s},
                                              {u"4"_s, u"4"_s},              {u"5"_s, u"-250000.75"_s},
                                              {u"6"_s, u"-6"_s},             {u"7"_s, u"7"_s},    {u"8"_s, QString()},
                                              {u"9"_s, u"9"_s}}
        << u"12345678901.23|2.00|3.10|4.00|-250000.75|-6.00|7.00|0.00"_s;
}

// One record always: the file's targets by key, "0.00" for a missing key or file.
void TstPlanejamento::metasFiscais() {
    QFETCH(bool, arquivo);
    QFETCH(ListaDeMetas, linhas);
    QFETCH(QString, esperado);
    Ambiente a;
    if (arquivo) {
        QFile f(a.metas());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pacoteDeMetas(linhas));
    }
    QCOMPARE(a.campos(geradores::MetasFiscaisAnexoI(), {}), QStringList{esperado});
    QVERIFY(a.gravado(geradores::MetasFiscaisAnexoI()));
    QVERIFY(a.problemas().isEmpty());
}

// An unreadable file ends the run with the message naming it; no file is written.
void TstPlanejamento::metasIlegiveis() {
    Ambiente a;
    QFile f(a.metas());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<DATAPACKET><ROWDATA><ROW COD=");
    f.close();
    try {
        a.gerar(geradores::MetasFiscaisAnexoI());
        QFAIL("o arquivo ilegível deveria encerrar a geração");
    } catch (const Erro& e) {
        QVERIFY2(e.mensagem().contains(u"LDOMETAS.XML"_s), qPrintable(e.mensagem()));
    }
    QVERIFY(!a.gravado(geradores::MetasFiscaisAnexoI()));
}

// Unit 005+01 and revenue unit 0200501: the register, the plan, both budgets and the decree
// file name it "0501", as the run sets the revenue unit; 02+01 stays "0201".
void TstPlanejamento::unidadeDeOrgaoDeTresCaracteres() {
    QCOMPARE(unidadeOrcamentaria(u"00501"), u"0501"_s);
    QCOMPARE(unidadeOrcamentaria(u"0201"), u"0201"_s);
    const QString plano = u"INSERT INTO CONPLA_TCE (BALCO, TIPO, N1) VALUES ('11214710000000000', 'A', "
                          u"'10000000000000000');"
                          u"INSERT INTO CONPLA_TCE (BALCO, TIPO, N1) VALUES ('43391090000000000', 'A', "
                          u"'40000000000000000'); COMMIT;"_s;
    for (const QString& bim : {u"00"_s, u"02"_s}) {
        teste::AmbienteGeracao a(teste::fixture(u"planejamento.sql"_s) + plano +
                                 u"INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO) VALUES (1, 4, '43391090000000000');"
                                 u"COMMIT;"_s);
        QCOMPARE(a.g.Gerar(a.pedido(bim, 1)), TdmGerador::Desfecho::Gerado);
        QCOMPARE(a.g.ctx.UnidadeReceita, u"0501"_s);
        const QString pasta = a.g.ctx.PathXML;
        const QStringList arquivos = bim == u"00"_s
                                         ? QStringList{u"UnidadeOrcamentaria.xml"_s, u"Ppa.xml"_s,
                                                       u"LoaDespesa.xml"_s, u"LoaReceita.xml"_s}
                                         : QStringList{u"DecretoAlteracaoOrcamentaria.xml"_s};
        for (const QString& arquivo : arquivos) {
            QFile f(pasta + arquivo);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(arquivo));
            const QByteArray bytes = f.readAll();
            QVERIFY2(bytes.contains("<idUnidadeOrcamentaria>0501</idUnidadeOrcamentaria>"), qPrintable(arquivo));
            QVERIFY2(!bytes.contains("<idUnidadeOrcamentaria>0050</idUnidadeOrcamentaria>"), qPrintable(arquivo));
        }
    }
}

QTEST_GUILESS_MAIN(TstPlanejamento)
#include "tst_planejamento.moc"
