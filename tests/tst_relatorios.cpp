/*
 * Tests the PDF reports built by the engine: the error log grouped by file and by kind of error,
 * and the pre-check inconsistency reports. Each test fills an in-memory Cds (abrir, then
 * acrescentar, definir and gravar per row), builds a report from it, saves it as PDF into a
 * temporary folder and reads it back through pdftotext as one string per page. Checks then compare
 * blank-free, space-collapsed lines: the report's header lines first, "Página N de M" last, and
 * the headers and entries between them in order. init skips each test when pdftotext is not on the
 * path.
 */
#include "engine/cds.h"
#include "engine/gerador.h"
#include "engine/relatorios.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

// Expected as the first line of every log page.
const QString kTitulo = u"Log de Erros da Geração de Arquivos do TCE/TO"_s;

// Each inner list needs at least four strings, in the order file, kind, problem, correction. Rows
// are appended in the order given, which is the log order the report must keep.
Cds conjuntoLog(const QList<QStringList>& entradas) {
    Cds cds(u"CdsLog"_s, TdmGerador::layoutLog());
    cds.abrir();
    for (const QStringList& e : entradas) {
        cds.acrescentar();
        cds.definir(u"ARQUIVO", e[0]);
        cds.definir(u"TIPOERRO", e[1]);
        cds.definir(u"PROBLEMA", e[2]);
        cds.definir(u"CORRECAO", e[3]);
        cds.gravar();
    }
    return cds;
}

// The report written as PDF and read back page by page, as a reader of the file sees it.
QStringList paginasDoPdf(const Relatorio& r, const QString& arquivo) {
    // An Erro thrown here is not caught, so the calling test fails on it.
    r.salvarPdf(arquivo);
    QProcess p;
    // -layout keeps each printed line's columns on one text line; "-" sends the text to standard
    // output instead of a file.
    p.start(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, arquivo, u"-"_s});
    // A run over 60 s or a nonzero exit gives an empty list, which the callers' page-count checks
    // then reject.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    // pdftotext ends every page with a form feed, so the split leaves an empty last piece, dropped
    // below.
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

// Drops blank lines and collapses the runs of spaces -layout uses for alignment, so "Problema
// P4" compares as "Problema P4".
QStringList linhas(const QString& pagina) {
    QStringList l;
    for (const QString& s : pagina.split(u'\n'))
        if (!s.trimmed().isEmpty())
            l << s.simplified();
    return l;
}

bool temPdftotext() { return !QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty(); }

} // namespace

class TstRelatorios : public QObject {
    Q_OBJECT

private slots:
    // init runs before each test function, so every test is skipped on its own.
    void init() {
        if (!temPdftotext())
            QSKIP("pdftotext (poppler-utils) não está instalado; ./run instala");
    }
    void log_grupos();
    void log_vazio();
    void log_paginacao();
    void log_blocoMaiorQueAPagina();
    void inconsistencias();

private:
    // Shared by all tests of the object, each writing its own file name into it.
    QTemporaryDir m_dir;
};

