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

// A statement refused by the database, with what the server said.
class ErroBanco : public Erro {
public:
    ErroBanco(const QSqlError& erro, QString comando = {})
        : Erro(textoDe(erro)), m_erro(erro), m_comando(std::move(comando)) {}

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
};

} // namespace duduv
