// Files written on a disk that fills up or cannot be written: every file is whole under its
// name or absent, and the person, the registry and the log are told why in Portuguese.
#include "db/ini.h"
#include "engine/gerador.h"
#include "engine/relatorios.h"
#include "engine/sicapxml.h"
#include "engine/valores.h"
#include "generators/cronograma.h"
#include "suporte/geracao.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escreverArquivo(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QString nativa(const QString& pasta) {
    QString p = QDir::toNativeSeparators(pasta);
    while (p.size() > 1 && p.endsWith(QDir::separator()))
        p.chop(1);
    return p;
}

// A tmpfs of 40 KB mounted for one test, as root or through sudo without a password, and
// unmounted at its end: a disk that really fills up.
class DiscoPequeno {
public:
    DiscoPequeno() {
        if (!m_ponto.isValid())
            m_motivo = u"sem pasta temporária para montar o disco"_s;
        else
            m_montado = comoRoot({u"mount"_s, u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=40k,mode=1777"_s, u"tmpfs"_s,
                                  m_ponto.path()},
                                 &m_motivo);
        if (!m_montado)
            m_motivo = u"não foi possível montar um tmpfs pequeno (é preciso ser root ou ter sudo sem senha): "_s +
                       m_motivo;
    }
    ~DiscoPequeno() {
        if (m_montado)
            comoRoot({u"umount"_s, m_ponto.path()}, nullptr);
    }
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;

    bool montado() const { return m_montado; }
    const QString& motivo() const { return m_motivo; }
    QString pasta() const { return m_ponto.path() + u'/'; }
    qint64 livres() const { return QStorageInfo(m_ponto.path()).bytesAvailable(); }

    // Fills the disk with a file of its own, then gives `livres` bytes (whole pages) back.
    bool encher(qint64 livres = 0) {
        QFile enchimento(pasta() + u"enchimento"_s);
        if (!enchimento.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray pagina(4096, 'x');
        while (enchimento.write(pagina) == pagina.size()) {
        }
        enchimento.close();
        return enchimento.resize(std::max<qint64>(0, enchimento.size() - livres)) && this->livres() == livres;
    }

    bool somenteLeitura() { return comoRoot({u"mount"_s, u"-o"_s, u"remount,ro"_s, m_ponto.path()}, &m_motivo); }

private:
    static bool comoRoot(QStringList comando, QString* erro) {
#ifdef Q_OS_LINUX
        if (::geteuid() != 0)
            comando = QStringList{u"sudo"_s, u"-n"_s} + comando;
        QProcess p;
        p.start(comando.takeFirst(), comando);
        const bool ok = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok && erro)
            *erro = QString::fromLocal8Bit(p.readAllStandardError()).trimmed() + p.errorString();
        return ok;
#else
        Q_UNUSED(comando);
        if (erro)
            *erro = u"só no Linux"_s;
        return false;
#endif
    }

    QTemporaryDir m_ponto;
    bool m_montado = false;
    QString m_motivo;
};

#define MONTAR_OU_PULAR(disco)                                                                               \
    DiscoPequeno disco;                                                                                      \
    if (!disco.montado())                                                                                    \
    QSKIP(qPrintable(disco.motivo()))

Cds funcoes(int registros) {
    Cds cds(u"Funcao"_s, {{u"idFuncao"_s, 4}, {u"nome"_s, 100}});
    cds.abrir();
    for (int i = 0; i < registros; ++i) {
        cds.acrescentar();
        cds.definir(u"idFuncao", QString::number(i));
        cds.definir(u"nome", u"FUNCAO DE NUMERO "_s + QString::number(i));
        cds.gravar();
    }
    return cds;
}

const QString kCorrecaoEspaco = u"Libere espaço no disco ou escolha outra pasta e gere a remessa novamente."_s;

QString mensagemDeFalha(const QString& registro, const QString& causa) {
    return u"Ocorreu um erro ao gerar o arquivo XML para "_s + registro + u"!\rErro: "_s + causa +
           u"\rArquivo será ignorado!"_s;
}

// The registry's row of a file, "STATUS|REGISTROS|TAMANHO".
QString linhaDoRegistro(Cds& registro, const QString& arquivo) {
    for (registro.primeiro(); !registro.fim(); registro.proximo())
        if (registro.texto(u"ARQUIVO") == arquivo.left(20))
            return registro.texto(u"STATUS") + u'|' + registro.texto(u"REGISTROS") + u'|' +
                   registro.texto(u"TAMANHO");
    return {};
}

