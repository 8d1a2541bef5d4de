// Faults injected into real runs of duduv-gerar over a small installation: a Ctrl+C at every
// file of a bimester and of a closing remittance, a process killed, a folder that turns
// read-only, a disk that fills up, a connection refused, damaged installation files, two
// runs at once, and the database password. After each the promise holds: every file under
// its final name whole, no temporary file, the diary lock and the entry numbers as before
// the run or as a complete run leaves them, the log file old or new and whole, the message
// in Portuguese and the documented exit status.
#include "db/conexao.h"
#include "engine/cds.h"
#include "engine/gerador.h"
#include "generators/cronograma.h"
#include "suporte/bancoteste.h"
#include "suporte/execucaocli.h"

#include <QDirIterator>
#include <QProcess>
#include <QStorageInfo>
#include <QXmlStreamReader>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace duduv;
using namespace duduv::teste;

namespace {

QString base() {
    return teste::fixture(u"registros.sql"_s) + teste::fixture(u"execucao.sql"_s) +
           teste::fixture(u"falhas.sql"_s);
}

// A log file of an earlier run, to see it kept whole or replaced whole.
const QByteArray kLogAnterior =
    "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
    "<FIELD attrname=\"ARQUIVO\" fieldtype=\"string\" WIDTH=\"50\"/>"
    "<FIELD attrname=\"TIPOERRO\" fieldtype=\"string\" WIDTH=\"20\"/>"
    "<FIELD attrname=\"PROBLEMA\" fieldtype=\"string\" WIDTH=\"255\"/>"
    "<FIELD attrname=\"CORRECAO\" fieldtype=\"string\" WIDTH=\"255\"/></FIELDS><PARAMS/></METADATA>"
    "<ROWDATA><ROW ARQUIVO=\"Orgao.xml\" TIPOERRO=\"Indicativo\" PROBLEMA=\"da geração anterior\" "
    "CORRECAO=\"nenhuma\"/></ROWDATA></DATAPACKET>\r\n";

// The files of a reference in the order the run writes them.
QStringList arquivosDaReferencia(const QString& bim) {
    static const Cronograma cronograma = geradores::cronograma();
    std::vector<const Etapa*> etapas;
    for (const Etapa& e : cronograma)
        if (e.referencias.contains(bim))
            etapas.push_back(&e);
    const bool fechamento = bim == u"07"_s || bim == u"08"_s;
    auto fase = [&](const Etapa* e) {
        if (e->fase == Fase::Cadastros)
            return 0;
        if (e->fase == Fase::Cabecalho)
            return 2;
        return 1;
    };
    std::stable_sort(etapas.begin(), etapas.end(), [&](const Etapa* a, const Etapa* b) {
        if (fase(a) != fase(b))
            return fase(a) < fase(b);
        if (fase(a) == 1 && fechamento)
            return a->ordemFechamento < b->ordemFechamento;
        return a->ordem < b->ordem;
    });
    QStringList nomes;
    for (const Etapa* e : etapas)
        if (!fechamento || fase(e) != 1 || e->ordemFechamento >= 0)
            nomes << e->definicao->arquivo;
    return nomes;
}

// An installation with the log of an earlier run, its state before any run and, from one
// complete run on a copy of it, what a complete run leaves.
struct Cenario {
    explicit Cenario(const QString& referencia, const QString& sqlExtra = {})
        : bim(referencia), inst(base() + sqlExtra) {
        inst.instalarArquivosAuxiliares();
        escrever(inst.pastaPrograma() + u"LOG_ZENTA.XML"_s, kLogAnterior);
        antes = estado(inst);
    }

    QString pastaRemessa() const {
        return saida.path() + (bim == u"00"_s ? u"/ORC_INICIAL/"_s : u"/BIM"_s + bim + u"2018/"_s);
    }
    Execucao rodar(const QMap<QString, QString>& variaveis = {}, qint64 entidade = 1) {
        return ::rodar(inst.pastaPrograma(), argumentos(bim, saida.path(), entidade), variaveis);
    }

