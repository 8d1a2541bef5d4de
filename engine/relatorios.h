#pragma once

#include "relatorio.h"

namespace duduv {

class Cds;

// The validation log: a page per file, a group per kind of problem, a block per entry.
Relatorio RelatorioLog(const Cds& log);
// Commitments whose resource link differs from their sheet's (a pre-check of the run).
Relatorio RelatorioInconsistencia(const Cds& inconsistencias);
// Revenue classifications of level 11 (a pre-check of the run).
Relatorio RelatorioNivel11(const Cds& nivel11);

} // namespace duduv
