#pragma once

#include <QString>
#include <memory>

class QTextDocument;
class QPagedPaintDevice;

namespace duduv {

class Cds;

// A printable report built by the engine as a rich-text document: the window layer shows
// it in a print preview, the command-line tool writes it as PDF. A4, margins of 6.35 mm.
class Relatorio {
public:
    Relatorio(QString titulo, QString html, QString arquivoSugerido)
        : m_titulo(std::move(titulo)), m_html(std::move(html)), m_arquivoSugerido(std::move(arquivoSugerido)) {}

    const QString& titulo() const { return m_titulo; }
    // The PDF file name offered when it is saved ("LogErros.pdf", "Inconsistencias.pdf").
    const QString& arquivoSugerido() const { return m_arquivoSugerido; }
    const QString& html() const { return m_html; }

    // Needs a QGuiApplication (fonts).
    std::unique_ptr<QTextDocument> documento() const;
    void imprimir(QPagedPaintDevice& dispositivo) const;
    // Written aside and renamed into place; raises Erro on failure.
    void salvarPdf(const QString& arquivo) const;

    static constexpr double kMargemMm = 6.35;

private:
    QString m_titulo;
    QString m_html;
    QString m_arquivoSugerido;
};

} // namespace duduv
