// The self-check of a remittance folder over the demo's real runs (1st to 3rd bimester of
// the city hall) and over copies of the 2nd damaged one fault each.
#include "engine/autoverificacao.h"
#include "engine/historico.h"
#include "generators/cronograma.h"
#include "suporte/execucaocli.h"
#include "suporte/geracao.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// Copies only the folder's top-level files. QFile::copy does not overwrite an existing file, and
// failures are ignored here.
void copiarPasta(const QString& de, const QString& para) {
    QDir().mkpath(para);
    for (const QString& n : QDir(de).entryList(QDir::Files))
        QFile::copy(QDir(de).filePath(n), QDir(para).filePath(n));
}

// The 1-based line of the byte at posicao, found by counting the newlines before it. Position 0
// gives 1; after two '\n' it gives 3.
qint64 linhaDe(const QByteArray& bytes, qsizetype posicao) {
    return bytes.left(posicao).count('\n') + 1;
}

// Lists one "file:line problem" per finding, then the reasons for anything not checked. It is used
// only in failure messages.
QString resumo(const Autoverificacao& v) {
    QStringList t;
    for (const Achado& a : v.achados)
        t << a.arquivo + u":"_s + QString::number(a.linha) + u" "_s + a.problema;
    return t.join(u"\n"_s) + u"\n"_s + v.naoVerificado.join(u"\n"_s);
}

} // namespace

// Every test shares one demo environment, whose bimesters 01 to 03 are generated once in
// initTestCase.
class TstAutoverificacao : public QObject {
    Q_OBJECT

    std::unique_ptr<teste::AmbienteGeracao> m_demo;
    // Ends with "/", so pasta("02") gives m_base + "BIM022023".
    QString m_base; // BIM012023, BIM022023 and BIM032023 beside each other
    QString pasta(const QString& bim) const { return m_base + u"BIM"_s + bim + u"2023"_s; }
    QStringList anteriores() const { return {pasta(u"01"_s), pasta(u"02"_s)}; }
    // Copied in initTestCase, because anterioresPeloHistorico regenerates the 3rd bimester and
    // replaces g.autoverificacao.
    Autoverificacao m_terceiro; // the run's own self-check of the 3rd bimester
    QStringList m_logDoTerceiro;

private slots:
    void initTestCase();
    void remessasDoDemoPassam();
    void devolucaoDeAdiantamentoNoTerceiroBimestre();
    void semHistoricoNaoAcusa();
    void falhas_data();
    void falhas();
    void pastaQueNaoERemessa();
    void arquivoQueFalta();
    void linhaDeComando();
    void anterioresPeloHistorico();
};

// Bimesters are generated in order, so each run finds the earlier folders beside it. The 1st and
// 2nd must check clean, with no self-check lines in their logs. The 3rd stops before that check
// because its findings are expected.
void TstAutoverificacao::initTestCase() {
    m_demo = std::make_unique<teste::AmbienteGeracao>(teste::sqlDoDemo(), QDate(2024, 1, 15));
    m_base = m_demo->saida.path() + u"/"_s;
    for (const QString& bim : {u"01"_s, u"02"_s, u"03"_s}) {
        QCOMPARE(m_demo->g.Gerar(m_demo->pedido(bim, 1)), TdmGerador::Desfecho::Gerado);
        // The run checks its own folder, the earlier bimesters beside it, and logs what it finds.
        QVERIFY(m_demo->g.autoverificacao);
        QVERIFY2(m_demo->g.autoverificacao->naoVerificado.isEmpty(),
                 qPrintable(m_demo->g.autoverificacao->naoVerificado.join(u"\n"_s)));
        if (bim == u"03"_s)
            break;
        QVERIFY2(m_demo->g.autoverificacao->limpa(), qPrintable(resumo(*m_demo->g.autoverificacao)));
        for (const QString& p : m_demo->problemas())
            QVERIFY2(!p.contains(u"Autoverificação"_s), qPrintable(p));
    }
    // Keeps the 3rd bimester's self-check and log for devolucaoDeAdiantamentoNoTerceiroBimestre
    // and anterioresPeloHistorico.
    m_terceiro = *m_demo->g.autoverificacao;
    m_logDoTerceiro = m_demo->problemas();
}

