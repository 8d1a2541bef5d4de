#pragma once

#include <QString>
#include <functional>

namespace duduv {

class TDM;

// Runs `trabalho` with the entity's diary lock (TABEMPRESA.TRAVADIARIO) lifted, and puts
// the lock back afterwards, also when `trabalho` fails (the error is then raised again).
// A blank entity, or one without a lock, runs it as it is.
void semTravaDoDiario(TDM& dm, const QString& entidade, const std::function<void()>& trabalho);

} // namespace duduv
