/*
 * Tests the SICAP XML writer, and the generation module's steps for opening, closing and logging a
 * file. `conjunto` builds an in-memory set from a layout and rows. `escrever` renders that set
 * into a buffer with the record's omit-empty rule, and the byte tests compare its output exactly.
 * `Ambiente` wraps a module over a fixture database, and those tests call CRIAR_ARQ before
 * Fecha_arq. They then inspect the registry of files (CdsGerando), the problem log (CdsLog) and
 * the folder on disk. The definition tests run a one-element Definicao over TABEMPRESA and check
 * how that element's value is formatted.
 */
#include "engine/definicao.h"
#include "engine/gerador.h"
#include "engine/sicapxml.h"
#include "generators/empenhos.h"
#include "suporte/geracao.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// Yields an empty array when the file cannot be opened, so a missing file compares as empty
// instead of aborting the test.
QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each row is appended, filled and committed in turn, and value i goes to the field named by
// layout[i], so values match fields only by position. Fields left without a value stay null, which
// is what the omit-empty cases rely on.
Cds conjunto(const QString& nome, const Layout& layout, const QList<QStringList>& linhas) {
    Cds cds(nome, layout);
    cds.abrir();
    for (const QStringList& l : linhas) {
        cds.acrescentar();
        for (int i = 0; i < l.size(); ++i)
            cds.definir(layout[i].nome, l[i]);
        cds.gravar();
    }
    return cds;
}

// The writer's rules are those of the file's definition: only the commitments leave out
// an empty contract date.
QByteArray escrever(const QString& registro, const Cds& cds) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Only the record name equal to the Empenhos generator's record takes that generator's rules.
    // Any other name gets default rules, under which an empty element is still written, as the
    // "Outro" case shows.
    const RegrasEscrita regras =
        registro == geradores::Empenhos().registro() ? geradores::Empenhos().escrita : RegrasEscrita{};
    escreverSicap(buffer, registro, cds, regras.omitirVazios);
    return buffer.data();
}

// A generation module over a real (empty) database, writing into the 3rd bimester's folder.
struct Ambiente : teste::AmbienteGeracao {
    Ambiente() : AmbienteGeracao(teste::fixture(u"basico.sql"_s)) { preparar(u"03"_s); }
};

} // namespace

// Each slot builds its own data or environment, so the slots do not depend on one another's order.
class TstEscrita : public QObject {
    Q_OBJECT

private slots:
    void bytes_data();
    void bytes();
    void registroSemCampos();
    void status_data();
    void status();
    void falhaDeEscrita();
    void cancelamento();
    void sql_filtroDaEntidade();
    void log_larguras();
    void modoDesign();
    void definicao_data();
    void definicao();
    void definicao_semLinhas();
    void definicao_errosDeConversaoNumaMensagem();
};

void TstEscrita::bytes_data() {
    QTest::addColumn<QString>("registro");
    QTest::addColumn<QByteArray>("esperado");
    QTest::addColumn<int>("caso");

    // Every expected output starts with this declaration and root, and each line ends in CRLF. An
    // empty set ("vazio") gives just the header plus the closing tag.
    const QByteArray cabeca = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n";
    QTest::newRow("vazio") << "Funcao" << cabeca + "</Sicap>\r\n" << 0;
    // The second row's null name is still written as an empty <nome></nome>, because Funcao is not
    // the commitments record.
    QTest::newRow("funcao")
        << "Funcao"
        << cabeca + "<Funcao>\r\n<idFuncao>04</idFuncao>\r\n<nome>ADMINISTRA\xc7\xc3O</nome>\r\n</Funcao>\r\n"
                    "<Funcao>\r\n<idFuncao>10</idFuncao>\r\n<nome></nome>\r\n</Funcao>\r\n</Sicap>\r\n"
        << 1;
    // Row 1 has a null dataContrato and its element is left out entirely, while row 2 keeps it.
    // The omission is per value, not per column.
    QTest::newRow("empenho sem dataContrato")
        << "Empenho"
        << cabeca + "<Empenho>\r\n<numero>1</numero>\r\n</Empenho>\r\n"
                    "<Empenho>\r\n<numero>2</numero>\r\n<dataContrato>2018-01-02</dataContrato>\r\n</"
                    "Empenho>\r\n</Sicap>\r\n"
        << 2;
    // This row uses the same layout and the same null date as the commitments case, under another
    // record name. The empty element is kept, so the rule belongs to the record, not the field.
    QTest::newRow("dataContrato vazio fora do empenho")
        << "Outro"
        << cabeca +
               "<Outro>\r\n<numero>1</numero>\r\n<dataContrato></dataContrato>\r\n</Outro>\r\n</Sicap>\r\n"
        << 3;
    // &, < and > in a value must come out as entities, or the element would break the XML.
    QTest::newRow("escape")
        << "Funcao"
        << cabeca + "<Funcao>\r\n<idFuncao>1</idFuncao>\r\n<nome>A &amp; B &lt;c&gt;</nome>\r\n</Funcao>\r\n"
                    "</Sicap>\r\n"
        << 4;
    // The layout's field is named ididUnidadeOrcamentaria but carries idUnidadeOrcamentaria as its
    // fourth member. The tag uses that label, and an Inteiro field of width 0 still writes its
    // value.
    QTest::newRow("rotulo") << "LoaReceita"
                            << cabeca +
                                   "<LoaReceita>\r\n<idUnidadeOrcamentaria>0201</idUnidadeOrcamentaria>\r\n"
                                   "<numeroNivelConta>5</numeroNivelConta>\r\n</LoaReceita>\r\n</Sicap>\r\n"
                            << 5;
}

