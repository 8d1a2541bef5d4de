// duduv-criar-banco: builds an accounting database from SQL scripts (demo installation).
#include "criador.h"
#include "db/erros.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Cria um banco de dados da contabilidade a partir de scripts SQL."_s);
    parser.addHelpOption();
    QCommandLineOption banco(u"banco"_s, u"Arquivo do banco a criar (substituído se existir)."_s,
                             u"arquivo"_s);
    // --usuario has a default owner; --banco has none and is checked below.
    QCommandLineOption usuario(u"usuario"_s, u"Usuário dono do banco."_s, u"nome"_s, u"ZSYEAQE0"_s);
    parser.addOption(banco);
    parser.addOption(usuario);
    parser.addPositionalArgument(u"scripts"_s, u"Scripts SQL, na ordem."_s);
    parser.process(app);
    // Exit codes are 2 for a missing --banco, 1 for any Erro and 0 on success.
    if (!parser.isSet(banco)) {
        std::fputs("informe --banco\n", stderr);
        return 2;
    }
    // Only the owner's name matters to the embedded engine; the password comes from the
    // environment so it never shows in a process list.
    const QString senha = qEnvironmentVariable("DUDUV_SENHA", u"kwdr"_s);
    const QString arquivo = parser.value(banco);
    try {
        // Removing the file first lets the scripts run on a fresh database. A failed removal is
        // not checked.
        QFile::remove(arquivo);
        duduv::esquema::criarBanco(arquivo, parser.value(usuario), senha);
        {
            // The connection is named, which leaves the default connection alone. The block ends
            // db before removeDatabase is called.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QIBASE"_s, u"criacao"_s);
            db.setDatabaseName(arquivo);
            db.setUserName(parser.value(usuario));
            db.setPassword(senha);
            // The client talks UTF8, while the database's default character set is WIN1252.
            db.setConnectOptions(u"ISC_DPB_LC_CTYPE=UTF8"_s);
            if (!db.open())
                throw duduv::Erro(db.lastError().text());
            // Scripts run in command-line order.
            for (const QString& script : parser.positionalArguments())
                duduv::esquema::executarArquivo(db, script);
            db.close();
        }
        QSqlDatabase::removeDatabase(u"criacao"_s);
    } catch (const duduv::Erro& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }
    return 0;
}