// The log's entries, "ARQUIVO|TIPOERRO|PROBLEMA|CORRECAO".
QStringList entradasDoLog(Cds& log) {
    QStringList e;
    if (log.aberto())
        for (log.primeiro(); !log.fim(); log.proximo())
            e << QStringList{log.texto(u"ARQUIVO"), log.texto(u"TIPOERRO"), log.texto(u"PROBLEMA"),
                             log.texto(u"CORRECAO")}
                     .join(u'|');
    return e;
}

bool sicapInteiro(const QByteArray& bytes) {
    return bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n") &&
           bytes.endsWith("</Sicap>\r\n");
}

} // namespace

class TstDisco : public QObject {
    Q_OBJECT

private slots:
    void escritor_data();
    void escritor();
    void remessaNumDiscoQueEnche();
    void pastaSomenteLeitura_data();
    void pastaSomenteLeitura();
    void outrosArquivos_data();
    void outrosArquivos();
};

// One file written by the writer onto a disk with `livres` bytes free; with `anterior`, a
// complete file of that name is there before.
void TstDisco::escritor_data() {
    QTest::addColumn<qint64>("livres");
    QTest::addColumn<int>("registros");
    QTest::addColumn<bool>("anterior");
    QTest::addColumn<bool>("cabe");
    QTest::newRow("cabe") << qint64(8192) << 3 << false << true;
    // Kept whole in the write buffer, then its flush failed: it used to stay with 0 bytes.
    QTest::newRow("disco cheio, arquivo pequeno") << qint64(0) << 3 << false << false;
    // The disk took the first part of a write: it used to say "Unknown error".
    QTest::newRow("arquivo maior que o espaço livre") << qint64(8192) << 2000 << false << false;
    QTest::newRow("arquivo anterior fica como estava") << qint64(0) << 3 << true << false;
}

void TstDisco::escritor() {
    QFETCH(qint64, livres);
    QFETCH(int, registros);
    QFETCH(bool, anterior);
    QFETCH(bool, cabe);
    MONTAR_OU_PULAR(disco);
    teste::AmbienteGeracao a(teste::fixture(u"basico.sql"_s));
    a.preparar(u"03"_s);
    a.g.ctx.PathXML = disco.pasta() + u"BIM032018/"_s;
    const QString arquivo = a.g.ctx.PathXML + u"Funcao.xml"_s;
    const QByteArray antes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n</Sicap>\r\n";
    QVERIFY(QDir().mkpath(a.g.ctx.PathXML));
    if (anterior)
        escreverArquivo(arquivo, antes);
    QVERIFY(disco.encher(livres));

    a.g.CRIAR_ARQ(u"03º Bimestre"_s, u"Funcao.xml"_s);
    Cds cds = funcoes(registros);
    a.g.Fecha_arq(u"x"_s, u"Funcao.xml"_s, registros, cds);

    const QStringList presentes = QDir(a.g.ctx.PathXML).entryList(QDir::Files | QDir::Hidden);
    if (cabe) {
        QCOMPARE(presentes, QStringList{u"Funcao.xml"_s});
        QVERIFY(sicapInteiro(ler(arquivo)));
        QCOMPARE(linhaDoRegistro(a.g.CdsGerando, u"Funcao.xml"_s),
                 u"1|3|"_s + formatarKb(QFileInfo(arquivo).size()));
        QVERIFY(a.pessoa.mensagens.isEmpty());
        QVERIFY(entradasDoLog(a.g.CdsLog).isEmpty());
        return;
    }
    // Nothing under the name but the earlier file, and no temporary file left behind.
    QCOMPARE(presentes, anterior ? QStringList{u"Funcao.xml"_s} : QStringList());
    if (anterior)
        QCOMPARE(ler(arquivo), antes);
    const QString causa = u"não há espaço livre no disco da pasta "_s + nativa(a.g.ctx.PathXML);
    QCOMPARE(a.textos(), QStringList{mensagemDeFalha(u"Funcao"_s, causa)});
    QCOMPARE(a.pessoa.mensagens.first().icone, Icone::Informacao);
    // The row is completed, impeditive, and claims no size.
    QCOMPARE(linhaDoRegistro(a.g.CdsGerando, u"Funcao.xml"_s), u"0|"_s + QString::number(registros) + u"|0,000 Kb"_s);
    QCOMPARE(entradasDoLog(a.g.CdsLog),
             QStringList{u"Funcao.xml|Impeditivo|O arquivo Funcao.xml não foi gravado: "_s + causa + u".|"_s +
                         kCorrecaoEspaco});
    QCOMPARE(a.g.ctx.ErroTipoGeral, QChar(u'E'));
}

