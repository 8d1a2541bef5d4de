#pragma once

#include "aguarde.h"
#include "db/conexao.h"
#include "engine/gerador.h"
#include "engine/interlocutor.h"
#include "engine/tacp.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QProgressBar>
#include <memory>

namespace duduv {

// The image module: the icons of buttons and statuses.
class TDMImg {
public:
    enum class Imagem {
        Sucesso,
        Indicativo,
        SemRegistros,
        Impeditivo,
        Gerador,
        Log,
        Parametros,
        Sair,
        Pasta,
        Gerar,
        Cancelar
    };
    QIcon icone(Imagem imagem) const;
    // The program's own picture, for every window's title bar.
    static QIcon iconePrograma();
};

// The engine's messages, reports, progress and wait window, shown with widgets.
class InterlocutorJanela : public Interlocutor {
public:
    void mostrar(const Mensagem& mensagem) override;
    bool perguntar(const QString& titulo, const QString& texto) override;
    void processarEventos() override;
    void progresso(int concluidos, int passos) override;
    void mostrarRelatorio(const Relatorio& relatorio) override;
    void aguarde(const QString& texto, int posicao, int total) override;

    // The progress bar the run drives (the generation window's), and what to refresh
    // when the registry changes.
    void definirBarra(QProgressBar* barra) { m_barra = barra; }
    void aoProgredir(std::function<void()> f) { m_aoProgredir = std::move(f); }

private:
    QWidget* dono() const;

    QPointer<QProgressBar> m_barra;
    std::function<void()> m_aoProgredir;
    std::unique_ptr<TfrmAguardeVista> m_aguarde;
};

// The application: its modules, created in start-up order and living until the end, and
// the handler of every error no window handled (AppException).
class Aplicacao : public QApplication {
    Q_OBJECT

public:
    Aplicacao(int& argc, char** argv);
    ~Aplicacao() override;

    static Aplicacao* instancia() { return static_cast<Aplicacao*>(QCoreApplication::instance()); }

    // Creates the modules in order: TDM, TACP, TDMImg, TdmGerador.
    void criarModulos(const QString& pastaPrograma);

    TDM& dm() { return *m_dm; }
    TACP& acp() { return *m_acp; }
    const TDMImg& img() const { return m_img; }
    TdmGerador& gerador() { return *m_gerador; }
    InterlocutorJanela& pessoa() { return m_pessoa; }
    bool modoDesign() const { return m_modoDesign; }

    // Errors that reach the event loop go to the handler instead of ending the program.
    bool notify(QObject* destino, QEvent* evento) override;
    // The global handler: the error's Portuguese messages, then what they ask for (a new
    // connection, the end of the program).
    void tratar(const std::exception& erro);
    // Runs a handler's work and hands any error to tratar().
    template <typename F> void protegido(F&& trabalho) {
        try {
            trabalho();
        } catch (const std::exception& e) {
            tratar(e);
        }
    }
    // Shows the messages of a refused database change (TrataErroBanco).
    void tratarRecusa(const QString& texto);

    // Design mode: "design" as the second command-line argument.
    static bool argumentoDesign(const QStringList& argumentos);

private:
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TACP> m_acp;
    TDMImg m_img;
    InterlocutorJanela m_pessoa;
    std::unique_ptr<TdmGerador> m_gerador;
    bool m_modoDesign = false;
};

} // namespace duduv
