#pragma once

#include <QString>
#include <memory>

namespace duduv {

class TDM;

// One generation at a time. Two runs at once would both renumber the same journal lines
// and write the same files, so a run holds, while it lasts:
// - a lock on the file "DUDUV_GERACAO.TRAVA" of the program folder, which names the entity
//   and the reference being generated; the system releases it when the process ends, also
//   when it crashes;
// - a mark on its own database attachment (the context variable DUDUV_GERACAO), which a run
//   of another installation over the same database sees in the monitoring tables; it goes
//   with the attachment, so a crash or a lost server leaves nothing behind.
// A program folder where the lock file cannot be created (no permission) keeps only the
// database mark.
//
// A process may take it again while it holds it (the command-line tool takes the lock file
// before it connects, since the embedded engine refuses a second process at the connect
// already; the run takes both later).
class GeracaoExclusiva {
public:
    // The lock file only.
    GeracaoExclusiva(const QString& pastaPrograma, qint64 entidade, const QString& referencia);
    // The lock file and the database mark.
    GeracaoExclusiva(TDM& dm, qint64 entidade, const QString& referencia);
    ~GeracaoExclusiva();
    GeracaoExclusiva(const GeracaoExclusiva&) = delete;
    GeracaoExclusiva& operator=(const GeracaoExclusiva&) = delete;

    bool obtida() const { return m_recusa.isEmpty(); }
    // Why the run was refused, in Portuguese, for the person.
    const QString& recusa() const { return m_recusa; }

    static QString arquivoDeTrava(const QString& pastaPrograma);

private:
    struct Arquivo;
    bool tomarArquivo(const QString& pastaPrograma, const QString& descricao);
    void liberarBanco();
    void soltarArquivo();

    TDM* m_dm = nullptr;
    std::unique_ptr<Arquivo> m_arquivo;
    QString m_reentrada; // the lock file this process held already
    bool m_marcaNoBanco = false;
    QString m_recusa;
};

} // namespace duduv
