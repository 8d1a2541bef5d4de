/*
 * Builds Firebird test installations. bancoModelo creates one model database per process from the
 * schema scripts. InstalacaoTeste copies that model into its own temporary folder tree, writes
 * VORN.INI and runs any fixture SQL. Every SQL step goes through comConexao, which opens a
 * connection for one task and drops it afterwards.
 */
#include "bancoteste.h"

#include "db/erros.h"
#include "schema/criador.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>
#include <memory>

using namespace Qt::StringLiterals;

namespace duduv::teste {
namespace {

// Credentials used both to create the model database and to open every connection to a copy.
const QString kUsuario = u"ZSYEAQE0"_s;
const QString kSenha = u"kwdr"_s;

// Throws Erro when the database will not open. The inner scope destroys the QSqlDatabase handle
// before removeDatabase runs, so Qt does not find the connection still in use.
template <typename F> void comConexao(const QString& arquivo, F&& trabalho) {
    // A fresh UUID per call keeps nested or repeated connections from clashing by name.
    const QString nome = u"teste-"_s + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QIBASE"_s, nome);
        db.setDatabaseName(arquivo);
        db.setUserName(kUsuario);
        db.setPassword(kSenha);
        db.setConnectOptions(u"ISC_DPB_LC_CTYPE=UTF8"_s);
        if (!db.open())
            throw Erro(u"Banco de teste inacessível: "_s + db.lastError().text());
        trabalho(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

} // namespace

QString bancoModelo() {
    // Both statics live until the process ends, so the temporary folder, and with it the model,
    // outlives every test. A non-empty path means the model is already built.
    static std::unique_ptr<QTemporaryDir> pasta;
    static QString arquivo;
    if (!arquivo.isEmpty())
        return arquivo;
    pasta = std::make_unique<QTemporaryDir>();
    arquivo = pasta->filePath(u"MODELO.FDB"_s);
    esquema::criarBanco(arquivo, kUsuario, kSenha);
    comConexao(arquivo, [](QSqlDatabase& db) {
        // Scripts run in the order scriptsDoEsquema returns them.
        for (const QString& script : esquema::scriptsDoEsquema(QStringLiteral(DUDUV_PASTA_ESQUEMA)))
            esquema::executarArquivo(db, script);
    });
    return arquivo;
}

QString fixture(const QString& nome) {
    // Fixtures are found relative to the schema folder's parent.
    QFile arquivo(QStringLiteral(DUDUV_PASTA_ESQUEMA) + u"/../tests/fixtures/"_s + nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Erro(u"Fixture ausente: "_s + nome);
    return QString::fromUtf8(arquivo.readAll());
}

QString sqlDoDemo() {
    const QDir demo(QStringLiteral(DUDUV_PASTA_ESQUEMA) + u"/demo"_s);
    QString sql;
    // Only files whose names start with a digit and end in .sql are read, sorted by name. Each one
    // gets a trailing newline so the last statement of one file cannot run into the next.
    for (const QString& n : demo.entryList({u"[0-9]*.sql"_s}, QDir::Files, QDir::Name)) {
        QFile arquivo(demo.filePath(n));
        if (!arquivo.open(QIODevice::ReadOnly))
            throw Erro(u"Dados da demonstração ausentes: "_s + n);
        sql += QString::fromUtf8(arquivo.readAll()) + u"\n"_s;
    }
    return sql;
}

// The folders must exist before the copy. QFile::copy fails into a missing folder, and it also
// fails if the target already exists.
InstalacaoTeste::InstalacaoTeste(const QString& fixtureSql, const QString& ano) : m_ano(ano) {
    QDir().mkpath(pastaPrograma());
    QDir().mkpath(pastaDados());
    QDir().mkpath(pastaTabdef());
    if (!QFile::copy(bancoModelo(), arquivoBanco()))
        throw Erro(u"Não foi possível copiar o banco modelo."_s);
    // Read and write for everyone, so a database server running as another user can open the copy.
    QFile::setPermissions(arquivoBanco(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
    escreverVornIni(chavesPadrao());
    if (!fixtureSql.isEmpty())
        executar(fixtureSql);
}

// Points both database paths at this installation's base folder and leaves the server empty.
QMap<QString, QString> InstalacaoTeste::chavesPadrao() const {
    return {{u"Ano"_s, m_ano},
            {u"Servidor"_s, QString()},
            {u"SO_Servidor"_s, u"LINUX"_s},
            {u"Caminho_Base_Dados"_s, pastaBase()},
            {u"Diretorio_Servidor"_s, pastaBase()}};
}

// Each call replaces the whole file. Keys come out in QMap key order, as UTF-8 with CRLF line
// ends.
void InstalacaoTeste::escreverVornIni(const QMap<QString, QString>& chaves) {
    QFile arquivo(pastaPrograma() + u"VORN.INI"_s);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Erro(u"VORN.INI de teste: "_s + arquivo.errorString());
    QByteArray texto = "[VORN]\r\n";
    for (auto it = chaves.begin(); it != chaves.end(); ++it)
        texto += (it.key() + u'=' + it.value()).toUtf8() + "\r\n";
    arquivo.write(texto);
}

void InstalacaoTeste::instalarArquivosAuxiliares() const {
    const QString origem = QStringLiteral(DUDUV_PASTA_ESQUEMA) + u"/demo/tabdef/ZENTA_RECEITAS_2013.XML"_s;
    // Removing the old copy first lets the call be repeated, since QFile::copy does not overwrite.
    QFile::remove(pastaTabdef() + u"ZENTA_RECEITAS_2013.XML"_s);
    if (!QFile::copy(origem, pastaTabdef() + u"ZENTA_RECEITAS_2013.XML"_s))
        throw Erro(u"Não foi possível copiar a tabela de receitas."_s);
}

void InstalacaoTeste::executar(const QString& sql) const {
    // The script runs under the label "fixture".
    comConexao(arquivoBanco(), [&](QSqlDatabase& db) { esquema::executarScript(db, sql, u"fixture"_s); });
}

} // namespace duduv::teste
