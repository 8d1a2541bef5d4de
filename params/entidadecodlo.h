#pragma once

#include "dmentidadecodlo.h"

#include <QDialog>

class QTableView;

namespace duduv {
class Aplicacao;
}

namespace duduv::parametros {

// "   Selecione o Orgão/Unidade Orçamentária": the current entity's units.
class TFrmLocOrgaoUnidade : public QDialog {
    Q_OBJECT

public:
    explicit TFrmLocOrgaoUnidade(TdmEntidadeCODLO& dm, QWidget* pai = nullptr);
    QTableView* grade() const { return m_grade; }
    // -1 when the list is empty.
    int linhaEscolhida() const;

private:
    QTableView* m_grade;
};

// "Unidades Orçamentárias padrão por Entidade": every entity with the budget unit its
// revenues go under; F2 picks it among the entity's own units.
class TFEntidadeCODLO : public QDialog {
    Q_OBJECT

public:
    explicit TFEntidadeCODLO(Aplicacao& app, QWidget* pai = nullptr);

    QTableView* grade() const { return m_grade; }
    TdmEntidadeCODLO& dm() { return m_dm; }
    void escolherUnidade();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Aplicacao& m_app;
    TdmEntidadeCODLO m_dm;
    QTableView* m_grade;
};

} // namespace duduv::parametros
