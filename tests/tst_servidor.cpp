// The server path ("Servidor" set): a Firebird server on loopback, started by the test
// fixture of CTest (servidor.sh).
#include "db/conexao.h"
#include "db/traducao.h"
#include "suporte/bancoteste.h"
#include "suporte/execucaocli.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace duduv;
using namespace duduv::teste;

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

// A whole installation on the server path, for duduv-gerar runs: the registers, the run's
// pre-checks and journal lines the numbering changes; the folders of the data and the
// shared tables as the server path composes them.
void prepararParaGerar(InstalacaoTeste& inst) {
    abrirAoServidor(inst);
    apontarParaServidor(inst, u"localhost"_s);
    const Instalacao i = inst.instalacao();
    QDir().mkpath(i.RetornaCaminho(u"D"));
    QDir().mkpath(i.RetornaCaminho(u"TD"));
    QFile::copy(QStringLiteral(DUDUV_PASTA_TESTES) + u"/../schema/demo/tabdef/ZENTA_RECEITAS_2013.XML"_s,
                i.RetornaCaminho(u"TD") + u"ZENTA_RECEITAS_2013.XML"_s);
}

QString baseParaGerar() {
    return teste::fixture(u"registros.sql"_s) + teste::fixture(u"execucao.sql"_s) +
           teste::fixture(u"falhas.sql"_s);
}

// Another transaction of the database, through the server, held open by the test.
class OutraTransacao {
public:
    explicit OutraTransacao(const InstalacaoTeste& inst) : m_dm(inst.instalacao(), u"outra-transacao"_s) {
        m_aberta = m_dm.conectar().conectado && m_dm.Conexao().transaction();
    }
    bool aberta() const { return m_aberta; }
    // An UPDATE inside the transaction; the database's text when it is refused.
    QString executar(const QString& comando) {
        QSqlQuery q(m_dm.Conexao());
        return q.exec(comando) ? QString() : q.lastError().text();
    }
    void confirmar() { m_dm.Conexao().commit(); }
    void desfazer() { m_dm.Conexao().rollback(); }

private:
    TDM m_dm;
    bool m_aberta = false;
};

// The run left everything as before it or as a complete run leaves it.
void verificarAntesOuDepois(const Estado& antes, const Estado& agora, bool completa) {
    if (!completa) {
        QCOMPARE(agora.numeros, antes.numeros);
        QCOMPARE(agora.travas, antes.travas);
        return;
    }
    QCOMPARE(agora.travas.value(0), u"30/06/2018"_s);
    QCOMPARE(agora.entradas(), (QList<int>{-1, -1, 0, 0, 1, 1, 2, 2}));
}

} // namespace

class TstServidor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void conectaPeloServidor();
    void falhas_data();
    void falhas();
    void umaGeracaoPorBanco();
    void lancamentosTravados_data();
    void lancamentosTravados();
    void impasse();
    void servidorMorto();
    void senhaErradaEmNenhumLugar();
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

// Two installations over one database: while a run of one goes, the other's is refused by
// the mark the first left on its attachment, in Portuguese, with status 6.
void TstServidor::umaGeracaoPorBanco() {
    InstalacaoTeste inst(baseParaGerar());
    prepararParaGerar(inst);
    QTemporaryDir saida, outraSaida, outroPrograma;
    QVERIFY(QFile::copy(inst.pastaPrograma() + u"VORN.INI"_s, outroPrograma.filePath(u"VORN.INI"_s)));
    RunPausada primeira(inst.pastaPrograma(), argumentos(u"03"_s, saida.path()), u"Empenho.xml"_s);
    QVERIFY(primeira.pausou());
    const Execucao outra = rodar(outroPrograma.path(), argumentos(u"03"_s, outraSaida.path(), 2));
    QCOMPARE(outra.codigo, 6);
    QVERIFY2(outra.erro.startsWith(
                 u"Atenção: Outra geração da remessa está em andamento sobre este banco de dados, a "
                 u"partir de outra instalação ou outro computador (entidade 1, referência 03, "_s),
             qPrintable(outra.erro));
    QVERIFY(QDir(outraSaida.path()).isEmpty());
    QCOMPARE(primeira.terminar().codigo, 2);
    QCOMPARE(rodar(outroPrograma.path(), argumentos(u"03"_s, outraSaida.path(), 2)).codigo, 1);
}

