#pragma once

#include "consulta.h"
#include "erros.h"
#include "instalacao.h"
#include "mensagem.h"
#include "traducao.h"

#include <QSqlDatabase>
#include <functional>
#include <optional>

namespace duduv {

// The program's own settings, in "DUDUV.INI" of the program folder, section "DUDUV". The
// database user and password default to the accounting product's fixed user; the
// environment variables DUDUV_USUARIO and DUDUV_SENHA, when set, win over the file.
struct ConfiguracaoPrograma {
    QString usuario;
    QString senha;

    static ConfiguracaoPrograma ler(const Instalacao& instalacao);
    static QString arquivo(const Instalacao& instalacao);
};

// What the Firebird connection is given: no secret here is ever logged or shown.
struct ParametrosConexao {
    QString banco;      // "servidor:caminho" or a local file
    QString biblioteca; // the "DLL" key, empty for the platform's client
    QString usuario;
    QString senha;
};

// Result of an attempt to connect: the messages to show, in order.
struct ResultadoConexao {
    bool conectado = false;
    bool encerrarPrograma = false;
    Mensagens mensagens;
    QString detalhe; // the driver's text, for the person who investigates; never a password
};

// The message the program shows when the main connection cannot be opened; it then ends.
Mensagem mensagemFalhaConexao();
// Said before that message when the embedded engine cannot use its lock folder (folder
// given with its final slash).
Mensagem mensagemPastaDeTrava(const QString& pasta);
// Said before that message when the embedded engine finds the database file opened by
// another process (it keeps the file to one process).
Mensagem mensagemBancoEmUso();
// The message of the before-connect step when the Firebird SQL driver cannot be loaded.
Mensagem mensagemDriverAusente();
bool driverFirebirdDisponivel();

// A short-lived connection built fresh for one check and closed when it goes out of scope.
class ConexaoAuxiliar {
public:
    explicit ConexaoAuxiliar(const ParametrosConexao& parametros);
    ~ConexaoAuxiliar();
    ConexaoAuxiliar(const ConexaoAuxiliar&) = delete;
    ConexaoAuxiliar& operator=(const ConexaoAuxiliar&) = delete;

    bool aberta() const { return m_aberta; }
    const QString& nome() const { return m_nome; }
    // Runs a statement on this connection; raises ErroBanco.
    Consulta consultar(const QString& comando) const;

private:
    QString m_nome;
    bool m_aberta = false;
};

// The single installation row "SELECT * FROM CADCLI", editable, applied to the database
// inside a transaction. A refusal goes to the hook; a refused delete is cancelled, a
// refused change stays pending for the person to correct.
class CadastroCliente {
public:
    enum class Operacao { Alteracao, Exclusao };
    using Recusa = std::function<void(const ErroBanco&, Operacao)>;

    explicit CadastroCliente(QString conexao) : m_conexao(std::move(conexao)), m_dados(m_conexao) {}

    void abrir();
    const Consulta& dados() const { return m_dados; }
    QString texto(QStringView campo) const;

    void alterar(const QString& campo, const QVariant& valor);
    bool pendente() const { return !m_pendentes.isEmpty(); }
    void cancelar() { m_pendentes.clear(); }
    // Writes the pending changes; false when the database refused them.
    bool aplicar();

    void aoRecusar(Recusa recusa) { m_recusa = std::move(recusa); }

private:
    QString m_conexao;
    Consulta m_dados;
    QList<QPair<QString, QVariant>> m_pendentes;
    Recusa m_recusa;
};

// The database module: the connection, the general read query, the statement runner and
// the installation row, shared by every other module.
class TDM {
public:
    explicit TDM(Instalacao instalacao, QString nomeConexao = QStringLiteral("FBConnection"));
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    const Instalacao& instalacao() const { return m_instalacao; }
    const QString& nomeConexao() const { return m_nomeConexao; }

    // The before-connect step (parameters read anew from VORN.INI), then the connect.
    ResultadoConexao conectar();
    void desconectar();
    bool conectado() const;
    QSqlDatabase Conexao() const;

    // Parameters of a connect now; also what the auxiliary connection uses.
    ParametrosConexao parametros() const;

    Consulta CdsAux;
    CadastroCliente CdsCliente;

    // QrAtualiza: runs an UPDATE (or any statement without rows) and returns the number of
    // rows it touched; raises ErroBanco.
    int executar(const QString& comando);
    // The same with values bound to its "?" placeholders.
    int executar(const QString& comando, const QVariantList& valores);
    // A single-row look-up: the first row of the statement.
    Consulta consultar(const QString& comando) const;

    // Closes and opens the connection again, reading the settings anew (after a lost
    // connection).
    ResultadoConexao renovar();

    // Statements run on an auxiliary connection built fresh for them and closed at once,
    // for the checks of the database-error translator.
    ConsultaAuxiliar consultaAuxiliar() const;

    // Runs `trabalho` inside one transaction: commits when it returns, rolls back and
    // raises again when it throws.
    void emTransacao(const std::function<void()>& trabalho);

private:
    Instalacao m_instalacao;
    QString m_nomeConexao;
};

} // namespace duduv
