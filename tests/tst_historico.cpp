// The remittance's package and the history of runs, over real runs of the demo: the
// package read back against the folder, the history kept and bounded across runs, damaged
// entries reported, folders that cannot be written, and two runs compared after the
// database changed between them.
#include "db/ini.h"
#include "engine/comparacao.h"
#include "engine/historico.h"
#include "suporte/execucaocli.h"
#include "suporte/geracao.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

QByteArray sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The demo's installation, its runs kept in the history of its program folder.
struct Demo {
    teste::AmbienteGeracao a{teste::sqlDoDemo(), QDate(2024, 1, 15)};

    TdmGerador::Desfecho gerar(const QString& bim, PedidoPacote pacote = PedidoPacote::Nunca) {
        PedidoGeracao p = a.pedido(bim, 1);
        p.pacote = pacote;
        return a.g.Gerar(p);
    }
    Historico historico() const { return Historico::daInstalacao(a.inst.instalacao()); }
    void definir(const QString& chave, const QString& valor) {
        const QString arquivo = a.inst.pastaPrograma() + u"DUDUV.INI"_s;
        IniFile ini = IniFile::ler(arquivo);
        ini.definir(u"HISTORICO"_s, chave, valor);
        QVERIFY(ini.gravar(arquivo).isEmpty());
    }
};

} // namespace

class TstHistorico : public QObject {
    Q_OBJECT

private slots:
    void pacoteLidoDeVolta();
    void pacoteQueNaoPodeSerGravado();
    void historicoMantidoELimitado();
    void entradasDanificadas_data();
    void entradasDanificadas();
    void historicoQueNaoPodeSerGravado();
    void comparacaoDeDuasGeracoes();
    void comparacaoComArquivoQueNaoLe();
    void linhaDeComando();
};

// The package beside the folder holds each written file as the folder has it and a
// manifest whose records, sizes and SHA-256 are the run's; the history keeps the same
// package also when none was asked for beside the folder.
void TstHistorico::pacoteLidoDeVolta() {
    Demo d;
    QCOMPARE(d.gerar(u"03"_s, PedidoPacote::Sempre), TdmGerador::Desfecho::Gerado);
    const QString pasta = d.a.g.ctx.PathXML;
    QCOMPARE(d.a.g.guarda.pacote, d.a.saida.path() + u"/BIM032023.zip"_s);
    QVERIFY(d.a.g.guarda.semPacote.isEmpty());
    QVERIFY(teste::naoInteiros(d.a.saida.path()).isEmpty()); // the package whole beside the files

    const Pacote p = lerPacote(d.a.g.guarda.pacote);
    const Manifesto& m = p.manifesto;
    QCOMPARE(m.referencia, u"03"_s);
    QCOMPARE(m.entidade, 1);
    QCOMPARE(m.exercicio, u"2023"_s);
    QCOMPARE(m.pasta, u"BIM032023"_s);
    QCOMPARE(m.versao, QStringLiteral(DUDUV_VERSAO));
    QVERIFY(m.inicio.isValid() && m.fim.isValid() && m.inicio <= m.fim);

    // Every XML file the run wrote and nothing else but the manifest.
    QStringList noPacote = p.arquivos.keys();
    QStringList naPasta = QDir(pasta).entryList({u"*.xml"_s}, QDir::Files);
    naPasta << u"MANIFESTO.json"_s;
    noPacote.sort();
    naPasta.sort();
    QCOMPARE(noPacote, naPasta);
    QCOMPARE(m.arquivos.size(), d.a.g.arquivosDaRemessa.size());
    for (qsizetype i = 0; i < m.arquivos.size(); ++i) {
        const ArquivoDoManifesto& f = m.arquivos[i];
        const QByteArray naPastaBytes = teste::ler(QDir(pasta).filePath(f.arquivo));
        QCOMPARE(p.arquivos.value(f.arquivo), naPastaBytes);
        QCOMPARE(f.sha256, sha256(naPastaBytes));
        QCOMPARE(f.bytes, naPastaBytes.size());
        QCOMPARE(f.registros, d.a.g.arquivosDaRemessa[i].registros);
        QCOMPARE(f.arquivo, d.a.g.arquivosDaRemessa[i].arquivo);
    }
    // unzip, another reader, agrees.
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-tq"_s, d.a.g.guarda.pacote});
    QVERIFY(unzip.waitForFinished());
    QCOMPARE(unzip.exitCode(), 0);

    // Not asked for: nothing beside the folder, the history's own copy all the same.
    QVERIFY(QFile::remove(d.a.g.guarda.pacote));
    QCOMPARE(d.gerar(u"03"_s), TdmGerador::Desfecho::Gerado);
    QVERIFY(d.a.g.guarda.pacote.isEmpty());
    QVERIFY(!QFileInfo::exists(d.a.saida.path() + u"/BIM032023.zip"_s));
    const auto ultima = d.historico().ultima(u"03"_s, 1);
    QVERIFY(ultima);
    QCOMPARE(ultima->lerPacote().manifesto.arquivos.size(), m.arquivos.size());
}

