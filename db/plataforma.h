#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>

// The few calls Qt has no portable form of, each with its Unix and its Windows branch. Every
// other file of the program goes through Qt (paths, folders, files, processes).
namespace duduv::plataforma {

// Whether the stream is a terminal or console (a progress bar is drawn only there).
bool ehTerminal(std::FILE* fluxo);

// Ctrl+C (and Ctrl+Break on Windows) calls `acao` instead of ending the process. `acao`
// only sets a flag: it runs inside a signal handler on Unix and on a thread of the console
// on Windows.
void aoInterromper(void (*acao)());

// For the fault-injection tests: Ctrl+C sent to this process, and this process ended at
// once as a crash would end it.
void interromperEsteProcesso();
[[noreturn]] void abortarEsteProcesso();

// The written bytes of an open file forced to the disk. A failure gives the system's
// text and, on Unix, its errno (0 elsewhere: the caller then looks at the folder); a file
// system that cannot be forced (a pipe, some network shares) is no failure.
struct FalhaDoSistema {
    int erro = 0;
    QString texto;
    bool falhou() const { return !texto.isEmpty(); }
};
FalhaDoSistema forcarAoDisco(int descritor);

// An exclusive lock on a file, held while the object lives and dropped by the system when
// the process ends however it ends (flock on Unix, LockFileEx on Windows). The lock does
// not keep others from reading the file, so the text it holds can say who holds it.
class TravaDeArquivo {
public:
    enum class Resultado { Tomada, Ocupada, Impossivel };

    TravaDeArquivo() = default;
    ~TravaDeArquivo();
    TravaDeArquivo(const TravaDeArquivo&) = delete;
    TravaDeArquivo& operator=(const TravaDeArquivo&) = delete;

    // Opens (creating) and locks the file without waiting; once taken, its content becomes
    // `texto`.
    Resultado tomar(const QString& caminho, const QByteArray& texto);
    // Empties the file's text and drops the lock.
    void soltar();
    bool tomada() const;

private:
#ifdef Q_OS_WIN
    void* m_handle = nullptr; // HANDLE
#else
    int m_fd = -1;
#endif
};

} // namespace duduv::plataforma
