#include "relatorios.h"

#include "cds.h"
#include "db/erros.h"
#include "db/gravacao.h"
#include "valores.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <vector>

// The resolution at which Qt lays out a document that has no device of its own; drawing on
// a printer scales from it, as QTextDocument::print does.
Q_GUI_EXPORT int qt_defaultDpiX();
Q_GUI_EXPORT int qt_defaultDpiY();

using namespace Qt::StringLiterals;

namespace duduv {
namespace {

using Linha = Relatorio::Linha;
using Trecho = Relatorio::Trecho;

QString h(const QString& texto) { return texto.toHtmlEscaped().replace(u"\n"_s, u"<br/>"_s); }

const QString kEstilo = u"td { padding: 1px 3px; vertical-align: top; } th { padding: 1px 3px; text-align: left; }"_s;

// Lengths in layout units (1/96 inch at the usual resolution).
constexpr double kFaixaLinha = 7;       // the band a line is drawn in
constexpr double kEspacoCabecalho = 8;  // under the page header
constexpr double kEspacoRodape = 6;     // above the page number

std::unique_ptr<QTextDocument> novoDocumento(const QString& html, double largura) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(0);
    QFont fonte(u"DejaVu Sans"_s);
    fonte.setPointSizeF(9);
    doc->setDefaultFont(fonte);
    doc->setDefaultStyleSheet(kEstilo);
    doc->setHtml(html);
    if (largura > 0)
        doc->setTextWidth(largura);
    return doc;
}

double faixa(Linha l) { return l == Linha::Nenhuma ? 0 : kFaixaLinha; }

void desenharLinha(QPainter& p, double y, double largura, Linha tipo) {
    if (tipo == Linha::Nenhuma)
        return;
    // The rich-text engine ignores dotted borders, so lines are drawn here.
    QPen caneta(Qt::black, tipo == Linha::Pontilhada ? 1.0 : 0.8);
    caneta.setStyle(tipo == Linha::Pontilhada ? Qt::DotLine : Qt::SolidLine);
    caneta.setCapStyle(Qt::FlatCap);
    p.setPen(caneta);
    p.drawLine(QPointF(0, y), QPointF(largura, y));
}

// A piece laid out at the page's width.
struct Medido {
    const Trecho* trecho = nullptr;
    std::unique_ptr<QTextDocument> doc; // none for a piece that is only a line
    double texto = 0;

    double acima() const { return faixa(trecho->acima); }
    double abaixo() const { return faixa(trecho->abaixo); }
    double altura() const { return acima() + texto + abaixo(); }

    // Its lines in document coordinates: a piece taller than a page is cut between them and
    // drawn line by line, so a line is on one page only (clipping would leave the hidden
    // lines in the PDF's text).
    struct LinhaTexto {
        QTextBlock bloco;
        int indice;
        QPointF origem; // of the block's layout
        double topo;
        double base;
    };
    std::vector<LinhaTexto> linhas() const {
        std::vector<LinhaTexto> linhas;
        if (!doc)
            return linhas;
        const QAbstractTextDocumentLayout* layout = doc->documentLayout();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            const QPointF origem = layout->blockBoundingRect(b).topLeft();
            const QTextLayout* tl = b.layout();
            for (int i = 0; i < tl->lineCount(); ++i) {
                const QTextLine l = tl->lineAt(i);
                linhas.push_back({b, i, origem, origem.y() + l.y(), origem.y() + l.y() + l.height()});
            }
        }
        return linhas;
    }
    // Where the text may be cut: the bottoms of lines that no other line (in a cell beside
    // it) straddles.
    std::vector<double> cortes() const {
        const std::vector<LinhaTexto> todas = linhas();
        std::vector<double> cortes;
        for (const LinhaTexto& l : todas) {
            const bool atravessada = std::any_of(todas.begin(), todas.end(), [&l](const LinhaTexto& o) {
                return o.topo < l.base - 0.01 && o.base > l.base + 0.01;
            });
            if (!atravessada)
                cortes.push_back(l.base);
        }
        std::sort(cortes.begin(), cortes.end());
        return cortes;
    }
};

// A piece, or the slice [de, ate) of its text, at height y of a page's body.
struct Colocacao {
    const Medido* medido;
    double y;
    double de;
    double ate;
    bool linhaAcima;
    bool linhaAbaixo;
};
using Pagina = std::vector<Colocacao>;