    QString bim;
    InstalacaoTeste inst;
    QTemporaryDir saida;
    Estado antes;
};

struct Completo {
    Estado depois;
    QStringList arquivos;
    int codigo = -1;
};

// One complete run per reference, on an installation of its own.
const Completo& completo(const QString& bim) {
    static QHash<QString, Completo> feitos;
    if (!feitos.contains(bim)) {
        Cenario c(bim);
        Completo r;
        r.codigo = c.rodar().codigo;
        r.depois = estado(c.inst);
        r.arquivos = arquivosEm(c.pastaRemessa());
        feitos.insert(bim, r);
    }
    return feitos[bim];
}

// The promises after a run, whatever happened in it.
#define VERIFICAR_PROMESSAS(c)                                                                               \
    do {                                                                                                     \
        const QStringList ruins = naoInteiros((c).saida.path());                                             \
        QVERIFY2(ruins.isEmpty(), qPrintable(ruins.join(u'\n')));                                            \
        const Estado agora = estado((c).inst);                                                               \
        const Completo& ref = completo((c).bim);                                                             \
        QVERIFY2(agora.travas == (c).antes.travas || agora.travas == ref.depois.travas,                      \
                 qPrintable(agora.travas.join(u',')));                                                       \
        QVERIFY2(agora.numeros == (c).antes.numeros || agora.entradas() == ref.depois.entradas(),            \
                 "números de lançamento pela metade");                                                       \
        const QByteArray log = ler((c).inst.pastaPrograma() + u"LOG_ZENTA.XML"_s);                           \
        if (log != kLogAnterior) {                                                                           \
            QXmlStreamReader xml(log);                                                                       \
            while (!xml.atEnd())                                                                             \
                xml.readNext();                                                                              \
            QVERIFY2(!xml.hasError() && log.trimmed().endsWith("</DATAPACKET>"),                             \
                     log.right(200).constData());                                                            \
        }                                                                                                    \
    } while (false)

#ifdef Q_OS_LINUX
bool comoRoot(QStringList comando, QString* erro) {
    if (::geteuid() != 0)
        comando = QStringList{u"sudo"_s, u"-n"_s} + comando;
    QProcess p;
    p.start(comando.takeFirst(), comando);
    const bool ok = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok && erro)
        *erro = QString::fromLocal8Bit(p.readAllStandardError()).trimmed() + p.errorString();
    return ok;
}
#endif

// A small tmpfs mounted over the output folder for one test (root or sudo without a
// password), unmounted at its end.
class DiscoMontado {
public:
    DiscoMontado(const QString& ponto, const QString& tamanho) : m_ponto(ponto) {
#ifdef Q_OS_LINUX
        m_montado = comoRoot({u"mount"_s, u"-t"_s, u"tmpfs"_s, u"-o"_s,
                              u"size="_s + tamanho + u",mode=1777"_s, u"tmpfs"_s, ponto},
                             &m_motivo);
#else
        m_motivo = u"só no Linux"_s;
#endif
        if (!m_montado)
            m_motivo =
                u"não foi possível montar um tmpfs (é preciso ser root ou ter sudo sem senha): "_s + m_motivo;
    }
    ~DiscoMontado() {
#ifdef Q_OS_LINUX
        if (m_montado)
            comoRoot({u"umount"_s, u"-l"_s, m_ponto}, nullptr);
#endif
    }
    bool montado() const {
        return m_montado;
    }
    const QString& motivo() const {
        return m_motivo;
    }
    bool somenteLeitura() {
#ifdef Q_OS_LINUX
        return comoRoot({u"mount"_s, u"-o"_s, u"remount,ro"_s, m_ponto}, &m_motivo);
#else
        return false;
#endif
    }
    // Fills the disk with a file of its own.
    void encher() const {
        QFile enchimento(m_ponto + u"/enchimento"_s);
        if (!enchimento.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray pagina(4096, 'x');
        while (enchimento.write(pagina) == pagina.size()) {
        }
    }

private:
    QString m_ponto;
    bool m_montado = false;
    QString m_motivo;
};

} // namespace

class TstFalhas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cancelarEmCadaArquivo_data();
    void cancelarEmCadaArquivo();
    void processoMorto_data();
    void processoMorto();
    void umaGeracaoPorVez();
    void corrida();
    void conexaoRecusada();
    void pastaQueViraSomenteLeitura();
    void discoQueEnche();
    void arquivosDanificados_data();
    void arquivosDanificados();
    void senhaEmNenhumLugar();
    void dadosRuins_data();
    void dadosRuins();
};

