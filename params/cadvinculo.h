/*
 * Declares four windows over subgroup and link data. Two are choice windows (JanelaDeEscolha):
 * TFrmLocGrupo uses a TdmSubGrupo it is given, while TFrmLocSubGrupo owns its own TdmSubGrupo. The
 * two register forms derive from TFormBase and override its hooks for emptiness, insertion,
 * alteration, validation, saving, deletion and discarding. Each register form owns its data module
 * by value and exposes its grid and edit widgets through accessors. Each also keeps a new-row flag
 * and two row snapshots, m_original and m_posicao.
 */
#pragma once

#include "app/formbase.h"
#include "dmvinculo.h"
#include "escolha.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;
class QToolButton;

namespace duduv::parametros {

// "Localiza Grupo": the link groups.
class TFrmLocGrupo : public JanelaDeEscolha {
    Q_OBJECT

public:
    // dm is held by reference, not owned, so the caller's data module must outlive this window.
    TFrmLocGrupo(Aplicacao& app, TdmSubGrupo& dm, QWidget* pai = nullptr);
};

// "Localiza SubGrupo": the subgroups; "&Novo" opens the subgroup register.
class TFrmLocSubGrupo : public JanelaDeEscolha {
    Q_OBJECT

public:
    explicit TFrmLocSubGrupo(Aplicacao& app, QWidget* pai = nullptr);
    // Gives the window's own data module, which lives exactly as long as the window.
    TdmSubGrupo& dados() { return m_dm; }
    QVariantMap escolhido() const;

private:
    // Owned by value; it is destroyed together with the window.
    TdmSubGrupo m_dm;
};

// "Cadastro de SubGrupo".
class TFrmCadSubGrupo : public TFormBase {
    Q_OBJECT

public:
    explicit TFrmCadSubGrupo(Aplicacao& app, QWidget* pai = nullptr);

    TdmSubGrupo& dados() { return m_dm; }
    QTableView* grade() const { return m_grade; }
    QLineEdit* EdtGrupo() const { return m_grupo; }
    QLineEdit* EdtSubGrupo() const { return m_subgrupo; }
    QLineEdit* EdtDescricao() const { return m_descricao; }
    QCheckBox* ChkDesdobra() const { return m_desdobra; }
    QToolButton* BtnGrupo() const { return m_botaoGrupo; }

public slots:
    void localizarGrupo();

protected:
    bool tabelaVazia() const override;
    void aoInserir() override;
    void aoAlterar() override;
    bool podeAlterar() override;
    bool podeExcluir() override;
    void aoEntrarEmEdicao() override;
    bool validar() override;
    void gravar() override;
    void apagar() override;
    void descartar() override;

private:
    int linha() const;
    void mostrarLinha();
    bool recusar(const QString& texto, QWidget* campo);

    // The subgroup rows this form shows and edits, owned by the form.
    TdmSubGrupo m_dm;
    QTableView* m_grade;
    QLineEdit* m_grupo;
    QLineEdit* m_subgrupo;
    QLineEdit* m_descricao;
    QCheckBox* m_desdobra;
    QToolButton* m_botaoGrupo;
    bool m_novo = false;
    QVariantMap m_original;
    QVariantMap m_posicao; // the row to show after reading the list again
};

// "Cad. Vinculo": the audit court's link catalogue of every exercise.
class TFrmCadVinculo : public TFormBase {
    Q_OBJECT

public:
    explicit TFrmCadVinculo(Aplicacao& app, QWidget* pai = nullptr);

    TdmCadVinculo& dados() { return m_dm; }
    QTableView* grade() const { return m_grade; }
    QLineEdit* EdtGrupo() const { return m_grupo; }
    QLineEdit* EdtSubGrupo() const { return m_subgrupo; }
    QLineEdit* EdtDesdobro() const { return m_desdobro; }
    QLineEdit* EdtDescricao() const { return m_descricao; }
    QComboBox* CbTipo() const { return m_tipo; }
    QLineEdit* EdtFinalidade() const { return m_finalidade; }
    // The index is cast to size_t and used to index a five-slot std::array with no range check, so
    // i must be 0 to 4.
    QLineEdit* EdtConta(int i) const { return m_contas[static_cast<size_t>(i)]; }
    // Same 0 to 4 range as EdtConta, over the matching button array.
    QToolButton* BtnConta(int i) const { return m_botoesConta[static_cast<size_t>(i)]; }
    QToolButton* BtnSubGrupo() const { return m_botaoSubGrupo; }
    QPushButton* BtnClassificar() const { return m_classificar; }
    QCheckBox* ChkSobrescrever() const { return m_sobrescrever; }

public slots:
    void localizarSubGrupo();
    void localizarConta(int i);
    void classificarContas();

protected:
    bool tabelaVazia() const override;
    void aoInserir() override;
    void aoAlterar() override;
    bool podeExcluir() override;
    void aoEntrarEmEdicao() override;
    bool validar() override;
    void gravar() override;
    void apagar() override;
    void descartar() override;

private:
    int linha() const;
    void mostrarLinha();
    bool recusar(const QString& texto, QWidget* campo);
    bool doTribunal() const;

    TdmCadVinculo m_dm;
    QTableView* m_grade;
    QLineEdit* m_grupo;
    QLineEdit* m_subgrupo;
    QLineEdit* m_desdobro;
    QLineEdit* m_descricao;
    QComboBox* m_tipo;
    QLineEdit* m_finalidade;
    // Five account fields and their buttons, paired by index. The brace initialisers make every
    // slot a null pointer until the widgets are built.
    std::array<QLineEdit*, 5> m_contas{};
    std::array<QToolButton*, 5> m_botoesConta{};
    QToolButton* m_botaoSubGrupo;
    QPushButton* m_classificar;
    QCheckBox* m_sobrescrever;
    bool m_novo = false;
    // Unlike the subgroup form, this snapshot carries the TCE and ANO keys along with the visible
    // fields.
    QVariantMap m_original; // the row as stored, with TCE and ANO
    QVariantMap m_posicao;
};

} // namespace duduv::parametros