// Two files, kinds alternating: a page per file, a kind header at every change, entries
// in log order, texts as given.
void TstRelatorios::log_grupos() {
    // The first problem holds <, > and &, which must come out literally, not as markup, both in
    // the document's text and in the PDF.
    const Cds entradas = conjuntoLog({{u"Programa.xml"_s, u"Indicativo"_s, u"P1 <vazio> & cia"_s, u"C1"_s},
                                      {u"Programa.xml"_s, u"Impeditivo"_s, u"P2"_s, u"C2"_s},
                                      {u"Programa.xml"_s, u"Indicativo"_s, u"P3"_s, u"C3"_s},
                                      {u"Unidade.xml"_s, u"Impeditivo"_s, u"P4"_s, u"C4"_s},
                                      {u"Unidade.xml"_s, u"Indicativo"_s, u"P5"_s, u"C5"_s}});
    const Relatorio r = RelatorioLog(entradas);
    QCOMPARE(r.titulo(), kTitulo);
    QCOMPARE(r.arquivoSugerido(), u"LogErros.pdf"_s);
    QVERIFY(r.documento()->toPlainText().contains(u"P1 <vazio> & cia"_s));

    const QStringList paginas = paginasDoPdf(r, m_dir.filePath(u"grupos.pdf"_s));
    // One page per file: Programa.xml and Unidade.xml.
    QCOMPARE(paginas.size(), 2);
    const QStringList p1 = linhas(paginas[0]), p2 = linhas(paginas[1]);
    QCOMPARE(p1.mid(0, 3), (QStringList{kTitulo, u"Arquivo: Programa.xml"_s, u"Tipo de Erro: Indicativo"_s}));
    QCOMPARE(p2.mid(0, 3), (QStringList{kTitulo, u"Arquivo: Unidade.xml"_s, u"Tipo de Erro: Impeditivo"_s}));
    // Programa.xml's kinds go Indicativo, Impeditivo, Indicativo: three changes, so three kind
    // headers; Unidade.xml has two.
    QCOMPARE(paginas[0].count(u"Tipo de Erro:"_s), 3);
    QCOMPARE(paginas[1].count(u"Tipo de Erro:"_s), 2);
    QVERIFY(p1.contains(u"Problema P1 <vazio> & cia"_s));
    QVERIFY(p1.indexOf(u"Problema P2"_s) < p1.indexOf(u"Problema P3"_s));
    QCOMPARE(p2.mid(3, 4), (QStringList{u"Problema P4"_s, u"Solução C4"_s, u"Tipo de Erro: Indicativo"_s,
                                        u"Problema P5"_s}));
    QCOMPARE(p1.last(), u"Página 1 de 2"_s);
    QCOMPARE(p2.last(), u"Página 2 de 2"_s);
}

// A run without problems saves an empty log; its report is one page with the title.
void TstRelatorios::log_vazio() {
    const QStringList paginas =
        paginasDoPdf(RelatorioLog(conjuntoLog(QList<QStringList>())), m_dir.filePath(u"vazio.pdf"_s));
    QCOMPARE(paginas.size(), 1);
    QCOMPARE(linhas(paginas[0]), (QStringList{kTitulo, u"Página 1 de 1"_s}));
}

