#pragma once

#include "db/instalacao.h"

#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace duduv::teste {

// A whole installation in a temporary folder, removed with the object:
//   <raiz>/programa/VORN.INI                 program folder
//   <raiz>/VORN_8/ARQ<ano>/VORN<ano>.FDB     database (and data) folder
//   <raiz>/VORN_8/TABDEF/                    shared-table folder
// The database is a copy of one built from schema/ once per test process, plus the
// fixture SQL given, so every test case can afford its own.
class InstalacaoTeste {
public:
    explicit InstalacaoTeste(const QString& fixtureSql = {}, const QString& ano = QStringLiteral("2018"));

    QString raiz() const { return m_raiz.path() + u'/'; }
    QString pastaPrograma() const { return raiz() + QStringLiteral("programa/"); }
    QString pastaBase() const { return raiz() + QStringLiteral("VORN_8/"); }
    QString pastaDados() const { return pastaBase() + QStringLiteral("ARQ") + m_ano + u'/'; }
    QString pastaTabdef() const { return pastaBase() + QStringLiteral("TABDEF/"); }
    QString arquivoBanco() const {
        return pastaDados() + QStringLiteral("VORN") + m_ano + QStringLiteral(".FDB");
    }
    const QString& ano() const { return m_ano; }

    Instalacao instalacao() const { return Instalacao(pastaPrograma()); }

    // Rewrites VORN.INI with these keys of section VORN (the defaults describe the local
    // database above).
    void escreverVornIni(const QMap<QString, QString>& chaves);
    QMap<QString, QString> chavesPadrao() const;

    // The installation files the accounting product ships (the audit court's revenue table
    // in the shared-table folder), as the demo installation has them.
    void instalarArquivosAuxiliares() const;

    // Runs SQL on the database through a connection of its own, closed afterwards.
    void executar(const QString& sql) const;

private:
    QTemporaryDir m_raiz;
    QString m_ano;
};

// SQL of a fixture file of tests/fixtures.
QString fixture(const QString& nome);

// The demo installation's data (schema/demo/*.sql, in their order), as one script.
QString sqlDoDemo();

// The schema's database file that every test database is copied from, built on first use.
QString bancoModelo();

} // namespace duduv::teste