class Paginador {
public:
    explicit Paginador(double altura) : m_altura(altura) {}

    std::vector<Pagina> paginas;

    // A new page, headed by the section's and the group's continuation when they go on.
    void novaPagina(const Medido* secao = nullptr, const Medido* grupo = nullptr) {
        paginas.emplace_back();
        m_y = 0;
        for (const Medido* m : {secao, grupo})
            if (m)
                colocar(*m);
        m_inicio = m_y;
    }
    double livre() const { return m_altura - m_y; }
    double capacidade(const Medido* secao) const { return m_altura - (secao ? secao->altura() : 0); }
    // Something besides headers is on the page, so moving on to a new one gains room.
    bool ocupada() const { return m_y > m_inicio + 0.01; }
    void marcarInicio() { m_inicio = m_y; }

    void colocar(const Medido& m) {
        paginas.back().push_back({&m, m_y, 0, m.texto, true, true});
        m_y += m.altura();
    }

    // Whole on this page or else whole on the next; only a block taller than a page is cut,
    // between its lines, and goes on under the continuation headers.
    void colocarBloco(const Medido& m, const Medido* secao, const Medido* grupo) {
        if (m.altura() > livre() && ocupada())
            novaPagina(secao, grupo);
        if (m.altura() <= livre()) {
            colocar(m);
            return;
        }
        const std::vector<double> cortes = m.cortes();
        double de = 0;
        for (bool primeiro = true;; primeiro = false) {
            const double acima = primeiro ? m.acima() : 0;
            // Always some room, so a page made of headers alone still moves on.
            const double espaco = std::max(livre() - acima, 24.0);
            if (m.texto - de + m.abaixo() <= espaco) {
                paginas.back().push_back({&m, m_y, de, m.texto, primeiro, true});
                m_y += acima + (m.texto - de) + m.abaixo();
                return;
            }
            double ate = de + espaco;
            const auto it = std::upper_bound(cortes.begin(), cortes.end(), de + espaco);
            if (it != cortes.begin() && *std::prev(it) > de + 0.01)
                ate = *std::prev(it);
            paginas.back().push_back({&m, m_y, de, ate, primeiro, false});
            de = ate;
            novaPagina(secao, grupo);
        }
    }

private:
    double m_altura;
    double m_y = 0;
    double m_inicio = 0;
};

void desenhar(QPainter& p, const Colocacao& c, double topo, double largura) {
    const Medido& m = *c.medido;
    double y = topo + c.y;
    if (c.linhaAcima && m.trecho->acima != Linha::Nenhuma) {
        desenharLinha(p, y + kFaixaLinha / 2, largura, m.trecho->acima);
        y += kFaixaLinha;
    }
    if (m.doc && c.ate > c.de) {
        p.save();
        p.translate(0, y - c.de);
        if (c.de == 0 && c.ate == m.texto) {
            m.doc->drawContents(&p);
        } else {
            // A slice: the lines whose top lies in it.
            p.setPen(Qt::black);
            for (const Medido::LinhaTexto& l : m.linhas())
                if (l.topo >= c.de - 0.01 && l.topo < c.ate - 0.01)
                    l.bloco.layout()->lineAt(l.indice).draw(&p, l.origem);
        }
        p.restore();
        y += c.ate - c.de;
    }
    if (c.linhaAbaixo)
        desenharLinha(p, y + kFaixaLinha / 2, largura, m.trecho->abaixo);
}

QString rodape(int pagina, int total) {
    return u"<div align=\"right\" style=\"font-size: 8pt\">Página "_s + QString::number(pagina) + u" de "_s +
           QString::number(total) + u"</div>"_s;
}

QString comLinhas(const Trecho& t) {
    const auto linha = [](Linha l) { return l == Linha::Nenhuma ? QString() : u"<hr/>"_s; };
    return linha(t.acima) + t.html + linha(t.abaixo);
}

bool vazio(const Trecho& t) { return t.html.isEmpty() && t.acima == Linha::Nenhuma && t.abaixo == Linha::Nenhuma; }

} // namespace

