/*
 * Scrolls a fixed text leftwards across the widget. A timer started in the constructor calls
 * avancar every kAtrasoMs, which moves the offset on and asks for a repaint. paintEvent then draws
 * the text starting that many pixels to the left of the right edge.
 */
#include "rolante.h"

#include <QPainter>
#include <QTimer>

namespace duduv {
namespace {

constexpr int kAtrasoMs = 50;
constexpr int kPassoPx = 2;

} // namespace

TextoRolante::TextoRolante(QString texto, QWidget* pai) : QWidget(pai), m_texto(std::move(texto)) {
    setObjectName(QStringLiteral("Rolante"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_tempo = new QTimer(this);
    m_tempo->setInterval(kAtrasoMs);
    connect(m_tempo, &QTimer::timeout, this, &TextoRolante::avancar);
    m_tempo->start();
}

QSize TextoRolante::sizeHint() const {
    return {fontMetrics().horizontalAdvance(m_texto), fontMetrics().height()};
}

void TextoRolante::avancar() {
    // From the right edge across to where the text has wholly left on the left.
    const int percurso = width() + fontMetrics().horizontalAdvance(m_texto);
    // With width 200 and a 100 px text, the offset runs 2, 4, …, 298 and then 0, which puts the
    // text back at the right edge.
    m_deslocamento = percurso > 0 ? (m_deslocamento + kPassoPx) % percurso : 0;
    update();
}

void TextoRolante::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    pintor.setPen(palette().color(QPalette::WindowText));
    const int x = width() - m_deslocamento;
    pintor.drawText(QRect(x, 0, fontMetrics().horizontalAdvance(m_texto) + 1, height()),
                    Qt::AlignLeft | Qt::AlignVCenter, m_texto);
}

} // namespace duduv
