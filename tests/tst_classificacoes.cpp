#include "engine/gerador.h"
#include "generators/classificacoes.h"
#include "generators/receitas.h"
#include "suporte/conta_receita_literal.h"
#include "suporte/geracao.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// The classifications fixture over the registers one, prepared as a third-bimester run of
// the city hall.
struct Ambiente : teste::AmbienteGeracao {
    explicit Ambiente(const QString& sqlExtra = {})
        : AmbienteGeracao(teste::fixture(u"registros.sql"_s) + teste::fixture(u"classificacoes.sql"_s) + sqlExtra) {
        preparar(u"03"_s, 1);
    }

    QStringList gerarOrdenado(const Definicao& definicao) {
        QStringList linhas = registros(gerar(definicao));
        linhas.sort();
        return linhas;
    }
    QString lista() const { return inst.pastaTabdef() + geradores::kListaDeducoes; }
    bool gravado(const Definicao& definicao) const { return QFileInfo::exists(g.ctx.PathXML + definicao.arquivo); }
    // A deduction list from an earlier run.
    void listaAntiga() const {
        Cds antiga(u"antiga"_s, geradores::layoutListaDeducoes());
        antiga.abrir();
        antiga.acrescentar();
        antiga.definir(u"CODIGO", u"9999999999999999"_s);
        antiga.gravar();
        antiga.salvar(lista());
    }
    QByteArray bytesDaLista() const {
        QFile f(lista());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

const QStringList kDedutorasDaTabela = {
    u"9170000000000000|DEDUCOES DA RECEITA|S|03"_s,
    u"9171000000000000|DEDUCOES DA RECEITA PARA FORMACAO DO FUNDEB|S|04"_s,
    u"9171721010200000|DEDUCAO DO FPM PARA O FUNDEB|A|07"_s,
    u"9171722010100000|DEDUCAO DO ICMS PARA O FUNDEB|A|07"_s,
    u"9172000000000000|OUTRAS DEDUCOES DA RECEITA|S|04"_s,
    u"9172112500100000|RESTITUICOES DE IPTU|A|07"_s,
};

} // namespace

class TstClassificacoes : public QObject {
    Q_OBJECT

private slots:
    void recursoVinculado_data();
    void recursoVinculado();
    void rubricaDespesa();
    void contaReceitaIgualAoComandoLiteral();
    void contaReceita();
    void tabelaDoTribunalIlegivel();
    void listaQueNaoSePodeGravar();
    void cancelamento();
};

void TstClassificacoes::recursoVinculado_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("registros");
    QTest::addColumn<QStringList>("problemas");
    const QString fixo = u"000000000|Fonte Sintetica do TCE/TO|RECUROS AO MUNICPIO|1"_s;
    QTest::newRow("links do ano")
        << QString()
        << QStringList{fixo, u"001000000|RECURSOS ORDINARIOS|Livre aplicacao|3"_s, u"002000000|EDUCACAO||1"_s,
                       u"004000000|SAUDE|Acoes de saude|0"_s}
        << QStringList{u"Impeditivo: Tipo do Vinculo do DUD-UV (004000000) não pode ser vazio!!!"_s,
                       u"Indicativo: Finalidade do Vinculo do DUD-UV (002000000) vazio!!!"_s};
    QTest::newRow("ano sem links") << u"DELETE FROM VELTA_VINCULO WHERE ANO = '2018'; COMMIT;"_s << QStringList{fixo}
                                   << QStringList();
}

// The year's links and the fixed one; a link without purpose or type is still written.
void TstClassificacoes::recursoVinculado() {
    QFETCH(QString, sql);
    QFETCH(QStringList, registros);
    QFETCH(QStringList, problemas);
    Ambiente a(sql);
    QCOMPARE(a.gerarOrdenado(geradores::RecursoVinculado()), registros);
    QStringList p = a.problemas();
    p.sort();
    QCOMPARE(p, problemas);
    for (a.g.CdsLog.primeiro(); !a.g.CdsLog.fim(); a.g.CdsLog.proximo())
        QCOMPARE(a.g.CdsLog.texto(u"CORRECAO"), u"Clique no botão Cadatro de Vinculos e efetue o acerto."_s);
    QVERIFY(a.gravado(geradores::RecursoVinculado()));
}