void TstEscrita::bytes() {
    QFETCH(QString, registro);
    QFETCH(QByteArray, esperado);
    QFETCH(int, caso);
    const Layout funcao = {{u"idFuncao"_s, 2}, {u"nome"_s, 100}};
    const Layout empenho = {{u"numero"_s, 10}, {u"dataContrato"_s, 10}};
    Cds cds;
    // caso picks the data for each row. registro is also the set's name, and it becomes the
    // element name around every row.
    switch (caso) {
    case 0:
        cds = conjunto(registro, funcao, {});
        break;
    case 1:
        cds = conjunto(registro, funcao, {{u"04"_s, u"ADMINISTRAÇÃO"_s}, {u"10"_s, QString()}});
        break;
    case 2:
        cds = conjunto(registro, empenho, {{u"1"_s, QString()}, {u"2"_s, u"2018-01-02"_s}});
        break;
    case 3:
        cds = conjunto(registro, empenho, {{u"1"_s, QString()}});
        break;
    case 4:
        cds = conjunto(registro, funcao, {{u"1"_s, u"A & B <c>"_s}});
        break;
    case 5:
        cds = conjunto(registro,
                       {{u"ididUnidadeOrcamentaria"_s, 4, TipoCampo::Texto, u"idUnidadeOrcamentaria"_s},
                        {u"numeroNivelConta"_s, 0, TipoCampo::Inteiro}},
                       {{u"0201"_s, u"5"_s}});
        break;
    }
    QCOMPARE(escrever(registro, cds), esperado);
}

// The extension is stripped only when it is all lower case or all upper case. ".Xml" is left in
// the name.
void TstEscrita::registroSemCampos() {
    QCOMPARE(nomeDoRegistro(u"Receita.xml"_s), u"Receita"_s);
    QCOMPARE(nomeDoRegistro(u"Receita.XML"_s), u"Receita"_s);
    QCOMPARE(nomeDoRegistro(u"Receita.Xml"_s), u"Receita.Xml"_s);
}

// (problems logged) -> status; the run-wide kind follows its own rule.
void TstEscrita::status_data() {
    QTest::addColumn<QString>("problemas");
    QTest::addColumn<int>("registros");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("tipoGeral");
    // Each character of problemas becomes one LOG call of that kind. STATUS follows the last kind
    // logged: 1 with none, 4 after I, 0 after E. Zero rows give 3 whatever was logged. tipoGeral
    // keeps E once it appears, so "EI" gives status 4 but kind E.
    QTest::newRow("sem problema") << "" << 2 << 1 << "";
    QTest::newRow("indicativo") << "I" << 2 << 4 << "I";
    QTest::newRow("ultimo impeditivo") << "IE" << 2 << 0 << "E";
    QTest::newRow("ultimo indicativo") << "EI" << 2 << 4 << "E";
    QTest::newRow("vazio vence") << "E" << 0 << 3 << "E";
    QTest::newRow("vazio sem problema") << "" << 0 << 3 << "";
}

