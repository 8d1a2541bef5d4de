#pragma once

#include <QList>
#include <QString>

namespace duduv {

class TdmGerador;

// One check of the accounting database before a run writes anything: the references it
// applies to and the check itself, which shows its own message (and report) and answers
// false when the run must stop.
struct PreVerificacao {
    QString nome;
    bool (*aplica)(const QString& bim);
    bool (*verificar)(TdmGerador& g);
};

// The checks in the order the run makes them.
const QList<PreVerificacao>& preVerificacoes();

// Runs them in order; false at the first that stops the run (its message already shown).
bool passaPreVerificacoes(TdmGerador& g);

} // namespace duduv
