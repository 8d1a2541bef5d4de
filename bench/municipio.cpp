/*
 * Builds a complete benchmark installation on disk and returns its three paths. It first empties
 * the root folder, creates the program, data, TABDEF and remittance folders, writes VORN.INI and
 * copies two demo XML files. It then creates the Firebird database and runs the schema scripts
 * followed by the demo scripts. With the IX_ secondary indexes switched off, it loads the
 * synthetic chart and journal, the revenues and the expenses. Finally it turns the indexes back
 * on, drops the helper tables and recomputes statistics for every user index. `escala` turns one
 * factor into the row counts that drive these loads.
 */
#include "municipio.h"

#include "db/erros.h"
#include "despesa_sintetica.h"
#include "diario_sintetico.h"
#include "receita_sintetica.h"
#include "schema/criador.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace duduv::bench {
namespace {

const QString kAno = u"2023"_s; // the demo's exercise
const QString kUsuario = u"ZSYEAQE0"_s;
const QString kSenha = u"kwdr"_s;
// Keys of the synthetic rows start above every key of the demo.
constexpr int kBase = 100000;
constexpr qint64 kPrimeiraLinha = 1000000;

QString pastaEsquema() {
    return QStringLiteral(DUDUV_PASTA_ESQUEMA);
}

// QFile::copy does not overwrite an existing file, so the target is removed first; a failed copy
// raises Erro.
void copiar(const QString& de, const QString& para) {
    QFile::remove(para);
    if (!QFile::copy(de, para))
        throw Erro(u"Não foi possível copiar "_s + de + u" para "_s + para);
}

// Firebird returns CHAR columns, such as the system table's index names, padded with blanks, so
// each value is trimmed before it goes into the set. Duplicate values collapse into one entry.
QSet<QString> valores(QSqlDatabase& banco, const QString& comando) {
    QSet<QString> r;
    QSqlQuery q(banco);
    q.setForwardOnly(true);
    if (!q.exec(comando))
        throw Erro(q.lastError().text());
    while (q.next())
        r.insert(q.value(0).toString().trimmed());
    return r;
}

// A statement of PSQL as a script runs it.
QString bloco(const QString& psql) {
    // SET TERM makes "^" the script terminator, so the semicolons inside an EXECUTE BLOCK do not
    // end the statement early. The second SET TERM restores ";" for whatever follows.
    return u"SET TERM ^ ;\n"_s + psql + u"^\nSET TERM ; ^\n"_s;
}

// Raises Erro when the query fails or returns no row. A NULL in the first column, as MIN gives
// over an empty table, reads as 0.
qint64 numero(QSqlDatabase& banco, const QString& comando) {
    QSqlQuery q(banco);
    if (!q.exec(comando) || !q.next())
        throw Erro(q.lastError().text());
    return q.value(0).toLongLong();
}

} // namespace

Escala escala(double fator) {
    // Rounds the scale-1 count times the factor and never goes below the floor. Example: factor
    // 0.001 gives 1000 journal lines, which is raised to 2000, and 3 accounts, which is raised to
    // 60.
    auto n = [&](double em1, int minimo) { return std::max(minimo, static_cast<int>(std::lround(em1 * fator))); };
    Escala e;
    e.fator = fator;
    e.linhasDiario = n(1000000, 2000);
    e.contas = n(3000, 60);
    e.contasReceita = n(3000, 60);
    e.receitas = n(100000, 200);
    e.fichas = n(3000, 20);
    e.empenhos = n(50000, 100);
    return e;
}

