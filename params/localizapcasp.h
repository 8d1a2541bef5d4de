#pragma once

#include "dmlocalizapcasp.h"
#include "escolha.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSortFilterProxyModel;
class QToolButton;

namespace duduv::parametros {

// "Pesquisa de Empresas": the entities with allocations, by name; a click on a column title
// orders by it, a typed letter jumps to the first name beginning so.
class TFrmPesquisaEmpresa : public JanelaDeEscolha {
    Q_OBJECT

public:
    explicit TFrmPesquisaEmpresa(Aplicacao& app, QWidget* pai = nullptr);

    // The chosen entity's number.
    QString empresa() const;
    QSortFilterProxyModel* ordem() const { return m_ordem; }

protected:
    QString legenda() const override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ordenar(int coluna);
    TdmPesquisaEmpresa m_dm;
    QSortFilterProxyModel* m_ordem;
};

// "Pesquisar Conta do Plano": the audit court's chart by code, description, system and
// detail, each account with its balance for one entity or all; returns the chosen code.
class TFrmLocalizaPCASP : public JanelaDeEscolha {
    Q_OBJECT

public:
    explicit TFrmLocalizaPCASP(Aplicacao& app, QWidget* pai = nullptr);

    // Set by a caller before showing: non-zero opens with the balances of the entity field.
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    // A caller's range of codes (e.g. "82111"), kept over new searches.
    void definirFaixa(const QString& prefixo);

    TdmLocalizaPCASP& dados() { return m_dm; }
    QString balcoEscolhido() const;

    QLineEdit* editcodigo() const { return m_codigo; }
    QLineEdit* Editnome() const { return m_nome; }
    QComboBox* cbsistema() const { return m_sistema; }
    QComboBox* dbcorrente() const { return m_corrente; }
    QLineEdit* editempresa() const { return m_empresa; }
    QToolButton* speedbutton2() const { return m_botaoEmpresa; }
    QCheckBox* chusuario() const { return m_usuario; }
    QPushButton* btnProcura() const { return m_procurar; }
    QPlainTextEdit* funcao() const { return m_funcao; }

public slots:
    void procurar();
    // Leaving the entity field: an unknown number opens the entity search; then the
    // balances of the field's entity (all when empty).
    void sairDaEntidade();
    void pesquisarEntidade();

protected:
    QString legenda() const override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ativar();
    void preencherSistemas();
    void preencherDetalhes();
    void mostrarFuncao();

    TdmLocalizaPCASP m_dm;
    int m_tag = 0;
    bool m_ativada = false;
    bool m_saindoDaEntidade = false;
    QLineEdit* m_codigo;
    QLineEdit* m_nome;
    QComboBox* m_sistema;
    QComboBox* m_corrente;
    QLineEdit* m_empresa;
    QToolButton* m_botaoEmpresa;
    QCheckBox* m_usuario;
    QPushButton* m_procurar;
    QPlainTextEdit* m_funcao;
};

} // namespace duduv::parametros