// A whole remittance into a disk with room for a few files: those written are whole and
// sized in their rows; each of the others is absent, has its message, an impeditive log
// entry and a row without size; the run ends with the impeditive closing message.
void TstDisco::remessaNumDiscoQueEnche() {
    MONTAR_OU_PULAR(disco);
    teste::AmbienteGeracao a(teste::fixture(u"registros.sql"_s) + teste::fixture(u"execucao.sql"_s));
    QVERIFY(disco.encher(16384));
    QCOMPARE(a.g.Gerar({u"03"_s, 1, disco.pasta()}), TdmGerador::Desfecho::Gerado);

    const QString pasta = a.g.ctx.PathXML;
    const QString causa = u"não há espaço livre no disco da pasta "_s + nativa(pasta);
    // The registry keeps 20 characters of a name; the schedule has it whole.
    QHash<QString, QString> nomeInteiro;
    for (const Etapa& e : geradores::cronograma())
        nomeInteiro.insert(e.arquivo().left(20), e.arquivo());
    QStringList gravados, ausentes, mensagens, log;
    for (a.g.CdsGerando.primeiro(); !a.g.CdsGerando.fim(); a.g.CdsGerando.proximo()) {
        const QString nome = nomeInteiro.value(a.g.CdsGerando.texto(u"ARQUIVO"));
        QVERIFY(!nome.isEmpty());
        const QString tamanho = a.g.CdsGerando.texto(u"TAMANHO");
        const QString status = a.g.CdsGerando.texto(u"STATUS");
        if (QFileInfo::exists(pasta + nome)) {
            gravados << nome;
            QVERIFY2(sicapInteiro(ler(pasta + nome)), qPrintable(nome));
            QCOMPARE(tamanho, formatarKb(QFileInfo(pasta + nome).size()));
        } else {
            ausentes << nome;
            QCOMPARE(tamanho, u"0,000 Kb"_s);
            QVERIFY2(status == u"0"_s || status == u"3"_s, qPrintable(nome + u": "_s + status));
            mensagens << mensagemDeFalha(nomeDoRegistro(nome), causa);
            log << nome + u"|Impeditivo|O arquivo "_s + nome + u" não foi gravado: "_s + causa + u".|"_s +
                       kCorrecaoEspaco;
        }
    }
    // Some files fit, the disk filled, and the header, the last file, did not fit.
    QVERIFY2(!gravados.isEmpty() && ausentes.size() > 1, qPrintable(gravados.join(u' ')));
    QVERIFY(ausentes.contains(u"InfoRemessa.xml"_s));
    // Nothing else in the folder: no file cut short, no temporary file.
    QStringList presentes = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
    presentes.sort();
    gravados.sort();
    QCOMPARE(presentes, gravados);

    QStringList falhas;
    for (const QString& t : a.textos())
        if (t.startsWith(u"Ocorreu um erro"_s))
            falhas << t;
    QCOMPARE(falhas, mensagens);
    const QStringList entradas = entradasDoLog(a.g.CdsLog);
    for (const QString& e : log)
        QVERIFY2(entradas.contains(e), qPrintable(e));
    QCOMPARE(a.textos().last(), u"Arquivos gerados com erros Impeditivos!"_s);
    QCOMPARE(a.pessoa.relatorios, QStringList{u"Log de Erros da Geração de Arquivos do TCE/TO"_s});
    // The saved log, in the program folder, holds the entries too.
    QVERIFY(a.g.carregarLog());
    QCOMPARE(entradasDoLog(a.g.CdsLog), entradas);
}

// A folder that cannot be written (a read-only file system: the permission bits do not
// stop root): the run's sub-folder already there with an earlier file, or not created yet.
void TstDisco::pastaSomenteLeitura_data() {
    QTest::addColumn<bool>("subpastaExiste");
    QTest::newRow("subpasta com arquivo anterior") << true;
    QTest::newRow("subpasta por criar") << false;
}