void TstFalhas::initTestCase() {
    // The complete runs every comparison needs; their exit statuses, the fixture's problems.
    QCOMPARE(completo(u"03"_s).codigo, 2);
    QCOMPARE(completo(u"07"_s).codigo, 2);
}

void TstFalhas::cancelarEmCadaArquivo_data() {
    QTest::addColumn<QString>("bim");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("momento");
    for (const QString& bim : {u"03"_s, u"07"_s})
        for (const QString& arquivo : arquivosDaReferencia(bim))
            for (const QString& momento : {u"antes"_s, u"durante"_s, u"depois"_s})
                QTest::addRow("%s %s %s", qPrintable(bim), qPrintable(arquivo), qPrintable(momento))
                    << bim << arquivo << momento;
}

// A Ctrl+C as each file starts, while it is written and once it is written.
void TstFalhas::cancelarEmCadaArquivo() {
    QFETCH(QString, bim);
    QFETCH(QString, arquivo);
    QFETCH(QString, momento);
    Cenario c(bim);
    const Execucao e = c.rodar({{u"DUDUV_TESTE_SONDA"_s, u"cancelar:"_s + arquivo + u":"_s + momento}});
    QCOMPARE(e.codigo, 4);
    VERIFICAR_PROMESSAS(c);
    // The files before the cancel are there, the one cancelled only once written, none after.
    const QStringList ordem = arquivosDaReferencia(bim);
    const qsizetype n = ordem.indexOf(arquivo);
    QStringList esperados;
    for (qsizetype i = 0; i < n + (momento == u"depois"_s ? 1 : 0); ++i)
        if (completo(bim).arquivos.contains(ordem[i]))
            esperados << ordem[i];
    esperados.sort();
    QStringList gravados = arquivosEm(c.pastaRemessa()).filter(u".xml"_s);
    QCOMPARE(gravados, esperados);
}

void TstFalhas::processoMorto_data() {
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("momento");
    QTest::newRow("ao começar") << "Orgao.xml"
                                << "antes";
    QTest::newRow("depois de numerar, arquivo aberto") << "MovimentoContabil.xml"
                                                       << "durante";
    QTest::newRow("arquivo grande aberto") << "Empenho.xml"
                                           << "durante";
    QTest::newRow("no último arquivo") << "InfoRemessa.xml"
                                       << "depois";
}

// The process killed (a crash, a power cut of the process): the lock file is released with
// it, and what it left is whole; the next run is not refused and completes.
void TstFalhas::processoMorto() {
    QFETCH(QString, arquivo);
    QFETCH(QString, momento);
    Cenario c(u"03"_s);
    const Execucao morta = c.rodar({{u"DUDUV_TESTE_SONDA"_s, u"abortar:"_s + arquivo + u":"_s + momento}});
    QCOMPARE(morta.codigo, -1);
    VERIFICAR_PROMESSAS(c);
    const Execucao seguinte = c.rodar();
    QCOMPARE(seguinte.codigo, 2);
    VERIFICAR_PROMESSAS(c);
    QCOMPARE(estado(c.inst).entradas(), completo(u"03"_s).depois.entradas());
    QCOMPARE(arquivosEm(c.pastaRemessa()), completo(u"03"_s).arquivos);
}

