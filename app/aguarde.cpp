/*
 * A borderless wait dialog with a bold title, a message line and an optional progress bar, which
 * holds the application's wait cursor while it is on screen. definirProgresso sets the tag and the
 * bar's range, and atualizarBarra shows the bar only when the tag is 99 and the maximum is above
 * 1. showEvent and hideEvent pair setOverrideCursor with restoreOverrideCursor through
 * m_cursorAlterado, and the destructor restores the cursor if the dialog is destroyed while shown.
 * definirMensagem and showEvent process pending events so the text paints while the caller keeps
 * the main thread busy.
 */
#include "aguarde.h"

#include "estilo.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace duduv {

TfrmAguardeVista::TfrmAguardeVista(QWidget* pai) : QDialog(pai, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(u"frmAguardeVista"_s);
    setFixedSize(400, 100);
    // 230 of 255 alpha, so the window is about 90% opaque.
    setWindowOpacity(230.0 / 255.0);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, estilo::kFundo);
    setPalette(paleta);
    auto* layout = new QVBoxLayout(this);
    m_titulo = new QLabel(u"Aguarde..."_s, this);
    QFont negrito = m_titulo->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.3);
    m_titulo->setFont(negrito);
    m_mensagem = new QLabel(u"..."_s, this);
    m_barra = new QProgressBar(this);
    m_barra->setVisible(false);
    layout->addWidget(m_titulo, 0, Qt::AlignHCenter);
    layout->addWidget(m_mensagem, 0, Qt::AlignHCenter);
    layout->addWidget(m_barra);
    // Centres the dialog on the primary screen's usable area; with no primary screen it keeps Qt's
    // default position.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
}

TfrmAguardeVista::~TfrmAguardeVista() {
    if (m_cursorAlterado)
        QApplication::restoreOverrideCursor();
}

void TfrmAguardeVista::definirMensagem(const QString& texto) {
    m_mensagem->setText(texto);
    QCoreApplication::processEvents();
}

void TfrmAguardeVista::definirProgresso(int posicao, int total) {
    // Example: total 10 gives tag 99 and maximum 10, so the bar shows; total 1 keeps tag 99 but
    // hides the bar; total 0 gives tag 0.
    m_tag = total > 0 ? 99 : 0;
    m_barra->setMaximum(std::max(total, 0));
    // std::max keeps the clamp range valid for a negative total; posicao 15 with total 10 shows
    // 10.
    m_barra->setValue(std::clamp(posicao, 0, std::max(total, 0)));
    atualizarBarra();
}

void TfrmAguardeVista::atualizarBarra() {
    m_barra->setVisible(m_tag == 99 && m_barra->maximum() > 1);
}

void TfrmAguardeVista::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!m_cursorAlterado) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursorAlterado = true;
    }
    if (m_tag == 99)
        m_titulo->setText(u"Aguarde..."_s);
    atualizarBarra();
    QCoreApplication::processEvents();
}

void TfrmAguardeVista::hideEvent(QHideEvent* evento) {
    if (m_cursorAlterado) {
        QApplication::restoreOverrideCursor();
        m_cursorAlterado = false;
    }
    QDialog::hideEvent(evento);
}

} // namespace duduv
