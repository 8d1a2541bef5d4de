// duduv: the desktop program.
#include "aplicacao.h"
#include "db/instalacao.h"
#include "params/barra.h"
#include "principal.h"

int main(int argc, char** argv) {
    duduv::Aplicacao app(argc, argv);
    // The modules are built from the default program folder, derived from the command-line
    // arguments, before the main window is built.
    app.criarModulos(duduv::Instalacao::pastaProgramaPadrao(app.arguments()));
    duduv::TFrmPrincipalZENTA2018 principal(app, duduv::parametros::barraDeBotoes());
    // Queued, so the exit takes effect from the event loop after the emitting code has returned.
    QObject::connect(&principal, &duduv::TFrmPrincipalZENTA2018::encerrarPrograma, &app,
                     &QCoreApplication::exit, Qt::QueuedConnection);
    principal.showMaximized();
    return app.exec();
}
