#pragma once

#include "app/formbase.h"
#include "dmunidorc.h"

#include <QDialog>

class QLabel;
class QTableView;

namespace duduv::parametros {

// The picker of a classification's codes: the list of the data module's mode, the record
// being classified, "Confirmar" (or a double click) and "Cancelar".
class TFrmLocIdentificador : public QDialog {
    Q_OBJECT

public:
    TFrmLocIdentificador(TdmUnidOrc& dm, const QString& registro, QWidget* pai = nullptr);

    QTableView* grade() const { return m_grade; }
    QLabel* rotulo() const { return m_rotulo; }
    QLabel* titulo() const { return m_titulo; }
    // The code of the current row; empty when the list has none.
    QString codigoEscolhido() const;

private:
    TdmUnidOrc& m_dm;
    QTableView* m_grade;
    QLabel* m_rotulo;
    QLabel* m_titulo;
};

// A window that classifies the rows of one grid: F2 (and, for bank accounts, F3) opens the
// picker for the current row and saves the chosen code at once. Only "Sair (Esc)" is shown.
class TFrmClassificacao : public TFormBase {
    Q_OBJECT

public:
    QTableView* grade() const { return m_grade; }
    TdmUnidOrc& dm() { return m_dm; }
    // What F2 or F3 does on the grid.
    void classificar(int modo);

protected:
    TFrmClassificacao(Aplicacao& app, const QString& titulo, int modoF2, int modoF3, QWidget* pai);
    ModeloConsulta& modelo() const;
    virtual QString descricaoDoRegistro(int linha) const;

    bool tabelaVazia() const override;
    void gravar() override {}
    void apagar() override {}
    void descartar() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    mutable TdmUnidOrc m_dm;
    QTableView* m_grade;

private:
    int m_modoF2;
    int m_modoF3;
};

// "   Classificação do Identificador da Unidade Executora": CODAUDESP of the units in use.
class TFrmUnidOrc : public TFrmClassificacao {
    Q_OBJECT

public:
    explicit TFrmUnidOrc(Aplicacao& app, QWidget* pai = nullptr);

protected:
    QString descricaoDoRegistro(int linha) const override;
};

// "   Classificação da Conta Bancária": TIPO_AL with F2, CLASS_AL with F3.
class TFrmContaBancaria : public TFrmClassificacao {
    Q_OBJECT

public:
    explicit TFrmContaBancaria(Aplicacao& app, QWidget* pai = nullptr);

protected:
    QString descricaoDoRegistro(int linha) const override;
};

// "   Classificação da Extra": TIPO_TCE of the extra-budget sheets.
class TFrmExtra : public TFrmClassificacao {
    Q_OBJECT

public:
    explicit TFrmExtra(Aplicacao& app, QWidget* pai = nullptr);

protected:
    QString descricaoDoRegistro(int linha) const override;
};

} // namespace duduv::parametros
