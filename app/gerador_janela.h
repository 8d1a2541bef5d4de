#pragma once

#include <QAbstractTableModel>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDialog;
class QFileDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;

namespace duduv {

class Aplicacao;
class Cds;
struct ArquivoDaRemessa;

// The registry of generated files, as the grid shows it.
class ModeloRegistro : public QAbstractTableModel {
    Q_OBJECT

public:
    // The registry's rows; the file names whole from the run's list of its files.
    ModeloRegistro(Cds& registro, const QList<ArquivoDaRemessa>& arquivos, const Aplicacao& app,
                   QObject* pai = nullptr);
    int rowCount(const QModelIndex& = {}) const override;
    int columnCount(const QModelIndex& = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
    void atualizar();

private:
    Cds& m_registro;
    const QList<ArquivoDaRemessa>& m_arquivos;
    const Aplicacao& m_app;
};

// The generation window: reference, entity and folder, the run, its progress and the
// registry of the files it wrote.
class TFrmGerador : public QWidget {
    Q_OBJECT

public:
    explicit TFrmGerador(Aplicacao& app, QWidget* pai = nullptr);
    ~TFrmGerador() override;

    QComboBox* CbRef() const { return m_cbRef; }
    QComboBox* CbEnt() const { return m_cbEnt; }
    QLineEdit* EdtLocal() const { return m_edtLocal; }
    QPushButton* botaoGerar() const { return m_gerar; }
    QPushButton* botaoCancelar() const { return m_cancelar; }
    QProgressBar* p3() const { return m_p3; }
    QTableView* DBGrid1() const { return m_grade; }
    QLabel* PnTitulo() const { return m_titulo; }
    QCheckBox* ChkPacote() const { return m_pacote; }
    QPushButton* botaoHistorico() const { return m_historico; }
    QPushButton* botaoVerificar() const { return m_verificar; }
    bool executando() const { return m_executando; }
    // The folder dialog OP, built on Qt's own.
    QFileDialog* criarDialogoDePasta();
    // The past runs of the chosen reference and entity, each with its log report and its
    // comparison with the run before it.
    QDialog* criarDialogoDoHistorico();

signals:
    // A run starts and ends (finished, cancelled or failed): the main window keeps its
    // other actions off meanwhile.
    void execucaoIniciada();
    void execucaoTerminada();

public slots:
    void gerarArquivos();
    void cancelar();
    void escolherPasta();
    void mostrarHistorico();
    // "Verificar Remessa": the self-check of the chosen reference's sub-folder of the
    // output folder; the verdict, and the findings as the log report.
    void verificarRemessa();

protected:
    void showEvent(QShowEvent* evento) override;
    // Closed during a run, the window asks the run to stop and closes once it has wound
    // down: nothing the run uses is freed under it.
    void closeEvent(QCloseEvent* evento) override;
    // Enter starts the generation, as the window's default button.
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void aoMostrar();
    void habilitarEntradas(bool sim);
    // The registry again, its current row the file being written, in view.
    void acompanharRegistro();

    Aplicacao& m_app;
    QLabel* m_titulo;
    QComboBox* m_cbRef;
    QComboBox* m_cbEnt;
    QLineEdit* m_edtLocal;
    QToolButton* m_sb;
    QTableView* m_grade;
    ModeloRegistro* m_modelo;
    QProgressBar* m_p3;
    QPushButton* m_gerar;
    QPushButton* m_cancelar;
    QCheckBox* m_pacote;
    QPushButton* m_historico;
    QPushButton* m_verificar;
    bool m_mostrada = false;
    bool m_executando = false;
    bool m_fecharAoTerminar = false;
};

} // namespace duduv