void TstEscrita::status() {
    QFETCH(QString, problemas);
    QFETCH(int, registros);
    QFETCH(int, status);
    QFETCH(QString, tipoGeral);
    Ambiente a;
    // The registry row must exist before LOG is called, since the log entries are attached to the
    // file currently open.
    a.g.CRIAR_ARQ(u"03º Bimestre"_s, u"Funcao.xml"_s);
    for (QChar p : problemas)
        a.g.LOG(QString(p), u"problema"_s, u"correção"_s);
    Cds cds = conjunto(u"Funcao"_s, {{u"idFuncao"_s, 2}}, {});
    for (int i = 0; i < registros; ++i) {
        cds.acrescentar();
        cds.definir(u"idFuncao", QString::number(i));
        cds.gravar();
    }
    // The count comes from the set itself, so REGISTROS must equal the rows added in the loop.
    a.g.Fecha_arq(u"x"_s, u"Funcao.xml"_s, cds.quantidade(), cds);
    const QString arquivo = a.g.ctx.PathXML + u"Funcao.xml"_s;
    QVERIFY(QFile::exists(arquivo));
    Cds& r = a.g.CdsGerando;
    r.ultimo();
    QCOMPARE(r.texto(u"ARQUIVO"), u"Funcao.xml"_s);
    QCOMPARE(r.texto(u"TIPO_ARQUIVO"), u"03º Bimestre"_s);
    QCOMPARE(r.inteiro(u"STATUS"), status);
    QCOMPARE(r.inteiro(u"REGISTROS"), registros);
    QCOMPARE(r.data(u"DATA"), QDate(2018, 7, 10));
    const qint64 tamanho = QFileInfo(arquivo).size();
    // The size in bytes is divided by 1024, given three decimals and a comma separator, then "
    // Kb". For example, 1536 bytes become "1,500 Kb".
    QCOMPARE(r.texto(u"TAMANHO"),
             QString::number(static_cast<double>(tamanho) / 1024.0, 'f', 3).replace(u'.', u',') + u" Kb"_s);
    // A null run-wide kind is mapped to a null string, so it compares equal to the empty expected
    // value.
    QCOMPARE(QString(a.g.ctx.ErroTipoGeral.isNull() ? QString() : QString(a.g.ctx.ErroTipoGeral)), tipoGeral);
    // ErroGeral is set whenever anything was logged, whereas Erro stays false because the write
    // itself succeeded.
    QCOMPARE(a.g.ctx.ErroGeral, !problemas.isEmpty());
    QVERIFY(!a.g.ctx.Erro);
    QCOMPARE(a.g.tela.concluidos, 1);
    QCOMPARE(a.pessoa.eventosProcessados, 1);
}