void TstDisco::pastaSomenteLeitura() {
    QFETCH(bool, subpastaExiste);
    MONTAR_OU_PULAR(disco);
    teste::AmbienteGeracao a(teste::fixture(u"basico.sql"_s));
    a.preparar(u"03"_s);
    a.g.ctx.PathXML = disco.pasta() + u"BIM032018/"_s;
    const QByteArray antes = "anterior";
    if (subpastaExiste) {
        QVERIFY(QDir().mkpath(a.g.ctx.PathXML));
        escreverArquivo(a.g.ctx.PathXML + u"Funcao.xml"_s, antes);
    }
    QVERIFY2(disco.somenteLeitura(), qPrintable(disco.motivo()));

    a.g.CRIAR_ARQ(u"03º Bimestre"_s, u"Funcao.xml"_s);
    Cds cds = funcoes(3);
    a.g.Fecha_arq(u"x"_s, u"Funcao.xml"_s, 3, cds);

    // The folder named is the one that refused: the sub-folder, or the one it was to go in.
    const QString causa =
        u"sem permissão de gravação na pasta "_s + nativa(subpastaExiste ? a.g.ctx.PathXML : disco.pasta());
    QCOMPARE(a.textos(), QStringList{mensagemDeFalha(u"Funcao"_s, causa)});
    QCOMPARE(ler(a.g.ctx.PathXML + u"Funcao.xml"_s), subpastaExiste ? antes : QByteArray());
    QCOMPARE(linhaDoRegistro(a.g.CdsGerando, u"Funcao.xml"_s), u"0|3|0,000 Kb"_s);
    QCOMPARE(entradasDoLog(a.g.CdsLog),
             QStringList{u"Funcao.xml|Impeditivo|O arquivo Funcao.xml não foi gravado: "_s + causa +
                         u".|Obtenha permissão de gravação na pasta ou escolha outra pasta e gere a remessa "
                         u"novamente."_s});
}

// The run's other files on a full disk: the log file, the remembered choices and the PDF
// report. Each fails with its cause in Portuguese and leaves the earlier file as it was.
void TstDisco::outrosArquivos_data() {
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("inicio"); // the message before the cause
    QTest::newRow("log") << "LOG_ZENTA.XML"
                         << "Não foi possível gravar o arquivo %1: ";
    QTest::newRow("escolhas lembradas") << "ZENTAPARAM.INI"
                                        << "";
    QTest::newRow("relatorio em PDF") << "LogErros.pdf"
                                      << "Não foi possível gravar o relatório %1: ";
}

void TstDisco::outrosArquivos() {
    QFETCH(QString, arquivo);
    QFETCH(QString, inicio);
    MONTAR_OU_PULAR(disco);
    const QString caminho = disco.pasta() + arquivo;
    const QByteArray antes = "[PZENTA]\r\nCAMINHO=C:\\REMESSAS\\\r\n";
    escreverArquivo(caminho, antes);
    QVERIFY(disco.encher());

    Cds log(u"CdsLog"_s, TdmGerador::layoutLog());
    log.abrir();
    for (int i = 0; i < 50; ++i) {
        log.acrescentar();
        log.definir(u"ARQUIVO", u"Empenho.xml"_s);
        log.definir(u"TIPOERRO", u"Impeditivo"_s);
        log.definir(u"PROBLEMA", u"Problema número "_s + QString::number(i));
        log.gravar();
    }
    QString mensagem;
    try {
        if (arquivo == u"ZENTAPARAM.INI"_s) {
            IniFile ini = IniFile::ler(caminho);
            ini.definir(u"PZENTA"_s, u"UNIDADE"_s, u"3"_s);
            mensagem = ini.gravar(caminho);
        } else if (arquivo == u"LOG_ZENTA.XML"_s) {
            log.salvar(caminho);
        } else {
            RelatorioLog(log).salvarPdf(caminho);
        }
    } catch (const Erro& e) {
        mensagem = e.mensagem();
    }
    QCOMPARE(mensagem, QString(inicio).replace(u"%1"_s, QDir::toNativeSeparators(caminho)) +
                           u"não há espaço livre no disco da pasta "_s + nativa(disco.pasta()));
    QCOMPARE(ler(caminho), antes);
    QCOMPARE(QDir(disco.pasta()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({arquivo, u"enchimento"_s}));
}

QTEST_MAIN(TstDisco)
#include "tst_disco.moc"
