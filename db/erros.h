#pragma once

#include <QSqlError>
#include <QString>
#include <exception>

namespace duduv {

// Failures are raised, never returned: every error of the program carries the Portuguese
// text the person sees.
class Erro : public std::exception {
public:
    explicit Erro(QString mensagem) : m_mensagem(std::move(mensagem)), m_utf8(m_mensagem.toUtf8()) {}
    const QString& mensagem() const { return m_mensagem; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_mensagem;
    QByteArray m_utf8;
};

// A value that cannot be read as a date or a number.
class ErroConversao : public Erro {
public:
    using Erro::Erro;
};

// A record set used the wrong way: a field it does not have, a row not in edit mode, a
// current row of an empty set. Besides its Portuguese message it keeps the situation, so
// the error translator gives it the message of that situation.
class ErroConjunto : public Erro {
public:
    enum class Situacao { CampoNaoEncontrado, ForaDeEdicao, ConjuntoVazio };

    ErroConjunto(Situacao situacao, QString conjunto, QString campo, QString mensagem)
        : Erro(std::move(mensagem)), m_situacao(situacao), m_conjunto(std::move(conjunto)), m_campo(std::move(campo)) {}

    Situacao situacao() const { return m_situacao; }
    const QString& conjunto() const { return m_conjunto; }
    const QString& campo() const { return m_campo; }

private:
    Situacao m_situacao;
    QString m_conjunto;
    QString m_campo;
};

// A statement refused by the database, with what the server said. Qt's Firebird driver
// gives the server's lines joined by " - " and the SQLCODE as its native code; the
// server's own status code (335544xxx) is only known where the client library was called
// directly.
class ErroBanco : public Erro {
public:
    ErroBanco(const QSqlError& erro, QString comando = {})
        : Erro(textoDe(erro)), m_erro(erro), m_comando(std::move(comando)) {}
    ErroBanco(QString texto, qint64 statusServidor)
        : Erro(std::move(texto)), m_statusServidor(statusServidor) {}

    // The ISC status code, or 0 when the error did not come with one.
    qint64 statusServidor() const { return m_statusServidor; }

    const QSqlError& erroSql() const { return m_erro; }
    // The statement that failed; never holds a password.
    const QString& comando() const { return m_comando; }

    static QString textoDe(const QSqlError& erro) {
        const QString banco = erro.databaseText().trimmed();
        return banco.isEmpty() ? erro.driverText() : banco;
    }

private:
    QSqlError m_erro;
    QString m_comando;
    qint64 m_statusServidor = 0;
};

} // namespace duduv
