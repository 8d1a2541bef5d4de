// One generation at a time per installation and per database.
#include "exclusividade.h"

#include "db/conexao.h"
#include "db/plataforma.h"
#include "db/sqlvalor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QSysInfo>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

const QString kVariavel = u"DUDUV_GERACAO"_s;

QString descricao(qint64 entidade, const QString& referencia) {
    return u"entidade "_s + QString::number(entidade) + u", referência "_s + referencia +
           u", iniciada em "_s + QDateTime::currentDateTime().toString(u"dd/MM/yyyy HH:mm"_s) +
           u" no computador "_s + QSysInfo::machineHostName() + u", processo "_s +
           QString::number(QCoreApplication::applicationPid());
}

const QString kAguarde = u"\rAguarde o término dela e gere a remessa novamente."_s;

// Lock files this process holds, and how many times.
QHash<QString, int>& tomadas() {
    static QHash<QString, int> t;
    return t;
}

} // namespace

QString GeracaoExclusiva::arquivoDeTrava(const QString& pastaPrograma) {
    return QDir(pastaPrograma).filePath(u"DUDUV_GERACAO.TRAVA"_s);
}

// The system's lock (db/plataforma): dropped by the kernel with the process, however it ends.
struct GeracaoExclusiva::Arquivo {
    QString caminho;
    plataforma::TravaDeArquivo trava;
    ~Arquivo() {
        if (trava.tomada())
            tomadas().remove(caminho);
    }
    // 1 taken, 0 held by another process (its text in `dono`), -1 the file cannot be used.
    int tomar(const QString& arquivo, const QString& texto, QString* dono) {
        caminho = arquivo;
        switch (trava.tomar(caminho, texto.toUtf8() + '\n')) {
        case plataforma::TravaDeArquivo::Resultado::Tomada:
            tomadas().insert(caminho, 1);
            return 1;
        case plataforma::TravaDeArquivo::Resultado::Ocupada: {
            QFile f(caminho);
            if (f.open(QIODevice::ReadOnly))
                *dono = QString::fromUtf8(f.readAll()).trimmed();
            return 0;
        }
        case plataforma::TravaDeArquivo::Resultado::Impossivel:
            break;
        }
        return -1;
    }
};

bool GeracaoExclusiva::tomarArquivo(const QString& pastaPrograma, const QString& minha) {
    const QString caminho = arquivoDeTrava(pastaPrograma);
    if (tomadas().value(caminho) > 0) {
        ++tomadas()[caminho]; // this process holds it already
        m_reentrada = caminho;
        return true;
    }
    m_arquivo = std::make_unique<Arquivo>();
    QString dono;
    const int arquivo = m_arquivo->tomar(caminho, minha, &dono);
    if (arquivo == 0) {
        m_arquivo.reset();
        m_recusa = u"Outra geração da remessa está em andamento nesta instalação"_s +
                   (dono.isEmpty() ? QString() : u" ("_s + dono + u")"_s) + u"."_s + kAguarde;
        return false;
    }
    if (arquivo < 0)
        m_arquivo.reset();
    return true;
}

GeracaoExclusiva::GeracaoExclusiva(const QString& pastaPrograma, qint64 entidade, const QString& referencia) {
    tomarArquivo(pastaPrograma, descricao(entidade, referencia));
}

GeracaoExclusiva::GeracaoExclusiva(TDM& dm, qint64 entidade, const QString& referencia) : m_dm(&dm) {
    const QString minha = descricao(entidade, referencia);
    if (!tomarArquivo(dm.instalacao().pastaPrograma(), minha))
        return;

    // The mark first, then the look: of two runs that start together both may refuse, never
    // both go on.
    try {
        m_dm->consultar(u"SELECT RDB$SET_CONTEXT('USER_SESSION', "_s + sql::texto(kVariavel) + u", "_s +
                        sql::texto(minha.left(255)) + u") AS R FROM RDB$DATABASE"_s);
        m_marcaNoBanco = true;
        const Consulta outra =
            m_dm->consultar(u"SELECT FIRST 1 V.MON$VARIABLE_VALUE AS DONO FROM MON$CONTEXT_VARIABLES V "
                            u"WHERE V.MON$VARIABLE_NAME = "_s +
                            sql::texto(kVariavel) + u" AND V.MON$ATTACHMENT_ID <> CURRENT_CONNECTION"_s);
        if (!outra.vazia()) {
            m_recusa = u"Outra geração da remessa está em andamento sobre este banco de dados, a partir de "
                       u"outra instalação ou outro computador ("_s +
                       outra.texto(u"DONO").trimmed() + u")."_s + kAguarde;
            liberarBanco();
            soltarArquivo();
        }
    } catch (const ErroBanco&) {
        // A database that cannot keep the mark (an engine without monitoring tables) leaves
        // the lock file alone to refuse; a lost connection fails the run's next statement.
        liberarBanco();
    }
}

void GeracaoExclusiva::liberarBanco() {
    if (!m_marcaNoBanco)
        return;
    m_marcaNoBanco = false;
    try {
        m_dm->consultar(u"SELECT RDB$SET_CONTEXT('USER_SESSION', "_s + sql::texto(kVariavel) +
                        u", NULL) AS R FROM RDB$DATABASE"_s);
    } catch (const Erro&) {
        // the mark goes with the attachment anyway
    }
}

void GeracaoExclusiva::soltarArquivo() {
    m_arquivo.reset();
    if (!m_reentrada.isEmpty() && tomadas().value(m_reentrada) > 1)
        --tomadas()[m_reentrada];
    m_reentrada.clear();
}

GeracaoExclusiva::~GeracaoExclusiva() {
    if (m_dm && m_dm->conectado())
        liberarBanco();
    soltarArquivo();
}

} // namespace duduv