void TstAutoverificacao::remessasDoDemoPassam() {
    // The request holds the folder, the reference (empty here, so it is read from the folder) and
    // the earlier bimesters' folders.
    const Autoverificacao v = verificarRemessa(geradores::cronograma(), {pasta(u"02"_s), {}, {pasta(u"01"_s)}});
    QVERIFY2(v.limpa(), qPrintable(resumo(v)));
    QVERIFY(v.naoVerificado.isEmpty());
    // The reference and exercise read from the folder; every file of the 2nd bimester checked.
    QCOMPARE(v.referencia, u"02"_s);
    QCOMPARE(v.exercicio, u"2023"_s);
    // Expects every schedule stage whose references include "02". Both lists are sorted because
    // order is not part of the check.
    QStringList esperados;
    for (const Etapa& e : geradores::cronograma())
        if (e.referencias.contains(u"02"_s))
            esperados << e.arquivo();
    QStringList verificados = v.verificados;
    esperados.sort();
    verificados.sort();
    QCOMPARE(verificados, esperados);
    QVERIFY(v.veredito().contains(u"a remessa passou"_s));
}

// The return of the advance 55 in June (a "DA" commitment, 95) is sent as an annulment of
// 55 in Empenho.xml, but its payment reversal under 95, which no commitment record carries,
// and no liquidation annuls the 3,000.00 liquidated in April: the checks across files name
// all of it, in the run's log as well.
void TstAutoverificacao::devolucaoDeAdiantamentoNoTerceiroBimestre() {
    // Each finding is cut down to its file and the commitment it mentions (55 or 95), so the
    // comparison does not depend on the full wording.
    QStringList achados;
    for (const Achado& a : m_terceiro.achados)
        achados << a.arquivo + u":"_s + (a.problema.contains(u"0000000000055"_s)   ? u"55"_s
                                         : a.problema.contains(u"0000000000095"_s) ? u"95"_s
                                                                                    : a.problema);
    QCOMPARE(achados, QStringList({u"Liquidacao.xml (02º bimestre):55"_s, u"Pagamento.xml:95"_s,
                                   u"Pagamento.xml (02º bimestre):55"_s, u"PagamentoFinanceiro.xml:95"_s}));
    // The run's log must carry one self-check line per finding.
    QCOMPARE(m_logDoTerceiro.filter(u"Indicativo: Autoverificação: "_s).size(), 4);
}

