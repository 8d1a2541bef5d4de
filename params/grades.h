#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <functional>

class QBoxLayout;
class QDialog;
class QLabel;
class QTableView;
class QWidget;

namespace duduv::parametros {

// How a cell of a parameter window's grid is painted.
struct Pintura {
    QColor fundo;
    QColor texto = Qt::black;
    bool negrito = false;
};

// Cells painted by the window's own rule (row parity, a column's meaning, the selected row).
class DelegadoCores : public QStyledItemDelegate {
    Q_OBJECT

public:
    using Regra = std::function<Pintura(const QModelIndex& indice, bool destaque)>;
    DelegadoCores(Regra regra, QObject* pai);
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;

private:
    Regra m_regra;
};

// Colours of these windows beside the program's own.
namespace cores {
inline const QColor kVermelhoClaro{0xFF, 0x80, 0x80}; // a code missing or no longer valid
inline const QColor kVermelho{0xFF, 0x00, 0x00};      // the selected row of such a code
inline const QColor kVerdeDinheiro{0xC0, 0xDC, 0xC0}; // the code column; synthetic accounts
inline const QColor kLinhaImparBege{0xDA, 0xDA, 0xC5};
inline const QColor kLinhaParBege{0xF9, 0xF9, 0xF7};
inline const QColor kDestaqueLaranja{0xFF, 0xB6, 0x6C};
} // namespace cores

// A read-only grid that selects whole rows, one at a time.
QTableView* novaGrade(QWidget* pai, const QString& nome = QStringLiteral("DBGrid1"));
// The row of the grid's current index; -1 when none.
int linhaAtual(const QTableView* grade);
// Makes row `linha` (kept within the rows there are) the current one.
void irParaLinha(QTableView* grade, int linha);

// The record a list's choice is for, in bold under the list.
QLabel* rotuloNegrito(const QString& texto, const QString& nome, QWidget* pai);
// The foot of a list dialog: "Confirmar" (the default button, so Enter confirms) and a
// double click on the grid run `confirmar` (the dialog's accept when none is given);
// "Cancelar" rejects.
void botoesDeEscolha(QDialog* dialogo, QBoxLayout* layout, QTableView* grade, std::function<void()> confirmar = {});

} // namespace duduv::parametros