// Valid classifications only, their points removed, with levels 01, 04, 09 and "0" for a
// code whose groups are all zero.
void TstClassificacoes::rubricaDespesa() {
    Ambiente a;
    QCOMPARE(a.gerarOrdenado(geradores::RubricaDespesa()),
             (QStringList{u"0000000000000000|SEM GRUPOS|S|0"_s, u"3000000000000000|DESPESAS CORRENTES|S|01"_s,
                          u"3190110000000000|VENCIMENTOS|A|04"_s, u"3390390501010101|ASSESSORIA CONTABIL|A|09"_s}));
    QVERIFY(a.problemas().isEmpty());
}

// The accounts under their effective codes, the court's deduction accounts in file order,
// the revenue account list for the rest of the run and the deduction list replacing the
// previous one.
void TstClassificacoes::contaReceita() {
    Ambiente a;
    a.listaAntiga();
    // A filter left by the synthetic-account check of an earlier run.
    a.g.cdsVer.filtrar([](const LinhaCds&) { return false; });

    const QStringList registros = Ambiente::registros(a.gerar(geradores::ContaReceita()));
    QCOMPARE(registros.size(), 14);
    QStringList doBanco = registros.mid(0, 8);
    doBanco.sort();
    QCOMPARE(doBanco, (QStringList{
                          u"0|||10"_s, // imported without origin
                          u"1110000000000000|IMPOSTOS|S|03"_s,
                          u"1112500200000000|IPTU PRINCIPAL|A|06"_s,
                          u"1113050000000000|ISS|S|05"_s,
                          u"1113050100000000|ISS LOCAL|A|06"_s,
                          u"1113050300000000|ISS LOCAL SINTETICA|S|06"_s,
                          u"9112500100000000|DEDUCAO IPTU|A|06"_s,
                          u"9171721010200000|DEDUCAO FPM FUNDEB|A|08"_s, // and again from the court's table
                      }));
    QCOMPARE(registros.mid(8), kDedutorasDaTabela);
    QCOMPARE(a.problemas(), QStringList{u"Impeditivo: Código da Receitas  não pode ser vazio!!!"_s});
    a.g.CdsLog.primeiro();
    QCOMPARE(a.g.CdsLog.texto(u"CORRECAO"),
             u"Acesse o Menu Parametros, Opção Receitas de Dedução e efetue o relacionamento."_s);
    QVERIFY(a.gravado(geradores::ContaReceita()));

    // 9999 and 95 stay in the list of accounts; the filter is gone.
    QVERIFY(!a.g.cdsVer.filtrado());
    QStringList contas = Ambiente::registros(a.g.cdsVer);
    contas.sort();
    QCOMPARE(contas, (QStringList{u"1110.00.00.00.00.00.00|S"_s, u"1112.50.02.00.00.00.00|A"_s,
                                  u"1113.05.00.00.00.00.00|S"_s, u"1113.05.01.00.00.00.00|A"_s,
                                  u"1113.05.03.00.00.00.00|S"_s, u"9112.50.01.00.00.00.00|A"_s,
                                  u"9171.72.10.10.20.00.00|A"_s, u"9511.25.00.00.00.00.00|A"_s,
                                  u"9999.99.00.00.00.00.00|S"_s, u"|"_s}));
    QVERIFY(a.g.SINTETICA_COM_FILHOS(u"1113.05.00.00.00.00.00", u"5"));
    QVERIFY(!a.g.SINTETICA_COM_FILHOS(u"1113.05.03.00.00.00.00", u"6"));

    // The list: the database's deduction accounts, then the court's.
    Cds lista = Cds::carregar(a.lista());
    QCOMPARE(lista.layout().size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(lista.layout()[i].nome, geradores::layoutListaDeducoes()[i].nome);
        QCOMPARE(lista.layout()[i].largura, geradores::layoutListaDeducoes()[i].largura);
    }
    QCOMPARE(Ambiente::registros(lista),
             QStringList({u"9112500100000000|DEDUCAO IPTU|A|06"_s, u"9171721010200000|DEDUCAO FPM FUNDEB|A|08"_s}) +
                 kDedutorasDaTabela);
}