// A second run while the first one runs: the same installation refuses it with the lock
// file's text, whatever the entity; another installation over the same (embedded) database
// is refused by the engine, said in Portuguese. The first run goes on untouched and, once
// it ended, the second one runs.
void TstFalhas::umaGeracaoPorVez() {
    Cenario c(u"03"_s);
    QTemporaryDir outraSaida;
    RunPausada primeira(c.inst.pastaPrograma(), argumentos(u"03"_s, c.saida.path()), u"Empenho.xml"_s);
    QVERIFY(primeira.pausou());

    for (qint64 entidade : {1, 2}) {
        const Execucao e = rodar(c.inst.pastaPrograma(), argumentos(u"03"_s, outraSaida.path(), entidade));
        QCOMPARE(e.codigo, 6);
        QVERIFY2(e.erro.startsWith(
                     u"Atenção: Outra geração da remessa está em andamento nesta instalação (entidade 1, "
                     u"referência 03, iniciada em "_s),
                 qPrintable(e.erro));
        QVERIFY2(e.erro.contains(u"Aguarde o término dela e gere a remessa novamente."_s),
                 qPrintable(e.erro));
        QVERIFY(QDir(outraSaida.path()).isEmpty());
    }
    // Another program folder whose VORN.INI names the same database.
    QTemporaryDir outroPrograma;
    QVERIFY(QFile::copy(c.inst.pastaPrograma() + u"VORN.INI"_s, outroPrograma.filePath(u"VORN.INI"_s)));
    const Execucao outra = rodar(outroPrograma.path(), argumentos(u"03"_s, outraSaida.path()));
    QCOMPARE(outra.codigo, 5);
    QVERIFY2(
        outra.erro.startsWith(u"Erro: O banco de dados está aberto por outro programa neste computador"_s),
        qPrintable(outra.erro));
    QVERIFY(QDir(outraSaida.path()).isEmpty());

    const Execucao e = primeira.terminar();
    QCOMPARE(e.codigo, 2);
    VERIFICAR_PROMESSAS(c);
    QCOMPARE(arquivosEm(c.pastaRemessa()), completo(u"03"_s).arquivos);
    QCOMPARE(rodar(c.inst.pastaPrograma(), argumentos(u"03"_s, outraSaida.path())).codigo, 2);
}

// Two runs started together, a few times: one after the other or one refused, never both
// at once, never the engine's refusal.
void TstFalhas::corrida() {
    Cenario c(u"03"_s);
    for (int vez = 0; vez < 3; ++vez) {
        QTemporaryDir a, b;
        QProcess pa, pb;
        pa.start(QStringLiteral(DUDUV_GERAR),
                 QStringList{u"--programa"_s, c.inst.pastaPrograma()} + argumentos(u"03"_s, a.path()));
        pb.start(QStringLiteral(DUDUV_GERAR),
                 QStringList{u"--programa"_s, c.inst.pastaPrograma()} + argumentos(u"03"_s, b.path()));
        QVERIFY(pa.waitForFinished(120000) && pb.waitForFinished(120000));
        QList<int> codigos{pa.exitCode(), pb.exitCode()};
        std::sort(codigos.begin(), codigos.end());
        QVERIFY2(codigos == (QList<int>{2, 2}) || codigos == (QList<int>{2, 6}),
                 qPrintable(QString::fromUtf8(pa.readAllStandardError() + pb.readAllStandardError())));
        QVERIFY(naoInteiros(a.path()).isEmpty() && naoInteiros(b.path()).isEmpty());
    }
    VERIFICAR_PROMESSAS(c);
}

// Nobody listens where VORN.INI points: the connection failure, nothing written, nothing
// changed.
void TstFalhas::conexaoRecusada() {
    Cenario c(u"03"_s);
    const QByteArray vornIni = ler(c.inst.pastaPrograma() + u"VORN.INI"_s);
    auto chaves = c.inst.chavesPadrao();
    chaves[u"Servidor"_s] = u"127.0.0.1/3"_s;
    c.inst.escreverVornIni(chaves);
    const Execucao e = c.rodar();
    QCOMPARE(e.codigo, 5);
    QVERIFY2(
        e.erro.startsWith(u"Erro: Erro ao Conectar com a Base de Dados!\nO Módulo será Finalizado!!\n"_s),
        qPrintable(e.erro));
    QVERIFY(QDir(c.saida.path()).isEmpty());
    QCOMPARE(ler(c.inst.pastaPrograma() + u"LOG_ZENTA.XML"_s), kLogAnterior);
    QVERIFY(escrever(c.inst.pastaPrograma() + u"VORN.INI"_s, vornIni));
    QCOMPARE(estado(c.inst).travas, c.antes.travas);
    QCOMPARE(estado(c.inst).numeros, c.antes.numeros);
}

