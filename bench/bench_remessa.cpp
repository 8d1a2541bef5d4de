// The whole remittance on a synthetic municipality: duduv-gerar runs references "06" and "07"
// of the city hall as a person runs it, each file's seconds and records from its JSON, the
// total and the process's peak resident memory; then the same run inside this program lists
// every statement the generators send (the statements themselves, not copies), and each is
// run again alone, fetched whole with nothing done to the rows: Firebird's own time per file
// and the ratio of the run to it. Beside them, one full read of each table the run touches.
//   bench_remessa [escala=0.1] [--pasta PASTA] [--sem-indices] [--refazer]
// The municipality is built under PASTA (by default bench/municipio-<escala> in the build
// folder) and kept for the next run of the same scale; --refazer builds it again.
// --sem-indices switches the schema's secondary indexes off for the runs (and back on).
#include "db/conexao.h"
#include "db/consulta.h"
#include "db/erros.h"
#include "engine/gerador.h"
#include "engine/interlocutor.h"
#include "engine/pedido.h"
#include "engine/tacp.h"
#include "generators/cronograma.h"
#include "municipio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// Nanoseconds turned into seconds, so even very short statements get a nonzero time.
double segundos(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// One child run: its exit code (-1 when it did not exit normally), wall seconds, the peak resident
// memory from wait4's rusage (ru_maxrss, in KiB), and the bytes it wrote to standard output.
struct Filho {
    int codigo = -1;
    double segundos = 0;
    long picoKiB = 0;
    QByteArray saida;
};

// duduv-gerar as a child process, its standard output kept; its rusage gives the peak.
Filho gerar(const QString& programa, const QStringList& argumentos, const QString& arquivoSaida) {
    // The strings stay in `args` so the char pointers in argv remain valid until execv; argv[0] is
    // the program path, and the null pointer at the end is required by execv.
    std::vector<QByteArray> args{QFile::encodeName(programa)};
    for (const QString& a : argumentos)
        args.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The timer starts before fork, so the seconds include process start-up as well as the
    // generation itself.
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    // In the child, standard output goes to the output file (truncated first) and standard error
    // is discarded; if execv fails, the child exits with 127, and the parent sees 127 as the exit
    // code.
    if (pid == 0) {
        const int fd = ::open(QFile::encodeName(arquivoSaida).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int nulo = ::open("/dev/null", O_WRONLY);
        dup2(fd, 1);
        dup2(nulo, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Filho f;
    int status = 0;
    rusage uso{};
    // wait4 both reaps the child and fills in its resource usage, so the peak memory is the
    // child's own and not this program's.
    wait4(pid, &status, 0, &uso);
    f.segundos = segundos(t);
    f.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    f.picoKiB = uso.ru_maxrss;
    // The output is read back from the file; if the file cannot be opened, the output stays empty,
    // and the later JSON parse then gives an empty object.
    QFile s(arquivoSaida);
    if (s.open(QIODevice::ReadOnly))
        f.saida = s.readAll();
    return f;
}

// A statement run alone: every row fetched, none read.
double sozinho(QSqlDatabase& banco, const QString& comando, qint64* linhas) {
    QElapsedTimer t;
    t.start();
    QSqlQuery q(banco);
    // Forward-only, because the rows are only counted and never scrolled back or read.
    q.setForwardOnly(true);
    qint64 n = 0;
    // On failure the error is printed and the row count stays 0, but the elapsed time is still
    // returned.
    if (q.exec(comando))
        while (q.next())
            ++n;
    else
        std::printf("  erro: %s\n", qPrintable(q.lastError().text()));
    *linhas = n;
    return segundos(t);
}

// Totals per file: the number of statements, their summed solo seconds, their summed rows, and the
// largest single result.
struct Comandos {
    int quantos = 0;
    double segundos = 0;
    qint64 linhas = 0;
    qint64 maiorResultado = 0; // rows of its largest statement
};

// The run inside this program, every statement listed by the file it was sent for ("" before
// the first file: the checks of the run); then each timed alone.
std::map<QString, Comandos> firebirdSozinho(const QString& programa, const QString& referencia) {
    // (file, statement) pairs in the order they were sent.
    std::vector<std::pair<QString, QString>> lista;
    {
        // The block ends this connection and the generator before the reruns, so the reruns go
        // through a fresh connection.
        TDM dm{Instalacao(programa)};
        if (!dm.conectar().conectado)
            throw Erro(u"sem conexão"_s);
        TACP acp;
        InterlocutorGravador pessoa;
        TdmGerador g(dm, acp, pessoa);
        g.definirCronograma(geradores::cronograma());
        QTemporaryDir saida;
        // Each statement is tagged with g.ctx.Arquivo as it stands at the moment the statement is
        // sent; this is how statements are attributed to files. The observer is cleared right
        // after Gerar, so the reruns below are not recorded.
        Consulta::observar([&](const QString& c) { lista.emplace_back(g.ctx.Arquivo, c); });
        // The files are written to a temporary directory that is removed when the block ends; only
        // the list of statements is kept.
        const TdmGerador::Desfecho d = g.Gerar(PedidoGeracao{referencia, 1, saida.path()});
        Consulta::observar({});
        // If the run did not end as Gerado, the messages are printed and Erro is thrown, so a
        // partial list is never timed.
        if (d != TdmGerador::Desfecho::Gerado) {
            for (const Mensagem& msg : pessoa.mensagens)
                std::printf("  mensagem da lista: %s\n", qPrintable(msg.texto));
            throw Erro(u"a remessa da lista de comandos não foi gerada"_s);
        }
        dm.desconectar();
    }
    std::map<QString, Comandos> r;
    TDM dm{Instalacao(programa)};
    if (!dm.conectar().conectado)
        throw Erro(u"sem conexão"_s);
    QSqlDatabase banco = dm.Conexao();
    // The statements are rerun in recorded order, and r[arquivo] creates a file's entry on first
    // use. Example: two statements of one file returning 10 and 300 rows give linhas 310,
    // maiorResultado 300 and quantos 2.
    for (const auto& [arquivo, comando] : lista) {
        Comandos& c = r[arquivo];
        qint64 n = 0;
        c.segundos += sozinho(banco, comando, &n);
        c.linhas += n;
        c.maiorResultado = std::max(c.maiorResultado, n);
        ++c.quantos;
    }
    dm.desconectar();
    return r;
}

// The physical floor: each table the run reads, read once whole and grouped as the one-pass
// files read it (the journal by entity and account, the collections by sheet and month...).
double leituraDasTabelas(const QString& programa) {
    // Pairs of table name and read; the name is used for the untimed row count and for the label.
    static const char16_t* leituras[][2] = {
        {u"CONDIA_TCE", u"SELECT UG, BALCO, SUM(DEBIT), SUM(CREDI) FROM CONDIA_TCE GROUP BY 1, 2"},
        {u"CONPLA_TCE", u"SELECT COUNT(*) FROM CONPLA_TCE"},
        {u"CONPLA_TCE_MES", u"SELECT COUNT(*) FROM CONPLA_TCE_MES"},
        {u"RECEIT", u"SELECT FICHA, EXTRACT(MONTH FROM DTLAN), SUM(VAREC) FROM RECEIT GROUP BY 1, 2"},
        {u"RECDIS", u"SELECT COUNT(*) FROM RECDIS"},
        {u"RECORC", u"SELECT COUNT(*) FROM RECORC"},
        {u"RECALP", u"SELECT FICHA, SUM(VALOR) FROM RECALP GROUP BY 1"},
        {u"RECTAB", u"SELECT COUNT(*) FROM RECTAB"},
        {u"DESPES", u"SELECT FICHA, SUM(VADEM) FROM DESPES GROUP BY 1"},
        {u"DESDIS", u"SELECT COUNT(*) FROM DESDIS"},
        {u"DESALD", u"SELECT FICHA, SUM(VALOR) FROM DESALD GROUP BY 1"},
        {u"DESSUB", u"SELECT PKEMP, SUM(VADEM) FROM DESSUB GROUP BY 1"},
        {u"RATEIO_PAGAMENTO", u"SELECT PKEMP, SUM(VALOR) FROM RATEIO_PAGAMENTO GROUP BY 1"},
        {u"ORDPAG", u"SELECT COUNT(*) FROM ORDPAG"},
        {u"DESFOR", u"SELECT COUNT(*) FROM DESFOR"}};
    TDM dm{Instalacao(programa)};
    if (!dm.conectar().conectado)
        throw Erro(u"sem conexão"_s);
    QSqlDatabase banco = dm.Conexao();
    double total = 0;
    std::printf("\numa leitura agrupada de cada tabela que a remessa lê (o piso físico):");
    for (const auto& [tabela, comando] : leituras) {
        QSqlQuery q(banco);
        // The plain row count is not timed; it only shows the table's size beside the number of
        // groups.
        q.exec(u"SELECT COUNT(*) FROM "_s + QString::fromUtf16(tabela));
        q.next();
        const qint64 linhas = q.value(0).toLongLong();
        qint64 grupos = 0;
        // Only the grouped read is timed and added to the total, which becomes the floor.
        const double s = sozinho(banco, QString::fromUtf16(comando), &grupos);
        std::printf("\n  %-18s %9lld linhas %8lld grupos %6.2f s", qPrintable(QString::fromUtf16(tabela)),
                    static_cast<long long>(linhas), static_cast<long long>(grupos), s);
        total += s;
    }
    std::printf("\n  soma: %.2f s\n", total);
    dm.desconectar();
    return total;
}

// One reference: first the child process, then the in-process listing and the reruns, then a row
// per file taken from the child's JSON.
void remessa(const QString& gerador, const bench::Municipio& m, const QString& referencia, double piso) {
    std::printf("\n== referência %s, entidade 1\n", qPrintable(referencia));
    const Filho f = gerar(gerador,
                          {u"--programa"_s, m.programa, u"--referencia"_s, referencia, u"--entidade"_s, u"1"_s,
                           u"--saida"_s, m.remessas, u"--json"_s},
                          m.remessas + u"remessa_"_s + referencia + u".json"_s);
    // The JSON gives desfecho, mensagens and arquivos, and each file gives ARQUIVO, REGISTROS,
    // bytes and segundos.
    const QJsonObject r = QJsonDocument::fromJson(f.saida).object();
    std::printf("duduv-gerar: código %d, %s, %.2f s, memória máxima %.0f MiB\n", f.codigo,
                qPrintable(r[u"desfecho"_s].toString()), f.segundos, static_cast<double>(f.picoKiB) / 1024.0);
    for (const QJsonValue& msg : r[u"mensagens"_s].toArray())
        std::printf("  mensagem: %s\n", qPrintable(msg[u"texto"_s].toString().section(u'\r', 0, 0)));

    std::map<QString, Comandos> fb = firebirdSozinho(m.programa, referencia);
    std::printf("%-38s %9s %10s %9s %6s %9s %9s %7s\n", "arquivo", "registros", "bytes", "programa", "cmds",
                "firebird", "maior", "razão");
    // The key QString() holds the statements sent before any file was set; operator[] inserts an
    // empty entry when there were none, so all zeros are printed.
    const Comandos verificacoes = fb[QString()];
    std::printf("%-38s %9s %10s %9s %6d %9.2f %9lld %7s\n", "(verificações da remessa)", "", "", "",
                verificacoes.quantos, verificacoes.segundos, static_cast<long long>(verificacoes.maiorResultado), "");
    // The Firebird total starts with the checks' time, so the overall ratio compares the file
    // times with a Firebird time that includes the checks.
    double programa = 0, firebird = verificacoes.segundos;
    qint64 maiorArquivo = 0;
    for (const QJsonValue& a : r[u"arquivos"_s].toArray()) {
        const QString nome = a[u"ARQUIVO"_s].toString();
        const double s = a[u"segundos"_s].toDouble();
        // A file with no recorded statement gets an empty Comandos: 0 statements, 0 s and ratio
        // "-".
        const Comandos c = fb[nome];
        programa += s;
        firebird += c.segundos;
        // JSON numbers are doubles, so bytes is read as a double and truncated to an integer.
        maiorArquivo = std::max(maiorArquivo, static_cast<qint64>(a[u"bytes"_s].toDouble()));
        std::printf("%-38s %9d %10lld %9.2f %6d %9.2f %9lld %7s\n", qPrintable(nome), a[u"REGISTROS"_s].toInt(),
                    static_cast<long long>(a[u"bytes"_s].toDouble()), s, c.quantos, c.segundos,
                    static_cast<long long>(c.maiorResultado),
                    c.segundos > 0.0005 ? qPrintable(QString::number(s / c.segundos, 'f', 2)) : "-");
    }
    std::printf("total dos arquivos: programa %.2f s, firebird sozinho %.2f s (com as verificações), razão %.2f\n",
                programa, firebird, firebird > 0 ? programa / firebird : 0.0);
    // The whole process time over the floor: for example, 12 s against a floor of 4 s prints 3.0.
    // A floor of zero prints 0.
    std::printf("processo inteiro: %.2f s = %.1f vezes a leitura das tabelas (%.2f s); maior arquivo %.1f MiB; "
                "memória máxima %.0f MiB\n",
                f.segundos, piso > 0 ? f.segundos / piso : 0.0, piso, static_cast<double>(maiorArquivo) / 1048576.0,
                static_cast<double>(f.picoKiB) / 1024.0);
}

// A named QIBASE connection straight to the database file, using fixed credentials and UTF-8 as
// the connection character set. It throws Erro with the driver's text if the open fails.
QSqlDatabase abrirDireto(const bench::Municipio& m, const QString& nome) {
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QIBASE"_s, nome);
    db.setDatabaseName(m.banco);
    db.setUserName(u"ZSYEAQE0"_s);
    db.setPassword(u"kwdr"_s);
    db.setConnectOptions(u"ISC_DPB_LC_CTYPE=UTF8"_s);
    if (!db.open())
        throw Erro(db.lastError().text());
    return db;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    double fator = 0.1;
    QString pasta;
    bool semIndices = false, refazer = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--pasta"_s && i + 1 < args.size())
            pasta = args[++i];
        else if (args[i] == u"--sem-indices"_s)
            semIndices = true;
        else if (args[i] == u"--refazer"_s)
            refazer = true;
        else
            fator = args[i].toDouble();
    }
    if (fator <= 0) {
        std::fprintf(stderr, "uso: bench_remessa [escala=0.1] [--pasta PASTA] [--sem-indices] [--refazer]\n");
        return 2;
    }
    // The default folder sits beside the executable; for example, scale 0.1 gives municipio-0.1.
    if (pasta.isEmpty())
        pasta = QCoreApplication::applicationDirPath() + u"/municipio-"_s + QString::number(fator);
    try {
        // These are the paths of an already built municipality; when a build happens,
        // montarMunicipio's result replaces them.
        bench::Municipio m{pasta + u"/programa/"_s, pasta + u"/VORN_8/ARQ2023/VORN2023.FDB"_s, pasta + u"/remessas/"_s};
        const QString marca = pasta + u"/escala.txt"_s;
        QFile f(marca);
        // The municipality is rebuilt on --refazer, when escala.txt cannot be read, or when its
        // content differs from QByteArray::number(fator); for example, a folder built at 0.1 and
        // run at 0.5 is rebuilt. The marker is written only after montarMunicipio returns, so a
        // build that throws is redone on the next run.
        if (refazer || !f.open(QIODevice::ReadOnly) || f.readAll().trimmed() != QByteArray::number(fator)) {
            f.close();
            QElapsedTimer t;
            t.start();
            const bench::Escala e = bench::escala(fator);
            std::printf("montando o município de escala %g em %s\n", fator, qPrintable(pasta));
            m = bench::montarMunicipio(pasta, e,
                                       [](const QString& s) { std::printf("  %s\n", qPrintable(s)); });
            std::printf("  montado em %.1f s, banco de %.0f MiB\n", segundos(t),
                        static_cast<double>(QFileInfo(m.banco).size()) / 1048576.0);
            QFile escrita(marca);
            if (escrita.open(QIODevice::WriteOnly))
                escrita.write(QByteArray::number(fator));
        } else {
            std::printf("município de escala %g já montado em %s\n", fator, qPrintable(pasta));
        }
        // The remittance folder is emptied and recreated each time, so the child's output files
        // come from this run only.
        QDir(m.remessas).removeRecursively();
        QDir().mkpath(m.remessas);

        QStringList indices;
        // The connection name is unique so that addDatabase does not clash with another
        // connection; the same name is reopened later to switch the indexes back on.
        const QString nome = u"indices-"_s + QUuid::createUuid().toString(QUuid::Id128);
        if (semIndices) {
            QSqlDatabase db = abrirDireto(m, nome);
            indices = bench::indicesSecundarios(db);
            // The indexes are switched off before leituraDasTabelas, so the floor is also measured
            // without them.
            bench::alternarIndices(db, indices, u"INACTIVE"_s);
            db.close();
            std::printf("sem os índices secundários do esquema: %s\n", qPrintable(indices.join(u", "_s)));
        }
        const double piso = leituraDasTabelas(m.programa);
        const QString gerador = QStringLiteral(DUDUV_GERAR);
        // Any exception from the runs switches the indexes back on before it is rethrown; the
        // block after this one does the same when the runs succeed.
        try {
            for (const QString& r : {u"06"_s, u"07"_s})
                remessa(gerador, m, r, piso);
        } catch (...) {
            if (semIndices) {
                // The connection registered by abrirDireto was closed after the switch, so it has
                // to be opened again here.
                QSqlDatabase db = QSqlDatabase::database(nome);
                db.open();
                bench::alternarIndices(db, indices, u"ACTIVE"_s);
            }
            throw;
        }
        if (semIndices) {
            QSqlDatabase db = QSqlDatabase::database(nome);
            if (!db.open())
                throw Erro(db.lastError().text());
            bench::alternarIndices(db, indices, u"ACTIVE"_s);
            db.close();
            std::printf("\níndices secundários reativados\n");
        }
        QSqlDatabase::removeDatabase(nome);
    } catch (const Erro& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        return 1;
    }
    return 0;
}
