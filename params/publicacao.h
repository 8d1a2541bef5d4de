#pragma once

#include "app/formbase.h"
#include "modeloconsulta.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace duduv::parametros {

// "   Declaração de Publicação RGF/RREO": the date and place where each fiscal report of a
// bimester and exercise was published, and the declaration's text (VELTA_PUBL).
class TFrmPublicacao : public TFormBase {
    Q_OBJECT

public:
    explicit TFrmPublicacao(Aplicacao& app, QWidget* pai = nullptr);

    QTableView* grade() const { return m_grade; }
    ModeloConsulta& modelo() { return m_modelo; }
    QComboBox* tipo() const { return m_tipo; }
    QLineEdit* bimestre() const { return m_bimestre; }
    QLineEdit* exercicio() const { return m_exercicio; }
    QDateEdit* data() const { return m_data; }
    QLineEdit* local() const { return m_local; }
    QPushButton* botaoTexto() const { return m_botaoTexto; }
    QWidget* painelTexto() const { return m_painelTexto; }
    QPlainTextEdit* texto() const { return m_texto; }

protected:
    bool tabelaVazia() const override { return m_modelo.rowCount() == 0; }
    void aoInserir() override;
    void aoAlterar() override;
    bool validar() override;
    void gravar() override;
    void apagar() override;
    void descartar() override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void mostrarLinha();
    bool dataVazia() const;

    ModeloConsulta m_modelo;
    QTableView* m_grade;
    QComboBox* m_tipo;
    QLineEdit* m_bimestre;
    QLineEdit* m_exercicio;
    QDateEdit* m_data;
    QLineEdit* m_local;
    QPushButton* m_botaoTexto;
    QWidget* m_painelTexto;
    QPlainTextEdit* m_texto;
    bool m_novo = false;
    QStringList m_chave; // type, bimester and exercise of the row being changed
};

} // namespace duduv::parametros
