#pragma once

#include "app/principal.h"

namespace duduv::parametros {

// The main window's button bar: the generation group and the parameter windows, each row
// with what it opens. A window still to come has no opener (its button is disabled).
QList<BotaoDaBarra> barraDeBotoes();

} // namespace duduv::parametros
