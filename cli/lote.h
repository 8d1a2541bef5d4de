#pragma once

#include <QString>
#include <QStringList>

namespace duduv::cli {

// Many runs in one command: every entity of a list (or "todas") and/or every installation
// of a file, one duduv-gerar process each, so that a run that fails, crashes or is refused
// never stops the others nor touches their files. Each run writes into a folder of its own
// under the output folder (the entity's code, the installation's name, or both).
struct PedidoLote {
    QString referencia;
    QString entidades; // "todas", "3" or "1,3,4"
    QString saida;
    QString programa;     // --programa of the command; empty for the default
    QString instalacoes;  // --instalacoes ARQUIVO; empty for the one installation
    bool pacote = false;
    bool json = false;
};

// Whether the command asks for more than one run.
bool ehLote(const QString& entidades, const QString& instalacoes);

// Runs them all, prints one summary table (or JSON) and returns the worst exit code of the
// runs (the highest), or 5 when the request itself is wrong.
int executarLote(const PedidoLote& pedido);

} // namespace duduv::cli