// Without the earlier bimesters the checks across files say why they did not run and
// accuse nothing; a folder of another exercise is not taken for one.
void TstAutoverificacao::semHistoricoNaoAcusa() {
    // With reference "03" and no earlier folders there must be one reason, naming both missing
    // bimesters, and the verdict must repeat it.
    const Autoverificacao sem = verificarRemessa(geradores::cronograma(), {pasta(u"03"_s), u"03"_s, {}});
    QVERIFY2(sem.achados.isEmpty(), qPrintable(resumo(sem)));
    QCOMPARE(sem.naoVerificado.size(), 1);
    QVERIFY(sem.naoVerificado[0].contains(u"faltam no histórico as remessas do 01º bimestre, 02º bimestre"_s));
    QVERIFY(sem.veredito().contains(sem.naoVerificado[0]));

    // A copy of the 2nd bimester with its exercise changed to 2022 must not stand in for the 2023
    // one, even with the 1st bimester present.
    QTemporaryDir outra;
    const QString de2022 = outra.path() + u"/BIM022022"_s;
    copiarPasta(pasta(u"02"_s), de2022);
    QByteArray info = teste::ler(de2022 + u"/InfoRemessa.xml"_s);
    info.replace("<exercicio>2023</exercicio>", "<exercicio>2022</exercicio>");
    QVERIFY(teste::escrever(de2022 + u"/InfoRemessa.xml"_s, info));
    const Autoverificacao so01 =
        verificarRemessa(geradores::cronograma(), {pasta(u"03"_s), u"03"_s, {pasta(u"01"_s), de2022}});
    QVERIFY(so01.achados.isEmpty());
    QVERIFY(so01.naoVerificado.value(0).contains(u"remessas do 02º bimestre do exercício 2023"_s));
    QVERIFY(so01.naoVerificado.value(0).contains(u"é do exercício 2022"_s));

    // A folder that does not say its reference (renamed, no InfoRemessa.xml): each file is
    // checked, the missing ones and the references across files are not.
    const QString semNome = outra.path() + u"/enviada"_s;
    // With InfoRemessa.xml removed there are two reasons, and the second says the reference is
    // unknown.
    copiarPasta(pasta(u"02"_s), semNome);
    QVERIFY(QFile::remove(semNome + u"/InfoRemessa.xml"_s));
    const Autoverificacao anonima = verificarRemessa(geradores::cronograma(), {semNome, {}, {pasta(u"01"_s)}});
    QVERIFY2(anonima.achados.isEmpty(), qPrintable(resumo(anonima)));
    QCOMPARE(anonima.naoVerificado.size(), 2);
    QVERIFY(anonima.naoVerificado[1].contains(u"sem a referência da remessa"_s));
}

void TstAutoverificacao::falhas_data() {
    QTest::addColumn<QString>("arquivo");
    // The first match of `padrao` is replaced by `troca` (regular expression captures); the
    // fault is expected on the match's line plus `deslocamento`. "@cortar" cuts the file in
    // the middle of a line instead.
    QTest::addColumn<QString>("padrao");
    QTest::addColumn<QString>("troca");
    QTest::addColumn<int>("deslocamento");
    QTest::addColumn<QString>("problema");

    // Each row damages one file. Findings are expected only in that file, with the first on the
    // computed line.
    QTest::newRow("largura") << "Empenho.xml" << "<idFuncao>[^<]*</idFuncao>"
                             << "<idFuncao>123</idFuncao>" << 0 << "passa da largura do leiaute (2 caracteres)";
    QTest::newRow("inteiro") << "Empenho.xml" << "<idOrgao>[^<]*</idOrgao>"
                             << "<idOrgao>0A</idOrgao>" << 0 << "não é um número inteiro";
    QTest::newRow("data") << "Liquidacao.xml" << "<data>(\\d{4})-(\\d\\d)-(\\d\\d)</data>"
                          << "<data>\\3/\\2/\\1</data>" << 0 << "não é uma data no formato aaaa-mm-dd";
    QTest::newRow("valor com vírgula") << "Pagamento.xml" << "<valor>(\\d+)\\.(\\d\\d)</valor>"
                                       << "<valor>\\1,\\2</valor>" << 0 << "não é um valor com duas casas";
    QTest::newRow("valor com sinal +") << "BalanceteVerificacao.xml" << "<movimentoContaDevedora>(\\d+\\.\\d\\d)<"
                                       << "<movimentoContaDevedora>+\\1<" << 0 << "não é um valor com duas casas";
    // Swapping data and valor moves <data> one line below the match start, hence offset 1.
    QTest::newRow("ordem") << "Liquidacao.xml" << "(<data>[^<]*</data>\r\n)(<valor>[^<]*</valor>\r\n)"
                           << "\\2\\1" << 1 << "<data> está fora da ordem do leiaute";
    // An empty replacement deletes the element together with its CRLF.
    QTest::newRow("elemento que falta") << "Pagamento.xml" << "<historico>[^<]*</historico>\r\n"
                                        << "" << 0 << "Falta o elemento <historico>";
    QTest::newRow("elemento estranho") << "Funcao.xml" << "<nome>([^<]*)</nome>" << "<nomes>\\1</nomes>" << 0
                                       << "<nomes> não faz parte do leiaute";
    QTest::newRow("registro errado") << "Funcao.xml" << "<Funcao>" << "<Funcoes>" << 0
                                     << "O registro é <Funcoes>; neste arquivo é <Funcao>";
    QTest::newRow("raiz") << "Programa.xml" << "<Sicap>" << "<SICAP>" << 0 << "O elemento raiz é <SICAP>, não <Sicap>";
    QTest::newRow("declaração") << "Orgao.xml" << "ISO-8859-1" << "UTF-8" << 0 << "A declaração XML difere";
    QTest::newRow("LF sem CR") << "Credor.xml" << "</Credor>\r\n" << "</Credor>\n" << 0
                               << "A linha termina só com LF";
    QTest::newRow("truncado") << "MovimentoContabil.xml" << "@cortar" << "" << 0
                              << "o arquivo termina no meio do documento (truncado)";
    // The missing commitment is expected on the line before the replaced <numeroEmpenho>.
    QTest::newRow("empenho inexistente") << "Pagamento.xml" << "<numeroEmpenho>[^<]*</numeroEmpenho>"
                                         << "<numeroEmpenho>9999999999999</numeroEmpenho>" << -1
                                         << "cita o empenho 9999999999999, que não está no Empenho.xml";
    // The sums are expected several lines above the replaced <valor>: 4 for the liquidations and 5
    // for the payments.
    QTest::newRow("liquidação acima do empenho")
        << "Liquidacao.xml" << "<valor>[^<]*</valor>(\r\n<sinal>\\+</sinal>)"
        << "<valor>99999999.00</valor>\\1" << -4 << "as liquidações do empenho";
    QTest::newRow("pagamento acima do empenho")
        << "Pagamento.xml" << "<valor>[^<]*</valor>(\r\n<sinal>\\+</sinal>)"
        << "<valor>99999999.00</valor>\\1" << -5 << "os pagamentos do empenho";
}

