#pragma once

#include "consulta.h"
#include "mensagem.h"

#include <QStringList>
#include <exception>
#include <functional>

namespace duduv {

class Instalacao;

// Support contacts named by the structure and corruption messages: settings of the
// installation, section "SUPORTE" of DUDUV.INI ("Site", "Nome", "Email").
struct Suporte {
    QString site;
    QString nome;
    QString email;

    static Suporte ler(const Instalacao& instalacao);
};

// The kinds of error the global handler tells apart, in the order it tests them.
enum class TipoErro { StatusServidor, ConjuntoRegistros, Conversao, ViolacaoMemoria, Outro };

// What a failure looks like to the translator: its kind, its text and, for server status
// errors, the server's code.
struct ErroInformado {
    TipoErro tipo = TipoErro::Outro;
    QString texto;
    qint64 status = 0;
};

// How our own exceptions are seen by the handler: ErroBanco with a status code is a
// server status error, ErroConjunto a record-set error (its situation put in the words
// of the rules), ErroConversao a conversion error, every other error an other error
// carrying its text (the server's text for refused statements).
ErroInformado classificar(const std::exception& e);

// The message of a server status code; an unknown code shows nothing.
Mensagens MostraErroServidor(qint64 status, const QString& texto, const Suporte& suporte);

// The global handler's translation of an error nobody handled. A message may ask for
// the connection to be renewed (a lost connection).
Mensagens AppException(const ErroInformado& erro, const Suporte& suporte, bool sobDepurador = false);
Mensagens AppException(const std::exception& e, const Suporte& suporte);

// Runs the given statements on an auxiliary connection opened for them and closed
// afterwards; raises when the connection or a statement fails.
using ConsultaAuxiliar = std::function<QList<Consulta>(const QStringList& comandos)>;

// The messages for the text of a refused database change: every rule that holds gives its
// message, in order. A deadlock asks the program to end.
Mensagens TrataErroBanco(const QString& texto, const ConsultaAuxiliar& auxiliar);

// "in capitals" of the rules: the letters A to Z only; accented letters keep their case.
QString emMaiusculas(QStringView texto);

} // namespace duduv
