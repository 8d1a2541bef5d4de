#pragma once

class QWidget;

namespace duduv {

class Relatorio;

// A report in a maximised print preview at 100 %, from which the person prints it or
// saves it as PDF (the PDF file is what is offered first).
void visualizarRelatorio(QWidget* dono, const Relatorio& relatorio);

} // namespace duduv