QStringList indicesSecundarios(QSqlDatabase& banco) {
    const QSet<QString> s = valores(banco, u"SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$INDEX_NAME STARTING "
                                            u"WITH 'IX_' AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s);
    // A QSet has no order, so the names are sorted to give a stable list.
    QStringList r(s.begin(), s.end());
    r.sort();
    return r;
}

// Builds one ALTER INDEX per name and runs them as a single script; an empty list runs an empty
// script.
void alternarIndices(QSqlDatabase& banco, const QStringList& indices, const QString& estado) {
    QString sql;
    for (const QString& i : indices)
        sql += u"ALTER INDEX "_s + i + u" "_s + estado + u";\n"_s;
    esquema::executarScript(banco, sql, u"índices"_s);
}

Municipio montarMunicipio(const QString& raiz, const Escala& e, const std::function<void(const QString&)>& relatar) {
    auto relato = [&](const QString& t) {
        if (relatar)
            relatar(t);
    };
    QDir pasta(raiz);
    if (pasta.exists() && !pasta.removeRecursively())
        throw Erro(u"Não foi possível esvaziar "_s + raiz);
    // The path ends in "/" so the plain concatenations below form subpaths. The INI's %2 relies on
    // this as well.
    const QString base = QDir(raiz).absolutePath() + u'/';
    Municipio m{base + u"programa/"_s, base + u"VORN_8/ARQ"_s + kAno + u"/VORN"_s + kAno + u".FDB"_s,
                base + u"remessas/"_s};
    const QString dados = base + u"VORN_8/ARQ"_s + kAno + u'/';
    const QString tabdef = base + u"VORN_8/TABDEF/"_s;
    for (const QString& p : {m.programa, dados, tabdef, m.remessas})
        if (!QDir().mkpath(p))
            throw Erro(u"Não foi possível criar "_s + p);
    QFile ini(m.programa + u"VORN.INI"_s);
    if (!ini.open(QIODevice::WriteOnly))
        throw Erro(ini.errorString());
    ini.write((u"[VORN]\r\nAno=%1\r\nServidor=\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=%2VORN_8/\r\n"
               u"Diretorio_Servidor=%2VORN_8/\r\nTERMINAL_SERVICES=N\r\n"_s)
                  .arg(kAno, base)
                  .toUtf8());
    ini.close();
    copiar(pastaEsquema() + u"/demo/tabdef/ZENTA_RECEITAS_2013.XML"_s, tabdef + u"ZENTA_RECEITAS_2013.XML"_s);
    copiar(pastaEsquema() + u"/demo/dados/LDOMETAS.XML"_s, dados + u"LDOMETAS.XML"_s);

    QElapsedTimer t;
    t.start();
    esquema::criarBanco(m.banco, kUsuario, kSenha);
    // A unique connection name keeps repeated builds from clashing with each other or with
    // connections opened elsewhere.
    const QString nome = u"municipio-"_s + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QIBASE"_s, nome);
        db.setDatabaseName(m.banco);
        db.setUserName(kUsuario);
        db.setPassword(kSenha);
        db.setConnectOptions(u"ISC_DPB_LC_CTYPE=UTF8"_s);
        if (!db.open())
            throw Erro(u"Banco sintético inacessível: "_s + db.lastError().text());
        // The schema's own scripts run before the demo's, because the demo data needs the tables
        // they create.
        for (const QString& s : esquema::scriptsDoEsquema(pastaEsquema()) + esquema::scriptsDoEsquema(pastaEsquema() + u"/demo"_s))
            esquema::executarArquivo(db, s);
        relato(u"esquema e dados da demonstração: %1 s"_s.arg(segundos(t), 0, 'f', 1));

        // The indexes are read after the demo load so the list includes every IX_ index. Switching
        // them off spares the bulk inserts below from updating them row by row.
        const QStringList indices = indicesSecundarios(db);
        alternarIndices(db, indices, u"INACTIVE"_s);

        t.restart();
        int analiticas = 0;
        // Chart codes already in CONPLA_TCE are passed in so they are not inserted again.
        // `analiticas` is filled with the count of analytic accounts that is reported below.
        esquema::executarScript(
            db, planoSql(plano(e.contas), valores(db, u"SELECT BALCO FROM CONPLA_TCE"_s), &analiticas) + u"COMMIT;"_s,
            u"plano"_s);
        esquema::executarScript(db, bloco(diario(e.linhasDiario, kPrimeiraLinha)) + u"COMMIT;"_s, u"diário"_s);
        relato(u"diário: %1 linhas em %2 contas analíticas, %3 s"_s.arg(e.linhasDiario)
                   .arg(analiticas)
                   .arg(segundos(t), 0, 'f', 1));

        t.restart();
        int fichasReceita = 0;
        // Sheets are numbered from kBase + 1 and existing RECTAB codes are skipped.
        // `fichasReceita` receives the number of sheets written, which then bounds the random
        // sheet index in the collection block.
        esquema::executarScript(db,
                                receita::esquema(receita::plano(e.contasReceita), &fichasReceita,
                                                 {kBase, valores(db, u"SELECT CODRE FROM RECTAB"_s)}),
                                u"receitas"_s);
        esquema::executarScript(db, bloco(receita::arrecadacao(e.receitas, fichasReceita, kAno.toInt(), kBase)) + u"COMMIT;"_s,
                                u"arrecadação"_s);
        relato(u"receitas: %1 lançamentos em %2 fichas, %3 s"_s.arg(e.receitas)
                   .arg(fichasReceita)
                   .arg(segundos(t), 0, 'f', 1));

        t.restart();
        // The lowest existing supplier code becomes the creditor of every synthetic commitment.
        const qint64 credor = numero(db, u"SELECT MIN(CODIF) FROM DESFOR"_s);
        // A commitment on another resource link than its sheet's stops the run: every
        // synthetic one takes its sheet's.
        esquema::executarScript(
            db,
            bloco(execucao(e.fichas, e.empenhos, kBase, QString::number(credor))) +
                u"UPDATE DESPES D SET D.VINCODIGO = (SELECT F.VINCODIGO FROM DESDIS F WHERE F.FICHA = D.FICHA) "
                u"WHERE D.PKEMP > %1;\nCOMMIT;"_s.arg(kBase),
            u"despesa"_s);
        relato(u"despesa: %1 fichas, %2 empenhos, %3 s"_s.arg(e.fichas).arg(e.empenhos).arg(segundos(t), 0, 'f', 1));

        t.restart();
        // Reactivating the indexes rebuilds them all at once, after the whole load. The two
        // dropped tables are the generators' helper tables.
        alternarIndices(db, indices, u"ACTIVE"_s);
        esquema::executarScript(db, u"DROP TABLE BENCH_CONTA;\nDROP TABLE BENCH_FICHA;\n"_s, u"limpeza"_s);
        QString estatisticas;
        // Statistics are recomputed for every user index, not just the IX_ ones, because the load
        // changed the selectivity of all of them.
        for (const QString& i : valores(db, u"SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, "
                                             u"0) = 0"_s))
            estatisticas += u"SET STATISTICS INDEX "_s + i + u";\n"_s;
        esquema::executarScript(db, estatisticas, u"estatísticas"_s);
        relato(u"índices: %1 s"_s.arg(segundos(t), 0, 'f', 1));
        // The connection object goes out of scope at the closing brace, before removeDatabase is
        // called; Qt warns when a connection is removed while still in use.
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return m;
}

} // namespace duduv::bench
