#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

namespace duduv::teste {

// Answers the modal windows the program opens while a test drives it: records every
// message box ("title | text"), answers questions from a queue (No when it is empty),
// closes print previews and file dialogs, recording their titles.
class RespondedorModal : public QObject {
    Q_OBJECT

public:
    RespondedorModal();

    QStringList vistos;
    QList<bool> respostas;
    // Called for a modal window before the default answer; returns true when it answered.
    std::function<bool(QWidget*)> aoVer;

    void limpar() { vistos.clear(); }
    bool viu(const QString& inicio) const;

private:
    void verificar();
    QTimer m_timer;
};

} // namespace duduv::teste
