/*
 * Implements the platform calls declared in plataforma.h, with the Windows or the Unix body picked
 * at compile time by Q_OS_WIN. Interrupt handling stores the caller's action in the file-level
 * pointer g_acao, and the console handler or signal handler calls it. The file lock keeps its
 * system handle inside the object. tomar releases any lock it already holds before taking a new
 * one, and soltar empties the text before releasing. The destructor, shared by both branches,
 * calls soltar, so the lock cannot outlive the object.
 */
#include "plataforma.h"

#include <QFile>
#include <QtGlobal>
#include <cstdlib>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace duduv::plataforma {

#ifdef Q_OS_WIN

namespace {
void (*g_acao)() = nullptr;

// Returning TRUE marks the event as handled, so the default handler does not end the process.
// Other events, or having no action, return FALSE so the event passes on.
BOOL WINAPI aoEventoDoConsole(DWORD evento) {
    if ((evento == CTRL_C_EVENT || evento == CTRL_BREAK_EVENT) && g_acao) {
        g_acao();
        return TRUE;
    }
    return FALSE;
}

// The system allocates the buffer, which LocalFree releases. When no text is found, the bare error
// number is used instead.
QString textoDoErro(DWORD erro) {
    wchar_t* texto = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, erro, 0, reinterpret_cast<LPWSTR>(&texto), 0, nullptr);
    const QString t = texto ? QString::fromWCharArray(texto).trimmed() : QString::number(erro);
    LocalFree(texto);
    return t;
}

// Far past the end of any lock file: Windows locks are mandatory, and a lock over the
// text would keep the refused run from reading who holds it.
constexpr DWORD kDeslocamentoAlto = 1;
} // namespace

bool ehTerminal(std::FILE* fluxo) {
    return _isatty(_fileno(fluxo)) != 0;
}

void aoInterromper(void (*acao)()) {
    g_acao = acao;
    SetConsoleCtrlHandler(aoEventoDoConsole, TRUE);
}

void interromperEsteProcesso() {
    // The console's own event would reach every process attached to it.
    if (g_acao)
        g_acao();
}

void abortarEsteProcesso() {
    // Exit code 9. std::abort runs only if TerminateProcess returns, which keeps the [[noreturn]]
    // promise.
    TerminateProcess(GetCurrentProcess(), 9);
    std::abort();
}

FalhaDoSistema forcarAoDisco(int descritor) {
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(descritor));
    // A descriptor without a valid handle, or a handle that cannot be flushed, is reported as no
    // failure.
    if (h == INVALID_HANDLE_VALUE || FlushFileBuffers(h))
        return {};
    const DWORD erro = GetLastError();
    if (erro == ERROR_INVALID_HANDLE || erro == ERROR_INVALID_FUNCTION)
        return {};
    return {0, textoDoErro(erro)};
}

TravaDeArquivo::Resultado TravaDeArquivo::tomar(const QString& caminho, const QByteArray& texto) {
    soltar();
    // The sharing flags let other processes read, write and delete the file while the lock is
    // held. OPEN_ALWAYS creates the file when it is missing.
    const HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(caminho.utf16()), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return Resultado::Impossivel;
    OVERLAPPED regiao{};
    // OffsetHigh 1 places the one-byte lock at byte 2^32, far from any text the file holds.
    regiao.OffsetHigh = kDeslocamentoAlto;
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &regiao)) {
        const DWORD erro = GetLastError();
        CloseHandle(h);
        // ERROR_LOCK_VIOLATION means another holder has the lock. Any other error means the lock
        // could not be tried.
        return erro == ERROR_LOCK_VIOLATION ? Resultado::Ocupada : Resultado::Impossivel;
    }
    // The handle is stored before writing, so a failed write still leaves the lock held and
    // released later by soltar.
    m_handle = h;
    DWORD escritos = 0;
    // Rewinding and then SetEndOfFile truncate the file to zero, so an older, longer text leaves
    // no tail behind the new one.
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    if (!SetEndOfFile(h) || !WriteFile(h, texto.constData(), static_cast<DWORD>(texto.size()), &escritos, nullptr)) {
        // the lock holds without its text
    }
    return Resultado::Tomada;
}

void TravaDeArquivo::soltar() {
    if (!m_handle)
        return;
    const HANDLE h = static_cast<HANDLE>(m_handle);
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    SetEndOfFile(h); // a stale text is harmless: the lock, not the text, refuses
    OVERLAPPED regiao{};
    regiao.OffsetHigh = kDeslocamentoAlto;
    UnlockFileEx(h, 0, 1, 0, &regiao);
    CloseHandle(h);
    m_handle = nullptr;
}

bool TravaDeArquivo::tomada() const {
    return m_handle != nullptr;
}

#else

namespace {
void (*g_acao)() = nullptr;

extern "C" void aoSinal(int) {
    if (g_acao)
        g_acao();
}
} // namespace

bool ehTerminal(std::FILE* fluxo) {
    return ::isatty(::fileno(fluxo)) != 0;
}

void aoInterromper(void (*acao)()) {
    g_acao = acao;
    // aoSinal runs inside the signal handler, so it only calls the stored action.
    std::signal(SIGINT, aoSinal);
}

void interromperEsteProcesso() {
    // The signal goes to this process alone and passes through the installed handler.
    std::raise(SIGINT);
}

void abortarEsteProcesso() {
    // SIGKILL cannot be caught. std::abort only backs up the [[noreturn]] promise.
    std::raise(SIGKILL);
    std::abort();
}

FalhaDoSistema forcarAoDisco(int descritor) {
    // EINVAL means the descriptor cannot be synced, which counts as no failure. errno is copied
    // before strerror runs.
    if (::fsync(descritor) == 0 || errno == EINVAL)
        return {};
    const int erro = errno;
    return {erro, QString::fromLocal8Bit(std::strerror(erro))};
}

TravaDeArquivo::Resultado TravaDeArquivo::tomar(const QString& caminho, const QByteArray& texto) {
    soltar();
    // O_CLOEXEC keeps child processes from inheriting the descriptor; an inherited copy would keep
    // the flock held after this object releases it.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return Resultado::Impossivel;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK means another descriptor holds the lock, so the result is Ocupada.
        const bool ocupada = errno == EWOULDBLOCK;
        ::close(fd);
        return ocupada ? Resultado::Ocupada : Resultado::Impossivel;
    }
    m_fd = fd;
    if (::ftruncate(fd, 0) != 0 || ::write(fd, texto.constData(), static_cast<size_t>(texto.size())) < 0) {
        // the lock holds without its text
    }
    return Resultado::Tomada;
}

void TravaDeArquivo::soltar() {
    if (m_fd < 0)
        return;
    if (::ftruncate(m_fd, 0) != 0) {
        // a stale text is harmless: the lock, not the text, refuses
    }
    ::close(m_fd);
    m_fd = -1;
}

bool TravaDeArquivo::tomada() const {
    return m_fd >= 0;
}

#endif

TravaDeArquivo::~TravaDeArquivo() {
    soltar();
}

} // namespace duduv::plataforma