QString Relatorio::html() const {
    QString html = u"<html><body>"_s + comLinhas(m_cabecalhoPagina);
    bool primeira = true;
    for (const Secao& s : m_secoes) {
        if (!primeira)
            html += u"<div style=\"page-break-before: always\"></div>"_s;
        primeira = false;
        html += comLinhas(s.cabecalho);
        for (const Grupo& g : s.grupos) {
            html += comLinhas(g.cabecalho);
            for (const Trecho& b : g.blocos)
                html += comLinhas(b);
        }
    }
    return html + comLinhas(m_resumo) + u"</body></html>"_s;
}

std::unique_ptr<QTextDocument> Relatorio::documento() const { return novoDocumento(html(), 0); }

int Relatorio::imprimir(QPagedPaintDevice& dispositivo) const {
    dispositivo.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(kMargemMm, kMargemMm, kMargemMm, kMargemMm), QPageLayout::Millimeter));
    // Laid out at the usual resolution and drawn scaled, so the preview and the PDF break
    // lines and pages alike whatever the device's resolution.
    const double escalaX = dispositivo.logicalDpiX() / double(qt_defaultDpiX());
    const double escalaY = dispositivo.logicalDpiY() / double(qt_defaultDpiY());
    const double largura = dispositivo.width() / escalaX;
    const double altura = dispositivo.height() / escalaY;

    std::vector<std::unique_ptr<Medido>> medidos;
    const auto medir = [&](const Trecho& t) -> const Medido* {
        if (vazio(t))
            return nullptr;
        auto m = std::make_unique<Medido>();
        m->trecho = &t;
        if (!t.html.isEmpty()) {
            m->doc = novoDocumento(t.html, largura);
            m->texto = m->doc->size().height();
        }
        medidos.push_back(std::move(m));
        return medidos.back().get();
    };

    const Medido* cabecalho = medir(m_cabecalhoPagina);
    const double topoCorpo = cabecalho ? cabecalho->altura() + kEspacoCabecalho : 0;
    const double alturaRodape = novoDocumento(rodape(888, 888), largura)->size().height();
    Paginador paginador(altura - topoCorpo - alturaRodape - kEspacoRodape);

    const Medido* continuacao = nullptr;
    for (const Secao& s : m_secoes) {
        continuacao = medir(s.continuacao);
        paginador.novaPagina();
        if (const Medido* c = medir(s.cabecalho))
            paginador.colocar(*c);
        // The section's header alone is not worth a page: it stays with what follows.
        paginador.marcarInicio();
        for (const Grupo& g : s.grupos) {
            const Medido* cabGrupo = medir(g.cabecalho);
            const Medido* contGrupo = medir(g.continuacao);
            std::vector<const Medido*> blocos;
            double total = cabGrupo ? cabGrupo->altura() : 0;
            for (const Trecho& b : g.blocos) {
                blocos.push_back(medir(b));
                total += blocos.back() ? blocos.back()->altura() : 0;
            }
            // The group together on a new page when it does not fit here but fits there.
            if (total > paginador.livre() && paginador.ocupada() && total <= paginador.capacidade(continuacao))
                paginador.novaPagina(continuacao);
            if (cabGrupo) {
                // Never a header at the foot of a page without its first block.
                const double comPrimeiro = cabGrupo->altura() + (!blocos.empty() && blocos[0] ? blocos[0]->altura() : 0);
                if (comPrimeiro > paginador.livre() && paginador.ocupada())
                    paginador.novaPagina(continuacao);
                paginador.colocar(*cabGrupo);
            }
            for (const Medido* b : blocos)
                if (b)
                    paginador.colocarBloco(*b, continuacao, contGrupo);
        }
    }
    if (paginador.paginas.empty())
        paginador.novaPagina();
    if (const Medido* r = medir(m_resumo))
        paginador.colocarBloco(*r, continuacao, nullptr);

    QPainter p;
    if (!p.begin(&dispositivo))
        throw Erro(u"Não foi possível desenhar o relatório \""_s + m_titulo + u"\"."_s);
    p.scale(escalaX, escalaY);
    const int total = int(paginador.paginas.size());
    for (int i = 0; i < total; ++i) {
        if (i > 0)
            dispositivo.newPage();
        if (cabecalho)
            desenhar(p, {cabecalho, 0, 0, cabecalho->texto, true, true}, 0, largura);
        for (const Colocacao& c : paginador.paginas[size_t(i)])
            desenhar(p, c, topoCorpo, largura);
        const auto numero = novoDocumento(rodape(i + 1, total), largura);
        p.save();
        p.translate(0, altura - numero->size().height());
        numero->drawContents(&p);
        p.restore();
    }
    p.end();
    return total;
}