void TstAutoverificacao::falhas() {
    QFETCH(QString, arquivo);
    QFETCH(QString, padrao);
    QFETCH(QString, troca);
    QFETCH(int, deslocamento);
    QFETCH(QString, problema);

    QTemporaryDir copia;
    const QString danificada = copia.path() + u"/BIM022023"_s;
    copiarPasta(pasta(u"02"_s), danificada);
    const QString caminho = danificada + u"/"_s + arquivo;
    const QByteArray original = teste::ler(caminho);
    QVERIFY2(!original.isEmpty(), qPrintable(arquivo));

    QByteArray danificado;
    qint64 linha = 0;
    if (padrao == u"@cortar"_s) {
        // Starts at the middle and steps forward past CR, LF and any byte right after an LF, so
        // the cut falls inside a line rather than on a line boundary.
        qsizetype corte = original.size() / 2;
        while (original[corte] == '\r' || original[corte] == '\n' || original[corte - 1] == '\n')
            ++corte;
        danificado = original.left(corte);
        linha = linhaDe(original, corte);
    } else {
        // Latin-1 both ways: the files' bytes stay as they are.
        const QString texto = QString::fromLatin1(original);
        const QRegularExpression re(padrao);
        const QRegularExpressionMatch m = re.match(texto);
        QVERIFY2(m.hasMatch(), qPrintable(padrao));
        QString novo = troca;
        // Captures are replaced from the highest index down, so "\1" cannot consume the start of
        // "\10".
        for (int i = m.lastCapturedIndex(); i >= 1; --i)
            novo.replace(u"\\"_s + QString::number(i), m.captured(i));
        danificado = (texto.left(m.capturedStart()) + novo + texto.mid(m.capturedEnd())).toLatin1();
        // The expected line is the line of the match start plus the row's offset.
        linha = linhaDe(original, m.capturedStart()) + deslocamento;
    }
    QVERIFY(teste::escrever(caminho, danificado));

    // The damaged copy keeps the name BIM022023 and is checked as reference "02" with the 1st
    // bimester as history.
    const Autoverificacao v = verificarRemessa(geradores::cronograma(), {danificada, u"02"_s, {pasta(u"01"_s)}});
    QVERIFY(v.remessa);
    QVERIFY2(!v.achados.isEmpty(), qPrintable(resumo(v)));
    for (const Achado& a : v.achados)
        QVERIFY2(a.arquivo == arquivo, qPrintable(resumo(v)));
    QVERIFY2(v.achados[0].linha == linha && v.achados[0].problema.contains(problema),
             qPrintable(u"esperado linha "_s + QString::number(linha) + u": "_s + problema + u"\n"_s + resumo(v)));
    // The text shown for a finding starts with its line number.
    QVERIFY(textoDoAchado(v.achados[0]).startsWith(u"Autoverificação: linha "_s + QString::number(linha) + u": "_s));
    QVERIFY(!v.limpa());
}

