#pragma once

#include <QDialog>

class QAbstractItemModel;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace duduv {
class Aplicacao;
}

namespace duduv::parametros {

// A window to choose one row of a list: title panel, read-only grid, "Confirmar" and
// "Cancelar". A double click or Enter in the grid confirms. Windows put their own fields
// above the grid (corpo) and their own buttons beside the two (rodape).
class JanelaDeEscolha : public QDialog {
    Q_OBJECT

public:
    JanelaDeEscolha(Aplicacao& app, const QString& titulo, QWidget* pai = nullptr);

    QLabel* PnTitulo() const { return m_titulo; }
    QTableView* grade() const { return m_grade; }
    QPushButton* botaoConfirmar() const { return m_confirmar; }
    QPushButton* botaoCancelar() const { return m_cancelar; }
    // The grid's current row (of the grid's model); -1 when none.
    int linhaAtual() const;
    void irParaLinha(int linha);

    // Confirms on the current row; nothing happens when the list has none.
    void confirmar();

protected:
    void definirModelo(QAbstractItemModel* modelo);
    QVBoxLayout* corpo() const { return m_corpo; }
    QHBoxLayout* rodape() const { return m_rodape; }
    // The caption the window shows; the program's by default.
    virtual QString legenda() const;
    // The window's own check of the chosen row; false keeps the window open.
    virtual bool aceitar() { return true; }

    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    Aplicacao& m_app;

private:
    QLabel* m_titulo;
    QTableView* m_grade;
    QVBoxLayout* m_corpo;
    QHBoxLayout* m_rodape;
    QPushButton* m_confirmar;
    QPushButton* m_cancelar;
};

} // namespace duduv::parametros
