#pragma once
// duduv-gerar run as a real process over a test installation, for the fault tests: its
// exit status and output, a run paused at a file, the database state a run may change and
// the files it left. The including test defines DUDUV_GERAR, the tool to run.
#include "bancoteste.h"
#include "db/conexao.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>

namespace duduv::teste {

using namespace Qt::StringLiterals;

inline QByteArray ler(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool escrever(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct Execucao {
    int codigo = -1; // -1: the process did not end by itself
    QString saida, erro;
};

inline Execucao rodar(const QString& programa, const QStringList& argumentos,
                      const QMap<QString, QString>& variaveis = {}) {
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (auto it = variaveis.cbegin(); it != variaveis.cend(); ++it)
        ambiente.insert(it.key(), it.value());
    p.setProcessEnvironment(ambiente);
    p.start(QStringLiteral(DUDUV_GERAR), QStringList{u"--programa"_s, programa} + argumentos);
    p.waitForFinished(180000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

inline QStringList argumentos(const QString& bim, const QString& saida, qint64 entidade = 1) {
    return {u"--referencia"_s, bim, u"--entidade"_s, QString::number(entidade), u"--saida"_s, saida};
}

// What a run may change in the database: the diary lock of each entity and the journal
// lines' entry numbers.
struct Estado {
    QStringList travas;
    QList<QVariant> numeros; // by line, in line order

    // The numbers with each replaced by the order in which it first appears: two runs that
    // both complete draw different numbers for the same entries.
    QList<int> entradas() const {
        QHash<QString, int> ordem;
        QList<int> r;
        for (const QVariant& n : numeros) {
            if (n.isNull()) {
                r << -1;
                continue;
            }
            auto it = ordem.constFind(n.toString());
            if (it == ordem.cend())
                it = ordem.insert(n.toString(), int(ordem.size()));
            r << *it;
        }
        return r;
    }
};

inline Estado estado(const InstalacaoTeste& inst) {
    Estado e;
    TDM dm(inst.instalacao(), u"falhas-estado"_s);
    if (!dm.conectar().conectado)
        throw Erro(u"sem conexão para ler o estado"_s);
    for (Consulta q = dm.consultar(u"SELECT TRAVADIARIO FROM TABEMPRESA ORDER BY EMPRESA"_s); !q.fim();
         q.proximo())
        e.travas << q.texto(u"TRAVADIARIO");
    for (Consulta q = dm.consultar(u"SELECT SEQ_SAGRES FROM CONDIA_TCE ORDER BY SEQUENCIA"_s); !q.fim();
         q.proximo())
        e.numeros << q.valor(u"SEQ_SAGRES");
    return e;
}

// Files left under `pasta` that are not whole: SICAP files that do not parse or do not end
// in "</Sicap>", reports that are not a whole PDF, packages that are not a whole zip,
// anything else (a temporary file).
inline QStringList naoInteiros(const QString& pasta) {
    QStringList ruins;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString nome = it.fileName();
        const QByteArray bytes = ler(caminho);
        if (nome.endsWith(u".xml"_s)) {
            QXmlStreamReader xml(bytes);
            while (!xml.atEnd())
                xml.readNext();
            if (xml.hasError() || !bytes.startsWith("<?xml ") || !bytes.trimmed().endsWith("</Sicap>"))
                ruins << nome + u": "_s + (xml.hasError() ? xml.errorString() : u"incompleto"_s);
        } else if (nome.endsWith(u".pdf"_s)) {
            if (!bytes.startsWith("%PDF") || !bytes.trimmed().endsWith("%%EOF"))
                ruins << nome + u": PDF incompleto"_s;
        } else if (nome.endsWith(u".zip"_s)) {
            // The package beside the folder: whole when its central directory ends it.
            if (!bytes.startsWith("PK\x03\x04") || !bytes.right(22).startsWith("PK\x05\x06"))
                ruins << nome + u": pacote incompleto"_s;
        } else {
            ruins << nome + u": não é um arquivo da remessa"_s;
        }
    }
    return ruins;
}

inline QStringList arquivosEm(const QString& pasta) {
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A run paused at a file (DUDUV_TESTE_SONDA "pausar"), released by `continuar()`.
class RunPausada {
public:
    RunPausada(const QString& programa, const QStringList& args, const QString& arquivo,
               const QString& momento = u"antes"_s) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(u"DUDUV_TESTE_SONDA"_s, u"pausar:"_s + arquivo + u":"_s + momento);
        ambiente.insert(u"DUDUV_TESTE_SONDA_PASTA"_s, m_sinais.path());
        m_processo.setProcessEnvironment(ambiente);
        m_processo.start(QStringLiteral(DUDUV_GERAR), QStringList{u"--programa"_s, programa} + args);
    }
    ~RunPausada() {
        continuar();
        if (!m_processo.waitForFinished(60000))
            m_processo.kill();
    }
    bool pausou() {
        QElapsedTimer relogio;
        relogio.start();
        while (!QFileInfo::exists(m_sinais.filePath(u"pausado"_s)) && relogio.elapsed() < 120000) {
            if (m_processo.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return QFileInfo::exists(m_sinais.filePath(u"pausado"_s));
    }
    void continuar() { escrever(m_sinais.filePath(u"continuar"_s), {}); }
    Execucao terminar() {
        continuar();
        m_processo.waitForFinished(180000);
        return {m_processo.exitStatus() == QProcess::NormalExit ? m_processo.exitCode() : -1,
                QString::fromUtf8(m_processo.readAllStandardOutput()),
                QString::fromUtf8(m_processo.readAllStandardError())};
    }

private:
    QTemporaryDir m_sinais;
    QProcess m_processo;
};

} // namespace duduv::teste