// The output folder turns read-only while the run writes: the files from then on are not
// written, each told and logged as impeditive; the run ends and closes as usual.
void TstFalhas::pastaQueViraSomenteLeitura() {
    Cenario c(u"03"_s);
    DiscoMontado disco(c.saida.path(), u"4m"_s);
    if (!disco.montado())
        QSKIP(qPrintable(disco.motivo()));
    RunPausada run(c.inst.pastaPrograma(), argumentos(u"03"_s, c.saida.path()), u"Empenho.xml"_s);
    QVERIFY(run.pausou());
    QVERIFY2(disco.somenteLeitura(), qPrintable(disco.motivo()));
    const Execucao e = run.terminar();
    QCOMPARE(e.codigo, 2);
    QVERIFY2(e.erro.contains(u"Ocorreu um erro ao gerar o arquivo XML para Empenho!\nErro: "_s),
             qPrintable(e.erro));
    VERIFICAR_PROMESSAS(c);
    QVERIFY(!QFileInfo::exists(c.pastaRemessa() + u"Empenho.xml"_s));
    QVERIFY(QFileInfo::exists(c.pastaRemessa() + u"Credor.xml"_s));
}

// The output disk fills up in the middle of the run.
void TstFalhas::discoQueEnche() {
    Cenario c(u"03"_s);
    DiscoMontado disco(c.saida.path(), u"1m"_s);
    if (!disco.montado())
        QSKIP(qPrintable(disco.motivo()));
    RunPausada run(c.inst.pastaPrograma(), argumentos(u"03"_s, c.saida.path()), u"Empenho.xml"_s);
    QVERIFY(run.pausou());
    disco.encher();
    const Execucao e = run.terminar();
    QCOMPARE(e.codigo, 2);
    QVERIFY2(
        e.erro.contains(
            u"Ocorreu um erro ao gerar o arquivo XML para Empenho!\nErro: não há espaço livre no disco"_s),
        qPrintable(e.erro));
    QFile::remove(c.saida.path() + u"/enchimento"_s);
    VERIFICAR_PROMESSAS(c);
    QVERIFY(!QFileInfo::exists(c.pastaRemessa() + u"Empenho.xml"_s));
}

void TstFalhas::arquivosDanificados_data() {
    QTest::addColumn<QString>("arquivo"); // P program, D data, T shared tables folder
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("bim");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensagem");
    const QByteArray vorn = "[VORN]\r\nAno=2018\r\n";
    QTest::newRow("VORN.INI vazio") << "P/VORN.INI" << QByteArray() << "03" << 5
                                    << "Erro: Erro ao Conectar com a Base de Dados!";
    QTest::newRow("VORN.INI truncado") << "P/VORN.INI" << QByteArray("[VORN]\r\nAno=20") << "03" << 5
                                       << "Erro: Erro ao Conectar com a Base de Dados!";
    QTest::newRow("VORN.INI binario") << "P/VORN.INI" << QByteArray("\x00\xff\xfe[\x01VORN\x00", 11) << "03"
                                      << 5 << "Erro: Erro ao Conectar com a Base de Dados!";
    QTest::newRow("ZENTAPARAM.INI lixo") << "D/ZENTAPARAM.INI" << QByteArray("\x00\xff=[[[\r\nUNIDADE")
                                         << "03" << 2 << "Aviso: Arquivos gerados com erros Impeditivos!";
    QTest::newRow("ZENTAPARAM.INI vazio") << "D/ZENTAPARAM.INI" << QByteArray() << "03" << 2
                                          << "Aviso: Arquivos gerados com erros Impeditivos!";
    QTest::newRow("receitas vazio") << "T/ZENTA_RECEITAS_2013.XML" << QByteArray() << "03" << 3
                                    << "ZENTA_RECEITAS_2013.XML inválido: ";
    QTest::newRow("receitas truncado") << "T/ZENTA_RECEITAS_2013.XML#metade" << QByteArray() << "03" << 3
                                       << "ZENTA_RECEITAS_2013.XML inválido: ";
    QTest::newRow("receitas nao XML") << "T/ZENTA_RECEITAS_2013.XML" << QByteArray("isto não é XML") << "03"
                                      << 3 << "ZENTA_RECEITAS_2013.XML inválido: ";
    QTest::newRow("receitas campos errados")
        << "T/ZENTA_RECEITAS_2013.XML" << kLogAnterior << "03" << 3 << "ZENTA_RECEITAS_2013.XML inválido: ";
    QTest::newRow("receitas UTF-16") << "T/ZENTA_RECEITAS_2013.XML#utf16" << QByteArray() << "03" << 3
                                     << "ZENTA_RECEITAS_2013.XML inválido: ";
    QTest::newRow("metas vazio") << "D/LDOMETAS.XML" << QByteArray() << "00" << 5
                                 << "LDOMETAS.XML inválido: ";
    QTest::newRow("metas nao XML") << "D/LDOMETAS.XML" << QByteArray("<DATAPACKET><ROWDATA><ROW") << "00" << 5
                                   << "LDOMETAS.XML inválido: ";
    QTest::newRow("metas campos errados")
        << "D/LDOMETAS.XML" << kLogAnterior << "00" << 5 << "LDOMETAS.XML inválido: ";
    QTest::newRow("log nao XML") << "P/LOG_ZENTA.XML" << QByteArray("<DATAPACKET><ROW") << "03" << 2
                                 << "Aviso: Arquivos gerados com erros Impeditivos!";
    QTest::newRow("log vazio") << "P/LOG_ZENTA.XML" << QByteArray() << "03" << 2
                               << "Aviso: Arquivos gerados com erros Impeditivos!";
}

