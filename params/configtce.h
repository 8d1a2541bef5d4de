#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace duduv {
class Aplicacao;
}

namespace duduv::parametros {

// " Configurações": the format of the commitment numbers sent (ZENTA_NEMPG_ENVIO of the
// installation row), viewed, then changed with "Alterar" and "Confirmar".
class TFrmConfigTCE : public QDialog {
    Q_OBJECT

public:
    explicit TFrmConfigTCE(Aplicacao& app, QWidget* pai = nullptr);
    // An edit left unsaved (Esc, the window closed) is dropped.
    ~TFrmConfigTCE() override;

    QComboBox* lista() const { return m_lista; }
    QPushButton* botaoAlterar() const { return m_alterar; }
    QPushButton* botaoConfirmar() const { return m_confirmar; }
    QPushButton* botaoFechar() const { return m_fechar; }
    bool emEdicao() const { return m_edicao; }

    // The item of each stored value: "M", "Z", "N".
    static const QStringList& valores();

public slots:
    void alterar();
    void confirmar();
    void fecharOuCancelar();

private:
    void recarregar();
    void aplicarEstado(bool edicao);

    Aplicacao& m_app;
    QComboBox* m_lista;
    QPushButton* m_alterar;
    QPushButton* m_confirmar;
    QPushButton* m_fechar;
    bool m_edicao = false;
};

} // namespace duduv::parametros
