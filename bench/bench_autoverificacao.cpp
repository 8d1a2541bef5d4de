// The self-check over a large accounting-movement file: one process writes it through the
// SICAP writer from records formatted by Ret for the movement layout (N records, 500000 by
// default: about 175 MB), another checks the folder alone, so its peak memory is the
// check's, not the records'. Prints size, seconds, MB/s and the check's peak memory.
#include "engine/autoverificacao.h"
#include "engine/cds.h"
#include "engine/sicapxml.h"
#include "engine/valores.h"
#include "generators/contabil.h"
#include "generators/cronograma.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

int verificar(const QString& pasta) {
    QElapsedTimer t;
    t.start();
    const Autoverificacao v = verificarRemessa(geradores::cronograma(), {pasta, u"03"_s, {}});
    const double segundos = static_cast<double>(t.nsecsElapsed()) / 1e9;
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    const double mb = static_cast<double>(QFileInfo(pasta + u"/MovimentoContabil.xml"_s).size()) / 1e6;
    int doMovimento = 0;
    for (const Achado& a : v.achados)
        doMovimento += a.arquivo == u"MovimentoContabil.xml"_s;
    std::printf("autoverificação: %.2f s, %.1f MB/s, memória máxima do processo %.1f MiB, %d falhas no movimento\n",
                segundos, segundos > 0 ? mb / segundos : 0.0, static_cast<double>(uso.ru_maxrss) / 1024.0,
                doMovimento);
    return 0;
}

// Writes `registros` movement records into `pasta`.
int escrever(const QString& pasta, qsizetype registros) {
    const Definicao& d = geradores::MovimentoContabil();
    Cds cds(d.conjunto, d.layout());
    cds.abrir();
    for (qsizetype r = 0; r < registros; ++r) {
        cds.acrescentar();
        for (const Elemento& e : d.elementos) {
            QString valor;
            switch (e.tipo) {
            case u'I':
                valor = Ret(u"I", QString::number(r * 13 + 7), e.argumento);
                break;
            case u'D':
                valor = Ret(u"D", u"15/06/2023"_s, e.argumento);
                break;
            case u'V':
                valor = Ret(u"V", QString::number(r % 1000000) + u",37"_s, e.argumento);
                break;
            default:
                valor = Ret(u"S", u"LANCAMENTO CONTABIL "_s + QString::number(r), std::max(e.largura, 1));
            }
            cds.definir(e.nome, valor);
        }
        cds.gravar();
    }
    QDir().mkpath(pasta);
    QSaveFile arquivo(pasta + u"/MovimentoContabil.xml"_s);
    arquivo.open(QIODevice::WriteOnly);
    escreverSicap(arquivo, nomeDoRegistro(d.arquivo), cds);
    arquivo.commit();
    std::printf("%lld registros do movimento contábil, %.1f MB\n", static_cast<long long>(registros),
                static_cast<double>(QFileInfo(pasta + u"/MovimentoContabil.xml"_s).size()) / 1e6);
    return 0;
}

int filho(const QStringList& argumentos) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QCoreApplication::applicationFilePath(), argumentos);
    p.waitForFinished(-1);
    return p.exitCode();
}

} // namespace

// Each phase in a process of its own: Linux keeps the peak memory across fork and exec, so
// a check started from the process holding the records would report theirs.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 3 && args[1] == u"--escrever"_s)
        return escrever(args[2], args[3].toLongLong());
    if (args.size() > 2 && args[1] == u"--so-verificar"_s)
        return verificar(args[2]);
    const qsizetype registros = args.size() > 1 ? args[1].toLongLong() : 500000;
    QTemporaryDir dir;
    const QString pasta = dir.filePath(u"BIM032023"_s);
    if (const int r = filho({u"--escrever"_s, pasta, QString::number(registros)}); r != 0)
        return r;
    return filho({u"--so-verificar"_s, pasta});
}