// An unreadable table of the court ends the run with its name; the old list stays.
void TstClassificacoes::tabelaDoTribunalIlegivel() {
    Ambiente a;
    a.listaAntiga();
    const QByteArray antiga = a.bytesDaLista();
    QFile tabela(a.inst.pastaTabdef() + geradores::kTabelaReceitasTCE);
    QVERIFY(tabela.open(QIODevice::WriteOnly | QIODevice::Truncate));
    tabela.write("<html>não é um pacote</html>");
    tabela.close();
    try {
        a.gerar(geradores::ContaReceita());
        QFAIL("esperava erro");
    } catch (const Erro& e) {
        QVERIFY2(e.mensagem().contains(u"ZENTA_RECEITAS_2013.XML"_s), qPrintable(e.mensagem()));
    }
    QCOMPARE(a.bytesDaLista(), antiga);
    QVERIFY(!a.gravado(geradores::ContaReceita()));
}

// A list that cannot be written ends the run with its name, before the file, and leaves
// nothing half-written in the folder.
void TstClassificacoes::listaQueNaoSePodeGravar() {
    Ambiente a;
    QVERIFY(QDir().mkpath(a.lista())); // a folder where the list should go
    const QStringList antes = QDir(a.inst.pastaTabdef()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    try {
        a.gerar(geradores::ContaReceita());
        QFAIL("esperava erro");
    } catch (const Erro& e) {
        QVERIFY2(e.mensagem().contains(u"RECEITAS_9_TO.XML"_s), qPrintable(e.mensagem()));
    }
    QVERIFY(!a.gravado(geradores::ContaReceita()));
    QCOMPARE(QDir(a.inst.pastaTabdef()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), antes);
}

// A cancel while a file is made: no file, and no new deduction list.
void TstClassificacoes::cancelamento() {
    for (const Definicao* definicao :
         {&geradores::RecursoVinculado(), &geradores::RubricaDespesa(), &geradores::ContaReceita()}) {
        Ambiente a;
        a.listaAntiga();
        const QByteArray antiga = a.bytesDaLista();
        a.pessoa.aoProcessarEventos = [&] { a.g.ctx.cancelar = true; };
        a.gerar(*definicao);
        QVERIFY2(!a.gravado(*definicao), qPrintable(definicao->arquivo));
        QCOMPARE(a.bytesDaLista(), antiga);
    }
}

// Each account's name, looked up in one read of the chart, is the one the statement's
// per-account scan finds: two valid accounts sharing the first 22 characters (the first one
// met wins), an origin whose only account is invalid (no name), a code shorter than 22
// characters, an account imported without origin (null code).
void TstClassificacoes::contaReceitaIgualAoComandoLiteral() {
    Ambiente a(u"INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, TIPO, VALIDO, CODRE_ORIGEM, IMPORTADO) VALUES "
               u"('1112.50.02.00.00.00.00.07', 'IPTU DESDOBRADO', 11, 'A', 'S', '1112.50.02.00.00.00.00.07', 'S');\n"
               u"INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, TIPO, VALIDO, CODRE_ORIGEM, IMPORTADO) VALUES "
               u"('1722.01.09.00.00.00.00.00', 'ICMS IMPORTADO', 6, 'A', 'S', '1722.01.01.00.00.00.00.00', 'S');\n"
               u"INSERT INTO RECTAB (CODRE, NOMRE, NIVEL, TIPO, VALIDO, CODRE_ORIGEM, IMPORTADO) VALUES "
               u"('1113', 'CÓDIGO CURTO', 1, 'S', 'S', '1113', 'S');\n"
               u"COMMIT;"_s);
    const QStringList programa = Ambiente::registros(a.gerar(geradores::ContaReceita()));

    Cds esperado(u"esperado"_s, geradores::ContaReceita().layout());
    esperado.abrir();
    a.g.SQL(teste::contaReceitaLiteral(a.g.ctx), false);
    for (a.g.CdsGeral.primeiro(); !a.g.CdsGeral.fim(); a.g.CdsGeral.proximo())
        a.g.acrescentar(esperado, geradores::ContaReceita(), Linha(a.g, a.g.CdsGeral, esperado));
    const QStringList literal = Ambiente::registros(esperado);
    QCOMPARE(programa.mid(0, literal.size()), literal);
    QVERIFY(literal.contains(u"1112500200000000|IPTU PRINCIPAL|A|06"_s));
    QVERIFY(literal.contains(u"1722010100000000|||06"_s));
    QVERIFY(literal.contains(u"0000000000001113|CODIGO CURTO|S|10"_s));
}

QTEST_GUILESS_MAIN(TstClassificacoes)
#include "tst_classificacoes.moc"
