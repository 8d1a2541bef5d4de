// The server path ("Servidor" set): a Firebird server on loopback, started by the test
// fixture of CTest (servidor.sh).
#include "db/conexao.h"
#include "db/traducao.h"
#include "suporte/bancoteste.h"

#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;
using duduv::teste::InstalacaoTeste;

namespace {

// The server runs as its own user: it must reach the folders and the file.
void abrirAoServidor(const InstalacaoTeste& inst) {
    const auto todos = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                       QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                       QFile::ExeOther;
    for (const QString& pasta : {inst.raiz(), inst.pastaBase(), inst.pastaDados()})
        QFile::setPermissions(pasta, todos);
}

void apontarParaServidor(InstalacaoTeste& inst, const QString& servidor) {
    auto chaves = inst.chavesPadrao();
    chaves[u"Servidor"_s] = servidor;
    chaves[u"Diretorio_Servidor"_s] = inst.raiz() + u"estacao/VORN_8/CLIENTE/"_s;
    inst.escreverVornIni(chaves);
}

} // namespace

class TstServidor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void conectaPeloServidor();
    void falhas_data();
    void falhas();
};

// Where the fixture could not start a server (no root, no sudo without a password) it left
// the reason; these tests are then skipped, not failed.
void TstServidor::initTestCase() {
    QFile motivo(QStringLiteral(DUDUV_PASTA_SERVIDOR) + u"/indisponivel"_s);
    if (motivo.open(QIODevice::ReadOnly))
        QSKIP(qPrintable(u"servidor Firebird indisponível: "_s + QString::fromUtf8(motivo.readAll()).trimmed()));
}

void TstServidor::conectaPeloServidor() {
    InstalacaoTeste inst(teste::fixture(u"basico.sql"_s));
    abrirAoServidor(inst);
    apontarParaServidor(inst, u"localhost"_s);
    TDM tdm(inst.instalacao());
    QCOMPARE(tdm.parametros().banco, u"localhost:"_s + inst.arquivoBanco());
    const ResultadoConexao r = tdm.conectar();
    QVERIFY2(r.conectado, qPrintable(r.detalhe));
    tdm.CdsCliente.abrir();
    QCOMPARE(tdm.CdsCliente.texto(u"MEXER"), u"2018"_s);
    QCOMPARE(tdm.consultar(u"SELECT CURRENT_USER AS U FROM RDB$DATABASE"_s).texto(u"U").trimmed(),
             u"ZSYEAQE0"_s);
    QCOMPARE(tdm.consultar(u"SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 2"_s).texto(u"NOME"),
             u"CÂMARA MUNICIPAL"_s);
    {
        ConexaoAuxiliar aux(tdm.parametros());
        QVERIFY(aux.aberta());
        QCOMPARE(aux.consultar(u"SELECT COUNT(*) AS N FROM TABEMPRESA"_s).inteiro(u"N"), 2);
    }
    // The shared-table folder is created on this workstation in the server case.
    QCOMPARE(inst.instalacao().RetornaCaminho(u"TD"), inst.raiz() + u"estacao/VORN_8/TABDEF/"_s);
    QVERIFY(QFileInfo(inst.raiz() + u"estacao/VORN_8/TABDEF"_s).isDir());
}

void TstServidor::falhas_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("senha errada") << "senha";
    QTest::newRow("servidor parado") << "porta";
    QTest::newRow("banco inexistente no servidor") << "banco";
    QTest::newRow("usuario desconhecido") << "usuario";
}

void TstServidor::falhas() {
    QFETCH(QString, caso);
    InstalacaoTeste inst(teste::fixture(u"basico.sql"_s));
    abrirAoServidor(inst);
    // Port 3 of loopback has nobody listening: a server that is not running.
    apontarParaServidor(inst, caso == u"porta"_s ? u"127.0.0.1/3"_s : u"localhost"_s);
    const QString senhaErrada = u"NaoEhEsta#123"_s;
    if (caso == u"senha"_s || caso == u"usuario"_s) {
        QFile ini(inst.pastaPrograma() + u"DUDUV.INI"_s);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write((u"[DUDUV]\r\nSenha="_s + senhaErrada + u"\r\n"_s).toUtf8());
        if (caso == u"usuario"_s)
            ini.write("Usuario=NINGUEM\r\n");
    }
    if (caso == u"banco"_s)
        QFile::remove(inst.arquivoBanco());
    TDM tdm(inst.instalacao());
    const ResultadoConexao r = tdm.conectar();
    QVERIFY(!r.conectado);
    QVERIFY(r.encerrarPrograma);
    QCOMPARE(r.mensagens, Mensagens{mensagemFalhaConexao()});
    QVERIFY(!r.detalhe.contains(senhaErrada));
    QVERIFY(!r.detalhe.contains(u"kwdr"_s));

    // What the server said, through the translator: a refused connection asks for a new
    // attempt; the rest are shown as the server's text.
    const Mensagens traduzidas = AppException(ErroInformado{TipoErro::Outro, r.detalhe}, Suporte{});
    QCOMPARE(traduzidas.size(), 1);
    if (caso == u"porta"_s) {
        QVERIFY2(traduzidas.first().texto.startsWith(u"FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request"_s),
                 qPrintable(traduzidas.first().texto));
        QVERIFY(traduzidas.first().renovarConexao);
    } else {
        QVERIFY2(traduzidas.first().texto.startsWith(u"O seguinte erro ocorreu...\rErro:"_s), qPrintable(r.detalhe));
    }
    if (caso == u"senha"_s || caso == u"usuario"_s)
        QVERIFY2(r.detalhe.contains(u"user name and password are not defined"_s), qPrintable(r.detalhe));
}

QTEST_GUILESS_MAIN(TstServidor)
#include "tst_servidor.moc"
