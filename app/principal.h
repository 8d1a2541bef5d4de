#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QTimer;

namespace duduv {

class Aplicacao;
class TFrmPrincipalZENTA2018;

// One button of the main window's bar: its group, its text (also its object name), its
// picture and what it opens. A button without an opener is shown disabled. Each window of
// the program is one row of the bar's table.
struct BotaoDaBarra {
    QString grupo;
    QString texto;
    std::function<void(TFrmPrincipalZENTA2018&)> abrir = {};
    bool imagemDoLog = false; // the log's own picture instead of its group's
};

// The main window: MDI parent of the generation window, the button bar that opens every
// other window, and the status bar.
class TFrmPrincipalZENTA2018 : public QMainWindow {
    Q_OBJECT

public:
    TFrmPrincipalZENTA2018(Aplicacao& app, const QList<BotaoDaBarra>& botoes, QWidget* pai = nullptr);

    Aplicacao& app() { return m_app; }

    // Opens a window as the only MDI child, maximised, under the wait window.
    QWidget* ABRE(const std::function<QWidget*()>& criar);
    QMdiSubWindow* filhaAtiva() const;
    QMdiArea* mdi() const { return m_mdi; }
    QPushButton* botao(const QString& nome) const;
    bool conectado() const { return m_conectado; }
    bool geracaoEmAndamento() const { return m_geracaoEmAndamento; }

    QString textoVersao() const;
    QString textoExercicio() const;
    QString textoCliente() const;

signals:
    // The program must end (a connection that failed at start).
    void encerrarPrograma(int codigo);

public slots:
    void sair();
    void abrirGerador();
    void logDeErros();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void conectar();
    void definirGeracaoEmAndamento(bool sim);
    void ajustarPaineis();
    void atualizarPainelCentral();

    Aplicacao& m_app;
    QMdiArea* m_mdi;
    QWidget* m_painelEsquerdo;
    QWidget* m_painelDireito;
    QWidget* m_painelCentral;
    QLabel* m_versao;
    QLabel* m_exercicio;
    QLabel* m_cliente;
    QWidget* m_rolante;
    bool m_jaMostrada = false;
    bool m_conectado = false;
    bool m_geracaoEmAndamento = false;
    bool m_encerrarAoTerminar = false;
    QList<QPushButton*> m_botoesDaBarra;
};

// "VORN 8.0 - MÓDULO DUD-UV - Atualizado dia ..." from the program's own executable.
QString legendaPrincipal(const QString& executavel, bool modoDesign);

} // namespace duduv