void Relatorio::salvarPdf(const QString& arquivo) const {
    // Whole or absent: QPdfWriter does not check its writes, the file does.
    ArquivoInteiro saida(arquivo);
    if (!saida.abrir())
        throw Erro(u"Não foi possível gravar o relatório "_s + QDir::toNativeSeparators(arquivo) + u": "_s +
                   saida.falha());
    {
        QPdfWriter pdf(&saida);
        pdf.setTitle(m_titulo);
        pdf.setCreator(u"DUD-UV"_s);
        imprimir(pdf);
    }
    if (!saida.concluir())
        throw Erro(u"Não foi possível gravar o relatório "_s + QDir::toNativeSeparators(arquivo) + u": "_s +
                   saida.falha());
}

Relatorio RelatorioLog(const Cds& log) {
    const QString titulo = u"Log de Erros da Geração de Arquivos do TCE/TO"_s;
    const auto arquivoCom = [](const QString& arquivo, const QString& sufixo) {
        return Trecho{u"<div style=\"font-size: 10pt\"><b>Arquivo:</b> "_s + h(arquivo) + sufixo + u"</div>"_s, Linha::Nenhuma, Linha::Continua};
    };
    const auto tipoCom = [](const QString& tipo, const QString& sufixo) {
        // A cell, because the top margin of a document's first paragraph is ignored.
        return Trecho{u"<table cellspacing=\"0\"><tr><td style=\"font-size: 10pt; padding: 5px 0 0 0\"><b>Tipo de "
                      u"Erro:</b> "_s +
                      h(tipo) + sufixo + u"</td></tr></table>"_s};
    };
    const QString continuacao = u" (continuação)"_s;

    QList<Relatorio::Secao> secoes;
    QString arquivoAnterior, tipoAnterior;
    for (qsizetype i = 0; i < log.visiveis(); ++i) {
        const LinhaCds linha = log.linhaVisivel(i);
        const QString arquivo = linha.texto(u"ARQUIVO");
        const QString tipo = linha.texto(u"TIPOERRO");
        // Groups break whenever the value changes from one entry to the next.
        const bool novoArquivo = secoes.isEmpty() || arquivo != arquivoAnterior;
        if (novoArquivo)
            secoes.append({arquivoCom(arquivo, QString()), arquivoCom(arquivo, continuacao), {}});
        if (novoArquivo || tipo != tipoAnterior)
            secoes.last().grupos.append({tipoCom(tipo, QString()), tipoCom(tipo, continuacao), {}});
        secoes.last().grupos.last().blocos.append(
            {u"<table width=\"100%\" cellspacing=\"0\"><tr><td width=\"80\"><b>Problema</b></td><td>"_s +
                 h(linha.texto(u"PROBLEMA")) + u"</td></tr><tr><td><b>Solução</b></td><td>"_s +
                 h(linha.texto(u"CORRECAO")) + u"</td></tr></table>"_s,
             Linha::Pontilhada});
        arquivoAnterior = arquivo;
        tipoAnterior = tipo;
    }
    const Trecho cabecalho{u"<div align=\"center\" style=\"font-size: 12pt\"><b>"_s + h(titulo) + u"</b></div>"_s};
    return Relatorio(titulo, cabecalho, secoes, Trecho{QString(), Linha::Continua}, u"LogErros.pdf"_s);
}