// Damaged installation files: the run ends with its message in Portuguese and the
// documented status, or goes on where the file is only its own; nothing half-written.
void TstFalhas::arquivosDanificados() {
    QFETCH(QString, arquivo);
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, bim);
    QFETCH(int, codigo);
    QFETCH(QString, mensagem);
    Cenario c(bim);
    const QString modo = arquivo.section(u'#', 1);
    arquivo = arquivo.section(u'#', 0, 0);
    const QString pasta = arquivo.startsWith(u'P')   ? c.inst.pastaPrograma()
                          : arquivo.startsWith(u'D') ? c.inst.pastaDados()
                                                     : c.inst.pastaTabdef();
    const QString caminho = pasta + arquivo.mid(2);
    if (modo == u"metade"_s) {
        const QByteArray inteiro = ler(caminho);
        conteudo = inteiro.left(inteiro.size() / 2);
    } else if (modo == u"utf16"_s) {
        const QString texto = QString::fromUtf8(ler(caminho));
        conteudo = QByteArray("\xff\xfe") +
                   QByteArray(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2);
    }
    const QByteArray original = ler(caminho);
    QVERIFY(escrever(caminho, conteudo));
    const Execucao e = c.rodar();
    // The state is read through the installation's settings.
    if (arquivo.endsWith(u"VORN.INI"_s))
        QVERIFY(escrever(caminho, original));
    QCOMPARE(e.codigo, codigo);
    QVERIFY2(e.erro.contains(mensagem), qPrintable(e.erro));
    VERIFICAR_PROMESSAS(c);
    // Stopped by a check or by the connection: before any file.
    if (codigo == 3 || (codigo == 5 && bim == u"03"_s))
        QVERIFY(QDir(c.saida.path()).isEmpty());
}

// The database password, recognisable, in a run that succeeds and in one whose connection
// fails: it is nowhere in what the program printed or left.
void TstFalhas::senhaEmNenhumLugar() {
    const QString senha = u"Senha-Reconhecivel#4711"_s;
    Cenario c(u"03"_s);
    QStringList saidas;
    const QMap<QString, QString> variaveis{{u"DUDUV_SENHA"_s, senha}};
    for (const QStringList& extra : {QStringList{}, QStringList{u"--json"_s}}) {
        const Execucao e =
            rodar(c.inst.pastaPrograma(), argumentos(u"03"_s, c.saida.path()) + extra, variaveis);
        QCOMPARE(e.codigo, 2);
        saidas << e.saida << e.erro;
    }
    auto chaves = c.inst.chavesPadrao();
    chaves[u"Servidor"_s] = u"127.0.0.1/3"_s;
    c.inst.escreverVornIni(chaves);
    for (const QStringList& extra : {QStringList{}, QStringList{u"--json"_s}}) {
        const Execucao e =
            rodar(c.inst.pastaPrograma(), argumentos(u"03"_s, c.saida.path()) + extra, variaveis);
        QCOMPARE(e.codigo, 5);
        saidas << e.saida << e.erro;
    }
    for (const QString& s : saidas)
        QVERIFY2(!s.contains(senha), qPrintable(s));
    for (const QString& raiz : {c.inst.raiz(), c.saida.path()}) {
        QDirIterator it(raiz, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QByteArray bytes = ler(it.next());
            QVERIFY2(!bytes.contains(senha.toUtf8()) && !bytes.contains(senha.toLatin1()),
                     qPrintable(it.filePath()));
        }
    }
}

