/*
 * Shows a report in a modal print preview. Its printer defaults to A4 portrait PDF output in the
 * Documents folder, using the report's own margins and suggested file name. The preview paints by
 * calling the report's imprimir on each request. An added toolbar action saves a PDF through a
 * file dialog and shows a message box when the save throws Erro.
 */
#include "visualizador.h"

#include "db/erros.h"
#include "engine/relatorio.h"
#include "mensagens.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardPaths>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace duduv {

void visualizarRelatorio(QWidget* dono, const Relatorio& relatorio) {
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(Relatorio::kMargemMm, Relatorio::kMargemMm, Relatorio::kMargemMm, Relatorio::kMargemMm),
        QPageLayout::Millimeter));
    // Printing goes to a PDF file unless the person picks a printer.
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(QDir(pasta).filePath(relatorio.arquivoSugerido()));
    impressora.setDocName(relatorio.titulo());

    QPrintPreviewDialog previa(&impressora, dono);
    previa.setObjectName(u"previaRelatorio"_s);
    previa.setWindowTitle(relatorio.titulo());
    // Capturing the report by reference works because exec() blocks inside this function, so the
    // report outlives the dialog.
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, &previa,
                     [&relatorio](QPrinter* p) { relatorio.imprimir(*p); });
    // The preview widget and the toolbar are looked up by type. If either is not found, the zoom
    // stays at its default or no save action is added.
    if (auto* widget = previa.findChild<QPrintPreviewWidget*>()) {
        widget->setZoomMode(QPrintPreviewWidget::CustomZoom);
        widget->setZoomFactor(1.0);
    }
    if (auto* barra = previa.findChild<QToolBar*>()) {
        QAction* salvar = barra->addAction(u"Salvar PDF"_s);
        salvar->setObjectName(u"salvarPdf"_s);
        QObject::connect(salvar, &QAction::triggered, &previa, [&] {
            const QString arquivo = QFileDialog::getSaveFileName(
                &previa, u"Salvar relatório"_s, QDir(pasta).filePath(relatorio.arquivoSugerido()),
                u"Documento PDF (*.pdf)"_s);
            // Cancelling the dialog gives an empty name, and then nothing is saved.
            if (arquivo.isEmpty())
                return;
            try {
                relatorio.salvarPdf(arquivo);
            } catch (const Erro& e) {
                mostrarMensagem(&previa, {u"Erro"_s, Icone::Erro, e.mensagem()});
            }
        });
    }
    previa.setWindowState(previa.windowState() | Qt::WindowMaximized);
    previa.exec();
}

} // namespace duduv
