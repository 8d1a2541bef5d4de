#pragma once

#include "app/formbase.h"
#include "dmreceitaded.h"

#include <QDialog>

class QLabel;
class QTableView;

namespace duduv::parametros {

// The pick list of the audit court's "917" accounts; a synthetic one is refused and the
// list stays open.
class TFrmListaReceitaDeducao : public QDialog {
    Q_OBJECT

public:
    TFrmListaReceitaDeducao(TdmReceitaDed& dm, const QString& receita, QWidget* pai = nullptr);

    QTableView* grade() const { return m_grade; }
    QLabel* rotulo() const { return m_rotulo; }
    int linhaEscolhida() const;

public slots:
    void confirmar();

private:
    TdmReceitaDed& m_dm;
    QTableView* m_grade;
    QLabel* m_rotulo;
};

// "   Relacionamento das Receitas de Dedução": each deduction revenue related to one
// analytic "917" account with F2. Raises Erro (and is not shown) when the shared revenue
// table is missing.
class TFrmReceitaDed : public TFormBase {
    Q_OBJECT

public:
    explicit TFrmReceitaDed(Aplicacao& app, QWidget* pai = nullptr);

    QTableView* grade() const { return m_grade; }
    TdmReceitaDed& dm() { return m_dm; }
    void relacionar();

protected:
    bool tabelaVazia() const override { return m_dm.CdsRec.rowCount() == 0; }
    void gravar() override {}
    void apagar() override {}
    void descartar() override { m_dm.CdsRec.atualizar(); }
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TdmReceitaDed m_dm;
    QTableView* m_grade;
};

} // namespace duduv::parametros
