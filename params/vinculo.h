#pragma once

#include "app/formbase.h"
#include "dmvinculo.h"
#include "escolha.h"

class QLabel;
class QTableView;

namespace duduv::parametros {

// The links of the exercise to choose from, with the code being classified below.
class TFrmListaVinculo : public JanelaDeEscolha {
    Q_OBJECT

public:
    TFrmListaVinculo(Aplicacao& app, TdmVinculo& dm, const QString& rotulo, QWidget* pai = nullptr);
    QLabel* rodapeCodigo() const { return m_rotulo; }

private:
    QLabel* m_rotulo;
};

// "Vinculo TCE/TO": each resource code in use with its audit-court link; F2 chooses another,
// saved at once.
class TFrmVinculo : public TFormBase {
    Q_OBJECT

public:
    explicit TFrmVinculo(Aplicacao& app, QWidget* pai = nullptr);

    QTableView* grade() const { return m_grade; }
    TdmVinculo& dados() { return m_dm; }

public slots:
    void escolherVinculo();

protected:
    bool tabelaVazia() const override;
    void gravar() override {}
    void apagar() override {}
    void descartar() override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TdmVinculo m_dm;
    QTableView* m_grade;
    bool m_carregada = false;
};

} // namespace duduv::parametros