// The package's place is taken (a folder of that name, which no permission lets a file
// replace): the run still ends as generated, says why there is no package, and leaves no
// temporary file; the remittance's files are all there.
void TstHistorico::pacoteQueNaoPodeSerGravado() {
    Demo d;
    QVERIFY(QDir().mkpath(d.a.saida.path() + u"/BIM032023.zip/ocupada"_s));
    QCOMPARE(d.gerar(u"03"_s, PedidoPacote::Sempre), TdmGerador::Desfecho::Gerado);
    QVERIFY(d.a.g.guarda.pacote.isEmpty());
    QVERIFY2(d.a.g.guarda.semPacote.contains(u"não foi gerado"_s), qPrintable(d.a.g.guarda.semPacote));
    QVERIFY(d.a.textos().join(u"\n"_s).contains(u"O pacote "_s));
    QCOMPARE(QDir(d.a.saida.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(teste::naoInteiros(d.a.g.ctx.PathXML).isEmpty());
    QVERIFY(d.historico().ultima(u"03"_s, 1)); // the history kept it
}

// One folder per run, never reused; beyond the bound the oldest go, except the latest
// complete run of each reference, which a later run compares with and checks against.
void TstHistorico::historicoMantidoELimitado() {
    Demo d;
    d.definir(u"MANTER"_s, u"3"_s);
    QCOMPARE(d.gerar(u"01"_s), TdmGerador::Desfecho::Gerado);
    QCOMPARE(d.gerar(u"02"_s), TdmGerador::Desfecho::Gerado);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(d.gerar(u"03"_s), TdmGerador::Desfecho::Gerado);
    // A cancelled run is kept too, without a package.
    int eventos = 0;
    d.a.pessoa.aoProcessarEventos = [&] {
        if (++eventos == 5)
            d.a.g.ctx.cancelar = true;
    };
    QCOMPARE(d.gerar(u"03"_s), TdmGerador::Desfecho::Cancelado);
    d.a.pessoa.aoProcessarEventos = nullptr;

    const Historico h = d.historico();
    const QList<ExecucaoRegistrada> todas = h.listar();
    QStringList resumo;
    for (const ExecucaoRegistrada& e : todas)
        resumo << e.referencia + u":"_s + e.desfecho;
    // Newest first: the cancelled 03 (just kept), the last complete 03, then the protected
    // 02 and 01; the two older 03 went.
    QCOMPARE(resumo, (QStringList{u"03:cancelado"_s, u"03:gerado"_s, u"02:gerado"_s, u"01:gerado"_s}));
    QVERIFY(!QFileInfo::exists(todas[0].caminhoPacote()));
    QVERIFY(todas[0].defeito.isEmpty());
    QCOMPARE(todas[1].lerPacote().manifesto.referencia, u"03"_s);
    QCOMPARE(h.listar(u"03"_s, 1).size(), 2);
    QCOMPARE(h.listar(u"03"_s, 2).size(), 0);
    QCOMPARE(h.ultima(u"03"_s, 1)->nome, todas[1].nome);

    // What the self-check of a 3rd bimester finds of the year's earlier remittances.
    const QList<ExecucaoRegistrada> antes = h.anteriores(u"2023"_s, 1, u"03"_s);
    QCOMPARE(antes.size(), 2);
    QCOMPARE(antes[0].referencia, u"01"_s);
    QCOMPARE(antes[1].referencia, u"02"_s);
    QVERIFY(antes[0].lerPacote().arquivos.contains(u"Empenho.xml"_s));

    // Each run's log is kept for its report: the last run's is the log it ended with.
    QCOMPARE(Cds::carregar(todas[0].caminhoLog()).quantidade(), d.a.g.CdsLog.quantidade());
}

void TstHistorico::entradasDanificadas_data() {
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QByteArray>("conteudo"); // empty: the file removed
    QTest::addColumn<QString>("defeito");     // what the listing says; empty: listed whole
    QTest::addColumn<QString>("aoLer");       // what reading the package says

    QTest::newRow("resultado ilegível")
        << u"EXECUCAO.json"_s << QByteArray("{ nada") << u"danificado"_s << QString();
    QTest::newRow("pacote apagado") << u"REMESSA.zip"_s << QByteArray() << u"falta o pacote"_s
                                    << u"não guardou o pacote"_s;
    QTest::newRow("pacote cortado") << u"REMESSA.zip"_s << QByteArray("*corte*") << QString()
                                    << u"danificado ou não é um arquivo zip"_s;
    QTest::newRow("manifesto apagado")
        << u"MANIFESTO.json"_s << QByteArray() << u"falta o manifesto"_s << QString();
}

// A damaged entry is listed with what is wrong, reading its package says why in
// Portuguese, and neither stops the history nor the next run.
void TstHistorico::entradasDanificadas() {
    QFETCH(QString, arquivo);
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, defeito);
    QFETCH(QString, aoLer);
    Demo d;
    QCOMPARE(d.gerar(u"03"_s), TdmGerador::Desfecho::Gerado);
    const QString alvo = QDir(d.a.g.guarda.historico).filePath(arquivo);
    if (conteudo.isEmpty()) {
        QVERIFY(QFile::remove(alvo));
    } else if (conteudo == "*corte*") {
        const QByteArray bytes = teste::ler(alvo);
        QVERIFY(teste::escrever(alvo, bytes.left(bytes.size() / 2)));
    } else {
        QVERIFY(teste::escrever(alvo, conteudo));
    }
    const QList<ExecucaoRegistrada> lista = d.historico().listar();
    QCOMPARE(lista.size(), 1);
    QVERIFY2(defeito.isEmpty() ? lista[0].defeito.isEmpty() : lista[0].defeito.contains(defeito),
             qPrintable(lista[0].defeito));
    QCOMPARE(lista[0].referencia, u"03"_s); // from the folder's name when its file is gone
    if (!aoLer.isEmpty()) {
        try {
            lista[0].lerPacote();
            QFAIL("a damaged package read");
        } catch (const Erro& e) {
            QVERIFY2(e.mensagem().contains(aoLer), qPrintable(e.mensagem()));
        }
    }
    // A damaged entry is not the one to compare with; the next run is kept as usual, and
    // comparing it with the damaged one says what the package lacks.
    QCOMPARE(d.gerar(u"03"_s), TdmGerador::Desfecho::Gerado);
    QVERIFY(d.a.g.guarda.semHistorico.isEmpty());
    const QList<ExecucaoRegistrada> depois = d.historico().listar();
    QCOMPARE(depois.size(), 2);
    if (!aoLer.isEmpty()) {
        try {
            comparar(depois[1], depois[0], d.a.g.cronograma());
            QFAIL("compared with a damaged package");
        } catch (const Erro& e) {
            QVERIFY2(e.mensagem().contains(aoLer), qPrintable(e.mensagem()));
        }
    }
}

// A history folder that cannot be made (its place is a file): the run is generated, says
// the history was not kept, and nothing of the entry is left.
void TstHistorico::historicoQueNaoPodeSerGravado() {
    Demo d;
    const QString bloqueio = d.a.inst.raiz() + u"arquivo"_s;
    QVERIFY(teste::escrever(bloqueio, "não é pasta"));
    d.definir(u"PASTA"_s, bloqueio + u"/historico"_s);
    QCOMPARE(d.gerar(u"03"_s, PedidoPacote::Sempre), TdmGerador::Desfecho::Gerado);
    QVERIFY(d.a.g.guarda.historico.isEmpty());
    QVERIFY2(d.a.g.guarda.semHistorico.contains(u"não foi guardada no histórico"_s),
             qPrintable(d.a.g.guarda.semHistorico));
    QVERIFY(d.a.textos().join(u"\n"_s).contains(u"não foi guardada no histórico"_s));
    QVERIFY(QFileInfo::exists(d.a.g.guarda.pacote)); // the package beside the folder all the same
    QVERIFY(teste::naoInteiros(d.a.g.ctx.PathXML).isEmpty());
    QVERIFY(d.historico().listar().isEmpty());
}

// Between two runs one commitment is added, one removed and one changed: the comparison
// names each by its key, leaves the untouched files equal, and follows the removed
// commitment's liquidation and payment out of their files.
void TstHistorico::comparacaoDeDuasGeracoes() {
    Demo d;
    QCOMPARE(d.gerar(u"03"_s), TdmGerador::Desfecho::Gerado);
    d.a.inst.executar(u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM, VINGRUPO, VINCODIGO, "
                      u"CATEC, SUBDESDOBRO, "
                      u"CODIF, PRODU, DT_INSERIR) VALUES (900, 900, 2, '15.05.2023', 'OR', 300.00, 1, '001', "
                      u"'3.3.90.30', '16', "
                      u"2, 'MATERIAL DE LIMPEZA', '15.05.2023')"_s);
    d.a.inst.executar(u"DELETE FROM DESSUB WHERE PKEMP = 31"_s);
    d.a.inst.executar(u"DELETE FROM DESPES WHERE PKEMP = 31"_s);
    d.a.inst.executar(u"UPDATE DESPES SET PRODU = 'PASSAGENS PARA PALMAS E ARAGUAINA' WHERE PKEMP = 26"_s);
    QCOMPARE(d.gerar(u"03"_s), TdmGerador::Desfecho::Gerado);

    const Historico h = d.historico();
    const auto atual = h.ultima(u"03"_s, 1);
    QVERIFY(atual);
    const auto anterior = h.ultima(u"03"_s, 1, atual->nome);
    QVERIFY(anterior);
    const Comparacao c = comparar(*anterior, *atual, d.a.g.cronograma());
    QVERIFY(!c.iguais());

    QHash<QString, DiferencaDoArquivo> porArquivo;
    for (const DiferencaDoArquivo& f : c.arquivos)
        porArquivo.insert(f.arquivo, f);
    const DiferencaDoArquivo emp = porArquivo.value(u"Empenho.xml"_s);
    QCOMPARE(emp.situacao, DiferencaDoArquivo::Situacao::Alterado);
    QCOMPARE(emp.chave, (QStringList{u"numeroEmpenho"_s, u"sinal"_s}));
    QCOMPARE(emp.registrosDepois, emp.registrosAntes);
    QCOMPARE(emp.incluidos.size(), 1);
    QCOMPARE(emp.excluidos.size(), 1);
    QCOMPARE(emp.alterados.size(), 1);
    QVERIFY2(emp.incluidos[0].contains(u"900"_s), qPrintable(emp.incluidos[0]));
    QVERIFY2(emp.excluidos[0].contains(u"99;"_s), qPrintable(emp.excluidos[0]));
    QVERIFY2(emp.alterados[0].chave.contains(u"94;"_s), qPrintable(emp.alterados[0].chave));
    QCOMPARE(emp.alterados[0].campos.size(), 1);
    QCOMPARE(emp.alterados[0].campos[0].elemento, u"historico"_s);
    QCOMPARE(emp.alterados[0].campos[0].depois, u"PASSAGENS PARA PALMAS E ARAGUAINA"_s);

    // The removed commitment's liquidation and payment are gone from theirs.
    const DiferencaDoArquivo liq = porArquivo.value(u"Liquidacao.xml"_s);
    QCOMPARE(liq.registrosDepois, liq.registrosAntes - 1);
    QCOMPARE(liq.excluidos.size(), 1);
    QVERIFY(liq.incluidos.isEmpty() && liq.alterados.isEmpty());
    QCOMPARE(porArquivo.value(u"Pagamento.xml"_s).excluidos.size(), 1);
    // Files the change does not reach compare equal.
    for (const QString& igual : {u"Orgao.xml"_s, u"Funcao.xml"_s, u"Convenio.xml"_s})
        QCOMPARE(porArquivo.value(igual).situacao, DiferencaDoArquivo::Situacao::Igual);

    // The same in JSON, text and the report.
    const QJsonObject json = c.json();
    QCOMPARE(json.value(u"iguais"_s).toBool(), false);
    QCOMPARE(json.value(u"atual"_s).toObject().value(u"nome"_s).toString(), atual->nome);
    bool achou = false;
    for (const QJsonValue& v : json.value(u"arquivos"_s).toArray())
        if (v.toObject().value(u"arquivo"_s).toString() == u"Empenho.xml"_s) {
            achou = true;
            QCOMPARE(v.toObject().value(u"situacao"_s).toString(), u"alterado"_s);
            QCOMPARE(v.toObject().value(u"alterados"_s).toArray().size(), 1);
        }
    QVERIFY(achou);
    QVERIFY(c.texto().contains(u"historico: \""_s));
    QVERIFY(c.relatorio().html().contains(u"ARAGUAINA"_s));
}

// A kept package whose file was cut before it was packed (its manifest agrees with it): the
// comparison names that file with the line where it stops and compares the others.
void TstHistorico::comparacaoComArquivoQueNaoLe() {
    Demo d;
    QCOMPARE(d.gerar(u"03"_s), TdmGerador::Desfecho::Gerado);
    QCOMPARE(d.gerar(u"03"_s), TdmGerador::Desfecho::Gerado);
    const Historico h = d.historico();
    const ExecucaoRegistrada atual = *h.ultima(u"03"_s, 1);
    const ExecucaoRegistrada anterior = *h.anteriorA(atual);

    const QString pasta = d.a.g.ctx.PathXML;
    const QByteArray empenhos = teste::ler(pasta + u"Empenho.xml"_s);
    const QByteArray cortado = empenhos.left(empenhos.indexOf("</Empenho>", empenhos.size() / 2));
    QVERIFY(teste::escrever(pasta + u"Empenho.xml"_s, cortado));
    Pacote lido = atual.lerPacote();
    for (ArquivoDoManifesto& a : lido.manifesto.arquivos)
        if (a.arquivo == u"Empenho.xml"_s) {
            a.bytes = cortado.size();
            a.sha256 = QCryptographicHash::hash(cortado, QCryptographicHash::Sha256).toHex();
        }
    QVERIFY(teste::escrever(atual.caminhoPacote(), montarPacote(lido.manifesto, pasta)));

    const Comparacao c = comparar(anterior, atual, d.a.g.cronograma());
    for (const DiferencaDoArquivo& f : c.arquivos) {
        if (f.arquivo == u"Empenho.xml"_s) {
            const qsizetype linhas = cortado.count('\n') + 1;
            QVERIFY2(f.defeito.contains(u"(linha "_s + QString::number(linhas) + u")"_s),
                     qPrintable(f.defeito));
        } else {
            // The rerun renumbers the journal entries; the rest is as before.
            QVERIFY2(f.defeito.isEmpty(), qPrintable(f.defeito));
            if (f.arquivo != u"MovimentoContabil.xml"_s)
                QVERIFY2(f.situacao == DiferencaDoArquivo::Situacao::Igual, qPrintable(f.arquivo));
        }
    }
    QVERIFY(!c.iguais());
}

// duduv-gerar lists the history and compares the two last runs without the database.
void TstHistorico::linhaDeComando() {
    Demo d;
    QCOMPARE(d.gerar(u"03"_s), TdmGerador::Desfecho::Gerado);
    d.a.inst.executar(u"UPDATE DESPES SET PRODU = 'OUTRO TEXTO' WHERE PKEMP = 26"_s);
    QCOMPARE(d.gerar(u"03"_s), TdmGerador::Desfecho::Gerado);
    QCOMPARE(d.gerar(u"02"_s), TdmGerador::Desfecho::Gerado);
    const QString programa = d.a.inst.pastaPrograma();

    teste::Execucao r = teste::rodar(
        programa, {u"--historico"_s, u"--referencia"_s, u"03"_s, u"--entidade"_s, u"1"_s, u"--json"_s});
    QCOMPARE(r.codigo, 0);
    const QJsonArray execucoes =
        QJsonDocument::fromJson(r.saida.toUtf8()).object().value(u"execucoes"_s).toArray();
    QCOMPARE(execucoes.size(), 2);
    QCOMPARE(execucoes[0].toObject().value(u"desfecho"_s).toString(), u"gerado"_s);

    r = teste::rodar(programa, {u"--historico"_s});
    QCOMPARE(r.codigo, 0);
    QCOMPARE(r.saida.count(u"2023_0"_s), 3);

    r = teste::rodar(programa,
                     {u"--comparar"_s, u"--referencia"_s, u"03"_s, u"--entidade"_s, u"1"_s, u"--json"_s});
    QCOMPARE(r.codigo, 0);
    const QJsonObject c = QJsonDocument::fromJson(r.saida.toUtf8()).object();
    QCOMPARE(c.value(u"iguais"_s).toBool(), false);
    r = teste::rodar(programa, {u"--comparar"_s, u"--referencia"_s, u"03"_s, u"--entidade"_s, u"1"_s});
    QVERIFY2(r.saida.contains(u"OUTRO TEXTO"_s), qPrintable(r.saida));

    // Nothing to compare with: said, and a failure status.
    r = teste::rodar(programa, {u"--comparar"_s, u"--referencia"_s, u"02"_s, u"--entidade"_s, u"1"_s});
    QCOMPARE(r.codigo, 5);
    QVERIFY2(r.saida.contains(u"Não há geração anterior"_s), qPrintable(r.saida));
}

QTEST_GUILESS_MAIN(TstHistorico)
#include "tst_historico.moc"
