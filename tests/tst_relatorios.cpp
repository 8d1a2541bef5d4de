#include "engine/cds.h"
#include "engine/gerador.h"
#include "engine/relatorios.h"

#include <QFile>
#include <QPageLayout>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace duduv;

namespace {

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

int paginas(const Relatorio& r) {
    auto doc = r.documento();
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                             QMarginsF(Relatorio::kMargemMm, Relatorio::kMargemMm, Relatorio::kMargemMm, Relatorio::kMargemMm),
                             QPageLayout::Millimeter);
    const QRectF area = layout.paintRect(QPageLayout::Point);
    doc->setPageSize(QSizeF(area.width() * 96.0 / 72.0, area.height() * 96.0 / 72.0));
    return doc->pageCount();
}

} // namespace

class TstRelatorios : public QObject {
    Q_OBJECT

private slots:
    void log_grupos();
    void log_vazio();
    void pdf();
};

// Two files, kinds alternating: a page per file, a kind header at every change, entries
// in log order, texts escaped.
void TstRelatorios::log_grupos() {
    const Cds entradas = conjuntoLog({{u"Programa.xml"_s, u"Indicativo"_s, u"P1 <vazio> & cia"_s, u"C1"_s},
                              {u"Programa.xml"_s, u"Impeditivo"_s, u"P2"_s, u"C2"_s},
                              {u"Programa.xml"_s, u"Indicativo"_s, u"P3"_s, u"C3"_s},
                              {u"Unidade.xml"_s, u"Impeditivo"_s, u"P4"_s, u"C4"_s},
                              {u"Unidade.xml"_s, u"Indicativo"_s, u"P5"_s, u"C5"_s}});
    const Relatorio r = RelatorioLog(entradas);
    QCOMPARE(r.titulo(), u"Log de Erros da Geração de Arquivos do TCE/TO"_s);
    QCOMPARE(r.arquivoSugerido(), u"LogErros.pdf"_s);
    const QString& html = r.html();
    QCOMPARE(html.count(u"page-break-before: always"_s), 1);
    QCOMPARE(html.count(u"<b>Arquivo:</b>"_s), 2);
    QCOMPARE(html.count(u"Tipo de Erro: "_s), 5);
    QVERIFY(html.contains(u"P1 &lt;vazio&gt; &amp; cia"_s));
    const QString texto = r.documento()->toPlainText();
    QVERIFY(texto.indexOf(u"P1"_s) < texto.indexOf(u"P2"_s) && texto.indexOf(u"P4"_s) < texto.indexOf(u"P5"_s));
    QVERIFY(texto.contains(u"Solução"_s));
    QCOMPARE(paginas(r), 2);
}

void TstRelatorios::log_vazio() {
    const Relatorio r = RelatorioLog(conjuntoLog(QList<QStringList>()));
    QVERIFY(r.documento()->toPlainText().contains(u"Log de Erros da Geração de Arquivos do TCE/TO"_s));
    QCOMPARE(paginas(r), 1);
}

void TstRelatorios::pdf() {
    QTemporaryDir dir;
    Cds nivel11(u"N"_s, {{u"CODRE"_s, 25}, {u"NOMRE"_s, 60}, {u"NIVEL"_s, 0, TipoCampo::Inteiro}});
    nivel11.abrir();
    nivel11.acrescentar();
    nivel11.definir(u"CODRE", u"1112.5.0.0.01.01.01.01.01"_s);
    nivel11.definir(u"NOMRE", u"IPTU DESDOBRADO"_s);
    nivel11.definirInteiro(u"NIVEL", 11);
    nivel11.gravar();
    const Relatorio r = RelatorioNivel11(nivel11);
    QVERIFY(r.documento()->toPlainText().contains(u"Corrija os desdobramentos acima listados"_s));
    const QString arquivo = dir.filePath(u"Inconsistencias.pdf"_s);
    r.salvarPdf(arquivo);
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("%PDF"));
    QVERIFY_THROWS_EXCEPTION(Erro, r.salvarPdf(dir.filePath(u"nao/existe.pdf"_s)));
}

QTEST_MAIN(TstRelatorios)
#include "tst_relatorios.moc"
