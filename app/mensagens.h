#pragma once

#include "db/mensagem.h"

#include <QString>

class QWidget;

namespace duduv {

// A message box for a message of the lower layers ("\r" becomes a line break).
void mostrarMensagem(QWidget* dono, const Mensagem& mensagem);
// Yes or No, No preselected.
bool perguntarSimNao(QWidget* dono, const QString& titulo, const QString& texto, bool padraoSim = false);

} // namespace duduv