// Sixty entries over four files, kinds alternating in short runs and one long run, many of
// them with long texts: every page has the title, its number and its file at the top; no
// entry is split; a short kind group stays on one page; a file's entries continue under
// "(continuação)" headers.
void TstRelatorios::log_paginacao() {
    // A run of consecutive entries sharing file and kind; its index in grupos is what
    // grupoDaEntrada records.
    struct Grupo {
        QString arquivo;
        QString tipo;
        int entradas;
    };
    // 8 entries for Programa.xml, 34 for Empenho.xml, 12 for Liquidacao.xml and 6 for
    // Pagamento.xml: 60 in all. Index 9 is the long group of 16.
    const QList<Grupo> grupos = {
        {u"Programa.xml"_s, u"Indicativo"_s, 3}, {u"Programa.xml"_s, u"Impeditivo"_s, 1},
        {u"Programa.xml"_s, u"Indicativo"_s, 4}, {u"Empenho.xml"_s, u"Impeditivo"_s, 2},
        {u"Empenho.xml"_s, u"Indicativo"_s, 3},  {u"Empenho.xml"_s, u"Impeditivo"_s, 4},
        {u"Empenho.xml"_s, u"Indicativo"_s, 4},  {u"Empenho.xml"_s, u"Impeditivo"_s, 3},
        {u"Empenho.xml"_s, u"Indicativo"_s, 2},  {u"Empenho.xml"_s, u"Impeditivo"_s, 16},
        {u"Liquidacao.xml"_s, u"Indicativo"_s, 4}, {u"Liquidacao.xml"_s, u"Impeditivo"_s, 4},
        {u"Liquidacao.xml"_s, u"Indicativo"_s, 4}, {u"Pagamento.xml"_s, u"Impeditivo"_s, 3},
        {u"Pagamento.xml"_s, u"Indicativo"_s, 3},
    };
    const QString longo = u"o empenho informado não tem liquidação correspondente no período e o valor pago "
                          u"excede o saldo da dotação da ficha; confira os lançamentos do mês e a ficha da "
                          u"despesa no cadastro da contabilidade antes de gerar a remessa"_s;
    QList<QStringList> entradas;
    QList<int> grupoDaEntrada;
    for (qsizetype g = 0; g < grupos.size(); ++g)
        for (int i = 0; i < grupos[g].entradas; ++i) {
            const int n = int(entradas.size());
            // Zero-padded id, e.g. entry 7 gives "07"; the marks P07a and P07z bracket its problem
            // text and S07a and S07z its solution, so both ends of each entry can be found.
            const QString id = QString::number(n).rightJustified(2, u'0');
            // Two entries of every three get the long text: n = 1, 4, 7… get the short one.
            const bool comprido = n % 3 != 1;
            entradas.append({grupos[g].arquivo, grupos[g].tipo,
                             u"P"_s + id + u"a "_s + (comprido ? longo : u"curto"_s) + u" P"_s + id + u"z"_s,
                             u"S"_s + id + u"a "_s + (comprido ? longo : u"curta"_s) + u" S"_s + id + u"z"_s});
            grupoDaEntrada.append(int(g));
        }
    QCOMPARE(entradas.size(), 60);

    const QString pdf = m_dir.filePath(u"LogErros.pdf"_s);
    const QStringList paginas = paginasDoPdf(RelatorioLog(conjuntoLog(entradas)), pdf);
    // The exact count depends on the fonts used, so only a lower bound is checked.
    QVERIFY2(paginas.size() >= 5, qPrintable(QString::number(paginas.size())));

    // Page headers, numbers and the file at the top.
    QStringList arquivosIniciados;
    QString arquivoAtual;
    for (qsizetype p = 0; p < paginas.size(); ++p) {
        const QStringList l = linhas(paginas[p]);
        // At least the title, the file header and the page number.
        QVERIFY2(l.size() >= 3, qPrintable(paginas[p]));
        QCOMPARE(l[0], kTitulo);
        QCOMPARE(l.last(), u"Página %1 de %2"_s.arg(p + 1).arg(paginas.size()));
        QVERIFY2(l[1].startsWith(u"Arquivo: "_s), qPrintable(l[1]));
        // One file header per page, so no page mixes two files.
        QCOMPARE(paginas[p].count(u"Arquivo:"_s), 1);
        if (l[1].endsWith(u" (continuação)"_s)) {
            QCOMPARE(l[1], u"Arquivo: "_s + arquivoAtual + u" (continuação)"_s);
        } else {
            // mid(9) drops the nine characters of "Arquivo: ", leaving the file name.
            arquivoAtual = l[1].mid(9);
            arquivosIniciados << arquivoAtual;
        }
        // A kind header is never left at the foot of a page without an entry under it.
        const qsizetype ultimoTipo = paginas[p].lastIndexOf(u"Tipo de Erro:"_s);
        // A last kind header with no "Problema" after it on the same page would be an orphaned
        // header.
        QVERIFY(ultimoTipo < 0 || paginas[p].indexOf(u"Problema"_s, ultimoTipo) > 0);
    }
    // Each file opens a page exactly once, in log order; every other page is a continuation.
    QCOMPARE(arquivosIniciados,
             (QStringList{u"Programa.xml"_s, u"Empenho.xml"_s, u"Liquidacao.xml"_s, u"Pagamento.xml"_s}));

    // Each entry whole on one page, in log order; short groups together.
    QMap<int, QSet<qsizetype>> paginasDoGrupo;
    qsizetype anterior = 0;
    for (qsizetype n = 0; n < entradas.size(); ++n) {
        const QString id = QString::number(n).rightJustified(2, u'0');
        QSet<qsizetype> onde;
        // All four marks of the entry must lie on a single page; an entry cut between pages would
        // show up on two.
        for (const QString& marca : {u"P%1a"_s, u"P%1z"_s, u"S%1a"_s, u"S%1z"_s})
            for (qsizetype p = 0; p < paginas.size(); ++p)
                if (paginas[p].contains(marca.arg(id)))
                    onde.insert(p);
        QVERIFY2(onde.size() == 1, qPrintable(u"entrada "_s + id));
        const qsizetype pagina = *onde.begin();
        // Entries never move back to an earlier page, so log order holds across pages.
        QVERIFY(pagina >= anterior);
        anterior = pagina;
        // Equal counts of problems and solutions on a page mean no entry is cut between them.
        QCOMPARE(paginas[pagina].count(u"Problema"_s), paginas[pagina].count(u"Solução"_s));
        paginasDoGrupo[grupoDaEntrada[n]].insert(pagina);
    }
    // Groups of up to four entries must fit on one page; larger groups may span pages.
    for (auto it = paginasDoGrupo.cbegin(); it != paginasDoGrupo.cend(); ++it)
        if (grupos[it.key()].entradas <= 4)
            QVERIFY2(it.value().size() == 1, qPrintable(u"grupo "_s + QString::number(it.key())));
    // The long group goes on over a page under its own continuation header.
    QVERIFY(paginasDoGrupo[9].size() > 1);
    // The last page the long group reaches, whose third line must be the continued kind header.
    const qsizetype continuada = *std::max_element(paginasDoGrupo[9].cbegin(), paginasDoGrupo[9].cend());
    QCOMPARE(linhas(paginas[continuada]).value(2), u"Tipo de Erro: Impeditivo (continuação)"_s);

    // A picture of a continued page (where the long group starts), to look at.
    const QString capturas = QCoreApplication::applicationDirPath() + u"/capturas/"_s;
    QDir().mkpath(capturas);
    // Removing the old picture first keeps a stale one from remaining when pdftoppm is absent.
    QFile::remove(capturas + u"relatorio_log.png"_s);
    if (!QStandardPaths::findExecutable(u"pdftoppm"_s).isEmpty()) {
        // pdftoppm counts pages from 1, the list from 0; -f and -l with the same number render
        // just that page.
        const QString pagina =
            QString::number(*std::min_element(paginasDoGrupo[9].cbegin(), paginasDoGrupo[9].cend()) + 1);
        // -singlefile writes the prefix plus ".png", with no page suffix, which the existence
        // check relies on.
        QCOMPARE(QProcess::execute(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"90"_s, u"-f"_s, pagina, u"-l"_s, pagina,
                                                    u"-singlefile"_s, pdf, capturas + u"relatorio_log"_s}),
                 0);
        QVERIFY(QFile::exists(capturas + u"relatorio_log.png"_s));
    }
}

