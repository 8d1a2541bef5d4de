// The remittance's package on a large folder: writes synthetic SICAP-like files (a large
// municipality's accounting movements are the bulk), then times the package made from
// them, written whole, and read back and checked, and the comparison of two such runs
// whose movements differ in one record in a hundred, with the package's size and the
// process's peak memory after each step.
//   bench_pacote [megabytes=100]
#include "db/gravacao.h"
#include "engine/comparacao.h"
#include "engine/pacote.h"
#include "generators/cronograma.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// Elapsed nanoseconds over 10⁹: seconds as a double.
double segundos(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// The process's peak resident memory so far, in MB. It never goes down, so each print shows the
// highest value up to that step.
long picoMb() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}

// A file of records shaped like the accounting movements: one element per line, CR LF.
// `variacao`: every hundredth record's amount changes with it.
ArquivoDoManifesto escrever(const QString& pasta, const QString& nome, qint64 bytes, int variacao = 0) {
    // Records are written until the file reaches `bytes`, so the file ends up to one record plus
    // the closing tag beyond it. Every chunk goes to both the file and the SHA-256, so the hash in
    // the manifest entry is the hash of the file's bytes.
    QFile f(QDir(pasta).filePath(nome));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("não foi possível escrever %s", qPrintable(f.fileName()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    auto gravar = [&](const QByteArray& b) {
        f.write(b);
        hash.addData(b);
    };
    gravar("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<Sicap>\r\n");
    qsizetype registros = 0;
    while (f.size() < bytes) {
        // Record numbers are zero-padded to 13 digits: the first record is "0000000000001". Each
        // element is named after `nome` without ".xml".
        const QByteArray n = QByteArray::number(registros + 1).rightJustified(13, '0');
        gravar("<" + nome.chopped(4).toLatin1() + ">\r\n<numeroRegistro>" + n +
               "</numeroRegistro>\r\n"
               "<numeroLancamento>" +
               QByteArray::number(registros / 3 + 1).rightJustified(13, '0') +
               "</numeroLancamento>\r\n<contaContabil>" + QByteArray::number(111110000 + registros % 3000) +
               "00000000</contaContabil>\r\n<identificador>" + (registros % 2 ? "C" : "D") +
               "</identificador>\r\n<dataLancamento>2023-06-" + QByteArray::number(10 + registros % 20) +
               "</dataLancamento>\r\n<valor>" +
               QByteArray::number((registros * 7919) % 1000000 + (registros % 100 == 0 ? variacao : 0)) +
               "." + QByteArray::number(10 + registros % 90) + "</valor>\r\n<historico>PAGAMENTO DA NOTA " +
               QByteArray::number(registros * 31) + " CONFORME PROCESSO</historico>\r\n</" +
               nome.chopped(4).toLatin1() + ">\r\n");
        ++registros;
    }
    gravar("</Sicap>\r\n");
    f.close();
    // The size comes from the file on disk after closing, alongside the number of records written.
    return {nome, u"03º Bimestre"_s, registros, QFileInfo(f).size(), hash.result().toHex(), 1};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    QTemporaryDir dir;
    const QString pasta = dir.filePath(u"BIM032023"_s);
    QDir().mkpath(pasta);

    Manifesto m;
    m.versao = QStringLiteral(DUDUV_VERSAO);
    m.referencia = u"03"_s;
    m.entidade = 1;
    m.exercicio = u"2023"_s;
    m.pasta = u"BIM032023"_s;
    m.inicio = m.fim = QDateTime::currentDateTime();
    // The movements take most of it; a few smaller files beside.
    m.arquivos << escrever(pasta, u"MovimentoContabil.xml"_s, megabytes * 1024 * 1024 * 8 / 10);
    // Movements take 8/10 of the size and each of the four other files 1/20. With 100 MB that is
    // 80 + 4 × 5 = 100 MB.
    for (const QString& nome :
         {u"BalanceteVerificacao.xml"_s, u"Empenho.xml"_s, u"Liquidacao.xml"_s, u"Pagamento.xml"_s})
        m.arquivos << escrever(pasta, nome, megabytes * 1024 * 1024 / 20);
    qint64 total = 0;
    for (const ArquivoDoManifesto& a : m.arquivos)
        total += a.bytes;
    const long picoAntes = picoMb();

    QElapsedTimer t;
    t.start();
    // The whole package is built in memory, so the peak read right after it reflects the package's
    // size.
    const QByteArray pacote = montarPacote(m, pasta);
    const double montar = segundos(t);
    const long picoMontado = picoMb();
    t.restart();
    const QString destino = caminhoDoPacote(pasta);
    // An empty text means the write succeeded; any other text stops the program.
    const QString falha = ArquivoInteiro::gravar(destino, pacote);
    const double gravar = segundos(t);
    if (!falha.isEmpty())
        qFatal("%s", qPrintable(falha));
    t.restart();
    const Pacote lido = lerPacote(destino);
    const double ler = segundos(t);

    std::printf("pasta: %lld arquivos, %.1f MB\n", static_cast<long long>(m.arquivos.size()),
                static_cast<double>(total) / 1048576.0);
    std::printf("pacote: %.1f MB (%.1f%% da pasta)\n", static_cast<double>(pacote.size()) / 1048576.0,
                100.0 * static_cast<double>(pacote.size()) / static_cast<double>(total));
    std::printf("montar (SHA-256 de cada arquivo + zip em memória): %.2f s\n", montar);
    std::printf("gravar inteiro (temporário, fsync, renomear): %.2f s\n", gravar);
    std::printf("ler de volta e conferir (%lld entradas): %.2f s\n",
                static_cast<long long>(lido.arquivos.size()), ler);
    std::printf("memória máxima: %ld MB antes, %ld MB depois de montar, %ld MB depois de ler\n", picoAntes,
                picoMontado, picoMb());

    // A second run whose movements differ, both kept as history entries, compared.
    const QString outra = dir.filePath(u"outra/BIM032023"_s);
    QDir().mkpath(outra);
    // Only the movements are rewritten, with `variacao` 1. Every record whose index is a multiple
    // of 100 gets its amount plus 1: record 0 goes from 0 to 1, and record 100 from 791900 to
    // 791901. The other files are copied unchanged.
    Manifesto m2 = m;
    m2.arquivos[0] = escrever(outra, u"MovimentoContabil.xml"_s, megabytes * 1024 * 1024 * 8 / 10, 1);
    for (qsizetype i = 1; i < m.arquivos.size(); ++i)
        QFile::copy(QDir(pasta).filePath(m.arquivos[i].arquivo), QDir(outra).filePath(m.arquivos[i].arquivo));
    ExecucaoRegistrada a, b;
    a.nome = u"a"_s;
    b.nome = u"b"_s;
    a.pasta = dir.filePath(u"historico/a"_s);
    b.pasta = dir.filePath(u"historico/b"_s);
    QDir().mkpath(a.pasta);
    QDir().mkpath(b.pasta);
    // Entry "a" holds the first run's package as written; entry "b" a package built from the
    // changed folder.
    QFile::copy(destino, a.caminhoPacote());
    ArquivoInteiro::gravar(b.caminhoPacote(), montarPacote(m2, outra));
    const long picoAntesDeComparar = picoMb();
    t.restart();
    // `alterados` of the first file, the movements, counts the records that differ, about one in a
    // hundred of the movement records.
    const Comparacao c = comparar(a, b, geradores::cronograma());
    const double compararSegundos = segundos(t);
    std::printf("comparar duas gerações (%lld registros alterados nas movimentações): %.2f s; memória máxima "
                "%ld MB antes, %ld MB depois\n",
                static_cast<long long>(c.arquivos[0].alterados.size()), compararSegundos, picoAntesDeComparar,
                picoMb());
    return 0;
}