// An output folder that cannot be written: the message with its cause, the registry row
// completed without a size, an impeditive log entry, no partial file, and the next file
// still written elsewhere.
void TstEscrita::falhaDeEscrita() {
    Ambiente a;
    // A plain file named BLOQUEIO is created, so the folder BLOQUEIO/BIM/ below it can never be
    // created.
    QFile bloqueio(a.saida.filePath(u"BLOQUEIO"_s));
    QVERIFY(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    a.g.ctx.PathXML = a.saida.filePath(u"BLOQUEIO/BIM/"_s);
    a.g.CRIAR_ARQ(u"Relacional"_s, u"Orgao.xml"_s);
    Cds cds = conjunto(u"Orgao"_s, {{u"idOrgao"_s, 2}}, {{u"1"_s}});
    a.g.Fecha_arq(u"x"_s, u"Orgao.xml"_s, 1, cds);
    // A failed write shows exactly one message and does not throw, so the run could go on.
    QCOMPARE(a.pessoa.mensagens.size(), 1);
    const Mensagem& m = a.pessoa.mensagens.first();
    QCOMPARE(m.icone, Icone::Informacao);
    QVERIFY2(m.texto.startsWith(u"Ocorreu um erro ao gerar o arquivo XML para Orgao!\rErro: "_s),
             qPrintable(m.texto));
    QVERIFY(m.texto.endsWith(u"\rArquivo será ignorado!"_s));
    // The cause: a sentence, then what the system said.
    QVERIFY2(m.texto.contains(u"Erro: não foi possível gravar na pasta "_s +
                              QDir::toNativeSeparators(a.saida.filePath(u"BLOQUEIO/BIM"_s)) + u": "_s),
             qPrintable(m.texto));
    // The row claims no file, and the log says the remittance lacks it.
    a.g.CdsGerando.ultimo();
    // Status 0 and a zero size mark the file as not delivered.
    QCOMPARE(a.g.CdsGerando.inteiro(u"STATUS"), 0);
    QCOMPARE(a.g.CdsGerando.texto(u"TAMANHO"), u"0,000 Kb"_s);
    QCOMPARE(a.g.CdsLog.quantidade(), 1);
    a.g.CdsLog.primeiro();
    QCOMPARE(a.g.CdsLog.texto(u"ARQUIVO"), u"Orgao.xml"_s);
    QCOMPARE(a.g.CdsLog.texto(u"TIPOERRO"), u"Impeditivo"_s);
    QVERIFY(a.g.CdsLog.texto(u"PROBLEMA").startsWith(u"O arquivo Orgao.xml não foi gravado: não foi possível"_s));
    // No partial output may remain under the final name.
    QVERIFY(!QFileInfo::exists(a.g.ctx.PathXML + u"Orgao.xml"_s));

    // Pointing the output at a writable folder shows the module is still usable after the failure.
    a.g.defineCaminhoCSV(u"BIM032018/"_s);
    a.g.CRIAR_ARQ(u"Relacional"_s, u"Funcao.xml"_s);
    a.g.Fecha_arq(u"x"_s, u"Funcao.xml"_s, 1, cds);
    QVERIFY(QFileInfo::exists(a.g.ctx.PathXML + u"Funcao.xml"_s));
    // The failed file's registry row is kept next to the new one.
    QCOMPARE(a.g.CdsGerando.quantidade(), 2);
}

// A cancelled write leaves no file under the final name, and an earlier complete file of
// the same name stays as it was.
void TstEscrita::cancelamento() {
    Cds cds = conjunto(u"Funcao"_s, {{u"idFuncao"_s, 2}}, {{u"1"_s}, {u"2"_s}});
    bool cancelar = true;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // With the flag already set, the writer returns false instead of completing.
    QVERIFY(!escreverSicap(buffer, u"Funcao"_s, cds, {}, &cancelar));

    Ambiente a;
    // The folder may not exist yet, so it is created before the earlier file is placed in it.
    QDir().mkpath(a.g.ctx.PathXML);
    QFile antigo(a.g.ctx.PathXML + u"Funcao.xml"_s);
    QVERIFY(antigo.open(QIODevice::WriteOnly));
    antigo.write("anterior");
    antigo.close();
    a.g.CRIAR_ARQ(u"x"_s, u"Funcao.xml"_s);
    a.g.ctx.cancelar = true;
    // GerarXML reports the cancel with false. The following Fecha_arq must then neither overwrite
    // the old file nor record a status.
    QVERIFY(!a.g.GerarXML(a.g.ctx.PathXML, u"Funcao.xml"_s, cds));
    a.g.Fecha_arq(u"x"_s, u"Funcao.xml"_s, 2, cds);
    QCOMPARE(ler(a.g.ctx.PathXML + u"Funcao.xml"_s), QByteArray("anterior"));
    a.g.CdsGerando.ultimo();
    QCOMPARE(a.g.CdsGerando.texto(u"STATUS"), QString()); // never finished
    // Exactly one file remains in the folder, so the cancelled write leaves no extra file behind
    // either.
    QVERIFY(QDir(a.g.ctx.PathXML).entryList(QDir::Files).size() == 1);
}

void TstEscrita::sql_filtroDaEntidade() {
    Ambiente a;
    const QString t = u"SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"_s;
    // With an empty entity and the filter on, both companies are returned, and the entity is reset
    // to "0".
    a.g.ctx.Entidade = QString();
    a.g.SQL(t, true);
    QCOMPARE(a.g.CdsGeral.quantidade(), 2);
    QCOMPARE(a.g.ctx.Entidade, u"0"_s);
    // Entity "2" with the filter on keeps only company 2. Passing false ignores the entity and
    // returns both again.
    a.g.ctx.Entidade = u"2"_s;
    a.g.SQL(t, true);
    QCOMPARE(a.g.CdsGeral.quantidade(), 1);
    QCOMPARE(a.g.CdsGeral.inteiro(u"EMPRESA"), 2);
    a.g.SQL(t, false);
    QCOMPARE(a.g.CdsGeral.quantidade(), 2);
    // A statement over an unknown table raises ErroBanco rather than giving an empty set.
    QVERIFY_THROWS_EXCEPTION(ErroBanco, a.g.SQL(u"SELECT X FROM NAO_EXISTE"_s, true));
}

void TstEscrita::log_larguras() {
    Ambiente a;
    a.g.CRIAR_ARQ(u"x"_s, u"Programa.xml"_s);
    // A 300-character problem is cut to the column's 255. Kind "I" is stored as "Indicativo",
    // while an unknown kind "X" leaves TIPOERRO empty.
    a.g.LOG(u"I", QString(300, u'p'), QString(10, u'c'));
    a.g.LOG(u"X", u"outro"_s, u"?"_s);
    Cds& log = a.g.CdsLog;
    QCOMPARE(log.quantidade(), 2);
    log.primeiro();
    QCOMPARE(log.texto(u"ARQUIVO"), u"Programa.xml"_s);
    QCOMPARE(log.texto(u"TIPOERRO"), u"Indicativo"_s);
    QCOMPARE(log.texto(u"PROBLEMA").size(), 255);
    log.proximo();
    QCOMPARE(log.texto(u"TIPOERRO"), QString());
}

void TstEscrita::modoDesign() {
    Ambiente a;
    // In design mode, closing the file also dumps the set into the dump folder, where
    // Cds::carregar can read it back.
    a.g.modoDesign = true;
    a.g.CRIAR_ARQ(u"x"_s, u"Funcao.xml"_s);
    Cds cds = conjunto(u"Funcao"_s, {{u"idFuncao"_s, 2}}, {{u"7"_s}});
    a.g.Fecha_arq(u"x"_s, u"Funcao.xml"_s, 1, cds);
    const Cds dump = Cds::carregar(TdmGerador::pastaDump() + u"Funcao.xml"_s);
    QCOMPARE(dump.texto(u"idFuncao"), u"7"_s);
    // The dump folder comes from TdmGerador rather than the test's environment, so the file is
    // removed by hand.
    QFile::remove(TdmGerador::pastaDump() + u"Funcao.xml"_s);
}

namespace {

// One element over the first entity's row, as the definition loop formats it.
struct CasoDeElemento {
    Elemento elemento;
    QString esperado;
    bool definido = true;
};

const QList<CasoDeElemento>& casosDeElemento() {
    // Element members are: name, width, kind, a second size (decimals for V) and a source. The
    // source is a column name, a constant or a function of the row. Width cuts from the left, so
    // CGC at width 4 gives "0123". Kind S gives plain letters and turns '!' into a space. kInteiro
    // drops the leading zero of "03". A nullopt source leaves the value undefined. The table is
    // static because the _data slot indexes it.
    static const QList<CasoDeElemento> casos = {
        {{u"x"_s, 2, u'I', 2, u"EMPRESA"}, u"01"_s},
        // More than ten digits stay as they are, then the width cuts them.
        {{u"x"_s, 4, u'I', 4, u"CGC"}, u"0123"_s},
        {{u"x"_s, 14, u'I', 14, u"CGC"}, u"01234567000189"_s},
        {{u"x"_s, 100, u'S', 100, u"NOME"}, u"PREFEITURA MUNICIPAL DE SAO JOAO"_s},
        {{u"x"_s, 10, u'S', 100, u"NOME"}, u"PREFEITURA"_s}, // the field's width cuts too
        {{u"x"_s, 20, u'V', 2, u"VALOR"}, u"1234.50"_s},
        {{u"x"_s, 20, u'V', 1, u"VALOR"}, u"1234.5"_s},
        {{u"x"_s, 10, u'D', 10, u"DATA"}, u"2018-03-05"_s},
        {{u"x"_s, kInteiro, u'I', 1, constante(u"03"_s)}, u"3"_s},
        {{u"x"_s, 2, kComoEsta, 2, constante(u"05"_s)}, u"05"_s},
        {{u"x"_s, 3, kComoEsta, 3, constante(u"12345"_s)}, u"123"_s},
        // A small function of the row, its value formatted like a column's.
        {{u"x"_s, 100, u'S', 100, [](const Linha& l) { return l[u"NOME"] + u"!"_s; }},
         u"PREFEITURA MUNICIPAL DE SAO JOAO "_s},
        {{u"x"_s, 10, u'S', 10, [](const Linha& l) { return l.ctx().Bim; }}, u"03"_s},
        {{u"x"_s, 10, u'I', 10, [](const Linha&) -> std::optional<QString> { return std::nullopt; }},
         QString(),
         false},
    };
    return casos;
}

// Every call gives the same file, set and generator names, so each test reads Teste.xml. The query
// casts DATA to 2018-03-05 and VALOR to 1234.5 with two decimals. onde is captured by value, so
// the command can run after this call returns.
Definicao definicaoDeTeste(QList<Elemento> elementos, const QString& onde = u"EMPRESA = 1"_s) {
    return {.gerador = u"Teste"_s,
            .arquivo = u"Teste.xml"_s,
            .conjunto = u"Teste"_s,
            .elementos = std::move(elementos),
            .comando = [onde](const Contexto&) {
                return Comando{u"SELECT EMPRESA, CGC, NOME, CAST('05.03.2018' AS DATE) AS DATA, "
                               u"CAST(1234.5 AS NUMERIC(12,2)) AS VALOR FROM TABEMPRESA WHERE "_s +
                                   onde + u" ORDER BY EMPRESA"_s,
                               false};
            }};
}

} // namespace

// Rows are named by index, because the cases are looked up by that index in definicao.
void TstEscrita::definicao_data() {
    QTest::addColumn<int>("caso");
    for (int i = 0; i < casosDeElemento().size(); ++i)
        QTest::newRow(qPrintable(u"caso "_s + QString::number(i))) << i;
}

void TstEscrita::definicao() {
    QFETCH(int, caso);
    const CasoDeElemento& c = casosDeElemento()[caso];
    Ambiente a;
    const Definicao d = definicaoDeTeste({c.elemento});
    // The fixture's company 1 is the only row matched by the default filter, so exactly one row is
    // expected.
    Cds& cds = a.gerar(d);
    QCOMPARE(cds.quantidade(), 1);
    cds.primeiro();
    QCOMPARE(cds.texto(u"x"), c.esperado);
    QCOMPARE(QFileInfo::exists(a.g.ctx.PathXML + u"Teste.xml"_s), true);
    // The file shows an empty <x></x> exactly when the value is undefined or formats to an empty
    // string.
    QCOMPARE(ler(a.g.ctx.PathXML + u"Teste.xml"_s).contains("<x></x>"), !c.definido || c.esperado.isEmpty());
}

// A statement without rows still gives the file, with status 3.
void TstEscrita::definicao_semLinhas() {
    Ambiente a;
    a.gerar(definicaoDeTeste({{u"x"_s, 2, u'I', 2, u"EMPRESA"}}, u"EMPRESA = 99"_s));
    // With no rows, the output is byte for byte just the header and the root.
    QCOMPARE(ler(a.g.ctx.PathXML + u"Teste.xml"_s),
             QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n</Sicap>\r\n"));
    a.g.CdsGerando.ultimo();
    QCOMPARE(a.g.CdsGerando.inteiro(u"STATUS"), 3);
}

// Every row's value that cannot be formatted is named in one message; the file is not
// written and its registry row stays unfinished.
void TstEscrita::definicao_errosDeConversaoNumaMensagem() {
    Ambiente a;
    // Kind D over the NOME column cannot convert either company's name.
    const Definicao d = definicaoDeTeste({{u"x"_s, 10, u'D', 10, u"NOME"}}, u"EMPRESA > 0"_s);
    try {
        // Each failing row adds a line to one message, joined by \r in row order, instead of
        // stopping at the first.
        a.g.executar(d);
        QFAIL("esperava erro de conversão");
    } catch (const ErroConversao& e) {
        QCOMPARE(e.mensagem(), u"'PREFEITURA MUNICIPAL DE SÃO JOÃO' não é uma data válida\r"
                               u"'CÂMARA MUNICIPAL' não é uma data válida"_s);
    }
    QVERIFY(!QFileInfo::exists(a.g.ctx.PathXML + u"Teste.xml"_s));
    a.g.CdsGerando.ultimo();
    // The registry row exists but never gets a status, because the file was never closed.
    QCOMPARE(a.g.CdsGerando.texto(u"STATUS"), QString());
}

QTEST_GUILESS_MAIN(TstEscrita)
#include "tst_escrita.moc"
