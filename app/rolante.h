#pragma once

#include <QWidget>

class QTimer;

namespace duduv {

// The status bar's scrolling text: it moves a couple of pixels every step (the delay of the
// original bar, 50 ms) and comes round again once it has left, so it glides instead of
// jumping a character at a time.
class TextoRolante : public QWidget {
    Q_OBJECT

public:
    explicit TextoRolante(QString texto, QWidget* pai = nullptr);

    const QString& texto() const { return m_texto; }
    int deslocamento() const { return m_deslocamento; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void avancar();

    QString m_texto;
    QTimer* m_tempo;
    int m_deslocamento = 0;
};

} // namespace duduv