// An entry taller than a page (a text of many short lines) is the one thing cut: between
// its lines, going on under the continuation headers, nothing lost or repeated.
void TstRelatorios::log_blocoMaiorQueAPagina() {
    QString problema, correcao;
    // Sixty short lines, l01 to l60 and m01 to m60; zero padding keeps every mark distinct, e.g.
    // "l01" is not found inside "l10".
    for (int i = 1; i <= 60; ++i) {
        problema += u"l%1\n"_s.arg(i, 2, 10, QChar(u'0'));
        correcao += u"m%1\n"_s.arg(i, 2, 10, QChar(u'0'));
    }
    const Cds log = conjuntoLog({{u"Receita.xml"_s, u"Indicativo"_s, u"curto"_s, u"curta"_s},
                                 {u"Receita.xml"_s, u"Indicativo"_s, problema, correcao},
                                 {u"Receita.xml"_s, u"Impeditivo"_s, u"depois"_s, u"fim"_s}});
    const QStringList paginas = paginasDoPdf(RelatorioLog(log), m_dir.filePath(u"alto.pdf"_s));
    QVERIFY(paginas.size() >= 2);
    // Joining the pages lets each mark be counted once over the whole document: exactly one hit
    // means nothing was lost or printed twice.
    const QString todas = paginas.join(u'\f');
    for (int i = 1; i <= 60; ++i)
        for (const QString& marca : {u"l%1"_s, u"m%1"_s})
            QCOMPARE(todas.count(marca.arg(i, 2, 10, QChar(u'0'))), 1);
    // Every page after the first opens under the continued file header.
    for (qsizetype p = 1; p < paginas.size(); ++p) {
        const QStringList l = linhas(paginas[p]);
        QCOMPARE(l.value(1), u"Arquivo: Receita.xml (continuação)"_s);
    }
    // The entry after the tall one still reaches the last page.
    QVERIFY(paginas.last().contains(u"Tipo de Erro: Impeditivo"_s));
}

