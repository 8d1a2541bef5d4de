/*
 * Manages the Firebird connections through Qt's QIBASE driver, each one kept by name in
 * QSqlDatabase's registry. TDM reads its parameters anew from the installation's INI files on
 * every connect. It then checks the driver and the optional client library, opens the named
 * connection and turns a failure into an ordered list of messages. ConexaoAuxiliar opens its own
 * uniquely named connection for a few checks and removes it when destroyed. CadastroCliente holds
 * edits to the CADCLI row as pending field/value pairs and writes them as one UPDATE inside a
 * transaction, re-reading the row after a success.
 */
#include "conexao.h"

#include "ini.h"

#include <QLibrary>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

// The single driver name used both for the availability check and for registering connections.
const QString kDriver = u"QIBASE"_s;

QSqlDatabase prepararBanco(const QString& nome, const ParametrosConexao& p) {
    // Reuses a connection already registered under the name, without opening it, or registers a
    // new one. Every parameter is then set again, so a reconnect picks up changed settings.
    QSqlDatabase banco = QSqlDatabase::contains(nome) ? QSqlDatabase::database(nome, false)
                                                      : QSqlDatabase::addDatabase(kDriver, nome);
    banco.setDatabaseName(p.banco);
    banco.setUserName(p.usuario);
    banco.setPassword(p.senha);
    // The database is WIN1252; the connection speaks UTF-8 and Firebird transliterates.
    banco.setConnectOptions(u"ISC_DPB_LC_CTYPE=UTF8"_s);
    // Numeric values then arrive as exact text instead of doubles, which Consulta::Leitor relies
    // on.
    banco.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return banco;
}

// A non-blank "DLL" key names the client library that must be loadable.
bool bibliotecaCarregavel(const QString& biblioteca, QString* erro) {
    // A blank key means the platform's own client library, so there is nothing to load.
    if (biblioteca.trimmed().isEmpty())
        return true;
    QLibrary lib(biblioteca.trimmed());
    // On failure the loader's message goes back through erro and becomes
    // ResultadoConexao::detalhe.
    if (lib.load())
        return true;
    *erro = lib.errorString();
    return false;
}

// The embedded engine's lock folder: FIREBIRD_LOCK, else the engine's default.
QString pastaDeTrava() {
    QString pasta = qEnvironmentVariable("FIREBIRD_LOCK");
    // The final slash is added so the folder matches how it is searched for in the driver text and
    // shown in the message.
    if (pasta.isEmpty())
        pasta = u"/tmp/firebird"_s;
    if (!pasta.endsWith(u'/'))
        pasta += u'/';
    return pasta;
}

// An engine that cannot use its lock folder names the failed system call and the folder.
bool recusadaPelaPastaDeTrava(const QString& detalhe, const QString& pasta) {
    // Both the phrase and the folder must appear; either one alone does not count as a lock-folder
    // refusal.
    return detalhe.contains(u"operating system directive"_s) && detalhe.contains(pasta);
}

} // namespace

ConfiguracaoPrograma ConfiguracaoPrograma::ler(const Instalacao& instalacao) {
    const IniFile ini = IniFile::ler(arquivo(instalacao));
    ConfiguracaoPrograma c;
    c.usuario = ini.valor(u"DUDUV", u"Usuario", u"ZSYEAQE0"_s);
    c.senha = ini.valor(u"DUDUV", u"Senha", u"kwdr"_s);
    // Only presence is tested, so a variable that is set but empty still replaces the file's
    // value.
    if (qEnvironmentVariableIsSet("DUDUV_USUARIO"))
        c.usuario = qEnvironmentVariable("DUDUV_USUARIO");
    if (qEnvironmentVariableIsSet("DUDUV_SENHA"))
        c.senha = qEnvironmentVariable("DUDUV_SENHA");
    return c;
}

QString ConfiguracaoPrograma::arquivo(const Instalacao& instalacao) {
    return instalacao.pastaPrograma() + u"DUDUV.INI"_s;
}

bool driverFirebirdDisponivel() {
    return QSqlDatabase::isDriverAvailable(kDriver);
}

Mensagem mensagemFalhaConexao() {
    // '\r' is the line break in these texts; on the terminal semRetornos turns it into newlines.
    return {u"Erro"_s, Icone::Erro, u"Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!"_s,
            true, false};
}

Mensagem mensagemDriverAusente() {
    return {u"Erro na Base de Dados"_s, Icone::Erro,
            u"Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado "
            u"(driver Firebird do Qt: libqsqlibase, pacote libqt6sql6-ibase) !!! \r\rSOLUÇÃO:\r"
            u"Faça atualização do sistema utilizando o atualizador automático e marque a opção "
            u"\"Biblioteca para Conexão Nova\" .\r\rO Sistema será finalizado."_s,
            true, false};
}