void TstServidor::lancamentosTravados_data() {
    QTest::addColumn<bool>("confirmar");
    QTest::newRow("a outra transação desfeita") << false;
    QTest::newRow("a outra transação confirmada") << true;
}

// Another transaction holds a journal line the numbering changes: the run waits for it.
// Undone, the run numbers and completes; confirmed, the numbering fails as a whole (an
// update conflict) and the run ends with the translated message: the lock and the numbers
// as before.
void TstServidor::lancamentosTravados() {
    QFETCH(bool, confirmar);
    InstalacaoTeste inst(baseParaGerar());
    prepararParaGerar(inst);
    const Estado antes = estado(inst);
    QTemporaryDir saida;
    RunPausada run(inst.pastaPrograma(), argumentos(u"03"_s, saida.path()), u"MovimentoContabil.xml"_s);
    QVERIFY(run.pausou());
    OutraTransacao outra(inst);
    QVERIFY(outra.aberta());
    QCOMPARE(outra.executar(u"UPDATE CONDIA_TCE SET DISCRI = 'em edição' WHERE SEQUENCIA = 13"_s), QString());
    run.continuar();
    QThread::msleep(1500);
    if (confirmar)
        outra.confirmar();
    else
        outra.desfazer();
    const Execucao e = run.terminar();
    QVERIFY(naoInteiros(saida.path()).isEmpty());
    if (confirmar) {
        QCOMPARE(e.codigo, 5);
        QVERIFY2(e.erro.startsWith(
                     u"Atenção: Outro usuário ou programa está alterando os mesmos registros do banco "
                     u"de dados; nada desta operação foi gravado."_s),
                 qPrintable(e.erro));
        QVERIFY(!QFileInfo::exists(saida.path() + u"/BIM032018/MovimentoContabil.xml"_s));
    } else {
        QCOMPARE(e.codigo, 2);
    }
    verificarAntesOuDepois(antes, estado(inst), !confirmar);
}

// The run and another transaction each wait for a row the other holds: the server ends one
// of them (after its deadlock timeout). Either the run's numbering fails whole, or the
// other transaction is refused and the run completes.
void TstServidor::impasse() {
    InstalacaoTeste inst(baseParaGerar());
    prepararParaGerar(inst);
    const Estado antes = estado(inst);
    QTemporaryDir saida;
    RunPausada run(inst.pastaPrograma(), argumentos(u"03"_s, saida.path()), u"MovimentoContabil.xml"_s);
    QVERIFY(run.pausou());
    OutraTransacao outra(inst);
    QVERIFY(outra.aberta());
    QCOMPARE(outra.executar(u"UPDATE CONDIA_TCE SET DISCRI = 'em edição' WHERE SEQUENCIA = 13"_s), QString());
    run.continuar();
    // The run lifts the diary lock (its row of TABEMPRESA) and waits for line 13.
    QThread::msleep(1500);
    const QString recusa = outra.executar(u"UPDATE TABEMPRESA SET NOME = NOME WHERE EMPRESA = 1"_s);
    outra.desfazer();
    const Execucao e = run.terminar();
    qInfo().noquote() << (recusa.isEmpty() ? u"a geração foi a recusada: "_s + e.erro
                                           : u"a outra transação foi a recusada"_s);
    QVERIFY(naoInteiros(saida.path()).isEmpty());
    if (recusa.isEmpty()) {
        QCOMPARE(e.codigo, 5);
        QVERIFY2(e.erro.startsWith(
                     u"Atenção: Outro usuário ou programa está alterando os mesmos registros do banco "
                     u"de dados; nada desta operação foi gravado."_s),
                 qPrintable(e.erro));
    } else {
        QVERIFY2(recusa.contains(u"deadlock"_s), qPrintable(recusa));
        QCOMPARE(e.codigo, 2);
    }
    verificarAntesOuDepois(antes, estado(inst), recusa.isEmpty() ? false : true);
}

