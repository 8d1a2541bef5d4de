/*
 * Builds a database from scratch. criarBanco creates the file through the Firebird client API.
 * dividirScript splits script text into statements, respecting comments, quoted text and SET TERM.
 * executarScript runs those statements on an open Qt connection and commits definitions apart from
 * data changes. executarArquivo reads a file as UTF-8 and passes it to executarScript under the
 * file's name. scriptsDoEsquema lists a folder's .sql files in name order, for the caller to run
 * one after another.
 */
#include "criador.h"

#include "db/erros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <ibase.h>

using namespace Qt::StringLiterals;

namespace duduv::esquema {
namespace {

QString textoStatus(const ISC_STATUS* status) {
    QString texto;
    char buffer[1024];
    const ISC_STATUS* p = status;
    // fb_interpret advances p one message at a time and returns 0 when none remain; the messages
    // are joined with newlines.
    while (fb_interpret(buffer, sizeof buffer, &p) > 0) {
        if (!texto.isEmpty())
            texto += u'\n';
        texto += QString::fromLocal8Bit(buffer);
    }
    return texto;
}

void acrescentarDpb(std::string& dpb, char item, const QByteArray& valor) {
    // A DPB item is a tag byte, a one-byte length, then the value, so a value must be at most 255
    // bytes.
    dpb.push_back(item);
    dpb.push_back(static_cast<char>(valor.size()));
    dpb.append(valor.constData(), static_cast<size_t>(valor.size()));
}

bool ehDefinicao(const QString& comando) {
    // The match needs a leading keyword followed by a word boundary: "create table x" matches,
    // "CREATED" and "INSERT" do not. SET GENERATOR counts as a definition.
    static const QRegularExpression definicao(
        u"^\\s*(CREATE|ALTER|DROP|RECREATE|DECLARE|GRANT|REVOKE|COMMENT|SET\\s+GENERATOR)\\b"_s,
        QRegularExpression::CaseInsensitiveOption);
    return definicao.match(comando).hasMatch();
}

bool ehCommit(const QString& comando) {
    // Matches only when the whole statement is COMMIT or COMMIT WORK.
    static const QRegularExpression commit(u"^\\s*COMMIT(\\s+WORK)?\\s*$"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    return commit.match(comando).hasMatch();
}

} // namespace

void criarBanco(const QString& banco, const QString& usuario, const QString& senha) {
    ISC_STATUS_ARRAY status{};
    // Zero handles let CREATE DATABASE, run with dialect 3, attach the new file to db.
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    QString comando =
        u"CREATE DATABASE '%1' USER '%2' PASSWORD '%3' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252"_s;
    // Single quotes are doubled for the SQL literal, so a'b becomes a''b.
    auto aspas = [](QString s) { return s.replace(u'\'', u"''"_s); };
    comando = comando.arg(aspas(banco), aspas(usuario), aspas(senha));
    const QByteArray sql = comando.toUtf8();
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 3, nullptr))
        throw Erro(u"Não foi possível criar o banco de dados %1: %2"_s.arg(banco, textoStatus(status)));
    isc_detach_database(status, &db);

    // Asynchronous writes: these databases are rebuilt at will, so durability buys nothing.
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    acrescentarDpb(dpb, isc_dpb_user_name, usuario.toUtf8());
    acrescentarDpb(dpb, isc_dpb_password, senha.toUtf8());
    // isc_dpb_force_write with a one-byte value of 0 turns forced writes off. The attachment
    // exists only to apply this, so it is detached at once.
    dpb.push_back(static_cast<char>(isc_dpb_force_write));
    dpb.push_back(1);
    dpb.push_back(0);
    const QByteArray caminho = banco.toUtf8();
    if (isc_attach_database(status, 0, caminho.constData(), &db, static_cast<short>(dpb.size()), dpb.data()))
        throw Erro(u"Não foi possível abrir o banco de dados %1: %2"_s.arg(banco, textoStatus(status)));
    isc_detach_database(status, &db);
}

