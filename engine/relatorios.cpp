#include "relatorios.h"

#include "cds.h"
#include "db/erros.h"
#include "valores.h"

#include <QDir>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

QString h(const QString& texto) { return texto.toHtmlEscaped().replace(u"\n"_s, u"<br/>"_s); }

const QString kEstilo = u"<style>body { font-family: 'DejaVu Sans', sans-serif; font-size: 9pt; } "
                        u"td { padding: 2px 4px; vertical-align: top; } .rotulo { font-weight: bold; width: 70px; } "
                        u"h2 { font-size: 13pt; } h3 { font-size: 11pt; }</style>"_s;

} // namespace

std::unique_ptr<QTextDocument> Relatorio::documento() const {
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(0);
    doc->setHtml(m_html);
    return doc;
}

void Relatorio::imprimir(QPagedPaintDevice& dispositivo) const {
    dispositivo.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(kMargemMm, kMargemMm, kMargemMm, kMargemMm), QPageLayout::Millimeter));
    // A paginated document keeps the page layout's own margins (print() would add 2 cm).
    auto doc = documento();
    const QRectF area = dispositivo.pageLayout().paintRect(QPageLayout::Point);
    constexpr double kPontosParaPixels = 96.0 / 72.0;
    doc->setPageSize(QSizeF(area.width() * kPontosParaPixels, area.height() * kPontosParaPixels));
    doc->print(&dispositivo);
}

void Relatorio::salvarPdf(const QString& arquivo) const {
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        throw Erro(u"Não foi possível gravar o relatório "_s + QDir::toNativeSeparators(arquivo) + u": "_s +
                   saida.errorString());
    {
        QPdfWriter pdf(&saida);
        pdf.setTitle(m_titulo);
        pdf.setCreator(u"DUD-UV"_s);
        imprimir(pdf);
    }
    if (!saida.commit())
        throw Erro(u"Não foi possível gravar o relatório "_s + QDir::toNativeSeparators(arquivo) + u": "_s +
                   saida.errorString());
}

Relatorio RelatorioLog(const Cds& log) {
    const QString titulo = u"Log de Erros da Geração de Arquivos do TCE/TO"_s;
    QString html = u"<html><head>"_s + kEstilo + u"</head><body>"_s;
    QString arquivoAnterior, tipoAnterior;
    bool primeiro = true;
    for (qsizetype i = 0; i < log.visiveis(); ++i) {
        const LinhaCds linha = log.linhaVisivel(i);
        const QString arquivo = linha.texto(u"ARQUIVO");
        const QString tipo = linha.texto(u"TIPOERRO");
        // Groups break whenever the value changes from one entry to the next.
        if (primeiro || arquivo != arquivoAnterior) {
            if (!primeiro)
                html += u"<hr/>"_s;
            html += (primeiro ? u"<div>"_s : u"<div style=\"page-break-before: always\">"_s) + u"<h2>"_s + h(titulo) +
                    u"</h2></div>"_s;
            html += u"<p><b>Arquivo:</b> "_s + h(arquivo) + u"</p><hr/>"_s;
            tipoAnterior.clear();
        }
        if (primeiro || arquivo != arquivoAnterior || tipo != tipoAnterior)
            html += u"<h3>Tipo de Erro: "_s + h(tipo) + u"</h3>"_s;
        html += u"<hr style=\"border-style: dotted\"/><table width=\"100%\">"_s;
        html += u"<tr><td class=\"rotulo\" width=\"80\">Problema</td><td>"_s + h(linha.texto(u"PROBLEMA")) + u"</td></tr>"_s;
        html += u"<tr><td class=\"rotulo\">Solução</td><td>"_s + h(linha.texto(u"CORRECAO")) + u"</td></tr></table>"_s;
        arquivoAnterior = arquivo;
        tipoAnterior = tipo;
        primeiro = false;
    }
    if (primeiro)
        html += u"<h2>"_s + h(titulo) + u"</h2>"_s;
    html += u"<hr/></body></html>"_s;
    return Relatorio(titulo, html, u"LogErros.pdf"_s);
}

