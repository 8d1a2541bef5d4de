/*
 * Answers modal windows automatically. A 5 ms timer checks the active modal widget. An aoVer hook
 * that returns true handles the widget itself; otherwise message boxes are recorded and clicked,
 * and other dialogs are recorded and rejected.
 */
#include "modais.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace duduv::teste {

// The timer fires from the event loop, including the nested loop of a modal exec.
RespondedorModal::RespondedorModal() {
    connect(&m_timer, &QTimer::timeout, this, &RespondedorModal::verificar);
    m_timer.start(5);
}

// Matches a prefix of the recorded "title | text" entries.
bool RespondedorModal::viu(const QString& inicio) const {
    for (const QString& v : vistos)
        if (v.startsWith(inicio))
            return true;
    return false;
}

void RespondedorModal::verificar() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible())
        return;
    if (aoVer && aoVer(w))
        return;
    if (auto* caixa = qobject_cast<QMessageBox*>(w)) {
        vistos << caixa->windowTitle() + u" | "_s + caixa->text();
        if (caixa->standardButtons() & QMessageBox::Yes) {
            // Yes/No boxes take answers from respostas in order. Once respostas is empty, they
            // answer No.
            const bool sim = respostas.isEmpty() ? false : respostas.takeFirst();
            caixa->button(sim ? QMessageBox::Yes : QMessageBox::No)->click();
        } else {
            caixa->button(QMessageBox::Ok)->click();
        }
        return;
    }
    if (auto* dialogo = qobject_cast<QDialog*>(w)) {
        // Other dialogs are recorded by class name and title.
        vistos << QString::fromLatin1(w->metaObject()->className()) + u" | "_s + w->windowTitle();
        dialogo->reject();
    }
}

} // namespace duduv::teste