Mensagem mensagemBancoEmUso() {
    return {u"Erro"_s, Icone::Erro,
            u"O banco de dados está aberto por outro programa neste computador (outra geração da "
            u"remessa, o programa de mesa ou a contabilidade), e o Firebird embutido não o divide entre "
            u"processos.\rAguarde o término do outro programa ou feche-o e tente novamente."_s,
            false, false};
}

Mensagem mensagemPastaDeTrava(const QString& pasta) {
    // When USER is empty, the literal "$USER" is shown instead, so the suggested command still
    // works when pasted into a shell.
    QString usuario = qEnvironmentVariable("USER");
    if (usuario.isEmpty())
        usuario = u"$USER"_s;
    return {u"Erro"_s, Icone::Erro,
            u"O Firebird não pôde usar a sua pasta de trava ("_s + pasta +
                u"): este usuário não consegue abri-la (no Debian ela é do grupo firebird).\r\r"
                u"SOLUÇÃO:\rInclua o usuário no grupo firebird (sudo adduser "_s +
                usuario +
                u" firebird) e entre de novo na sessão, ou aponte a variável de ambiente FIREBIRD_LOCK para "
                u"uma pasta do usuário."_s,
            false, false};
}

// ---------------------------------------------------------------------------------------

ConexaoAuxiliar::ConexaoAuxiliar(const ParametrosConexao& parametros)
    : m_nome(u"FBConnection-aux-"_s + QUuid::createUuid().toString(QUuid::Id128)) {
    QString erro;
    // Without the driver or the library, nothing is registered and m_aberta stays false; callers
    // must check aberta() first.
    if (!driverFirebirdDisponivel() || !bibliotecaCarregavel(parametros.biblioteca, &erro))
        return;
    QSqlDatabase banco = prepararBanco(m_nome, parametros);
    m_aberta = banco.open();
}

ConexaoAuxiliar::~ConexaoAuxiliar() {
    {
        QSqlDatabase banco = QSqlDatabase::database(m_nome, false);
        if (banco.isValid())
            banco.close();
    }
    QSqlDatabase::removeDatabase(m_nome);
}

Consulta ConexaoAuxiliar::consultar(const QString& comando) const {
    Consulta c(m_nome);
    c.abrir(comando);
    return c;
}

// ---------------------------------------------------------------------------------------

void CadastroCliente::abrir() {
    // Reopening discards any pending edits before reading the row again.
    m_pendentes.clear();
    m_dados.abrir(u"SELECT * FROM CADCLI"_s);
}

QString CadastroCliente::texto(QStringView campo) const {
    // Pending values win over the loaded row, matched case-insensitively, so texto returns what
    // aplicar would write.
    for (const auto& [nome, valor] : m_pendentes)
        if (nome.compare(campo, Qt::CaseInsensitive) == 0)
            return Consulta::textoDe(valor);
    return m_dados.texto(campo);
}

void CadastroCliente::alterar(const QString& campo, const QVariant& valor) {
    // An unknown column throws before anything is queued. A second change to the same column
    // replaces its value, so each column appears once in the UPDATE.
    if (!m_dados.temCampo(campo))
        throw Erro(u"O campo "_s + campo + u" não existe em CADCLI."_s);
    for (auto& [nome, v] : m_pendentes)
        if (nome.compare(campo, Qt::CaseInsensitive) == 0) {
            v = valor;
            return;
        }
    m_pendentes.append({campo, valor});
}

bool CadastroCliente::aplicar() {
    if (m_pendentes.isEmpty())
        return true;
    QSqlDatabase banco = QSqlDatabase::database(m_conexao, false);
    QStringList atribuicoes;
    for (const auto& par : m_pendentes)
        atribuicoes.append(m_dados.campos().at(m_dados.indice(par.first)) + u" = ?"_s);
    const QString comando = u"UPDATE CADCLI SET "_s + atribuicoes.join(u", "_s);
    banco.transaction();
    QSqlQuery query(banco);
    query.prepare(comando);
    // Values are bound by position, in the same order as the assignments above.
    for (const auto& par : m_pendentes)
        query.addBindValue(par.second);
    if (!query.exec()) {
        const ErroBanco erro(query.lastError(), comando);
        query.finish();
        banco.rollback();
        // The rollback happens before the hook, so the hook sees the database back in its prior
        // state.
        if (m_recusa)
            m_recusa(erro, Operacao::Alteracao);
        return false; // the change stays pending, for correction
    }
    query.finish();
    if (!banco.commit()) {
        const ErroBanco erro(banco.lastError(), comando);
        banco.rollback();
        if (m_recusa)
            m_recusa(erro, Operacao::Alteracao);
        return false;
    }
    m_pendentes.clear();
    // Re-read so that dados() reflects what the database actually stored.
    m_dados.abrir(u"SELECT * FROM CADCLI"_s);
    return true;
}

// ---------------------------------------------------------------------------------------

TDM::TDM(Instalacao instalacao, QString nomeConexao)
    : CdsAux(nomeConexao), CdsCliente(nomeConexao), m_instalacao(std::move(instalacao)),
      m_nomeConexao(std::move(nomeConexao)) {}

