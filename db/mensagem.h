#pragma once

#include <QList>
#include <QString>

namespace duduv {

enum class Icone { Nenhum, Informacao, Aviso, Erro, Pergunta };

// One message box to show: the layers below the windows decide what to say, the window
// layer (or the command-line tool) decides how. "\r" in texts stands for a line break.
struct Mensagem {
    QString titulo;
    Icone icone = Icone::Nenhum;
    QString texto;
    bool encerrarPrograma = false; // the program ends once the message is shown
    bool renovarConexao = false;   // the connection is renewed after the message

    friend bool operator==(const Mensagem&, const Mensagem&) = default;
};

using Mensagens = QList<Mensagem>;

} // namespace duduv