QStringList dividirScript(const QString& script) {
    QStringList comandos;
    QString terminador = u";"_s;
    QString atual;
    static const QRegularExpression setTerm(u"^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    qsizetype i = 0;
    const qsizetype n = script.size();
    // Each finished statement is trimmed and empty ones are dropped. A SET TERM statement changes
    // the terminator and is not stored.
    auto fechar = [&]() {
        const QString c = atual.trimmed();
        atual.clear();
        if (c.isEmpty())
            return;
        const auto m = setTerm.match(c);
        if (m.hasMatch()) {
            QString novo = m.captured(1);
            // When the captured terminator is longer than the one in force and ends with it, that
            // suffix is cut off.
            if (novo.endsWith(terminador) && novo.size() > terminador.size())
                novo.chop(terminador.size());
            terminador = novo;
            return;
        }
        comandos.append(c);
    };
    while (i < n) {
        const QChar c = script[i];
        // A line comment is skipped up to the newline; the newline itself is then added to the
        // statement as ordinary text.
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            while (i < n && script[i] != u'\n')
                ++i;
            continue;
        }
        // A block comment becomes one space, so the words on either side stay apart. An unclosed
        // comment consumes the rest of the script.
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype fim = script.indexOf(u"*/"_s, i + 2);
            i = fim < 0 ? n : fim + 2;
            atual += u' ';
            continue;
        }
        // Quoted text is copied whole, and a doubled quote does not end it, so in 'a;''b' the ';'
        // does not split the statement. An unclosed quote copies the text to the end of the
        // script.
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            atual += script.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        // The terminator is compared at each position, so terminators longer than one character
        // work.
        if (script.mid(i, terminador.size()) == terminador) {
            fechar();
            i += terminador.size();
            continue;
        }
        // SET TERM ends at its own terminator, which is the one in force before it.
        atual += c;
        ++i;
    }
    // The last statement is kept even without a trailing terminator.
    fechar();
    return comandos;
}

void executarScript(QSqlDatabase& banco, const QString& script, const QString& origem) {
    bool emTransacao = false;
    auto confirmar = [&]() {
        if (emTransacao && !banco.commit())
            throw Erro(u"%1: COMMIT recusado: %2"_s.arg(origem, banco.lastError().text()));
        emTransacao = false;
    };
    for (const QString& comando : dividirScript(script)) {
        if (ehCommit(comando)) {
            confirmar();
            continue;
        }
        // Pending data changes are committed before a definition. The definition itself runs with
        // no transaction opened here.
        if (ehDefinicao(comando)) {
            confirmar();
        } else if (!emTransacao) {
            if (!banco.transaction())
                throw Erro(u"%1: %2"_s.arg(origem, banco.lastError().text()));
            emTransacao = true;
        }
        QSqlQuery query(banco);
        if (!query.exec(comando)) {
            const QString erro = query.lastError().text();
            // The query is finished before the rollback. The error message carries at most the
            // first 500 characters of the statement.
            query.finish();
            if (emTransacao)
                banco.rollback();
            throw Erro(u"%1: comando recusado: %2\n%3"_s.arg(origem, erro, comando.left(500)));
        }
    }
    // Commits any data changes left at the end of the script.
    confirmar();
}

void executarArquivo(QSqlDatabase& banco, const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Erro(u"Não foi possível ler %1: %2"_s.arg(caminho, arquivo.errorString()));
    executarScript(banco, QString::fromUtf8(arquivo.readAll()), QFileInfo(caminho).fileName());
}

QStringList scriptsDoEsquema(const QString& pasta) {
    QStringList arquivos;
    const QDir dir(pasta);
    // The order is by name, not by number: "10_a.sql" comes before "2_b.sql".
    for (const QString& nome : dir.entryList({u"*.sql"_s}, QDir::Files, QDir::Name))
        arquivos.append(dir.filePath(nome));
    return arquivos;
}

} // namespace duduv::esquema
