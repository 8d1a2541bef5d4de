#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Building an accounting database from the SQL scripts of this folder: what the tests and
// the demo installation use. The program itself never creates a database.
namespace duduv::esquema {

// Creates an empty database file (dialect 3, WIN1252, page size 8192, asynchronous
// writes) owned by `usuario`. `banco` is a local file or "servidor:caminho". Raises Erro.
void criarBanco(const QString& banco, const QString& usuario, const QString& senha);

// Statements of a script, split at the terminator (";" unless SET TERM changes it), with
// comments and quoted texts respected. SET TERM lines themselves are dropped.
QStringList dividirScript(const QString& script);

// Runs every statement of the script on the open connection. Definitions are committed one
// by one (so later statements see them), data changes run in one transaction that a COMMIT
// statement or the end of the script commits. Raises Erro naming the script and statement.
void executarScript(QSqlDatabase& banco, const QString& script, const QString& origem);
void executarArquivo(QSqlDatabase& banco, const QString& caminho);

// The schema's scripts, in order, from the given folder (its *.sql files, by name).
QStringList scriptsDoEsquema(const QString& pasta);

} // namespace duduv::esquema
