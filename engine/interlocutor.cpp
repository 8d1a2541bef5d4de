/*
 * Records each shown report's title and HTML in the recorder's two lists.
 */
#include "interlocutor.h"

#include "relatorio.h"

namespace duduv {

void InterlocutorGravador::mostrarRelatorio(const Relatorio& relatorio) {
    relatorios.append(relatorio.titulo());
    htmlRelatorios.append(relatorio.html());
}

} // namespace duduv