// The pre-check reports: their header lines and the page number on every page, a block per
// row, never split; a folder that cannot be written is reported, not half-written.
void TstRelatorios::inconsistencias() {
    Cds vinculos(u"CdsInconsistencia"_s, {{u"NEMPG"_s, 0, TipoCampo::Inteiro},
                                          {u"GRUPO_EMP"_s, 3},
                                          {u"CODIGO_EMP"_s, 3},
                                          {u"VIN_TCE_EMPENHO"_s, 15},
                                          {u"FICHA"_s, 0, TipoCampo::Inteiro},
                                          {u"GRUPO_FICHA"_s, 3},
                                          {u"CODIGO_FICHA"_s, 3},
                                          {u"VINCULO_FICHA"_s, 15},
                                          {u"VALOR"_s, 0, TipoCampo::Decimal}});
    vinculos.abrir();
    // Thirty rows, alike except NEMPG and FICHA, enough to need more than one page.
    for (int i = 1; i <= 30; ++i) {
        vinculos.acrescentar();
        vinculos.definirInteiro(u"NEMPG", 1000 + i);
        vinculos.definir(u"GRUPO_EMP", u"1"_s);
        vinculos.definir(u"CODIGO_EMP", u"040"_s);
        vinculos.definir(u"VIN_TCE_EMPENHO", u"1040000"_s);
        vinculos.definirInteiro(u"FICHA", 2000 + i);
        vinculos.definir(u"GRUPO_FICHA", u"1"_s);
        vinculos.definir(u"CODIGO_FICHA", u"001"_s);
        vinculos.definir(u"VINCULO_FICHA", u"1001000"_s);
        vinculos.definir(u"VALOR", u"1234.5"_s);
        vinculos.gravar();
    }
    const QStringList paginas = paginasDoPdf(RelatorioInconsistencia(vinculos), m_dir.filePath(u"vinc.pdf"_s));
    QVERIFY(paginas.size() >= 2);
    for (qsizetype p = 0; p < paginas.size(); ++p) {
        const QStringList l = linhas(paginas[p]);
        QCOMPARE(l.mid(0, 2), (QStringList{u"ERRO DE INCONSISTÊNCIA"_s, u"PROBLEMAS NO RELACIONAMENTO DE VINCULOS"_s}));
        QCOMPARE(l.last(), u"Página %1 de %2"_s.arg(p + 1).arg(paginas.size()));
        // Each row's block holds one "VINCULO DO EMPENHO:" and one value line, so equal counts on
        // a page mean no block is cut; 1234.5 is expected printed as 1.234,50.
        QCOMPARE(paginas[p].count(u"VINCULO DO EMPENHO:"_s), paginas[p].count(u"VALOR: 1.234,50"_s));
    }
    for (int i = 1; i <= 30; ++i)
        QCOMPARE(paginas.join(u'\f').count(u"EMPENHO: %1 "_s.arg(1000 + i)), 1);

    // A single receita account at level 11, the case this report lists.
    Cds nivel11(u"N"_s, {{u"CODRE"_s, 25}, {u"NOMRE"_s, 60}, {u"NIVEL"_s, 0, TipoCampo::Inteiro}});
    nivel11.abrir();
    nivel11.acrescentar();
    nivel11.definir(u"CODRE", u"1112.5.0.0.01.01.01.01.01"_s);
    nivel11.definir(u"NOMRE", u"IPTU DESDOBRADO"_s);
    nivel11.definirInteiro(u"NIVEL", 11);
    nivel11.gravar();
    const Relatorio r = RelatorioNivel11(nivel11);
    // value(0) gives an empty page, and so a failing comparison, when conversion produced nothing.
    const QStringList l = linhas(paginasDoPdf(r, m_dir.filePath(u"Inconsistencias.pdf"_s)).value(0));
    QCOMPARE(l.mid(0, 4), (QStringList{u"ERRO DE INCONSISTÊNCIA"_s, u"PROBLEMAS NOS DESDOBRAMENTOS DAS CONTA DE RECEITA"_s,
                                       u"RECEITA DESCRIÇÃO NIVEL"_s, u"1112.5.0.0.01.01.01.01.01 IPTU DESDOBRADO 11"_s}));
    QVERIFY(l.contains(u"Corrija os desdobramentos acima listados de maneira que não utilizem o nivel 11"_s));

    // The "nao" folder does not exist in the temporary folder: saving must throw Erro and leave no
    // file behind.
    QVERIFY_THROWS_EXCEPTION(Erro, r.salvarPdf(m_dir.filePath(u"nao/existe.pdf"_s)));
    QVERIFY(!QFile::exists(m_dir.filePath(u"nao/existe.pdf"_s)));
}

QTEST_MAIN(TstRelatorios)
#include "tst_relatorios.moc"
