#pragma once

#include "engine/gerador.h"

namespace duduv::geradores {

// The run's schedule: every generator built, with its order, file and references. Each
// new generator adds its row here and nowhere else.
Cronograma cronograma();

} // namespace duduv::geradores
