#pragma once

#include <QList>
#include <QString>
#include <memory>

class QTextDocument;
class QPagedPaintDevice;

namespace duduv {

class Cds;

// A printable report laid out the way a banded report is: a page header repeated on every
// page, sections that each start on a new page, groups kept together on one page where they
// fit, blocks that are never split (only a block taller than a page goes on over the next),
// the page number at the foot. The window layer shows it in a print preview, the
// command-line tool writes it as PDF. A4, margins of 6.35 mm.
class Relatorio {
public:
    enum class Linha { Nenhuma, Continua, Pontilhada };

    // Rich text laid out as one unit, with a line above or below it.
    struct Trecho {
        QString html;
        Linha acima = Linha::Nenhuma;
        Linha abaixo = Linha::Nenhuma;
    };
    // `continuacao` heads a page on which the group goes on from the page before.
    struct Grupo {
        Trecho cabecalho;
        Trecho continuacao;
        QList<Trecho> blocos;
    };
    // Starts on a new page; `continuacao` heads every further page of the section.
    struct Secao {
        Trecho cabecalho;
        Trecho continuacao;
        QList<Grupo> grupos;
    };

    Relatorio(QString titulo, Trecho cabecalhoPagina, QList<Secao> secoes, Trecho resumo, QString arquivoSugerido)
        : m_titulo(std::move(titulo)), m_cabecalhoPagina(std::move(cabecalhoPagina)), m_secoes(std::move(secoes)),
          m_resumo(std::move(resumo)), m_arquivoSugerido(std::move(arquivoSugerido)) {}

    const QString& titulo() const { return m_titulo; }
    // The PDF file name offered when it is saved ("LogErros.pdf", "Inconsistencias.pdf").
    const QString& arquivoSugerido() const { return m_arquivoSugerido; }
    // The whole content as one rich text without pages: what the report says, for recording
    // and reading it.
    QString html() const;

    // Needs a QGuiApplication (fonts).
    std::unique_ptr<QTextDocument> documento() const;
    // Sets the device's page (A4, margins), lays the report out in pages and draws them;
    // returns the number of pages.
    int imprimir(QPagedPaintDevice& dispositivo) const;
    // Written aside and renamed into place; raises Erro on failure.
    void salvarPdf(const QString& arquivo) const;

    static constexpr double kMargemMm = 6.35;

private:
    QString m_titulo;
    Trecho m_cabecalhoPagina;
    QList<Secao> m_secoes;
    Trecho m_resumo;
    QString m_arquivoSugerido;
};

} // namespace duduv
