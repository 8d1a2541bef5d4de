#pragma once

#include "dmliqtce.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace duduv {
class Aplicacao;
}

namespace duduv::parametros {

// "PREENCHIMENTO DE NÚMERO DE LIQUIDAÇÃO QUANDO JÁ ENVIADA AO TCE": every commitment
// sub-record, searched by five fields, with the audit court's liquidation number and the
// product's liquidation reference edited in place and saved as soon as a cell is left.
class TFrmLiqTCE : public QDialog {
    Q_OBJECT

public:
    explicit TFrmLiqTCE(Aplicacao& app, QWidget* pai = nullptr);

    TdmLiqTCE& modelo() { return m_modelo; }
    QTableView* grade() const { return m_grade; }
    QComboBox* referencia() const { return m_referencia; }
    QLineEdit* empenho() const { return m_empenho; }
    QLineEdit* local() const { return m_local; }
    QLineEdit* funcional() const { return m_funcional; }
    QLineEdit* categoria() const { return m_categoria; }
    QPlainTextEdit* memo() const { return m_memo; }

private:
    void filtrar();
    void mostrarHistorico();

    Aplicacao& m_app;
    TdmLiqTCE m_modelo;
    QTableView* m_grade;
    QComboBox* m_referencia;
    QLineEdit* m_empenho;
    QLineEdit* m_local;
    QLineEdit* m_funcional;
    QLineEdit* m_categoria;
    QPlainTextEdit* m_memo;
};

} // namespace duduv::parametros
