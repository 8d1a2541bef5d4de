// Prints what a test database costs: building the schema once per process, then each
// database (copy of it, installation folders, fixture) that a test case creates.
#include "suporte/bancoteste.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QElapsedTimer t;
    t.start();
    const QString modelo = duduv::teste::bancoModelo();
    const double msModelo = static_cast<double>(t.nsecsElapsed()) / 1e6;
    const QString fixture = duduv::teste::fixture(u"basico.sql"_s);
    constexpr int n = 30;
    t.restart();
    for (int i = 0; i < n; ++i)
        duduv::teste::InstalacaoTeste inst(fixture);
    const double msPorBanco = static_cast<double>(t.nsecsElapsed()) / 1e6 / n;
    std::printf("banco modelo (esquema inteiro, uma vez por processo): %.1f ms, %.2f MiB\n", msModelo,
                static_cast<double>(QFileInfo(modelo).size()) / (1024.0 * 1024.0));
    std::printf("por banco de teste (cópia + pastas + fixture basico.sql), média de %d: %.1f ms\n", n,
                msPorBanco);
    return 0;
}
