/*
 * Builds the title label used at the top of windows: bold white text at 1.3 times the normal size
 * on a teal left-to-right gradient, at least 32 pixels tall. ObjectMode makes the gradient's 0..1
 * coordinates span the label's own width, so the gradient stretches with it.
 */
#include "estilo.h"

#include <QLabel>
#include <QLinearGradient>

using namespace Qt::StringLiterals;

namespace duduv::estilo {

QLabel* painelTitulo(const QString& texto, QWidget* pai) {
    auto* titulo = new QLabel(texto, pai);
    titulo->setObjectName(u"PnTitulo"_s);
    titulo->setAutoFillBackground(true);
    QPalette paleta = titulo->palette();
    QLinearGradient gradiente(0, 0, 1, 0);
    gradiente.setCoordinateMode(QGradient::ObjectMode);
    gradiente.setColorAt(0, kTituloInicio);
    gradiente.setColorAt(1, kTituloFim);
    paleta.setBrush(QPalette::Window, gradiente);
    paleta.setColor(QPalette::WindowText, Qt::white);
    titulo->setPalette(paleta);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.3);
    titulo->setFont(fonte);
    titulo->setMinimumHeight(32);
    return titulo;
}

} // namespace duduv::estilo