// Both a folder of unrelated files and a path that does not exist must count as not a remittance
// and never as clean.
void TstAutoverificacao::pastaQueNaoERemessa() {
    QTemporaryDir vazia;
    teste::escrever(vazia.path() + u"/LogErros.pdf"_s, "%PDF-1.4");
    teste::escrever(vazia.path() + u"/outro.xml"_s, "<?xml version=\"1.0\"?><a/>");
    for (const QString& p : {vazia.path(), vazia.path() + u"/nao-existe"_s}) {
        const Autoverificacao v = verificarRemessa(geradores::cronograma(), {p, {}, {}});
        QVERIFY(!v.remessa);
        QVERIFY(!v.limpa());
        QVERIFY(v.veredito().contains(u"não é uma pasta de remessa"_s));
    }
}

void TstAutoverificacao::arquivoQueFalta() {
    QTemporaryDir copia;
    const QString pastaCopia = copia.path() + u"/BIM022023"_s;
    copiarPasta(pasta(u"02"_s), pastaCopia);
    QVERIFY(QFile::remove(pastaCopia + u"/Funcao.xml"_s));
    const Autoverificacao v = verificarRemessa(geradores::cronograma(), {pastaCopia, {}, {pasta(u"01"_s)}});
    QCOMPARE(v.achados.size(), 1);
    QCOMPARE(v.achados[0].arquivo, u"Funcao.xml"_s);
    QCOMPARE(v.achados[0].linha, 0);
    QVERIFY(v.achados[0].problema.contains(u"o arquivo Funcao.xml da remessa do 02º bimestre não está na pasta"_s));

    // The commitments missing: whatever names them cannot be checked, and says so.
    QVERIFY(QFile::remove(pastaCopia + u"/Empenho.xml"_s));
    // With Empenho.xml also removed there must be at least three findings, and the second one
    // names Empenho.xml.
    const Autoverificacao sem = verificarRemessa(geradores::cronograma(), {pastaCopia, {}, {pasta(u"01"_s)}});
    QVERIFY2(sem.achados.size() >= 3, qPrintable(resumo(sem)));
    QCOMPARE(sem.achados[1].arquivo, u"Empenho.xml"_s);
}