TDM::~TDM() {
    // The connection is closed before removeDatabase takes its name out of Qt's registry.
    desconectar();
    CdsAux.fechar();
    QSqlDatabase::removeDatabase(m_nomeConexao);
}

ParametrosConexao TDM::parametros() const {
    const IniFile ini = m_instalacao.vornIni();
    const ConfiguracaoPrograma config = ConfiguracaoPrograma::ler(m_instalacao);
    ParametrosConexao p;
    // For example, a folder F and an Ano of 24 give "FVORN24.FDB"; the client-library key is read
    // from the same file.
    p.banco = m_instalacao.RetornaCaminho(u"B") + u"VORN"_s + ini.valor(u"VORN", u"Ano") + u".FDB"_s;
    p.biblioteca = ini.valor(u"VORN", u"DLL");
    p.usuario = config.usuario;
    p.senha = config.senha;
    return p;
}

ResultadoConexao TDM::conectar() {
    ResultadoConexao r;
    const bool driver = driverFirebirdDisponivel();
    // The driver message comes first; the generic failure message is still appended further down.
    if (!driver) {
        r.mensagens.append(mensagemDriverAusente());
        r.encerrarPrograma = true;
    }
    const ParametrosConexao p = parametros();
    QString erro;
    if (!driver) {
        r.detalhe = u"driver QIBASE indisponível"_s;
    } else if (!bibliotecaCarregavel(p.biblioteca, &erro)) {
        r.detalhe = erro;
    } else {
        QSqlDatabase banco = prepararBanco(m_nomeConexao, p);
        // Closing an open connection first makes open() use the parameters just set.
        if (banco.isOpen())
            banco.close();
        r.conectado = banco.open();
        if (!r.conectado)
            r.detalhe = ErroBanco::textoDe(banco.lastError());
    }
    if (!r.conectado) {
        // At most one specific explanation is added, with the lock folder checked before "in use".
        // The generic failure message always follows it, and the program is told to end.
        if (recusadaPelaPastaDeTrava(r.detalhe, pastaDeTrava()))
            r.mensagens.append(mensagemPastaDeTrava(pastaDeTrava()));
        else if (r.detalhe.contains(u"Database already opened with engine instance"_s))
            r.mensagens.append(mensagemBancoEmUso());
        r.mensagens.append(mensagemFalhaConexao());
        r.encerrarPrograma = true;
    }
    return r;
}

ResultadoConexao TDM::renovar() {
    desconectar();
    return conectar();
}

ConsultaAuxiliar TDM::consultaAuxiliar() const {
    // The lambda captures this, so it must not outlive the TDM. Each call opens a fresh connection
    // and runs the statements in order. Because Consulta::abrir reads every row into memory, the
    // results remain usable after the connection closes, including when a statement throws.
    return [this](const QStringList& comandos) {
        ConexaoAuxiliar aux(parametros());
        if (!aux.aberta())
            throw Erro(u"Não foi possível abrir a conexão auxiliar."_s);
        QList<Consulta> resultados;
        for (const QString& c : comandos)
            resultados.append(aux.consultar(c));
        return resultados;
    };
}

void TDM::desconectar() {
    CdsAux.fechar();
    // database(name, false) does not open the connection; isValid is false when no connection was
    // ever registered under the name.
    QSqlDatabase banco = QSqlDatabase::database(m_nomeConexao, false);
    if (banco.isValid())
        banco.close();
}

bool TDM::conectado() const {
    return QSqlDatabase::database(m_nomeConexao, false).isOpen();
}

QSqlDatabase TDM::Conexao() const {
    return QSqlDatabase::database(m_nomeConexao, false);
}

int TDM::executar(const QString& comando) {
    QSqlQuery query(Conexao());
    if (!query.exec(comando))
        throw ErroBanco(query.lastError(), comando);
    // The count the driver reports for the last statement.
    return query.numRowsAffected();
}

int TDM::executar(const QString& comando, const QVariantList& valores) {
    QSqlQuery query(Conexao());
    if (!query.prepare(comando))
        throw ErroBanco(query.lastError(), comando);
    for (const QVariant& v : valores)
        query.addBindValue(v);
    if (!query.exec())
        throw ErroBanco(query.lastError(), comando);
    return query.numRowsAffected();
}

Consulta TDM::consultar(const QString& comando) const {
    Consulta c(m_nomeConexao);
    c.abrir(comando);
    return c;
}

void TDM::emTransacao(const std::function<void()>& trabalho) {
    QSqlDatabase banco = Conexao();
    // A transaction that cannot start throws before the work runs.
    if (!banco.transaction())
        throw ErroBanco(banco.lastError());
    try {
        trabalho();
    } catch (...) {
        // Any exception rolls back and is rethrown unchanged.
        banco.rollback();
        throw;
    }
    if (!banco.commit()) {
        // The error is saved before the rollback, which may replace lastError.
        const QSqlError erro = banco.lastError();
        banco.rollback();
        throw ErroBanco(erro);
    }
}

} // namespace duduv
