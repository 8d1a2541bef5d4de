/*
 * Exercises the in-memory table Cds through its public calls. Each test builds its own table over
 * a field layout, opens it, appends or edits rows, saves each change with gravar, then navigates,
 * filters and reads values back; no state is shared between tests. Two tests handle XML packets:
 * one round-trips a table through salvar and carregar in a temporary folder, and one parses bytes
 * in the form an installation ships with dePacoteXml. A data-driven pair checks that malformed or
 * missing files are refused with an Erro.
 */
#include "db/erros.h"
#include "engine/cds.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

class TstCds : public QObject {
    Q_OBJECT

private slots:
    void larguraE1252();
    void edicaoENavegacao();
    void filtro();
    void pacote_idaEVolta();
    void pacote_comoEnviado();
    void pacote_invalido_data();
    void pacote_invalido();
};

void TstCds::larguraE1252() {
    // PADRAO, given no width, keeps 20 characters, as its expected value below shows; N is read
    // and written only through the integer calls.
    Cds cds(u"T"_s, {{u"CURTO"_s, 5}, {u"PADRAO"_s}, {u"N"_s, 0, TipoCampo::Inteiro}});
    cds.abrir();
    cds.acrescentar();
    cds.definir(u"CURTO", u"Conceição"_s);
    // Field names match regardless of case, so "padrao" writes PADRAO.
    cds.definir(u"padrao", u"😀 ≠ ¾ — texto comprido demais para vinte"_s);
    cds.definirInteiro(u"N", 42);
    cds.gravar();
    // Text is cut to the field width: "Conceição" keeps only its first 5 characters.
    QCOMPARE(cds.texto(u"CURTO"), u"Conce"_s);
    // Characters the stored encoding cannot hold become one "?" each, and then the 20-character
    // cut applies: "? ? ¾ — texto compri" is exactly 20 long.
    QCOMPARE(cds.texto(u"PADRAO"), u"? ? ¾ — texto compri"_s);
    QCOMPARE(cds.inteiro(u"N"), 42);
    // An unknown field name throws Erro both when writing and when reading.
    QVERIFY_THROWS_EXCEPTION(Erro, cds.definir(u"X", u"1"_s));
    QVERIFY_THROWS_EXCEPTION(Erro, cds.texto(u"INEXISTENTE"));
}

void TstCds::edicaoENavegacao() {
    Cds cds(u"T"_s, {{u"A"_s, 10}});
    cds.abrir();
    for (const char* v : {"um", "dois", "tres"}) {
        cds.acrescentar();
        cds.definir(u"A", QString::fromLatin1(v));
    }
    cds.gravar();
    QCOMPARE(cds.quantidade(), 3);
    // After gravar the current row stays on the last appended one.
    QCOMPARE(cds.texto(u"A"), u"tres"_s);
    cds.primeiro();
    cds.proximo();
    // primeiro then proximo lands on the second row, which editar opens for change.
    cds.editar();
    cds.definir(u"A", u"DOIS"_s);
    cds.gravar();
    QStringList lidos;
    for (cds.primeiro(); !cds.fim(); cds.proximo())
        lidos << cds.texto(u"A");
    QCOMPARE(lidos, (QStringList{u"um"_s, u"DOIS"_s, u"tres"_s}));
    cds.acrescentar();
    cds.definir(u"A", u"quatro"_s);
    // cancelar drops the pending appended row, so the count stays at 3.
    cds.cancelar();
    QCOMPARE(cds.quantidade(), 3);
    // With no row being appended or edited, definir throws.
    QVERIFY_THROWS_EXCEPTION(Erro, cds.definir(u"A", u"fora de edição"_s));
    // recriar swaps the layout and empties the rows but leaves the table open.
    cds.recriar({{u"B"_s, 3}});
    QVERIFY(cds.vazio());
    QVERIFY(cds.aberto());
    QVERIFY(!cds.temCampo(u"A"));
}

void TstCds::filtro() {
    Cds cds(u"T"_s, {{u"A"_s, 10}});
    cds.abrir();
    for (int i = 1; i <= 5; ++i) {
        cds.acrescentar();
        cds.definir(u"A", QString::number(i));
        cds.gravar();
    }
    // The predicate keeps odd values, so 1, 3 and 5 are visible while quantidade still counts all
    // 5 rows.
    cds.filtrar([](const LinhaCds& l) { return l.texto(u"A").toInt() % 2 == 1; });
    QCOMPARE(cds.visiveis(), 3);
    QCOMPARE(cds.quantidade(), 5);
    cds.acrescentar();
    cds.definir(u"A", u"7"_s);
    cds.gravar();
    cds.acrescentar();
    cds.definir(u"A", u"8"_s);
    cds.gravar();
    // Rows saved while the filter is on are judged by it: 7 joins the visible set and 8 does not,
    // giving 4.
    QCOMPARE(cds.visiveis(), 4);
    // linhaVisivel counts from zero over visible rows only (1, 3, 5, 7), so index 3 is the row
    // holding 7.
    QCOMPARE(cds.linhaVisivel(3).texto(u"A"), u"7"_s);
    cds.removerFiltro();
    QCOMPARE(cds.visiveis(), 7);
}