// duduv-gerar --verificar: verdict, findings, JSON and exit status (0 clean, 1 findings,
// 5 not a remittance), the earlier bimesters taken from the folders beside it.
void TstAutoverificacao::linhaDeComando() {
    const teste::Execucao limpa = teste::rodar(QString(), {u"--verificar"_s, pasta(u"02"_s)});
    QVERIFY2(limpa.codigo == 0, qPrintable(limpa.saida + limpa.erro));
    QVERIFY(limpa.saida.contains(u"a remessa passou"_s));

    QTemporaryDir copia;
    // The 1st and 2nd bimesters are copied beside each other so the command finds the earlier one
    // through the sibling folder. Every <nome> in Funcao.xml is then renamed.
    for (const QString& bim : {u"01"_s, u"02"_s})
        copiarPasta(pasta(bim), copia.path() + u"/BIM"_s + bim + u"2023"_s);
    const QString funcao = copia.path() + u"/BIM022023/Funcao.xml"_s;
    QByteArray bytes = teste::ler(funcao);
    bytes.replace("<nome>", "<nomes>").replace("</nome>", "</nomes>");
    QVERIFY(teste::escrever(funcao, bytes));
    const teste::Execucao achou =
        teste::rodar(QString(), {u"--verificar"_s, copia.path() + u"/BIM022023"_s, u"--json"_s});
    QCOMPARE(achou.codigo, 1);
    const QJsonObject json = QJsonDocument::fromJson(achou.saida.toUtf8()).object();
    // The default true makes a missing "limpa" key fail the comparison.
    QCOMPARE(json.value(u"limpa"_s).toBool(true), false);
    const QJsonArray achados = json.value(u"achados"_s).toArray();
    QVERIFY(!achados.isEmpty());
    QCOMPARE(achados[0].toObject().value(u"ARQUIVO"_s).toString(), u"Funcao.xml"_s);
    QCOMPARE(achados[0].toObject().value(u"linha"_s).toInt(), 5);

    QTemporaryDir vazia;
    // An empty folder must exit with status 5 and explain itself on standard error.
    const teste::Execucao nada = teste::rodar(QString(), {u"--verificar"_s, vazia.path()});
    QCOMPARE(nada.codigo, 5);
    QVERIFY(nada.erro.contains(u"não é uma pasta de remessa"_s));
}

// With the earlier bimesters' folders gone, the run finds them in the history it kept
// (their packages), and so does the check of a folder already written.
void TstAutoverificacao::anterioresPeloHistorico() {
    // Moving the 1st and 2nd folders away forces both the run and the folder check to use the
    // history.
    QTemporaryDir guardadas;
    for (const QString& bim : {u"01"_s, u"02"_s})
        QVERIFY(QDir().rename(pasta(bim), guardadas.path() + u"/"_s + bim));
    QCOMPARE(m_demo->g.Gerar(m_demo->pedido(u"03"_s, 1)), TdmGerador::Desfecho::Gerado);
    const Autoverificacao daGeracao = *m_demo->g.autoverificacao;
    const Autoverificacao daPasta = m_demo->g.verificarRemessaGerada(m_demo->pedido(u"03"_s, 1));
    // A damaged package of the 1st bimester is not read: that bimester is missing.
    const QList<ExecucaoRegistrada> noHistorico =
        Historico::daInstalacao(m_demo->dm.instalacao()).anteriores(u"2023"_s, 1, u"03"_s);
    QCOMPARE(noHistorico.size(), 2);
    const QByteArray pacote = teste::ler(noHistorico[0].caminhoPacote());
    // The package is cut in half, checked, and restored before any assertion, so a failure cannot
    // leave the history or the folders damaged for later tests.
    QVERIFY(teste::escrever(noHistorico[0].caminhoPacote(), pacote.left(pacote.size() / 2)));
    const Autoverificacao semO01 = m_demo->g.verificarRemessaGerada(m_demo->pedido(u"03"_s, 1));
    QVERIFY(teste::escrever(noHistorico[0].caminhoPacote(), pacote));
    for (const QString& bim : {u"01"_s, u"02"_s})
        QVERIFY(QDir().rename(guardadas.path() + u"/"_s + bim, pasta(bim)));
    QVERIFY2(semO01.achados.isEmpty(), qPrintable(resumo(semO01)));
    QVERIFY2(semO01.naoVerificado.value(0).contains(u"faltam no histórico as remessas do 01º bimestre do"_s),
             qPrintable(semO01.naoVerificado.join(u"\n"_s)));
    // With the history intact, both checks must have every earlier bimester and as many findings
    // as the original 3rd-bimester run.
    for (const Autoverificacao* v : {&daGeracao, &daPasta}) {
        QVERIFY2(v->naoVerificado.isEmpty(), qPrintable(v->naoVerificado.join(u"\n"_s)));
        QCOMPARE(v->achados.size(), m_terceiro.achados.size());
    }
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstAutoverificacao)
#include "tst_autoverificacao.moc"
