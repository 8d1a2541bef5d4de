// Formats one million records of a 25-field layout with Ret and writes them through the
// SICAP writer; then writes the same bytes with a plain buffered write. Prints both.
#include "engine/cds.h"
#include "engine/sicapxml.h"
#include "engine/valores.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace duduv;

// Fills a Cds with `registros` records of 25 fields and times that formatting. It then times
// escreverSicap into a QSaveFile, reads the result back, and times writing those same bytes
// through stdio, so the ratio shows the writer's cost over a plain buffered write.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qsizetype registros = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;
    Layout layout;
    for (int i = 0; i < 25; ++i)
        layout.append(Campo(u"campo"_s + QString::number(i), i % 5 == 0 ? 100 : 20));

    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    Cds cds(u"Teste"_s, layout);
    cds.abrir();
    for (qsizetype r = 0; r < registros; ++r) {
        cds.acrescentar();
        for (int i = 0; i < 25; ++i) {
            const QString& nome = layout[i].nome;
            switch (i % 5) {
            case 0:
                cds.definir(nome, Ret(u"S", u"Descrição do credor nº "_s + QString::number(r), 100));
                break;
            case 1:
                cds.definir(nome, Ret(u"I", QString::number(r * 7 + i), 10));
                break;
            case 2:
                // A decimal with a comma, such as "12345,5" for record 12345.
                cds.definir(nome, Ret(u"V", QString::number(r % 100000) + u",5"_s, 2));
                break;
            case 3:
                cds.definir(nome, Ret(u"D", u"15/06/2018"_s, 10));
                break;
            default:
                cds.definir(nome, Ret(u"S", u"TEXTO"_s, 20));
            }
        }
        cds.gravar();
    }
    const double segFormatar = static_cast<double>(t.nsecsElapsed()) / 1e9;

    t.restart();
    // The file only takes its name at `commit`, so the timing includes finishing the save.
    QSaveFile arquivo(dir.filePath(u"Teste.xml"_s));
    arquivo.open(QIODevice::WriteOnly);
    escreverSicap(arquivo, u"Teste"_s, cds);
    arquivo.commit();
    const double segEscritor = static_cast<double>(t.nsecsElapsed()) / 1e9;

    // The same bytes, written plainly.
    QFile lido(dir.filePath(u"Teste.xml"_s));
    lido.open(QIODevice::ReadOnly);
    const QByteArray bytes = lido.readAll();
    t.restart();
    std::FILE* f = std::fopen(qPrintable(dir.filePath(u"Simples.xml"_s)), "wb");
    // A 64 KiB full buffer is fed in 4096-byte pieces. For 10,000 bytes the pieces are 4096, 4096
    // and 1808, the last cut by `min`.
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
    constexpr qsizetype kPedaco = 4096;
    for (qsizetype i = 0; i < bytes.size(); i += kPedaco)
        std::fwrite(bytes.constData() + i, 1, static_cast<size_t>(std::min(kPedaco, bytes.size() - i)), f);
    std::fclose(f);
    const double segSimples = static_cast<double>(t.nsecsElapsed()) / 1e9;

    std::printf("%lld registros de 25 campos, %.1f MiB\n", static_cast<long long>(registros),
                static_cast<double>(bytes.size()) / (1024.0 * 1024.0));
    std::printf("formatação com Ret e gravação no conjunto: %.2f s\n", segFormatar);
    std::printf("escritor SICAP: %.2f s; escrita simples bufferizada: %.2f s; razão %.1fx\n", segEscritor, segSimples,
                segSimples > 0 ? segEscritor / segSimples : 0.0);
    return 0;
}
