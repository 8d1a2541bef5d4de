#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace duduv {

// The wait window: borderless, 400 by 100, a little transparent, "Aguarde...", a message
// line and a progress bar shown only in progress mode (tag 99) with a maximum above 1.
class TfrmAguardeVista : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAguardeVista(QWidget* pai = nullptr);
    ~TfrmAguardeVista() override;

    void definirMensagem(const QString& texto);
    // Progress mode: tag 99 in the window's own terms.
    void definirProgresso(int posicao, int total);
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }

    QLabel* mensagem() const { return m_mensagem; }
    QProgressBar* barra() const { return m_barra; }

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void atualizarBarra();

    QLabel* m_titulo;
    QLabel* m_mensagem;
    QProgressBar* m_barra;
    int m_tag = 0;
    bool m_cursorAlterado = false;
};

} // namespace duduv
