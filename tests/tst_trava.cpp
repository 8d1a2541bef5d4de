// The embedded engine's lock folder refused: duduv-gerar, a real process, says so in
// Portuguese before the connection failure, naming the folder and the way out. The engine
// reads its lock folder once per process, hence the child process.
#include "suporte/bancoteste.h"

#include <QProcess>
#include <QtTest>

#include <unistd.h>

using namespace Qt::StringLiterals;
using duduv::teste::InstalacaoTeste;

class TstTrava : public QObject {
    Q_OBJECT

private slots:
    void pastaRecusada_data();
    void pastaRecusada();
};

void TstTrava::pastaRecusada_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("caminho sob um arquivo") << "arquivo";
    QTest::newRow("pasta sem permissão") << "permissao";
}

void TstTrava::pastaRecusada() {
    QFETCH(QString, caso);
    QTemporaryDir dir;
    QString trava;
    if (caso == u"arquivo"_s) {
        QFile arquivo(dir.filePath(u"arquivo"_s));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        trava = arquivo.fileName() + u"/trava"_s;
    } else {
        if (geteuid() == 0)
            QSKIP("root passa por cima das permissões da pasta");
        trava = dir.filePath(u"trava"_s);
        QVERIFY(QDir().mkpath(trava));
        QVERIFY(QFile::setPermissions(trava, {}));
    }
    InstalacaoTeste inst(duduv::teste::fixture(u"basico.sql"_s));

    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(u"FIREBIRD_LOCK"_s, trava);
    p.setProcessEnvironment(ambiente);
    p.start(QStringLiteral(DUDUV_GERAR), {u"--programa"_s, inst.pastaPrograma(), u"--listar-entidades"_s});
    QVERIFY(p.waitForFinished(60000));
    QFile::setPermissions(trava, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString erro = QString::fromUtf8(p.readAllStandardError());

    QCOMPARE(p.exitCode(), 5);
    const qsizetype aviso = erro.indexOf(u"Erro: O Firebird não pôde usar a sua pasta de trava ("_s + trava + u"/): "_s);
    QVERIFY2(aviso >= 0, qPrintable(erro));
    QVERIFY2(erro.contains(u"Inclua o usuário no grupo firebird (sudo adduser "_s), qPrintable(erro));
    QVERIFY2(erro.contains(u"aponte a variável de ambiente FIREBIRD_LOCK para uma pasta do usuário."_s), qPrintable(erro));
    // The usual failure message follows, unchanged.
    QVERIFY2(erro.indexOf(u"Erro: Erro ao Conectar com a Base de Dados!"_s) > aviso, qPrintable(erro));
}

QTEST_GUILESS_MAIN(TstTrava)
#include "tst_trava.moc"