// The server killed in the middle of a run (its guard starts a new one): the run ends with
// the translated connection failure; nothing is half-written.
void TstServidor::servidorMorto() {
    QFile guarda(QStringLiteral(DUDUV_PASTA_SERVIDOR) + u"/fbguard.pid"_s);
    if (!guarda.open(QIODevice::ReadOnly))
        QSKIP("o servidor não foi iniciado por estes testes: não será morto");
    const QString pidGuarda = QString::fromLatin1(guarda.readAll()).trimmed();
    InstalacaoTeste inst(baseParaGerar());
    prepararParaGerar(inst);
    const Estado antes = estado(inst);
    QTemporaryDir saida;
    RunPausada run(inst.pastaPrograma(), argumentos(u"03"_s, saida.path()), u"MovimentoContabil.xml"_s);
    QVERIFY(run.pausou());
    QProcess ps;
    ps.start(u"ps"_s, {u"-o"_s, u"pid="_s, u"--ppid"_s, pidGuarda});
    QVERIFY(ps.waitForFinished());
    const QStringList servidores = QString::fromLatin1(ps.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!servidores.isEmpty());
    for (const QString& pid : servidores) {
        QStringList comando{u"kill"_s, u"-KILL"_s, pid.trimmed()};
        if (::geteuid() != 0)
            comando = QStringList{u"sudo"_s, u"-n"_s} + comando;
        QCOMPARE(QProcess::execute(comando.takeFirst(), comando), 0);
    }
    const Execucao e = run.terminar();
    QCOMPARE(e.codigo, 5);
    QVERIFY2(e.erro.startsWith(u"Atenção: FALHA DE CONEXÃO. TENTE NOVAMENTE!!"_s), qPrintable(e.erro));
    QVERIFY(naoInteiros(saida.path()).isEmpty());
    // The guard's new server, for the state and the tests after this one.
    QElapsedTimer relogio;
    relogio.start();
    Estado depois;
    for (;;) {
        try {
            depois = estado(inst);
            break;
        } catch (const Erro&) {
            QVERIFY2(relogio.elapsed() < 30000, "o servidor não voltou");
            QThread::msleep(200);
        }
    }
    verificarAntesOuDepois(antes, depois, false);
}

// A wrong password, recognisable, through the server: refused, and in nothing printed or
// left behind.
void TstServidor::senhaErradaEmNenhumLugar() {
    const QString senha = u"Senha-Errada#4711"_s;
    InstalacaoTeste inst(baseParaGerar());
    prepararParaGerar(inst);
    QTemporaryDir saida;
    for (const QStringList& extra : {QStringList{}, QStringList{u"--json"_s}}) {
        const Execucao e = rodar(inst.pastaPrograma(), argumentos(u"03"_s, saida.path()) + extra,
                                 {{u"DUDUV_SENHA"_s, senha}});
        QCOMPARE(e.codigo, 5);
        QVERIFY2(e.erro.contains(u"Erro ao Conectar com a Base de Dados!"_s), qPrintable(e.erro));
        QVERIFY2(!e.erro.contains(senha) && !e.saida.contains(senha), qPrintable(e.erro + e.saida));
    }
    for (const QString& raiz : {inst.raiz(), saida.path()}) {
        QDirIterator it(raiz, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            QVERIFY2(!ler(it.next()).contains(senha.toUtf8()), qPrintable(it.filePath()));
    }
}

QTEST_GUILESS_MAIN(TstServidor)
#include "tst_servidor.moc"