Relatorio RelatorioInconsistencia(const Cds& c) {
    QString html = u"<html><head>"_s + kEstilo + u"</head><body><h2>ERRO DE INCONSISTÊNCIA</h2>"_s +
                   u"<h2>PROBLEMAS NO RELACIONAMENTO DE VINCULOS</h2>"_s;
    for (qsizetype i = 0; i < c.visiveis(); ++i) {
        const LinhaCds l = c.linhaVisivel(i);
        const QString valor = formatarMoeda(Decimal::ler(l.texto(u"VALOR")).value_or(Decimal()));
        html += u"<table width=\"100%\"><tr><td>VINCULO DO EMPENHO: <b>"_s + h(l.texto(u"GRUPO_EMP")) + u" "_s +
                h(l.texto(u"CODIGO_EMP")) + u"</b> RELACIONADO COM O VINCULO DO TCE: <b>"_s + h(l.texto(u"VIN_TCE_EMPENHO")) +
                u"</b></td><td rowspan=\"3\" valign=\"middle\"><b>&#x2190; Esses Códigos devem <br/>ser iguais</b></td></tr>"_s;
        html += u"<tr><td><b>DIFERÊNÇA:</b></td></tr>"_s;
        html += u"<tr><td>VINCULO DA FICHA: <b>"_s + h(l.texto(u"GRUPO_FICHA")) + u" "_s + h(l.texto(u"CODIGO_FICHA")) +
                u"</b> RELACIONADO COM O VINCULO DO TCE: <b>"_s + h(l.texto(u"VINCULO_FICHA")) + u"</b></td></tr>"_s;
        html += u"<tr><td colspan=\"2\">Os codigos relacionados com os vinculos do TCE devem ser os mesmo no vinculo do "
                u"EMPENHO e no vinculo da FICHA</td></tr>"_s;
        html += u"<tr><td colspan=\"2\"><b>EMPENHO: "_s + h(l.texto(u"NEMPG")) + u"&nbsp;&nbsp; FICHA: "_s +
                h(l.texto(u"FICHA")) + u"&nbsp;&nbsp; VALOR: "_s + valor + u"</b></td></tr></table><hr/>"_s;
    }
    html += u"</body></html>"_s;
    return Relatorio(u"ERRO DE INCONSISTÊNCIA - PROBLEMAS NO RELACIONAMENTO DE VINCULOS"_s, html, u"Inconsistencias.pdf"_s);
}

Relatorio RelatorioNivel11(const Cds& c) {
    QString html = u"<html><head>"_s + kEstilo + u"</head><body><h2>ERRO DE INCONSISTÊNCIA</h2>"_s +
                   u"<h2>PROBLEMAS NOS DESDOBRAMENTOS DAS CONTA DE RECEITA</h2><table width=\"100%\">"_s +
                   u"<tr><th align=\"left\">RECEITA</th><th align=\"left\">DESCRIÇÃO</th><th align=\"left\">NIVEL</th></tr>"_s;
    for (qsizetype i = 0; i < c.visiveis(); ++i) {
        const LinhaCds l = c.linhaVisivel(i);
        html += u"<tr><td><b>"_s + h(l.texto(u"CODRE")) + u"</b></td><td>"_s + h(l.texto(u"NOMRE")) + u"</td><td>"_s +
                h(l.texto(u"NIVEL")) + u"</td></tr>"_s;
    }
    html += u"</table><p>Corrija os desdobramentos acima listados de maneira que não utilizem o nivel 11<br/>"
            u"ou seja tire o desdobro do ultimo nivel, de preferencia não deixe niveis subsequentes com ZEROS</p>"
            u"</body></html>"_s;
    return Relatorio(u"ERRO DE INCONSISTÊNCIA - PROBLEMAS NOS DESDOBRAMENTOS DAS CONTA DE RECEITA"_s, html,
                     u"Inconsistencias.pdf"_s);
}

} // namespace duduv