void TstFalhas::dadosRuins_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("arquivo"); // a file of the remittance and a pattern it holds,
    QTest::addColumn<QString>("trecho");  // when the case has a rule of its own to show
    QTest::newRow("texto maior que a largura")
        << u"UPDATE CONDIA_TCE SET DISCRI = RPAD('HISTÓRICO ', 400, 'Ç') WHERE SEQUENCIA = 13;"
           u"UPDATE TABFUNCAO SET NOME = RPAD('FUNÇÃO ', 100, 'X') WHERE FUNCAO = '04';"_s
        << "MovimentoContabil.xml"
        << "<historico>HIST[^<]{251}</historico>";
    QTest::newRow("valores negativos")
        << u"UPDATE CONDIA_TCE SET DEBIT = -7 WHERE SEQUENCIA = 13;"
           u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM) VALUES (2, 16, 1, '10.05.2018', 'OR', -10);"_s
        << "MovimentoContabil.xml"
        << "<valor>-7.00</valor>";
    QTest::newRow("datas fora do exercicio")
        << u"INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI) VALUES "
           u"(17, 1, '10.05.2019', '11111021000000000', 10, '1', 'D', 1, 0);"
           u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM) VALUES (3, 17, 1, '10.05.1899', 'OR', 10);"_s
        << QString() << QString();
    QTest::newRow("nulos")
        << u"INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO) VALUES (18, 1, '15.05.2018', "
           u"'11111021000000000');"
           u"INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('77', NULL);"
           u"INSERT INTO TABPROGRAMA (PROGRAMA) VALUES ('0077');"
           u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM) VALUES (4, 18, 1, '11.05.2018', NULL);"_s
        << QString() << QString();
    QTest::newRow("letras nos codigos")
        << u"UPDATE TABEMPRESA SET CGC = 'AB.CDE.FGH/IJKL-MN' WHERE EMPRESA = 1;"
           u"INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('AB', 'LETRAS');"
           u"INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, IE, EVENTO, CHAVE, DEBIT, CREDI) VALUES "
           u"(19, 1, '12.05.2018', '1111102100000000X', 10, '1', 'E', 1, 0);"_s
        << QString() << QString();
}

// Values the layouts do not expect, from the accounting database (one fixture, one change
// per case): the files' own rules, problems in the log; never a crash, never a malformed
// file, the run closed as usual.
void TstFalhas::dadosRuins() {
    QFETCH(QString, sql);
    QFETCH(QString, arquivo);
    QFETCH(QString, trecho);
    Cenario c(u"03"_s);
    c.inst.executar(sql + u"COMMIT;"_s);
    const Execucao e = c.rodar();
    QCOMPARE(e.codigo, 2);
    QVERIFY2(e.erro.startsWith(u"Aviso: Arquivos gerados com erros Impeditivos!"_s), qPrintable(e.erro));
    const QStringList ruins = naoInteiros(c.saida.path());
    QVERIFY2(ruins.isEmpty(), qPrintable(ruins.join(u'\n')));
    QCOMPARE(arquivosEm(c.pastaRemessa()), completo(u"03"_s).arquivos);
    QCOMPARE(estado(c.inst).travas, completo(u"03"_s).depois.travas);
    if (!arquivo.isEmpty())
        QVERIFY2(QString::fromLatin1(ler(c.pastaRemessa() + arquivo)).contains(QRegularExpression(trecho)),
                 qPrintable(trecho));
}

QTEST_GUILESS_MAIN(TstFalhas)
#include "tst_falhas.moc"
