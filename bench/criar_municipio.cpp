// Builds a synthetic municipality's installation at a chosen scale (1: a large
// municipality; 0.1 for quick runs), ready for duduv-gerar --programa PASTA/programa.
//   criar_municipio PASTA [escala=1]
#include "db/erros.h"
#include "municipio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: criar_municipio PASTA [escala=1]\n");
        return 2;
    }
    const double fator = argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 1.0;
    QElapsedTimer t;
    t.start();
    try {
        const duduv::bench::Municipio m = duduv::bench::montarMunicipio(
            QString::fromLocal8Bit(argv[1]), duduv::bench::escala(fator),
            [](const QString& s) { std::printf("  %s\n", qPrintable(s)); });
        std::printf("município sintético de escala %g montado em %.1f s: --programa %s\n", fator,
                    static_cast<double>(t.elapsed()) / 1000.0, qPrintable(m.programa));
    } catch (const duduv::Erro& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }
    return 0;
}