Relatorio RelatorioInconsistencia(const Cds& c) {
    Relatorio::Grupo blocos;
    for (qsizetype i = 0; i < c.visiveis(); ++i) {
        const LinhaCds l = c.linhaVisivel(i);
        const QString valor = formatarMoeda(Decimal::ler(l.texto(u"VALOR")).value_or(Decimal()));
        QString html = u"<table width=\"100%\" cellspacing=\"0\"><tr><td>VINCULO DO EMPENHO: <b>"_s +
                       h(l.texto(u"GRUPO_EMP")) + u" "_s + h(l.texto(u"CODIGO_EMP")) +
                       u"</b> RELACIONADO COM O VINCULO DO TCE: <b>"_s + h(l.texto(u"VIN_TCE_EMPENHO")) +
                       u"</b></td><td rowspan=\"3\" valign=\"middle\"><b>&#x2190; Esses Códigos devem <br/>ser "
                       u"iguais</b></td></tr>"_s;
        html += u"<tr><td><b>DIFERÊNÇA:</b></td></tr>"_s;
        html += u"<tr><td>VINCULO DA FICHA: <b>"_s + h(l.texto(u"GRUPO_FICHA")) + u" "_s + h(l.texto(u"CODIGO_FICHA")) +
                u"</b> RELACIONADO COM O VINCULO DO TCE: <b>"_s + h(l.texto(u"VINCULO_FICHA")) + u"</b></td></tr>"_s;
        html += u"<tr><td colspan=\"2\">Os codigos relacionados com os vinculos do TCE devem ser os mesmo no vinculo do "
                u"EMPENHO e no vinculo da FICHA</td></tr>"_s;
        html += u"<tr><td colspan=\"2\"><b>EMPENHO: "_s + h(l.texto(u"NEMPG")) + u"&nbsp;&nbsp; FICHA: "_s +
                h(l.texto(u"FICHA")) + u"&nbsp;&nbsp; VALOR: "_s + valor + u"</b></td></tr></table>"_s;
        // A line between blocks.
        blocos.blocos.append({html, i > 0 ? Linha::Continua : Linha::Nenhuma});
    }
    const Trecho cabecalho{u"<div style=\"font-size: 12pt\"><b>ERRO DE INCONSISTÊNCIA</b></div>"
                           u"<div style=\"font-size: 12pt\"><b>PROBLEMAS NO RELACIONAMENTO DE VINCULOS</b></div>"_s,
                           Linha::Nenhuma, Linha::Continua};
    return Relatorio(u"ERRO DE INCONSISTÊNCIA - PROBLEMAS NO RELACIONAMENTO DE VINCULOS"_s, cabecalho,
                     {Relatorio::Secao{{}, {}, {blocos}}}, {}, u"Inconsistencias.pdf"_s);
}

Relatorio RelatorioNivel11(const Cds& c) {
    // One table per row, all with the same column widths, so the rows line up with the
    // titles repeated at the top of every page.
    const auto linha = [](const QString& celulas) {
        return u"<table width=\"100%\" cellspacing=\"0\"><tr>"_s + celulas + u"</tr></table>"_s;
    };
    Relatorio::Grupo linhas;
    for (qsizetype i = 0; i < c.visiveis(); ++i) {
        const LinhaCds l = c.linhaVisivel(i);
        linhas.blocos.append({linha(u"<td width=\"30%\"><b>"_s + h(l.texto(u"CODRE")) + u"</b></td><td width=\"60%\">"_s +
                                    h(l.texto(u"NOMRE")) + u"</td><td width=\"10%\">"_s + h(l.texto(u"NIVEL")) +
                                    u"</td>"_s)});
    }
    const Trecho cabecalho{
        u"<div style=\"font-size: 12pt\"><b>ERRO DE INCONSISTÊNCIA</b></div>"
        u"<div style=\"font-size: 12pt\"><b>PROBLEMAS NOS DESDOBRAMENTOS DAS CONTA DE RECEITA</b></div><br/>"_s +
            linha(u"<th width=\"30%\">RECEITA</th><th width=\"60%\">DESCRIÇÃO</th><th width=\"10%\">NIVEL</th>"_s),
        Linha::Nenhuma, Linha::Continua};
    const Trecho nota{u"<div>Corrija os desdobramentos acima listados de maneira que não utilizem o nivel 11<br/>"
                      u"ou seja tire o desdobro do ultimo nivel, de preferencia não deixe niveis subsequentes com "
                      u"ZEROS</div>"_s,
                      Linha::Continua};
    return Relatorio(u"ERRO DE INCONSISTÊNCIA - PROBLEMAS NOS DESDOBRAMENTOS DAS CONTA DE RECEITA"_s, cabecalho,
                     {Relatorio::Secao{{}, {}, {linhas}}}, nota, u"Inconsistencias.pdf"_s);
}

} // namespace duduv
