#pragma once

#include <future>

#include "pacote.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace duduv {

class Instalacao;
class TdmGerador;
struct PedidoGeracao;

// One run kept in the history: a folder of its own holding the outcome and the registry's
// rows ("EXECUCAO.json"), the run's log ("LOG_ZENTA.XML"), its manifest ("MANIFESTO.json")
// and, for a complete run, the package of its files ("REMESSA.zip").
struct ExecucaoRegistrada {
    QString nome;  // the folder's name: exercise, reference, entity and start
    QString pasta; // the folder
    QString referencia;
    qint64 entidade = 0;
    QString exercicio;
    QDateTime inicio, fim;
    QString desfecho;  // "gerado" or "cancelado"
    QString problemas; // "", "Indicativo" or "Impeditivo": the worst kind logged
    QString versao;
    QString pastaRemessa; // where the run wrote its files
    QString pacote;       // the package beside that folder, when one was made
    qsizetype arquivos = 0;
    QJsonObject execucao; // EXECUCAO.json as read
    // What is damaged in the entry (Portuguese); empty when it reads whole. A damaged entry
    // is listed with what its name tells, never dropped.
    QString defeito;

    bool completa() const { return desfecho == u"gerado" && defeito.isEmpty(); }
    QString caminhoPacote() const;
    QString caminhoLog() const;
    QString caminhoManifesto() const;
    // The package kept with the run, read back and checked against its manifest; raises
    // Erro in Portuguese when it is missing or damaged.
    Pacote lerPacote() const;
};

// The history of runs of an installation. Its folder and how many runs it keeps are
// settings of the program's own "DUDUV.INI" (program folder), section "HISTORICO": "PASTA"
// (by default "historico" in the program folder; a relative folder is taken from there)
// and "MANTER" (by default 100). The oldest runs go
// first, except the latest complete run of each exercise, reference and entity, which
// later runs compare with and check against, and the run just kept: those stay even when
// they alone pass the bound.
class Historico {
public:
    static constexpr int kManterPadrao = 100;

    explicit Historico(QString pasta, int manter = kManterPadrao);
    static Historico daInstalacao(const Instalacao& instalacao);

    const QString& pasta() const { return m_pasta; }
    int manter() const { return m_manter; }

    // Newest first; an empty reference or no entity means all of them.
    QList<ExecucaoRegistrada> listar(const QString& referencia = {},
                                     std::optional<qint64> entidade = {}) const;
    // One run by its folder's name; nullopt when there is none.
    std::optional<ExecucaoRegistrada> carregar(const QString& nome) const;
    // The latest complete run of the reference and entity (of any exercise), skipping
    // `exceto` (a run's own folder, to find the one before it).
    std::optional<ExecucaoRegistrada> ultima(const QString& referencia, qint64 entidade,
                                             const QString& exceto = {}) const;
    // The complete run of the same reference and entity that came before `execucao`.
    std::optional<ExecucaoRegistrada> anteriorA(const ExecucaoRegistrada& execucao) const;
    // The latest complete run of each reference before `referencia` of the exercise and
    // entity, in reference order: what the remittances sent earlier in the year held.
    QList<ExecucaoRegistrada> anteriores(const QString& exercicio, qint64 entidade,
                                         const QString& referencia) const;

    // What a run leaves in the history.
    struct Registro {
        QJsonObject execucao; // EXECUCAO.json
        QByteArray log;       // LOG_ZENTA.XML
        QByteArray manifesto; // MANIFESTO.json
        QByteArray pacote;    // REMESSA.zip; empty for an incomplete run
        QString referencia, exercicio;
        qint64 entidade = 0;
        QDateTime inicio;
    };
    // Writes the run's folder whole (a temporary folder renamed into place) under a name
    // no other run has, then removes the runs beyond the bound. Raises Erro in Portuguese
    // when the folder cannot be written; nothing of it is left then.
    ExecucaoRegistrada registrar(const Registro& registro) const;
    // Removes the oldest runs beyond the bound, never `guardada` (the run just kept); the
    // folders that could not be removed.
    QStringList podar(const QString& guardada = {}) const;

private:
    ExecucaoRegistrada ler(const QString& nome) const;

    QString m_pasta;
    int m_manter;
};

// The generation window's "Gerar pacote (.zip)", remembered in "ZENTAPARAM.INI" of the data
// folder (section "PZENTA", key "PACOTE", "S" or "N"). Saving returns the failure, empty
// when saved.
bool pacoteLembrado(const Instalacao& instalacao);
QString lembrarPacote(const Instalacao& instalacao, bool pacote);

// The package of a run whose files are all written, compressed on another thread from the
// moment it is started while the run goes on (the self-check of the folder, the log); the
// files must not change until it is received. Its manifest ends at that moment.
class PacoteEmPreparo {
public:
    PacoteEmPreparo(const TdmGerador& g, const QDateTime& inicio);
    const Manifesto& manifesto() const { return m_manifesto; }
    const QDateTime& fim() const { return m_fim; }
    // Waits for the package; empty with `falha` set when it could not be made.
    QByteArray receber(QString& falha);

private:
    Manifesto m_manifesto;
    QDateTime m_fim;
    std::future<QByteArray> m_pacote;
};

// The run's closing for the history and the package, called by the run once its schedule
// ended: the package beside the folder when it is due, the run kept in the history, each
// failure shown to the person and noted in the generation module, never raised. A complete
// run hands the package it started (`emPreparo`); without one it is made here.
void guardarRemessa(TdmGerador& g, const PedidoGeracao& pedido, const QDateTime& inicio, bool cancelada,
                    PacoteEmPreparo* emPreparo = nullptr);

} // namespace duduv