void TstCds::pacote_idaEVolta() {
    QTemporaryDir dir;
    Cds cds(u"LOG"_s, {{u"TEXTO"_s, 30}, {u"N"_s, 0, TipoCampo::Inteiro}, {u"DATA"_s, 0, TipoCampo::Data}});
    cds.abrir();
    cds.acrescentar();
    cds.definir(u"TEXTO", u"Ação \"aspas\" <b> & 'x'"_s);
    cds.definirInteiro(u"N", -3);
    cds.definirData(u"DATA", QDate(2018, 6, 30));
    cds.acrescentar(); // a row of nulls
    cds.gravar();
    const QString arquivo = dir.filePath(u"log.xml"_s);
    cds.salvar(arquivo);
    Cds lido;
    try {
        lido = Cds::carregar(arquivo);
    } catch (const Erro& e) {
        // A load failure is reported with the Erro's own message rather than as an unexplained
        // exception.
        QFAIL(qPrintable(e.mensagem()));
    }
    QCOMPARE(lido.layout().size(), 3);
    QCOMPARE(lido.layout()[0].largura, 30);
    QCOMPARE(lido.layout()[1].tipo, TipoCampo::Inteiro);
    // The first row survives the second acrescentar, as this count of 2 shows.
    QCOMPARE(lido.quantidade(), 2);
    // After carregar the current row is the first one; quotes, angle brackets, ampersand and
    // apostrophe come back unchanged.
    QCOMPARE(lido.texto(u"TEXTO"), u"Ação \"aspas\" <b> & 'x'"_s);
    QCOMPARE(lido.inteiro(u"N"), -3);
    QCOMPARE(lido.data(u"DATA"), QDate(2018, 6, 30));
    // The row left all null reads back as empty text.
    QVERIFY(lido.linhaVisivel(1).texto(u"TEXTO").isEmpty());

    // A save that cannot complete leaves the previous file as it was.
    const QByteArray antes = [&] { QFile f(arquivo); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // The target folder does not exist, so salvar throws; the earlier file is then compared byte
    // for byte.
    QVERIFY_THROWS_EXCEPTION(Erro, cds.salvar(dir.filePath(u"nao/existe/log.xml"_s)));
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), antes);
}

// Installation files come as the accounting product ships them: ANSI text without an
// encoding declaration, other field types, RowState attributes.
void TstCds::pacote_comoEnviado() {
    const QByteArray enviado = "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                               "<FIELD attrname=\"CODRE\" fieldtype=\"string\" WIDTH=\"25\"/>"
                               "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"8\"/>"
                               "<FIELD attrname=\"NIVEL\" fieldtype=\"i2\"/>"
                               "<FIELD attrname=\"VALOR\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"15\"/>"
                               "<FIELD attrname=\"INICIO\" fieldtype=\"date\"/>"
                               "</FIELDS><PARAMS/></METADATA><ROWDATA>"
                               "<ROW RowState=\"4\" CODRE=\"1112.50.00\" DESCRICAO=\"Receita Pr\xf3pria\" NIVEL=\"5\" "
                               "VALOR=\"1234.56\" INICIO=\"20180105\"/>"
                               "<ROW CODRE=\"9999\"/></ROWDATA></DATAPACKET>";
    // The i2 field reads as an integer, fixed as its text and date from its eight-digit form; the
    // RowState attribute does not stop the row from loading, and a row carrying only CODRE still
    // counts.
    const Cds cds = Cds::dePacoteXml(enviado, u"REC"_s);
    QCOMPARE(cds.quantidade(), 2);
    QCOMPARE(cds.texto(u"CODRE"), u"1112.50.00"_s);
    QCOMPARE(cds.texto(u"DESCRICAO"), u"Receita "_s); // cut to its width
    QCOMPARE(cds.inteiro(u"NIVEL"), 5);
    QCOMPARE(cds.texto(u"VALOR"), u"1234.56"_s);
    QCOMPARE(cds.data(u"INICIO"), QDate(2018, 1, 5));
}

void TstCds::pacote_invalido_data() {
    // Empty bytes, plain text, XML cut mid-tag and XML with another root must each be refused.
    QTest::addColumn<QByteArray>("conteudo");
    QTest::newRow("vazio") << QByteArray();
    QTest::newRow("nao xml") << QByteArray("CODRE;NOME\n1;x\n");
    QTest::newRow("truncado") << QByteArray("<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"string\"");
    QTest::newRow("outro xml") << QByteArray("<Sicap><Funcao/></Sicap>");
}

void TstCds::pacote_invalido() {
    QFETCH(QByteArray, conteudo);
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(u"RECEITAS.XML"_s);
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    f.close();
    try {
        Cds::carregar(arquivo);
        QFAIL("esperava erro");
    } catch (const Erro& e) {
        // Whatever the failure, the message must name the file and call it invalid.
        QVERIFY2(e.mensagem().startsWith(u"Arquivo "_s) && e.mensagem().contains(u"inválido"_s), qPrintable(e.mensagem()));
    }
    // A missing file also throws; its wording is not checked.
    QVERIFY_THROWS_EXCEPTION(Erro, Cds::carregar(dir.filePath(u"nao-existe.xml"_s)));
}

QTEST_GUILESS_MAIN(TstCds)
#include "tst_cds.moc"
