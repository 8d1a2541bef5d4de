#pragma once

#include <QDialog>
#include <QHash>
#include <QVariant>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace duduv {

class Aplicacao;

// The base of every maintenance window: title panel, the browse and edit states, grid
// colours and keys, and saving and deleting inside a transaction with the program's
// messages. A window puts its own controls in conteudo() and implements the hooks.
class TFormBase : public QDialog {
    Q_OBJECT

public:
    explicit TFormBase(Aplicacao& app, const QString& titulo, QWidget* pai = nullptr);

    QWidget* conteudo() const { return m_conteudo; }
    QPushButton* botao(const QString& nome) const;
    bool emEdicao() const { return m_edicao; }

    // Browse state: inputs grey and disabled, navigation buttons enabled. Edit state: the
    // reverse, only "Confirmar" and "Cancelar" among the buttons. By role, with the "tag"
    // property of a control changing its rule as the table of the conventions says.
    void ModoConsulta();
    void ModoEdicao();

    // A grid of the window: row colours, highlight, double click as "Alterar".
    void registrarGrade(QTableView* grade);

    // A field of the record being edited, bound to an input of the window (any input with a
    // value property: line and text edits, combo boxes, date edits, check boxes, spin
    // boxes). The rule checks the value as it is typed: it answers an empty text when the
    // value is valid, else why it is not, which the input shows; "Confirmar" is enabled
    // only while every bound field is valid.
    using Regra = std::function<QString(const QVariant& valor)>;
    void vincular(QWidget* entrada, const QString& campo, Regra regra = {});
    // The record as the bound inputs hold it, and filling them from one.
    QVariantMap registro() const;
    void carregarRegistro(const QVariantMap& registro);
    bool registroValido() const;
    // Why a bound field is not valid now; empty when it is.
    QString problemaDe(const QString& campo) const;

public slots:
    void inserir();
    void alterar();
    void excluir();
    void confirmar();
    void cancelarEdicao();

protected:
    // Hooks of the concrete window.
    virtual bool tabelaVazia() const = 0;
    virtual void aoInserir() {}
    virtual void aoAlterar() {}
    // A window's own refusals before editing or deleting the current row (with its message).
    virtual bool podeAlterar() { return true; }
    virtual bool podeExcluir() { return true; }
    // After the edit state is on: per-row locks of inputs and the focus.
    virtual void aoEntrarEmEdicao() {}
    // The window's own field checks; false keeps it in edit state.
    virtual bool validar() { return true; }
    // Writes the pending change (inside the transaction the base opened); raises ErroBanco
    // when the database refuses it.
    virtual void gravar() = 0;
    virtual void apagar() = 0;
    // Discards the pending change and shows the stored data again.
    virtual void descartar() = 0;

    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Runs the work in one transaction; a refusal shows the translator's messages and then
    // `falha`, and answers false.
    bool emTransacao(const std::function<void()>& trabalho, const QString& falha);

    Aplicacao& m_app;

private slots:
    void revalidar();

private:
    struct Vinculo {
        QWidget* entrada;
        QByteArray propriedade;
        Regra regra;
    };
    void aplicarEstado(bool edicao);
    QVariant valorDe(const Vinculo& v) const;
    bool vinculada(const QWidget* entrada) const;

    QLabel* m_titulo;
    QWidget* m_conteudo;
    bool m_edicao = false;
    QList<QPair<QString, Vinculo>> m_vinculos; // in the order they were bound
};

} // namespace duduv
