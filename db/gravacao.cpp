#include "gravacao.h"

#include "plataforma.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// What the system said about the last call. Only Unix file calls leave it in errno; elsewhere
// the cause is worked out from the folder.
int erroDoSistema() {
#ifdef Q_OS_UNIX
    return errno;
#else
    return 0;
#endif
}

void limparErroDoSistema() {
    errno = 0;
}

bool faltaEspaco(int erro) {
#ifdef EDQUOT
    if (erro == EDQUOT)
        return true;
#endif
    return erro == ENOSPC;
}

bool faltaPermissao(int erro) {
    return erro == EACCES || erro == EPERM || erro == EROFS;
}

// The folder that refused the file: its own, or the one above when its own is missing (a
// sub-folder that could not be created shows up only as a missing folder when the file is
// opened).
QString pastaQueRecusou(const QString& arquivo) {
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (QFileInfo::exists(pasta))
        return pasta;
    const QString acima = QFileInfo(pasta).absolutePath();
    return QFileInfo(acima).isDir() ? acima : pasta;
}

} // namespace

ArquivoInteiro::ArquivoInteiro(const QString& caminho) : QSaveFile(caminho) {}

bool ArquivoInteiro::abrir() {
    limparErroDoSistema();
    // Unbuffered: every write reaches the system at once and is checked there.
    if (open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    registrarFalha(erroDoSistema());
    return false;
}

qint64 ArquivoInteiro::writeData(const char* dados, qint64 tamanho) {
    if (!m_falha.isEmpty())
        return -1;
    qint64 feito = 0;
    while (feito < tamanho) {
        limparErroDoSistema();
        const qint64 n = QSaveFile::writeData(dados + feito, tamanho - feito);
        if (n <= 0) {
            registrarFalha(erroDoSistema());
            return -1;
        }
        feito += n;
    }
    m_escritos = std::max(m_escritos, pos() + feito);
    return feito;
}

bool ArquivoInteiro::concluir() {
    if (!isOpen()) {
        if (m_falha.isEmpty())
            registrarFalha(0, u"o arquivo não foi aberto"_s);
        return false;
    }
    if (m_falha.isEmpty()) {
        // A disk that reports its errors late reports them here; commit() ignores them.
        if (const plataforma::FalhaDoSistema f = plataforma::forcarAoDisco(handle()); f.falhou())
            registrarFalha(f.erro, f.texto);
    }
    if (m_falha.isEmpty() && size() != m_escritos)
        registrarFalha(0, u"o sistema gravou "_s + QString::number(size()) + u" de "_s +
                              QString::number(m_escritos) + u" bytes"_s);
    if (!m_falha.isEmpty()) {
        cancelWriting();
        commit(); // removes the temporary file
        return false;
    }
    limparErroDoSistema();
    if (!commit()) {
        registrarFalha(erroDoSistema());
        return false;
    }
    return true;
}

void ArquivoInteiro::registrarFalha(int erro, const QString& textoDoSistema) {
    if (!m_falha.isEmpty())
        return;
    const QString pastaDoArquivo = QFileInfo(fileName()).absolutePath();
    const QString pasta = pastaQueRecusou(fileName());
    const QFileInfo infoPasta(pasta);
    const QStorageInfo disco(pasta);
    if (faltaEspaco(erro) || error() == QFileDevice::ResourceError) {
        m_causa = Causa::SemEspaco;
    } else if (faltaPermissao(erro) || (infoPasta.isDir() && !infoPasta.isWritable())) {
        m_causa = Causa::SemPermissao;
    } else if (disco.isValid() && disco.isReady() && disco.bytesAvailable() == 0) {
        m_causa = Causa::SemEspaco;
    } else {
        m_causa = Causa::Outra;
    }
    switch (m_causa) {
    case Causa::SemEspaco:
        m_falha = u"não há espaço livre no disco da pasta "_s + QDir::toNativeSeparators(pasta);
        break;
    case Causa::SemPermissao:
        m_falha = u"sem permissão de gravação na pasta "_s + QDir::toNativeSeparators(pasta);
        break;
    default: {
        QString sistema = textoDoSistema;
        if (sistema.isEmpty() && error() != QFileDevice::NoError)
            sistema = errorString();
        if (sistema.isEmpty() && erro != 0)
            sistema = QString::fromLocal8Bit(std::strerror(erro));
        if (sistema.isEmpty())
            sistema = u"erro desconhecido"_s;
        m_falha = u"não foi possível gravar na pasta "_s + QDir::toNativeSeparators(pastaDoArquivo) + u": "_s + sistema;
        break;
    }
    }
}

QString ArquivoInteiro::gravar(const QString& caminho, const QByteArray& bytes) {
    ArquivoInteiro arquivo(caminho);
    if (arquivo.abrir()) {
        arquivo.write(bytes);
        arquivo.concluir();
    }
    return arquivo.falha();
}

} // namespace duduv
